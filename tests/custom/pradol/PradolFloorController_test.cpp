// The floor controller: orders taken per voucher by a free worker, the cage and oricon cutting,
// where full carts go, the pallet a worker throws, its tables, record, sheet and partners leaving.
#include <algorithm>
#include <fstream>
#include <iterator>

#include "PradolBatchFixture.h"
#include "PradolStockDouble.h"
#include "common/DocTestSupport.h"
#include "core/ElementRoutines.h"
#include "core/Message.h"
#include "custom/pradol/PradolBatchController.h"
#include "custom/pradol/PradolFloorController.h"
#include "custom/pradol/PradolLinks.h"
#include "custom/pradol/PradolMan.h"
#include "custom/pradol/PradolPallet.h"
#include "custom/pradol/PradolPartSource.h"
#include "devices/conveyors/sorters/GLShootShiwake.h"
#include "devices/conveyors/straight/GLConveyer.h"
#include "fw/Archive.h"
#include "propsheet/GeneralDialog.h"

namespace {

using Texts = std::vector<std::string>;

// A sorter whose chute for every order the test sets.
class ChuteSorter : public CGLShootShiwake {
public:
    // The tests steer the delivery lookup with this text. A number such as "15" has to lie in the
    // range in a conveyor's name, "0" takes the first row for the place whatever its range, and an
    // empty text finds nothing.
    CString chute = "0";
    // A delivery conveyor whose range starts beyond this chute calls for a worker of entry 2: 021
    // is past 20.
    int lastKvtChute = 20;
    CString GetChuteForOrder(const CString&, const CString&, const CString&, int) override { return chute; }
    int GetKvtShootNo1() override { return lastKvtChute; }
};

// The tests queue orders on the floor controller, step it by hand and then read what it put in the
// workers' queues. The workers are not stepped in most tests, so their commands stay there to be
// compared.
class FloorControllerTest : public PradolBatchFixture {
protected:
    FloorControllerTest() {
        // Messages the document shows are captured here, apart from the event log that the base
        // fixture listens to. CountShown reads the one and CountLogged the other.
        m_doc.SetHost(&m_recorder);
        // The last two columns drive the cutting: cases per cage load and pieces per case. P2
        // therefore goes out in loads of up to 2 * 6 = 12 pieces, P5 in loads of up to 30, and PZ
        // with its 0 cannot be cut at all.
        Master("P2\tN\t40\t2\t6\nP5\tN\t40\t5\t6\nPZ\tN\t40\t0\t6\n");
        floor = Add(new CPradolFloorController, "FC1");
        stocks = Add(new PradolStockControllerDouble, "STOCK_CONTROLLER_00001");
        stock = Add(new PradolStockDouble, "STOCK1");
        stocks->stock = stock;
        source = Add(new CPradolPartSource, "PRODUCT_SOURCE_00001");
        cageConveyor = Add(new CGLConveyer, "CAGE_CV");
        // The cage conveyor is not linked to the controller by name. It is found as the device
        // that follows the part source, so this connection has to exist before the devices are
        // connected.
        source->SetNextDevice(cageConveyor);
        batch = Add(new CPradolBatchController, "BATCH_CONTROLLER_00001");
        w1 = Worker("W1");
        // Linked both ways, as a reopened model links them.
        for (CGLElement* e : std::initializer_list<CGLElement*>{stocks, source, w1}) {
            floor->AddNamedLink2(e);
            e->AddNamedLink2(floor);
        }
        floor->SetBatchController(batch);
    }
    // The recorder is a member of this class and is destroyed before the base's document, so the
    // document has to let go of it here.
    ~FloorControllerTest() override { m_doc.SetHost(nullptr); }

    void Master(const std::string& lines) {
        // A failed ASSERT leaves this helper but not the calling test, which would go on with the
        // previous master.
        ASSERT_EQ(thePradolProductMaster.ReadFile(nullptr, WriteShiftJis("master.txt", "//Ver.2\n" + lines).c_str()), 1);
    }
    // The worker is added to the document but not to the controller: apart from w1, a test has to
    // link it with AddNamedLink2 before it can be chosen. The data file is not written anywhere
    // here, so the worker's commands come from the tests.
    CPradolMan* Worker(const char* name, int form = 0) {
        auto* worker = Add(new CPradolMan, name);
        worker->SetDocument(&m_doc);
        worker->SetForm(form);
        worker->SetDataFileName(m_scratch.file("none.dat").c_str());
        worker->TakeNextCommand();
        return worker;
    }
    // The BatchData list with the pick-mode table as entry 5 and the delivery table as entry 6.
    void Tables(const std::string& modes, const std::string& delivery, bool sixEntries = true) {
        WriteShiftJis("modes.txt", "// mode\tfloor\tarea\tlevel\n" + modes);
        WriteShiftJis("delivery.txt", "// conveyor\tkarioki\toricon\tfloor\tarea\tlevel\n" + delivery);
        // The first four names stand for files that are not written, as the floor controller reads
        // entries 5 and 6. Leaving out the sixth gives the list that initialisation must refuse.
        const std::string list = WriteShiftJis("batch.txt", std::string("a.txt\nb.txt\nc.txt\nd.txt\nmodes.txt\n") +
                                                                (sixEntries ? "delivery.txt\n" : ""));
        // The file is set for the controller class, not for one object, so a later call replaces
        // it for all of them. It has to be set before Initialize.
        CPradolController::SetDataFile(kBatchData, list.c_str());
    }
    void Initialize() {
        ASSERT_TRUE(floor->InitializeFromFiles(floor));
        // The batch controller is not among the named links, so it is handed over again once the
        // files have been read and the partners connected.
        floor->SetBatchController(batch);
    }
    // Batch, area and store are the same for all orders. The tests vary the voucher and track,
    // whose change makes the controller close or wait, and the product and count, which decide the
    // cutting.
    static std::unique_ptr<CMessage> Order(const char* voucher, const char* code, int count, const char* track = "T1") {
        auto message = std::make_unique<CMessage>();
        message->SetCommand("SET_ORDER");
        message->SetString("BATCH", "101");
        message->SetString("AREA", "A1");
        message->SetString("TRACK", track);
        message->SetString("STORE", "S1");
        message->SetString("DENPYO", voucher);
        message->SetString("CODE", code);
        message->SetInt("COUNT", count);
        return message;
    }
    static std::unique_ptr<CMessage> Finish(int all) {
        auto message = std::make_unique<CMessage>();
        message->SetCommand("SET_FINISH");
        message->SetInt("ALL", all);
        return message;
    }
    void Step(int n = 1) {
        // The controller is stepped directly, outside a run, so neither the document nor the
        // workers move on.
        for (int i = 0; i < n; ++i) floor->UpdateStep(0.5f, FALSE, nullptr);
    }
    // An order taken and handed out (two steps).
    void Dispatch(const char* voucher, const char* code, int count) {
        floor->AddJob(Order(voucher, code, count));
        // The first step takes the order (state 2) and the second hands it out (state 1). A
        // changed track needs a third step, so such an order is queued and stepped by hand
        // instead.
        Step(2);
    }
    // Both directions are set: the worker knows its load and the pallet its parent. A held pallet
    // is what makes the controller deliver when a voucher closes.
    CPradolPallet* Hold(CPradolMan* worker, const char* name) {
        auto* pallet = Add(new CPradolPallet, name);
        worker->SetLoad(pallet);
        pallet->SetParent(worker);
        return pallet;
    }
    // The worker's queue, one text a command, and the SET_BARDEST orders after their pick.
    static Texts Queue(CPradolMan* man) {
        Texts texts;
        for (int k = 0; k < man->GetQueueLength(); ++k) {
            CMessage* m = man->GetQueuedCommand(k);
            std::string text = m->GetCommand().str();
            // Empty fields are left out, so a pick reads "ASK_PICKUP STOCK1 P2 6" and a cage load
            // just "LOAD CAGE_CV".
            for (const char* field : {"Server", "Device", "Code"})
                if (!m->GetString(field).IsEmpty()) text += " " + m->GetString(field).str();
            if (m->GetCommand() == "ASK_PICKUP") text += " " + std::to_string(m->GetInt("Count"));
            texts.push_back(text);
        }
        return texts;
    }

    int CountShown(const std::string& text) const {
        int n = 0;
        for (const std::string& line : m_recorder.messages) n += line.find(text) != std::string::npos;
        return n;
    }

    RecordingHost m_recorder;
    CPradolFloorController* floor = nullptr;
    PradolStockControllerDouble* stocks = nullptr;
    PradolStockDouble* stock = nullptr;
    CPradolPartSource* source = nullptr;
    CGLConveyer* cageConveyor = nullptr;
    CPradolBatchController* batch = nullptr;
    CPradolMan* w1 = nullptr;
};

// One row for floor 1, area 1, level 1 with all three devices named. Tests that check where a cart
// goes create these devices before Initialize, as a name without an element leaves the row's
// pointer null.
const char* const kOneDelivery = "DCV001-030\tKARIOKI\tORICON\t1\t1\t1\n";

// ---- Orders and workers ---------------------------------------------------------------------------

TEST_F(FloorControllerTest, AVoucherFindsItsWorkerOnceAndTheNextVoucherClosesItFirst) {
    Add(new CGLConveyer, "DCV001-030");
    Add(new CPradolStock, "KARIOKI");
    Tables("", kOneDelivery);
    Initialize();
    EXPECT_EQ(w1->GetFloorController(), floor);

    floor->AddJob(Order("D1", "P2", 6));
    Step();
    EXPECT_EQ(floor->GetOrderState(), 2);
    EXPECT_EQ(CountLogged("FindFreePradolMan"), 0) << "the first order only takes its track";
    Step();
    EXPECT_TRUE(LoggedAs("FC1 FindFreePradolMan W1 FloorID=1 AreaID=1 LevelID=1 m_sDenNo_save=D1", EVENT_LEVEL_ERROR,
                         EVENT_SYSTEM_MSG));
    EXPECT_EQ(floor->GetOrderState(), 1);
    EXPECT_EQ(floor->GetCurrentMan(), w1);
    // The index counts from 1.
    EXPECT_EQ(floor->GetManIndex(), 1);
    EXPECT_EQ(Queue(w1), (Texts{"LOAD CAGE_CV", "ASK_PICKUP STOCK1 P2 6"}));
    EXPECT_EQ(w1->GetQueuedCommand(1)->GetString("Comment"), CString("T1/D1"));

    // The same voucher: the same worker, no search.
    Dispatch("D1", "P2", 12);
    EXPECT_EQ(CountLogged("FindFreePradolMan"), 1);
    EXPECT_EQ(w1->GetQueueLength(), 3);

    // A new voucher while W1 holds the cage: D1's cage is delivered first.
    Hold(w1, "PALLET2_00001");
    // A released batch sends the cart to the conveyor of the row. Held back, it would go to
    // KARIOKI, which this test also creates.
    batch->SetReleased(1);
    CPradolMan* w2 = Worker("W2");
    floor->AddNamedLink2(w2);
    // W1 has three commands waiting and W2 none, so W2 gets the new voucher. The delivery of D1
    // still goes to W1, who holds its cage.
    Dispatch("D2", "P2", 6);
    EXPECT_EQ(Queue(w1)[3], "DELIVER DCV001-030");
    EXPECT_EQ(w1->GetQueuedCommand(3)->GetString("Comment"), CString("T1/D1"));
    EXPECT_EQ(w1->GetQueuedCommand(3)->GetInt("BATCHNO"), 101);
    EXPECT_EQ(CountLogged("m_sDenNo_save=D2"), 1);
    EXPECT_EQ(floor->GetCurrentMan(), w2) << "W2 has fewer commands";
    EXPECT_EQ(Queue(w2), (Texts{"LOAD CAGE_CV", "ASK_PICKUP STOCK1 P2 6"}));
    EXPECT_EQ(CountLogged(" Add Deliver Message to W1."), 1);

    // A track change is only noted: the order goes out one step later.
    floor->AddJob(Order("D3", "P2", 6, "T2"));
    Step(2);
    EXPECT_EQ(floor->GetOrderState(), 2);
    EXPECT_EQ(floor->GetSavedTrack(), CString("T2"));
    EXPECT_EQ(floor->GetSavedVoucher(), CString(""));
    Step();
    EXPECT_EQ(floor->GetOrderState(), 1);
    EXPECT_EQ(floor->GetSavedVoucher(), CString("D3"));
}

TEST_F(FloorControllerTest, TheBarDestinationOfEveryPickGoesOnTheWorkersOrderList) {
    Tables("", kOneDelivery);
    Initialize();
    // 30 pieces are 5 cases of 6. With 2 cases to a load the odd case is picked first, which gives
    // 6, 12 and 12. The cage total is kept in cases, hence 5, and each of the three picks has its
    // own bar destination.
    Dispatch("D1", "P2", 30);
    // Loads of 6, 12 and 12 pieces (1, 2 and 2 cases) on one cart.
    EXPECT_EQ(Queue(w1), (Texts{"LOAD CAGE_CV", "ASK_PICKUP STOCK1 P2 6", "ASK_PICKUP STOCK1 P2 12",
                                "ASK_PICKUP STOCK1 P2 12"}));
    EXPECT_EQ(floor->GetCagePicked(), 5);
    ASSERT_EQ(w1->GetOrderCount(), 3);
    EXPECT_EQ(CountLogged(" Set Bar Dest Message to W1."), 3);
}

TEST_F(FloorControllerTest, AFullCartIsDeliveredAndANewCageTakesTheRest) {
    Add(new CGLConveyer, "DCV001-030");
    Tables("", kOneDelivery);
    Initialize();
    batch->SetReleased(1);
    Master("P2\tN\t40\t5\t6\n");  // a cage of 5 cases of 6 pieces
    // The cart is in the worker's hands before the order is handed out, because the batch, store
    // and area are written on the cart held at that moment.
    CPradolPallet* cart = Hold(w1, "PALLET2_00001");
    Dispatch("D1", "P2", 6);
    ASSERT_TRUE(floor->HasCage());
    // The chosen worker's cart carries the order's batch, store and area.
    EXPECT_EQ(cart->GetBatchText(), CString("101"));
    EXPECT_EQ(cart->GetStoreCode(), CString("S1"));
    EXPECT_EQ(cart->GetAreaCode(), CString("A1"));
    // Two cases short of the picking limit of 30. Of the next 5 cases, 2 fill the cage (12 pieces)
    // and it is delivered, then a new cage takes the other 3 (18 pieces), which is the total left
    // at the end.
    floor->SetCagePicked(28);
    // The queue still holds the earlier commands, so its length is noted and the comparison covers
    // what the next order adds.
    const int before = w1->GetQueueLength();
    Dispatch("D1", "P2", 30);
    const Texts queue = Queue(w1);
    EXPECT_EQ(Texts(queue.begin() + before, queue.end()),
              (Texts{"ASK_PICKUP STOCK1 P2 12", "DELIVER DCV001-030", "LOAD CAGE_CV", "ASK_PICKUP STOCK1 P2 18"}));
    EXPECT_EQ(floor->GetCagePicked(), 3);
}

TEST_F(FloorControllerTest, OriconsAreFilledToTheirLimitAndDeliveredWhenFull) {
    Add(new CGLConveyer, "DCV001-030");
    Add(new CGLConveyer, "ORICON");
    Tables("2\t1\t1\t1\n", kOneDelivery);
    // The form and the mode row have to be in place before Initialize, which gives each worker its
    // pick mode. The ASSERT below stops the test if mode 2 did not arrive, since the orders would
    // then be cut for cages.
    w1->SetForm(2);
    Initialize();
    batch->SetReleased(1);
    floor->SetTargetManKind(2);
    ASSERT_EQ(w1->GetPickMode(), 2);
    Hold(w1, "PALLET2_00001");

    // Oricons count pieces, not cases: 10 is below the limit of 12, so the box stays open and
    // nothing is delivered yet.
    Dispatch("D1", "P2", 10);
    EXPECT_EQ(Queue(w1), (Texts{"LOAD_ORIKON ORICON", "ASK_PICKUP STOCK1 P2 10"}));
    ASSERT_EQ(floor->GetOriconPicked(), 10);
    // 2 boxes fill the oricon, which goes; a new one takes the other 3.
    size_t before = Queue(w1).size();
    Dispatch("D1", "P2", 5);
    Texts queue = Queue(w1);
    EXPECT_EQ(Texts(queue.begin() + long(before), queue.end()),
              (Texts{"ASK_PICKUP STOCK1 P2 2", "DELIVER DCV001-030", "LOAD_ORIKON ORICON", "ASK_PICKUP STOCK1 P2 3"}));
    EXPECT_EQ(floor->GetOriconPicked(), 3);
    // One bar destination for each pick so far: 10, 2 and 3 pieces.
    EXPECT_EQ(w1->GetOrderCount(), 3);

    // A new voucher closes the open oricon; from empty, one limit's worth fills and sends one.
    before = queue.size();
    // The box with 3 pieces goes first because the voucher changed. The 12 pieces then fill a new
    // box exactly, so it is sent at once and the count returns to 0 with no empty box opened after
    // it.
    Dispatch("D2", "P2", 12);
    queue = Queue(w1);
    EXPECT_EQ(Texts(queue.begin() + long(before), queue.end()),
              (Texts{"DELIVER DCV001-030", "LOAD_ORIKON ORICON", "ASK_PICKUP STOCK1 P2 12", "DELIVER DCV001-030"}));
    EXPECT_EQ(floor->GetOriconPicked(), 0);
}

TEST_F(FloorControllerTest, AProductThatCannotBeCutIsSkippedWithOneError) {
    Tables("", kOneDelivery);
    Initialize();
    Dispatch("D1", "PZ", 12);
    // The order counts as handled although nothing was queued. Were it kept, the error would
    // repeat at each step and the orders behind it would be held up.
    EXPECT_EQ(floor->GetOrderState(), 1);
    EXPECT_EQ(w1->GetQueueLength(), 0);
    EXPECT_EQ(CountLogged("PZ pack size 0"), 1);

    // A product without a stock location waits and says so every step.
    stocks->stock = nullptr;
    floor->AddJob(Order("D2", "P2", 6));
    // The first step just takes the order, so three steps show the message twice.
    Step(3);
    EXPECT_EQ(floor->GetOrderState(), 2);
    EXPECT_EQ(CountShown("Error:P2がストックにロケーション設定なし"), 2);
    stocks->stock = stock;
    // No free worker: " Not Man. " until one is powered.
    w1->SetPower(0);
    Step();
    EXPECT_TRUE(LoggedAs(" Not Man. ", EVENT_LEVEL_ERROR, EVENT_SYSTEM_MSG));
    w1->SetPower(1);
    Step();
    EXPECT_EQ(floor->GetOrderState(), 1);
}

TEST_F(FloorControllerTest, InARunTheControllerSleepsUntilAnOrderComes) {
    Tables("", kOneDelivery);
    Initialize();
    // From here the document runs the controller, so it can fall asleep between orders. Tick
    // replaces Step, and AddJob has to wake the controller or the order would lie unnoticed.
    StartRun(0.5);
    Tick();
    EXPECT_TRUE(floor->IsAsleep());
    floor->AddJob(Order("D1", "P2", 6));
    EXPECT_FALSE(floor->IsAsleep());
    // One tick takes the order, the second hands it out, and the third finds nothing to do and
    // puts the controller to sleep again.
    Tick();
    EXPECT_EQ(CountLogged("FindFreePradolMan"), 0);
    Tick();
    EXPECT_EQ(CountLogged("FC1 FindFreePradolMan W1"), 1);
    EXPECT_EQ(floor->GetOrderState(), 1);
    Tick();
    EXPECT_TRUE(floor->IsAsleep());
    floor->AddJob(Finish(1));
    Tick();
    EXPECT_EQ(floor->GetOrderState(), 5);
}

// ---- Workers ----------------------------------------------------------------------------------------

TEST_F(FloorControllerTest, TheLeastBusyMatchingWorkerWinsAndUnpoweredOnesStillCount) {
    CPradolMan* off = Worker("W0");
    CPradolMan* w2 = Worker("W2");
    CPradolMan* other = Worker("W3");
    other->SetAreaId(2);
    off->SetPower(0);
    for (CGLElement* e : std::initializer_list<CGLElement*>{off, w2, other}) floor->AddNamedLink2(e);
    // Map order decides the numbers.
    std::vector<CPradolMan*> order = LinkedElementsOf<CPradolMan>(floor->GetNamedLinks2());
    auto position = [&](CPradolMan* w) { return int(std::find(order.begin(), order.end(), w) - order.begin()) + 1; };
    // W1 and W2 match equally well, and a tie goes to the one that comes first in the map. That
    // order depends on the map, so the expected worker is computed instead of being written down.
    CPradolMan* firstOfTwo = position(w1) < position(w2) ? w1 : w2;
    int index = 0;
    EXPECT_EQ(floor->FindFreePradolMan(&index, 0, 1, 1, 1), firstOfTwo);
    // The position counts all linked workers, including the unpowered W0 and W3 of the other area,
    // although neither can win this search.
    EXPECT_EQ(index, position(firstOfTwo));
    // A blank message is enough: the search compares the number of queued commands, so the other
    // worker now has fewer.
    firstOfTwo->AddJob(std::make_unique<CMessage>());
    CPradolMan* secondOfTwo = firstOfTwo == w1 ? w2 : w1;
    // A kind of -1 accepts any worker, while 1 in the next search finds nobody because the powered
    // workers all have form 0.
    EXPECT_EQ(floor->FindFreePradolMan(&index, -1, 1, 1, 1), secondOfTwo);
    EXPECT_EQ(index, position(secondOfTwo));
    EXPECT_EQ(floor->FindFreePradolMan(&index, 1, 1, 1, 1), nullptr);
    EXPECT_EQ(floor->FindFreePradolMan(&index, 0, 1, 2, 1), other);
    EXPECT_EQ(floor->FindFreePradolMan(&index, 0, 1, 1, 1, 2), nullptr) << "entry 2";

    EXPECT_TRUE(floor->IsManIdle(w2));
    EXPECT_FALSE(floor->IsManPicking(w2));
    auto give = [](CPradolMan* w, const char* command) {
        auto m = std::make_unique<CMessage>();
        m->SetCommand(command);
        w->AddJob(std::move(m));
    };
    give(w2, "ASK_PICKUP");
    EXPECT_TRUE(floor->IsManPicking(w2));
    EXPECT_FALSE(floor->IsManUnloadingPallet(w2));
    give(w2, "ASK_UNLOAD");
    give(w2, "GOTO_POS");
    // Idle here does not mean an empty queue: the ASK_PICKUP given earlier is still waiting, yet
    // the worker counts as idle with GOTO_POS at the end.
    EXPECT_TRUE(floor->IsManIdle(w2));
    EXPECT_FALSE(floor->IsManUnloadingPallet(w2)) << "holds nothing";
    CPradolPallet* pallet = Hold(w2, "PALLET_1");
    pallet->SetCount(4);
    // With an ASK_UNLOAD queued, the answer changes once the worker holds a pallet. A worker with
    // nothing queued and nothing in hand passes as well, as the next check shows.
    EXPECT_TRUE(floor->IsManUnloadingPallet(w2));
    EXPECT_TRUE(floor->IsManUnloadingPallet(other)) << "an empty queue and empty hands";
}

TEST_F(FloorControllerTest, AWorkerGivenALoadWhileHoldingAPalletThrowsIt) {
    Tables("", kOneDelivery);
    Initialize();
    CPradolPallet* pallet = Hold(w1, "PALLET2_00001");
    auto load = std::make_unique<CMessage>();
    load->SetCommand("LOAD");
    load->SetString("Device", "CAGE_CV");
    w1->AddJob(std::move(load));
    // The worker is stepped here, not the controller. It reaches ThrowPallet through the floor
    // controller that Initialize gave it.
    w1->UpdateStep(0.1f, FALSE, nullptr);
    EXPECT_TRUE(LoggedAs(" Throw Pallet W1's PALLET2_00001", EVENT_LEVEL_ERROR, EVENT_FILE_OPEN));
    EXPECT_EQ(w1->GetLoad(), nullptr);
    // The pallet is put on the deferred list instead of being deleted inside the step, so the
    // pointer can still be looked up here.
    EXPECT_TRUE(m_doc.GetDeferredList().Find(pallet));
    EXPECT_FALSE(floor->ThrowPallet(Add(new CGLConveyer, "NOT_A_PALLET"), w1));
}

// ---- Delivery -----------------------------------------------------------------------------------------

TEST_F(FloorControllerTest, TheDeliveryRecordFollowsTheChuteAndTheReleasedBatch) {
    for (const char* name : {"DCV001-009", "DCV010-020", "KARIOKI"}) Add(new CGLConveyer, name);
    Tables("", "DCV001-009\tKARIOKI\tORICON\t1\t1\t1\n"
               "DCV001-009\t\t\t1\t2\t1\n"
               "DCV010-020\t\t\t1\t1\t1\n"
               "NO_SUCH\tKARIOKI\t\t1\t3\t1\n");
    Initialize();
    auto* sorter = Add(new ChuteSorter, "SHIWAKE_1");
    floor->AddNamedLink2(sorter);
    // The sorter was linked after Initialize, so the devices have to be connected once more before
    // the controller knows it.
    ASSERT_TRUE(floor->ConnectDevices());
    const auto& table = floor->GetDeliveryTable();
    ASSERT_EQ(table.size(), 4u);
    EXPECT_EQ(table[3]->m_pConveyor, nullptr) << "an unknown name";
    // Chute 15 skips the first row, whose range ends at 9, and fits 010-020 in the third. Area 3
    // still gets its row, because a row without a conveyor has no range to fail.
    sorter->chute = "15";
    EXPECT_EQ(floor->FindDeliveryLocation(1, 1, 1, "101", "S1", "A1"), table[2].get());
    EXPECT_EQ(floor->FindDeliveryLocation(1, 3, 1, "101", "S1", "A1"), table[3].get()) << "no conveyor";
    EXPECT_EQ(floor->FindDeliveryLocation(1, 2, 1, "101", "S1", "A1"), nullptr) << "no range holds 15";
    sorter->chute = "0";
    EXPECT_EQ(floor->FindDeliveryLocation(1, 1, 1, "101", "S1", "A1"), table[0].get());
    sorter->chute = "";
    EXPECT_EQ(floor->FindDeliveryLocation(1, 1, 1, "101", "S1", "A1"), nullptr);
    floor->SetBatchController(nullptr);
    sorter->chute = "0";
    EXPECT_EQ(floor->FindDeliveryLocation(1, 1, 1, "101", "S1", "A1"), nullptr) << "no batch controller";
    floor->SetBatchController(batch);

    // Released: the conveyor; held back: the temporary storage, else the conveyor after an error.
    Dispatch("D1", "P2", 6);
    CPradolPallet* cart = Hold(w1, "PALLET2_00001");
    cart->SetShiwakeCode2("101");
    struct Case {
        int released, area;
        const char* device;
        const char* error;
    } cases[] = {
        {1, 1, "DCV001-009", nullptr},
        {0, 1, "KARIOKI", nullptr},
        {0, 2, "DCV001-009", " ERROR! No Deliver Karioki. "},
    };
    // The area of the stock picks the row and the released flag picks the device in it. Area 2 has
    // no temporary storage, so a batch held back there goes to the conveyor after an error.
    for (const Case& c : cases) {
        batch->SetReleased(c.released);
        stock->SetAreaId(c.area);
        const int before = w1->GetQueueLength();
        ASSERT_TRUE(floor->DeliverVoucher(w1, 1, "T1", "D1")) << c.device;
        EXPECT_EQ(Queue(w1)[before], std::string("DELIVER ") + c.device);
        if (c.error) {
            EXPECT_TRUE(LoggedAs(c.error, EVENT_LEVEL_ERROR, EVENT_SYSTEM_MSG));
        }
    }
    // The table has no row for area 4, so nothing can be queued and the call reports failure.
    stock->SetAreaId(4);
    EXPECT_FALSE(floor->DeliverVoucher(w1, 1, "T1", "D1"));
    EXPECT_TRUE(LoggedAs(" ERROR! No Deliver Information. ", EVENT_LEVEL_ERROR, EVENT_SYSTEM_MSG));

    // The conveyors of the table are switched together.
    floor->SetDeliveryConveyorPower(0);
    EXPECT_FALSE(table[0]->m_pConveyor->GetPower());
    EXPECT_FALSE(table[2]->m_pConveyor->GetPower());
}

TEST_F(FloorControllerTest, ACartWorkerIsChosenByTheEntryOfItsDeliveryConveyor) {
    Add(new CGLConveyer, "DCV021-030");
    Tables("", "DCV021-030\t\tORICON\t1\t1\t1\n");
    w1->SetForm(2);
    CPradolMan* second = Worker("W2", 2);
    second->SetEntryId(2);
    floor->AddNamedLink2(second);
    auto* sorter = Add(new ChuteSorter, "SHIWAKE_1");
    floor->AddNamedLink2(sorter);
    Initialize();
    floor->SetTargetManKind(2);
    sorter->chute = "25";
    // Chute 25 selects the row DCV021-030. Its range starts at 21, beyond 20, so the worker has to
    // have entry 2, and W1 is passed over although he is just as free.
    Dispatch("D1", "P2", 6);
    EXPECT_EQ(floor->GetCurrentMan(), second) << "021 is past the first sorter's last chute 20";
    EXPECT_EQ(Queue(second), (Texts{"ASK_PICKUP STOCK1 P2 6"})) << "a cart worker takes no cage";

    // No delivery location for a cart worker: the step fails and the order waits.
    sorter->chute = "5";
    floor->AddJob(Order("D2", "P2", 6));
    Step();
    EXPECT_FALSE(floor->UpdateStep(0.5f, FALSE, nullptr));
    EXPECT_TRUE(LoggedAs(" ERROR! No Orikon Supply Conveyer. ", EVENT_LEVEL_ERROR, EVENT_SYSTEM_MSG));
    EXPECT_EQ(floor->GetOrderState(), 2);

    // The end of the batch sends every cart worker's cart to its conveyor.
    sorter->chute = "25";
    Step();
    Hold(second, "PALLET2_00002");
    floor->AddJob(Finish(1));
    Step();
    EXPECT_EQ(Queue(second).back(), "DELIVER DCV021-030");
    EXPECT_EQ(floor->GetOrderState(), 5);
}

// ---- Tables and links ---------------------------------------------------------------------------------

TEST_F(FloorControllerTest, InitialisationNeedsItsLinksAndSixListEntries) {
    Tables("2\t1\t1\t1\n1\t1\t2\t1\n", kOneDelivery, false);
    EXPECT_FALSE(floor->InitializeFromFiles(floor)) << "five entries";

    Tables("2\t1\t1\t1\n1\t1\t2\t1\n", kOneDelivery);
    EXPECT_FALSE(floor->InitializeFromFiles(nullptr)) << "no caller";
    ASSERT_TRUE(floor->InitializeFromFiles(floor));
    EXPECT_EQ(floor->GetPickModeTable().size(), 2u);
    EXPECT_EQ(floor->GetPickMode(1, 2, 1), 1);
    EXPECT_EQ(floor->GetPickMode(1, 1, 1), 2);
    // A place without a row in the table falls back to mode 1.
    EXPECT_EQ(floor->GetPickMode(9, 9, 9), 1);
    EXPECT_EQ(w1->GetPickMode(), 2);
    EXPECT_TRUE(source->GetAutoMode());

    CPradolController::SetDataFile(kBatchData, m_scratch.file("missing.txt").c_str());
    EXPECT_FALSE(floor->InitializeFromFiles(floor));
    EXPECT_TRUE(LoggedAs(" Not File Open. ", EVENT_LEVEL_ERROR, EVENT_FILE_OPEN));

    // The cuts add up, as none is undone: by the third call all three partners are gone. The
    // conveyor has to come first, because the lack of a next device can be noticed only while the
    // source is still linked.
    struct Case {
        CGLElement* unlinked;
        const char* error;
    } cases[] = {
        {cageConveyor, " Error! パートソースの次にコンベアが接続されていません."},
        {source, " Error! パートソースに接続されていません."},
        {stocks, " Error! ストックコントローラに接続されていません."},
    };
    for (const Case& c : cases) {
        if (c.unlinked == cageConveyor) source->SetNextDevice(nullptr);
        else RemoveFromNameMap(c.unlinked, floor->GetNamedLinks2());
        EXPECT_FALSE(floor->ConnectDevices());
        EXPECT_TRUE(LoggedAs(c.error, EVENT_LEVEL_ERROR, EVENT_SYSTEM_MSG)) << c.error;
    }
}

// Every table line but a comment is an entry: a blank line is an entry of empty columns.
TEST_F(FloorControllerTest, ABlankTableLineIsAnEntryOfEmptyColumns) {
    Tables("2\t1\t1\t1\n\n", std::string(kOneDelivery) + "\n");
    ASSERT_TRUE(floor->InitializeFromFiles(floor));
    ASSERT_EQ(floor->GetPickModeTable().size(), 2u);
    // The blank line became a row with floor, area, level and mode all 0. It is found for 0, 0, 0
    // and answers 0 instead of the fallback 1.
    EXPECT_EQ(floor->GetPickMode(0, 0, 0), 0);
    EXPECT_EQ(floor->GetPickMode(1, 1, 1), 2);
    EXPECT_EQ(floor->GetDeliveryTable().size(), 2u);
}

TEST_F(FloorControllerTest, DeletedPartnersAreForgotten) {
    auto* delivery = Add(new CGLConveyer, "DCV001-030");
    auto* karioki = Add(new CPradolStock, "KARIOKI");
    Tables("", kOneDelivery);
    auto* sorter = Add(new ChuteSorter, "SHIWAKE_1");
    floor->AddNamedLink2(sorter);
    Initialize();
    // An order is handed out first so that the current worker and the stock are set. Otherwise the
    // checks for null below would prove nothing about them.
    Dispatch("D1", "P2", 6);
    ASSERT_EQ(floor->GetCurrentMan(), w1);
    ASSERT_EQ(floor->GetStock(), stock);
    for (CGLElement* e : std::initializer_list<CGLElement*>{stock, stocks, cageConveyor, source, sorter, batch, w1,
                                                             delivery, karioki})
        m_doc.RemoveElement(e, TRUE);
    EXPECT_EQ(floor->GetStock(), nullptr);
    EXPECT_EQ(floor->GetStockController(), nullptr);
    EXPECT_EQ(floor->GetCageConveyor(), nullptr);
    EXPECT_EQ(floor->GetPartSource(), nullptr);
    EXPECT_EQ(floor->GetSorter(), nullptr);
    EXPECT_EQ(floor->GetBatchController(), nullptr);
    EXPECT_EQ(floor->GetCurrentMan(), nullptr);
    // The row itself stays in the table and loses its pointers, just like a row whose names
    // matched no element.
    EXPECT_EQ(floor->GetDeliveryTable()[0]->m_pConveyor, nullptr);
    EXPECT_EQ(floor->GetDeliveryTable()[0]->m_pKarioki, nullptr);
    EXPECT_EQ(floor->GetNamedLinks2().GetCount(), 0);
    // The next order waits for a stock controller instead of touching the deleted ones.
    floor->AddJob(Order("D2", "P2", 6));
    Step(2);
    EXPECT_EQ(floor->GetOrderState(), 2);
}

// ---- Record and sheet ---------------------------------------------------------------------------------

TEST_F(FloorControllerTest, TheRecordRoundTripsAndAnOldOneKeepsTheDefaults) {
    EXPECT_FLOAT_EQ(floor->GetHeight(), 0.3f);
    EXPECT_EQ(floor->GetOriconBoxLimit(), 12);
    EXPECT_EQ(floor->GetPickingLimit(), 30);
    floor->SetFloorId(3);
    floor->SetTargetManKind(2);
    floor->SetOriconBoxLimit(8);
    floor->SetPickingLimit(24);

    CPradolFloorController bare;
    CArchive written;
    bare.Serialize(written);
    CArchive expected;
    bare.CGLElement::Serialize(expected);
    // The record after the base part is the version 4, the floor ID, the links with their count,
    // the target kind and the two limits. Its order and widths are fixed by this comparison.
    expected << int32_t(4) << int32_t(1);
    expected.WriteCount(0);
    expected << int32_t(0) << int32_t(12) << int32_t(30);
    EXPECT_EQ(written.GetBuffer(), expected.GetBuffer());

    CArchive old;
    bare.CGLElement::Serialize(old);
    old << int32_t(1) << int32_t(2);
    old.WriteCount(0);
    CArchive reading(old.GetBuffer());
    CPradolFloorController fromOld;
    // Both values are moved off their defaults before reading, so finding 0 and 12 afterwards
    // proves that an old record resets them and does not just leave them alone.
    fromOld.SetTargetManKind(2);
    fromOld.SetOriconBoxLimit(5);
    fromOld.Serialize(reading);
    EXPECT_EQ(fromOld.GetFloorId(), 2);
    EXPECT_EQ(fromOld.GetTargetManKind(), 0);
    EXPECT_EQ(fromOld.GetOriconBoxLimit(), 12);
    EXPECT_EQ(fromOld.GetPickingLimit(), 30);

    const std::string path = m_scratch.file("floor.emu");
    ASSERT_TRUE(m_doc.OnSaveDocument(path.c_str()));
    CKorvexDoc reopened;
    reopened.SetLogSettings(&m_logSettings);
    ASSERT_TRUE(reopened.OnOpenDocument(path.c_str()));
    auto* again = dynamic_cast<CPradolFloorController*>(reopened.FindElementByName("FC1"));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetFloorId(), 3);
    EXPECT_EQ(again->GetTargetManKind(), 2);
    EXPECT_EQ(again->GetOriconBoxLimit(), 8);
    EXPECT_EQ(again->GetPickingLimit(), 24);
    void* linked = nullptr;
    ASSERT_TRUE(again->GetNamedLinks2().Lookup("W1", linked));
    // The link has to lead to the W1 of the reopened document, not to the worker of the first one.
    EXPECT_EQ(linked, reopened.FindElementByName("W1"));
    const std::string second = m_scratch.file("again.emu");
    ASSERT_TRUE(reopened.OnSaveDocument(second.c_str()));
    // The files are compared after a single reopening. As ExpectReopensAlike explains, names
    // sharing a bucket of a link map swap places on each reopening, so a further partner in the
    // constructor could make this comparison differ.
    std::ifstream a(path, std::ios::binary), b(second, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(a), {}), std::string(std::istreambuf_iterator<char>(b), {}));
    reopened.OnCloseDocument();
}

TEST_F(FloorControllerTest, TheSheetSetsTheFloorTheLimitsAndTheTargetWorkers) {
    ASSERT_EQ(floor->EditProperties(), 1);
    CGeneralDialog* sheet = floor->GetPropertySheet();
    ASSERT_NE(sheet, nullptr);
    CGeneralDialogPage4& page = sheet->m_parameterPage;
    EXPECT_EQ(page.m_strParamLabel[1], "层面ID");
    EXPECT_EQ(page.m_strParamLabel[2], "周转箱的中号捆包箱数");
    EXPECT_EQ(page.m_strParamLabel[3], "笼车装箱数");
    EXPECT_EQ(page.m_nParam[2], 12);
    EXPECT_EQ(page.m_nParam[3], 30);
    EXPECT_EQ(page.m_strSelectTitle[1], "对象作业员");
    EXPECT_EQ(page.m_strChoiceLabel[1], "简易");
    EXPECT_EQ(page.m_strChoiceLabel[2], "叉车");
    EXPECT_EQ(page.m_strChoiceLabel[3], "平板车");
    // The page's fields are used from index 1. The third value is left as shown, and nothing
    // reaches the controller until the apply button is pressed.
    page.m_nParam[1] = 2;
    page.m_nParam[2] = 10;
    page.m_nSelect[1] = 2;
    EXPECT_EQ(sheet->OnApplyButton(), 1);
    EXPECT_EQ(floor->GetFloorId(), 2);
    EXPECT_EQ(floor->GetOriconBoxLimit(), 10);
    EXPECT_EQ(floor->GetTargetManKind(), 2);
    floor->DestroyProperties();
}

}  // namespace
