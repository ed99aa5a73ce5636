// Product-code picks at a temporary-placement area run through the worker's instruction: the
// picked cases go onto the carried cart with the instruction's destination (and case barcode), the
// return record lands in the script's variable, and an area without the product fails. A delivery
// by product code fills the cases of a stock cell from the carried cases; a pick from a stock goes
// from cell to cell holding the product.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devices/buffers/GLKarioki.h"
#include "devices/loads/boxes/GLBoxOfCarton.h"
#include "devices/loads/pallets/GLOricon.h"
#include "devices/loads/pallets/GLPallet.h"
#include "devices/loads/pallets/GLPalletOfBara.h"
#include "devices/storage/racks/GLRack.h"
#include "devices/storage/stocks/GLStock.h"
#include "logic/picking/PickingReturnInfo.h"
#include "worker/GLInstructionListMan.h"
#include "worker/WorkerTestSupport.h"

namespace {

class ProductCodePickTest : public WorkerRunFixture {
protected:
    CGLInstructionListMan* w = nullptr;
    CGLKarioki* area = nullptr;
    CGLPallet* cart = nullptr;

    void SetUp() override {
        WorkerRunFixture::SetUp();
        w = AddWorker("W1");
        area = new CGLKarioki(0.0f, 0.0f, 0.0f, "KARIOKI_00001", ++number, &doc);
        doc.AddElement(area, TRUE);
        area->SetDimensions(10.0f, 3.0f, 10.0f);
        area->SetupArrange();
        area->SetWorkArea("WB");
        cart = AddLoad<CGLPallet>("CART", "CART");
        cart->SetDimensions(1.2f, 1.2f, 0.2f);
        w->TakeIntoHand(cart, 1);
    }
    // A folding container of the area holding n pieces of the item, full at 6.
    CGLOricon* AreaCase(const char* item, int n) {
        auto* oricon = AddLoad<CGLOricon>("ORICON", "");
        oricon->SetDimensions(0.3f, 0.3f, 0.3f);
        auto* carton = static_cast<CGLBoxOfCarton*>(doc.CreateBoxOfCarton());
        carton->SetDimensions(0.2f, 0.2f, 0.2f);
        carton->SetProductCode(item);
        carton->SetQuantity(n);
        carton->SetInnerPieces(3);
        carton->SetInnersPerOuter(2);
        oricon->AcceptLoad(carton);
        EXPECT_TRUE(area->AcceptLoad(oricon));
        return oricon;
    }
    // Runs the instruction's completion; the state it leaves (5: picked, walking back).
    int Pick(const char* keyword, const char* destination, const char* caseBarcode = "") {
        Queue(w, keyword,
              {{"Device", "KARIOKI_00001"}, {"PickingType", "HASUU_CASE_WITH_RETURN"}, {"SyouhinCode", "X"},
               {"BaraCount", "13"}, {"ToChildLevel", "1"}, {"ReturnInfo", "@ret"}, {"DestDevice", destination},
               {"CaseBarCode", caseBarcode}});
        EXPECT_EQ(w->DispatchNextInstruction(1.0f), 1);
        w->m_nState = 4;
        float remaining = 0.1f;
        w->StepTransfer(remaining, FALSE);
        const int state = w->m_nState;
        w->EndInstruction();
        return state;
    }
    // A case of barcode C with the limit, holding one piece of X.
    CGLOricon* CellCase(int limit) {
        auto* box = AddLoad<CGLOricon>("C", "C");
        box->SetDimensions(0.3f, 0.3f, 0.3f);
        box->SetLimit(limit);
        auto* carton = static_cast<CGLBoxOfCarton*>(doc.CreateBoxOfCarton());
        carton->SetProductCode("X");
        carton->SetQuantity(1);
        box->AcceptLoad(carton);
        return box;
    }
    // A hansou-kigu H stored in the stock's cell (1, bay, 1) as a crane stores it: its cell's place,
    // its status value 0.
    CGLPallet* StoredCarrier(CGLStock* stock, int bay) {
        auto* rack = DynamicDownCast<CGLRack>(stock->FindRackByBankBay(1, bay));
        auto* carrier = AddLoad<CGLPallet>("H", "H");
        carrier->SetDimensions(1.2f, 1.2f, 0.2f);
        EXPECT_EQ(rack ? rack->PlaceLoadAt(carrier, bay, 1, 1000, 1000) : 0, 1);
        carrier->SetBankBayLevel(1, bay, 1);
        carrier->SetStatusValue(0);
        return carrier;
    }
    // The worker's carried case W with the pieces of X.
    CGLOricon* CarriedCase(int n) {
        auto* carried = AddLoad<CGLOricon>("W", "W");
        carried->SetDimensions(0.3f, 0.3f, 0.3f);
        auto* pieces = static_cast<CGLBoxOfCarton*>(doc.CreateBoxOfCarton());
        pieces->SetProductCode("X");
        pieces->SetQuantity(n);
        carried->AcceptLoad(pieces);
        carried->SetParent(w);
        w->GetChildList()->AddTail(carried);
        return carried;
    }
    static int Pieces(CGLOricon* box, const char* item) {
        int n = 0;
        box->CountProduct(item, n);
        return n;
    }
    std::vector<CGLElement*> OnCart() const {
        std::vector<CGLElement*> out;
        for (CObject* o : *cart->GetChildList()) out.push_back(static_cast<CGLElement*>(o));
        return out;
    }
};

}  // namespace

TEST_F(ProductCodePickTest, FractionCasesGoOntoTheCartWithTheDestinationAndTheReturnRecord) {
    CGLOricon* five = AreaCase("X", 5);
    CGLOricon* sixA = AreaCase("X", 6);
    CGLOricon* sixB = AreaCase("X", 6);
    five->SetPickState(1);
    ASSERT_EQ(Pick("PICKUP_BY_SYOUHIN_CODE", "D9"), 5);
    EXPECT_EQ(OnCart(), (std::vector<CGLElement*>{five, sixA, sixB}));
    for (CGLElement* c : OnCart()) {
        EXPECT_EQ(c->GetParent(), cart);
        EXPECT_EQ(c->GetPickState(), 0);
        EXPECT_EQ(c->GetDestination(), "D9");
        EXPECT_EQ(c->GetBarcode(), "");
    }
    auto* record = DynamicDownCast<CPickingReturnInfo>(w->GetParameters().GetObject("@ret"));
    ASSERT_NE(record, nullptr);
    CString device, location, barcode, item;
    int picked = 0, excess = 0;
    record->GetValues(device, location, barcode, item, picked, excess);
    EXPECT_EQ(std::vector<std::string>({device.str(), location.str(), barcode.str(), item.str()}),
              std::vector<std::string>({"KARIOKI_00001", "WB-00-00-00", "", "X"}));
    EXPECT_EQ(picked, 6);
    EXPECT_EQ(excess, 4);
}

TEST_F(ProductCodePickTest, TheSecondFormAlsoGivesTheCaseBarcodeAndUnknownKeepsTheDestination) {
    for (CGLOricon* c : {AreaCase("X", 5), AreaCase("X", 6), AreaCase("X", 6)}) c->SetDestination("OLD");
    ASSERT_EQ(Pick("PICKUP_BY_SYOUHIN_CODE2", "UNKNOWN", "CB7"), 5);
    ASSERT_EQ(OnCart().size(), 3u);
    for (CGLElement* c : OnCart()) {
        EXPECT_EQ(c->GetDestination(), "OLD");
        EXPECT_EQ(c->GetBarcode(), "CB7");
    }
}

TEST_F(ProductCodePickTest, AnAreaWithoutTheProductFailsTheInstruction) {
    AreaCase("Y", 6);
    EXPECT_NE(Pick("PICKUP_BY_SYOUHIN_CODE", "D9"), 5);
    EXPECT_TRUE(OnCart().empty());
    EXPECT_EQ(area->GetRealLoadCount(), 1);
}

// The third form picks loose pieces; with AUTO_GEN what the area lacks is made up, and all of it
// is spread over the target's cases of the case barcode.
TEST_F(ProductCodePickTest, TheThirdFormMakesUpTheShortageOfLoosePiecesIntoTheCaseOfTheBarcode) {
    CGLOricon* areaCase = AreaCase("X", 4);
    auto* into = AddLoad<CGLOricon>("K", "K");
    into->SetDimensions(0.6f, 0.4f, 0.3f);
    into->SetLimit(20);
    ASSERT_TRUE(area->AcceptLoad(into));
    Queue(w, "PICKUP_BY_SYOUHIN_CODE3",
          {{"Device", "KARIOKI_00001"}, {"PickingType", "BARA"}, {"SyouhinCode", "X"}, {"BaraCount", "10"},
           {"ToChildLevel", "0"}, {"CaseBarCode", "K"}, {"MissingType", "AUTO_GEN"}});
    ASSERT_EQ(w->DispatchNextInstruction(1.0f), 1);
    w->m_nState = 4;
    float remaining = 0.1f;
    w->StepTransfer(remaining, FALSE);
    EXPECT_EQ(w->m_nState, 5);
    w->EndInstruction();
    EXPECT_EQ(Pieces(into, "X"), 10);
    EXPECT_EQ(Pieces(areaCase, "X"), 0);
}

// A hansou-kigu pick by a worker that carries nothing has the worker's job manager make the
// carried load, of the cart form written in brackets after the picking type (0 without one), and
// marks it with the hansou-kigu barcode. The pieces need a load at the child level: one level
// below the new tool there is none, and the instruction fails.
TEST_F(ProductCodePickTest, AHansouKiguPickHasTheJobManagerMakeTheCarriedLoadAtTheChildLevel) {
    AddJobManager("JM1");
    struct Case {
        const char* pickingType;
        const char* level;
        bool bara;  // the cart form makes a pallet of loose goods, else a pallet
        bool picked;
    };
    const Case cases[] = {
        {"LOAD_HANSOU_KIGU(0)", "1", false, true},
        {"PICKUP_HANSOU_KIGU(6)", "1", true, true},
        {"PICKUP_HANSOU_KIGU", "1", false, true},
        {"LOAD_HANSOU_KIGU(0)", "2", false, false},
        {"PICKUP_HANSOU_KIGU(6)", "2", true, false},
    };
    int k = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pickingType) + " at " + c.level);
        AreaCase("X", 4);
        auto* picker = AddWorker(("WH" + std::to_string(++k)).c_str());
        picker->SetJobManagerName("JM1");
        Queue(picker, "PICKUP_BY_SYOUHIN_CODE3",
              {{"Device", "KARIOKI_00001"}, {"PickingType", c.pickingType}, {"SyouhinCode", "X"},
               {"BaraCount", "4"}, {"ToChildLevel", c.level}, {"HansoukiguBarcode", "HK"}});
        ASSERT_EQ(picker->DispatchNextInstruction(1.0f), 1);
        picker->m_nState = 4;
        float remaining = 0.1f;
        picker->StepTransfer(remaining, FALSE);
        CGLElement* made = picker->GetLoad();
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(DynamicDownCast<CGLPalletOfBara>(made) != nullptr, c.bara);
        EXPECT_TRUE(c.bara || DynamicDownCast<CGLPallet>(made));
        if (c.picked) {
            EXPECT_EQ(picker->m_nState, 5);
            EXPECT_EQ(made->GetBarcode(), "HK");
        } else {
            EXPECT_NE(picker->m_nState, 5);
        }
        picker->EndInstruction();
    }
}

// Delivering 10 pieces to a cell whose two cases on the hansou-kigu have room for 3 and 4: the
// carried case gives 7 and keeps 3, each cell case is filled to its limit.
TEST_F(ProductCodePickTest, ADeliveryByProductCodeFillsTheCellsCasesFromTheCarriedCase) {
    CGLStock* stock = AddRackStock("STOCK_00001", 4, 2);
    CGLPallet* carrier = StoredCarrier(stock, 1);
    std::vector<CGLOricon*> cellCases;
    for (int limit : {4, 5}) {
        cellCases.push_back(CellCase(limit));
        ASSERT_TRUE(carrier->AcceptLoad(cellCases.back()));
    }
    CGLOricon* carried = CarriedCase(10);

    Queue(w, "DELIVER_BY_SYOUHIN_CODE",
          {{"Device", "STOCK_00001"}, {"Location", "STOCK_00001-01-01-01"}, {"SyouhinCode", "X"}, {"BaraCount", "10"},
           {"FromChildLevel", "1"}, {"ToChildLevel", "1"}, {"CaseBarCode", "C"}, {"HansouKiguBarCode", "H"}});
    ASSERT_EQ(w->DispatchNextInstruction(1.0f), 1);
    w->m_nState = 4;
    float remaining = 0.1f;
    w->StepTransfer(remaining, FALSE);
    EXPECT_EQ(w->m_nState, 5);
    EXPECT_EQ(w->m_nDoneCount, 7);
    EXPECT_EQ(Pieces(carried, "X"), 3);
    EXPECT_EQ(Pieces(cellCases[0], "X"), 4);
    EXPECT_EQ(Pieces(cellCases[1], "X"), 5);
    w->EndInstruction();
}



// Without a location the stock chooses the cell, and pieces left after it send the worker on to
// the next cell the stock chooses; with every piece placed there is none.
TEST_F(ProductCodePickTest, ADeliveryWithoutALocationGoesOnToTheNextCellWhilePiecesRemain) {
    CGLStock* stock = AddRackStock("STOCK_00001", 4, 2);
    std::vector<CGLOricon*> cellCases;
    for (int bay : {1, 2}) {
        cellCases.push_back(CellCase(7));
        ASSERT_TRUE(StoredCarrier(stock, bay)->AcceptLoad(cellCases.back()));
    }
    CGLOricon* carried = CarriedCase(10);

    Queue(w, "DELIVER_BY_SYOUHIN_CODE",
          {{"Device", "STOCK_00001"}, {"SyouhinCode", "X"}, {"BaraCount", "10"}, {"FromChildLevel", "1"},
           {"ToChildLevel", "1"}, {"CaseBarCode", "C"}, {"HansouKiguBarCode", "H"}, {"CaseSelectionType", "COUNT"},
           {"CaseVolumeRatio", "1.0"}, {"GenHansoukiguCountOfLoc", "1"}});
    ASSERT_EQ(w->DispatchNextInstruction(1.0f), 1);
    int bank = 0, bay = 0, level = 0;
    w->GetTargetCell(bank, bay, level);
    const int firstBay = bay;
    ASSERT_TRUE(firstBay == 1 || firstBay == 2) << bank << " " << bay << " " << level;
    w->m_nState = 4;
    float remaining = 0.1f;
    w->StepTransfer(remaining, FALSE);
    EXPECT_EQ(w->m_nDoneCount, 6);
    EXPECT_EQ(Pieces(cellCases[size_t(firstBay - 1)], "X"), 7);
    // Four pieces are left: the worker goes on to the other cell.
    ASSERT_TRUE(w->GoToNextStockLocation());
    w->GetTargetCell(bank, bay, level);
    EXPECT_EQ(std::vector<int>({bank, bay, level}), std::vector<int>({1, 3 - firstBay, 1}));
    w->m_nState = 4;
    remaining = 0.1f;
    w->StepTransfer(remaining, FALSE);
    EXPECT_EQ(w->m_nDoneCount, 10);
    EXPECT_EQ(Pieces(carried, "X"), 0);
    EXPECT_EQ(Pieces(cellCases[size_t(2 - firstBay)], "X"), 5);
    EXPECT_FALSE(w->GoToNextStockLocation());
    w->EndInstruction();
}

// A pick by product code without a location starts at the stock cell whose case holds the fewest
// pieces, and pieces still lacking send the worker on to the next cell holding the product, past a
// cell that holds only other goods; with the count reached there is none. The cases go onto the
// carried cart.
TEST_F(ProductCodePickTest, APickWithoutALocationGoesOnToTheNextCellHoldingTheProduct) {
    CGLStock* stock = AddRackStock("STOCK_00001", 4, 2);
    auto* rack = DynamicDownCast<CGLRack>(stock->FindRackByBankBay(1, 1));
    ASSERT_NE(rack, nullptr);
    auto store = [&](int bay, const char* item, int pieces) {
        auto* pallet = AddLoad<CGLPalletOfBara>("BARA", "");
        pallet->SetDimensions(0.4f, 0.4f, 0.2f);
        auto* carton = static_cast<CGLBoxOfCarton*>(doc.CreateBoxOfCarton());
        carton->SetDimensions(0.2f, 0.2f, 0.2f);
        carton->SetProductCode(item);
        carton->SetQuantity(pieces);
        pallet->AcceptLoad(carton);
        EXPECT_EQ(rack->PlaceLoadAt(pallet, bay, 1, 1000, 1000), 1);
        pallet->SetBankBayLevel(1, bay, 1);
        pallet->SetStatusValue(0);
        return pallet;
    };
    CGLPalletOfBara* few = store(3, "X", 4);
    store(1, "Y", 9);
    CGLPalletOfBara* more = store(4, "X", 8);

    Queue(w, "PICKUP_BY_SYOUHIN_CODE3",
          {{"Device", "STOCK_00001"}, {"PickingType", "HASUU_CASE"}, {"SyouhinCode", "X"}, {"BaraCount", "10"},
           {"ToChildLevel", "1"}});
    ASSERT_EQ(w->DispatchNextInstruction(1.0f), 1);
    auto cell = [&] {
        int bank = 0, bay = 0, level = 0;
        w->GetTargetCell(bank, bay, level);
        return std::vector<int>{bank, bay, level};
    };
    EXPECT_EQ(cell(), (std::vector<int>{1, 3, 1}));
    auto complete = [&] {
        w->m_nState = 4;
        float remaining = 0.1f;
        w->StepTransfer(remaining, FALSE);
        EXPECT_EQ(w->m_nState, 5);
    };
    complete();
    EXPECT_EQ(w->m_nDoneCount, 4);
    EXPECT_EQ(few->GetParent(), cart);
    ASSERT_TRUE(w->GoToNextStockLocation());
    EXPECT_EQ(cell(), (std::vector<int>{1, 4, 1}));
    // The cell just worked is where the walk on starts from: the aisle-group tests of the walk
    // compare it with the next cell.
    EXPECT_EQ(std::vector<int>({w->m_nPrevBank, w->m_nPrevBay, w->m_nPrevLevel}), (std::vector<int>{1, 3, 1}));
    complete();
    EXPECT_EQ(w->m_nDoneCount, 12);
    EXPECT_EQ(more->GetParent(), cart);
    EXPECT_FALSE(w->GoToNextStockLocation());
    w->EndInstruction();
    // The counts end with the instruction.
    EXPECT_EQ(w->m_nDoneCount, 0);
    EXPECT_EQ(w->m_nRequestedCount, 0);
}
