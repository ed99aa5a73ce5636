/*
 * Hands waiting routes one by one to free berths and follows the units booked on them. Routes
 * enter a queue from the table records or from an option section, and each gets a slip that plans
 * its units under a single item. The step takes the head route to the first berth without a
 * destination; bookings by the berth areas then run the slip down, and the one that completes it
 * triggers shipping. Queue, slips, berths and relay texts share the route name as key, so they
 * must be cleared together. Free functions at the end let other elements reach the managers that
 * link them.
 */
#include "wms/GLNyuuShukkoMgr.h"

#include <cstdlib>

#include "core/LinkInfo.h"
#include "core/doc/KorvexDoc.h"
#include "custom/ferrow/GLFRWKarioki.h"
#include "devices/buffers/GLKarioki.h"
#include "devices/storage/stocks/GLStock.h"
#include "fw/OwnedStringMap.h"
#include "fw/ui/StringTable.h"
#include "fw/ui/UiHost.h"
#include "logic/jobs/GLJobManager.h"
#include "wms/Denpyou.h"
#include "wms/OrderData.h"
#include "wms/OrderFileDB.h"
#include "wms/OrderListAttr.h"
#include "wms/OrderSection.h"

// The schema number here is separate from kFormatVersion, which Serialize writes into the record
// itself.
KX_IMPLEMENT_SERIAL(CGLNyuuShukkoMgr, CGLElement, VERSIONABLE_SCHEMA | 1)

namespace {

constexpr UINT kStrBerthGivenTwice = 476;     // "错误!!月台分配的对吗?"
constexpr UINT kStrRecordWithoutUnits = 477;  // "管理桌面不正确。\n"
constexpr UINT kStrRouteNotRegistered = 478;  // "此路径( %s )尚未登记。"
constexpr UINT kStrNoOrderData = 479;         // "不存在指定路径%s的数据。"
const StringTableEntry kManagerStrings[] = {
    {kStrBerthGivenTwice, nullptr, "错误!!月台分配的对吗?"},
    {kStrRecordWithoutUnits, nullptr, "管理桌面不正确。\n"},
    {kStrRouteNotRegistered, nullptr, "此路径( %s )尚未登记。"},
    {kStrNoOrderData, nullptr, "不存在指定路径%s的数据。"},
};
// The row count is computed from the array, so a new text needs only its id and its row.
const StringTableRegistrar kRegisterManagerStrings(kManagerStrings, sizeof(kManagerStrings) / sizeof(kManagerStrings[0]));

// Port names are compared as exact text with the connection name of a link. The manager walks its
// own links with GetControlLinks1; the notifying elements find the manager from the other end with
// GetControlLinks2.
const char* const kArrivalPort = "ControlConnect1";
const char* const kBerthPort = "ControlConnect2";
const char* const kJobManagerPort = "ControlConnect3";
const char* const kRelayStockPort = "ControlConnect4";

void ShowWithRoute(UINT id, const CString& route) {
    CString text = LoadUiString(id);
    text.Replace("%s", route);
    UiMessageBox(text.c_str());
}

// The arrival and shipping managers that link the element on the port (its incoming links, in
// order).
void LinkingManagers(CGLElement* element, const char* port, CObList& managers) {
    // A null element leaves the list empty, so the callers' loops simply do nothing.
    if (!element) return;
    for (CObject* o : element->GetControlLinks2()) {
        auto* link = static_cast<CLinkInfo*>(o);
        if (link->m_strConnectionName != port) continue;
        // This type test is what allows the callers to static_cast the list entries to the manager
        // class.
        if (DynamicDownCast<CGLNyuuShukkoMgr>(link->m_pElement)) managers.AddTail(link->m_pElement);
    }
}

}  // namespace

CGLNyuuShukkoMgr::CGLNyuuShukkoMgr() { CGLNyuuShukkoMgr::Init(); }

CGLNyuuShukkoMgr::~CGLNyuuShukkoMgr() { DeleteRouteSlips(); }

int CGLNyuuShukkoMgr::Init() {
    m_nVersion = kFormatVersion;
    SetDimensions(0.5f, 0.5f, 0.5f);
    SetColor1(0.7f, 0.1f, 0.1f);
    ClearRoutes();
    m_strDataFileName = kDefaultDataFile;
    m_bFileLoaded = 0;
    return 0;
}

// Clearing comes first because BuildSlipsFromFile appends to the queue; without it the routes
// would be queued twice.
BOOL CGLNyuuShukkoMgr::Reset() {
    ClearRoutes();
    BuildSlipsFromFile();
    return 1;
}

// ---- Routes --------------------------------------------------------------------------------------

void CGLNyuuShukkoMgr::DeleteRouteSlips() { DeleteValuesAndRemoveAll(m_mapRouteSlips); }

// The table records are left alone, which is what lets Reset build the routes again without
// reading the file.
void CGLNyuuShukkoMgr::ClearRoutes() {
    m_nShippedCount = 0;
    m_nArrivedCount = 0;
    m_listRoutes.RemoveAll();
    m_mapBerths.RemoveAll();
    m_mapRelayTexts.RemoveAll();
    DeleteRouteSlips();
}

// The map holds plain owning pointers. An earlier slip of the same route is therefore deleted
// before SetAt overwrites its pointer, or it would leak.
void CGLNyuuShukkoMgr::SetRouteSlip(const CString& route, int units) {
    auto* slip = new CDenpyou;
    slip->SetDocument(m_pDocument);
    slip->AddItem(kAllItem, units);
    CObject* previous = nullptr;
    if (m_mapRouteSlips.Lookup(route, previous)) delete previous;
    m_mapRouteSlips.SetAt(route, slip);
}

// A route added twice stands twice in the queue but has one slip, planned with the later units.
// WakeUp is needed because the manager sleeps while its queue is empty.
void CGLNyuuShukkoMgr::AddRoute(const CString& route, int units, const CString& relayText) {
    m_listRoutes.AddTail(route);
    m_mapRelayTexts.SetAt(route, relayText);
    SetRouteSlip(route, units);
    WakeUp();
}

// Queues one entry per key, however many records the key has. It only appends, so clearing is up
// to the caller.
void CGLNyuuShukkoMgr::BuildSlipsFromFile() {
    for (const CString& route : m_tableReader.GetKeys()) {
        const std::vector<const CStringArray*> records = m_tableReader.GetRecords(route);
        if (records.empty()) continue;  // a key dropped from the index
        m_listRoutes.AddTail(route);
        CString units;
        // The first record with a second field supplies the units, and each shorter record before
        // it raises a message. For example, the records (R1) and (R1, 12) give one message and 12
        // units.
        for (const CStringArray* record : records) {
            if (record->GetSize() > 1) {
                units = record->GetAt(1);
                break;
            }
            UiMessageBox(kStrRecordWithoutUnits);
        }
        // Without a usable record the plan is 0 units, which AssignRouteToBerth treats as a route
        // to ship at once.
        SetRouteSlip(route, units.IsEmpty() ? 0 : std::atoi(units.c_str()));
    }
    WakeUp();
}

CString CGLNyuuShukkoMgr::GetRelayText(const CString& route) const {
    CString text;
    m_mapRelayTexts.Lookup(route, text);
    return text;
}

// The map keeps ownership of the slip returned; the pointer dies with the next ClearRoutes or with
// a new slip for the route.
CDenpyou* CGLNyuuShukkoMgr::FindRouteSlip(const CString& route) const {
    CObject* slip = nullptr;
    return m_mapRouteSlips.Lookup(route, slip) ? static_cast<CDenpyou*>(slip) : nullptr;
}

void CGLNyuuShukkoMgr::ApplyOptionSection(const CString& subDevice, COrderSection* section) {
    // This runs before the null check, so a null section also empties the manager.
    ClearRoutes();
    if (!section) return;
    COrderFileDB* orders = m_pDocument ? m_pDocument->GetOrderFileDB() : nullptr;
    for (const CString& id : section->GetListIDs()) {
        if (id != "RootSequence") continue;
        CObList* lines = section->GetOrderLines(id);
        if (!lines) continue;
        for (CObject* o : *lines) {
            const CString text = static_cast<COrderData*>(o)->GetOption();
            // Only the first comma splits: "R1,a,b" gives route "R1" and relay text "a,b", while
            // "R1" alone gives an empty relay text.
            const int comma = text.Find(',');
            const CString route = comma < 0 ? text : text.Left(comma);
            const CString relay = comma < 0 ? CString() : text.Mid(comma + 1);
            // Without an order database the sum counts as -1, and a negative sum means a message
            // instead of a queued route. A sum of 0 is accepted.
            const int units = orders ? orders->SumShipmentQuantity(route, subDevice) : -1;
            if (units < 0) ShowWithRoute(kStrNoOrderData, route);
            else AddRoute(route, units, relay);
        }
    }
}

// ---- Berths --------------------------------------------------------------------------------------

BOOL CGLNyuuShukkoMgr::UpdateStep(float dt, BOOL logFlag, CGLElement* source) {
    if (!CGLElement::UpdateStep(dt, logFlag, source)) return 0;
    // Nothing waits for a berth: new routes wake the manager.
    if (m_listRoutes.IsEmpty()) FallAsleep();
    else AssignNextRoute();
    return 1;
}

// Berths are tried in link order. If none is free, the route stays at the head of the queue and
// the next step tries again.
void CGLNyuuShukkoMgr::AssignNextRoute() {
    if (m_listRoutes.IsEmpty()) return;
    for (CObject* o : GetControlLinks1()) {
        auto* link = static_cast<CLinkInfo*>(o);
        if (link->m_strConnectionName != kBerthPort) continue;
        auto* area = DynamicDownCast<CGLKarioki>(link->m_pElement);
        if (area && area->GetDestination().IsEmpty()) {
            AssignRouteToBerth(area);
            return;
        }
    }
}

void CGLNyuuShukkoMgr::AssignRouteToBerth(CGLElement* area) {
    if (!area || m_listRoutes.IsEmpty()) return;
    // The route leaves the queue before the checks below, so a route reported as a duplicate is
    // not tried again in the next step.
    const CString route = m_listRoutes.RemoveHead();
    area->SetDestination(route);
    CString berth;
    // A route that already has a berth keeps its first entry in the map, and the job managers are
    // not told a second time.
    if (m_mapBerths.Lookup(route, berth)) {
        UiMessageBox(kStrBerthGivenTwice);
        return;
    }
    m_mapBerths.SetAt(route, area->GetName());
    CDenpyou* slip = FindRouteSlip(route);
    // With nothing planned there are no units to wait for. The relay stocks ship now, and the
    // emptied destination makes the area free again for the next route; the job managers are still
    // told.
    if (slip && slip->GetPlanned(kAllItem) == 0) {
        ShipFromRelayStocks(route);
        area->SetDestination(CString());
    }
    for (CObject* o : GetControlLinks1()) {
        auto* link = static_cast<CLinkInfo*>(o);
        if (link->m_strConnectionName != kJobManagerPort) continue;
        if (auto* manager = DynamicDownCast<CGLJobManager>(link->m_pElement)) manager->AddOrderId(1, route);
    }
}

void CGLNyuuShukkoMgr::ShipFromRelayStocks(const CString& route) {
    const CString relay = GetRelayText(route);
    for (CObject* o : GetControlLinks1()) {
        auto* link = static_cast<CLinkInfo*>(o);
        if (link->m_strConnectionName != kRelayStockPort) continue;
        if (auto* stock = DynamicDownCast<CGLStock>(link->m_pElement)) stock->ShipLoadsForRoute(route, relay);
    }
}

// The slip decides through the result of Book whether the route is done, and nothing ships before
// that. Only an area of the CGLFRWKarioki kind is asked to release its destination; the relay
// stocks are called for any area.
bool CGLNyuuShukkoMgr::BookRoute(const CString& route, int quantity, CGLElement* area) {
    CDenpyou* slip = FindRouteSlip(route);
    if (!slip) return false;
    BOOL itemComplete = FALSE;
    if (!slip->Book(kAllItem, quantity, itemComplete)) return false;
    if (auto* frw = DynamicDownCast<CGLFRWKarioki>(area)) frw->ReleaseDestination(route);
    ShipFromRelayStocks(route);
    return true;
}

int CGLNyuuShukkoMgr::GetRouteRemaining(const CString& route) {
    CDenpyou* slip = FindRouteSlip(route);
    return slip ? slip->GetRemaining(kAllItem) : -1;
}

CString CGLNyuuShukkoMgr::GetBerthForRoute(const CString& route) {
    CString berth;
    if (m_mapBerths.Lookup(route, berth)) return berth;
    ShowWithRoute(kStrRouteNotRegistered, route);
    return CString();
}

// ---- Counts --------------------------------------------------------------------------------------

void CGLNyuuShukkoMgr::OnLoadShipped(CGLElement* load) {
    const int n = load->CountContents();
    // The report gets the count from before this load, so the addition must follow it. With 10
    // shipped and a load of 3 it receives 10 and 3, and the count then becomes 13.
    if (m_pDocument) m_pDocument->ReportProgressSteps(1, m_nShippedCount, n);
    m_nShippedCount += n;
    CheckCountTargets();
}

void CGLNyuuShukkoMgr::OnLoadArrived(CGLElement* load) {
    const int n = load->CountContents();
    if (m_pDocument) m_pDocument->ReportProgressSteps(0, m_nArrivedCount, n);
    m_nArrivedCount += n;
    CheckCountTargets();
}

// Index 0 stands for arrivals and 1 for shipments, as in the progress reports. Either target alone
// is enough to send the completion.
void CGLNyuuShukkoMgr::CheckCountTargets() {
    if (!m_pDocument) return;
    if (m_pDocument->IsProgressComplete(0, m_nArrivedCount) || m_pDocument->IsProgressComplete(1, m_nShippedCount))
        m_pDocument->SendProgressCompletion();
}

// ---- Calls of other devices ----------------------------------------------------------------------

void NotifyNyuuShukkoMgrShipment(CGLElement* sink, CGLElement* load) {
    if (!load) return;
    CObList managers;
    LinkingManagers(sink, kBerthPort, managers);
    for (CObject* o : managers) static_cast<CGLNyuuShukkoMgr*>(o)->OnLoadShipped(load);
}

void NotifyNyuuShukkoMgrArrival(CGLElement* stock, CGLElement* load) {
    if (!load) return;
    CObList managers;
    LinkingManagers(stock, kArrivalPort, managers);
    for (CObject* o : managers) static_cast<CGLNyuuShukkoMgr*>(o)->OnLoadArrived(load);
}

void BookNyuuShukkoRoute(CGLElement* area, const CString& route, int quantity) {
    CObList managers;
    LinkingManagers(area, kBerthPort, managers);
    for (CObject* o : managers) static_cast<CGLNyuuShukkoMgr*>(o)->BookRoute(route, quantity, area);
}

int GetNyuuShukkoRemaining(CGLElement* area, const CString& route) {
    if (!area) return -1;
    // Unlike booking, which reaches every linking manager, this asks only the first link on the
    // port. A result of -1 can also come from a manager that does not know the route.
    for (CObject* o : area->GetControlLinks2()) {
        auto* link = static_cast<CLinkInfo*>(o);
        if (link->m_strConnectionName != kBerthPort) continue;
        auto* manager = DynamicDownCast<CGLNyuuShukkoMgr>(link->m_pElement);
        return manager ? manager->GetRouteRemaining(route) : 0;
    }
    return -1;
}
