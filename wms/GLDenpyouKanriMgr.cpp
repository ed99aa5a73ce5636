/*
 * Keeps a register of slips by number, books incoming loads against them and turns each completed
 * slip or item into job requests. Control enters through the free functions further down, which
 * follow an element's incoming links to find the managers on a given port. A slip has to be
 * registered before a load that names it arrives, otherwise the booking ends in a message. When a
 * booking completes something, the linked stocks are asked for matching locations and each
 * location becomes one request to a job manager. The slip map is the state all of this shares, and
 * it owns its slips.
 */
#include "wms/GLDenpyouKanriMgr.h"

#include <cstdint>

#include "core/ElementContextMenus.h"
#include "core/ElementDrawHelpers.h"
#include "core/LinkInfo.h"
#include "devices/storage/stocks/GLStock.h"
#include "fw/Archive.h"
#include "fw/OwnedStringMap.h"
#include "fw/StringMapObject.h"
#include "fw/ui/StringTable.h"
#include "fw/ui/UiHost.h"
#include "logic/jobs/JobInfo.h"
#include "propsheet/ElementSheet.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/ParameterSheetBuilder.h"
#include "wms/Denpyou.h"
#include "wms/OwnedRecords.h"

KX_IMPLEMENT_SERIAL(CGLDenpyouKanriMgr, CGLElement, VERSIONABLE_SCHEMA | 1)

namespace {

const StringTableEntry kSlipManagerStrings[] = {
    {11448, "IDS_LENGTH", "长度"}, {11449, "IDS_HEIGHT", "高度"}, {11450, "IDS_WIDTH", "宽度"},
    {11483, "IDS_COLOR", "颜色"},  {11465, "IDS_VISIBLE", "显示"}, {226, "IDS_MODE", "模式"},
    {258, "IDS_GROUP1", "组1"},    {259, "IDS_GROUP2", "组2"},
};
const StringTableRegistrar kSlipManagerStringsRegistrar(kSlipManagerStrings,
                                                        sizeof(kSlipManagerStrings) / sizeof(kSlipManagerStrings[0]));

constexpr int kPopup = 103;
// This port serves both directions: RequestLocations follows the manager's outgoing links on it to
// the stocks, and NotifyDenpyouKanriMgr follows a stock's incoming links on it back to the
// managers.
const char* const kStockPort = "ControlConnect1";
const char* const kBuilderPort = "ControlConnect2";
const char* const kItemJobPort = "JobRequestConnect1";
const char* const kSlipJobPort = "JobRequestConnect2";
const char* const kTitle = "InOut Count Mgr";

// The slip managers that link the element on the port (its incoming links, in order).
void LinkingManagers(CGLElement* element, const char* port, CObList& managers) {
    if (!element) return;
    for (CObject* o : element->GetControlLinks2()) {
        auto* link = static_cast<CLinkInfo*>(o);
        if (link->m_strConnectionName != port) continue;
        // Elements of other kinds may link on the same port, so they are filtered out here; later
        // code can then cast the list's members without a check.
        if (DynamicDownCast<CGLDenpyouKanriMgr>(link->m_pElement)) managers.AddTail(link->m_pElement);
    }
}

// When several managers link on the port, the first in link order is used and the others are
// ignored.
CGLDenpyouKanriMgr* FirstLinkingManager(CGLElement* element, const char* port) {
    CObList managers;
    LinkingManagers(element, port, managers);
    return managers.IsEmpty() ? nullptr : static_cast<CGLDenpyouKanriMgr*>(managers.GetHead());
}

}  // namespace

CGLDenpyouKanriMgr::CGLDenpyouKanriMgr() { CGLDenpyouKanriMgr::Init(); }

CGLDenpyouKanriMgr::~CGLDenpyouKanriMgr() { ClearDenpyous(); }

int CGLDenpyouKanriMgr::Init() {
    m_nVersion = kFormatVersion;
    SetDimensions(0.5f, 0.5f, 0.5f);
    SetColor1(0.7f, 0.1f, 0.1f);
    m_nKeyMode = 0;
    return 0;
}

BOOL CGLDenpyouKanriMgr::Reset() {
    ClearDenpyous();
    return 1;
}

// ---- Slips ---------------------------------------------------------------------------------------

bool CGLDenpyouKanriMgr::AddDenpyou(CDenpyou* slip) {
    // A null slip yields an empty number, so the single test below turns down null, unnumbered and
    // duplicate slips alike.
    const CString number = slip ? slip->GetId() : CString();
    if (number.IsEmpty() || m_mapDenpyous.Contains(number)) {
        UiMessageBox("重复登记货单或者货单不存在。");
        return false;
    }
    // Set only after the slip is accepted, so a refused slip goes back to its caller unchanged.
    slip->SetDocument(m_pDocument);
    m_mapDenpyous.SetAt(number, slip);
    return true;
}

CDenpyou* CGLDenpyouKanriMgr::FindDenpyou(const CString& number) const {
    CObject* slip = nullptr;
    return m_mapDenpyous.Lookup(number, slip) ? static_cast<CDenpyou*>(slip) : nullptr;
}

void CGLDenpyouKanriMgr::ClearDenpyous() { DeleteValuesAndRemoveAll(m_mapDenpyous); }

void CGLDenpyouKanriMgr::CheckAndBookLoad(CGLElement* load) {
    if (!load) return;
    // The load carries both keys: its sequence id is the slip number, and its group text is the
    // item key used below.
    const CString number = load->GetSequenceId();
    CDenpyou* slip = number.IsEmpty() ? nullptr : FindDenpyou(number);
    if (!slip) {
        UiMessageBox("没有登记货单或者没有货单。");
        return;
    }
    BOOL itemComplete = FALSE;
    // One load can complete both its slip and its item. The two tests are independent, and the
    // slip's requests then go out before the item's.
    if (slip->BookLoad(load, itemComplete)) OnDenpyouComplete(number);
    if (itemComplete) OnItemComplete(load->GetGroupText(), number);
}

void CGLDenpyouKanriMgr::OnDenpyouComplete(const CString& slipNumber) {
    RequestLocations(1, slipNumber, slipNumber, kSlipJobPort);
}

void CGLDenpyouKanriMgr::OnItemComplete(const CString& itemKey, const CString& slipNumber) {
    RequestLocations(0, itemKey, slipNumber, kItemJobPort);
}

void CGLDenpyouKanriMgr::RequestLocations(int mode, const CString& key, const CString& slipNumber, const char* port) {
    // Two stocks with three and two matching locations give five requests. The mode must fit the
    // key: 1 goes with a slip number, 0 with an item key.
    for (CObject* o : GetControlLinks1()) {
        auto* link = static_cast<CLinkInfo*>(o);
        if (link->m_strConnectionName != kStockPort) continue;
        auto* stock = DynamicDownCast<CGLStock>(link->m_pElement);
        if (!stock) continue;
        CStringList locations;
        stock->CollectLocationsByKey(mode, key, locations);
        for (const CString& location : locations) {
            // Looked up for each location and before the request is allocated, so a location
            // without a receiver is skipped and leaves nothing to free.
            CGLElement* receiver = FindJobManagerLink(port);
            if (!receiver) continue;
            auto* request = new CJobInfo(stock, nullptr, stock->GetName().c_str(), location, 1, CString(), 0, CString());
            // Item requests carry the slip number here too, not the item key, so the jobs of one
            // slip share a batch.
            request->m_strBatchID = slipNumber;
            receiver->ReceiveJobRequest(request, 0);
        }
    }
}

void NotifyDenpyouKanriMgr(CGLElement* element, CGLElement* load) {
    if (!element || !load) return;
    CObList managers;
    LinkingManagers(element, kStockPort, managers);
    for (CObject* o : managers) static_cast<CGLDenpyouKanriMgr*>(o)->CheckAndBookLoad(load);
}

bool IsLinkedToDenpyouKanriMgr(CGLElement* element) { return FirstLinkingManager(element, kStockPort) != nullptr; }

void RegisterDenpyou(CGLElement* element, CDenpyou* slip) {
    CGLDenpyouKanriMgr* manager = FirstLinkingManager(element, kBuilderPort);
    // The slip may be gone when this returns, so a caller must not use its pointer afterwards.
    if (!manager || !manager->AddDenpyou(slip)) delete slip;
}

int GetDenpyouKeyMode(CGLElement* element) {
    CGLDenpyouKanriMgr* manager = FirstLinkingManager(element, kBuilderPort);
    return manager ? manager->GetKeyMode() : 0;
}

// ---- Record --------------------------------------------------------------------------------------

void CGLDenpyouKanriMgr::Serialize(CArchive& ar) {
    CGLElement::Serialize(ar);
    if (ar.IsStoring()) {
        // The constant is written, not the member, because the lines below always store the
        // current layout including the key mode.
        ar << int32_t(kFormatVersion);
        SerializeStringToObMap(ar, m_mapDenpyous);
        ar << int32_t(m_nKeyMode);
        return;
    }
    int32_t version = 0, keyMode = 0;
    ar >> version;
    // The map owns its slips, so the old ones are deleted before the same map is filled from the
    // record.
    ClearDenpyous();
    ReadOwnedRecordMap(ar, m_mapDenpyous, RUNTIME_CLASS(CDenpyou));
    if (version >= 2) ar >> keyMode;
    m_nKeyMode = keyMode;
    m_nVersion = kFormatVersion;
}

// ---- Drawing, menu and sheet ---------------------------------------------------------------------

void CGLDenpyouKanriMgr::Draw(DrawingView* view, int showAll, int solid) {
    DrawCornerBoxElement(this, view, showAll, solid);
}

void CGLDenpyouKanriMgr::GetContextMenu(DrawingView* /*view*/, int /*x*/, int /*y*/) { ShowElementContextMenu(kPopup); }

int CGLDenpyouKanriMgr::EditProperties() {
    return OpenElementSheet(this, kTitle, kTitle, [this](CParameterSheetBuilder& b) {
        b.ShowSwitch();
        AddBoxSheetRows(b, &m_fLength, &m_fHeight, &m_fWidth, &m_bVisible);
        b.SetSelect1(&m_nKeyMode, 226, "IDS_MODE", 258, "IDS_GROUP1", 259, "IDS_GROUP2");
    });
}
