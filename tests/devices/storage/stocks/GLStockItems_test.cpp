// The stock's item accounting through real racks, pallets of loose goods and job managers:
// records forwarded to the racks, picks booked against the virtual stock with their reorder and
// shortage, stores that refill the record, and the carton page's virtual-stock figures.
#include <gtest/gtest.h>

#include <functional>

#include "devices/loads/boxes/GLBoxOfCarton.h"
#include "devices/loads/pallets/GLOricon.h"
#include "devices/loads/pallets/GLPallet.h"
#include "devices/loads/pallets/GLPalletOfBara.h"
#include "devices/loads/boxes/GeneralDialogPage7.h"
#include "devices/storage/StockLocationFixture.h"
#include "fw/StringArrayObject.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/PropertySheet.h"
#include "propsheet/GeneralDialog.h"
#include "logic/jobs/GLJobManager.h"
#include "logic/jobs/JobInfo.h"
#include "wms/ProductMaster.h"
#include "wms/ProductMasterDB.h"

namespace {

// Puts loose goods into cells through real racks and reads the stock's accounts back. NewCarton
// feeds NewBara, whose pallets the tests place or store; Record and Missing then ask the stock
// about bank 1, level 1 of a bay, so a test states the bay and the item. CountKind looks at the
// other result of a pick or store, the requests that reached a job manager.
class StockItemsTest : public StockLocationFixture {
protected:
    // A carton of the item, which the product master knows (picks make their cartons there).
    CGLBoxOfCarton* NewCarton(const char* item, int pieces) {
        CProductMasterDB* master = doc.GetProductMasterDB();
        // Looked up first because tests make several cartons of one item: the master is added for
        // the first carton and reused by the later ones.
        if (!master->FindProductMaster(item)) master->AddProductMaster(item, new CProductMaster);
        auto* carton = static_cast<CGLBoxOfCarton*>(doc.CreateBoxOfCarton());
        carton->SetProductCode(item);
        carton->SetQuantity(pieces);
        return carton;
    }
    // A pallet of loose goods, not yet stored, holding the pieces of the item.
    CGLPalletOfBara* NewBara(const char* item, int pieces) {
        auto* bara = new CGLPalletOfBara;
        bara->SetDocument(&doc);
        doc.AddElement(bara, TRUE);
        bara->AddCartonToStock(NewCarton(item, pieces));
        return bara;
    }
    // Gives the record as target, available quantity, reorder level and reorder mark, in that
    // order. An empty vector means that the stock has no record. The variables start at -1, so a
    // value the call leaves unset would stand out.
    std::vector<int> Record(int bay, const char* item) {
        int t = -1, a = -1, r = -1, q = -1;
        if (!stock->GetVirtualStock(1, bay, 1, item, &t, &a, &r, &q)) return {};
        return {t, a, r, q};
    }
    // Folds "no record" into 0. A test that has to tell the two apart must call GetMissingQuantity
    // itself and look at its result.
    int Missing(int bay, const char* item) {
        int missing = 0;
        return stock->GetMissingQuantity(1, bay, 1, item, &missing) ? missing : 0;
    }
    // Counts the queued requests of one detail type. In these tests the reorder of a picked item
    // has type 2.
    static int CountKind(CGLJobManager* manager, int kind) {
        int n = 0;
        for (CObject* o : manager->m_listJobRequests)
            if (static_cast<CJobInfo*>(o)->m_nJobDetailType == kind) ++n;
        return n;
    }
};

} // namespace

TEST_F(StockItemsTest, RecordsLiveInTheRackOfTheCellAndGoWithTheSwitches) {
    CGLRack* rack = AddRack("R1", 1, 1);
    // Both switches are set before records are written, because turning a switch drops the records
    // it governs, as the end of this test shows.
    stock->SetVirtualStock(1);
    stock->SetMissingProduct(1);
    EXPECT_EQ(stock->SetCellStockRecord(1, 2, 1, "A", 10, 4, 2, 0), 1);
    EXPECT_EQ(stock->SetCellStockRecord(1, 2, 1, "B", 5, 5, 1, 0), 1);
    // The key is the cell and the item: A's record is replaced in place and B's, in the same cell,
    // is untouched.
    EXPECT_EQ(stock->SetCellStockRecord(1, 2, 1, "A", 10, 6, 2, 1), 1);  // overwrites
    EXPECT_EQ(Record(2, "A"), (std::vector<int>{10, 6, 2, 1}));
    EXPECT_EQ(Record(2, "B"), (std::vector<int>{5, 5, 1, 0}));
    EXPECT_EQ(Record(3, "A"), std::vector<int>{});
    int t = 0, a = 0, r = 0, q = 0;
    // The first record is still A's, with the overwritten quantity 6: the second write for A did
    // not add a new entry behind B.
    EXPECT_EQ(rack->GetVirtualStock(2, 1, "", &t, &a, &r, &q), 1);  // no item: the first record
    EXPECT_EQ(a, 6);
    // No rack at the location: nothing read or written.
    EXPECT_EQ(stock->SetCellStockRecord(5, 2, 1, "A", 1, 1, 1, 1), 0);
    EXPECT_EQ(stock->GetVirtualStock(5, 2, 1, "A", &t, &a, &r, &q), 0);
    EXPECT_EQ(stock->ChangeMissingQuantity(5, 2, 1, "A", 3, 0), 0);

    // Missing quantities add up; a record that falls to 0 goes.
    EXPECT_EQ(stock->ChangeMissingQuantity(1, 2, 1, "A", 3, 0), 1);
    EXPECT_EQ(stock->ChangeMissingQuantity(1, 2, 1, "A", 2, 0), 1);
    EXPECT_EQ(Missing(2, "A"), 5);
    // 3 + 2 - 5 = 0. The getter then returns 0 for "no record" rather than success with a quantity
    // of 0.
    EXPECT_EQ(stock->ChangeMissingQuantity(1, 2, 1, "A", -5, 1), 1);
    int missing = 0;
    EXPECT_EQ(stock->GetMissingQuantity(1, 2, 1, "A", &missing), 0);
    // Sets an absolute quantity, where ChangeMissingQuantity adds a signed one, and makes the
    // record again after it went.
    EXPECT_EQ(stock->SetMissingQuantity(1, 2, 1, "A", 4), 1);
    EXPECT_EQ(Missing(2, "A"), 4);

    // Either switch turned off (or on again) drops the records.
    stock->SetVirtualStock(0);
    EXPECT_EQ(Record(2, "A"), std::vector<int>{});
    EXPECT_EQ(Missing(2, "A"), 4);
    stock->SetMissingProduct(0);
    EXPECT_EQ(Missing(2, "A"), 0);
    stock->SetVirtualStock(1);
    stock->SetCellStockRecord(1, 2, 1, "A", 1, 1, 1, 1);
    // Off and on again does not bring the records back; the cell starts without one.
    stock->SetVirtualStock(0);
    stock->SetVirtualStock(1);
    EXPECT_EQ(Record(2, "A"), std::vector<int>{});
}

TEST_F(StockItemsTest, WhatADecreaseConsumesOfAShortageIsRequestedFromTheWorkers) {
    AddRack("R1", 1, 1);
    stock->SetMissingProduct(1);
    CGLJobManager* workers = LinkManager("JobRequestConnect6");
    stock->ChangeMissingQuantity(1, 2, 1, "A", 5, 0);  // more missing: no request
    EXPECT_EQ(workers->m_listJobRequests.GetCount(), 0);
    // 5 are missing and 2 of them are consumed, so the request is for 2 and 3 stay missing.
    stock->ChangeMissingQuantity(1, 2, 1, "A", -2, 1);
    ASSERT_EQ(workers->m_listJobRequests.GetCount(), 1);
    auto* request = static_cast<CJobInfo*>(workers->m_listJobRequests.GetHead());
    EXPECT_EQ(request->m_nJobDetailType, 3);
    EXPECT_EQ(request->m_nQuantity, 2);
    EXPECT_EQ(request->m_strProductCode, CString("A"));
    stock->ChangeMissingQuantity(1, 2, 1, "A", -5, 1);  // more than is missing: the rest is consumed
    ASSERT_EQ(workers->m_listJobRequests.GetCount(), 2);
    // 5 were to be consumed but only 3 were left, so the request is for 3. The quantity asked for
    // is what the shortage really lost, not the size of the change.
    EXPECT_EQ(static_cast<CJobInfo*>(workers->m_listJobRequests.GetTail())->m_nQuantity, 3);
    stock->ChangeMissingQuantity(1, 2, 1, "A", -1, 1);  // nothing missing any more
    EXPECT_EQ(workers->m_listJobRequests.GetCount(), 2);
}

TEST_F(StockItemsTest, APickIsBookedAgainstTheVirtualStockAndAStoreRefillsIt) {
    CGLRack* rack = AddRack("R1", 1, 1);
    stock->SetVirtualStock(1);
    stock->SetMissingProduct(1);
    CGLJobManager* picking = LinkManager("JobRequestConnect4");
    CGLPalletOfBara* bara = NewBara("ITEM", 3);
    ASSERT_EQ(PlaceInCell(rack, 2, 1, bara), 1);
    // The record is set by hand to agree with the pallet: 3 pieces available of a target of 10, a
    // reorder level of 2 and no reorder pending.
    stock->SetCellStockRecord(1, 2, 1, "ITEM", 10, 3, 2, 0);

    int taken = 0;
    // Asks for 5 where 3 are there: 3 are taken, the other 2 are booked missing and the available
    // quantity falls to 0. That is below the reorder level of 2, so a reorder goes out and the
    // record's mark becomes 1.
    CGLElement* picked = stock->PickItems(1, 2, 1, "ITEM", "", 5, &taken);
    ASSERT_NE(picked, nullptr);
    EXPECT_EQ(taken, 3);
    EXPECT_EQ(picked->GetItemCount(), 3);
    EXPECT_EQ(Missing(2, "ITEM"), 2);
    EXPECT_EQ(Record(2, "ITEM"), (std::vector<int>{10, 0, 2, 1}));
    // The pick emptied the cell: the reorder is the only request.
    ASSERT_EQ(CountKind(picking, 2), 1);
    EXPECT_EQ(picking->m_listJobRequests.GetCount(), 1);
    for (CObject* o : picking->m_listJobRequests) {
        auto* request = static_cast<CJobInfo*>(o);
        if (request->m_nJobDetailType != 2) continue;
        ASSERT_TRUE(request->m_pRecord);
        // The reorder carries a row of 24 texts. The location stands at index 3, as bank, bay and
        // level, and the item at index 8.
        ASSERT_EQ(request->m_pRecord->m_texts.GetSize(), 24);
        EXPECT_EQ(request->m_pRecord->m_texts[8], CString("ITEM"));
        EXPECT_EQ(request->m_pRecord->m_texts[3], CString("01-02-01"));
    }

    // Nothing available: nothing is picked, all is booked missing, no second reorder.
    taken = 9;
    EXPECT_EQ(stock->PickItems(1, 2, 1, "ITEM", "", 5, &taken), nullptr);
    EXPECT_EQ(taken, 0);
    // The 2 missing from the first pick and all 5 of this one make 7.
    EXPECT_EQ(Missing(2, "ITEM"), 7);
    // The mark set by the first pick is still 1 and holds back another reorder while one is
    // pending.
    EXPECT_EQ(CountKind(picking, 2), 1);
    EXPECT_EQ(Record(2, "ITEM"), (std::vector<int>{10, 0, 2, 1}));

    // The emptied pallet goes; a store of 12 pieces fills the record up to its target and pays
    // off the shortage.
    int bank = 1, bay = 2, level = 1;
    // Takes the emptied pallet out of the cell, which leaves it free for the store that follows.
    ASSERT_EQ(stock->GetRackLocation(&bank, &bay, &level), 1);
    int deleteLoad = 0;
    ASSERT_EQ(stock->StoreLoad(NewBara("ITEM", 12), 1, 2, 1, &deleteLoad), 1);
    // 12 pieces arrive but the available quantity stops at the target of 10. The mark goes back to
    // 0, so a later shortage can be reordered again, and the 7 missing are cleared.
    EXPECT_EQ(Record(2, "ITEM"), (std::vector<int>{10, 10, 2, 0}));
    EXPECT_EQ(Missing(2, "ITEM"), 0);
}

TEST_F(StockItemsTest, WithoutARecordThePickIsTheRacksAlone) {
    CGLRack* rack = AddRack("R1", 1, 1);
    CGLJobManager* picking = LinkManager("JobRequestConnect4");
    ASSERT_EQ(PlaceInCell(rack, 2, 1, NewBara("ITEM", 8)), 1);
    // Run with the virtual stock off and then on. With the switch on but no record for the item,
    // the pick must behave just as with it off. Both passes draw on the same pallet: 8 pieces,
    // less 2, less 2.
    for (int virtualStock : {0, 1}) {
        SCOPED_TRACE(virtualStock);
        stock->SetVirtualStock(virtualStock);
        int taken = 0;
        ASSERT_NE(stock->PickItems(1, 2, 1, "ITEM", "", 2, &taken), nullptr);
        EXPECT_EQ(taken, 2);
    }
    // 4 pieces were left after the passes, yet no reorder was sent: without a record there is no
    // reorder level to fall below.
    EXPECT_EQ(CountKind(picking, 2), 0);
    EXPECT_EQ(Missing(2, "ITEM"), 0);
    int taken = 4;
    EXPECT_EQ(stock->PickItems(5, 2, 1, "ITEM", "", 2, &taken), nullptr);  // no rack
    EXPECT_EQ(taken, 0);
}

TEST_F(StockItemsTest, ALoadBringsTheItemCodesOfItsCartonsAndPalletsInOrder) {
    CGLPalletOfBara* inner = NewBara("C", 1);
    inner->AddCartonToStock(NewCarton("D", 1));
    auto* pallet = new CGLPallet;
    pallet->SetDocument(&doc);
    doc.AddElement(pallet, TRUE);
    // The first list holds a carton and then a whole pallet, and the second list one more carton.
    // The codes come out first list before second, with the inner pallet's cartons in its own
    // place, which gives A, C, D, A.
    pallet->GetChildList()->AddTail(NewCarton("A", 2));
    pallet->GetChildList()->AddTail(inner);
    pallet->GetChildList2()->AddTail(NewCarton("A", 1));
    struct Case {
        CGLElement* load;
        std::vector<CString> items;
    } cases[] = {{pallet, {"A", "C", "D", "A"}}, {NewCarton("E", 1), {"E"}}, {inner, {"C", "D"}}};
    for (const Case& c : cases) {
        CStringList items;
        stock->CollectLoadItems(c.load, &items);
        std::vector<CString> got;
        for (const CString& item : items) got.push_back(item);
        EXPECT_EQ(got, c.items);
    }
    // The pallet's lists are not its owners: the document deletes the loads.
    pallet->GetChildList()->RemoveAll();
    pallet->GetChildList2()->RemoveAll();
}

TEST_F(StockItemsTest, TheCartonPageShowsTheVirtualStockOfItsCarrierCell) {
    CGLRack* rack = AddRack("R1", 1, 1);
    stock->SetVirtualStock(1);
    CGLPalletOfBara* bara = NewBara("ITEM", 3);
    ASSERT_EQ(PlaceInCell(rack, 2, 1, bara), 1);
    // The page is given an owner and a stock but no cell. The address set here on the owner is
    // what leads to the record at 1-2-1.
    bara->SetBankBayLevel(1, 2, 1);
    stock->SetCellStockRecord(1, 2, 1, "ITEM", 10, 3, 2, 0);

    CHeadlessUiHost host;
    ScopedUiHost scope{host};
    CGeneralDialogPage7 page;
    page.SetLoadList(&bara->GetStockList());
    page.SetOwner(bara);
    page.SetStock(stock);
    CPropertySheet sheet("PalletOfBara");
    sheet.AddPage(&page);
    // The script is installed before DoModal, which runs it while the sheet is open. The texts are
    // read there, and PressCancel ends the modal call.
    host.ScriptModalSheet([&](CPropertySheet& s) {
        EXPECT_EQ(page.GetDlgItemText(CGeneralDialogPage7::IDC_TEMP_STOCK_MAX), CString("10"));
        EXPECT_EQ(page.GetDlgItemText(CGeneralDialogPage7::IDC_TEMP_STOCK_COUNT), CString("3"));
        s.PressCancel();
    });
    sheet.DoModal();
}

TEST_F(StockItemsTest, ThePalletsOwnSheetInAStockRackShowsTheStocksFigures) {
    CGLRack* rack = AddRack("R1", 1, 1);
    stock->SetVirtualStock(1);
    CGLPalletOfBara* bara = NewBara("ITEM", 3);
    ASSERT_EQ(PlaceInCell(rack, 2, 1, bara), 1);
    // Unlike the page in the test before, this one is built by the pallet itself and the test
    // hands it no stock. The rack as parent is the pallet's connection to the stock, so it is
    // checked first.
    ASSERT_EQ(bara->GetParent(), rack);
    bara->SetBankBayLevel(1, 2, 1);
    stock->SetCellStockRecord(1, 2, 1, "ITEM", 10, 3, 2, 0);

    CHeadlessUiHost host;
    ScopedUiHost scope{host};
    ASSERT_EQ(bara->EditProperties(), 1);
    CGeneralDialog* sheet = bara->GetPropertySheet();
    ASSERT_NE(sheet, nullptr);
    CGeneralDialogPage7* page = bara->GetCartonPage();
    // The carton page is made the active one before its texts are read.
    ASSERT_TRUE(sheet->SetActivePage(sheet->GetPageIndex(page)));
    EXPECT_EQ(page->GetDlgItemText(CGeneralDialogPage7::IDC_PRODUCT_CODE), CString("ITEM"));
    EXPECT_EQ(page->GetDlgItemText(CGeneralDialogPage7::IDC_TEMP_STOCK_MAX), CString("10"));
    EXPECT_EQ(page->GetDlgItemText(CGeneralDialogPage7::IDC_TEMP_STOCK_COUNT), CString("3"));
    // Closes the pallet's sheet while the headless host is still in place; the host goes out of
    // scope with the test.
    bara->DestroyProperties();
}

// ---- Cases ---------------------------------------------------------------------------------------

namespace {

// One reported surplus. The fields stand in the order of the recorder's arguments because Recorder
// fills them by position: swapping two of the four strings would still compile and would mix up
// the values.
struct SurplusEntry {
    CString stock, location, barcode, item;
    int caseQuantity = 0, surplus = 0;
};

// Adds to the item tests a rack that is ready for use, a way to put cases into its cells, and a
// recorder that collects the surplus PickCases reports. Tests that pick several times clear
// entries themselves between picks.
class StockCasesTest : public StockItemsTest {
protected:
    void SetUp() override {
        StockItemsTest::SetUp();
        rack = AddRack("R1", 1, 1);
        // The barcode is given so that the tests can find it again in the recorded surplus.
        rack->SetBarcode("RACK-1");
    }
    // Makes a case of the given type with one carton in it and places it in the cell. Several
    // cases may share a cell.
    template <class Case>
    Case* StoreCase(int bay, const char* item, int pieces, int perOuter = 0) {
        auto* load = new Case;
        load->SetDocument(&doc);
        doc.AddElement(load, TRUE);
        CGLBoxOfCarton* carton = NewCarton(item, pieces);
        // perOuter sets what a full outer holds: one inner of that many pieces. With 4 pieces and
        // perOuter 6 the container is not full, with 6 and 6 it is. At 0 the carton's own settings
        // stay.
        if (perOuter) {
            carton->SetInnersPerOuter(1);
            carton->SetInnerPieces(perOuter);
        }
        load->AddCartonToStock(carton);
        // EXPECT rather than ASSERT, since ASSERT needs a function that returns void.
        EXPECT_EQ(PlaceInCell(rack, bay, 1, load), 1);
        return load;
    }
    // The recorder captures the fixture and appends to its entries, so it must not be used after
    // the test.
    CGLStock::SurplusRecorder Recorder() {
        return [this](const CString& s, const CString& l, const CString& b, const CString& i, int q, int n) {
            entries.push_back({s, l, b, i, q, n});
        };
    }
    CGLRack* rack = nullptr;
    std::vector<SurplusEntry> entries;
};

} // namespace

TEST_F(StockCasesTest, TheBestCaseHoldsTheFewestPiecesOfTheItem) {
    // The larger case is stored first, so that the choice of the smaller one cannot come from the
    // order in the cell.
    CGLPalletOfBara* seven = StoreCase<CGLPalletOfBara>(2, "ITEM", 7);
    CGLPalletOfBara* four = StoreCase<CGLPalletOfBara>(2, "ITEM", 4);
    StoreCase<CGLPalletOfBara>(2, "OTHER", 1);
    // The 10 is the list's block size; the list starts empty.
    CObList candidates{10};
    ASSERT_EQ(stock->CollectNearCandidates(1, 2, 1, 0, "", "", &candidates), 1);
    EXPECT_EQ(stock->ChooseBestCase("ITEM", &candidates), four);
    // Each choice takes the case out of the candidates, so repeated calls give the case of 4, then
    // the one of 7, then none. The case of OTHER stays, since its item does not match. The cell
    // itself is not changed, as the next step shows.
    EXPECT_EQ(stock->ChooseBestCase("ITEM", &candidates), seven);
    EXPECT_EQ(stock->ChooseBestCase("ITEM", &candidates), nullptr);
    EXPECT_EQ(candidates.GetCount(), 1);

    // Taking from the location: the smallest case that covers the quantity leaves the cell.
    EXPECT_EQ(stock->TakeCaseFromLocation(1, 2, 1, "ITEM", 5), seven);
    EXPECT_EQ(stock->TakeCaseFromLocation(1, 2, 1, "ITEM", 5), nullptr);
    EXPECT_EQ(stock->TakeCaseFromLocation(5, 2, 1, "ITEM", 1), nullptr);
    // The cell held three cases; the one of 4 and the one of OTHER remain.
    EXPECT_EQ(rack->GetCellList(2, 1)->GetCount(), 2);
}

TEST_F(StockCasesTest, CasesArePickedUntilTheQuantityAndTheSurplusIsRecordedInCaseModes) {
    struct Case {
        // The number of records expected for each mode: one surplus record in the two case modes
        // and none for LOOSE, although all three pick the same pieces.
        const char* mode;
        size_t entries;
    } cases[] = {{"HASUU_CASE", 1}, {"HASUU_CASE_WITH_RETURN", 1}, {"LOOSE", 0}};
    // Each mode gets its own bay, because one case of the three is left behind and would count in
    // the next pass.
    int bay = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        entries.clear();
        StoreCase<CGLPalletOfBara>(bay, "ITEM", 6);
        StoreCase<CGLPalletOfBara>(bay, "ITEM", 6);
        StoreCase<CGLPalletOfBara>(bay, "ITEM", 6);
        CObList result{10};
        int count = 0, total = 0;
        stock->PickCases(1, bay, 1, &result, 0, c.mode, 0, "", "ITEM", 0, 10, &count, &total, Recorder());
        // 10 pieces are wanted and a case holds 6: one is not enough, two make 12, and the third
        // stays in the cell.
        EXPECT_EQ(count, 2);
        EXPECT_EQ(total, 12);
        EXPECT_EQ(result.GetCount(), 2);
        EXPECT_EQ(rack->GetCellList(bay, 1)->GetCount(), 1);  // the taken cases left the cell
        ASSERT_EQ(entries.size(), c.entries);
        if (!entries.empty()) {
            EXPECT_EQ(entries[0].stock, CString("STOCK_00001"));
            // The recorded location has one more part than the cell names in the requests: a
            // number stands in front of bank, bay and level.
            EXPECT_EQ(entries[0].location, FormatString("01-01-%02d-01", bay));
            EXPECT_EQ(entries[0].barcode, CString("RACK-1"));
            EXPECT_EQ(entries[0].item, CString("ITEM"));
            EXPECT_EQ(entries[0].caseQuantity, 6);
            // 12 picked less 10 wanted. The recorded case quantity of 6 is that of one case, not
            // of the whole pick.
            EXPECT_EQ(entries[0].surplus, 2);
        }
        ++bay;
    }
    // An exact total records nothing.
    entries.clear();
    // Bay 9 is untouched by the loop above. Two cases of 5 give exactly the 10 wanted.
    StoreCase<CGLPalletOfBara>(9, "ITEM", 5);
    StoreCase<CGLPalletOfBara>(9, "ITEM", 5);
    CObList result{10};
    int count = 0, total = 0;
    stock->PickCases(1, 9, 1, &result, 0, "HASUU_CASE", 0, "", "ITEM", 0, 10, &count, &total, Recorder());
    EXPECT_EQ(total, 10);
    EXPECT_TRUE(entries.empty());
}

TEST_F(StockCasesTest, FullCaseOnlyNeverTakesAContainerThatIsNotFull) {
    StoreCase<CGLOricon>(2, "ITEM", 4, 6);  // 4 of 6
    StoreCase<CGLPalletOfBara>(2, "ITEM", 6);
    int bank = 0, bay = 0, level = 0;
    // Neither load qualifies: the first holds 4 of 6, and the second has 6 pieces but is no
    // container with a full quantity set for it.
    EXPECT_EQ(stock->PickOneCase(1, 2, 1, "FULL_CASE_ONLY", "", "", 0, "ITEM", 0, &bank, &bay, &level), nullptr);
    CGLOricon* full = StoreCase<CGLOricon>(2, "ITEM", 6, 6);
    EXPECT_EQ(stock->PickOneCase(1, 2, 1, "FULL_CASE_ONLY", "", "", 0, "ITEM", 0, &bank, &bay, &level), full);
    // The variables started at 0; the call writes back the cell where it found the case.
    EXPECT_EQ((std::vector<int>{bank, bay, level}), (std::vector<int>{1, 2, 1}));

    CObList candidates{10};
    // PickOneCase names the case but leaves it in the cell, so it can be collected here again and
    // picked once more below.
    stock->CollectNearCandidates(1, 2, 1, 0, "", "", &candidates);
    EXPECT_EQ(stock->ChooseBestOricon("ITEM", &candidates), full);  // standing in a rack
    // The full container left the candidates with the first choice. The one with 4 of 6 is still
    // among them and is not offered.
    EXPECT_EQ(stock->ChooseBestOricon("ITEM", &candidates), nullptr);

    CObList result{10};
    int count = 0, total = 0;
    stock->PickCases(1, 2, 1, &result, 0, "FULL_CASE_ONLY", 0, "", "ITEM", 0, 20, &count, &total, Recorder());
    // 20 pieces are wanted and the one full container has 6. The pick stops short instead of
    // making up the rest from the other loads.
    EXPECT_EQ(count, 1);
    EXPECT_EQ(result.GetHead(), full);
}

TEST_F(StockCasesTest, AQuantityTakenOverTwoCasesComesAsOneCarton) {
    CGLPalletOfBara* first = StoreCase<CGLPalletOfBara>(2, "ITEM", 6);
    CGLPalletOfBara* second = StoreCase<CGLPalletOfBara>(2, "ITEM", 6);
    CGLElement* load = nullptr;
    // zero starts at 5, so the 0 expected below must be written by the call.
    int zero = 5, total = 0;
    // Counted beforehand, so that the check below sees what this one call adds to the deferred
    // list.
    const int deferred = doc.GetDeferredList().GetCount();
    stock->TakeProductQuantity(1, 2, 1, &load, "HASUU_CASE", 0, "", "ITEM", 0, 8, &zero, &total);
    auto* carton = DynamicDownCast<CGLBoxOfCarton>(load);
    ASSERT_NE(carton, nullptr);
    EXPECT_EQ(carton->GetItemCount(), 8);
    EXPECT_EQ(total, 8);
    EXPECT_EQ(zero, 0);
    // 12 pieces less the 8 taken. The sum over both cases is checked, so it does not matter which
    // of them was opened first.
    EXPECT_EQ(first->SumChildProducts("ITEM", "") + second->SumChildProducts("ITEM", ""), 4);
    // The second case's carton goes; the one handed back stays.
    EXPECT_GT(doc.GetDeferredList().GetCount(), deferred);
    // The caller goes on using the returned carton, so it must not be among the elements that wait
    // for deletion.
    EXPECT_EQ(doc.GetDeferredList().Find(carton), nullptr);

    // No case of the item: nothing taken.
    load = carton;
    stock->TakeProductQuantity(1, 3, 1, &load, "HASUU_CASE", 0, "", "ITEM", 0, 8, &zero, &total);
    EXPECT_EQ(load, nullptr);
    EXPECT_EQ(total, 0);
}
