// CGLNyuuShukkoMgr: the record, the route table file, the drawing, the pop-up and the sheet.
#include <cstdint>

#include "core/ElementContextMenus.h"
#include "core/ElementDrawHelpers.h"
#include "core/doc/ModelFolder.h"
#include "fw/Archive.h"
#include "fw/List.h"
#include "fw/Path.h"
#include "fw/StringMapObject.h"
#include "fw/ui/StringTable.h"
#include "propsheet/ElementSheet.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/ParameterSheetBuilder.h"
#include "wms/Denpyou.h"
#include "wms/GLNyuuShukkoMgr.h"
#include "wms/OwnedRecords.h"

namespace {

const StringTableEntry kSheetStrings[] = {
    {11448, "IDS_LENGTH", "长度"},
    {11449, "IDS_HEIGHT", "高度"},
    {11450, "IDS_WIDTH", "宽度"},
};
const StringTableRegistrar kSheetStringsRegistrar(kSheetStrings, sizeof(kSheetStrings) / sizeof(kSheetStrings[0]));

constexpr int kPopup = 113;
const char* const kTitle = "ArrivalShipping Mgr";

}  // namespace

// Reading must take the fields in exactly the order they are written, with arrived before shipped.
// The counts and the flag pass through int32_t, which fixes their width in the record.
void CGLNyuuShukkoMgr::Serialize(CArchive& ar) {
    CGLElement::Serialize(ar);
    if (ar.IsStoring()) {
        ar << int32_t(kFormatVersion) << int32_t(m_nArrivedCount) << int32_t(m_nShippedCount) << m_strDataFileName
           << int32_t(m_bFileLoaded);
        SerializeStringList(ar, m_listRoutes);
        m_tableReader.Serialize(ar);
        SerializeStringToStringMap(ar, m_mapBerths);
        SerializeStringToObMap(ar, m_mapRouteSlips);
        return;
    }
    int32_t version = 0;
    ar >> version;
    m_nVersion = kFormatVersion;
    // An older record ends here, so reading on would consume data that belongs to the next object.
    // The members keep the values they had.
    if (version < 2) return;
    int32_t arrived = 0, shipped = 0, loaded = 0;
    ar >> arrived >> shipped >> m_strDataFileName >> loaded;
    m_nArrivedCount = arrived;
    m_nShippedCount = shipped;
    m_bFileLoaded = loaded;
    m_listRoutes.RemoveAll();
    SerializeStringList(ar, m_listRoutes);
    m_tableReader.Serialize(ar);
    m_mapBerths.RemoveAll();
    SerializeStringToStringMap(ar, m_mapBerths);
    // The map owns its slips, so the old ones are deleted before the record's slips take their
    // place.
    DeleteRouteSlips();
    ReadOwnedRecordMap(ar, m_mapRouteSlips, RUNTIME_CLASS(CDenpyou));
}

// ---- The route table file ------------------------------------------------------------------------

void CGLNyuuShukkoMgr::SetDataFileName(const CString& name, const CString& value) {
    if (name == "DataFile") m_strDataFileName = value;
}

// Routes already built stay as they are; clearing the flag lets the next ApplyProperties read the
// file again.
void CGLNyuuShukkoMgr::ResetDataFile() {
    m_bFileLoaded = 0;
    m_tableReader.Clear();
}

int CGLNyuuShukkoMgr::ApplyProperties() {
    if (m_bFileLoaded) return 1;
    const CString path = ModelFilePath(m_pDocument, m_strDataFileName);
    // An empty name, a missing file or a failed read leaves the flag at 0, so a later call tries
    // again. The method returns 1 even then.
    if (!m_strDataFileName.IsEmpty() && fw::FileExists(path)) {
        m_tableReader.Clear();
        if (m_tableReader.ReadFile(path, 0)) m_bFileLoaded = 1;
    }
    // Runs whether or not a file was read, and builds from whatever records the table holds.
    BuildSlipsFromFile();
    return 1;
}

// ---- Drawing, menu and sheet ---------------------------------------------------------------------

void CGLNyuuShukkoMgr::Draw(DrawingView* view, int showAll, int solid) { DrawCornerBoxElement(this, view, showAll, solid); }

void CGLNyuuShukkoMgr::GetContextMenu(DrawingView* /*view*/, int /*x*/, int /*y*/) { ShowElementContextMenu(kPopup); }

int CGLNyuuShukkoMgr::EditProperties() {
    // The builder gets the addresses of the element's own members, so the sheet works directly on
    // this element.
    return OpenElementSheet(this, kTitle, kTitle, [this](CParameterSheetBuilder& b) {
        b.SetDimension1(11448, "IDS_LENGTH", &m_fLength, 1, 0);
        b.SetDimension2(11449, "IDS_HEIGHT", &m_fHeight, 1, 0);
        b.SetDimension3(11450, "IDS_WIDTH", &m_fWidth, 1, 0);
        // Once a table is loaded, the file name is no longer offered; ResetDataFile brings the
        // field back.
        if (!m_bFileLoaded) b.SetDataFile(&m_strDataFileName);
    });
}
