// The customer stock filled from its data files: the stock file, the location master, the
// consolidated files of mixed storage with the multi pallets built from them, and the supplement
// check.
#include <string>
#include <vector>

#include "PradolDocFixture.h"
#include "common/ParamTestDevice.h"
#include "core/Message.h"
#include "custom/pradol/PradolDummyBox.h"
#include "custom/pradol/PradolHiraokiController.h"
#include "custom/pradol/PradolMultiPallet.h"
#include "custom/pradol/PradolPallet.h"
#include "custom/pradol/PradolStock.h"
#include "custom/pradol/PradolStockController.h"

namespace {

class PradolStockFilesTest : public PradolDocFixture {
protected:
    CPradolStock* NewStock(const char* name, int form) {
        auto* stock = Add(new CPradolStock(0.0f, 0.0f, 0.0f, name, 0, &m_doc, nullptr), name);
        stock->SetStockForm(form);
        return stock;
    }
    // Products: 品A and X one piece a box, Q 12 and R 5 pieces a box, Z0 none.
    void ReadMaster() {
        const std::string master = "品A\tNA\t20\t1\nX\tNX\t20\t1\nQ\tNQ\t10\t12\nR\tNR\t10\t5\nZ0\tNZ\t10\t0\n";
        ASSERT_EQ(thePradolProductMaster.ReadFile(nullptr, WriteShiftJis("master.txt", master).c_str()), 1);
    }
    static std::vector<CGLElement*> Loads(CPradolStock* stock) {
        std::vector<CGLElement*> loads;
        for (CObject* o : *stock->GetChildList()) loads.push_back(static_cast<CGLElement*>(o));
        return loads;
    }
    // "code:count" of every box record of the pallet, in order.
    static std::vector<std::string> Boxes(CPradolPallet* pallet) {
        std::vector<std::string> boxes;
        for (CObject* o : pallet->GetBoxList()) {
            auto* box = static_cast<CPradolDummyBox*>(o);
            boxes.push_back(box->GetCode().str() + ":" + std::to_string(box->GetCount()));
        }
        return boxes;
    }
};

// ---- The stock file --------------------------------------------------------------------------------

TEST_F(PradolStockFilesTest, StockFileLinesAreLoggedSkippedOrStoredAndAReloadReplacesTheStock) {
    ReadMaster();
    CPradolStock* stock = NewStock("STOCK_00001", CPradolStock::kFormStock);
    // Failed: a negative count, and a line whose fields end before the count (the empty field).
    const std::string path = WriteShiftJis("zaiko.txt", "Y\t-1\nZ\t0\n//x\t3\n\tq\t4\n品A\t\t7\n品A\t2\r\n");
    for (int load = 1; load <= 2; ++load) {
        SCOPED_TRACE(load);
        ASSERT_EQ(stock->LoadStockFile(path.c_str()), 1);
        EXPECT_EQ(CountLogged("LoadZaiko Error."), 2 * load);
        const std::vector<CGLElement*> loads = Loads(stock);
        ASSERT_EQ(loads.size(), 1u);
        auto* pallet = dynamic_cast<CPradolPallet*>(loads[0]);
        ASSERT_NE(pallet, nullptr);
        EXPECT_EQ(pallet->GetProductCode(), CString("品A"));
        EXPECT_EQ(pallet->GetCount(), 2);
        EXPECT_EQ(pallet->GetParent(), stock);
        // The reload emptied the stock: the stock-file pallet fills the first cell again.
        EXPECT_EQ(pallet->GetBank() * 100 + pallet->GetBay() * 10 + pallet->GetLevel(), 111);
    }
    EXPECT_TRUE(LoggedAs("STOCK_00001 LoadZaiko Error. ", EVENT_LEVEL_ERROR, EVENT_SYSTEM_MSG));

    // A missing file changes nothing and answers 0 with the path logged.
    const std::string missing = m_scratch.file("none.txt");
    EXPECT_EQ(stock->LoadStockFile(missing.c_str()), 0);
    EXPECT_TRUE(LoggedAs(missing + ".", EVENT_LEVEL_STATUS, EVENT_SYSTEM_MSG));
    EXPECT_EQ(stock->GetChildList()->GetCount(), 1);
}

TEST_F(PradolStockFilesTest, DataLinesAreCutAtTheirLengthWithoutSplittingACharacter) {
    CPradolStock* stock = NewStock("S", CPradolStock::kFormStock);
    std::string text(300, 'a');
    text += "\n";
    text.append(254, 'b');
    text += "品\r\nc\td\r\n";
    const std::string path = WriteShiftJis("long.txt", text);
    std::vector<CString> lines;
    ASSERT_EQ(stock->OpenDataFile(lines, path.c_str()), 1);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], CString(std::string(255, 'a').c_str()));
    EXPECT_EQ(lines[1], CString(std::string(254, 'b').c_str()));  // the character would end at byte 256
    EXPECT_EQ(lines[2], CString("c\td"));
    lines.clear();
    ASSERT_EQ(stock->OpenDataFile(lines, path.c_str(), 254), 1);
    EXPECT_EQ(lines[0].GetLength(), 254);
}

TEST_F(PradolStockFilesTest, HiraokiStockHoldsAnEmptyPalletAtEveryMasterLocationItsFileDidNotFill) {
    ReadMaster();
    CPradolStock* stock = NewStock("HS1", CPradolStock::kFormHiraoki);
    ASSERT_EQ(stock->LoadLocationFile(WriteShiftJis("loc.txt", "X\t3\t2\nW\t4\n//A\t1\t1\n品A\t1\t1\t2\n").c_str()), 1);
    ASSERT_EQ(stock->GetLocationMasterRecords().GetCount(), 2);
    auto* master = static_cast<CMessage*>(stock->GetLocationMasterRecords().GetHead());
    EXPECT_EQ(master->GetCommand(), CString("LOCATION_MASTER"));
    EXPECT_EQ(master->GetString("Level"), CString("1"));

    // 品A's line fills its location; R has none and cannot be stored.
    ASSERT_EQ(stock->LoadStockFile(WriteShiftJis("zaiko.txt", "品A\t3\nR\t5\n").c_str()), 1);
    EXPECT_EQ(CountLogged("HS1 LoadZaiko Error. "), 1);
    std::vector<CGLElement*> loads = Loads(stock);
    ASSERT_EQ(loads.size(), 2u);
    auto* filled = static_cast<CPradolPallet*>(loads[0]);
    auto* empty = static_cast<CPradolPallet*>(loads[1]);
    EXPECT_EQ(filled->GetProductCode(), CString("品A"));
    EXPECT_EQ(filled->GetCount(), 3);
    EXPECT_EQ(filled->GetBank() * 100 + filled->GetBay() * 10 + filled->GetLevel(), 112);
    EXPECT_EQ(empty->GetProductCode(), CString("X"));
    EXPECT_EQ(empty->GetCount(), 0);
    EXPECT_EQ(empty->GetBank(), 2);
    EXPECT_EQ(empty->GetBay(), 3);
    EXPECT_EQ(empty->GetLevel(), 1);

    // The location master is read anew; a missing file keeps it.
    EXPECT_EQ(stock->LoadLocationFile(m_scratch.file("none.txt").c_str()), 0);
    EXPECT_EQ(stock->GetLocationMasterRecords().GetCount(), 2);
}

// ---- Mixed storage ---------------------------------------------------------------------------------

TEST_F(PradolStockFilesTest, StockMixBuildsMultiPalletsOfFullBoxesAndARestBox) {
    ReadMaster();
    CPradolStock* stock = NewStock("SM1", CPradolStock::kFormStockMix);
    // The location file is not read by a Stock-mix stock.
    EXPECT_EQ(stock->LoadLocationFile(m_scratch.file("none.txt").c_str()), 1);
    const std::string lines = "M1\tQ\t25\nM1\tR\t4\nM2\tQ\t3\t1\t9\t1\nM3\tZ0\t5\nM3\tR\t0\n";
    ASSERT_EQ(stock->LoadStockFile(WriteShiftJis("czaiko.txt", lines).c_str()), 1);

    ASSERT_EQ(stock->GetConsolidatedStockRecords().GetCount(), 5);
    auto* record = static_cast<CMessage*>(stock->GetConsolidatedStockRecords().GetAt(
        stock->GetConsolidatedStockRecords().FindIndex(2)));
    EXPECT_EQ(record->GetCommand(), CString("STOCK_CONSOLIDATED"));
    EXPECT_EQ(record->GetInt("SupplementPoint"), 1);
    EXPECT_EQ(record->GetInt("SupplementNum"), 9);
    EXPECT_EQ(record->GetInt("Flag"), 1);

    const std::vector<CGLElement*> loads = Loads(stock);
    ASSERT_EQ(loads.size(), 3u);
    auto* m1 = dynamic_cast<CPradolMultiPallet*>(loads[0]);
    auto* m2 = dynamic_cast<CPradolMultiPallet*>(loads[1]);
    auto* m3 = dynamic_cast<CPradolMultiPallet*>(loads[2]);
    ASSERT_TRUE(m1 && m2 && m3);
    EXPECT_EQ(m1->GetName().Left(13), CString("MULTI_PALLET_"));
    EXPECT_EQ(m_doc.FindElementByName(m1->GetName()), m1);
    EXPECT_EQ(m1->GetMultiPalletCode(), CString("M1"));
    EXPECT_EQ(m1->GetBank() * 100 + m1->GetBay() * 10 + m1->GetLevel(), 111);
    EXPECT_EQ(Boxes(m1), (std::vector<std::string>{"Q:12", "Q:12", "Q:1", "R:4"}));
    EXPECT_EQ(m1->GetNumberOfObject("Q"), 25);
    EXPECT_EQ(m1->GetForm(), 0);
    EXPECT_EQ(m2->GetForm(), 2);
    EXPECT_EQ(Boxes(m2), (std::vector<std::string>{"Q:3"}));
    // A product of no pieces a box fails its record alone (no division); a quantity of 0 only
    // registers the product.
    EXPECT_EQ(CountLogged("SM1 LoadZaiko Error. "), 1);
    EXPECT_EQ(m3->GetNumberOfObject("Z0"), -1);
    EXPECT_EQ(m3->GetNumberOfObject("R"), 0);
    EXPECT_EQ(m3->GetGoodsPerCase("R"), 5);
    EXPECT_TRUE(m3->GetBoxList().IsEmpty());

    // Built again, a stored multi pallet of the code is filled where it stands.
    m1->DeleteBoxes(m1->GetBoxList());
    ASSERT_EQ(stock->BuildConsolidatedPallets(), 1);
    EXPECT_EQ(stock->GetChildList()->GetCount(), 3);
    EXPECT_EQ(Boxes(m1), (std::vector<std::string>{"Q:12", "Q:12", "Q:1", "R:4"}));
}

TEST_F(PradolStockFilesTest, HiraokiMixPlacesMultiPalletsAtTheirConsolidatedLocations) {
    ReadMaster();
    CPradolStock* stock = NewStock("HM1", CPradolStock::kFormHiraokiMix);
    const std::string locations = WriteShiftJis("cloc.txt", "M1\t2\t1\nM2\t9\t1\t1\n");
    // The location file is read only with the floor-storage controller linked.
    EXPECT_EQ(stock->LoadLocationFile(locations.c_str()), 0);
    auto* controller = Add(new CPradolHiraokiController, "HIRAOKI_CONTROLLER_00001");
    stock->AddNamedLink2(controller);
    EXPECT_EQ(stock->HasDataController(), 1);

    // Without location records the stock records build nothing.
    const std::string stockFile = WriteShiftJis("czaiko.txt", "M1\tQ\t13\n");
    ASSERT_EQ(stock->LoadStockFile(stockFile.c_str()), 1);
    EXPECT_EQ(stock->GetChildList()->GetCount(), 0);
    EXPECT_EQ(CountLogged("LoadZaiko Error."), 0);

    ASSERT_EQ(stock->LoadLocationFile(locations.c_str()), 1);
    auto* location = static_cast<CMessage*>(stock->GetConsolidatedLocationRecords().GetHead());
    EXPECT_EQ(location->GetCommand(), CString("LOCATION_CONSOLIDATED"));
    EXPECT_EQ(location->GetInt("Level"), 1);
    ASSERT_EQ(stock->LoadStockFile(stockFile.c_str()), 1);
    ASSERT_EQ(stock->GetChildList()->GetCount(), 1);
    auto* multi = static_cast<CPradolMultiPallet*>(stock->GetChildList()->GetHead());
    EXPECT_EQ(multi->GetBank() * 100 + multi->GetBay() * 10 + multi->GetLevel(), 121);
    EXPECT_EQ(Boxes(multi), (std::vector<std::string>{"Q:12", "Q:1"}));

    // A location outside the racks (bay 9 of 12 is inside, bank 1; the level 4 of 3 is not).
    ASSERT_EQ(stock->LoadLocationFile(WriteShiftJis("cloc2.txt", "M2\t9\t1\t4\n").c_str()), 1);
    ASSERT_EQ(stock->LoadStockFile(WriteShiftJis("czaiko2.txt", "M2\tQ\t1\n").c_str()), 1);
    EXPECT_TRUE(LoggedAs(" Location Error : Out of Range. ", EVENT_LEVEL_ERROR, EVENT_SYSTEM_MSG));
    EXPECT_TRUE(LoggedAs("HM1 LoadZaiko Error. ", EVENT_LEVEL_ERROR, EVENT_SYSTEM_MSG));
    EXPECT_EQ(stock->GetChildList()->GetCount(), 0);
}

// ---- Supplement ------------------------------------------------------------------------------------

TEST_F(PradolStockFilesTest, APickThatBringsTheMultiPalletToItsPointAsksForTheSupplement) {
    ReadMaster();
    CPradolStock* stock = NewStock("SM1", CPradolStock::kFormStockMix);
    ASSERT_EQ(stock->LoadStockFile(WriteShiftJis("czaiko.txt", "M1\tQ\t5\t2\t10\nM1\tR\t3\t1\t4\n").c_str()), 1);
    auto* first = Add(new CMessageCatcher("L1"), "L1");
    auto* second = Add(new CMessageCatcher("L2"), "L2");
    stock->AddNamedLink2(first);
    stock->AddNamedLink2(second);

    int point = -1, number = -1;
    CPradolMultiPallet* multi = stock->GetSupplementPoint("Q", &point, &number);
    ASSERT_NE(multi, nullptr);
    EXPECT_EQ(point, 2);
    EXPECT_EQ(number, 10);
    EXPECT_EQ(stock->GetSupplementPoint("NONE", &point, &number), nullptr);
    EXPECT_EQ(point, 0);
    EXPECT_EQ(number, 0);

    stock->CheckSupplement("Q", 2);  // 5 - 2 = 3 stays above the point 2
    EXPECT_TRUE(first->received.empty());
    stock->CheckSupplement("Q", 3);
    for (CMessageCatcher* listener : {first, second}) {
        ASSERT_EQ(listener->received.size(), 1u);
        const CMessage& message = *listener->received[0];
        EXPECT_EQ(message.GetCommand(), CString("PALLET_DELETED"));
        EXPECT_EQ(message.GetSender(), CString("SM1"));
        EXPECT_EQ(message.GetString("Code"), CString("Q"));
        EXPECT_EQ(message.GetInt("Count"), 8);  // 10 + 3 - 5
    }
}

}  // namespace
