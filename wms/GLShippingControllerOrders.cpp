// The shipping controller's order-driven retrieval: orders handed over by an order scheduler
// become job queues, one per storage device, and stock checks that release a group of lines once
// the linked devices hold enough for all of them.
#include <memory>

#include "core/ElementUtil.h"
#include "core/Message.h"
#include "core/TextHelpers.h"
#include "core/doc/KorvexDoc.h"
#include "devices/buffers/GLKarioki.h"
#include "devices/cranes/CraneStockQueries.h"
#include "devices/cranes/GLBrelMultiCrane.h"
#include "devices/cranes/GLCrane.h"
#include "devices/storage/stocks/GLStock.h"
#include "devices/storage/stocks/StockShippingQueries.h"
#include "devices/vehicles/GLLinearTrackSystem.h"
#include "fw/ObListObject.h"
#include "fw/StringToObMapObject.h"
#include "fw/ui/UiHost.h"
#include "logic/jobs/GLOrderScheduler.h"
#include "wms/GLShippingController.h"
#include "wms/OrderData.h"
#include "wms/OrderFileDB.h"
#include "wms/OrderInfo.h"
#include "wms/OrderListAttr.h"
#include "wms/OrderSection.h"

namespace {

// Turns the sections of one order into messages held in m_mapDeviceQueues, keyed by element name.
// Sections of kind "01" and "03" give a job per line, put in the queue of the device that serves
// its location, while kind "02" gives check messages parked under the controller's own name.
// TakeOrder fills the queues; DispatchQueues then runs the checks, which may add more jobs, and
// hands the heads of the queues to their devices. A queue owns its messages until AddJob takes
// them, and its key must still match the name of a linked element at that moment. Once no queue
// holds a message, the order scheduler is notified.
constexpr const char* kCheckCommand = "CHECK_ZAIKO";
constexpr const char* kNoPalletText = "与该ID(%s)相同的托盘不存在。";
constexpr const char* kNoDeviceText = "该编号一致的自动立体仓库不存在。";
constexpr const char* kBadRetrievalText = "出库指示错误。";
constexpr const char* kQueueDeviceMissingText = "该自动立体仓库编号一致的自动立体仓库不存在。";
constexpr const char* kAbnormalDataText = "Abnormal data";

CGLCrane* AsCrane(CObject* o) { return DynamicDownCast<CGLCrane>(o); }
CGLLinearTrackSystem* AsTrackSystem(CObject* o) { return DynamicDownCast<CGLLinearTrackSystem>(o); }
CGLStock* AsStock(CObject* o) { return DynamicDownCast<CGLStock>(o); }
CGLKarioki* AsArea(CObject* o) { return DynamicDownCast<CGLKarioki>(o); }

// The bank range is inclusive at both ends: a crane that starts at bank 3 and has 4 banks covers 3
// to 6, since 3 + 4 - 1 = 6. A count of 0 matches no bank.
bool CraneHasBank(CGLCrane& crane, int bank) {
    const int first = crane.GetBankStartNumber();
    return bank >= first && bank <= first + crane.GetBankCount() - 1;
}

bool TrackSystemHasBank(CGLLinearTrackSystem& system, int bank) {
    const int first = system.GetBankStartNumber();
    return bank >= first && bank <= first + system.GetBankCount() - 1;
}

// An unchecked cast, so it may be used just on values of the device queue map and of the inner
// destination maps. The outer route map holds CStringToObMapObject values instead and must not go
// through here.
CObListObject* QueueOf(CObject* object) { return static_cast<CObListObject*>(object); }

// The lines a stock check reads, copied: the order file database may be replaced (a simulation
// master that keeps the run) while the check waits. The list deletes its copies.
class CheckedLines : public CObListObject {
public:
    explicit CheckedLines(const CObList& lines) {
        for (CObject* o : lines) {
            auto* copy = new COrderData(*static_cast<COrderData*>(o));
            // The copied pointers still lead into the order the line came from. They are cleared
            // so that nothing can follow them after that order has been replaced; a check needs
            // just the line's own fields.
            copy->m_pListAttr = nullptr;
            copy->m_pOrderInfo = nullptr;
            copy->m_pSection = nullptr;
            m_objects.AddTail(copy);
        }
    }
    // A plain CObListObject leaves its entries alone, which QueueInventoryChecks relies on when it
    // deletes its grouping lists. This list made its own copies, so it has to delete them itself.
    ~CheckedLines() override {
        for (CObject* o : m_objects) delete o;
        m_objects.RemoveAll();
    }
    // A copied list would hold the same line pointers, and both destructors would delete them.
    CheckedLines(const CheckedLines&) = delete;
    CheckedLines& operator=(const CheckedLines&) = delete;
};

// The list does not delete its entries, so the jobs go first and the list after them. The caller
// still has to take the key out of the map, which otherwise keeps a dangling pointer.
void DeleteQueue(CObListObject* queue) {
    if (!queue) return;
    for (CObject* job : queue->m_objects) delete job;
    delete queue;
}

} // namespace

// ---- Taking an order -----------------------------------------------------------------------------

int CGLShippingController::TakeOrder(CString path) {
    COrderFileDB* orders = m_pDocument ? m_pDocument->GetOrderFileDB() : nullptr;
    COrderInfo* order = orders ? orders->FindOrderInfo(path) : nullptr;
    // An order that queues nothing is finished as soon as it is taken, so that the scheduler's
    // entry does not wait for a queue that never runs empty.
    if (!order) return -1;
    // The running counter is compared before and after instead of the queue lengths, because a job
    // merged into a waiting one is counted but makes no queue longer, and jobs of an earlier order
    // may still be waiting.
    const int queuedBefore = m_nJobsQueued;
    const CString orderId = order->GetID();
    for (CObject* o : order->m_listAWH) {
        auto* section = static_cast<COrderSection*>(o);
        const CString kind = section->GetOrderKubun();
        if (kind == "01" || kind == "03") {
            for (const CString& listId : section->GetListIDs()) {
                COrderListAttr* attr = section->GetListAttr(listId);
                const CString group = attr ? attr->GetGroup() : CString();
                if (CObList* lines = section->GetOrderLines(listId))
                    for (CObject* line : *lines)
                        QueueOrderLineJob(static_cast<COrderData*>(line), group, orderId, listId, kind);
            }
        } else if (kind == "02") {
            // The map is new for each section, so lines of several lists in one section are
            // grouped together, but lines of two sections are not. Two lists that each hold a line
            // for route R1 and destination D1 give one check with both lines.
            RouteMap routes{10};
            for (const CString& listId : section->GetListIDs())
                GroupLinesByRouteAndDestination(section->GetOrderLines(listId), routes);
            QueueInventoryChecks(routes);
        }
    }
    // This has to follow the queueing of all sections, because a job appended later would take
    // over the tail and the mark would sit in the middle of the queue.
    MarkBatchLast();
    return m_nJobsQueued != queuedBefore ? 1 : -1;
}

// Works in three stages: find the pallet's location, find the linked device that serves it, then
// fill the message with the keys used for that type of device. A line that fails one of the first
// two stages shows a message box and queues nothing, while the caller goes on with the next line.
void CGLShippingController::QueueOrderLineJob(COrderData* line, const CString& group, const CString& orderId,
                                              const CString& listId, const CString& kind) {
    if (!line) return;
    CString stock;
    int bank = 0, bay = 0, level = 0;
    // Kind "03" names a pallet, so the linked devices are searched for where it stands now.
    // Otherwise the line carries the location itself, and whether a pallet is there is not tested
    // here.
    if (kind == "03") {
        if (!ResolvePalletLocation(line->GetShippingBarCode(), stock, bank, bay, level)) {
            UiMessageBox(FormatString(kNoPalletText, line->GetShippingBarCode().c_str()));
            return;
        }
    } else {
        ParseStockLocation(line->GetLocation(), stock, bank, bay, level);
    }
    CGLElement* device = FindStorageDevice(stock, bank);
    CGLCrane* crane = AsCrane(device);
    CGLLinearTrackSystem* system = AsTrackSystem(device);
    CGLStock* stockDevice = AsStock(device);
    if (!crane && !system && !stockDevice && !AsArea(device)) {
        UiMessageBox(kNoDeviceText);
        return;
    }
    auto message = std::make_unique<CMessage>();
    if (crane) {
        message->SetInt("m_nMessageType", 6);
        message->SetInt("m_nPriority", 0);
    } else if (system || stockDevice) {
        message->SetCommand("SHIP_PALLET");
    }
    message->SetString("BatchID", orderId);
    message->SetString("SeqID", listId);
    if (crane) {
        // Locations count banks across the whole installation, while a crane job counts from the
        // crane's own first bank, starting at 1. For a crane starting at bank 3, location bank 5
        // becomes 5 - 3 + 1 = 3. Bay and level need no conversion.
        message->SetInt("m_nCraneBankDestination", bank - crane->GetBankStartNumber() + 1);
        message->SetInt("m_nCraneBayDestination", bay);
        message->SetInt("m_nCraneLevelDestination", level);
    } else if (system) {
        message->SetInt("Bank", bank - system->GetBankStartNumber() + 1);
        message->SetInt("Bay", bay);
        message->SetInt("Level", level);
    } else if (stockDevice) {
        // A stock takes the bank as the location gives it, unlike the crane and the track system
        // above.
        message->SetInt("Bank", bank);
        message->SetInt("Bay", bay);
        message->SetInt("Level", level);
    }
    message->SetString("m_strIOSecitionName", line->GetOutput());
    message->SetString("m_strBarcode", line->GetBarCode());
    message->SetString("m_strPalletDestination", line->GetDestination());
    message->SetString("m_strShiwakeCode", line->GetAssortCode());
    message->SetInt("m_nDepalltizeCount", line->GetQuantity());
    message->SetString("m_strGroup", group);
    // Mode 3 marks a job with one load. MergeDoubleJob tests for this value before it adds a
    // second load, so a job without it is not merged into.
    message->SetInt("m_nNyuSyukoMode", 3);
    if (kind == "03")
        if (CGLElement* work = FindWorkNameElement(bank, bay, level)) message->SetString("m_strWorkName", work->GetName());
    // The text is normalised on a local copy, so " Picking " matches "picking" and gives purpose
    // 2. An option that matches none of the three words leaves m_nPurpose unset.
    CString option = line->GetOption();
    option.Trim();
    option.MakeLower();
    if (option == "picking") message->SetInt("m_nPurpose", 2);
    else if (option == "replenish") message->SetInt("m_nPurpose", 4);
    else if (option == "depalletize") message->SetInt("m_nPurpose", 8);
    float timer = 0.0f;
    // The field is written just when the line reports a timer value, so a job without one does not
    // carry a timer of 0.
    if (line->GetTimerCount(timer)) message->SetFloat("m_fPowerOffTimer", timer);
    // The device's name, not its pointer, is the key. DispatchQueues looks the element up again by
    // that name, so a device renamed or unlinked in the meantime has its queue dropped there.
    QueueJob(device->GetName(), std::move(message));
}

// ---- Stock checks ---------------------------------------------------------------------------------

void CGLShippingController::GroupLinesByRouteAndDestination(CObList* lines, RouteMap& routes) {
    if (!lines) return;
    for (CObject* o : *lines) {
        auto* line = static_cast<COrderData*>(o);
        // One variable serves both lookups, first for the route's inner map and then for the
        // destination's list. Each value is cast to its own type straight after its lookup.
        CObject* found = nullptr;
        CStringToObMapObject* destinations = nullptr;
        if (routes.Lookup(line->GetRoute(), found)) {
            destinations = static_cast<CStringToObMapObject*>(found);
        } else {
            destinations = new CStringToObMapObject;
            routes.SetAt(line->GetRoute(), destinations);
        }
        CObListObject* list = nullptr;
        if (destinations->m_map.Lookup(line->GetDestination(), found)) {
            list = QueueOf(found);
        } else {
            list = new CObListObject;
            destinations->m_map.SetAt(line->GetDestination(), list);
        }
        // The list borrows the line; it stays the property of the order's section. Lines keep the
        // order in which they were read, and that is the order in which the check later tests
        // them.
        list->m_objects.AddTail(line);
    }
}

// Takes the grouping apart while turning it into messages, so the map cannot be used for anything
// else afterwards. Three routes with two destinations each give six checks, and each is then
// released or held back on its own.
void CGLShippingController::QueueInventoryChecks(RouteMap& routes) {
    for (POSITION pos = routes.GetStartPosition(); pos;) {
        CString route;
        CObject* object = nullptr;
        routes.GetNextAssoc(pos, route, object);
        auto* destinations = static_cast<CStringToObMapObject*>(object);
        for (POSITION inner = destinations->m_map.GetStartPosition(); inner;) {
            CString destination;
            CObject* list = nullptr;
            destinations->m_map.GetNextAssoc(inner, destination, list);
            auto message = std::make_unique<CMessage>();
            message->SetCommand(kCheckCommand);
            // A wait of 0 makes the check due on the first pass of ProcessInventoryChecks instead
            // of after a full recheck interval.
            message->SetFloat("m_fCheakInterval", 0.0f);
            // The lines stay with the order file database; the check keeps copies of them.
            auto* grouped = QueueOf(list);
            message->AttachObject("OrderList", std::make_unique<CheckedLines>(grouped->m_objects));
            delete grouped;
            // Filed under the controller's own name, which is how DispatchQueues tells checks from
            // device jobs. As long as one check waits, AreQueuesEmpty returns false and the order
            // is not reported as finished.
            QueueJob(m_strName, std::move(message));
        }
        // The inner map still holds pointers to the lists deleted in the loop, so it is emptied
        // before it is deleted itself. The outer map is emptied after its loop for the same
        // reason.
        destinations->m_map.RemoveAll();
        delete destinations;
    }
    routes.RemoveAll();
}

void CGLShippingController::ProcessInventoryChecks(float dt) {
    CObject* object = nullptr;
    if (!m_mapDeviceQueues.Lookup(m_strName, object) || !object) return;
    CObList& queue = QueueOf(object)->m_objects;
    // The count is taken once, so a check put back at the tail is not looked at twice in one pass.
    // With A, B and C waiting and just B passing, the queue goes from A B C to B C A, then C A,
    // then A C: those still waiting keep their order.
    for (int n = queue.GetCount(); n > 0 && !queue.IsEmpty(); --n) {
        auto* message = static_cast<CMessage*>(queue.RemoveHead());
        if (message->GetCommand() != kCheckCommand) {
            queue.AddTail(message);
            continue;
        }
        const float wait = float(message->GetFloat("m_fCheakInterval"));
        // A waiting check is just counted down here. Even when the subtraction brings the wait to
        // 0 or below, the stock is counted on the next pass.
        if (wait > 0.0f) {
            message->SetFloat("m_fCheakInterval", wait - dt);
            queue.AddTail(message);
            continue;
        }
        // The locations of all lines are collected before anything is queued. One line that falls
        // short discards the whole list, so no part of the group is shipped early.
        CStringList locations;
        bool enough = true;
        if (auto* lines = dynamic_cast<CObListObject*>(message->GetNamedObject("OrderList")))
            for (CObject* o : lines->m_objects) {
                auto* line = static_cast<COrderData*>(o);
                if (!HasEnoughStock(line->GetProductID(), line->GetQuantity(), line->GetDestination(),
                                    line->GetRoute(), locations)) {
                    enough = false;
                    break;
                }
            }
        if (!enough) {
            // Adding to the old wait instead of overwriting it carries the overshoot along, so
            // long steps do not stretch the rhythm. With 0.5 left and a step of 2 the wait becomes
            // -1.5; if stock is then short at an interval of 30, the next wait is 28.5.
            message->SetFloat("m_fCheakInterval", wait + m_fStockRecheck);
            queue.AddTail(message);
            continue;
        }
        QueueRetrievalsFromLocations(locations);
        // The message was taken out of the queue above and no list holds it any more, so it has to
        // be deleted here. The locations are separate strings and do not depend on it.
        delete message;
    }
    // The retrievals may have been queued under the controller's name: look again.
    if (m_mapDeviceQueues.Lookup(m_strName, object) && object && QueueOf(object)->m_objects.IsEmpty()) {
        m_mapDeviceQueues.RemoveKey(m_strName);
        delete QueueOf(object);
    }
}

// Adds up the stock of all linked devices, so a line can be met jointly: devices holding 6 and 5
// satisfy a quantity of 10 although neither does alone. Locations are appended even when the
// result is false, so the caller must use the list just when all its lines have passed.
bool CGLShippingController::HasEnoughStock(CString product, int quantity, CString destination, CString route,
                                           CStringList& locations) {
    int total = 0;
    for (CObject* o : GetLinkList1()) {
        if (CGLCrane* crane = AsCrane(o))
            total += CountCraneStock(*crane, product, destination, route, locations);
        else if (CGLLinearTrackSystem* system = AsTrackSystem(o))
            total += system->CountStock(product, destination, route, locations);
        else if (CGLStock* stock = AsStock(o))
            total += CountStockUnits(*stock, product, destination, route, locations);
        else if (CGLKarioki* area = AsArea(o))
            total += area->CountStock(product, destination, route, &locations);
    }
    return total >= quantity;
}

// Builds jobs from location texts alone, so they carry no order, list or destination fields as
// those of QueueOrderLineJob do. Jobs queued before a location that fails stay in their queues.
void CGLShippingController::QueueRetrievalsFromLocations(CStringList& locations) {
    for (const CString& location : locations) {
        CString stock;
        int bank = 0, bay = 0, level = 0;
        ParseStockLocation(location, stock, bank, bay, level);
        CGLElement* device = FindStorageDevice(stock, bank);
        auto message = std::make_unique<CMessage>();
        if (CGLCrane* crane = AsCrane(device)) {
            message->SetInt("m_nMessageType", 6);
            message->SetInt("m_nPriority", 0);
            message->SetInt("m_nCraneBankDestination", bank - crane->GetBankStartNumber() + 1);
            message->SetInt("m_nCraneBayDestination", bay);
            message->SetInt("m_nCraneLevelDestination", level);
        } else if (CGLLinearTrackSystem* system = AsTrackSystem(device)) {
            message->SetCommand("SHIP_PALLET");
            message->SetInt("Bank", bank - system->GetBankStartNumber() + 1);
            message->SetInt("Bay", bay);
            message->SetInt("Level", level);
        } else if (AsStock(device)) {
            message->SetCommand("SHIP_PALLET");
            message->SetInt("Bank", bank);
            message->SetInt("Bay", bay);
            message->SetInt("Level", level);
        } else if (AsArea(device)) {
            message->SetCommand("CHECKOUT_PALLET");
            // For an area the stock part holds two values split by a comma: "A1,P7" means pallet
            // P7 in the area named A1. FindStorageDevice used the left half to find the area; the
            // right half tells it which pallet to give out.
            const int comma = stock.Find(',');
            message->SetString("Barcode", comma >= 0 ? stock.Mid(comma + 1) : CString());
        } else {
            UiMessageBox(kBadRetrievalText);
            return;
        }
        message->SetInt("m_nNyuSyukoMode", m_nLoadsPerJob == 1 ? 3 : 7);
        QueueJob(device->GetName(), std::move(message));
    }
}

// ---- Finding the devices -------------------------------------------------------------------------

CGLElement* CGLShippingController::FindStorageDevice(const CString& stock, int bank) {
    for (CObject* o : GetLinkList1()) {
        auto* element = static_cast<CGLElement*>(o);
        if (CGLCrane* crane = AsCrane(o)) {
            // Name and bank must both match, because several cranes can share one location name
            // and divide its banks. With two cranes under W1 covering banks 1 to 2 and 3 to 4,
            // bank 3 of W1 leads to the second.
            if (crane->GetLocationName() == stock && CraneHasBank(*crane, bank)) return element;
        } else if (CGLLinearTrackSystem* system = AsTrackSystem(o)) {
            if (system->GetLocationName() == stock && TrackSystemHasBank(*system, bank)) return element;
        } else if (CGLStock* stockDevice = AsStock(o)) {
            if (stockDevice->GetLocationName() == stock && StockHasBank(*stockDevice, bank)) return element;
        } else if (AsArea(o)) {
            const int comma = stock.Find(',');
            if (comma < 0) UiMessageBox(kAbnormalDataText);
            // An area is matched by its element name and has no bank test, so the bank argument
            // plays no part here.
            if (element->GetName() == (comma < 0 ? CString() : stock.Left(comma))) return element;
        }
    }
    return nullptr;
}

// Asks the devices in link order and stops at the first that knows the text, so a text present in
// two devices resolves to the one linked first. Areas are not searched.
bool CGLShippingController::ResolvePalletLocation(const CString& text, CString& stock, int& bank, int& bay,
                                                  int& level) {
    for (CObject* o : GetLinkList1()) {
        if (CGLCrane* crane = AsCrane(o)) {
            if (FindCranePalletLocation(*crane, text, stock, bank, bay, level)) return true;
        } else if (CGLLinearTrackSystem* system = AsTrackSystem(o)) {
            if (system->FindLocationByBarcode(text, stock, bank, bay, level)) return true;
        } else if (CGLStock* stockDevice = AsStock(o)) {
            if (FindStockPalletLocation(*stockDevice, text, stock, bank, bay, level)) return true;
        }
    }
    stock.Empty();
    bank = bay = level = 0;
    return false;
}

CGLElement* CGLShippingController::FindWorkNameElement(int bank, int bay, int level) {
    for (CObject* o : GetLinkList1()) {
        // The element at the cell (what the crane's stored-load search finds there), asked in the
        // crane's own bank numbering: the located bank counts from its first bank.
        if (auto* crane = DynamicDownCast<CGLBrelMultiCrane>(o))
            return crane->FindStoredLoadAt(bank - crane->GetBankStartNumber() + 1, bay, level);
    }
    return nullptr;
}

// The counterpart of the names used as queue keys. If two linked elements share a name, the first
// one in the list receives the jobs of both.
CGLElement* CGLShippingController::FindLinkedElementByName(const CString& name) {
    for (CObject* o : GetLinkList1()) {
        auto* element = static_cast<CGLElement*>(o);
        if (element && element->GetName() == name) return element;
    }
    return nullptr;
}

// Compares the bank alone, without a location name, so where bank ranges overlap the first linked
// device wins. Stocks and areas are passed over.
CGLElement* CGLShippingController::FindCraneForBank(int bank) {
    for (CObject* o : GetLinkList1()) {
        if (CGLCrane* crane = AsCrane(o)) {
            if (CraneHasBank(*crane, bank)) return crane;
        } else if (CGLLinearTrackSystem* system = AsTrackSystem(o)) {
            if (TrackSystemHasBank(*system, bank)) return system;
        }
    }
    return nullptr;
}

// ---- The queues ------------------------------------------------------------------------------------

void CGLShippingController::QueueJob(const CString& device, std::unique_ptr<CMessage> message) {
    if (!message) return;
    // Counted before the merge below, so a job that ends up as the second load of another still
    // makes TakeOrder report that something was queued.
    ++m_nJobsQueued;
    CObject* object = nullptr;
    if (m_mapDeviceQueues.Lookup(device, object) && object) {
        CObList& queue = QueueOf(object)->m_objects;
        // Just the tail is offered for merging, which keeps the jobs in order. Any setting other
        // than 1 pairs at most two loads.
        if (m_nLoadsPerJob != 1 && !queue.IsEmpty() &&
            MergeDoubleJob(static_cast<CMessage*>(queue.GetTail()), message))
            return;
        queue.AddTail(message.release());
        return;
    }
    auto* queue = new CObListObject;
    queue->m_objects.AddTail(message.release());
    m_mapDeviceQueues.SetAt(device, queue);
}

// Folds the second job into the first by copying its fields under the same names with a 2
// appended. A false result leaves both messages as they were, and the caller then queues the new
// one separately.
bool CGLShippingController::MergeDoubleJob(CMessage* queued, std::unique_ptr<CMessage>& message) {
    if (!queued || !message || queued == message.get()) return false;
    // A merged job changes from mode 3 to 7 and so fails this test the next time. Four single jobs
    // A, B, C and D for one crane become A with B and C with D.
    if (queued->GetInt("m_nNyuSyukoMode") != 3) return false;
    queued->SetInt("m_nNyuSyukoMode", 7);
    queued->SetInt("m_nMessageType2", 6);
    // The bank is copied as it stands: it was converted to the crane's own numbering when the job
    // was built, and both jobs come from the same device's queue.
    queued->SetInt("m_nCraneBankDestination2", message->GetInt("m_nCraneBankDestination"));
    queued->SetInt("m_nCraneBayDestination2", message->GetInt("m_nCraneBayDestination"));
    queued->SetInt("m_nCraneLevelDestination2", message->GetInt("m_nCraneLevelDestination"));
    queued->SetString("m_strIOSecitionName2", message->GetString("m_strIOSecitionName"));
    queued->SetString("m_strDestination2", message->GetString("m_strDestination"));
    queued->SetString("m_strWorkName2", message->GetString("m_strWorkName"));
    queued->SetInt("m_nDepalltizeCount2", message->GetInt("m_nDepalltizeCount"));
    queued->SetInt("m_nPurpose2", message->GetInt("m_nPurpose"));
    queued->SetString("SeqID2", message->GetString("SeqID"));
    queued->SetString("BatchID2", message->GetString("BatchID"));
    queued->SetBool("bBatchLast2", message->GetBool("bBatchLast"));
    message.reset();
    return true;
}

void CGLShippingController::MarkBatchLast() {
    for (POSITION pos = m_mapDeviceQueues.GetStartPosition(); pos;) {
        CString device;
        CObject* object = nullptr;
        m_mapDeviceQueues.GetNextAssoc(pos, device, object);
        if (object && !QueueOf(object)->m_objects.IsEmpty())
            static_cast<CMessage*>(QueueOf(object)->m_objects.GetTail())->SetBool("bBatchLast", TRUE);
    }
}

// Looks inside each list instead of at the size of the map, because a device's queue stays in the
// map with no jobs after its last one has been handed over.
bool CGLShippingController::AreQueuesEmpty() {
    for (POSITION pos = m_mapDeviceQueues.GetStartPosition(); pos;) {
        CString device;
        CObject* object = nullptr;
        m_mapDeviceQueues.GetNextAssoc(pos, device, object);
        if (object && !QueueOf(object)->m_objects.IsEmpty()) return false;
    }
    return true;
}

void CGLShippingController::DispatchQueues(float dt) {
    // With nothing queued it returns before the notification at the end, so the scheduler is told
    // once, in the pass that empties the last queue, and not again on each idle step.
    if (AreQueuesEmpty()) return;
    // Runs before the queues are walked, so retrievals released by a check can reach a device in
    // the same pass.
    ProcessInventoryChecks(dt);
    CStringList dropped;
    for (POSITION pos = m_mapDeviceQueues.GetStartPosition(); pos;) {
        CString name;
        CObject* object = nullptr;
        m_mapDeviceQueues.GetNextAssoc(pos, name, object);
        if (name == m_strName || !object) continue;
        CObList& queue = QueueOf(object)->m_objects;
        CGLElement* device = FindLinkedElementByName(name);
        // Moves the head from the queue to the device, with ownership passing through the
        // unique_ptr. The lambda does not test for an empty queue, so each use below does so
        // first.
        auto takeHead = [&queue, device]() {
            device->AddJob(std::unique_ptr<CMessage>(static_cast<CMessage*>(queue.RemoveHead())));
        };
        if (CGLCrane* crane = AsCrane(device)) {
            // A crane gets its next job just when its job state is 0; until then the rest wait
            // here, where later jobs can still be merged into the tail.
            if (crane->GetJobState() == 0 && !queue.IsEmpty()) takeHead();
        } else if (CGLLinearTrackSystem* system = AsTrackSystem(device)) {
            if (!queue.IsEmpty() &&
                system->IsCraneAvailable(static_cast<CMessage*>(queue.GetHead())->GetInt("Level")))
                takeHead();
        } else if (AsStock(device) || AsArea(device)) {
            // Stocks and areas are not asked whether they are ready, so their queues shrink by one
            // job on each pass.
            if (!queue.IsEmpty()) takeHead();
        } else {
            UiMessageBox(kQueueDeviceMissingText);
            // The name is noted and the queue removed after the loop, because taking a key out of
            // the map while it is being walked would disturb the position.
            dropped.AddTail(name);
        }
    }
    for (const CString& name : dropped) {
        CObject* object = nullptr;
        if (m_mapDeviceQueues.Lookup(name, object)) DeleteQueue(QueueOf(object));
        m_mapDeviceQueues.RemoveKey(name);
    }
    // Tested after the drops, so an order whose last jobs had no device left is still reported as
    // finished. A waiting stock check holds the notice back.
    if (AreQueuesEmpty()) NotifyOrderScheduler(this);
}

// Deletes the lists first and then empties the map, which does not delete its values itself.
// Waiting stock checks go too, and the order scheduler is not notified from here.
void CGLShippingController::ClearQueues() {
    for (POSITION pos = m_mapDeviceQueues.GetStartPosition(); pos;) {
        CString device;
        CObject* object = nullptr;
        m_mapDeviceQueues.GetNextAssoc(pos, device, object);
        DeleteQueue(QueueOf(object));
    }
    m_mapDeviceQueues.RemoveAll();
}

// The path selects an order in the document's order file database and the result is that of
// TakeOrder: 1 when something was queued, otherwise -1.
int CGLShippingController::ReadDataFile(CString path) { return TakeOrder(path); }
