// The temporary-placement area's work with other devices: the requests per kind of event, the
// checkout, the requests for a released order, checkout messages and queued batch commands, the work
// recorder's names, finished pickings, the load queries and the sort-code table.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "common/ScratchDir.h"
#include "core/UserMessageSink.h"
#include "core/Message.h"
#include "core/doc/KorvexDoc.h"
#include "devices/buffers/GLKarioki.h"
#include "devices/loads/boxes/GLBoxOfCarton.h"
#include "devices/loads/pallets/GLOricon.h"
#include "devices/loads/pallets/GLPallet.h"
#include "devices/loads/pallets/GLPalletOfBara.h"
#include "fw/ui/CommandTable.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"
#include "logic/batch/GLBatchOperator.h"
#include "logic/batch/GLBatchOperatorInfo.h"
#include "logic/jobs/GLJobManager.h"
#include "logic/jobs/GLOrderScheduler.h"
#include "logic/jobs/JobInfo.h"
#include "wms/InTrackScheduleInfo.h"
#include "wms/OrderFileDB.h"

namespace {

// Records job requests instead of working them, so a test can count the requests and compare the
// load names in the order they were sent.
class KeepingManager : public CGLJobManager {
public:
    void ReceiveJobRequest(CObject* request, int /*atHead*/) override {
        // The pointer is adopted here and deleted with the manager. The cast is unchecked, so
        // whatever arrives must be a CJobInfo made with new that no one else deletes.
        requests.emplace_back(static_cast<CJobInfo*>(request));
    }
    std::vector<CString> LoadNames() const {
        std::vector<CString> names;
        for (const auto& r : requests) names.push_back(r->m_strTrueRequestDeviceName);
        return names;
    }
    std::vector<std::unique_ptr<CJobInfo>> requests;
};

// Builds a small model by hand: a document, areas, loads and recording managers, all numbered from
// one counter. Tests drive the area directly through Step(), so the document's clock matters only
// where a test ticks it.
class KariokiJobTest : public ::testing::Test {
protected:
    KariokiJobTest() { ui.SetKeyHeld(UiKey::Control, true); }
    // The document is closed in the destructor body, which runs before the members are destroyed,
    // so closing still finds the UI host and the scratch directory alive.
    ~KariokiJobTest() override { doc.OnCloseDocument(); }

    template <class T>
    T* Add(T* e, const char* name) {
        // Name, number and document are set before the element is registered, so it is never in
        // the document half filled in.
        e->SetDeviceNameEx(name, FALSE);
        e->SetElementNumberOnly(++number);
        e->SetDocument(&doc);
        doc.AddElement(e, TRUE);
        return e;
    }
    CGLKarioki* Area(const char* name = "AREA") {
        auto* area = new CGLKarioki(0.0f, 0.0f, 0.0f, name, ++number, &doc);
        doc.AddElement(area, TRUE);
        // The size is set before SetupArrange(), as it is wherever these tests lay out an area. A
        // test that changes the size has to call SetupArrange() again.
        area->SetDimensions(4.0f, 2.0f, 1.0f);
        area->SetupArrange();
        return area;
    }
    // A manager on "JobRequestConnect1" chosen (index 0) for each of the kinds, which are enabled.
    KeepingManager* ManagerFor(CGLKarioki* area, std::initializer_list<int> kinds) {
        auto* jm = Add(new KeepingManager, "JM");
        area->AddControlLink1("JobRequestConnect1", jm);
        for (int k : kinds) {
            area->m_bJobRequestEnabled[k] = 1;
            // The entry is the manager's index on the port, written as text. Since only one
            // manager is linked here, "0" is the sole valid choice.
            area->m_JobManagerIndexList[k].AddTail("0");
        }
        return jm;
    }
    CGLElement* Box(const char* name) {
        auto* box = Add(new CGLElement, name);
        box->SetBarcode(name);
        box->SetDimensions(0.4f, 0.4f, 0.2f);
        return box;
    }
    CGLBoxOfCarton* Carton(const char* name, const char* code, int items) {
        auto* carton = Add(new CGLBoxOfCarton, name);
        carton->SetBarcode(name);
        carton->SetProductCode(code);
        carton->SetQuantity(items);
        carton->SetDimensions(0.3f, 0.3f, 0.2f);
        return carton;
    }
    // Places a load straight into a carrier's child list without going through AcceptLoad(). The
    // parent has to be set by hand, because nothing else ties the two together. With second set,
    // the load goes into the second child list.
    static void Carry(CGLElement* carrier, CGLElement* load, bool second = false) {
        load->SetParent(carrier);
        (second ? carrier->GetChildList2() : carrier->GetChildList())->AddTail(load);
    }
    // Steps this one area by 0.5 and nothing else: linked devices and the document's clock stand
    // still.
    void Step(CGLKarioki* area) { area->UpdateStep(0.5f, FALSE, nullptr); }

    ScratchDir scratch;
    CHeadlessUiHost ui;
    // Holds a reference to ui and must therefore be declared after it. Members are destroyed in
    // reverse order, so the document goes first, then this scope, then the host.
    ScopedUiHost scopedUi{ui};
    CKorvexDoc doc;
    int number = 0;
};

// ---- Requests per kind -----------------------------------------------------------------------------

TEST_F(KariokiJobTest, AnArrivingLoadIsAskedForOnceWhileItStays) {
    CGLKarioki* area = Area();
    KeepingManager* jm = ManagerFor(area, {0});
    area->AcceptLoad(Box("L1"));
    // The request is sent once and remembered for the load, so the two further steps add nothing.
    for (int i = 0; i < 3; ++i) Step(area);
    EXPECT_EQ(jm->LoadNames(), std::vector<CString>{"L1"});
    CObject* out = nullptr;
    area->TakeNextLoad(out);
    // No step follows this second arrival, yet the count below is already two: taking the load out
    // dropped its mark, and accepting it sends the request at once.
    area->AcceptLoad(static_cast<CGLElement*>(out));
    EXPECT_EQ(jm->requests.size(), 2u) << "a load that came back is a new arrival";
}

TEST_F(KariokiJobTest, EmptyAndReplenishedCarriersAreAskedForAsTheirContentsChange) {
    CGLKarioki* area = Area();
    // Kind 2 asks for an empty carrier and leaves mark 8 in the request table, kind 3 asks for a
    // replenished one and leaves mark 0x10.
    KeepingManager* jm = ManagerFor(area, {2, 3});
    auto* pallet = Add(new CGLPalletOfBara, "BULK");
    pallet->SetBarcode("BULK");
    area->AcceptLoad(pallet);
    Step(area);
    ASSERT_EQ(jm->requests.size(), 1u);
    EXPECT_TRUE(area->m_JobRequestTable.HasLoadRequest("BULK", 8));
    CGLBoxOfCarton* carton = Carton("C1", "P", 2);
    ASSERT_TRUE(area->AddLoadByName(carton, "BULK"));
    // Adding the carton clears the empty mark immediately, before any step. If it stayed, the
    // pallet could not be asked for again when it is emptied later.
    EXPECT_FALSE(area->m_JobRequestTable.HasLoadRequest("BULK", 8));
    Step(area);
    ASSERT_EQ(jm->requests.size(), 2u);
    EXPECT_TRUE(area->m_JobRequestTable.HasLoadRequest("BULK", 0x10));
    CObject* given = nullptr;
    // The pallet's only carton goes, so it counts as empty a second time. The total becomes three:
    // empty, replenished, empty. The step after that changes nothing.
    ASSERT_EQ(area->TakeFromPalletOfBara(given, "C1", "BULK"), 1);
    Step(area);
    EXPECT_EQ(jm->requests.size(), 3u);
    Step(area);
    EXPECT_EQ(jm->requests.size(), 3u);
}

TEST_F(KariokiJobTest, GoodsAreAskedForPerItemFromTheTailWithTheItemAsTheLoad) {
    CGLKarioki* area = Area();
    KeepingManager* jm = ManagerFor(area, {1});
    auto* pallet = Add(new CGLPalletOfBara, "BULK");
    pallet->SetBarcode("BULK");
    Carry(pallet, Carton("A", "P", 1));
    Carry(pallet, Carton("B", "P", 1));
    // C goes into the second child list while A and B are in the first, so the expected order
    // shows how both lists are walked.
    Carry(pallet, Carton("C", "P", 1), true);
    area->AcceptLoad(pallet);
    Step(area);
    // The first list is read from its tail, giving B and then A, and the second list follows with
    // C. The names are those of the cartons, not of the pallet.
    EXPECT_EQ(jm->LoadNames(), (std::vector<CString>{"B", "A", "C"}));
    // Item marks are kept under the pair of item and carrier, so the lookup needs both names.
    EXPECT_TRUE(area->m_JobRequestTable.HasItemRequest("A", "BULK", 0x40));
}

TEST_F(KariokiJobTest, PickingEndWaitsForEveryPickingManagerAndIsSentOnce) {
    CGLKarioki* area = Area();
    KeepingManager* jm = ManagerFor(area, {0, 6});
    // Makes the arrival request count as a picking that has to be reported back. Until the report
    // comes, the request of kind 6 is held.
    area->m_bPickingRequest[0] = 1;
    area->AcceptLoad(Box("L1"));
    Step(area);
    ASSERT_EQ(jm->requests.size(), 1u) << "kind 0 only: the manager has not reported";
    CJobInfo done(area, nullptr);
    // The report is matched to the load by this name alone; the job has no other content here.
    done.m_strTrueRequestDeviceName = "L1";
    area->OnPickingDone(jm, &done);
    Step(area);
    EXPECT_TRUE(area->m_JobRequestTable.HasLoadRequest("L1", 0x80));
    // The marks follow one another over two steps: 0x80 is there after the first and 0x100 after
    // the second. Two requests in total means one for the arrival and one for the end of picking.
    Step(area);
    ASSERT_EQ(jm->requests.size(), 2u);
    EXPECT_TRUE(area->m_JobRequestTable.HasLoadRequest("L1", 0x100));
}

TEST_F(KariokiJobTest, AKindWhoseReservationFailsSendsNothingAndTriesAgain) {
    CGLKarioki* area = Area();
    KeepingManager* jm = ManagerFor(area, {0});
    CGLKarioki* target = Area("TARGET");
    area->AddControlLink1("ReserveTargetConnect1", target);
    area->m_bReserveEnabled[0] = 1;
    // The target must have at least one place to reserve, and the load accepted next takes that
    // possibility away until it is removed.
    target->m_nMinReserveCount = 1;
    target->AcceptLoad(Box("IN_THE_WAY"));
    area->AcceptLoad(Box("L1"));
    Step(area);
    EXPECT_TRUE(jm->requests.empty());
    // The mark stays clear when the reservation fails. That is what lets the next step try again;
    // setting it first would lose the request for good.
    EXPECT_FALSE(area->m_JobRequestTable.HasLoadRequest("L1", 2));
    CObject* out = nullptr;
    target->TakeNextLoad(out);
    Step(area);
    ASSERT_EQ(jm->requests.size(), 1u);
    EXPECT_EQ(jm->requests[0]->m_strReserveDeviceName, "TARGET");
    // One mark after a failed and a successful attempt shows that the failure left no reservation
    // behind.
    EXPECT_EQ(target->CountReservedMarks(), 1);
}

TEST_F(KariokiJobTest, WithBatchIdsOnOnlyLoadsOfARecordedSenderAreAskedFor) {
    CGLKarioki* area = Area();
    KeepingManager* jm = ManagerFor(area, {0});
    area->m_bEnableBatchID = 1;
    auto* foreign = Add(new CGLPallet, "FOREIGN");
    foreign->SetBarcode("FOREIGN");
    foreign->SetSequenceId("OTHER");
    auto* own = Add(new CGLPallet, "OWN");
    own->SetBarcode("OWN");
    own->SetSequenceId("1");
    // Accepting a command records its sender, here "1". OWN carries that as its sequence id and is
    // asked for, while FOREIGN carries "OTHER", which no command has brought. The result 1 means
    // the command became the current one at once.
    ASSERT_EQ(area->ParseCommandCode("1", "C:\\b\\E1WA0203.dat", "", ""), 1);
    area->AcceptLoad(foreign);
    area->AcceptLoad(own);
    Step(area);
    EXPECT_EQ(jm->LoadNames(), std::vector<CString>{"OWN"});
}

// ---- Checkout --------------------------------------------------------------------------------------

TEST_F(KariokiJobTest, CheckoutWalksFromTheHeadUntilALoadWasCheckedOutAlready) {
    CGLKarioki* area = Area();
    KeepingManager* jm = ManagerFor(area, {5});
    CGLElement* l1 = Box("L1");
    CGLElement* l2 = Box("L2");
    area->AcceptLoad(l1);
    area->AcceptLoad(l2);
    // Mark 0x40 says the load has been checked out. Setting it by hand on the head load makes the
    // walk stop before it has sent anything.
    area->m_JobRequestTable.AddLoadRequest("L1", 0x40);
    CString record;
    area->Checkout(record, "", "", "", "");
    EXPECT_EQ(record, "0,0,0,,,");
    EXPECT_TRUE(jm->requests.empty());
    // L2 was never checked out, yet it is not reached, because the walk ends at the first marked
    // load instead of skipping it.
    EXPECT_FALSE(area->m_JobRequestTable.HasLoadRequest("L2", 0x40));

    // With the mark gone, the same call passes L1 and goes on to L2, and marks the loads it asks
    // for.
    area->m_JobRequestTable.ClearLoadRequest("L1", 0x40);
    area->Checkout(record, "", "", "", "");
    EXPECT_EQ(jm->LoadNames(), (std::vector<CString>{"L1", "L2"}));
    EXPECT_TRUE(area->m_JobRequestTable.HasLoadRequest("L2", 0x40));
}

// ---- Released orders, messages, batch commands ----------------------------------------------------

TEST_F(KariokiJobTest, AReleasedOrderAsksForTheLoadsOfEachListGroup) {
    CGLKarioki* area = Area();
    auto* jm = Add(new KeepingManager, "JM2");
    CGLElement* l1 = Box("L1");
    l1->SetDestination("G");
    auto* l2 = Add(new CGLPallet, "L2");
    CGLElement* carried = Box("CARRIED");
    carried->SetDestination("G");
    // L2 has no destination of its own; only the load it carries is for group G. It must still be
    // found through its contents, and the request then names L2 and not CARRIED.
    Carry(l2, carried);
    CGLElement* l3 = Box("L3");
    l3->SetDestination("H");
    // The casts give the braced list a single element type; a CGLPallet* among CGLElement* would
    // not deduce.
    for (CGLElement* l : {l1, static_cast<CGLElement*>(l2), l3}) area->AcceptLoad(l);
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before it is read below.
    std::ofstream(scratch.file("O7.xml"))
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<KWTZ-VemoMivra-OrderFile><GeneralInfo Version=\"1\"/>"
           "<OrderFileInfo ID=\"O7\" Purpose=\"shipment\" ProcessCode=\"01\"/>"
           "<Device-OutOrderSection><OrderInfo OrderMasterDevice=\"S\" OrderSubDevice=\"AREA\" OrderKubun=\"02\"/>"
           "<OrderList ID=\"A\" Group=\"G\" To=\"T1\"><Order ProductID=\"P1\"/></OrderList>"
           "<OrderList ID=\"B\" Group=\"G\" To=\"T2\"><Order ProductID=\"P1\"/></OrderList>"
           "</Device-OutOrderSection></KWTZ-VemoMivra-OrderFile>\n";
    ASSERT_TRUE(doc.GetOrderFileDB()->LoadOrderFile(scratch.file("O7.xml").c_str()));
    EXPECT_EQ(area->ReadDataFile(scratch.file("O7.xml").c_str()), -1) << "no manager on the port";
    area->AddControlLink1("JobRequestConnect2", jm);
    // With the manager linked, a file that is not a loaded order still gives -1. Neither refused
    // call sends anything, as the count of four below confirms.
    EXPECT_EQ(area->ReadDataFile("nowhere.xml"), -1);
    EXPECT_EQ(area->ReadDataFile(scratch.file("O7.xml").c_str()), 1);
    ASSERT_EQ(jm->requests.size(), 4u);
    std::vector<std::string> sent;
    for (const auto& r : jm->requests)
        sent.push_back(std::string(r->m_strTrueRequestDeviceName.c_str()) + ">" + r->m_strReserveDeviceName.c_str() +
                       "@" + r->m_strBatchID.c_str());
    // Two lists of group G times two matching loads give four requests, list by list and within a
    // list in order of arrival. Each has the list's destination as its reserve device and the
    // order's ID as its batch. L3 belongs to group H, which no list names.
    EXPECT_EQ(sent, (std::vector<std::string>{"L1>T1@O7", "L2>T1@O7", "L1>T2@O7", "L2>T2@O7"}));
}

TEST_F(KariokiJobTest, AnOrderReleasedByTheSchedulerAtItsTimeIsTakenAsBeingWorked) {
    CGLKarioki* area = Area();
    auto* jm = Add(new KeepingManager, "JM2");
    area->AddControlLink1("JobRequestConnect2", jm);
    CGLElement* load = Box("L1");
    load->SetDestination("G");
    area->AcceptLoad(load);
    std::filesystem::create_directory(scratch.path() / "orders");
    std::ofstream(scratch.file("orders/O8.xml"))
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<KWTZ-VemoMivra-OrderFile><GeneralInfo Version=\"1\"/>"
           "<OrderFileInfo ID=\"O8\" Purpose=\"shipment\" ProcessCode=\"01\"/>"
           "<Device-OutOrderSection><OrderInfo OrderMasterDevice=\"S\" OrderSubDevice=\"AREA\" OrderKubun=\"02\"/>"
           "<OrderList ID=\"A\" Group=\"G\" To=\"T1\"><Order ProductID=\"P1\"/></OrderList>"
           "</Device-OutOrderSection></KWTZ-VemoMivra-OrderFile>\n";
    ASSERT_TRUE(doc.GetOrderFileDB()->LoadOrderFile(scratch.file("orders/O8.xml").c_str()));
    auto* scheduler = Add(new CGLOrderScheduler, "XML_SCHEDULER_00001");
    // The link is entered on both sides: the scheduler needs the area as its target, and the area
    // needs to know the scheduler.
    scheduler->AddControlLink1("ControlConnect1", area);
    area->AddControlLink2("ControlConnect1", scheduler);
    const COleDateTime start(1998, 1, 1, 8, 0, 0);
    doc.SetStartDateTime(start);
    doc.ResetClock();
    doc.OnFixedInterval();
    doc.SetFixedStep(0.7);
    doc.SetMaxStep(1.0);
    // OnStartStop() toggles, so calling it on a running document would stop it.
    if (!doc.IsRunning()) doc.OnStartStop();
    // The entry is due two seconds after the start. Its path is joined with backslashes whatever
    // separator the scratch directory uses, so the order must be found although it was loaded
    // under another spelling.
    scheduler->AddScheduleEntry(COleDateTime(1998, 1, 1, 8, 0, 2), (scratch.path().string() + "\\orders\\O8.xml").c_str(),
                                "AREA");
    // Five ticks of the fixed step 0.7 make 3.5 seconds, which passes the due time on the third
    // tick at 2.1.
    for (int i = 0; i < 5; ++i) doc.Tick(0.0);
    ASSERT_NE(scheduler->GetEntry("AREA", 0), nullptr);
    EXPECT_EQ(scheduler->GetEntry("AREA", 0)->m_nState, 1);
    EXPECT_EQ(jm->LoadNames(), std::vector<CString>{"L1"});
}

TEST_F(KariokiJobTest, CheckoutMessagesForHeldLoadsAreWorkedOffAndOthersWait) {
    CGLKarioki* area = Area();
    auto* jm = Add(new KeepingManager, "JM2");
    area->AddControlLink1("JobRequestConnect2", jm);
    area->AcceptLoad(Box("L1"));
    // One message of each sort: a checkout of a held load, a checkout of a load that is not here,
    // and an unknown command for a held load.
    for (const auto& [command, barcode] : std::vector<std::pair<const char*, const char*>>{
             {"CHECKOUT_PALLET", "L1"}, {"CHECKOUT_PALLET", "L9"}, {"SOMETHING", "L1"}}) {
        auto m = std::make_unique<CMessage>();
        m->SetCommand(command);
        m->SetString("Barcode", barcode);
        area->AddJob(std::move(m));
    }
    Step(area);
    EXPECT_EQ(jm->LoadNames(), std::vector<CString>{"L1"});
    // Only the first message is worked off. The other two stay queued rather than being dropped,
    // so the L9 checkout is still there should that load arrive.
    EXPECT_EQ(area->m_MessageList.GetCount(), 2);
}

TEST_F(KariokiJobTest, AFinishedBatchCommandStartsTheNextQueuedOneAtTheBatchOperator) {
    CGLKarioki* area = Area();
    auto* op = Add(new CGLBatchOperator, "BATCH");
    area->AddControlLink1("ControlConnect1", op);
    const CString first = "C:\\b\\E1WA0203.dat", second = "C:\\b\\E2WA0203.dat";
    // File name and sender must agree with the second command given below, since the entry has to
    // be found when that command starts. It is handed over as a raw pointer and still read at the
    // end, so it must stay alive in the operator.
    auto* entry = new CGLBatchOperatorInfo(second, "2", "WA", "02", "03");
    entry->m_nStatus = CGLBatchOperatorInfo::kWaiting;
    op->AddBatch(entry);
    ASSERT_EQ(area->ParseCommandCode("1", first, "", ""), 1);
    // The first command is still current, so this one is queued and the result is 0 instead of 1.
    ASSERT_EQ(area->ParseCommandCode("2", second, "", ""), 0);
    // A message about a file that is not the current command returns nonzero and leaves both the
    // current command and the queue as they were.
    EXPECT_NE(area->OnMessageHook("C:\\b\\OTHER.dat"), 0);
    EXPECT_EQ(area->m_strCurrentCommand, first);
    EXPECT_EQ(area->m_CommandQueue.GetCount(), 1);
    // Finishing the current command returns 0 and moves the head of the queue up. The linked batch
    // operator's entry for that file goes from waiting to running in the same call.
    EXPECT_EQ(area->OnMessageHook(first), 0);
    EXPECT_EQ(area->m_strCurrentCommand, second);
    EXPECT_TRUE(area->m_CommandQueue.IsEmpty());
    EXPECT_TRUE(area->HasCommandSender("2"));
    EXPECT_EQ(entry->m_nStatus, CGLBatchOperatorInfo::kRunning);
}

TEST_F(KariokiJobTest, TheRecorderGetsEachChangedLoadOnceAndPickingsAreCountedOff) {
    CGLKarioki* area = Area();
    CGLElement* load = Box("L1");
    area->WriteRecorderData(0, load);
    EXPECT_TRUE(area->m_RecorderLoadNames.IsEmpty()) << "no recorder linked";
    auto* recorder = Add(new CGLElement, "RECORDER");
    // From here on names are kept. The call before the link left the list empty, so a load seen
    // without a recorder is not counted as already written.
    area->AddControlLink2("RecorderTargetDeviceConnect", recorder);
    area->WriteRecorderData(0, load);
    area->WriteRecorderData(0, load);
    EXPECT_EQ(area->m_RecorderLoadNames.GetCount(), 1);

    // Two pickings are expected from the manager named "JM", so the manager created next must have
    // exactly that name. OnPickingDone() takes the count from 2 to 1, which is not complete, and
    // CountOffPicking() takes it to 0.
    area->m_OriconReturnTable2.AddCount("L1", "JM", 2);
    auto* jm = Add(new KeepingManager, "JM");
    CJobInfo done(area, nullptr);
    done.m_strTrueRequestDeviceName = "L1";
    area->OnPickingDone(jm, &done);
    EXPECT_FALSE(area->m_OriconReturnTable2.IsComplete("L1"));
    area->CountOffPicking("L1", "JM");
    EXPECT_TRUE(area->m_OriconReturnTable2.IsComplete("L1"));
}

// ---- Load queries ----------------------------------------------------------------------------------

TEST_F(KariokiJobTest, StockIsCountedPerRouteAndDestinationAndEachLoadListedOnce) {
    CGLKarioki* area = Area();
    struct Spec {
        const char* name;
        const char* route;
        const char* destination;
        int items;
    };
    for (const Spec& s : {Spec{"L1", "R", "D1", 3}, Spec{"L2", "R", "D2", 2}, Spec{"L3", "S", "D1", 5}}) {
        auto* pallet = Add(new CGLPalletOfBara, s.name);
        pallet->SetBarcode(s.name);
        pallet->SetRouteText(s.route);
        pallet->SetDestination(s.destination);
        Carry(pallet, Carton((std::string("C") + s.name).c_str(), "P", s.items));
        area->AcceptLoad(pallet);
    }
    CStringList list;
    // An empty destination matches any, so route R gives 3 + 2 = 5. Route S would also give 5, so
    // the number alone does not prove the filter; the list contents below do.
    EXPECT_EQ(area->CountStock("P", "", "R", &list), 5);
    // The same list is passed again on purpose: the count is worked out anew, while loads already
    // listed are not appended a second time.
    EXPECT_EQ(area->CountStock("P", "", "R", &list), 5);
    ASSERT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.GetHead(), "AREA,L1-00-00-00");
    EXPECT_EQ(list.GetTail(), "AREA,L2-00-00-00");
    // The list may be null when only the number is wanted. Route R and destination D2 leave L2
    // with its 2 items.
    EXPECT_EQ(area->CountStock("P", "D2", "R", nullptr), 2);
}

TEST_F(KariokiJobTest, CartonItemsAreTakenOrPickedAndNothingIsLostWhenTheyRunShort) {
    CGLKarioki* area = Area();
    // The product code has a trailing blank and must still match "P".
    CGLBoxOfCarton* four = Carton("FOUR", "P ", 4);
    CGLBoxOfCarton* five = Carton("FIVE", "P", 5);
    area->AcceptLoad(four);
    area->AcceptLoad(five);
    int taken = -1;
    // Six are wanted: FOUR gives its 4 and is topped up with 2 from FIVE, which keeps 3. The
    // filled carton leaves the area, so one load remains.
    EXPECT_EQ(area->TakeCartonItems("P", "", 6, 0, &taken), four);
    EXPECT_EQ(taken, 6);
    EXPECT_EQ(four->GetItemCount(), 6);
    EXPECT_EQ(five->GetItemCount(), 3);
    EXPECT_EQ(area->GetRealLoadCount(), 1);

    // Short of 10: the carton put together goes back into the area.
    EXPECT_EQ(area->TakeCartonItems("P", "", 10, 0, &taken), nullptr);
    EXPECT_EQ(taken, 0);
    EXPECT_EQ(area->GetRealLoadCount(), 1);
    EXPECT_EQ(five->GetParent(), area);
    EXPECT_EQ(five->GetItemCount(), 3);

    CGLBoxOfCarton* six = Carton("SIX", "Q", 4);
    CGLBoxOfCarton* other = Carton("OTHER", "Q", 5);
    area->AcceptLoad(six);
    area->AcceptLoad(other);
    taken = 0;
    // Unlike TakeCartonItems(), this merges whole cartons: 4 is short of 6, so all 5 of the next
    // are added and 9 are reported. The merged carton also stays in the area.
    EXPECT_EQ(area->PickFromCartons("Q", "", 6, &taken), six);
    EXPECT_EQ(taken, 9);
    EXPECT_EQ(six->GetItemCount(), 9);
    EXPECT_EQ(area->GetRealLoadCount(), 2) << "five and the merged carton of nine";
}

TEST_F(KariokiJobTest, ReplacingTheLastLoadKeepsTheNewOneLast) {
    CGLKarioki* area = Area();
    area->AcceptLoad(Box("L1"));
    area->AcceptLoad(Box("L2"));
    CGLElement* fresh = Box("NEW");
    // The old tail is replaced in place, and the new load must get the area as its parent too. An
    // unknown name gives 0 and replaces nothing.
    EXPECT_EQ(area->ReplaceLoad("L2", fresh), 1);
    EXPECT_EQ(area->GetChildList()->GetTail(), fresh);
    EXPECT_EQ(fresh->GetParent(), area);
    EXPECT_EQ(area->ReplaceLoad("NONE", Box("X")), 0);
}

TEST_F(KariokiJobTest, TheCageStateTellsPalletsFoldingContainersAndOthersApart) {
    CGLKarioki* area = Area();
    auto* pallet = Add(new CGLPallet, "PALLET");
    auto* oricon = Add(new CGLOricon, "ORICON");
    CGLBoxOfCarton* carton = Carton("CARTON", "P", 1);
    for (CGLElement* e : {static_cast<CGLElement*>(pallet), static_cast<CGLElement*>(oricon), static_cast<CGLElement*>(carton)})
        area->AcceptLoad(e);
    // The expected value is taken from the pallet itself: 0 when it is over its limit, 6 while it
    // can take more.
    EXPECT_EQ(area->GetLoadState("PALLET"), pallet->IsOverLimit() ? 0 : 6);
    const int oriconState = area->GetLoadState("ORICON");
    EXPECT_TRUE(oriconState == 3 || oriconState == 4) << oriconState;
    EXPECT_EQ(area->GetLoadState("CARTON"), 7);
    // An unknown name gives 7 just like a plain carton, so 7 does not show that the load exists.
    EXPECT_EQ(area->GetLoadState("NOBODY"), 7);
    // Three loads are held, so a limit of 0 is exceeded and a limit of 5 is not.
    area->SetLimit(0);
    EXPECT_TRUE(area->IsOverLimit());
    area->SetLimit(5);
    EXPECT_FALSE(area->IsOverLimit());
}

// ---- The sort-code table ---------------------------------------------------------------------------

TEST_F(KariokiJobTest, TheSortCodeTableIsReadUpToAnIllegalLineAndAddedTo) {
    CGLKarioki* area = Area();
    const std::string first = scratch.file("codes1.csv"), second = scratch.file("codes2.csv");
    // One line per case: a plain pair, a surplus third field that is ignored, an empty key that is
    // stored, and an empty value that is stored. The blank line then ends the reading, so K5 is
    // never seen.
    std::ofstream(first) << "K1,D1\nK2,D2,X\n,D0\nK4,\n\nK5,D5\n";
    std::ofstream(second) << "K6,D6\nK1,D1B\n";
    area->GetDataFileName("", first.c_str());
    CString value;
    EXPECT_TRUE(area->LookupDataKey("K1", value) && value == "D1");
    EXPECT_TRUE(area->LookupDataKey("K2", value) && value == "D2");
    EXPECT_TRUE(area->LookupDataKey("", value) && value == "D0");
    EXPECT_TRUE(area->LookupDataKey("K4", value) && value == "");
    EXPECT_FALSE(area->LookupDataKey("K5", value));
    // A second file is merged into the table: K6 is new, K1 changes from D1 to D1B, and K2
    // survives from the first file.
    area->GetDataFileName("", second.c_str());
    EXPECT_TRUE(area->LookupDataKey("K6", value) && value == "D6");
    EXPECT_TRUE(area->LookupDataKey("K1", value) && value == "D1B");
    EXPECT_TRUE(area->LookupDataKey("K2", value));
    std::vector<CString> shown;
    UserMessageSink previous = SetUserMessageSink([&shown](const CString& t) { shown.push_back(t); });
    area->GetDataFileName("", "missing.csv");
    // The sink refers to the local vector, so the previous one has to be put back before this test
    // ends.
    SetUserMessageSink(previous);
    EXPECT_EQ(shown, std::vector<CString>{"不能打开missing.csv 文件。"});
    EXPECT_TRUE(area->LookupDataKey("K6", value)) << "the table is kept";

    CCommandTable commands;
    doc.AddDocumentCommands(commands);
    // The command works on the selected element, so the area is selected first. It empties the
    // table and leaves the default name as the data file.
    doc.SelectElement(area);
    commands.Execute(33685);
    EXPECT_EQ(area->m_DataTable.GetCount(), 0);
    EXPECT_EQ(area->GetDataFileNameText(), ".\\shiwake_karioki1.csv");
}

TEST_F(KariokiJobTest, TheCageOfASortCodeIsTheFirstThatCanStillTakeGoods) {
    CGLKarioki* area = Area();
    area->SetDataTableEntry("K1", "D1");
    area->SetDataTableEntry("K9", "D9");
    auto* near = Add(new CGLPalletOfBara, "NEAR");
    near->SetBarcode("NEAR");
    near->SetDestination("D1");
    auto* far = Add(new CGLPalletOfBara, "FAR");
    far->SetBarcode("FAR");
    far->SetDestination("D1");
    // Both cages are for D1 and both have room, so the order of arrival decides and NEAR wins.
    area->AcceptLoad(near);
    area->AcceptLoad(far);
    CString barcode;
    int exist = -1;
    EXPECT_TRUE(area->FindLoadByDataKey("K1", &barcode, &exist));
    EXPECT_EQ(exist, 1);
    EXPECT_EQ(barcode, "NEAR");
    // The result and the flag answer different questions. K9 is in the table but no load is for
    // D9, so the call succeeds with 0 in exist. K0 is not in the table at all, so the call itself
    // fails.
    EXPECT_TRUE(area->FindLoadByDataKey("K9", &barcode, &exist));
    EXPECT_EQ(exist, 0);
    EXPECT_FALSE(area->FindLoadByDataKey("K0", &barcode, &exist));
}

TEST_F(KariokiJobTest, ACageIsReservedInThePalletThatTakesTheReservation) {
    CGLKarioki* area = Area();
    area->SetDataTableEntry("K1", "D1");
    // The first cage holds one place, already reserved for another carton.
    auto* small = Add(new CGLPallet, "SMALL");
    small->SetBarcode("SMALL");
    small->SetLimit(1);
    // This reservation for X uses up the single place, though the pallet does not report itself as
    // full or over its limit. Only a further attempt to reserve shows that nothing more fits.
    ASSERT_TRUE(small->AddPlaceHolder(TRUE, FALSE, "X", 0, 0, 0));
    auto* large = Add(new CGLPallet, "LARGE");
    large->SetBarcode("LARGE");
    for (CGLPallet* p : {small, large}) {
        p->SetDestination("D1");
        area->AcceptLoad(p);
    }
    ASSERT_FALSE(small->IsOverLimit() || small->IsFull()) << "it would be passed over for that alone";
    CString barcode;
    int exist = -1;
    EXPECT_TRUE(area->FindPalletByDataKey("K1", TRUE, TRUE, "C1", 0.3f, 0.2f, 0.3f, &barcode, &exist));
    EXPECT_EQ(exist, 1);
    EXPECT_EQ(barcode, "LARGE");
    // The refused attempt adds nothing to SMALL, which keeps the place of X, and LARGE now has one
    // child, the place reserved for C1.
    EXPECT_EQ(small->GetChildList()->GetCount(), 1);
    EXPECT_EQ(large->GetChildList()->GetCount(), 1);
}

TEST_F(KariokiJobTest, TheTableAndQueuedCommandsAreSavedWithTheArea) {
    CGLKarioki* area = Area();
    area->SetDataTableEntry("K1", "D1");
    area->ParseCommandCode("1", "C:\\b\\E1WA0203.dat", "", "");
    // The first command is current and this one waits, so the file has to carry both the current
    // command and the queue.
    area->ParseCommandCode("2", "C:\\b\\E2WA0203.dat", "", "");
    ASSERT_TRUE(doc.OnSaveDocument(scratch.file("m.emu").c_str()));
    CKorvexDoc again;
    ASSERT_TRUE(again.OnOpenDocument(scratch.file("m.emu").c_str()));
    auto* read = DynamicDownCast<CGLKarioki>(again.FindElementByName("AREA"));
    ASSERT_NE(read, nullptr);
    CString value;
    EXPECT_TRUE(read->LookupDataKey("K1", value) && value == "D1");
    ASSERT_EQ(read->m_CommandQueue.GetCount(), 1);
    EXPECT_EQ(read->m_CommandQueue.GetHead(), "C:\\b\\E2WA0203.dat");
    EXPECT_EQ(read->m_strCurrentCommand, "C:\\b\\E1WA0203.dat");
    // The fixture closes only its own document, so the reopened one is closed here.
    again.OnCloseDocument();
}

} // namespace
