// The worker's carrying at stock locations and lifter floors (the arrival halves of the location,
// stock, order-line and lifter keywords), its zero-time queries and its reservations in areas,
// pallets and batch devices, each through the real execute and completion maps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/DummyBox.h"
#include "custom/kvt/GLKVTTerminal.h"
#include "devices/buffers/GLKarioki.h"
#include "devices/conveyors/straight/GLConveyer.h"
#include "devices/cranes/GLSatFCrane.h"
#include "devices/lifting/GLLifter.h"
#include "devices/loads/boxes/GLBox.h"
#include "devices/loads/boxes/GLBoxOfCarton.h"
#include "devices/loads/pallets/GLPallet.h"
#include "devices/loads/pallets/GLPalletOfBara.h"
#include "devices/storage/racks/GLRack.h"
#include "devices/storage/stocks/GLStock.h"
#include "fw/ObListObject.h"
#include "fw/StringListObject.h"
#include "logic/batch/GLBatchDevice.h"
#include "wms/GLBarcodeInfoConverter.h"
#include "wms/OrderData.h"
#include "wms/ProductMaster.h"
#include "wms/ProductMasterDB.h"
#include "logic/picking/PickingReturnInfo.h"
#include "worker/GLInstructionListMan.h"
#include "worker/WorkerTestSupport.h"

namespace {

using Args = std::vector<std::pair<const char*, const char*>>;

// Drives one worker through both halves of an instruction. Run and Arrive send a message through
// the execute half, which parses the arguments and picks the target; Step then runs the arrival
// half once. ArriveAt skips the execute half, so its tests fill the worker's fields themselves.
// The walk between the halves is not simulated: the state is set to 4, waiting at the target, and
// the arrival moves it to 5 when it finishes.
class LocationCarryTest : public WorkerRunFixture {
protected:
    CGLInstructionListMan* w = nullptr;
    CGLStock* stock = nullptr;
    CGLRack* rack = nullptr;

    // The base set-up comes first because AddWorker is its helper. The name W1 matters: Failure
    // and the stop messages in the tests spell it out.
    void SetUp() override {
        WorkerRunFixture::SetUp();
        w = AddWorker("W1");
    }
    // A stock with one rack of bank 1 (4 bays, 2 levels) at its origin.
    void AddStock() {
        // Tests that need cells call this first, since stock and rack stay null until then. The
        // cast picks the rack of bank 1 that PlaceInCell later fills.
        stock = AddRackStock("STOCK_00001", 4, 2);
        rack = DynamicDownCast<CGLRack>(stock->FindRackByBankBay(1, 1));
        ASSERT_NE(rack, nullptr);
    }
    // Gives the element its name and document before it joins the model, and returns it with its
    // own type so that a test can go on to call the members of that type. The names are what the
    // Device arguments and target names refer to.
    template <class E>
    E* Named(E* element, const char* name) {
        element->SetDeviceNameEx(name, FALSE);
        element->SetDocument(&doc);
        return Add(element);
    }
    // The load type cannot be deduced and must be given by the caller. The barcode identifies the
    // load to the instructions; a test that needs a device name as well sets it afterwards.
    template <class L>
    L* NewLoad(const char* barcode) {
        auto* load = new L;
        load->SetDocument(&doc);
        load->SetBarcode(barcode);
        return Add(load);
    }
    // All the pieces lie in a single carton of one product, so SumChildProducts on a fresh pallet
    // gives the number passed as pieces.
    CGLPalletOfBara* NewPalletOf(const char* barcode, const char* product, int pieces) {
        auto* pallet = NewLoad<CGLPalletOfBara>(barcode);
        // The document creates the carton and hands it back as a more general type, hence the cast
        // before the product fields can be set.
        auto* carton = static_cast<CGLBoxOfCarton*>(doc.CreateBoxOfCarton());
        carton->SetProductCode(product);
        carton->SetQuantity(pieces);
        carton->SetBaraSize(0.3f, 0.2f, 0.1f);
        pallet->AddCartonToStock(carton);
        return pallet;
    }
    // The bank is fixed at 1 because the fixture's rack is the only one. The load is told its own
    // cell first and then placed in the rack, so both sides agree about where it is.
    void PlaceInCell(CGLElement* load, int bay, int level) {
        load->SetBankBayLevel(1, bay, level);
        ASSERT_EQ(rack->PlaceLoadAt(load, bay, level, 1000, 1000), 1);
    }
    // Links parent and child in both directions by hand. No accept method runs, so no limit is
    // consulted and a test can build any stack, even a pallet that is already full. Loads go to
    // the tail, so the first one put on is the head of the list.
    static void PutOn(CGLElement* parent, CGLElement* load) {
        load->SetParent(parent);
        parent->GetChildList()->AddTail(load);
    }
    // Runs the queued instructions (zero-time ones back to back); true when nothing failed.
    bool Run(const char* keyword, const Args& args) {
        // Clearing the message boxes first makes the result speak for this instruction alone. It
        // also means that after a loop of runs, boxes holds just what the last run showed.
        boxes.clear();
        auto* m = new CMessage;
        m->SetCommand(keyword);
        for (const auto& [name, value] : args) m->SetString(name, value);
        // The message is handed to the worker's queue and not deleted here. Success is judged by
        // the absence of a message box, not by what the dispatch returns.
        w->GetInstructions().AddTail(m);
        w->DispatchNextInstruction(1.0f);
        return boxes.empty();
    }
    // Starts the instruction and brings the worker to the cell: the next step is its arrival.
    void Arrive(const char* keyword, const Args& args) {
        // A failed start or a state of 0 means that no walk began, and there would be no arrival
        // to test. What the execute half read, such as bay, level, count and target device, stays
        // in the worker for the step that follows.
        ASSERT_TRUE(Run(keyword, args)) << keyword;
        ASSERT_NE(w->m_nState, 0) << keyword;
        w->m_nState = 4;
    }
    // The arrival half at the target with the keyword, as the walk leaves the worker there.
    void ArriveAt(const char* keyword, const char* target) {
        // Fields that the execute half would have read keep their earlier values. A test therefore
        // sets the floor or barcode itself, and a second call may rely on the one set before.
        w->m_strCommand = keyword;
        w->m_strTargetName = target;
        w->m_nState = 4;
    }
    // The time left is passed by reference, so it needs a variable. In these tests the result is 6
    // when the arrival did its work, 5 or 7 when it must wait, and 3 when the target or its
    // arguments are unfit.
    int Step() {
        float remaining = 0.1f;
        return w->StepTransfer(remaining, FALSE);
    }
    // Ends an instruction that the test left in state 4 or 5, so that the next one can be started
    // on the same worker. Tests that reuse the worker empty its hand or its stack on their own.
    void Reset() {
        w->EndInstruction();
        w->m_nExecFlags = 3;
    }
    // The complete text of the box for an instruction that cannot be executed. Comparing it with a
    // vector of one element also proves that no second message was shown.
    static std::string Failure(const char* keyword) {
        return std::string("DEVICE ERROR:W1\n下列原因停止模拟。\n\n不能正常执行命令(") + keyword + ")。";
    }
};

// ---- Stock locations ---------------------------------------------------------------------------------

TEST_F(LocationCarryTest, APickupAtALocationTakesPiecesOrEndsOnAnEmptyCellOnlyWithTest) {
    AddStock();
    struct Case {
        const char* keyword;
        const char* count;
        const char* test;
        int pieces;  // in the cell's pallet (0: the cell is empty)
        int state;   // after the arrival: 4 waiting, 5 finished
        int taken;   // pieces in the load in hand
    };
    // The first two rows differ only in Test: with "1" an empty cell ends the pickup with nothing
    // in hand, without it the worker waits. From 6 pieces a Count of 3 takes 3, while -1 takes a
    // single piece.
    const Case cases[] = {
        {"PICKUP_LOCATION", "-1", "1", 0, 5, 0},
        {"PICKUP_LOCATION", "-1", "", 0, 4, 0},
        {"PICKUP_LOCATION", "3", "", 6, 5, 3},
        {"PICKUP_LOCATION", "-1", "", 6, 5, 1},
        // The logged form reads Count as written: 0 waits for ever, whatever the cell holds.
        {"PICKUP_LOCATION_WITH_TIME_LOG", "0", "", 6, 4, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.keyword) + " " + k.count + " test " + k.test);
        CGLPalletOfBara* pallet = k.pieces ? NewPalletOf("P", "PX", k.pieces) : nullptr;
        if (pallet) PlaceInCell(pallet, 2, 1);
        Arrive(k.keyword, {{"Device", "STOCK_00001"}, {"Location", "01-02-01"}, {"Count", k.count}, {"DestID", "D7"},
                           {"Test", k.test}});
        // Several steps show that waiting goes on and is not just a delay of one step. The loop
        // stops as soon as the state leaves 4, so a finished pickup is not stepped again.
        for (int i = 0; i < 3 && w->m_nState == 4; ++i) Step();
        EXPECT_EQ(w->m_nState, k.state);
        // With nothing in hand the cast gives null, which counts as 0 pieces taken in the rows
        // that wait or end empty.
        auto* carton = DynamicDownCast<CGLBoxOfCarton>(w->GetLoad());
        EXPECT_EQ(carton ? carton->GetItemCount() : 0, k.taken);
        if (carton) {
            EXPECT_EQ(carton->GetDestination(), "D7");
        }
        EXPECT_TRUE(boxes.empty());
        Reset();
        // The carton leaves the hand before it is destroyed, or the worker would keep a pointer to
        // a removed element. Rebuilding the cells then gives the next row an empty rack, without a
        // trace of the pallet just removed.
        if (carton) {
            w->SetLoad(nullptr);
            doc.RemoveElement(carton, TRUE);
        }
        if (pallet) doc.RemoveElement(pallet, TRUE);
        rack->BuildCells();
    }
}

TEST_F(LocationCarryTest, ADeliveryStoresOnlyIntoALocationThatExistsAndIsNotComplete) {
    AddStock();
    // Cell 1-3-1 holds a complete pallet of loose goods (status 4).
    CGLPalletOfBara* complete = NewPalletOf("C", "PX", 2);
    PlaceInCell(complete, 3, 1);
    // The status 4 needs both the pallet and this flag, which is set by bay and level within the
    // rack. Bay 9 lies outside the 4 bays, and such a location reports status 0.
    ASSERT_EQ(rack->SetCellFlag(CGLRack::kCellComplete, 3, 1), 1);
    ASSERT_EQ(stock->GetLocationStatus(1, 3, 1), 4);
    ASSERT_EQ(stock->GetLocationStatus(1, 9, 1), 0);
    // Cell 1-2-1 holds a pallet that takes a delivered load (kind 1); cell 1-4-1 is empty in a
    // rack that makes no pallets of its own.
    auto* pallet = NewLoad<CGLPallet>("P");
    PlaceInCell(pallet, 2, 1);
    ASSERT_EQ(stock->GetLocationStatus(1, 2, 1), 6);
    ASSERT_EQ(stock->GetLocationStatus(1, 4, 1), 1);
    struct Case {
        int bay;
        bool stored;
    };
    // Complete, missing and empty without a pallet are refused in turn. The one case that stores
    // comes last, because it leaves a box on the pallet in bay 2.
    for (const Case& k : {Case{3, false}, Case{9, false}, Case{4, false}, Case{2, true}}) {
        SCOPED_TRACE(k.bay);
        auto* box = NewLoad<CGLBox>("B");
        w->TakeIntoHand(box, 1);
        // Each case starts with the same valid location, and the worker's cell is changed only
        // afterwards. This way the execute half succeeds even for bay 9, and the judgement tested
        // is the one made on arrival.
        Arrive("DELIVER_LOCATION", {{"Device", "STOCK_00001"}, {"Location", "01-02-01"}});
        w->SetBankBayLevel(1, k.bay, 1);
        // A second step is given to a refused delivery to show that it stays refused, with the box
        // still in hand.
        for (int i = 0; i < 2 && w->m_nState == 4; ++i) Step();
        EXPECT_EQ(w->m_nState, k.stored ? 5 : 4);
        EXPECT_EQ(w->GetLoad() == nullptr, k.stored);
        EXPECT_EQ(box->GetParent() == pallet, k.stored);
        Reset();
        w->SetLoad(nullptr);
    }
}

TEST_F(LocationCarryTest, AStockPickupOfCasesTakesTheWholeLoadAndCountsNoPieces) {
    AddStock();
    auto* box = NewLoad<CGLBox>("CASE1");
    PlaceInCell(box, 1, 2);
    // RequestCount is 3, yet PickingType CASE takes the box as it stands. The location text reads
    // bank, bay, level, so 01-01-02 is the cell filled just above.
    Arrive("PICKUP_STOCK", {{"Device", "STOCK_00001"}, {"Location", "01-01-02"}, {"RequestCount", "3"},
                            {"PickingType", "CASE"}, {"PickedCount", "@n"}});
    // The variable is given 9 after the start and before the arrival. The 0 found later must
    // therefore have been written by the arrival and is not just the value of an unset variable.
    w->GetParameters().SetInt("@n", 9);
    Step();
    EXPECT_EQ(w->m_nState, 5);
    EXPECT_EQ(w->GetLoad(), box);
    EXPECT_EQ(w->GetParameters().GetInt("@n"), 0);
    Reset();
    w->SetLoad(nullptr);

    // Loose pieces: the count picked is stored, and nothing in the cell also finishes.
    CGLPalletOfBara* pallet = NewPalletOf("P", "PX", 5);
    PlaceInCell(pallet, 2, 2);
    // The first cell holds 5 pieces and gives the 2 requested. The second is empty: the pickup
    // still finishes, and @n must change from the 2 of the first pass to 0.
    for (const char* location : {"01-02-02", "01-04-02"}) {
        SCOPED_TRACE(location);
        Arrive("PICKUP_STOCK", {{"Device", "STOCK_00001"}, {"Location", location}, {"RequestCount", "2"},
                                {"PickingType", "BARA"}, {"PickedCount", "@n"}});
        Step();
        EXPECT_EQ(w->m_nState, 5);
        EXPECT_EQ(w->GetParameters().GetInt("@n"), std::string(location) == "01-02-02" ? 2 : 0);
        Reset();
    }
    // 5 pieces less the 2 of the first pass; the pass over the empty cell took nothing from this
    // pallet.
    EXPECT_EQ(pallet->SumChildProducts("PX", ""), 3);
}

TEST_F(LocationCarryTest, AnOrderPickupAtALocationStaysInItsCompletionWithWhatIsStillRequested) {
    AddStock();
    // The product of the order line is given a master record before the pickup runs.
    ASSERT_TRUE(doc.GetProductMasterDB()->AddProductMaster("PX", new CProductMaster));
    PlaceInCell(NewPalletOf("SRC", "PX", 4), 2, 1);
    // The receiver stands two levels deep: the carrier is on the worker at level 1 and the pallet
    // DEST is on the carrier at level 2. That is what Level and DestBarcode in the instruction
    // point to.
    CGLBox* carrier = NewLoad<CGLBox>("CARRIER");
    PutOn(w, carrier);
    // It starts with a piece of another product, so the sum for PX counts only what was picked.
    CGLPalletOfBara* dest = NewPalletOf("DEST", "OTHER", 1);
    PutOn(carrier, dest);
    auto* order = new COrderData;
    order->SetProductID("PX");
    order->SetFrom("STOCK_00001");
    order->SetLocation("01-02-01");
    w->GetParameters().SetObject("@order", order);
    Arrive("PICKUP_LOCATION_XML", {{"XMLData", "@order"}, {"Count", "10"}, {"DestBarcode", "DEST"}, {"Level", "2"}});
    // The execute half took the device from the order's From and the cell from its Location; the
    // instruction itself names neither.
    EXPECT_EQ(w->m_pTargetDevice, stock);
    EXPECT_EQ(w->GetBay(), 2);
    Step();
    EXPECT_EQ(w->m_nState, 4);
    // 10 were requested and the cell gave 4, so 6 remain. The count is lowered in the worker
    // itself, which lets the next step go on from there.
    EXPECT_EQ(w->m_nCount, 6);
    EXPECT_EQ(dest->SumChildProducts("PX", ""), 4);
    EXPECT_TRUE(boxes.empty());
    // Picked again with the source pallet run out: nothing is given and the worker keeps waiting
    // for the rest, without a message and without stopping the run.
    Step();
    EXPECT_EQ(w->m_nState, 4);
    EXPECT_EQ(w->m_nCount, 6);
    EXPECT_EQ(dest->SumChildProducts("PX", ""), 4);
    EXPECT_TRUE(boxes.empty());
    Reset();

    // No variable of this name was set, so there is no order to read and the instruction fails
    // before any walk starts.
    EXPECT_FALSE(Run("PICKUP_LOCATION_XML", {{"XMLData", "@none"}, {"Count", "1"}}));
    EXPECT_EQ(boxes, std::vector<std::string>{Failure("PICKUP_LOCATION_XML")});
}

TEST_F(LocationCarryTest, AnOrderPickupAtALocationThatItsReceiverRefusesOrLacksStopsTheRun) {
    AddStock();
    ASSERT_TRUE(doc.GetProductMasterDB()->AddProductMaster("PX", new CProductMaster));
    PlaceInCell(NewPalletOf("SRC", "PX", 4), 2, 1);
    auto* order = new COrderData;
    order->SetProductID("PX");
    order->SetFrom("STOCK_00001");
    order->SetLocation("01-02-01");
    w->GetParameters().SetObject("@order", order);
    // A worker with a box in hand takes no more; a level with no load of the barcode has no receiver.
    CGLBox* held = NewLoad<CGLBox>("HELD");
    w->TakeIntoHand(held, 1);
    // Level 1 finds the worker with a hand that is already full, level 2 finds no load called
    // DEST. Both are discovered on arrival, so Arrive itself must succeed.
    struct Case {
        const char* level;
        const char* stop;
    };
    for (const Case& k : {Case{"1", "不能收取拣选的货品。"}, Case{"2", "命令指定不完整。"}}) {
        SCOPED_TRACE(k.level);
        Arrive("PICKUP_LOCATION_XML",
               {{"XMLData", "@order"}, {"Count", "1"}, {"DestBarcode", "DEST"}, {"Level", k.level}});
        Step();
        ASSERT_FALSE(boxes.empty());
        // The arrival stops the run with a reason of its own, not with the text that Failure
        // builds: first that the picked goods cannot be received, then that the instruction is
        // incomplete.
        EXPECT_EQ(boxes.back(), std::string("DEVICE ERROR:W1\n下列原因停止模拟。\n\n") + k.stop);
        EXPECT_EQ(w->GetLoad(), held);
        Reset();
    }
}

TEST_F(LocationCarryTest, AnOrderPickupAtASatelliteForkCraneTakesFromTheLaneOfTheLocation) {
    auto* crane = Named(new CGLSatFCrane, "SATF_00001");
    // The rack's size is set before its layout is updated, and the flow rack's use and level count
    // before its lanes are built, since each of the two build calls works from the values set
    // ahead of it.
    crane->SetBayCount(3);
    crane->SetLevelCount(5);
    crane->UpdateRackLayout();
    crane->SetFlowRackUsed(1);
    crane->SetFlowRackLevelCount(2);
    ASSERT_TRUE(crane->BuildFlowRackLanes());
    ASSERT_TRUE(doc.GetProductMasterDB()->AddProductMaster("PX", new CProductMaster));
    CGLPalletOfBara* source = NewPalletOf("SRC", "PX", 4);
    // AddPalletToRack1 takes no cell argument, so the pallet must carry its own bank, bay and
    // level before the call.
    source->SetBankBayLevel(1, 2, 1);
    ASSERT_EQ(crane->AddPalletToRack1(source), 1);
    // A search by location gives the lane and not the pallet, which lies in the lane as its child.
    // The pickup has to look one level further down than in a rack cell.
    CGLElement* lane = crane->FindStoredLoadAt(1, 2, 1);
    ASSERT_EQ(source->GetParent(), lane);
    CGLBox* carrier = NewLoad<CGLBox>("CARRIER");
    PutOn(w, carrier);
    CGLPalletOfBara* dest = NewPalletOf("DEST", "OTHER", 1);
    PutOn(carrier, dest);
    auto* order = new COrderData;
    order->SetProductID("PX");
    order->SetFrom("SATF_00001");
    order->SetLocation("01-02-01");
    w->GetParameters().SetObject("@order", order);
    Arrive("PICKUP_LOCATION_XML", {{"XMLData", "@order"}, {"Count", "10"}, {"DestBarcode", "DEST"}, {"Level", "2"}});
    // The worker heads for the lane stored at the location.
    EXPECT_EQ(w->m_pTargetDevice, lane);
    EXPECT_EQ(w->GetBay(), 2);
    Step();
    EXPECT_EQ(w->m_nState, 4);
    // The same sum as at a stock: 10 requested less the 4 pieces in the lane.
    EXPECT_EQ(w->m_nCount, 6);
    EXPECT_EQ(dest->SumChildProducts("PX", ""), 4);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(LocationCarryTest, AnOrderDeliveryGoesToTheOrdersLocationWithWhatTheWorkerCarries) {
    AddStock();
    auto* order = new COrderData;
    order->SetProductID("PX");
    // A delivery reads To and Location2 of the order, where a pickup reads From and Location. From
    // is left unset here.
    order->SetTo("STOCK_00001");
    order->SetLocation2("01-03-01");
    w->GetParameters().SetObject("@order", order);
    const Args args = {{"XMLData", "@order"}, {"Count", "2"}};
    // With an empty hand there is nothing to deliver, so the instruction fails at its start. The
    // same arguments succeed below once a box is held.
    EXPECT_FALSE(Run("DELIVER_LOCATION_XML", args));
    EXPECT_EQ(boxes, std::vector<std::string>{Failure("DELIVER_LOCATION_XML")});

    w->TakeIntoHand(NewLoad<CGLBox>("B"), 1);
    Arrive("DELIVER_LOCATION_XML", args);
    EXPECT_EQ(w->m_pTargetDevice, stock);
    EXPECT_EQ(w->GetBay(), 3);
    EXPECT_EQ(w->m_nCount, 2);
    // A cell whose pallet of loose goods is complete takes nothing: no carton is made.
    CGLPalletOfBara* complete = NewPalletOf("C", "PX", 2);
    PlaceInCell(complete, 3, 1);
    ASSERT_EQ(rack->SetCellFlag(CGLRack::kCellComplete, 3, 1), 1);
    // Counted after the pallet and its carton were made and before the step, so an equal number
    // afterwards shows that the refused delivery added no element to the model.
    const int elements = doc.GetModelList().GetCount();
    EXPECT_EQ(Step(), 5);
    EXPECT_EQ(w->m_nState, 4);
    EXPECT_EQ(doc.GetModelList().GetCount(), elements);
}

TEST_F(LocationCarryTest, TheLastOneDeliveryStoresLoadsInTurnUntilTheFirstRefusal) {
    AddStock();
    // The cell's pallet holds one load.
    auto* pallet = NewLoad<CGLPallet>("P");
    // With room for just one load, the pallet accepts the first of the two carried below and must
    // refuse the second.
    pallet->SetLimit(1);
    PlaceInCell(pallet, 2, 1);
    auto* last = static_cast<CGLBoxOfCarton*>(doc.CreateBoxOfCarton());
    last->SetBatchLast(1);
    auto* next = NewLoad<CGLBox>("N");
    // Loads are delivered from the head of the list, so the one marked as last of its group goes
    // first and the plain box is the one left over.
    PutOn(w, last);
    PutOn(w, next);
    Arrive("DELIVER_LOCATION_CHECK_LAST_ONE", {{"Device", "STOCK_00001"}, {"Location", "01-02-01"}});
    // Already the execute half remembers the location. It stays remembered until a load marked as
    // the last of its batch is stored.
    EXPECT_EQ(w->m_strLastOneLocation, "01-02-01");
    Step();
    // The first load, the last of its group, freed the remembered cell and was stored; the cell
    // then refuses a second load, which stays for the next sub-step.
    EXPECT_TRUE(w->m_strLastOneLocation.IsEmpty());
    EXPECT_EQ(w->m_nState, 4);
    // This must hold before GetHead is called, which needs a list that is not empty.
    ASSERT_EQ(w->GetChildList()->GetCount(), 1);
    EXPECT_EQ(w->GetChildList()->GetHead(), next);
    EXPECT_EQ(last->GetParent(), pallet);
    // Read after the partial delivery, so that the final comparison covers only the step that
    // finishes the instruction.
    const int work = w->m_nPickedTotal;

    // Once the stack is empty the instruction finishes and counts once.
    w->GetChildList()->RemoveAll();
    Step();
    EXPECT_EQ(w->m_nState, 5);
    EXPECT_EQ(w->m_nPickedTotal, work + 1);
    doc.RemoveElement(next, TRUE);
}

TEST_F(LocationCarryTest, ALocationWalkEndsAtAReadyCellAndACheckArmsItsHandlingWait) {
    AddStock();
    // A device without stock cells, used below as the wrong kind of target for both keywords.
    Named(new CGLConveyer, "CV");
    Arrive("GOTO_LOCATION", {{"Device", "STOCK_00001"}, {"Location", "01-03-02"}});
    EXPECT_EQ(w->GetBay(), 3);
    EXPECT_EQ(w->GetLevel(), 2);
    EXPECT_EQ(Step(), 6);
    EXPECT_EQ(w->m_nState, 5);
    Reset();
    Arrive("CHECK_LOCATION", {{"Device", "STOCK_00001"}, {"Location", "01-02-01"}, {"ProductID", "PX"}});
    EXPECT_EQ(w->m_strProductCode, "PX");
    // Cleared first, so the bit found after the step was set by this arrival.
    w->m_nEndFlag = 0;
    EXPECT_EQ(Step(), 6);
    EXPECT_EQ(w->m_nEndFlag & 1, 1);
    Reset();
    // A conveyor has no locations to stand at, so both arrivals fail with 3. ArriveAt is needed to
    // get this far, because it puts the target name in place without the execute half.
    for (const char* keyword : {"GOTO_LOCATION", "CHECK_LOCATION"}) {
        ArriveAt(keyword, "CV");
        EXPECT_EQ(Step(), 3) << keyword;
    }
}

TEST_F(LocationCarryTest, ACheckWaitsTheCheckTimeOfTheWholeUnitsInTheCell) {
    AddStock();
    auto* record = new CProductMaster;
    // The check times of the three units, from single piece to outer. Each unit also gets 0.25 as
    // its second time, which counts only when the penalty mode is on.
    const float checks[3] = {0.5f, 1.5f, 2.5f};
    for (int unit = 0; unit < 3; ++unit) {
        record->SetUnitTime(unit, 1, checks[unit]);
        record->SetUnitTime(unit, 2, 0.25f);
    }
    // A middle unit is 2 pieces and an outer is 3. Four pieces therefore split into one outer and
    // one single piece, and the middle unit plays no part because only 1 piece is left.
    record->SetUnitCount(1, 2);
    record->SetUnitCount(2, 3);
    ASSERT_TRUE(doc.GetProductMasterDB()->AddProductMaster("PX", record));
    PlaceInCell(NewPalletOf("SRC", "PX", 4), 2, 1);  // one outer and one piece
    w->SetPickingPenaltyMode(0);
    Arrive("CHECK_LOCATION", {{"Device", "STOCK_00001"}, {"Location", "01-02-01"}, {"ProductID", "PX"}});
    Step();
    // One outer at 2.5 and one piece at 0.5 give 3.0. With the penalty mode on, each of the two
    // units adds its 0.25, which makes 3.5 below.
    EXPECT_FLOAT_EQ(w->m_fWaitTime, 2.5f + 0.5f);
    Reset();
    w->SetPickingPenaltyMode(1);
    Arrive("CHECK_LOCATION", {{"Device", "STOCK_00001"}, {"Location", "01-02-01"}, {"ProductID", "PX"}});
    Step();
    EXPECT_FLOAT_EQ(w->m_fWaitTime, 2.75f + 0.75f);
}

TEST_F(LocationCarryTest, TheLastOneDeliveryToAnAreaFillsThePlaceOfTheBarcodeAndThenForgetsIt) {
    auto* area = Add(new CGLKarioki(0.0f, 0.0f, 0.0f, "KARIOKI_1", ++number, &doc));
    auto* cage = NewLoad<CGLPallet>("CAGE");
    cage->SetDeviceNameEx("CAGE_1", FALSE);
    // The cage joins the area through its own accept method, so the area knows it as a load that
    // the barcode can be matched against.
    area->AcceptLoad(cage);
    auto* last = static_cast<CGLBoxOfCarton*>(doc.CreateBoxOfCarton());
    last->SetBatchLast(1);
    auto* next = NewLoad<CGLBox>("N");
    PutOn(w, last);
    PutOn(w, next);
    ArriveAt("DELIVER_CHECK_LAST_ONE", "KARIOKI_1");
    // ArriveAt does not read a barcode, so the one that selects the cage is put in directly.
    w->m_strBarcode = "CAGE";
    const int work = w->m_nPickedTotal;
    EXPECT_EQ(Step(), 6);
    EXPECT_TRUE(w->GetChildList()->IsEmpty());
    EXPECT_EQ(last->GetParent(), cage);
    EXPECT_EQ(next->GetParent(), cage);
    // Two loads were stored, but the work count rises by one: it counts the instruction, not the
    // loads.
    EXPECT_EQ(w->m_nPickedTotal, work + 1);
    CString place;
    EXPECT_FALSE(w->m_mapLastOneLocation.Lookup("KARIOKI_1", place));

    // No place to fill: the worker waits; a target of another kind fails.
    area->GetChildList()->RemoveAll();
    PutOn(w, NewLoad<CGLBox>("M"));
    ArriveAt("DELIVER_CHECK_LAST_ONE", "KARIOKI_1");
    EXPECT_EQ(Step(), 5);
    EXPECT_EQ(w->m_nState, 4);
    // The worker itself serves as a device that exists but is not an area.
    ArriveAt("DELIVER_CHECK_LAST_ONE", "W1");
    EXPECT_EQ(Step(), 3);
}

// ---- Lifters -----------------------------------------------------------------------------------------

TEST_F(LocationCarryTest, ALifterDeliveryNeedsAFloorEndingInFAndALifter) {
    auto* lifter = Named(new CGLLifter, "LIFTER_1");
    Named(new CGLConveyer, "CV");
    // The platform stands at floor 3.
    ASSERT_EQ(lifter->CallToFloor(3), 1);
    // The call only orders the platform to the floor; the update of one second moves it there. The
    // rows below depend on it standing at 3.
    lifter->UpdateStep(1.0f, FALSE, nullptr);
    ASSERT_EQ(lifter->GetCurrentFloor(), 3);
    struct Case {
        const char* target;
        const char* floor;
        int step;
    };
    auto* box = NewLoad<CGLBox>("B");
    // "3" lacks the F, CV is no lifter and NONE does not exist, so all three fail with 3. "2F" is
    // a proper floor where the platform is not standing, so the worker waits with 7. Only "3F"
    // delivers.
    for (const Case& k : {Case{"LIFTER_1", "3", 3}, Case{"CV", "3F", 3}, Case{"NONE", "3F", 3}, Case{"LIFTER_1", "2F", 7},
                          Case{"LIFTER_1", "3F", 6}}) {
        SCOPED_TRACE(std::string(k.target) + " " + k.floor);
        // Keeps every row starting with the box in hand, whatever the row before did with it.
        if (!w->GetLoad()) w->TakeIntoHand(box, 1);
        ArriveAt("DELIVER_TO_LIFTER", k.target);
        w->m_strTargetFloor = k.floor;
        w->m_nFromChildLevel = 0;
        EXPECT_EQ(Step(), k.step);
    }
    // The box has moved over completely: the lifter holds it, it names the lifter as parent, the
    // hand is empty, and it is no longer drawn as an element of its own.
    EXPECT_EQ(lifter->GetLoad(), box);
    EXPECT_EQ(w->GetLoad(), nullptr);
    EXPECT_EQ(box->GetParent(), lifter);
    EXPECT_FALSE(box->IsDrawable());

    // A loaded platform cannot take another load now: the stacked load goes back on top.
    auto* other = NewLoad<CGLBox>("O");
    PutOn(w, other);
    ArriveAt("DELIVER_TO_LIFTER", "LIFTER_1");
    w->m_strTargetFloor = "3F";
    EXPECT_EQ(Step(), 7);
    EXPECT_EQ(w->GetChildList()->GetTail(), other);

    // Picked up at the platform's floor: on top of the stack, turned about.
    box->SetYRotation(90.0f);
    // The worker's stack and its height are cleared together, so that the height after the pickup
    // is exactly that of the one box.
    w->GetChildList()->RemoveAll();
    w->m_fStackHeight = 0.0f;
    ArriveAt("PICKUP_FROM_LIFTER", "LIFTER_1");
    w->m_strTargetFloor = "3F";
    EXPECT_EQ(Step(), 6);
    EXPECT_EQ(w->GetChildList()->GetTail(), box);
    EXPECT_FLOAT_EQ(box->GetYRotation(), -90.0f);  // 90 + 180, normalised
    EXPECT_FLOAT_EQ(w->m_fStackHeight, box->GetHeight());
    EXPECT_EQ(lifter->GetLoad(), nullptr);
    // The floor is still "3F" from before. The platform now carries nothing, so the pickup waits
    // instead of failing.
    ArriveAt("PICKUP_FROM_LIFTER", "LIFTER_1");
    EXPECT_EQ(Step(), 7);
    doc.RemoveElement(other, TRUE);
}

TEST_F(LocationCarryTest, APickupFromAPalletOnALifterTakesItsFirstLoadAndLeavesAnEmptyPallet) {
    auto* lifter = Named(new CGLLifter, "LIFTER_1");
    auto* pallet = NewLoad<CGLPallet>("P");
    auto* box = NewLoad<CGLBox>("B");
    PutOn(pallet, box);
    // The lifter was never called, so it stands at floor 1; that is why "2F" has to wait below and
    // "1F" succeeds.
    ASSERT_EQ(lifter->PutLoad(pallet, 1, 0), 1);
    w->m_fStackHeight = 0.0f;
    // At another floor nothing is ready.
    ArriveAt("PICKUP_FROM_PALLET_ON_LIFTER", "LIFTER_1");
    w->m_strTargetFloor = "2F";
    EXPECT_EQ(Step(), 7);
    // The variant with the time log takes the same load in the same way. Only the box leaves; the
    // pallet stays on the platform.
    ArriveAt("PICKUP_FROM_PALLET_ON_LIFTER_WITH_TIME_LOG", "LIFTER_1");
    w->m_strTargetFloor = "1F";
    EXPECT_EQ(Step(), 6);
    EXPECT_EQ(w->GetChildList()->GetTail(), box);
    EXPECT_EQ(box->GetParent(), w);
    EXPECT_TRUE(pallet->GetChildList()->IsEmpty());
    EXPECT_EQ(lifter->GetLoad(), pallet);
    // The empty pallet is not ready; taking the pallet itself is.
    ArriveAt("PICKUP_FROM_PALLET_ON_LIFTER", "LIFTER_1");
    EXPECT_EQ(Step(), 7);
    // The two keywords differ in what they count as ready: one needs a load on the pallet, the
    // other takes whatever the platform itself carries, here the empty pallet.
    ArriveAt("PICKUP_FROM_LIFTER", "LIFTER_1");
    EXPECT_EQ(Step(), 6);
    EXPECT_EQ(w->GetChildList()->GetTail(), pallet);
    EXPECT_EQ(lifter->GetLoad(), nullptr);
}

TEST_F(LocationCarryTest, TerminalWorkNeedsATerminal) {
    auto* terminal = Named(new CGLKVTTerminal, "TERM_1");
    Named(new CGLConveyer, "CV");
    terminal->SetPackingRequested(1);
    // Full by count: one item counted of one.
    terminal->m_nFullCheck = CGLKVTTerminal::kFullByCount;
    terminal->SetLimit(1);
    terminal->m_nItemCount = 1;
    ASSERT_EQ(terminal->IsChuteFull(), 1);
    ArriveAt("RAISE_STOPPER", "TERM_1");
    // The flag makes this a checked raise. The arrival succeeds and ends the packing request, even
    // though the stopper is not raised.
    w->m_bWorkCheck = 1;
    EXPECT_EQ(Step(), 6);
    EXPECT_EQ(terminal->IsPackingRequested(), 0);
    // A checked raise at a terminal that holds nothing leaves the stopper down.
    EXPECT_EQ(terminal->IsStopperUp(), 0);
    ArriveAt("RESET_CHUTE_FULL_WITH_TIME_LOG", "TERM_1");
    EXPECT_EQ(Step(), 6);
    EXPECT_EQ(terminal->IsChuteFull(), 0);
    ArriveAt("RESET_CHUTE_FULL", "CV");
    EXPECT_EQ(Step(), 3);
}

// ---- Queries -----------------------------------------------------------------------------------------

TEST_F(LocationCarryTest, TheLogTypeIsOneOfThreeUpperCaseWords) {
    const struct {
        const char* type;
        int logType;  // -1: fails
    } cases[] = {{"PICKUP", 1}, {"DELIVER", 2}, {"DEFAULT", 0}, {"pickup", -1}, {"", -1}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.type);
        // 7 is none of the three log types, so finding it again shows that a failed instruction
        // left the old type alone.
        w->m_nLogType = 7;
        EXPECT_EQ(Run("SET_LOG_TYPE", {{"TYPE", k.type}}), k.logType >= 0);
        EXPECT_EQ(w->m_nLogType, k.logType >= 0 ? k.logType : 7);
    }
    // Run clears the boxes each time, so this is the message of the last row, the empty type. The
    // comparison is exact, which is why lower case fails too.
    EXPECT_EQ(boxes, std::vector<std::string>{Failure("SET_LOG_TYPE")});
}

TEST_F(LocationCarryTest, DestinationsCodesAndAreasAreLookedUpAndStored) {
    auto* conveyor = Named(new CGLConveyer, "CV1");
    auto* area = Add(new CGLKarioki(0.0f, 0.0f, 0.0f, "KARIOKI_1", ++number, &doc));
    area->SetWorkArea("A1");
    auto* converter = Named(new CGLBarcodeInfoConverter, "CONV");
    // The one pair this converter knows: R1 becomes U1. R2 is asked for later to get the result
    // for an unknown code.
    converter->SetCode("R1", "U1");

    EXPECT_TRUE(Run("SET_DESTINATION", {{"Device", "CV1"}, {"Destination", "D3"}}));
    EXPECT_EQ(conveyor->GetDestination(), "D3");
    EXPECT_TRUE(Run("GET_DESTINATION", {{"Device", "CV1"}, {"Destination", "@d"}}));
    EXPECT_EQ(w->GetParameters().GetString("@d"), "D3");

    // The area of the area text; an unknown area gives "".
    EXPECT_TRUE(Run("GET_DEVICE_BY_AREA", {{"Area", "A1"}, {"Device", "@dev"}}));
    EXPECT_EQ(w->GetParameters().GetString("@dev"), "KARIOKI_1");
    // @dev still holds KARIOKI_1 from the call above, so the empty text proves that an unknown
    // area overwrites the variable and does not leave it alone.
    EXPECT_TRUE(Run("GET_DEVICE_BY_AREA", {{"Area", "B9"}, {"Device", "@dev"}}));
    EXPECT_EQ(w->GetParameters().GetString("@dev"), "");

    EXPECT_TRUE(Run("GET_CODE_BY_CODE_CONVERTOR", {{"Device", "CONV"}, {"RefCode", "R1"}, {"UpdateCode", "@u"},
                                                   {"Status", "@s"}}));
    EXPECT_EQ(w->GetParameters().GetString("@u"), "U1");
    EXPECT_EQ(w->GetParameters().GetString("@s"), "TRUE");
    // An unknown code is not a failure: the instruction succeeds, empties the result and reports
    // FALSE in Status.
    EXPECT_TRUE(Run("GET_CODE_BY_CODE_CONVERTOR", {{"Device", "CONV"}, {"RefCode", "R2"}, {"UpdateCode", "@u"},
                                                   {"Status", "@s"}}));
    EXPECT_EQ(w->GetParameters().GetString("@u"), "");
    EXPECT_EQ(w->GetParameters().GetString("@s"), "FALSE");

    // Among the rows are a device of the wrong kind, one that does not exist, an empty name, and
    // results given as plain text such as "u" where a variable with @ is needed.
    const struct {
        const char* keyword;
        Args args;
    } failures[] = {
        {"GET_NEXT_BUNKI_AREA", {{"Area", "A1"}}},
        {"GET_CODE_BY_CODE_CONVERTOR", {{"Device", "CV1"}, {"RefCode", "R1"}, {"UpdateCode", "@u"}, {"Status", "@s"}}},
        {"GET_CODE_BY_CODE_CONVERTOR", {{"Device", "CONV"}, {"RefCode", "R1"}, {"UpdateCode", "u"}, {"Status", "@s"}}},
        {"SET_DESTINATION", {{"Device", "NONE"}, {"Destination", "D"}}},
        {"GET_DESTINATION", {{"Device", "CV1"}, {"Destination", "d"}}},
        {"DELETE_BY_NAME", {{"Device", ""}}},
    };
    for (const auto& k : failures) {
        SCOPED_TRACE(k.keyword);
        EXPECT_FALSE(Run(k.keyword, k.args));
        EXPECT_EQ(boxes, std::vector<std::string>{Failure(k.keyword)});
    }

    // The conveyor goes into the deferred list and is not destroyed at once, so its pointer may
    // still be compared. This stands last because rows above use CV1.
    EXPECT_TRUE(Run("DELETE_BY_NAME", {{"Device", "CV1"}}));
    EXPECT_TRUE(doc.GetDeferredList().Find(conveyor));
}

TEST_F(LocationCarryTest, TheRequiredCaseCountTakesTheRoomOfTheCasesThereFirst) {
    auto* full = NewLoad<CGLPallet>("CASE");
    PutOn(w, full);
    // Five boxes already take up room on the pallet whose barcode the instruction names.
    for (int i = 0; i < 5; ++i) PutOn(full, NewLoad<CGLBox>("X"));
    const Args count = {{"Device", ""},           {"Location", ""},           {"ChildLevel", "0"},
                        {"BarCode", "CASE"},      {"CountOrVolumeType", "COUNT"}, {"InputCount", "25"},
                        {"CaseMaxCountOrMaxVolume", "10"}, {"RequiredCaseCount", "@r"}};
    struct Case {
        int limit;
        int required;
        int flag;
    };
    // 25 at 10 a case would need 3 cases. At a limit of 12 the pallet has room for 7 more, which
    // leaves 18 and so 2 cases. At a limit of 0 nothing is left over, so no case is required and
    // the flag is 0.
    for (const Case& k : {Case{12, 2, 1}, Case{0, 0, 0}}) {
        SCOPED_TRACE(k.limit);
        full->SetLimit(k.limit);
        // Set to the opposite of the expected value, so the check proves that the instruction
        // wrote the flag in both directions.
        w->SetConditionFlag(1 - k.flag);
        EXPECT_TRUE(Run("GET_REQUIRED_CASE_COUNT", count));
        EXPECT_EQ(w->GetParameters().GetInt("@r"), k.required);
        EXPECT_EQ(w->GetConditionFlag(), k.flag);
    }
    // A maximum of 0, a unit larger than any case, an unknown type: failures, not divisions.
    full->SetLimit(12);
    Args zero = count;
    // Arguments are changed by position, and entry 6 is the case maximum in both lists. An
    // argument inserted before it would shift these indexes.
    zero[6].second = "0";
    // A piece of 2 by 2 by 2 has a volume of 8, but a case offers only 1 times 0.9. Not one piece
    // fits, and the number per case would be 0.
    Args volume = {{"BarCode", "NONE"},       {"CountOrVolumeType", "VOLUME"}, {"InputCount", "5"},
                   {"BaraLength", "2"},       {"BaraWidth", "2"},              {"BaraHeight", "2"},
                   {"CaseMaxCountOrMaxVolume", "1"}, {"VolumeRatio", "0.9"}, {"RequiredCaseCount", "@r"}};
    Args other = count;
    other[4].second = "WEIGHT";
    for (const Args& args : {zero, volume, other}) {
        EXPECT_FALSE(Run("GET_REQUIRED_CASE_COUNT", args));
        EXPECT_EQ(boxes, std::vector<std::string>{Failure("GET_REQUIRED_CASE_COUNT")});
    }
    // Volume: 0.2 m3 cases at 90 % of pieces of 0.001 m3: 180 a case.
    volume[3].second = volume[4].second = volume[5].second = "0.1";
    volume[6].second = "0.2";
    // Two cases hold 360 pieces, so 400 need a third. No load carries the barcode NONE, so no
    // existing room is deducted.
    volume[2].second = "400";
    EXPECT_TRUE(Run("GET_REQUIRED_CASE_COUNT", volume));
    EXPECT_EQ(w->GetParameters().GetInt("@r"), 3);
}

TEST_F(LocationCarryTest, AVirtualPickupLowersTheReturnRecordsOfTheProductInTurn) {
    // The variable owns the list and its records.
    auto* list = new CObListObject;
    // Each record is added at the tail, so the order of the calls below is the order in which the
    // pickup goes through them. The pointer returned is only for looking at; the list keeps the
    // record.
    auto record = [&](const char* product, int count) {
        auto* r = new CPickingReturnInfo;
        r->SetValues("", "", "", product, 0, count);
        list->m_objects.AddTail(r);
        return r;
    };
    CPickingReturnInfo& a = *record("PX", 4);
    CPickingReturnInfo& other = *record("PY", 9);
    CPickingReturnInfo& b = *record("PX", 8);
    w->GetParameters().SetObject("@list", list);
    struct Case {
        const char* request;
        int first, second, remain;
    };
    // A request of 10 takes 4 from the first record and 6 from the second, leaving 2. A request of
    // 20 uses up all 12 and reports the other 8 as remaining. The PY record between them is
    // skipped.
    for (const Case& k : {Case{"10", 0, 2, 0}, Case{"20", 0, 0, 8}}) {
        SCOPED_TRACE(k.request);
        // Both records are refilled for each row, as the row before has lowered them.
        a.m_nReturnCount = 4;
        b.m_nReturnCount = 8;
        EXPECT_TRUE(Run("VIRTUAL_PICKUP_BY_SYOUHIN_CODE", {{"ReturnInfoList", "@list"}, {"SyouhinCode", "PX"},
                                                            {"RequestCount", k.request}, {"RemainCount", "@rest"}}));
        EXPECT_EQ(a.m_nReturnCount, k.first);
        EXPECT_EQ(b.m_nReturnCount, k.second);
        EXPECT_EQ(other.m_nReturnCount, 9);
        EXPECT_EQ(w->GetParameters().GetInt("@rest"), k.remain);
    }
    // A variable that holds text instead of a list makes the instruction fail.
    w->GetParameters().SetString("@text", "x");
    EXPECT_FALSE(Run("VIRTUAL_PICKUP_BY_SYOUHIN_CODE", {{"ReturnInfoList", "@text"}, {"SyouhinCode", "PX"},
                                                         {"RequestCount", "1"}, {"RemainCount", "@rest"}}));
}

TEST_F(LocationCarryTest, TheEmptyCaseListOfTheWorkerNamesItsOwnLoadsAtTheChildLevel) {
    auto* pallet = NewLoad<CGLPallet>("P");
    pallet->SetDeviceNameEx("PAL_1", FALSE);
    PutOn(w, pallet);
    auto* box = NewLoad<CGLBox>("B");
    box->SetDeviceNameEx("BOX_1", FALSE);
    PutOn(pallet, box);
    // A placeholder next to the real box. It must not appear in the list for level 1, which is
    // expected to hold just BOX_1.
    auto* holder = Add(new CDummyBox);
    PutOn(pallet, holder);
    // An empty Device makes the worker search what it carries itself. Level 0 is the pallet on the
    // worker and level 1 what stands on that pallet; the pallet is listed although it holds loads.
    for (const auto& [level, name] : {std::pair{"0", "PAL_1"}, std::pair{"1", "BOX_1"}}) {
        SCOPED_TRACE(level);
        EXPECT_TRUE(Run("FIND_EMPTY_CASE_LIST", {{"Device", ""}, {"Location", ""}, {"BarCode", ""},
                                                  {"ChildLevel", level}, {"CaseNameList", "@cases"}}));
        auto* list = dynamic_cast<CStringListObject*>(w->GetParameters().GetObject("@cases"));
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(Names(list->m_texts), std::vector<std::string>{name});
    }
}

// ---- Reservations ------------------------------------------------------------------------------------

// The reservation instructions read a text argument by its first dot part: a reference followed by
// a dot and more names the referenced variable's value.
TEST_F(LocationCarryTest, ReservationTextsAreReadByTheirFirstDotPart) {
    auto* area = Add(new CGLKarioki(0.0f, 0.0f, 0.0f, "KARIOKI_1", ++number, &doc));
    // Sort code S1 leads to destination D1. The cage reservation uses the same table: code to
    // destination, then a cage of that destination.
    area->SetDataTableEntry("S1", "D1");
    w->GetParameters().SetString("@dev", "KARIOKI_1");
    w->GetParameters().SetString("@code", "S1");
    // The text "@dev.area" is cut at the dot, @dev is looked up, and the device found is
    // KARIOKI_1. Without the cut no variable of the full name would exist.
    EXPECT_TRUE(Run("GET_DESTINATION_BY_SHIWAKE_CODE", {{"Device", "@dev.area"},
                                                        {"ShiwakeCode", "@code.sort"},
                                                        {"Destination", "@dest"},
                                                        {"ExistFlag", "@e"}}));
    EXPECT_EQ(w->GetParameters().GetString("@dest"), "D1");
    EXPECT_EQ(w->GetParameters().GetString("@e"), "TRUE");
    EXPECT_TRUE(Run("RESERVE_SPACE", {{"Device", "@dev.area"}, {"SizeFlag", "FALSE"}, {"ReservedFlag", "@r"}}));
    EXPECT_EQ(w->GetParameters().GetString("@r"), "TRUE");

    // A cage reserved with its size: each size arrives in its place on the placeholder.
    auto* cage = NewLoad<CGLPallet>("K1");
    cage->SetDestination("D1");
    area->AcceptLoad(cage);
    EXPECT_TRUE(Run("RESERVE_KAGO_BY_SHIWAKE_CODE",
                    {{"Device", "@dev.area"}, {"ShiwakeCode", "@code.sort"}, {"BarCode", "C1"},
                     {"ReserveSizeUseFlag", "TRUE"}, {"ReserveLength", "0.7"}, {"ReserveWidth", "0.3"},
                     {"ReserveHeight", "0.2"}, {"KagoBarCode", "@kago"}, {"ExistFlag", "@e"}}));
    EXPECT_EQ(w->GetParameters().GetString("@kago"), "K1");
    ASSERT_EQ(cage->GetChildList()->GetCount(), 1);
    auto* holder = static_cast<CGLElement*>(cage->GetChildList()->GetHead());
    EXPECT_FLOAT_EQ(holder->GetLength(), 0.7f);
    EXPECT_FLOAT_EQ(holder->GetWidth(), 0.3f);
    EXPECT_FLOAT_EQ(holder->GetHeight(), 0.2f);
    EXPECT_EQ(holder->GetBarcode(), "C1");
}

TEST_F(LocationCarryTest, ACageIsReservedInTheFirstCageOfTheCodesDestinationWithRoom) {
    auto* area = Add(new CGLKarioki(0.0f, 0.0f, 0.0f, "KARIOKI_1", ++number, &doc));
    area->SetDataTableEntry("S1", "D1");
    auto* full = NewLoad<CGLPallet>("K1");
    full->SetDestination("D1");
    full->SetLimit(1);
    PutOn(full, NewLoad<CGLBox>("X"));
    auto* free = NewLoad<CGLPallet>("K2");
    free->SetDestination("D1");
    // The full cage is accepted first. A search in this order meets K1 before K2 and has to pass
    // over it for lack of room.
    area->AcceptLoad(full);
    area->AcceptLoad(free);
    // Values to recognise: with the unknown code S9 both instructions succeed and report FALSE,
    // but they leave the result variables as they were.
    w->GetParameters().SetString("@kago", "keep");
    w->GetParameters().SetString("@dest", "keep");
    const Args unknown = {{"Device", "KARIOKI_1"}, {"ShiwakeCode", "S9"}, {"BarCode", "C1"},
                          {"ReserveSizeUseFlag", "FALSE"}, {"KagoBarCode", "@kago"}, {"ExistFlag", "@e"}};
    EXPECT_TRUE(Run("RESERVE_KAGO_BY_SHIWAKE_CODE", unknown));
    EXPECT_EQ(w->GetParameters().GetString("@kago"), "keep");
    EXPECT_EQ(w->GetParameters().GetString("@e"), "FALSE");
    EXPECT_TRUE(Run("GET_DESTINATION_BY_SHIWAKE_CODE",
                    {{"Device", "KARIOKI_1"}, {"ShiwakeCode", "S9"}, {"Destination", "@dest"}, {"ExistFlag", "@e"}}));
    EXPECT_EQ(w->GetParameters().GetString("@dest"), "keep");
    EXPECT_EQ(w->GetParameters().GetString("@e"), "FALSE");

    Args known = unknown;
    // Entry 1 is the sort code; everything else stays the same as in the request that found
    // nothing.
    known[1].second = "S1";
    EXPECT_TRUE(Run("RESERVE_KAGO_BY_SHIWAKE_CODE", known));
    EXPECT_EQ(w->GetParameters().GetString("@kago"), "K2");
    EXPECT_EQ(w->GetParameters().GetString("@e"), "TRUE");
    // The cage that was passed over got no placeholder and still holds only its box.
    EXPECT_EQ(full->GetChildList()->GetCount(), 1);
    EXPECT_TRUE(Run("GET_DESTINATION_BY_SHIWAKE_CODE",
                    {{"Device", "KARIOKI_1"}, {"ShiwakeCode", "S1"}, {"Destination", "@dest"}, {"ExistFlag", "@e"}}));
    EXPECT_EQ(w->GetParameters().GetString("@dest"), "D1");

    // Literal result arguments store nothing.
    EXPECT_TRUE(Run("GET_DESTINATION_BY_SHIWAKE_CODE",
                    {{"Device", "KARIOKI_1"}, {"ShiwakeCode", "S1"}, {"Destination", "dest"}, {"ExistFlag", "e"}}));
    EXPECT_EQ(w->GetParameters().GetString("dest"), "");

    // At its reservation count (two loads held) the area refuses a place; a device of another
    // kind fails.
    area->SetLimit(2);
    EXPECT_TRUE(Run("RESERVE_SPACE", {{"Device", "KARIOKI_1"}, {"SizeFlag", "FALSE"}, {"ReservedFlag", "@r"}}));
    EXPECT_EQ(w->GetParameters().GetString("@r"), "FALSE");
    area->SetLimit(0);
    EXPECT_TRUE(Run("RESERVE_SPACE", {{"Device", "KARIOKI_1"}, {"SizeFlag", "FALSE"}, {"ReservedFlag", "@r"}}));
    EXPECT_EQ(w->GetParameters().GetString("@r"), "TRUE");
    // Only the granted request left a mark; the refused one added none.
    EXPECT_EQ(area->CountReservedMarks(), 1);
    Named(new CGLConveyer, "CV");
    for (const char* keyword : {"RESERVE_SPACE", "RESERVE_KAGO_BY_SHIWAKE_CODE", "GET_DESTINATION_BY_SHIWAKE_CODE",
                                "SET_START_STOP_FLAG", "GET_START_STOP_INFO"}) {
        // The other arguments are left out, since a conveyor is the wrong kind of device for all
        // five keywords.
        EXPECT_FALSE(Run(keyword, {{"Device", "CV"}}));
        EXPECT_EQ(boxes, std::vector<std::string>{Failure(keyword)});
    }
}

TEST_F(LocationCarryTest, AChildIsReservedOnThePalletInHandOfItsDefaultSizeWithoutTheSizeFlag) {
    // Nothing is in hand yet, so there is no pallet to reserve on and the instruction fails.
    EXPECT_FALSE(Run("RESERVE_TO_CHILD", {{"BarCode", "C1"}, {"ReserveFlag", "@r"}}));
    auto* pallet = NewLoad<CGLPallet>("P");
    pallet->SetChildLength(0.4f);
    pallet->SetChildWidth(0.3f);
    pallet->SetChildHeight(0.2f);
    w->TakeIntoHand(pallet, 1);
    // The sizes of 5 are given but switched off by the flag, so they must not reach the
    // placeholder, which takes the child size of the pallet.
    EXPECT_TRUE(Run("RESERVE_TO_CHILD", {{"BarCode", "C1"}, {"ReserveSizeUseFlag", "FALSE"}, {"ReserveLength", "5"},
                                         {"ReserveWidth", "5"}, {"ReserveHeight", "5"}, {"ReserveFlag", "@r"}}));
    EXPECT_EQ(w->GetParameters().GetString("@r"), "TRUE");
    CDummyBox* holder = nullptr;
    // The placeholder is found by its type among the pallet's children; other children give null
    // in the cast and are skipped.
    for (CObject* o : *pallet->GetChildList())
        if (auto* d = dynamic_cast<CDummyBox*>(o)) holder = d;
    ASSERT_NE(holder, nullptr);
    EXPECT_FLOAT_EQ(holder->GetLength(), 0.4f);
    EXPECT_EQ(holder->GetBarcode(), "C1");
}

TEST_F(LocationCarryTest, ABatchDeviceIsStartedAndItsStateRead) {
    auto* device = Named(new CGLBatchDevice, "IP2_1");
    // OnOffFlag is a value to set here, while in GET_START_STOP_INFO it names the variable that
    // receives the state.
    EXPECT_TRUE(Run("SET_START_STOP_FLAG", {{"Device", "IP2_1"}, {"OnOffFlag", "TRUE"}}));
    EXPECT_EQ(device->GetStartStopFlag(), 1);
    EXPECT_TRUE(Run("SET_START_STOP_FLAG", {{"Device", "IP2_1"}, {"OnOffFlag", "FALSE"}}));
    EXPECT_TRUE(Run("GET_START_STOP_INFO", {{"Device", "IP2_1"}, {"OnOffFlag", "@on"}, {"StartStopCounter", "@n"}}));
    EXPECT_EQ(w->GetParameters().GetString("@on"), "FALSE");
    // One start followed by one stop leaves the counter at 1, so the pair counts once and not
    // twice.
    EXPECT_EQ(w->GetParameters().GetInt("@n"), 1);
}

}  // namespace
