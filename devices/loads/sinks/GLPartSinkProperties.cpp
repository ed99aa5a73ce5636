// The part sink's property sheet: the rows it puts into the general sheet, and confirming it.
#include "devices/loads/sinks/GLPartSink.h"
#include "core/ElementContextMenus.h"
#include "fw/ui/StringTable.h"
#include "gfx/DXFDataEntry.h"
#include "propsheet/DxfFileRow.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/ParameterSheetBuilder.h"
#include "propsheet/ElementSheet.h"

namespace {

const StringTableEntry kSheetStrings[] = {
#include "devices/loads/sinks/PartSinkSheetStrings.inc"
};
const StringTableRegistrar kSheetStringsRegistrar(kSheetStrings, sizeof(kSheetStrings) / sizeof(kSheetStrings[0]));

} // namespace

int CGLPartSink::EditProperties() {
    WakeUp();
    CParameterSheetBuilder* builder = BeginElementSheet(this, "Part Sink", "Part Sink");
    if (!builder) return 1;
    CParameterSheetBuilder& b = *builder;
    b.ShowSwitch();
    b.SetSpeed1(11618, "IDS_SINK_TIME_INTERVAL", &m_fInterval, 0);  // seconds, not converted
    b.SetLimitCheck(&m_bLimit, 0, "");
    b.ShowDXFFile();
    b.SetDimension1(11480, "IDS_PART_LENGTH", &m_fLength, 1, 0);
    b.SetDimension2(11481, "IDS_PART_HEIGHT", &m_fHeight, 1, 0);
    b.SetDimension3(11482, "IDS_PART_WIDTH", &m_fWidth, 1, 0);
    b.SetColor1(11483, "IDS_COLOR");
    b.SetFormCheck2(11465, "IDS_VISIBLE", &m_bVisible);
    b.SetFormCheck4(296, "IDS_TAKEOUT_THROW", &m_bTakeOut);
    b.SetParameter9(11774, "IDS_JOBREQUEST_GRP", &m_strJobRequestGroup);
    b.SetLogVariable(11484, "IDS_PART_SINK_BOX_COUNT", &m_bLogChildElementCount);
    m_pPropertySheet->CreateModeless(nullptr);
    return 1;
}

int CGLPartSink::ApplyProperties() {
    WakeUp();
    WakeFeeders();  // the sheet may have turned the limit on
    // The rows were written back by the builder; a drawing file chosen on the sheet is read in.
    if (m_pPropertySheet) {
        if (!m_pDxfData) m_pDxfData = new CDXFDataEntry;
        ApplyDXFFileRow(this, *m_pDxfData, m_pPropertySheet->m_generalPage);
    }
    // The model's display list follows its drawing.
    SetDisplayList(m_pDxfData && m_pDxfData->HasDrawing() ? 1 : 0);
    return 1;
}

ElementContextMenu CGLPartSink::BuildContextMenu() {
    ElementContextMenu menu;
    menu.popup = LoadElementPopup(kPartSinkPopup);
    menu.commands.Add(33707, "", [this] { m_bTakeOut = !m_bTakeOut; });
    menu.commands.Add(33653, "", [this] { CycleTakeOutDirection(); });
    return menu;
}

void CGLPartSink::GetContextMenu(DrawingView* /*view*/, int x, int y) {
    ElementContextMenu menu = BuildContextMenu();
    PresentContextMenu(menu, x, y);
}
