/*
 * Turns inventory requests into retrieval works and hands those to the linked cranes. AddJob
 * queues a request; UpdateStep tries the oldest one when CranesReady allows it, and
 * ProcessInventoryRequest finds the cells and has CreateRetrievalWork put one work per cell into
 * the queue of the crane that serves it. DispatchCraneWork then feeds each device from its own
 * queue, in pairs where a multi crane can take two. Requests and works are thus two separate
 * stages, and the controller sleeps only when both are empty.
 */
#include "custom/qelvorin/GLCraneControllerForQelvorin.h"

#include "core/ElementUtil.h"
#include "core/Message.h"
#include "core/TextHelpers.h"
#include "core/doc/KorvexDoc.h"
#include "custom/qelvorin/LinkedControllers.h"
#include "devices/cranes/GLBrelMultiCrane.h"
#include "devices/cranes/GLCrane.h"
#include "devices/cranes/GLMultiCrane.h"
#include "devices/loads/RecordLayout.h"
#include "devices/storage/stocks/GLStock.h"
#include "devices/vehicles/GLLinearTrackSystem.h"
#include "fw/Archive.h"
#include "fw/ObListObject.h"
#include "fw/ui/UiHost.h"
#include "logic/jobs/GLOrderScheduler.h"
#include "propsheet/ElementSheet.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/ParameterSheetBuilder.h"

KX_IMPLEMENT_SERIAL(CGLCraneControllerForQelvorin, CGLShippingController, VERSIONABLE_SCHEMA | 1)

namespace {

constexpr UINT kStrNoCraneForNumber = 446;
constexpr UINT kStrNoCraneForBank = 447;
constexpr const char* kShortageText = "指示された整理番号(%s)について、指定された個数(%d)の在庫が見つかりませんでした。";
constexpr const char* kFoundText = "見つかった個数(%d)";

// The cast is unchecked: each non-null object in the device queue map has to be a CObListObject.
CObList& QueueList(CObject* object) { return static_cast<CObListObject*>(object)->m_objects; }

// Ownership passes from the queue to the caller, who has to make sure first that the queue is not
// empty.
std::unique_ptr<CMessage> TakeHead(CObList& queue) {
    return std::unique_ptr<CMessage>(static_cast<CMessage*>(queue.RemoveHead()));
}

} // namespace

CGLCraneControllerForQelvorin::CGLCraneControllerForQelvorin() { CGLCraneControllerForQelvorin::Init(); }

CGLCraneControllerForQelvorin::CGLCraneControllerForQelvorin(float x, float y, float z, CString name, int number,
                                                             CKorvexDoc* document)
    : CGLShippingController(x, y, z, name, number, document) {
    CGLCraneControllerForQelvorin::Init();
}

CGLCraneControllerForQelvorin::~CGLCraneControllerForQelvorin() { DeleteRequests(); }

int CGLCraneControllerForQelvorin::Init() {
    m_nQelvorinVersion = kQelvorinVersion;
    // Init can run on a controller already in use, so waiting requests are deleted here and not
    // just forgotten.
    DeleteRequests();
    m_fColor1R = 0.9f, m_fColor1G = 0.5f, m_fColor1B = 0.5f;
    m_nOutMode = 0;
    return 0;
}

void CGLCraneControllerForQelvorin::DeleteRequests() {
    for (CMessage* request : m_InventoryRequests) delete request;
    m_InventoryRequests.RemoveAll();
}

BOOL CGLCraneControllerForQelvorin::Reset() {
    CGLShippingController::Reset();
    DeleteRequests();
    WakeUp();
    return 1;
}

void CGLCraneControllerForQelvorin::AddJob(std::unique_ptr<CMessage> message) {
    if (!message) return;
    m_InventoryRequests.AddTail(message.release());
    WakeUp();
}

// ---- The step ------------------------------------------------------------------------------------

BOOL CGLCraneControllerForQelvorin::UpdateStep(float dt, BOOL logFlag, CGLElement* source) {
    if (!CGLElement::UpdateStep(dt, logFlag, source)) return 0;
    // At most one request is served per step. The readiness test holds back new requests only;
    // works already queued are still dispatched below.
    if (!m_InventoryRequests.IsEmpty() && CranesReady()) {
        CMessage* request = m_InventoryRequests.GetHead();
        // The request leaves the list only once its works exist: a shortage keeps it first, so
        // that the run resumed after more stock was stored serves it.
        if (ProcessInventoryRequest(request->GetString("SeiriID"), request->GetInt("Count"),
                                    request->GetString("Destination"))) {
            m_InventoryRequests.RemoveHead();
            delete request;
        }
    }
    DispatchCraneWork(dt);
    // Nothing waiting and nothing queued: a new request wakes it.
    if (m_InventoryRequests.IsEmpty() && AreQueuesEmpty() && !source) FallAsleep();
    return 1;
}

// A single linked element in one of these states holds back requests for all cranes. Null links
// are skipped, and with no links at all the answer is true.
bool CGLCraneControllerForQelvorin::CranesReady() {
    for (CObject* o : GetLinkList1()) {
        auto* element = static_cast<CGLElement*>(o);
        if (!element) continue;
        const int type = element->GetColorMode();
        if (type == 9 || type == 10) return false;
        if (auto* multi = DynamicDownCast<CGLMultiCrane>(element)) {
            const int mode = multi->GetWorkInOutMode();
            if (mode == 1 || mode == 2 || mode == 5 || mode == 6) return false;
        }
    }
    return true;
}

CGLElement* CGLCraneControllerForQelvorin::CraneForLocation(const CString& location) {
    CString stock;
    int bank = 0, bay = 0, level = 0;
    ParseStockLocation(location, stock, bank, bay, level);
    // Only the bank of the location decides. The result is null both when no element serves the
    // bank and when the one found is not a CGLCrane.
    return DynamicDownCast<CGLCrane>(FindCraneForBank(bank));
}

bool CGLCraneControllerForQelvorin::ProcessInventoryRequest(const CString& id, int count, const CString& destination) {
    // The cells of all linked cranes go into one list, in link order. With cranes reporting 3 and
    // 4 cells and a count of 5, found is 7 and the loops below use the first five locations. A
    // count of 0 passes the test, creates no work and returns true, so the request is finished.
    CStringList locations;
    int found = 0;
    for (CObject* o : GetLinkList1())
        if (auto* crane = DynamicDownCast<CGLCrane>(o)) found += crane->ListProductCells(id, locations);
    if (found < count) {
        UiMessageBox(FormatString(kShortageText, id.c_str(), count) + "\n" + FormatString(kFoundText, found));
        // Returning false leaves the request at the head of the list, so it is tried again when
        // the run goes on.
        if (m_pDocument) m_pDocument->StopWithError(0);
        return false;
    }
    // Every location is checked before any cell is reserved: a request stopped here is whole.
    int n = 0;
    for (POSITION pos = locations.GetHeadPosition(); pos && n < count; ++n)
        if (!CraneForLocation(locations.GetNext(pos))) {
            UiMessageBox(kStrNoCraneForBank);
            if (m_pDocument) m_pDocument->StopWithError(0);
            return false;
        }
    n = 0;
    for (POSITION pos = locations.GetHeadPosition(); pos && n < count; ++n)
        CreateRetrievalWork(locations.GetNext(pos), destination);
    return true;
}

void CGLCraneControllerForQelvorin::CreateRetrievalWork(const CString& location, const CString& destination) {
    CString stock;
    int bank = 0, bay = 0, level = 0;
    ParseStockLocation(location, stock, bank, bay, level);
    auto* crane = DynamicDownCast<CGLCrane>(FindCraneForBank(bank));
    if (!crane) {
        UiMessageBox(kStrNoCraneForBank);
        if (m_pDocument) m_pDocument->StopWithError(0);
        return;
    }
    // The crane number as text is the queue's key, so works for the same crane line up in the
    // order they were created.
    const CString key = FormatString("%d", crane->GetCraneNo());
    // Banks are numbered from 1 within a crane: if the crane starts at bank 4, bank 5 becomes 5 -
    // 4 + 1 = 2.
    const int localBank = bank - crane->GetBankStartNumber() + 1;
    // Marks the cell as taken for this work. The cell flag and the work's destination fields both
    // use the crane's own bank number.
    crane->SetCellFlag4(localBank, bay, level, true);
    auto work = std::make_unique<CMessage>();
    work->SetInt("m_nMessageType", 6);
    work->SetInt("m_nCraneBankDestination", localBank);
    work->SetInt("m_nCraneBayDestination", bay);
    work->SetInt("m_nCraneLevelDestination", level);
    // The spelling of this key matters: MergeWorks reads the value under exactly the same name, so
    // a change has to be made in both places.
    work->SetString("m_strIOSecitionName", "CMD:ROUND_ROBIN");
    work->SetString("m_strDestination", destination);
    work->SetInt("m_nNyuSyukoMode", 3);
    QueueJob(key, std::move(work));
}

// Folds a second work into the first by copying its values to keys ending in 2. The first keeps
// its own cell and destination, and the second message is deleted on return.
void CGLCraneControllerForQelvorin::MergeWorks(CMessage& first, std::unique_ptr<CMessage> second) {
    if (!second) return;
    first.SetInt("m_nMessageType2", 6);
    first.SetInt("m_nCraneBankDestination2", second->GetInt("m_nCraneBankDestination"));
    first.SetInt("m_nCraneBayDestination2", second->GetInt("m_nCraneBayDestination"));
    first.SetInt("m_nCraneLevelDestination2", second->GetInt("m_nCraneLevelDestination"));
    first.SetString("m_strIOSecitionName2", second->GetString("m_strIOSecitionName"));
    first.SetString("m_strDestination2", second->GetString("m_strDestination"));
    // Replaces the 3 that CreateRetrievalWork wrote, so a merged work differs from a single one in
    // this field too.
    first.SetInt("m_nNyuSyukoMode", 7);
    first.SetString("m_strWorkName2", second->GetString("m_strWorkName"));
    first.SetInt("m_nDepalltizeCount2", second->GetInt("m_nDepalltizeCount"));
}

void CGLCraneControllerForQelvorin::DispatchCraneWork(float dt) {
    // This early return also keeps the scheduler from being notified in every idle step; the call
    // at the end is reached only when there was work at the start.
    if (AreQueuesEmpty()) return;
    ProcessInventoryChecks(dt);
    CMapStringToOb& queues = GetDeviceQueues();
    CStringList dropped;
    for (POSITION pos = queues.GetStartPosition(); pos;) {
        CString key;
        CObject* object = nullptr;
        queues.GetNextAssoc(pos, key, object);
        // The queue under the controller's own name is not meant for a linked device; without this
        // test it would be looked up among the links like the others.
        if (key == m_strName || !object) continue;
        CObList& queue = QueueList(object);
        CGLElement* element = FindLinkedElementByName(key);
        if (auto* crane = DynamicDownCast<CGLCrane>(element)) {
            auto* multi = DynamicDownCast<CGLMultiCrane>(crane);
            if (multi && m_nOutMode > 0) {
                // A multi crane gets new work only when both of its job states are 0, since a
                // merged work uses both halves. With m_nOutMode 0 it takes the plain crane branch
                // further down, one work at a time.
                if (crane->GetJobState() != 0 || multi->GetJobState2() != 0 || queue.IsEmpty()) continue;
                auto* brel = DynamicDownCast<CGLBrelMultiCrane>(multi);
                // With three works queued, the first hand-out merges two and the next sends the
                // third alone. A CGLBrelMultiCrane pairs works only if it reports a double fork.
                if (queue.GetCount() >= 2 && (!brel || brel->IsDoubleFork() == 1)) {
                    std::unique_ptr<CMessage> first = TakeHead(queue);
                    // The first work is taken in a statement of its own, which fixes the order:
                    // the older work stays the main one.
                    MergeWorks(*first, TakeHead(queue));
                    crane->AddJob(std::move(first));
                } else {
                    crane->AddJob(TakeHead(queue));
                }
            } else if (crane->GetJobState() == 0 && !queue.IsEmpty()) {
                crane->AddJob(TakeHead(queue));
            }
        } else if (auto* system = DynamicDownCast<CGLLinearTrackSystem>(element)) {
            // The head is only looked at until the system accepts its level, so a refused work
            // keeps its place and is tried again in the next step.
            if (!queue.IsEmpty() && system->IsCraneAvailable(static_cast<CMessage*>(queue.GetHead())->GetInt("Level")))
                system->AddJob(TakeHead(queue));
        } else if (auto* stock = DynamicDownCast<CGLStock>(element)) {
            if (!queue.IsEmpty()) stock->AddJob(TakeHead(queue));
        } else {
            UiMessageBox(kStrNoCraneForNumber);
            // Only noted here, because removing the entry now would change the map while pos is
            // still walking through it.
            dropped.AddTail(key);
        }
    }
    for (const CString& key : dropped) {
        CObject* object = nullptr;
        if (queues.Lookup(key, object) && object) {
            // The queue holds raw pointers, so its works are deleted before the list object, and
            // the key is removed last.
            for (CObject* work : QueueList(object)) delete work;
            delete object;
        }
        queues.RemoveKey(key);
    }
    if (AreQueuesEmpty()) NotifyOrderScheduler(this);
}

// ---- Record --------------------------------------------------------------------------------------

void CGLCraneControllerForQelvorin::Serialize(CArchive& ar) {
    CGLShippingController::Serialize(ar);
    if (ar.IsStoring()) {
        ar << int32_t(kQelvorinVersion);
        SerializeObList(ar, m_InventoryRequests);
        ar << int32_t(m_nOutMode);
        return;
    }
    // Reading may happen on a controller that already holds requests; they are deleted before the
    // stored ones come in.
    DeleteRequests();
    int32_t version = 0;
    ar >> version;
    SerializeOwnedObList(ar, m_InventoryRequests);
    // A version 1 record ends before the mode, so m_nOutMode then keeps the value it had, 0 after
    // Init.
    if (version >= 2) {
        int32_t mode = 0;
        ar >> mode;
        m_nOutMode = mode;
    }
    m_nQelvorinVersion = kQelvorinVersion;
}

// ---- Sheet ---------------------------------------------------------------------------------------

int CGLCraneControllerForQelvorin::EditProperties() {
    return OpenElementSheet(this, "Crane Controller Parameters", "Crane Controller", [this](CParameterSheetBuilder& b) {
        b.ShowSwitch();
        b.SetColor1(11483, "IDS_COLOR");
        b.SetForm1(&m_nForm);
        b.AddForm1Item1(11478, "IDS_NORMAL");
        b.SetFormCheck1(11465, "IDS_VISIBLE", &m_bVisible);
        // The selection writes straight to m_nOutMode, which DispatchCraneWork tests only for
        // being above 0.
        b.SetSelect1(&m_nOutMode, 12045, "IDS_OUT_MODE", 12046, "IDS_OUT_ONE", 12047, "IDS_IFENABLE_OUT_TWO");
    });
}

bool CGLCraneControllerForQelvorin::ForgetDevice(CGLElement* element) { return ForgetLinkedElement(*this, element); }

bool CGLCraneControllerForQelvorin::MayHoldAnyOf(const CRemovalRound& round) const {
    // The cast lets this const query pass the controller on as a non-const reference.
    return LinksHoldAnyOf(const_cast<CGLCraneControllerForQelvorin&>(*this), round);
}
