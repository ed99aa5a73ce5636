// The worker's pick-ups and deliveries at stock locations and I/O sections: the start halves (the
// cell walked to, the arguments kept, the pick time from the product master, the refusals) and the
// arrival halves of the depalletizing, location and section pick-ups.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devices/conveyors/straight/GLConveyer.h"
#include "devices/conveyors/sections/GLIOSection2.h"
#include "devices/loads/boxes/GLBox.h"
#include "devices/loads/boxes/GLBoxOfCarton.h"
#include "devices/loads/pallets/GLPalletOfBara.h"
#include "devices/storage/racks/GLRack.h"
#include "devices/storage/stocks/GLStock.h"
#include "wms/OrderData.h"
#include "wms/ProductMaster.h"
#include "wms/ProductMasterDB.h"
#include "worker/GLInstructionListMan.h"
#include "worker/WorkerTestSupport.h"

namespace {

using Args = std::vector<std::pair<const char*, const char*>>;

// Runs the worker's instructions in two halves: Instruction queues a message, Start dispatches it,
// and a test then sets m_nState to 4 itself, in place of the walk, before StepTransfer runs the
// arrival. The inherited boxes collects the texts of the messages raised, so an empty boxes means
// that nothing stopped or was refused.
class StockPickupDeliverTest : public WorkerRunFixture {
protected:
    // A stock with one rack of bank 1 (12 bays, 3 levels) at its origin.
    CGLStock* AddStock(const char* name) { return AddRackStock(name, 12, 3); }
    // Hands back the pointer with its concrete type, so that a test can go on to call members of
    // the conveyor or section it has just made. The name has to be set before an instruction can
    // find the element by its Device argument.
    template <class E>
    E* AddNamed(E* element, const char* name) {
        element->SetDeviceNameEx(name, FALSE);
        element->SetDocument(&doc);
        return Add(element);
    }
    CGLBox* NewBox(const char* barcode) {
        auto* box = new CGLBox;
        box->SetDocument(&doc);
        box->SetBarcode(barcode);
        return Add(box);
    }
    // A pallet of loose goods holding pieces of the product, packed in inners of the size.
    CGLPalletOfBara* NewPalletOf(const char* barcode, const char* product, int pieces, int innerPieces = 0) {
        auto* pallet = new CGLPalletOfBara;
        pallet->SetDocument(&doc);
        Add(pallet);
        pallet->SetBarcode(barcode);
        // The document's factory makes the carton, and its result has to be cast down before
        // product and quantity can be set.
        auto* carton = static_cast<CGLBoxOfCarton*>(doc.CreateBoxOfCarton());
        carton->SetProductCode(product);
        carton->SetQuantity(pieces);
        carton->SetBaraSize(0.3f, 0.2f, 0.1f);
        // With 0 the carton keeps the packing it was made with. With a size, one outer holds one
        // inner of that many pieces, so a size of 2 lets a pick by inners take 2 pieces at a time.
        if (innerPieces) {
            carton->SetInnersPerOuter(1);
            carton->SetInnerPieces(innerPieces);
        }
        pallet->AddCartonToStock(carton);
        return pallet;
    }
    // Links both directions by hand, without asking the parent whether it accepts the load. The
    // load goes to the tail, so the order of the calls is the order of the child list, which the
    // tests on barcodes and on the last carried loads depend on.
    static void PutOn(CGLElement* parent, CGLElement* load) {
        load->SetParent(parent);
        parent->GetChildList()->AddTail(load);
    }
    // The message is allocated here and left in the worker's queue; a test that empties the queue
    // itself has to delete what it takes out. Arguments that are not listed are absent from the
    // message, which differs from passing an empty string.
    static CMessage* Instruction(CGLInstructionListMan* w, const char* keyword, const Args& args) {
        auto* m = new CMessage;
        m->SetCommand(keyword);
        for (const auto& [name, value] : args) m->SetString(name, value);
        w->GetInstructions().AddTail(m);
        return m;
    }
    // Dispatches the one queued instruction; true when the worker was sent off.
    static bool Start(CGLInstructionListMan* w) { return w->DispatchNextInstruction(1.0f) == 1; }
    // Works for the worker and for loads alike: on a worker it reads the cell it was sent to, on a
    // load the cell it was marked with.
    static std::vector<int> Cell(CGLElement* e) { return {e->GetBank(), e->GetBay(), e->GetLevel()}; }
    // The text expected when an instruction is refused at its start, with the keyword in brackets.
    // The device name is fixed, so it fits only a worker called W1.
    std::string Failure(const char* keyword) {
        return std::string("DEVICE ERROR:W1\n下列原因停止模拟。\n\n不能正常执行命令(") + keyword + ")。";
    }
    // The same heading as a refusal, but followed by a reason in place of the keyword; the arrival
    // half stops the run with this form.
    std::string Stop(const char* text) { return std::string("DEVICE ERROR:W1\n下列原因停止模拟。\n\n") + text; }
    // The remaining time is passed by reference and dropped afterwards. The result is the step
    // code the tests compare: here 6 comes with a transfer that ran to its end, 5 with a section
    // that holds its loads back, and 3 with too few pieces.
    static int StepTransfer(CGLInstructionListMan* w) {
        float remaining = 0.1f;
        return w->StepTransfer(remaining, FALSE);
    }
};

// ---- Start halves -----------------------------------------------------------------------------------

TEST_F(StockPickupDeliverTest, LocationPickupsWalkToTheCellOrAreRefusedWithALoadInHand) {
    AddStock("STOCK_00001");
    AddStock("STOCKA");
    // A device that exists but is no stock: REPLENISH_SUPPLY finds the name and must still be
    // refused.
    AddNamed(new CGLConveyer, "CV");
    CGLInstructionListMan* w = AddWorker("W1");
    // PICKUP_RACK_LOCATION is queued without arguments and reads this script variable. Its first
    // three parts give cell 1, 2, 3, and the rest, STOCK-A, leads to the stock named STOCKA.
    w->GetParameters().SetString("Location", "01-02-03-STOCK-A");
    struct Case {
        const char* keyword;
        Args args;
        bool holding;
        bool started;
        int count;  // -1: not looked at
        const char* target;
        std::vector<int> cell;
    };
    const std::vector<int> cell123{1, 2, 3};
    // A Count of "0" is taken as 1, while "4" is kept. A load in hand does not hinder
    // PICKUP_LOCATION or GO_TO_LOCATION, but it refuses the two LOAD_LOCATION forms,
    // PICKUP_RACK_LOCATION and a BARA_ON_PALLET stock pick. A location may also carry the stock
    // name in front: STOCK_00001-01-05-02 gives cell 1, 5, 2.
    const Case cases[] = {
        {"PICKUP_LOCATION", {{"Device", "STOCK_00001"}, {"Location", "01-02-03"}, {"Count", "0"}}, false, true, 1,
         "STOCK_00001", cell123},
        {"PICKUP_LOCATION", {{"Device", "STOCK_00001"}, {"Location", "01-02-03"}, {"Count", "4"}}, true, true, 4,
         "STOCK_00001", cell123},
        {"LOAD_LOCATION", {{"Device", "STOCK_00001"}, {"Location", "01-02-03"}}, false, true, -1, "STOCK_00001",
         cell123},
        {"LOAD_LOCATION", {{"Device", "STOCK_00001"}, {"Location", "01-02-03"}}, true, false, -1, nullptr, {}},
        {"LOAD_LOCATION_WITH_TIME_LOG", {{"Device", "STOCK_00001"}, {"Location", "01-02-03"}}, true, false, -1,
         nullptr, {}},
        {"PICKUP_RACK_LOCATION", {}, false, true, -1, "STOCKA", cell123},
        {"PICKUP_RACK_LOCATION", {}, true, false, -1, nullptr, {}},
        {"GO_TO_LOCATION", {{"Device", "STOCK_00001"}, {"Location", "01-04-02"}}, true, true, -1, "STOCK_00001",
         {1, 4, 2}},
        {"GO_TO_LOCATION", {{"Device", "NOWHERE"}, {"Location", "01-04-02"}}, false, false, -1, nullptr, {}},
        {"REPLENISH_SUPPLY", {{"Device", "CV"}, {"Location", "01-02-03"}}, false, false, -1, nullptr, {}},
        {"PICKUP_STOCK_EX1", {{"Device", "STOCK_00001"}, {"Location", "STOCK_00001-01-05-02"}}, false, true, -1,
         "STOCK_00001", {1, 5, 2}},
        {"PICKUP_STOCK", {{"Device", "STOCK_00001"}, {"Location", "01-02-03"}, {"RequestCount", "6"}}, false, true,
         6, "STOCK_00001", cell123},
        {"PICKUP_STOCK", {{"Device", "STOCK_00001"}, {"Location", "01-02-03"}, {"PickingType", "BARA_ON_PALLET"}},
         true, false, -1, nullptr, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.keyword) + (k.holding ? " holding" : ""));
        // Drops the message of an earlier refused row, so that boxes.back() below can only come
        // from this one.
        boxes.clear();
        CGLBox* held = k.holding ? NewBox("H") : nullptr;
        if (held) w->TakeIntoHand(held, 1);
        Instruction(w, k.keyword, k.args);
        ASSERT_EQ(Start(w), k.started);
        if (k.started) {
            // State 2 is what a started instruction leaves behind; the arrival tests go on from
            // here by setting 4.
            EXPECT_EQ(w->m_nState, 2);
            EXPECT_EQ(w->m_strTargetName, k.target);
            EXPECT_EQ(Cell(w), k.cell);
            if (k.count != -1) {
                EXPECT_EQ(w->m_nCount, k.count);
            }
        } else {
            ASSERT_FALSE(boxes.empty());
            EXPECT_EQ(boxes.back(), Failure(k.keyword));
        }
        // Called after a refusal too, so that the next row starts from a worker without a current
        // instruction. The hand is emptied before the held box leaves the document, or the worker
        // would keep pointing at it.
        w->EndInstruction();
        w->SetLoad(nullptr);
        if (held) doc.RemoveElement(held, TRUE);
    }

    // The stock log line of the time-logged stock pick-up grows only once something began it.
    for (const char* before : {"", "L"}) {
        SCOPED_TRACE(before);
        w->m_strStockLogLine = before;
        Instruction(w, "PICKUP_STOCK_EX1_WITH_TIME_LOG",
                    {{"Device", "STOCK_00001"}, {"Location", "STOCK_00001-01-05-02"}, {"Time", "1"}});
        ASSERT_TRUE(Start(w));
        // Starting from "L", the device and the location are appended with commas. Starting from
        // an empty line nothing is added, yet the pick itself is marked in both rounds.
        EXPECT_EQ(w->m_strStockLogLine, *before ? "L,STOCK_00001,STOCK_00001-01-05-02" : "");
        EXPECT_EQ(w->m_bStockExPick, 1);
        w->EndInstruction();
    }

    // "Test" 1 marks the load pick-up as a test.
    Instruction(w, "LOAD_LOCATION", {{"Device", "STOCK_00001"}, {"Location", "01-02-03"}, {"Test", "1"}});
    ASSERT_TRUE(Start(w));
    // Masked, because other bits of the flags may be set as well.
    EXPECT_EQ(w->m_nExecFlags & 0x08, 0x08);
}

TEST_F(StockPickupDeliverTest, AReplenishmentLogsTheStocksShortNameWithTheLocationAndTheProduct) {
    AddStock("STOCK03");
    CGLInstructionListMan* w = AddWorker("W1");
    w->SetJobManagerName("JM");
    Instruction(w, "REPLENISH_SUPPLY_WITH_TIME_LOG",
                {{"Device", "STOCK03"}, {"Location", "01-02-03"}, {"ProductCode", "PX"}, {"Time", "2.5"},
                 {"LogNum", "N"}, {"LogMes", "M"}});
    ASSERT_TRUE(Start(w));
    // The parts are LogNum, LogMes, the worker's job manager, the device, the location and the
    // product. The location gets the stock name without its leading STOCK in front: STOCK03 and
    // 01-02-03 give 03-01-02-03.
    EXPECT_EQ(w->m_strPickupLogLine, "N,M,JM,STOCK03,03-01-02-03,PX");
    EXPECT_EQ(Cell(w), (std::vector<int>{1, 2, 3}));
    // The instruction names no count, so one is assumed.
    EXPECT_EQ(w->m_nCount, 1);
    EXPECT_EQ(w->m_strProductCode, "PX");
    EXPECT_FLOAT_EQ(w->m_fWaitTime, 2.5f);
    EXPECT_EQ(w->m_nEndFlag & 1, 1);
    EXPECT_EQ(w->m_nState, 2);
}

TEST_F(StockPickupDeliverTest, ProductPickupsTakeTheirPickTimeFromTheProductMaster) {
    AddStock("STOCK_00001");
    auto* record = new CProductMaster;
    // The first argument is the pack unit, 1 for inner. The 1.5 seconds under 0 apply in either
    // penalty mode, while the 0.5 under 2 is added only with penalty mode 1. No time is set for
    // unit 0, the loose pieces.
    record->SetUnitTime(1, 0, 1.5f);
    record->SetUnitTime(1, 2, 0.5f);
    ASSERT_TRUE(doc.GetProductMasterDB()->AddProductMaster("PX", record));
    CGLInstructionListMan* w = AddWorker("W1");
    struct Case {
        const char* product;
        const char* style;
        int penaltyMode;
        const char* level;
        float seconds;
        int unit, toLevel;
    };
    // Row two adds 1.5 and 0.5 to 2.0 seconds and shows that the style is read without regard to
    // case. The count of 4 does not multiply the time. An unknown product still starts, with no
    // pick time. Level "1" is stored as 0, other levels as written.
    const Case cases[] = {
        {"PX", "inner", 0, "1", 1.5f, 1, 0},
        {"PX", "Inner", 1, "3", 2.0f, 1, 3},
        {"PX", "bara", 0, "2", 0.0f, 0, 2},
        {"UNKNOWN", "inner", 1, "0", 0.0f, 1, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.product) + " " + k.style);
        // Must be set before the dispatch, because the pick time is worked out when the
        // instruction starts and not on arrival.
        w->SetPickingPenaltyMode(k.penaltyMode);
        Instruction(w, "PICKUP_LOCATION2",
                    {{"Device", "STOCK_00001"}, {"Location", "STOCK_00001-01-03-02"}, {"Product", k.product},
                     {"Style", k.style}, {"Count", "4"}, {"DestBarcode", "D"}, {"Level", k.level}});
        ASSERT_TRUE(Start(w));
        EXPECT_FLOAT_EQ(w->m_fWaitTime, k.seconds);
        EXPECT_EQ(w->m_nPackUnit, k.unit);
        EXPECT_EQ(w->m_nToChildLevel, k.toLevel);
        EXPECT_EQ(w->m_strBarcode, "D");
        EXPECT_EQ(Cell(w), (std::vector<int>{1, 3, 2}));
        EXPECT_EQ(w->m_nState, 2);
        w->EndInstruction();
    }
}

// ---- Arrival halves ---------------------------------------------------------------------------------

TEST_F(StockPickupDeliverTest, ADepalletizingPickupTakesThePiecesOrPutsTooFewBackAndFails) {
    auto* station = AddNamed(new CGLConveyer, "DEPAL");
    auto* section = AddNamed(new CGLIOSection2, "DEPAL_OUT");
    // The instruction names the section, but the pallets lie on the conveyor that is its parent,
    // so the pick has to go through this link to reach them.
    section->SetParent(station);
    // Holds the same product and comes first in the list. A pick that ignored the barcode would
    // take from here and leave the counts of PB unchanged.
    PutOn(station, NewPalletOf("OTHER", "PX", 10));
    CGLPalletOfBara* pallet = NewPalletOf("PB", "PX", 3);
    PutOn(station, pallet);
    CGLInstructionListMan* w = AddWorker("W1");
    struct Case {
        const char* count;
        int step;
        int leftOnPallet;
    };
    // Asking for 5 of 3 pieces fails with step 3, and the pallet still has its 3. Asking for 2
    // succeeds with step 6 and leaves 1. EndInstruction is not called in between, so the second
    // pick also shows that the failure leaves the worker able to take an instruction.
    for (const Case& k : {Case{"5", 3, 3}, Case{"2", 6, 1}}) {
        SCOPED_TRACE(k.count);
        Instruction(w, "PICKUP_FOR_DEPALLETIZING",
                    {{"Device", "DEPAL_OUT"}, {"Barcode", "PB"}, {"Count", k.count}, {"ProductID", "PX"},
                     {"Style", "bara"}});
        ASSERT_TRUE(Start(w));
        EXPECT_EQ(w->GetBarcode(), "PB");
        w->m_nState = 4;
        EXPECT_EQ(StepTransfer(w), k.step);
        EXPECT_EQ(pallet->SumChildProducts("PX", ""), k.leftOnPallet);
    }
    auto* carton = DynamicDownCast<CGLBoxOfCarton>(w->GetLoad());
    ASSERT_NE(carton, nullptr);
    EXPECT_EQ(carton->GetItemCount(), 2);
    EXPECT_EQ(w->m_nState, 5);
}

TEST_F(StockPickupDeliverTest, ALocationPickupWithoutItsDestinationOrRefusedStopsTheRun) {
    CGLStock* stock = AddStock("STOCK_00001");
    CGLInstructionListMan* w = AddWorker("W1");
    struct Case {
        const char* level;
        bool holding;
        const char* stop;
    };
    // In the first row the hand already holds a box, and the pick is refused with the text about
    // the pallet's load, although 2 pieces are fewer than the 6 stored. In the second row the
    // worker carries nothing at level 2 that could receive the pieces, so the command is reported
    // as incomplete.
    const Case cases[] = {
        {"1", true, "拣选数超过了托盘的装载数。"},
        {"2", false, "命令指定不完整。"},
    };
    // Picks make their cartons in the product master.
    ASSERT_TRUE(doc.GetProductMasterDB()->AddProductMaster("PX", new CProductMaster));
    for (const Case& k : cases) {
        SCOPED_TRACE(k.level);
        boxes.clear();
        auto* rack = DynamicDownCast<CGLRack>(stock->FindRackByBankBay(1, 2));
        ASSERT_NE(rack, nullptr);
        CGLPalletOfBara* source = NewPalletOf("S", "PX", 6);
        source->SetBankBayLevel(1, 2, 1);
        ASSERT_EQ(rack->PlaceLoadAt(source, 2, 1, 1000, 1000), 1);
        CGLBox* held = k.holding ? NewBox("H") : nullptr;
        if (held) w->TakeIntoHand(held, 1);
        Instruction(w, "PICKUP_LOCATION2",
                    {{"Device", "STOCK_00001"}, {"Location", "01-02-01"}, {"Product", "PX"}, {"Style", "bara"},
                     {"Count", "2"}, {"DestBarcode", "D"}, {"Level", k.level}});
        ASSERT_TRUE(Start(w));
        // Both rows start normally; the missing destination and the refusal show up only on
        // arrival.
        EXPECT_EQ(w->m_nToChildLevel, std::string(k.level) == "1" ? 0 : 2);
        w->m_nState = 4;
        StepTransfer(w);
        ASSERT_FALSE(boxes.empty());
        EXPECT_EQ(boxes.back(), Stop(k.stop));
        w->EndInstruction();
        w->SetLoad(nullptr);
        if (held) doc.RemoveElement(held, TRUE);
    }
}

// Each take is in the order record's picking pattern, whatever pack unit an earlier instruction left
// with the worker.
TEST_F(StockPickupDeliverTest, AnOrderPickupAtASectionTakesAgainOnEachSubStepUntilTheCountIsReached) {
    struct Case {
        int style;           // of the order record
        int leftPackUnit;    // left with the worker by an earlier instruction
        std::vector<int> picked;  // the destination's pieces after each take
    };
    // Style 1 takes by inners of 2, so a count of 5 is reached as 2, 4 and then 5, the last take
    // being a single piece. Style 0 takes loose pieces and needs one take. The pack unit left over
    // is the opposite of the style in both rows, so using it would give the wrong sequence.
    for (const Case& c : {Case{1, 0, {2, 4, 5}}, Case{0, 1, {5}}}) {
        SCOPED_TRACE(c.style);
        auto* section = AddNamed(new CGLIOSection2, "IO1");
        PutOn(section, NewPalletOf("SRC", "PX", 10, 2));
        CGLInstructionListMan* w = AddWorker("W1");
        // The destination: a pallet "DEST" on the carrier the worker carries.
        CGLBox* carrier = NewBox("CARRIER");
        PutOn(w, carrier);
        // Starts with a piece of another product, so the sum for PX begins at 0. It lies two
        // levels below the worker, under CARRIER, which is what Level "2" in the instruction
        // refers to.
        CGLPalletOfBara* dest = NewPalletOf("DEST", "OTHER", 1);
        PutOn(carrier, dest);
        auto* order = new COrderData;
        order->SetProductID("PX");
        order->SetDestination("D9");
        order->SetStyle(c.style);
        // The parameters own the record from here on; the local pointer must not be used once the
        // variable is set again below.
        w->GetParameters().SetObject("@order", order);
        w->m_strPickingType = "inner";
        w->m_nPackUnit = c.leftPackUnit;
        Instruction(w, "PICKUP_XML_FROM_IOSECTION",
                    {{"Device", "IO1"}, {"XMLData", "@order"}, {"Count", "5"}, {"DestBarcode", "DEST"}, {"Level", "2"}});
        ASSERT_TRUE(Start(w));
        EXPECT_EQ(w->m_strProductCode, "PX");
        // Another record takes the variable's place (the first one is freed): the pick goes on with
        // the record it started with.
        w->GetParameters().SetObject("@order", new COrderData);

        // Set once, before the loop: the worker has to stay in state 4 by itself between takes and
        // leave it only when the count is reached.
        w->m_nState = 4;
        for (int picked : c.picked) {
            SCOPED_TRACE(picked);
            EXPECT_EQ(w->m_nState, 4);
            StepTransfer(w);
            EXPECT_EQ(dest->SumChildProducts("PX", ""), picked);
        }
        EXPECT_NE(w->m_nState, 4);
        EXPECT_TRUE(boxes.empty());

        // A variable without an order record: refused.
        Instruction(w, "PICKUP_XML_FROM_IOSECTION", {{"Device", "IO1"}, {"XMLData", "@none"}, {"Count", "5"}});
        EXPECT_FALSE(Start(w));
        ASSERT_FALSE(boxes.empty());
        EXPECT_EQ(boxes.back(), Failure("PICKUP_XML_FROM_IOSECTION"));
        boxes.clear();
        w->EndInstruction();
        w->SetLoad(nullptr);
        // The carrier is taken off the worker before the worker is removed. Section and worker go
        // because the next row creates new ones under the same names.
        w->GetChildList()->RemoveAll();
        doc.RemoveElement(w, TRUE);
        doc.RemoveElement(section, TRUE);
    }
}

TEST_F(StockPickupDeliverTest, ASectionPickupTakesFromThePalletOfItsBarcodeOnlyWhileTheSectionOffersIt) {
    auto* section = AddNamed(new CGLIOSection2, "IO1");
    // A pallet with the same product ahead of the wanted one, so that taking the first match would
    // leave B7 at 10 pieces.
    PutOn(section, NewPalletOf("OTHER", "PX", 10));
    CGLPalletOfBara* pallet = NewPalletOf("B7", "PX", 10);
    PutOn(section, pallet);
    CGLInstructionListMan* w = AddWorker("W1");
    Instruction(w, "PICKUP_FROM_IOSECTION",
                {{"Device", "IO1"}, {"BarCode", "B7"}, {"Product", "PX"}, {"Style", "bara"}, {"Count", "3"},
                 {"Level", "1"}});
    ASSERT_TRUE(Start(w));
    EXPECT_EQ(w->m_strBarcode, "B7");
    EXPECT_EQ(w->m_nToChildLevel, 0);
    // Set by the instruction that marks the next picked carton, just before the pick-up.
    w->m_strPrePickingMemoKey = "NOTE";
    w->m_strPrePickingMemoValue = "fragile";
    w->m_nState = 4;

    section->SetState(CGLIOSection2::WaitCrane);  // the section keeps its loads for the crane
    EXPECT_EQ(StepTransfer(w), 5);
    // The instruction stays in its arrival state with nothing taken, so the next step tries again
    // without a new dispatch.
    EXPECT_EQ(w->m_nState, 4);
    EXPECT_EQ(pallet->SumChildProducts("PX", ""), 10);

    section->SetState(CGLIOSection2::Idle);
    EXPECT_EQ(StepTransfer(w), 6);
    EXPECT_EQ(w->m_nState, 5);
    EXPECT_EQ(pallet->SumChildProducts("PX", ""), 7);
    auto* carton = DynamicDownCast<CGLBoxOfCarton>(w->GetLoad());
    ASSERT_NE(carton, nullptr);
    EXPECT_EQ(carton->GetItemCount(), 3);
    CString note;
    carton->GetAttribute(0, "NOTE", &note);
    EXPECT_EQ(note, "fragile");
    EXPECT_TRUE(boxes.empty());

    // The memo belongs to the one pick-up.
    w->EndInstruction();
    EXPECT_TRUE(w->m_strPrePickingMemoKey.IsEmpty());
}

// ---- Deliveries -------------------------------------------------------------------------------------

TEST_F(StockPickupDeliverTest, AContentsDeliveryGivesTheCellToTheLastCarriedLoads) {
    AddStock("STOCKA");
    CGLInstructionListMan* w = AddWorker("W1");
    struct Case {
        const char* count;
        std::vector<bool> marked;
    };
    // With L1, L2 and L3 carried, a count of 2 marks L2 and L3. An empty count is taken as 1 and
    // marks L3, and 5 is more than there are, so every load is marked.
    const Case cases[] = {{"2", {false, true, true}}, {"", {false, false, true}}, {"5", {true, true, true}}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.count);
        std::vector<CGLBox*> loads;
        for (const char* barcode : {"L1", "L2", "L3"}) {
            loads.push_back(NewBox(barcode));
            PutOn(w, loads.back());
        }
        // No Device is given; the cell 1, 2, 3 is read from the part of the location after the
        // leading A.
        Instruction(w, "DELIVER_CONTENTS_LOCATION", {{"Location", "A-01-02-03"}, {"Count", k.count}});
        ASSERT_TRUE(Start(w));
        const std::vector<int> marked{1, 2, 3}, unmarked{0, 0, 0};
        for (size_t i = 0; i < loads.size(); ++i) EXPECT_EQ(Cell(loads[i]), k.marked[i] ? marked : unmarked) << i;
        EXPECT_EQ(Cell(w), (std::vector<int>{1, 2, 3}));
        w->EndInstruction();
        for (CGLBox* load : loads) {
            // Both removals are needed: a load left in the child list would count among the last
            // carried loads of the next row.
            w->GetChildList()->RemoveValue(load);
            doc.RemoveElement(load, TRUE);
        }
    }
}

TEST_F(StockPickupDeliverTest, ALastOneDeliveryUsesThePreviousCellOrFirstTheStocksDefault) {
    AddStock("STOCK_00001");
    CGLInstructionListMan* w = AddWorker("W1");
    struct Case {
        const char* location;
        std::vector<int> cell;
    };
    const Case cases[] = {
        {"00-00-00", {1, 1, 1}},              // the first time: the stock's default cell
        {"STOCK_00001-01-04-02", {1, 4, 2}},  // cut to its last eight characters
        {"00-00-00", {1, 4, 2}},              // the previous such cell
    };
    CGLBox* load = NewBox("L");
    PutOn(w, load);
    // The rows build on each other and must keep their order and share one worker: the third finds
    // the cell that the second left, which EndInstruction does not clear.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.location);
        Instruction(w, "DELIVER_LOCATION_CHECK_LAST_ONE", {{"Device", "STOCK_00001"}, {"Location", k.location}});
        ASSERT_TRUE(Start(w));
        EXPECT_EQ(Cell(w), k.cell);
        // The carried load is given the cell at the start, before the worker has arrived.
        EXPECT_EQ(Cell(load), k.cell);
        w->EndInstruction();
    }
}

TEST_F(StockPickupDeliverTest, ACartonUnderItsShippingNumberGoesToAConveyorByTheNextDeliver) {
    auto* conveyor = AddNamed(new CGLConveyer, "CV");
    CGLInstructionListMan* w = AddWorker("W1");
    CGLPalletOfBara* pallet = NewPalletOf("P", "PX", 10);
    w->TakeIntoHand(pallet, 1);
    PutOn(w, NewBox("EARLIER"));
    Instruction(w, "DELIVER_PRODUCT_WITH_SHIPPING_NO_FROM_PALLET",
                {{"Device", "CV"}, {"Location", "00-00-00"}, {"ShippingNo", "S1"}, {"CartonType", "bara"},
                 {"ProductInfo", "PX"}, {"ShippingCount", "3"}});
    Instruction(w, "WAIT", {{"Seconds", "1"}});
    EXPECT_FALSE(Start(w));  // nothing walks yet
    // The carton is cut from the pallet during the dispatch and goes to the head of the list, in
    // front of the load carried earlier.
    auto* carton = DynamicDownCast<CGLBoxOfCarton>(w->GetChildList()->GetHead());
    ASSERT_NE(carton, nullptr);
    EXPECT_EQ(carton->GetBarcode(), "S1");
    EXPECT_EQ(carton->GetItemCount(), 3);
    EXPECT_EQ(pallet->SumChildProducts("PX", ""), 7);
    // The handled instruction has left the queue and a DELIVER has been put in front of the WAIT,
    // so 2 remain and the carton is delivered before anything else queued.
    ASSERT_EQ(w->GetInstructions().GetCount(), 2);
    auto* next = static_cast<CMessage*>(w->GetInstructions().GetHead());
    EXPECT_EQ(next->GetCommand(), "DELIVER");
    EXPECT_EQ(next->GetString("Device"), conveyor->GetName());

    // Not a pallet of loose goods in hand: refused.
    w->SetLoad(nullptr);
    w->GetChildList()->RemoveAll();
    PutOn(w, NewBox("B"));
    while (!w->GetInstructions().IsEmpty()) delete static_cast<CMessage*>(w->GetInstructions().RemoveHead());
    Instruction(w, "DELIVER_PRODUCT_WITH_SHIPPING_NO_FROM_PALLET",
                {{"Device", "CV"}, {"ShippingNo", "S2"}, {"ProductInfo", "PX"}, {"ShippingCount", "1"}});
    EXPECT_FALSE(Start(w));
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back(), Failure("DELIVER_PRODUCT_WITH_SHIPPING_NO_FROM_PALLET"));
}

// A cell that refuses the carton leaves a retry of the delivery first in the queue, with every
// argument of the carton; the retry delivers the carton the worker still carries, so the pallet
// gives the shipping count once.
TEST_F(StockPickupDeliverTest, ARefusedShippingCartonIsRetriedWithAllItsArgumentsAndDeliveredOnce) {
    AddStock("STOCK_00001");
    // The fixture names the rack after its stock, with RACK_ in front.
    auto* rack = DynamicDownCast<CGLRack>(doc.FindElementByName("RACK_STOCK_00001"));
    ASSERT_NE(rack, nullptr);
    CGLInstructionListMan* w = AddWorker("W1");
    CGLPalletOfBara* pallet = NewPalletOf("P", "PX", 10);
    w->TakeIntoHand(pallet, 1);
    const Args args = {{"Device", "STOCK_00001"}, {"Location", "01-02-01"}, {"ShippingNo", "S1"},
                       {"CartonType", "bara"},    {"ProductInfo", "PX"},    {"ShippingCount", "3"}};
    Instruction(w, "DELIVER_PRODUCT_WITH_SHIPPING_NO_FROM_PALLET", args);
    ASSERT_TRUE(Start(w));
    auto* carton = DynamicDownCast<CGLBoxOfCarton>(w->GetChildList()->GetHead());
    ASSERT_NE(carton, nullptr);
    // The 3 pieces leave the pallet when the instruction starts, 10 becoming 7, so the refusal
    // below comes after they were taken.
    EXPECT_EQ(pallet->SumChildProducts("PX", ""), 7);

    // The empty cell of a rack that makes no pallets refuses the carton.
    w->m_nState = 4;
    // The step ends with the same code as a completed transfer; the refusal shows in the queued
    // retry and in the carton still being carried.
    EXPECT_EQ(StepTransfer(w), 6);
    ASSERT_EQ(w->GetInstructions().GetCount(), 1);
    auto* retry = static_cast<CMessage*>(w->GetInstructions().GetHead());
    EXPECT_EQ(retry->GetCommand(), "DELIVER_PRODUCT_WITH_SHIPPING_NO_FROM_PALLET");
    // The location is written anew from the cell numbers, without leading zeros: 01-02-01 comes
    // back as 1-2-1 and means the same cell.
    const Args expected = {{"Device", "STOCK_00001"}, {"Location", "1-2-1"}, {"ShippingNo", "S1"},
                           {"CartonType", "bara"},    {"ProductInfo", "PX"}, {"ShippingCount", "3"}};
    for (const auto& [name, value] : expected) EXPECT_EQ(retry->GetString(name), value) << name;
    EXPECT_EQ(w->GetChildList()->GetHead(), carton);
    w->EndInstruction();

    // Now the rack makes a pallet in the cell: the retry runs through and stores the same carton.
    rack->SetAutoPalletGeneration(1);
    StartRun(0.0625);
    // Both conditions are needed, because a dispatched instruction has left the queue while the
    // worker is still carrying it out. The limit of 4000 ticks ends the loop if the delivery never
    // completes, and the checks below then fail.
    for (int i = 0; i < 4000 && !(w->GetInstructions().IsEmpty() && w->m_strCommand.IsEmpty()); ++i) doc.Tick(0.0);
    EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : boxes.back());
    EXPECT_TRUE(w->GetInstructions().IsEmpty());
    EXPECT_TRUE(w->GetChildList()->IsEmpty());
    // Still 7: a retry that cut a new carton would have brought the pallet down to 4.
    EXPECT_EQ(pallet->SumChildProducts("PX", ""), 7);
    EXPECT_NE(carton->GetParent(), w);
    EXPECT_EQ(Cell(carton), (std::vector<int>{1, 2, 1}));
}

}  // namespace
