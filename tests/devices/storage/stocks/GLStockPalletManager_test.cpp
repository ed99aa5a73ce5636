// The stock pallet manager: reading the stock pallet data file, the loads it builds for a line,
// filling linked stocks, cranes and multi-rack cranes, the streamed lines, its record, the
// location-master exports and the initial stock and parameters of order files.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "common/DocTestSupport.h"
#include "common/ScratchDir.h"
#include "core/Message.h"
#include "core/doc/KorvexDoc.h"
#include "common/SettingsFile.h"
#include "common/TopDownGlView.h"
#include "core/doc/LocationMasterExport.h"
#include "devices/buffers/GLKarioki.h"
#include "devices/cranes/GLCrane.h"
#include "devices/cranes/GLMultiCrane.h"
#include "devices/loads/boxes/GLBox.h"
#include "devices/loads/boxes/GLBoxOfCarton.h"
#include "devices/loads/pallets/GLOricon.h"
#include "devices/loads/pallets/GLPallet.h"
#include "devices/loads/pallets/GLPalletOfBara.h"
#include "devices/storage/stocks/GLCranePalletInfo.h"
#include "devices/storage/racks/GLRack.h"
#include "devices/storage/stocks/GLStock.h"
#include "devices/storage/stocks/GLStockPalletInfo.h"
#include "devices/storage/stocks/GLStockPalletManager.h"
#include "devices/vehicles/GLLinearTrackSystem.h"
#include "fw/Archive.h"
#include "fw/ProfileFile.h"
#include "fw/ui/HeadlessUiHost.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/GeneralDialogPage1.h"
#include "propsheet/ProgressDlg.h"
#include "wms/OrderData.h"
#include "wms/OrderFileDB.h"
#include "wms/OrderInfo.h"
#include "wms/OrderListAttr.h"
#include "wms/OrderSection.h"
#include "wms/ProductMaster.h"
#include "wms/ProductMasterDB.h"

namespace {

// A 28-field crane line: location, barcode, pallet kind, product parts "P" and "1", the outer
// case (0.4 x 0.3 x 0.2), the inner case (0.2 x 0.15 x 0.1), the loose-piece kind, the number of
// outer cases and the total quantity.
std::string CraneLine(const char* location, int palletKind, int perOuter, int outerKind, int perInner,
                      int innerKind, int baraKind, int outerCount, int total) {
    // Empty fields count too: four follow the product parts and six follow the total, which with
    // the 18 filled ones makes 28. The line ends in a comma, so removing its last character
    // removes a field.
    return FormatString("%s,BC1,%d,P,1,,,,,0.4,0.3,0.2,%d,%d,0.2,0.15,0.1,%d,%d,%d,%d,%d,,,,,,", location,
                        palletKind, perOuter, outerKind, perInner, innerKind, baraKind, outerCount, total)
        .str();
}

// The pointers are copied into a vector, which allows indexing and counting; the children still
// belong to the element.
std::vector<CGLElement*> ChildrenOf(CGLElement* element) {
    std::vector<CGLElement*> out;
    for (CObject* o : *element->GetChildList()) out.push_back(static_cast<CGLElement*>(o));
    return out;
}

// The manager sits in a document whose host records messages. The helpers write a data file, load
// it and link stocks or cranes to the manager, so that a test has only to give lines and look at
// the cells.
class StockPalletManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        doc.SetHost(&host);
        manager = new CGLStockPalletManager;
        manager->SetDeviceNameEx("STOCK_PALLET_MANAGER_00001", FALSE);
        manager->SetDocument(&doc);
        // From here on the manager is part of the document's model, and the fixture does not
        // delete it.
        doc.AddElement(manager, TRUE);
    }
    // The document is closed while the host and the UI still exist; both are declared before it
    // and so are destroyed after it.
    void TearDown() override { doc.OnCloseDocument(); }

    std::string WriteDataFile(const std::vector<std::string>& lines, const char* name = "stock.dat") {
        const std::string path = scratch.file(name);
        // Binary mode keeps the CR LF written below as it is on every platform. The name is the
        // same by default, so a second call in one test replaces the first file.
        std::ofstream f(path, std::ios::binary);
        for (const std::string& line : lines) f << line << "\r\n";
        return path;
    }
    int Load(const std::vector<std::string>& lines) {
        manager->SetStockDataFile(WriteDataFile(lines).c_str());
        // This only reads the file into records, returning 1 on success and 0 on failure. Tests
        // that want pallets in cells call LoadAndPlace instead.
        return manager->LoadDataFile();
    }
    // The record of a single line, as the reader makes it.
    CGLStockPalletInfo* Record(const std::string& line) {
        EXPECT_EQ(Load({line}), 1);
        // The record stays in the manager's list, and the next load fills that list anew, so the
        // pointer is meant for use before then.
        return static_cast<CGLStockPalletInfo*>(manager->GetPalletInfoList().GetHead());
    }
    bool Logged(const std::string& text) const {
        // All messages since the start of the test are searched for a part of their text. A test
        // that loads several times must clear the list in between, or an earlier message would
        // answer for a later load.
        for (const std::string& m : host.messages)
            if (m.find(text) != std::string::npos) return true;
        return false;
    }
    // A stock of the given name with one rack of the bank (12 bays, 3 levels).
    CGLStock* AddStock(const char* name, int bank, CGLRack** rackOut = nullptr) {
        auto* stock = new CGLStock(0.0f, 0.0f, 0.0f, name, 0, &doc);
        doc.AddElement(stock, TRUE);
        auto* rack = new CGLRack;
        rack->SetDeviceNameEx(CString(name) + "_RACK", FALSE);
        rack->SetDocument(&doc);
        rack->SetBayCount(12);
        rack->SetLevelCount(3);
        rack->SetFirstBayNumber(1);
        // The cells are built from the bay and level counts, so those are set first.
        rack->BuildCells();
        doc.AddElement(rack, TRUE);
        stock->AddMember(rack);
        // Joining a stock gives the rack a bank number by its order, so the bank wanted by the
        // test is set after AddMember.
        rack->SetBank(bank);
        if (rackOut) *rackOut = rack;
        // Stocks and cranes hang on the same link, in the order in which the test adds them.
        manager->AddControlLink1("ControlConnect1", stock);
        return stock;
    }
    template <class Crane>
    Crane* AddCrane(const char* name, const char* area, int firstBank, int bankCount) {
        // The type is a parameter so that ordinary and multi-rack cranes share one set-up, and the
        // caller gets the pointer in its own type.
        auto* crane = new Crane;
        crane->SetDeviceNameEx(name, FALSE);
        crane->SetDocument(&doc);
        doc.AddElement(crane, TRUE);
        crane->SetJobArea(area);
        crane->SetBankStartNumber(firstBank);
        crane->SetBankCount(bankCount);
        crane->SetBayCount(8);
        crane->SetLevelCount(4);
        // The racks follow the counts set above only after this call. A test that changes bays or
        // levels later calls it again.
        crane->UpdateRackLayout();
        manager->AddControlLink1("ControlConnect1", crane);
        return crane;
    }

    ScratchDir scratch;
    CHeadlessUiHost ui;
    ScopedUiHost scopedUi{ui};
    // The host is declared before the document that points to it, so it is still alive when the
    // document is destroyed.
    RecordingHost host;
    CKorvexDoc doc;
    CGLStockPalletManager* manager = nullptr;
};

// ---- The data file -------------------------------------------------------------------------------

TEST(StockPalletInfoTest, LocationCodesAreNormalisedAndSplitOnlyWhenEightLong) {
    struct Case {
        const char* code;
        const char* normalised;
        const char* area;
        const char* bank;
        const char* bay;
        const char* level;
    };
    // At most the first three dashes are dropped: "A-B-C-D-E" keeps its fourth and becomes
    // "ABCD-E". Only a result of eight characters is cut into pairs, so "1-2-3-4", which leaves
    // "1234", has no area, bank, bay or level.
    for (const Case& c : {Case{"01-02-03-04", "01020304", "01", "02", "03", "04"},
                          Case{"01020304", "01020304", "01", "02", "03", "04"},
                          Case{"1-2-3-4", "1234", "", "", "", ""},
                          Case{"A-B-C-D-E", "ABCD-E", "", "", "", ""},
                          Case{"A1-02-03-04", "A1020304", "A1", "02", "03", "04"}}) {
        CGLStockPalletInfo record;
        record.SetColumn(0, c.code);
        EXPECT_EQ(record.GetLocationCode(), CString(c.normalised)) << c.code;
        EXPECT_EQ(record.GetAreaCode(), CString(c.area)) << c.code;
        EXPECT_EQ(record.GetBankText(), CString(c.bank)) << c.code;
        EXPECT_EQ(record.GetBayText(), CString(c.bay)) << c.code;
        EXPECT_EQ(record.GetLevelText(), CString(c.level)) << c.code;
    }
    CGLStockPalletInfo record;
    record.SetColumn(0, "A1-02-03-04");
    // As a number the bank loses its leading zero: "02" gives 2.
    EXPECT_EQ(record.GetBank(), 2);
}

TEST_F(StockPalletManagerTest, TheReaderMakesOneRecordALineByItsFieldCount) {
    // The comment line makes no record. The others have 13, 14, 16 and 28 fields: the short form,
    // the short form with a reorder point, the one that adds the available and target quantities,
    // and the crane line.
    ASSERT_EQ(Load({"// the stock of area 01",
                    "01-02-03-04,B1,1,a,b,c,d,e,f, 12 ,x,y,z",
                    "   01020305,B2,2,a,b,c,d,e,f,7,,,,3 // with a comment",
                    "01-02-03-06,B3,2,a,,,,,,8,,,,3,4,5",
                    CraneLine("01-01-01-01", 1, 6, 1, 3, 2, 0, 2, 12)}),
              1);
    const CObList& list = manager->GetPalletInfoList();
    ASSERT_EQ(list.GetCount(), 4);
    std::vector<CGLStockPalletInfo*> r;
    for (CObject* o : list) r.push_back(static_cast<CGLStockPalletInfo*>(o));
    // A short line gives the plain record; only the 28-field line gives the derived crane record
    // checked below.
    EXPECT_FALSE(r[0]->IsKindOf(RUNTIME_CLASS(CGLCranePalletInfo)));
    EXPECT_EQ(r[0]->GetLocationCode(), CString("01020304"));
    // The blanks around the field " 12 " are removed.
    EXPECT_EQ(r[0]->GetQuantityText(), CString("12"));
    // The key is the six product fields joined without a separator. Empty ones add nothing, which
    // is why the crane line below has "P1".
    EXPECT_EQ(r[0]->GetProductKey(), CString("abcdef"));
    EXPECT_EQ(r[1]->GetReorderPointText(), CString("3"));
    // The line ends at its 14th field, so the available quantity that would follow is empty text
    // rather than an error.
    EXPECT_EQ(r[1]->GetAvailableText(), CString(""));
    EXPECT_EQ(r[2]->GetTargetText(), CString("5"));

    auto* crane = DynamicDownCast<CGLCranePalletInfo>(r[3]);
    ASSERT_NE(crane, nullptr);
    EXPECT_EQ(crane->GetOuterPieceCount(), 6);
    EXPECT_EQ(crane->GetOuterKind(), 1);
    EXPECT_FLOAT_EQ(crane->GetOuterLength(), 0.4f);
    EXPECT_FLOAT_EQ(crane->GetInnerWidth(), 0.15f);
    EXPECT_EQ(crane->GetInnerPieceCount(), 3);
    EXPECT_EQ(crane->GetInnerKind(), 2);
    EXPECT_EQ(crane->GetOuterCount(), 2);
    EXPECT_EQ(crane->GetQuantityText(), CString("12"));
    EXPECT_EQ(crane->GetProductKey(), CString("P1"));
    EXPECT_TRUE(ui.MessageBoxes().empty());
}

TEST_F(StockPalletManagerTest, AWrongFieldCountShowsMessage509AndKeepsTheRecordsBeforeIt) {
    std::string shortened = CraneLine("01-01-01-01", 1, 6, 1, 3, 2, 0, 2, 12);
    shortened.pop_back();  // 27 fields
    // Three ways to get the count wrong: one field short of a crane line, two fields in front of a
    // comment, and an empty line. Unlike a comment line, an empty line is not skipped.
    for (const std::string& bad : {shortened, std::string("a,b // two fields"), std::string("")}) {
        // The boxes pile up over the loop, so the count before each load is needed to see that it
        // adds exactly one.
        const size_t boxes = ui.MessageBoxes().size();
        EXPECT_EQ(Load({"01-02-03-04,B1,1,a,b,c,d,e,f,12,,,", bad, "01-02-03-05,B2,1,a,b,c,d,e,f,12,,,"}), 0);
        // One record means that the line before the bad one is kept and the line after it is not
        // read. It also shows that each load starts with an empty list, or the count would grow
        // with each turn.
        EXPECT_EQ(manager->GetPalletInfoList().GetCount(), 1) << bad;
        ASSERT_EQ(ui.MessageBoxes().size(), boxes + 1) << bad;
        EXPECT_EQ(ui.MessageBoxes().back().text, CString("数据文件的栏目数有错误"));
    }
    // No file at all, and the "no file" name.
    manager->SetStockDataFile(scratch.file("missing.dat").c_str());
    EXPECT_EQ(manager->LoadDataFile(), 0);
    EXPECT_TRUE(Logged(" Open Error. "));
    // This name stands for no file chosen: the load succeeds with an empty list, whereas a named
    // file that is missing fails and is logged.
    manager->SetStockDataFile("*.dat");
    EXPECT_EQ(manager->LoadDataFile(), 1);
    EXPECT_TRUE(manager->GetPalletInfoList().IsEmpty());
}

// ---- Loads of a crane line -----------------------------------------------------------------------

TEST_F(StockPalletManagerTest, OuterAndInnerCasesShareTheQuantityAndMismatchesAreLogged) {
    // Outer pallets of 6 pieces with inner cartons of 3: the cases hold the inner cartons.
    struct Case {
        int total;
        std::vector<int> innerQuantities;  // per outer case, the inner cartons' quantities
        bool mismatch;
    };
    // Two outer cases of 6 pieces hold 12, that is four inner cartons of 3. A total of 9 fills
    // only three cartons. A total of 14 still gives four, as the cases hold no more, and the 2
    // pieces left over count as a mismatch.
    for (const Case& c : {Case{12, {3, 3, 3, 3}, false}, Case{9, {3, 3, 3}, true}, Case{14, {3, 3, 3, 3}, true}}) {
        // The mismatch text of one case must not be found again in the next, which expects its own
        // result.
        host.messages.clear();
        auto* record = DynamicDownCast<CGLCranePalletInfo>(Record(CraneLine("03-01-02-01", 1, 6, 4, 3, 2, 0, 2, c.total)));
        ASSERT_NE(record, nullptr);
        CGLElement* pallet = manager->PreparePallet(record, nullptr);
        ASSERT_NE(pallet, nullptr);
        std::vector<int> quantities;
        const std::vector<CGLElement*> outers = ChildrenOf(pallet);
        // The number of outer cases comes from the line and not from the total, so both are there
        // even when 9 pieces do not fill them.
        EXPECT_EQ(outers.size(), 2u) << c.total;
        for (CGLElement* outer : outers) {
            EXPECT_TRUE(outer->GetName().Left(7) == "PALLET_");
            EXPECT_EQ(outer->GetForm(), 2);
            for (CGLElement* inner : ChildrenOf(outer)) {
                auto* carton = DynamicDownCast<CGLBoxOfCarton>(inner);
                ASSERT_NE(carton, nullptr);
                EXPECT_EQ(carton->GetPackUnitText(), CString("INNER"));
                EXPECT_EQ(carton->GetLoadText(), CString("P1"));
                EXPECT_TRUE(doc.IsInModel(carton));
                // Quantities are gathered case by case, in the order of the children, into one
                // list to compare with the expected one.
                quantities.push_back(carton->GetItemCount());
            }
        }
        EXPECT_EQ(quantities, c.innerQuantities) << c.total;
        EXPECT_EQ(Logged("積載数とケース数、入り数が一致していません"), c.mismatch) << c.total;
        EXPECT_TRUE(doc.IsInModel(pallet));
    }
}

TEST_F(StockPalletManagerTest, OuterBoxesAreBuiltAndTheInnerCasesTheyRefuseLeaveTheModel) {
    // Outer kind 1 gives boxes. The rest of the line is the first case of the test above, so inner
    // cartons are still asked for.
    auto* record = DynamicDownCast<CGLCranePalletInfo>(Record(CraneLine("03-01-02-01", 1, 6, 1, 3, 2, 0, 2, 12)));
    ASSERT_NE(record, nullptr);
    CGLElement* pallet = manager->PreparePallet(record, nullptr);
    ASSERT_NE(pallet, nullptr);
    const std::vector<CGLElement*> outers = ChildrenOf(pallet);
    ASSERT_EQ(outers.size(), 2u);
    for (CGLElement* outer : outers) {
        EXPECT_TRUE(outer->IsKindOf(RUNTIME_CLASS(CGLBox)));
        EXPECT_TRUE(outer->GetName().Left(4) == "BOX_");
        EXPECT_EQ(outer->GetBarcode(), CString("BC1"));
        EXPECT_FLOAT_EQ(outer->GetLength(), 0.4f);
    }
    // A box carries no loads: nothing is left behind in the model for the inner cartons.
    CObList cartons;
    // The whole model is searched, not just the children of the pallet, because a refused carton
    // would hang on no parent.
    doc.GetElementsOfClass(RUNTIME_CLASS(CGLBoxOfCarton), cartons);
    EXPECT_TRUE(cartons.IsEmpty());
}

TEST_F(StockPalletManagerTest, OneOuterCartonCarriesTheTotalAndBadCountsBuildNothing) {
    // Outer kind 2 without inner cases ignores the count of 5: a single carton takes all 17
    // pieces.
    auto* record = DynamicDownCast<CGLCranePalletInfo>(Record(CraneLine("03-01-02-01", 1, 6, 2, 3, 0, 0, 5, 17)));
    CGLElement* pallet = manager->PreparePallet(record, nullptr);
    std::vector<CGLElement*> outers = ChildrenOf(pallet);
    ASSERT_EQ(outers.size(), 1u);
    auto* carton = DynamicDownCast<CGLBoxOfCarton>(outers[0]);
    ASSERT_NE(carton, nullptr);
    EXPECT_EQ(carton->GetPackUnitText(), CString("OUTER"));
    EXPECT_EQ(carton->GetItemCount(), 17);
    // The carton carries the location in its normalised form, without dashes.
    EXPECT_EQ(carton->GetLoadingPosition(), CString("03010201"));

    // Inner cartons with 0 pieces each, and more pieces to an inner case than to an outer one.
    for (const std::string& line : {CraneLine("03-01-02-01", 1, 6, 4, 0, 2, 0, 2, 12),
                                    CraneLine("03-01-02-01", 1, 3, 4, 6, 2, 0, 2, 12)}) {
        host.messages.clear();
        auto* bad = DynamicDownCast<CGLCranePalletInfo>(Record(line));
        CGLElement* empty = manager->PreparePallet(bad, nullptr);
        // Even with unusable counts a pallet comes back and is in the model; it merely has no
        // cases on it.
        ASSERT_NE(empty, nullptr);
        EXPECT_TRUE(ChildrenOf(empty).empty()) << line;
        EXPECT_TRUE(doc.IsInModel(empty));
        EXPECT_TRUE(Logged("インナー入り数が不正です") || Logged("積載数とケース数、入り数が一致していません")) << line;
    }
    // The messages were cleared at the start of each turn, so this looks at the last line alone: 6
    // pieces to an inner case against 3 to an outer one must be reported as a mismatch, not as a
    // bad inner count.
    EXPECT_TRUE(Logged("積載数とケース数、入り数が一致していません"));
}

// Folding containers, outer or inner, take the line's location code as their location text and
// "1" as their location division, as cartons do.
TEST_F(StockPalletManagerTest, FoldingContainersTakeTheLinesLocationCodeAndDivision) {
    struct Case {
        int outerKind, innerKind;
    };
    // Kind 3 is the folding container in both places. The cases put it outside on its own, inside
    // an outer case of kind 4, and outside with inner cartons of kind 2.
    for (const Case& c : {Case{3, 0}, Case{4, 3}, Case{3, 2}}) {
        SCOPED_TRACE(FormatString("outer %d inner %d", c.outerKind, c.innerKind).str());
        auto* record = DynamicDownCast<CGLCranePalletInfo>(
            Record(CraneLine("03-01-02-01", 1, 6, c.outerKind, 3, c.innerKind, 0, 2, 12)));
        ASSERT_NE(record, nullptr);
        CGLElement* pallet = manager->PreparePallet(record, nullptr);
        ASSERT_NE(pallet, nullptr);
        // Containers are collected from both levels, since the case decides whether they are the
        // outer or the inner ones.
        std::vector<CGLOricon*> oricons;
        for (CGLElement* outer : ChildrenOf(pallet)) {
            if (auto* o = DynamicDownCast<CGLOricon>(outer)) oricons.push_back(o);
            for (CGLElement* inner : ChildrenOf(outer))
                if (auto* o = DynamicDownCast<CGLOricon>(inner)) oricons.push_back(o);
        }
        // Without this check a case that built no container would pass, as the loop below would
        // have nothing to look at.
        ASSERT_FALSE(oricons.empty());
        for (CGLOricon* o : oricons) {
            CString position, division;
            o->GetLoadingPosition(position);
            o->GetLocationDivision(division);
            EXPECT_EQ(position, CString("03010201"));
            EXPECT_EQ(division, CString("1"));
        }
    }
}

TEST_F(StockPalletManagerTest, PalletKindAndInputRotationGiveThePallet) {
    manager->SetInputRotation(100.0f);
    struct Case {
        int kind;
        const char* prefix;
        const CRuntimeClass* cls;
    };
    // The digit in "PALLET_0" matters: "PALLET_" alone would also fit the name of a pallet of
    // loose goods.
    for (const Case& c : {Case{1, "PALLET_0", RUNTIME_CLASS(CGLPallet)}, Case{7, "PALLET_OF_BARA_", RUNTIME_CLASS(CGLPalletOfBara)}}) {
        CGLElement* pallet = manager->CreateLinePallet(Record(CraneLine("03-01-02-03", c.kind, 6, 1, 0, 0, 0, 0, 0)));
        ASSERT_NE(pallet, nullptr);
        EXPECT_TRUE(pallet->GetName().Left(CString(c.prefix).GetLength()) == c.prefix) << pallet->GetName().str();
        EXPECT_TRUE(pallet->IsKindOf(c.cls));
        // A pallet from a data file line is turned by the input rotation plus 90 degrees: 100 + 90
        // = 190, which is kept as 190 - 360 = -170.
        EXPECT_FLOAT_EQ(pallet->GetYRotation(), -170.0f);
        EXPECT_EQ(pallet->GetBay(), 2);
        EXPECT_EQ(pallet->GetLevel(), 3);
        EXPECT_EQ(pallet->GetBarcode(), CString("BC1"));
        // CreateLinePallet leaves the pallet to its caller, so the test deletes it before the next
        // turn. The pallets from PreparePallet above are in the model instead.
        delete pallet;
    }
}

// ---- Stocks --------------------------------------------------------------------------------------

TEST_F(StockPalletManagerTest, AStockLineFillsTheCellAndItsVirtualStockRecord) {
    CGLRack* rack = nullptr;
    // The rack stands at bank 2, which is the second part of the location code in the lines below.
    CGLStock* stock = AddStock("STOCK_03", 2, &rack);
    manager->SetVirtualZaikoMode(2);
    // Handing over a file name this way loads the file and fills the stock in the same call. The
    // last three of the 16 fields are the reorder point 5, the available quantity 20 and the
    // target 30.
    manager->GetDataFileName("DataFile", WriteDataFile({"03-02-05-02,PB9,1,X,Y,,,,,24,,,,5,20,30",
                                                        "04-02-06-02,PB8,1,X,Y,,,,,24,,,,5,20,30"})
                                             .c_str());
    CObList* list = nullptr;
    POSITION pos = nullptr;
    // The line has pallet kind 1, but a stock still receives a pallet of loose goods, at bay 5,
    // level 2 of the code 03-02-05-02.
    auto* pallet = DynamicDownCast<CGLPalletOfBara>(rack->GetFirstLoadInCell(5, 2, &list, &pos));
    ASSERT_NE(pallet, nullptr);
    EXPECT_EQ(pallet->GetBarcode(), CString("PB9"));
    EXPECT_TRUE(doc.IsInModel(pallet));
    // A pallet of loose goods keeps its cartons in its stock list.
    ASSERT_EQ(pallet->GetStockList().GetCount(), 1);
    auto* carton = DynamicDownCast<CGLBoxOfCarton>(pallet->GetStockList().GetHead());
    ASSERT_NE(carton, nullptr);
    EXPECT_EQ(carton->GetItemCount(), 24);
    EXPECT_EQ(carton->GetLoadText(), CString("XY"));
    EXPECT_EQ(carton->GetLoadingPosition(), CString("03020502"));
    EXPECT_EQ(carton->GetPackUnitText(), CString("OUTER"));
    EXPECT_TRUE(stock->IsVirtualStock());
    // The last value starts at -1 so that the 0 expected below must have been written by the call.
    int target = 0, available = 0, reorder = 0, requested = -1;
    ASSERT_TRUE(stock->GetVirtualStock(2, 5, 2, "XY", &target, &available, &reorder, &requested));
    EXPECT_EQ(target, 30);
    EXPECT_EQ(available, 20);
    EXPECT_EQ(reorder, 5);
    EXPECT_EQ(requested, 0);
    // The line of area 04 went nowhere.
    EXPECT_EQ(rack->GetFirstLoadInCell(6, 2, &list, &pos), nullptr);

    // Loading again empties the stock first: still one pallet in the cell.
    manager->GetDataFileName("DataFile", manager->GetStockDataFile());
    // If the stock were not emptied before the second load, the same line would meet its own
    // earlier pallet in the cell.
    EXPECT_EQ(rack->CountLoadsInCell(5, 2), 1);
}

TEST_F(StockPalletManagerTest, AreaOnlyModeFillsOnlyTheFirstLinesArea) {
    CGLRack* rack = nullptr;
    AddStock("STOCK_03", 2, &rack);
    // In this mode the area of the first line decides for the whole file. The two files hold the
    // same lines in opposite order, so only that order can explain the different results.
    manager->SetAreaKubun(1);
    manager->SetStockDataFile(WriteDataFile({"04-02-06-02,PB8,1,X,Y,,,,,24,,,", "03-02-05-02,PB9,1,X,Y,,,,,24,,,"}).c_str());
    EXPECT_EQ(manager->LoadAndPlace(), 1);
    // The file's second line would fit this stock, but the first names area 04. The load still
    // returns 1.
    EXPECT_EQ(rack->CountLoadsInCell(5, 2), 0);

    manager->SetStockDataFile(WriteDataFile({"03-02-05-02,PB9,1,X,Y,,,,,24,,,", "04-02-06-02,PB8,1,X,Y,,,,,24,,,"}).c_str());
    EXPECT_EQ(manager->LoadAndPlace(), 1);
    // With the area 03 line in front, the same pallet arrives.
    EXPECT_EQ(rack->CountLoadsInCell(5, 2), 1);
}

// ---- Cranes --------------------------------------------------------------------------------------

TEST_F(StockPalletManagerTest, CranesTakeTheBanksOfTheirRangeAsRacks) {
    auto* two = AddCrane<CGLCrane>("CRANE_A", "03", 3, 2);
    auto* four = AddCrane<CGLCrane>("CRANE_B", "05", 3, 2);
    four->SetBankCount(4);  // the bank range; the crane serves two racks
    // A bank becomes a rack number by subtracting the start bank 3 and adding 1: bank 4 is rack 2.
    // For area 05, bank 5 gives rack 3, inside the range of four but beyond the two racks, while
    // bank 7 gives 5 and is outside the range altogether.
    manager->SetStockDataFile(WriteDataFile({CraneLine("03-03-01-01", 1, 6, 1, 0, 0, 0, 0, 0),
                                             CraneLine("03-04-02-01", 1, 6, 1, 0, 0, 0, 0, 0),
                                             CraneLine("05-05-01-01", 1, 6, 1, 0, 0, 0, 0, 0),
                                             CraneLine("05-07-01-01", 1, 6, 1, 0, 0, 0, 0, 0),
                                             CraneLine("05-03-01-02", 1, 6, 1, 0, 0, 0, 0, 0)})
                                   .c_str());
    EXPECT_EQ(manager->LoadAndPlace(), 1);
    ASSERT_NE(two->GetCellLoad(1, 1, 1), nullptr);
    ASSERT_NE(two->GetCellLoad(2, 2, 1), nullptr);
    // The pallet's own bank is rewritten to the rack number, so a pallet from bank 3 of the file
    // reports bank 1.
    EXPECT_EQ(two->GetCellLoad(1, 1, 1)->GetBank(), 1);
    EXPECT_EQ(two->GetCellLoad(2, 2, 1)->GetBank(), 2);
    EXPECT_EQ(four->GetStoredLoadCount(1), 1);
    // Of the three lines for area 05 only the one for bank 3 finds a rack, so the second rack
    // stays empty.
    EXPECT_EQ(four->GetStoredLoadCount(2), 0);
    int invalid = 0;
    // The comparison yields 0 or 1, so the sum is the number of messages with this text.
    for (const std::string& m : host.messages) invalid += m.find("バンクが不正") != std::string::npos;
    EXPECT_EQ(invalid, 1);  // bank 5; bank 7 lies outside the range
}

TEST_F(StockPalletManagerTest, MultiRackCranesCountBanksFourToACrane) {
    auto* second = AddCrane<CGLMultiCrane>("MULTI_CRANE_2", "03", 1, 4);
    second->SetCraneNo(2);
    second->SetDoubleRackMode(1);
    // The count is given again once the double-rack mode is on, and the layout is rebuilt after
    // both. The assertion below makes sure that four banks are really in force before any line is
    // read.
    second->SetBankCount(4);
    second->UpdateRackLayout();
    ASSERT_EQ(second->GetBankCount(), 4);
    std::vector<std::string> lines;
    // The file offers nine banks for a crane with four racks, so some lines have no place on this
    // crane.
    for (int bank = 1; bank <= 9; ++bank)
        lines.push_back(CraneLine(FormatString("03-%02d-01-01", bank).c_str(), 1, 6, 1, 0, 0, 0, 0, 0));
    manager->SetStockDataFile(WriteDataFile(lines).c_str());
    EXPECT_EQ(manager->LoadAndPlace(), 1);
    for (int rack = 1; rack <= 4; ++rack) {
        CGLElement* pallet = second->GetCellLoad(rack, 1, 1);
        ASSERT_NE(pallet, nullptr) << rack;
        // Within the crane the banks count from 1 to 4, whatever bank the line named.
        EXPECT_EQ(pallet->GetBank(), rack);
    }
}

TEST_F(StockPalletManagerTest, AStockLinkedBeforeACraneLeavesTheCraneItsOrdinaryPallet) {
    CGLRack* rack = nullptr;
    // The stock must be linked first: it is filled before the crane, from the same record, and
    // that order is the point of the test.
    AddStock("STOCK_03", 2, &rack);
    auto* crane = AddCrane<CGLCrane>("CRANE_A", "03", 1, 2);
    manager->SetStockDataFile(WriteDataFile({CraneLine("03-02-05-02", 1, 6, 1, 0, 0, 0, 1, 6)}).c_str());
    EXPECT_EQ(manager->LoadAndPlace(), 1);
    EXPECT_TRUE(rack->GetFirstLoadInCell(5, 2, nullptr, nullptr) != nullptr || rack->CountLoadsInCell(5, 2) == 1);
    // The crane's banks start at 1, so bank 2 of the line is its rack 2; bay 5 and level 2 are
    // taken as they stand.
    CGLElement* pallet = crane->GetCellLoad(2, 5, 2);
    ASSERT_NE(pallet, nullptr);
    EXPECT_TRUE(pallet->IsKindOf(RUNTIME_CLASS(CGLPallet)));
    EXPECT_FALSE(pallet->IsKindOf(RUNTIME_CLASS(CGLPalletOfBara)));
    // The stock builds loose goods from this line, but the record must still say kind 1
    // afterwards. If the change stayed in the record, the crane would build a pallet of loose
    // goods too.
    EXPECT_EQ(static_cast<CGLStockPalletInfo*>(manager->GetPalletInfoList().GetHead())->GetPalletKindText(),
              CString("1"));
}

TEST_F(StockPalletManagerTest, ATemporaryPlacementAreaOfTheAreaTakesThePalletsAndIsEmptiedFirst) {
    auto* area = new CGLKarioki(0.0f, 0.0f, 0.0f, "KARIOKI_00001", 0, &doc);
    doc.AddElement(area, TRUE);
    // Only the area code is compared here: the line for area 03 is taken and the one for 04 is
    // not, whatever their banks and bays.
    area->SetWorkArea("03");
    manager->AddControlLink1("ControlConnect1", area);
    manager->SetStockDataFile(WriteDataFile({CraneLine("03-01-01-01", 1, 6, 1, 0, 0, 0, 0, 0),
                                             CraneLine("04-01-01-01", 1, 6, 1, 0, 0, 0, 0, 0)})
                                   .c_str());
    EXPECT_EQ(manager->LoadAndPlace(), 1);
    EXPECT_EQ(area->GetChildList()->GetCount(), 1);
    EXPECT_EQ(manager->LoadAndPlace(), 1);
    // The same file is placed twice. Two children would mean that the first pallet was still there
    // when the second came.
    EXPECT_EQ(area->GetChildList()->GetCount(), 1);
}

TEST_F(StockPalletManagerTest, ALinearTrackSystemTakesItsTwoBanksSizedFromItsCells) {
    auto* system = new CGLLinearTrackSystem;
    system->SetDeviceNameEx("SYSTEM_STREAMER_00001", FALSE);
    doc.AddElement(system, TRUE);
    system->SetWorkingArea("07");
    system->SetBankStartNumber(5);
    // With automatic sizing on, these cell values give the size of the pallets, in place of the
    // manager's own pallet size.
    system->SetCellValues(1.5f, 1.2f, 0.8f);
    manager->AddControlLink1("ControlConnect1", system);
    manager->SetAddPalletSizeMode(1);
    manager->SetInputRotation(-90.0f);  // pallets unturned: their length lies along their own axis
    // With the start bank 5, banks 5 and 6 become 1 and 2, while 8 lies beyond the two. The last
    // line fits by area and bank but is a 13-field line, and it gives no pallet here.
    manager->SetStockDataFile(WriteDataFile({CraneLine("07-05-01-01", 1, 6, 1, 0, 0, 0, 0, 0),
                                             CraneLine("07-06-02-01", 1, 6, 1, 0, 0, 0, 0, 0),
                                             CraneLine("07-08-02-01", 1, 6, 1, 0, 0, 0, 0, 0),
                                             "07-05-03-01,PB9,1,X,Y,,,,,24,,,"})
                                   .c_str());
    EXPECT_EQ(manager->LoadAndPlace(), 1);
    std::vector<CGLElement*> pallets;
    for (CObject* o : system->GetRackPallets()) pallets.push_back(static_cast<CGLElement*>(o));
    ASSERT_EQ(pallets.size(), 2u);
    EXPECT_EQ(pallets[0]->GetBank(), 1);
    EXPECT_EQ(pallets[1]->GetBank(), 2);
    // Width and height are 0.95 of the cell's 1.2 and 0.8. The length follows another rule: 1.4
    // for a cell of 1.5, where 0.95 would give 1.425.
    EXPECT_FLOAT_EQ(pallets[0]->GetLength(), 1.4f);
    EXPECT_FLOAT_EQ(pallets[0]->GetWidth(), 1.2f * 0.95f);
    EXPECT_FLOAT_EQ(pallets[0]->GetHeight(), 0.8f * 0.95f);
    // Loading again empties the racks first.
    EXPECT_EQ(manager->LoadAndPlace(), 1);
    EXPECT_EQ(system->GetRackPallets().GetCount(), 2);
}

TEST_F(StockPalletManagerTest, TheDefaultsSectionHoldsTheSizesAndColours) {
    manager->SetPalletLength(1.5f);
    // The argument 1 writes the manager's values to the settings file. A manager constructed
    // afterwards reads them, which is how the new length reaches the fresh one.
    manager->SyncDefaultParameters(1);
    CGLStockPalletManager fresh;
    EXPECT_FLOAT_EQ(fresh.GetPalletLength(), 1.5f);
    // The size of the manager's own box is a different value from the length of its pallets and
    // must not move with it.
    EXPECT_FLOAT_EQ(fresh.GetLength(), 0.8f);
    // The file holds a length as text with six decimals and a colour component as a whole number.
    EXPECT_EQ(fw::ReadProfileString(SettingsFile(), "Stock Pallet Manager", "PalletLength", ""), CString("1.500000"));
    EXPECT_EQ(fw::ReadProfileString(SettingsFile(), "Stock Pallet Manager", "Color_2_Green", ""), CString("255"));
}

// ---- Messages ------------------------------------------------------------------------------------

// Keeps the messages handed to it.
class Gateway : public CGLElement {
public:
    Gateway() { SetDeviceNameEx("GATEWAY", FALSE); }
    bool IsSteppable() override { return false; }
    // The message is taken over and kept, so a test can look at it for as long as the gateway
    // exists.
    void ReceiveMessage(std::unique_ptr<CMessage> message) override { received.push_back(std::move(message)); }
    std::vector<std::unique_ptr<CMessage>> received;
};

std::unique_ptr<CMessage> Command(const char* command, const char* line = nullptr) {
    auto message = std::make_unique<CMessage>();
    message->SetCommand(command);
    // The text travels under the key "SetZaiko" although the command that carries it is
    // "SetZaikoDate". Without a line no such entry is made.
    if (line) message->SetString("SetZaiko", line);
    return message;
}

TEST_F(StockPalletManagerTest, StreamedLinesArePlacedAtTheNextTickAndTheTemporaryFileIsRemoved) {
    CGLRack* rack = nullptr;
    AddStock("STOCK_03", 2, &rack);
    manager->SetStockDataFile(WriteDataFile({"03-02-01-01,PB0,1,X,Y,,,,,5,,,"}).c_str());
    // One pallet is placed from an ordinary file first, in bay 1, to see below whether the
    // streamed lines leave it alone.
    ASSERT_EQ(manager->LoadAndPlace(), 1);

    manager->ReceiveMessage(Command("StartSetZaiko"));
    const CString temp = manager->GetTempFileName();
    ASSERT_FALSE(temp.IsEmpty());
    struct stat info {};
    ASSERT_EQ(stat(temp.c_str(), &info), 0);
    // The mask drops the file type bits. What remains says that only the owner may read and write
    // the temporary file.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    manager->ReceiveMessage(Command("SetZaikoDate", "03-02-02-01,PB1,1,X,Y,,,,,5,,,"));
    // A line break inside the text does not add a record.
    manager->ReceiveMessage(Command("SetZaikoDate", "03-02-03-01,PB2,1,X,Y,,,,,5,,,\r\n"));
    manager->ReceiveMessage(Command("SetZaikoDate", "03-02-04-01,PB3,1,X,Y,,,,,5,,,"));
    manager->ReceiveMessage(Command("EndSetZaiko"));
    // The end command only marks the load as waiting. The cells stay as they were until the
    // document ticks.
    EXPECT_TRUE(manager->IsLoadPending());
    EXPECT_EQ(rack->CountLoadsInCell(2, 1), 0);

    doc.SetRunning(TRUE);
    doc.Tick(0.0);
    EXPECT_FALSE(manager->IsLoadPending());
    // Bays 2 to 4 hold the streamed pallets, and bay 1 still has the one from the file: streamed
    // lines are added without emptying the stock.
    for (int bay = 1; bay <= 4; ++bay) EXPECT_EQ(rack->CountLoadsInCell(bay, 1), 1) << bay;
    // The records, unlike the pallets, are replaced: only the three streamed ones are in the list,
    // and the one with a line break inside counts once.
    EXPECT_EQ(manager->GetPalletInfoList().GetCount(), 3);
    EXPECT_FALSE(std::filesystem::exists(temp.str()));
    // The temporary file must not remain as the manager's data file, as it has been deleted.
    EXPECT_TRUE(manager->GetStockDataFile().IsEmpty());
}

// A streamed load that fails when the manager is drawn ends that drawing pass: the manager's box
// shows only from the next pass on.
TEST_F(StockPalletManagerTest, AStreamedLoadThatFailsWhileDrawingLeavesThatPassEmpty) {
    KX_REQUIRE_GL();
    // Pure red lets the scan below compare pixels exactly with 255, 0, 0.
    manager->SetColor1(1.0f, 0.0f, 0.0f);
    manager->ReceiveMessage(Command("StartSetZaiko"));
    manager->ReceiveMessage(Command("SetZaikoDate", "03-02-02-01,PB1"));  // too few fields
    manager->ReceiveMessage(Command("EndSetZaiko"));
    ASSERT_TRUE(manager->IsLoadPending());
    // The floor around the manager is sampled every 0.05 from -1.5 to 1.5 both ways, so the box is
    // found without knowing its exact outline.
    auto redShown = [] {
        for (float x = -1.5f; x <= 1.5f; x += 0.05f)
            for (float z = -1.5f; z <= 1.5f; z += 0.05f)
                if (top_down_gl::ColourAt(x, z) == std::array<int, 3>{255, 0, 0}) return true;
        return false;
    };
    ASSERT_TRUE(top_down_gl::Begin());
    top_down_gl::Clear();
    // The waiting load runs inside this draw call. It fails on the line with two fields, is no
    // longer pending, and the call returns without having drawn the box.
    manager->Draw(nullptr, 1, 1);
    EXPECT_FALSE(manager->IsLoadPending());
    ASSERT_FALSE(ui.MessageBoxes().empty());
    EXPECT_EQ(ui.MessageBoxes().back().text, CString("数据文件的栏目数有错误"));
    EXPECT_FALSE(redShown());
    // The picture is cleared again so that red can only come from the second pass.
    top_down_gl::Clear();
    manager->Draw(nullptr, 1, 1);
    EXPECT_TRUE(redShown());
    top_down_gl::End();
}

TEST_F(StockPalletManagerTest, AnUnknownCommandIsAnsweredThroughTheGateway) {
    Gateway gateway;
    std::vector<std::unique_ptr<CMessage>>& received = gateway.received;
    manager->AddNamedLink1(&gateway);
    auto ping = Command("Ping");
    ping->SetSender("HOST");
    // The reply is routed by this name, which is the device name of the linked gateway.
    ping->SetGateway("GATEWAY");
    // The message is moved into the call, so ping is empty afterwards and only the reply can be
    // examined.
    manager->ReceiveMessage(std::move(ping));
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0]->GetCommand(), CString("Error(Ping)"));
    EXPECT_EQ(received[0]->GetString("ErrorInfo"), CString("Unknown Command"));
    EXPECT_EQ(received[0]->GetSender(), CString("STOCK_PALLET_MANAGER_00001"));
    // The reply turns the route round: the former sender becomes the destination and the manager
    // the sender.
    EXPECT_EQ(received[0]->GetDestination(), CString("HOST"));
}

// ---- Record and exports --------------------------------------------------------------------------

TEST_F(StockPalletManagerTest, TheRecordKeepsEverySettingAndAnOldOneKeepsTheLaterDefaults) {
    manager->SetStockDataFile("stock.dat");
    manager->SetPalletLength(1.2f);
    manager->SetAreaKubun(1);
    manager->SetAddPalletSizeMode(1);
    manager->SetVirtualZaikoMode(2);
    manager->SetOuterColor(0.1f, 0.2f, 0.3f);
    manager->SetInputRotation(45.0f);
    CArchive out;
    manager->Serialize(out);
    CGLStockPalletManager back;
    // The copy is read from the bytes just written, so each value below has gone out and come
    // back.
    CArchive in(out.GetBuffer());
    back.Serialize(in);
    EXPECT_EQ(back.GetStockDataFile(), CString("stock.dat"));
    EXPECT_FLOAT_EQ(back.GetPalletLength(), 1.2f);
    EXPECT_EQ(back.GetAreaKubun(), 1);
    EXPECT_EQ(back.GetAddPalletSizeMode(), 1);
    EXPECT_FLOAT_EQ(back.GetInputRotation(), 45.0f);
    EXPECT_EQ(back.GetVersion(), 5);

    // A first-version record: the data file, the pallet size and the area mode only.
    CArchive v1;
    // The base part is written by a qualified call on a temporary manager. The fields after it can
    // then be laid down by hand as version 1 had them.
    CGLStockPalletManager().CGLElement::Serialize(v1);
    // The explicit int32_t fixes the width of the whole numbers in the record. The three sizes
    // differ, so a mix-up would show: the height is the first, 2, and the width the last, 4.
    v1 << int32_t(1) << CString("old.dat") << 2.0f << 3.0f << 4.0f << int32_t(1);
    CGLStockPalletManager old;
    // These two values are set before reading because the old record has no fields for them; they
    // must come through the load unchanged.
    old.SetAddPalletSizeMode(1);
    old.SetInputRotation(30.0f);
    CArchive v1In(v1.GetBuffer());
    old.Serialize(v1In);
    EXPECT_EQ(old.GetStockDataFile(), CString("old.dat"));
    EXPECT_FLOAT_EQ(old.GetPalletHeight(), 2.0f);
    EXPECT_FLOAT_EQ(old.GetPalletWidth(), 4.0f);
    EXPECT_EQ(old.GetAreaKubun(), 1);
    EXPECT_EQ(old.GetAddPalletSizeMode(), 1);
    EXPECT_FLOAT_EQ(old.GetInputRotation(), 30.0f);
}

TEST_F(StockPalletManagerTest, PickingADataFileInTheSheetFillsTheStockAndTheModelKeepsIt) {
    // The files it names without a folder are counted from the scratch folder, made current.
    std::filesystem::current_path(scratch.path());
    CGLRack* rack = nullptr;
    AddStock("STOCK_03", 2, &rack);
    const std::string path = WriteDataFile({"03-02-05-02,PB9,1,X,Y,,,,,24,,,", "03-02-06-03,PB7,1,X,Z,,,,,12,,,"});
    ASSERT_EQ(manager->EditProperties(), 1);
    CGeneralDialog* sheet = manager->GetPropertySheet();
    ASSERT_NE(sheet, nullptr);
    // With no file chosen the page shows the name that stands for none.
    EXPECT_EQ(sheet->m_generalPage.m_strDataFile, CString("*.dat"));
    ASSERT_TRUE(sheet->SetActivePage(0));
    // The answer is laid ready before the click, since the click opens the file dialogue and
    // expects a reply at once.
    ui.AnswerFile(CString(path.c_str()));
    ASSERT_TRUE(sheet->GetPage(0)->UserClick(CGeneralDialogPage1::IDC_DATA_FILE));
    EXPECT_EQ(manager->GetStockDataFile(), CString(path.c_str()));
    // The cells are already filled here, before OK is pressed: picking the file is enough.
    EXPECT_EQ(rack->CountLoadsInCell(5, 2), 1);
    EXPECT_EQ(rack->CountLoadsInCell(6, 3), 1);
    EXPECT_TRUE(sheet->PressOK());

    ASSERT_TRUE(doc.OnSaveDocument("stock.emu"));
    // The model is read into a second document, so nothing found there can stem from the one that
    // was saved.
    CKorvexDoc reread;
    ASSERT_TRUE(reread.OnOpenDocument("stock.emu"));
    auto* back = dynamic_cast<CGLStockPalletManager*>(reread.FindElementByName("STOCK_PALLET_MANAGER_00001"));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetStockDataFile(), CString(path.c_str()));
    CObList pallets;
    reread.GetElementsOfClass(RUNTIME_CLASS(CGLPalletOfBara), pallets);
    std::vector<CString> barcodes;
    for (CObject* o : pallets) barcodes.push_back(static_cast<CGLElement*>(o)->GetBarcode());
    // The order of the pallets in the reread model is not part of the test, so the barcodes are
    // sorted before they are compared.
    std::sort(barcodes.begin(), barcodes.end());
    EXPECT_EQ(barcodes, (std::vector<CString>{"PB7", "PB9"}));
    // TearDown closes only the fixture's document, so this one is closed by hand.
    reread.OnCloseDocument();
}

TEST_F(StockPalletManagerTest, TheLocationMasterListsEveryLinkedDeviceUnderTheHeader) {
    AddStock("STOCK_03", 2);
    auto* crane = AddCrane<CGLCrane>("CRANE_A", "CR", 1, 2);
    // One bay and one level leave the crane a single cell in each of its two banks, so its
    // locations are just CR-01-01-01 and CR-02-01-01.
    crane->SetBayCount(1);
    crane->SetLevelCount(1);
    crane->UpdateRackLayout();
    const CString csv = BuildLocationMaster(doc, 1);
    EXPECT_EQ(csv.Left(csv.Find('\n')), CString(kLocationMasterHeader));
    // Bank 2, bay 12 and level 3 are the last cell of the rack, so the list reaches its end. The
    // search text starts at the dash and leaves open what area stands before it.
    EXPECT_NE(csv.Find("-02-12-03,STOCK_PALLET_MANAGER_00001,"), -1);
    EXPECT_NE(csv.Find("CR-02-01-01,STOCK_PALLET_MANAGER_00001,"), -1);
    // Mode 0 is the plain list: no header, and a blank after the comma.
    const CString list = BuildLocationMaster(doc, 0);
    EXPECT_EQ(list.Find("SOK_COD"), -1);
    EXPECT_NE(list.Find("CR-01-01-01, STOCK_PALLET_MANAGER_00001\n"), -1);

    // The command writes the text with CR LF line ends into the chosen file.
    const std::string path = scratch.file("locationMaster.csv");
    ui.AnswerFile(CString(path.c_str()));
    ExportLocationMaster(doc, 1);
    ASSERT_FALSE(ui.FileRequests().empty());
    EXPECT_EQ(ui.FileRequests().back().fileName, CString("locationMaster.csv"));
    std::ifstream f(path, std::ios::binary);
    std::string first;
    std::getline(f, first);
    // The file is opened in binary and getline stops at the LF, so the CR of the line end is still
    // in the string and belongs in the expected text.
    EXPECT_EQ(first, std::string(kLocationMasterHeader) + "\r");
}

// ---- Order files ---------------------------------------------------------------------------------

COrderData* OrderLine(const char* product, const char* location, int quantity, const char* option = "") {
    auto* line = new COrderData;
    line->SetProductID(product);
    line->SetLocation(location);
    line->SetQuantity(quantity);
    // The option selects the builder further down, and the empty default stands for the pallet of
    // loose goods.
    line->SetOption(option);
    return line;
}

// An order list of the lines, entered in the section under the ID.
void AddList(COrderSection& section, const char* id, std::initializer_list<COrderData*> lines,
             COrderListAttr* attributes = nullptr) {
    auto* list = new CObList;
    for (COrderData* line : lines) list->AddTail(line);
    // The assertion leaves only this function when it fails, since it returns void; the calling
    // test goes on.
    ASSERT_TRUE(section.AddOrderList(id, list, attributes));
}

// One stock with area A1 and its rack at bank 2, one crane with area C1 and banks 1 and 2, and one
// known product, P1. The order lines of the tests are written to fit these.
class StockPalletManagerOrderTest : public StockPalletManagerTest {
protected:
    void SetUp() override {
        StockPalletManagerTest::SetUp();
        stock = AddStock("STOCK_03", 2, &rack);
        stock->SetWorkingArea("A1");
        crane = AddCrane<CGLCrane>("CRANE_A", "C1", 1, 2);
        // The product's first size entry sizes cage pallets; its cartons come from the master.
        auto* product = new CProductMaster;
        // The three sizes differ from one another so that a swapped length, width or height would
        // be noticed.
        product->SetUnitDimensions(0, 1.1f, 1.2f, 0.9f);
        ASSERT_TRUE(doc.GetProductMasterDB()->AddProductMaster("P1", product));
        manager->SetInputRotation(100.0f);
    }
    int Apply(COrderSection& section, CProgressDlg* progress = nullptr) {
        // The IDs and the lines are handed over separately: the line map holds the lines, and each
        // ID names one of its lists.
        return manager->ApplyOrderItems(section.GetListIDs(), section.GetOrderLineMap(), progress);
    }
    int ModelCount(const CRuntimeClass* kind) const {
        int n = 0;
        // The whole model is counted, so pallets or cartons that were created but never found a
        // place are seen too.
        for (CObject* o : doc.GetModelList()) n += o->IsKindOf(kind) ? 1 : 0;
        return n;
    }
    std::vector<CString> MessageBoxTexts() const {
        std::vector<CString> out;
        for (const auto& box : ui.MessageBoxes()) out.push_back(box.text);
        return out;
    }

    CGLRack* rack = nullptr;
    CGLStock* stock = nullptr;
    CGLCrane* crane = nullptr;
};

TEST_F(StockPalletManagerOrderTest, AnOrderLineBuildsAPalletOfLooseGoodsInTheStockCell) {
    COrderData* line = OrderLine("P1", "A1-02-05-02", 24);
    line->SetProductIDExt("E1");
    line->SetQuantity2(7);
    line->SetDestination("D1");
    line->SetAssortCode("S1");
    // This word is no barcode in itself: the pallet receives the location of the line in its
    // place.
    line->SetBarCode("::SELF_LOCATION");
    line->SetRoute("R1");
    line->SetColor(0.2f, 0.4f, 0.6f);
    COrderSection section;
    AddList(section, "L1", {line});
    EXPECT_EQ(Apply(section), 1);

    auto* pallet = DynamicDownCast<CGLPalletOfBara>(rack->GetFirstLoadInCell(5, 2, nullptr, nullptr));
    ASSERT_NE(pallet, nullptr);
    EXPECT_EQ(CString(pallet->GetName().Left(15)), CString("PALLET_OF_BARA_"));
    EXPECT_TRUE(doc.IsInModel(pallet));
    EXPECT_EQ(pallet->GetForm(), 1);
    EXPECT_EQ(pallet->GetBarcode(), CString("A1-02-05-02"));
    EXPECT_EQ(pallet->GetDestination(), CString("D1"));
    EXPECT_EQ(pallet->GetShiwakeCode(), CString("S1"));
    EXPECT_EQ(pallet->GetRouteText(), CString("R1"));
    EXPECT_EQ(pallet->GetMarkValue(), 7);
    // A line with its own colour switches off colouring by name, which would otherwise compete
    // with it.
    EXPECT_EQ(pallet->GetAutoColorByName(), 0);
    EXPECT_FLOAT_EQ(pallet->GetColor3Green(), 0.4f);
    // An order file's pallets turn by the input rotation alone.
    EXPECT_FLOAT_EQ(pallet->GetYRotation(), 100.0f);
    ASSERT_EQ(pallet->GetStockList().GetCount(), 1);
    auto* carton = DynamicDownCast<CGLBoxOfCarton>(pallet->GetStockList().GetHead());
    ASSERT_NE(carton, nullptr);
    EXPECT_TRUE(doc.IsInModel(carton));
    EXPECT_EQ(carton->GetLoadText(), CString("P1"));
    EXPECT_EQ(carton->GetCartonText(), CString("E1"));
    EXPECT_EQ(carton->GetItemCount(), 24);
    // An order line's location is kept as written, with its dashes, unlike the normalised code
    // from a data file.
    EXPECT_EQ(carton->GetLoadingPosition(), CString("A1-02-05-02"));
}

TEST_F(StockPalletManagerOrderTest, TheOptionChoosesTheBuilder) {
    struct Case {
        const char* option;
        const char* location;
        int looseInStock;
        int cagesInCrane;
    } cases[] = {{"", "A1-02-05-02", 1, 0},
                 {"pallet_kago2", "C1-01-02-03", 0, 1},
                 {"Pallet_Kago2", "C1-01-02-03", 0, 1},
                 {"other", "A1-02-05-02", 0, 0},
                 {"other", "C1-01-02-03", 0, 0}};
    // The option is compared without regard to case, and an unknown one builds nothing in either
    // device, though the pass still returns 1.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.option) + " " + c.location);
        // Both devices are emptied before each case, because the counts below would include what
        // earlier cases left.
        stock->ResetRackCells();
        crane->DeleteStoredLoads();
        COrderSection section;
        AddList(section, "L1", {OrderLine("P1", c.location, 6, c.option)});
        EXPECT_EQ(Apply(section), 1);
        EXPECT_EQ(rack->CountLoadsInCell(5, 2), c.looseInStock);
        EXPECT_EQ(crane->GetStoredLoadCount(1), c.cagesInCrane);
    }
}

TEST_F(StockPalletManagerOrderTest, ACagePalletTakesTheProductSizeAndTheLineQuantityAndDestination) {
    COrderData* line = OrderLine("P1", "C1-01-02-03", 40, "pallet_kago2");
    line->SetTo("SHIP_1");
    COrderSection section;
    AddList(section, "L1", {line});
    EXPECT_EQ(Apply(section), 1);
    CGLElement* pallet = crane->FindStoredLoadAt(1, 2, 3);
    ASSERT_NE(pallet, nullptr);
    EXPECT_TRUE(pallet->IsKindOf(RUNTIME_CLASS(CGLPallet)));
    EXPECT_EQ(CString(pallet->GetName().Left(7)), CString("PALLET_"));
    EXPECT_TRUE(doc.IsInModel(pallet));
    EXPECT_EQ(pallet->GetForm(), 3);
    EXPECT_EQ(pallet->GetLimit(), 40);
    EXPECT_EQ(pallet->GetDestination(), CString("SHIP_1"));
    // Cage pallets get the additional 90 degrees that data file pallets have: 100 + 90 = 190, kept
    // as -170. An order file's loose goods above stay at 100.
    EXPECT_FLOAT_EQ(pallet->GetYRotation(), -170.0f);

    // Unturned, the pallet shows the product's size as its own.
    manager->SetInputRotation(-90.0f);
    COrderSection next;
    AddList(next, "L1", {OrderLine("P1", "C1-01-03-03", 40, "pallet_kago2")});
    EXPECT_EQ(Apply(next), 1);
    pallet = crane->FindStoredLoadAt(1, 3, 3);
    ASSERT_NE(pallet, nullptr);
    EXPECT_FLOAT_EQ(pallet->GetYRotation(), 0.0f);
    EXPECT_FLOAT_EQ(pallet->GetLength(), 1.1f);
    EXPECT_FLOAT_EQ(pallet->GetWidth(), 1.2f);
    EXPECT_FLOAT_EQ(pallet->GetHeight(), 0.9f);
}

TEST_F(StockPalletManagerOrderTest, ACagePalletOfAnUnknownProductIsLoggedAndTheNextLinesStillBuild) {
    COrderSection section;
    AddList(section, "L1",
            {OrderLine("NOPE", "C1-01-02-03", 40, "pallet_kago2"), OrderLine("P1", "C1-01-03-03", 40, "pallet_kago2")});
    // For a cage pallet an unknown product costs only its own line. With loose goods it ends the
    // whole pass and gives 0, as the next test shows.
    EXPECT_EQ(Apply(section), 1);
    EXPECT_TRUE(Logged("NOPE"));
    EXPECT_EQ(crane->FindStoredLoadAt(1, 2, 3), nullptr);
    EXPECT_NE(crane->FindStoredLoadAt(1, 3, 3), nullptr);
    // One pallet in the whole model means that the failed line did not leave a half-built one
    // outside the crane.
    EXPECT_EQ(ModelCount(RUNTIME_CLASS(CGLPallet)), 1);
}

TEST_F(StockPalletManagerOrderTest, AnUnknownProductEndsThePassAndAMissingDeviceSkipsTheRestOfItsList) {
    COrderSection section;
    AddList(section, "L1", {OrderLine("P1", "ZZ-02-05-02", 6), OrderLine("P1", "A1-02-06-02", 6)});
    AddList(section, "L2", {OrderLine("P1", "A1-02-07-02", 6), OrderLine("NOPE", "A1-02-08-02", 6),
                            OrderLine("P1", "A1-02-09-02", 6)});
    AddList(section, "L3", {OrderLine("P1", "A1-02-10-02", 6)});
    CProgressDlg progress;
    progress.SetRange(CProgressDlg::IDC_PROGRESS, 0, 6);
    // The result 0 comes from the unknown product in L2. The missing device in L1 only ends that
    // list.
    EXPECT_EQ(Apply(section, &progress), 0);
    // The missing device, then the product master's word on the unknown product (no default
    // product is set).
    ASSERT_EQ(MessageBoxTexts().size(), 2u);
    // The location in the message is put together from numbers, so ZZ-02-05-02 appears as
    // ZZ-2-5-2.
    EXPECT_EQ(MessageBoxTexts()[0],
              CString("设备 STOCK_PALLET_MANAGER_00001支配下的 有ZZ-2-5-2 位置的设备不存在。"));
    EXPECT_NE(MessageBoxTexts()[1].Find("NOPE"), -1);
    // L1 stops at its missing device; L2 builds its first line and ends the pass at the unknown
    // product; L3 is not reached.
    std::vector<int> filled;
    for (int bay = 5; bay <= 10; ++bay) filled.push_back(rack->CountLoadsInCell(bay, 2));
    // Bays 5 to 10 in order: only bay 7, the first line of L2, is filled. Bay 6 is lost with the
    // rest of L1, bays 8 and 9 with L2 and bay 10 with L3.
    EXPECT_EQ(filled, (std::vector<int>{0, 0, 1, 0, 0, 0}));
    // Six lines were announced, but the bar moves only for the one that was built.
    EXPECT_EQ(progress.GetPos(CProgressDlg::IDC_PROGRESS), 1);
    // Nothing of the unknown product was left behind.
    EXPECT_EQ(ModelCount(RUNTIME_CLASS(CGLPalletOfBara)), 1);
    EXPECT_EQ(ModelCount(RUNTIME_CLASS(CGLBoxOfCarton)), 1);
}

TEST_F(StockPalletManagerOrderTest, ASecondPalletAtAnOccupiedLocationLeavesItsCartonOnTheFirst) {
    COrderSection section;
    AddList(section, "L1", {OrderLine("P1", "A1-02-05-02", 24), OrderLine("P1", "A1-02-05-02", 6)});
    EXPECT_EQ(Apply(section), 1);
    EXPECT_EQ(rack->CountLoadsInCell(5, 2), 1);
    auto* pallet = DynamicDownCast<CGLPalletOfBara>(rack->GetFirstLoadInCell(5, 2, nullptr, nullptr));
    ASSERT_NE(pallet, nullptr);
    int pieces = 0;
    for (CObject* o : pallet->GetStockList()) pieces += static_cast<CGLElement*>(o)->GetItemCount();
    // The first pallet ends up with the cartons of both lines, 24 + 6 = 30 pieces, and the second
    // pallet is gone from the model.
    EXPECT_EQ(pieces, 30);
    EXPECT_EQ(ModelCount(RUNTIME_CLASS(CGLPalletOfBara)), 1);
}

TEST_F(StockPalletManagerOrderTest, AutomaticSizeModeSizesACranePalletFromItsCell) {
    manager->SetAddPalletSizeMode(1);
    // Loose goods from an order file turn by the input rotation alone, so here 0 means unturned,
    // where a cage pallet needs -90.
    manager->SetInputRotation(0.0f);  // an unturned pallet shows its own size
    crane->SetRackCellWidth(1.4f);
    COrderSection section;
    AddList(section, "L1", {OrderLine("P1", "C1-02-02-03", 6)});
    EXPECT_EQ(Apply(section), 1);
    CGLElement* pallet = crane->FindStoredLoadAt(2, 2, 3);
    ASSERT_NE(pallet, nullptr);
    // Length and width change places between cell and pallet: the pallet's length is 0.95 of the
    // cell's width and its width 0.95 of the cell's length. The height follows the clear height of
    // its own level, 3.
    EXPECT_FLOAT_EQ(pallet->GetLength(), 0.95f * crane->GetRackCellWidth());
    EXPECT_FLOAT_EQ(pallet->GetWidth(), 0.95f * crane->GetRackCellLength());
    EXPECT_FLOAT_EQ(pallet->GetHeight(), 0.95f * crane->GetLevelClearHeight(3));
}

// ---- The order-file parameter pass ---------------------------------------------------------------

class StockPalletManagerParameterTest : public StockPalletManagerOrderTest {
protected:
    // An order file with a section of three lists: two sent to the manager (from "03" and "01")
    // and one to another device.
    COrderSection* AddOrderFile(const char* path, std::initializer_list<COrderData*> lines) {
        auto* info = new COrderInfo("O1", "inventory", "", "");
        auto* section = new COrderSection;
        info->m_listManOutOrder.AddTail(section);
        AddList(*section, "L1", lines, new COrderListAttr("L1", manager->GetName(), "03"));
        // L2 and L3 name the same cell as the first line of L1 in the next test, but with other
        // groups and quantities. If either were applied after L1, the pallet there would end with
        // X and 1 or Y and 2.
        AddList(*section, "L2", {ParameterLine("C1-01-01-01", "X", 1)},
                new COrderListAttr("L2", manager->GetName(), "01"));
        AddList(*section, "L3", {ParameterLine("C1-01-01-01", "Y", 2)}, new COrderListAttr("L3", "OTHER", "03"));
        // The store is keyed by this path, and ReadDataFile must be given the same text. No file
        // is written to disk.
        EXPECT_TRUE(doc.GetOrderFileDB()->AddOrderInfo(path, info));
        return section;
    }
    static COrderData* ParameterLine(const char* location, const char* group, int quantity) {
        COrderData* line = OrderLine("P1", location, quantity);
        // The group of the line ends up as the sorting code of the pallet, and the quantity as its
        // limit.
        line->SetGroup(group);
        return line;
    }
    CGLElement* StorePallet(int side, int bay, int level) {
        auto* pallet = new CGLPallet;
        pallet->SetDocument(&doc);
        doc.AddElement(pallet, TRUE);
        // The pallet is given its position first, because the calls that store it in a rack
        // receive nothing but the pallet.
        pallet->SetBankBayLevel(side, bay, level);
        EXPECT_TRUE(side == 1 ? crane->AddPalletToRack1(pallet) : crane->AddPalletToRack2(pallet));
        return pallet;
    }
};

TEST_F(StockPalletManagerParameterTest, ThePalletsOfTheManagersListsTakeGroupAndQuantity) {
    CGLElement* first = StorePallet(1, 1, 1);
    CGLElement* second = StorePallet(2, 3, 2);
    AddOrderFile("orders\\I1.xml", {ParameterLine("C1-01-01-01", "G7", 15), ParameterLine("C1-02-03-02", "G8", 9)});
    // An order file that the store knows is answered with -1, one that it does not know with 0.
    // The -1 says nothing about whether each line found its pallet, as the next test shows.
    EXPECT_EQ(manager->ReadDataFile("orders\\I1.xml"), -1);
    EXPECT_EQ(first->GetShiwakeCode(), CString("G7"));
    EXPECT_EQ(first->GetLimit(), 15);
    EXPECT_EQ(second->GetShiwakeCode(), CString("G8"));
    EXPECT_EQ(second->GetLimit(), 9);
    EXPECT_TRUE(ui.MessageBoxes().empty());
    // A file the order store does not hold.
    EXPECT_EQ(manager->ReadDataFile("orders\\none.xml"), 0);
}

TEST_F(StockPalletManagerParameterTest, ALocationWithoutAPalletShows511AndStopsTheRun) {
    CGLElement* first = StorePallet(1, 1, 1);
    // The first line points to an empty cell and the second to the stored pallet, so the second
    // shows whether the pass went on.
    AddOrderFile("I2.xml", {ParameterLine("C1-02-04-01", "G7", 15), ParameterLine("C1-01-01-01", "G8", 9)});
    // The model is set running so that the stop caused by the message can be seen.
    doc.SetRunning(TRUE);
    EXPECT_EQ(manager->ReadDataFile("I2.xml"), -1);
    EXPECT_FALSE(doc.IsRunning());
    ASSERT_EQ(MessageBoxTexts().size(), 1u);
    EXPECT_EQ(MessageBoxTexts()[0], CString("设备 CRANE_A 的位置 C1-02-04-01的托盘不存在，不能设定参数。"));
    // The pass ended there.
    EXPECT_EQ(first->GetShiwakeCode(), CString(""));
}

} // namespace
