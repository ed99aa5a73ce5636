// The worker's packing of picked cartons into cases and pieces, its stock pick-up by picking
// records with its shortage line, generated goods and shortage requests, and the completions of
// the stock-list, case-destination and missing-goods keywords.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "core/CollectionRoutines.h"
#include "core/doc/KorvexDoc.h"
#include "devices/loads/boxes/GLBoxOfCarton.h"
#include "devices/loads/pallets/GLOricon.h"
#include "devices/loads/pallets/GLPallet.h"
#include "devices/loads/pallets/GLPalletOfBara.h"
#include "devices/loads/sources/GLOriconSource.h"
#include "devices/storage/racks/GLRack.h"
#include "devices/storage/stocks/GLStock.h"
#include "fw/Archive.h"
#include "fw/ObListObject.h"
#include "fw/StringArrayObject.h"
#include "logic/jobs/JobInfo.h"
#include "logic/picking/PickingInfo.h"
#include "logic/picking/PickingResultInfo.h"
#include "wms/DeliveryInfo.h"
#include "wms/ProductMaster.h"
#include "wms/ProductMasterDB.h"
#include "worker/GLInstructionListMan.h"
#include "worker/WorkerTestSupport.h"

namespace {

using Contents = std::vector<std::pair<std::string, int>>;

// A stock whose cell hands out the cartons queued for it, one a take, whatever is asked.
class FeedingStock : public CGLStock {
public:
    using CGLStock::CGLStock;
    // The queue holds plain pointers and the front goes first: {4 pieces, 3 pieces} answers the
    // first take with 4 and the second with 3.
    std::deque<CGLBoxOfCarton*> feed;
    // The count asked for is ignored, so a caller that wants 7 and gets 4 has to ask again. A null
    // carton with *taken at 0 tells it that the cell has nothing more, which is how the tests
    // bring about a shortage.
    CGLElement* PickItems(int, int, int, CString, CString, int, int* taken) override {
        *taken = 0;
        if (feed.empty()) return nullptr;
        CGLBoxOfCarton* next = feed.front();
        feed.pop_front();
        *taken = next->GetItemCount();
        return next;
    }
};

// The helpers build the input of the packing and the picking around one worker, w. Those that
// touch w rely on SetUp having run, and the objects they hand out as plain pointers belong to
// whichever list, load or variable the test passes them to.
class WorkerPackingTest : public WorkerRunFixture {
protected:
    CGLInstructionListMan* w = nullptr;
    void SetUp() override {
        WorkerRunFixture::SetUp();
        w = AddWorker("W1");
    }
    // The carton is made by the document but has no parent yet; the test puts it into a list, a
    // stock's feed or a load. Its pieces are a count within one carton, so packing it as single
    // pieces means dividing it.
    CGLBoxOfCarton* Carton(const char* product, int pieces, const char* barcode = "") {
        auto* carton = static_cast<CGLBoxOfCarton*>(doc.CreateBoxOfCarton());
        carton->SetProductCode(product);
        carton->SetQuantity(pieces);
        carton->SetBarcode(barcode);
        return carton;
    }
    // A picking result for product P whose count left in stock is fixed at 0. The caller has to
    // delete it, since a CObList holds pointers and does not free what they point to.
    static CPickingResultInfo* Result(int total, int quantity, int cases, const char* prefix) {
        auto* r = new CPickingResultInfo;
        r->SetValues("01-01-01", "P", total, quantity, 0, cases, prefix);
        return r;
    }
    // A pallet in the worker's hand, the container of level 1.
    CGLPallet* HeldPallet(const char* barcode = "PAL") {
        auto* pallet = AddLoad<CGLPallet>(barcode, barcode);
        w->TakeIntoHand(pallet, 1);
        return pallet;
    }
    // The batch record of the worker: 26 entries, column 4 the work mode, column 25 the count.
    void BatchRecord(const char* workMode, const char* count) {
        auto* record = new CStringArrayObject;
        // Without a count the array ends at index 24, so there is no column 25 to replace the
        // count of the picking record. The size is set first because the assignments below write
        // to existing entries.
        record->m_texts.SetSize(count ? 26 : 25);
        record->m_texts[0] = "O7";
        record->m_texts[4] = workMode;
        if (count) record->m_texts[25] = count;
        w->GetParameters().SetObject("@REC", record);
        // The worker keeps the variable's name, not the record, so the record has to be stored
        // under the same name for the worker to find it.
        w->m_strBFRecordVar = "@REC";
    }
    // Barcode and pieces of each load the container holds (a case: the pieces inside it).
    static Contents ContentsOf(CGLElement* container) {
        // The entries come in list order, the first child list before the second, and the tests
        // compare that order too. A case is counted by its pieces of product P alone, so a case of
        // other goods would show 0.
        Contents out;
        for (CObList* list : {container->GetChildList(), container->GetChildList2()})
            for (CObject* o : *list) {
                auto* load = static_cast<CGLElement*>(o);
                const bool carton = DynamicDownCast<CGLBoxOfCarton>(load) != nullptr;
                out.emplace_back(load->GetBarcode().str(),
                                 carton ? load->GetItemCount() : load->SumChildProducts("P", ""));
            }
        return out;
    }
    // The worker refers to the source by device name, so the name set here and the one in
    // m_strCaseRefDeviceName must match. Packing into cases fails without such a source.
    CGLOriconSource* CaseSource() {
        auto* source = new CGLOriconSource;
        source->SetDeviceNameEx("CASES", FALSE);
        source->SetDocument(&doc);
        Add(source);
        w->m_strCaseRefDeviceName = "CASES";
        return source;
    }
    // A stock with one rack of bank 1, 4 bays and 2 levels; the worker stands at cell (1,1,1).
    template <class S = CGLStock>
    S* Stock(const char* name) {
        S* stock = AddRackStock<S>(name, 4, 2);
        w->SetBankBayLevel(1, 1, 1);
        return stock;
    }
    // The fixed values come back in the checks: 1.5 as "1.500000" in column 6 of a shortage row,
    // "k2" as the carton's second kubun text, "SH" as its shiwake code and in column 2 of the row.
    static CPickingInfo* PickRecord(const char* code, int count, int stock, int outer, const char* caseId) {
        auto* info = new CPickingInfo;
        info->SetValuesByName("ALL", "01-01-01", code, count, stock, outer, caseId, "", "", "", 1.5f, "k1", "k2",
                              "k3", "SH");
        return info;
    }
};

// ---- Packing ---------------------------------------------------------------------------------------

TEST_F(WorkerPackingTest, PickedCartonsArePackedAsCasesAndNumberedPieces) {
    // Four rows of the table ask for cases, and those need a source to make them from.
    CaseSource();
    struct Case {
        const char* name;
        int total, quantity, cases, recordCount;
        Contents expected;
    };
    // A case holds total / cases pieces, at least 1: 7 in 2 cases gives 3 and 3, and the piece
    // left over becomes PB1. Numbering goes on from what was packed before: with 4 of 10 still to
    // pack, 6 are done, so at 5 a case the rest falls into PS2; with 4 of 6 to pack, the pieces
    // start at PB3.
    const Case cases[] = {
        {"bara of 3", 3, 3, 0, 0, {{"PB1", 1}, {"PB2", 1}, {"PB3", 1}}},
        {"one piece keeps the prefix", 1, 1, 0, 0, {{"P", 1}}},
        {"two cases", 10, 10, 2, 0, {{"PS1", 5}, {"PS2", 5}}},
        {"the rest of two cases", 10, 4, 2, 4, {{"PS2", 4}}},
        {"the rest of the pieces", 6, 4, 0, 4, {{"PB3", 1}, {"PB4", 1}, {"PB5", 1}, {"PB6", 1}}},
        // More cases than pieces: a case holds one piece.
        {"more cases than pieces", 2, 2, 3, 2, {{"PS1", 1}, {"PS2", 1}}},
        {"cases and pieces left over", 7, 7, 2, 0, {{"PS1", 3}, {"PS2", 3}, {"PB1", 1}}},
    };
    // The record supplies the work mode K1 and no count; the loop sets m_nRecordCount itself, and
    // a value other than 0 marks the row as a continued record.
    BatchRecord("K1", nullptr);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // A new pallet for each row, so that the contents compared come from this row alone.
        CGLPallet* pallet = HeldPallet();
        w->m_nRecordCount = k.recordCount;
        CObList cartons, records;
        // One carton carries the whole quantity, so the separate cases and pieces seen afterwards
        // are the work of the packing.
        cartons.AddTail(Carton("P", k.quantity));
        records.AddTail(Result(k.total, k.quantity, k.cases, "P"));
        EXPECT_EQ(w->PackPickedCartons(cartons, records, 1, "", "", ""), 1);
        EXPECT_EQ(ContentsOf(pallet), k.expected);
        // The record's work mode marks what a continued record packs.
        for (CObject* o : *pallet->GetChildList())
            EXPECT_EQ(static_cast<CGLElement*>(o)->GetShiwakeText(), k.recordCount ? "K1" : "");
        delete records.RemoveHead();
        // The worker lets go of the pallet before the document removes it; otherwise it would
        // still hold a pallet that has left the model when the next row begins.
        w->SetLoad(nullptr);
        doc.RemoveElement(pallet, TRUE);
    }
}

// The calls build on each other: the pallet keeps what was packed and the record of 3 pieces
// serves until it is replaced. Each packing that succeeds empties the carton list, which is why a
// count of 1 after the refusal means just the carton added for it.
TEST_F(WorkerPackingTest, PackingIntoItemContainersAndItsRefusals) {
    CGLPallet* pallet = HeldPallet();
    CObList cartons, records;
    records.AddTail(Result(3, 3, 0, "P"));
    // Into the item oricon, made and named on first use and given its name as work mode.
    cartons.AddTail(Carton("P", 3));
    // The fourth argument names the container: "PAL" is the barcode of the held pallet, while the
    // empty name in the next call takes the container of level 1 as it is.
    EXPECT_EQ(w->PackPickedCartons(cartons, records, 1, "PAL", "BARA_INTO_ORICON", "OC1"), 1);
    ASSERT_EQ(ContentsOf(pallet), (Contents{{"OC1", 3}}));
    auto* oricon = static_cast<CGLElement*>(pallet->GetChildList()->GetHead());
    EXPECT_EQ(oricon->GetShiwakeText(), "OC1");
    // The next packing finds it again.
    cartons.AddTail(Carton("P", 3));
    EXPECT_EQ(w->PackPickedCartons(cartons, records, 1, "", "BARA_INTO_ORICON", "OC1"), 1);
    // 3 pieces from the first packing and 3 from the second, still in one oricon; a second
    // container of the same name would show as a second entry.
    EXPECT_EQ(ContentsOf(pallet), (Contents{{"OC1", 6}}));

    // The item-oricon mode without cartons makes nothing.
    EXPECT_EQ(w->PackPickedCartons(cartons, records, 1, "", "ORICON_AND_BARA_INTO_ITEM_ORICON", "IT"), 1);
    EXPECT_EQ(ContentsOf(pallet).size(), 1u);

    // No container of that name: nothing happens.
    cartons.AddTail(Carton("P", 3));
    EXPECT_EQ(w->PackPickedCartons(cartons, records, 1, "OTHER", "", ""), 0);
    // The refused carton stays in the list, so the case packing below still has goods to work on.
    EXPECT_EQ(cartons.GetCount(), 1);

    // A case needed without a case source: message 451, and 0.
    delete records.RemoveHead();
    // 10 pieces in 2 cases: unlike the record of 3 before it, this one cannot be packed without
    // making a case.
    records.AddTail(Result(10, 10, 2, "P"));
    w->m_strCaseRefDeviceName = "NONE";
    EXPECT_EQ(w->PackPickedCartons(cartons, records, 1, "", "", ""), 0);
    // The assertion has to stop the test here, because back() on an empty vector is undefined.
    ASSERT_FALSE(ui.MessageBoxes().empty());
    EXPECT_EQ(ui.MessageBoxes().back().text, "没有指定生成货箱时的有效的参照设备。");
    // The pallet still holds OC1 alone, so the failed case packing has added no half-made
    // container.
    EXPECT_EQ(ContentsOf(pallet).size(), 1u);
    delete records.RemoveHead();
}

// Both input lists are empty, so the shortage rows are the one thing this call has to deal with,
// and it still answers 1.
TEST_F(WorkerPackingTest, ShortageRowsJoinThePendingListOfTheContainer) {
    auto* cart = AddLoad<CGLPalletOfBara>("CART", "CART");
    w->TakeIntoHand(cart, 1);
    w->m_pShortageRecords = std::make_unique<CGLInstructionListMan::OwnedObjectList>();
    w->m_pShortageRecords->AddTail(new CStringArrayObject);
    CObList cartons, records;
    EXPECT_EQ(w->PackPickedCartons(cartons, records, 1, "", "", ""), 1);
    // The rows move to the cart and the worker is left without a list. If it kept them, the next
    // packing would file the same shortage a second time.
    EXPECT_EQ(w->m_pShortageRecords, nullptr);
    ASSERT_NE(cart->GetPendingList(), nullptr);
    EXPECT_EQ(cart->GetPendingList()->GetCount(), 1);
}

// ---- Stock pick-up by picking records --------------------------------------------------------------

TEST_F(WorkerPackingTest, AStockPickupMergesItsTakesAndFilesItsShortage) {
    auto* stock = Stock<FeedingStock>("STOCK_00001");
    CGLJobManager* manager = AddJobManager("JM6");
    // The manager is reached through this named link of the stock; with the missing type
    // JOB_REQUEST set below, the shortage requests end up in its list.
    stock->AddControlLink1("JobRequestConnect6", manager);
    BatchRecord("K1", nullptr);
    w->m_strMissingProductLog = "SL";
    w->m_strMissingType = "JOB_REQUEST";

    // A count of 7 taken as 4 and 3: one carton; the second leaves the model.
    CGLBoxOfCarton* first = Carton("X", 4);
    CGLBoxOfCarton* second = Carton("X", 3);
    // The first take leaves 3 of the 7 open, so the stock is asked again and the second carton's
    // pieces are added to the first.
    stock->feed = {first, second};
    CObList records, results, cartons;
    records.AddTail(PickRecord("X", 7, 20, 0, "C1"));
    int shortage = 0;
    EXPECT_EQ(w->PickStockByInfoList(stock, records, results, cartons, &shortage, 0.0f), 1);
    EXPECT_EQ(shortage, 0);
    ASSERT_EQ(cartons.GetCount(), 1);
    EXPECT_EQ(cartons.GetHead(), first);
    EXPECT_EQ(first->GetItemCount(), 7);
    EXPECT_EQ(first->GetKubunText(2), "k2");
    EXPECT_EQ(first->GetShiwakeCode(), "SH");
    EXPECT_FALSE(doc.IsInModel(second));
    auto* result = static_cast<CPickingResultInfo*>(results.GetHead());
    // The second count is what the record wanted, the picked count what the stock gave. What
    // remains is the record's stock less the pieces picked: 20 - 7 = 13.
    EXPECT_EQ(result->m_nSecondCount, 7);
    EXPECT_EQ(result->m_nPickedCount, 7);
    EXPECT_EQ(result->m_nRemainCount, 13);
    EXPECT_EQ(result->m_strResultText, "C1");

    // Shortages: the event line, the request row and the request's quantity.
    struct Case {
        int wanted, taken, outer;
        const char* cases;
        const char* pieces;
    };
    // The missing pieces are wanted less taken: 10 - 7 = 3. The open cases are those no piece has
    // gone into: 10 in 2 cases is 5 a case, and 7 pieces reach into both, leaving 0; 12 in 3 is 4
    // a case, and 5 pieces reach into two, leaving 1; with nothing taken all 5 stay open.
    const Case cases[] = {{10, 7, 2, "0", "3"}, {12, 5, 3, "1", "7"}, {2, 0, 5, "5", "2"}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.wanted);
        stock->feed.clear();
        // At most one carton is queued, so the take after it finds the cell empty and the rest of
        // the count becomes the shortage. With 0 taken the very first take comes back empty.
        if (k.taken) stock->feed.push_back(Carton("X", k.taken));
        CObList r, res, c;
        r.AddTail(PickRecord("X", k.wanted, 20, k.outer, "C2"));
        shortage = 0;
        // The list does not exist until the first shortage, hence the test for null. No packing
        // collects the rows in this test, so each case adds one to those before it.
        const int before = int(w->m_pShortageRecords ? w->m_pShortageRecords->GetCount() : 0);
        w->PickStockByInfoList(stock, r, res, c, &shortage, 0.0f);
        EXPECT_EQ(shortage, 1);
        ASSERT_NE(w->m_pShortageRecords, nullptr);
        ASSERT_EQ(int(w->m_pShortageRecords->GetCount()), before + 1);
        auto* row = static_cast<CStringArrayObject*>(w->m_pShortageRecords->GetTail());
        // As in the batch record there are 26 columns. Column 24 holds the open cases and column
        // 25 the missing pieces, the column that a delivery of missing goods later counts down.
        ASSERT_EQ(row->m_texts.GetSize(), 26);
        EXPECT_EQ(row->m_texts[0], "C2");
        EXPECT_EQ(row->m_texts[8], "X");
        EXPECT_EQ(row->m_texts[9], std::to_string(k.wanted));
        EXPECT_EQ(row->m_texts[10], std::to_string(k.outer));
        EXPECT_EQ(row->m_texts[2], "SH");
        EXPECT_EQ(row->m_texts[6], "1.500000");
        EXPECT_EQ(row->m_texts[24], k.cases);
        EXPECT_EQ(row->m_texts[25], k.pieces);
        // The request owns a row of its own with the same texts.
        ASSERT_FALSE(manager->m_listJobRequests.IsEmpty());
        // New requests join at the tail, so this is the one the current case has made.
        auto* request = static_cast<CJobInfo*>(manager->m_listJobRequests.GetTail());
        EXPECT_EQ(request->m_nQuantity, std::atoi(k.pieces));
        ASSERT_NE(request->m_pRecord, nullptr);
        // Worker and request each own their row; one row shared between them would be deleted
        // twice.
        EXPECT_NE(request->m_pRecord.get(), row);
        EXPECT_EQ(request->m_pRecord->m_texts[25], k.pieces);
        DeleteListObjects(res);
        DeleteListObjects(r);
    }
    std::vector<WorkerEvent> events = EventsOfKind("MAN_CMD");
    // One event for each of the three shortages; the complete pick of 7 at the start has written
    // none.
    ASSERT_EQ(events.size(), 3u);
    // The log name SL, then the batch record's work mode K1 and its column 0, O7, then 10 pieces
    // wanted and 3 missing.
    EXPECT_EQ(events[0].text, "SL,K1,O7,10,3");

    // A count of 0 takes nothing and reports nothing.
    CObList none, noneResults, noneCartons;
    // The feed is empty by now, so even one piece wanted would have been reported as short.
    none.AddTail(PickRecord("X", 0, 20, 0, "C3"));
    shortage = 0;
    w->PickStockByInfoList(stock, none, noneResults, noneCartons, &shortage, 0.0f);
    EXPECT_EQ(shortage, 0);
    EXPECT_TRUE(noneCartons.IsEmpty());
    for (CObList* list : {&records, &results, &none, &noneResults}) DeleteListObjects(*list);
}

TEST_F(WorkerPackingTest, GeneratedGoodsFillAShortageAndTheBatchCountReplacesThePickingCount) {
    // Nothing is queued in the stock, so all 5 pieces have to be generated.
    auto* stock = Stock<FeedingStock>("STOCK_00001");
    w->m_strMissingType = "AUTO_GEN";
    CObList records, results, cartons;
    records.AddTail(PickRecord("X", 5, 0, 0, "C1"));
    int shortage = 0;
    w->PickStockByInfoList(stock, records, results, cartons, &shortage, 0.0f);
    // Generating the goods does not hide the shortage: the flag is set although the carton ends up
    // full.
    EXPECT_EQ(shortage, 1);
    ASSERT_EQ(cartons.GetCount(), 1);
    auto* carton = static_cast<CGLBoxOfCarton*>(cartons.GetHead());
    EXPECT_EQ(carton->GetLoadText(), "X");
    EXPECT_EQ(carton->GetItemCount(), 5);
    // The generated pieces fill the carton; the result reports what the stock gave.
    auto* generated = static_cast<CPickingResultInfo*>(results.GetHead());
    EXPECT_EQ(generated->m_nPickedCount, 0);
    EXPECT_EQ(generated->m_nRemainCount, 0);
    // The same result list is used again below, where GetHead has to find the result of the second
    // pick.
    DeleteListObjects(results);

    // Column 25 of the batch record is the count to pick; the result keeps the record's count.
    BatchRecord("K1", "4");
    // With generation switched off, the 4 pieces can come from nowhere but the stock.
    w->m_strMissingType = "";
    stock->feed = {Carton("X", 4)};
    CObList more;
    w->PickStockByInfoList(stock, records, results, more, &shortage, 0.0f);
    EXPECT_EQ(w->m_nRecordCount, 4);
    auto* result = static_cast<CPickingResultInfo*>(results.GetHead());
    // 5 is the record's own count and 4 the batch count that was picked, so a pick that went by
    // the batch record can be told from a complete one.
    EXPECT_EQ(result->m_nSecondCount, 5);
    EXPECT_EQ(result->m_nPickedCount, 4);
    for (CObList* list : {&records, &results}) DeleteListObjects(*list);
}

// ---- Completions -----------------------------------------------------------------------------------

TEST_F(WorkerPackingTest, TheStockListPickupPacksTheCellsGoodsIntoTheCarriedContainer) {
    auto* master = new CProductMaster;
    ASSERT_TRUE(doc.GetProductMasterDB()->AddProductMaster("P1", master));
    // A plain stock this time: the goods come out of a real cell, from the 10 pieces on the pallet
    // placed at bay 1, level 1, which the keyword addresses as 01-01-01.
    CGLStock* stock = Stock("STOCK_00001");
    auto* source = AddLoad<CGLPalletOfBara>("SRC", "SRC");
    source->AddCartonToStock(Carton("P1", 10));
    auto* rack = DynamicDownCast<CGLRack>(stock->FindRackByBankBay(1, 1));
    ASSERT_EQ(rack->PlaceLoadAt(source, 1, 1, 1000, 1000), 1);
    CGLPallet* pallet = HeldPallet();
    auto* infos = new CObListObject;
    // The record asks for 6, but the batch count of 4 below takes its place, so 4 pieces should
    // leave the cell.
    infos->m_objects.AddTail(PickRecord("P1", 6, 10, 0, "C7"));
    w->GetParameters().SetObject("@PIL", infos);
    BatchRecord("K1", "4");

    // The parameters that start with @ are names of variables. @PIL and @REC must be filled before
    // the completion runs, while @RES is filled by it.
    Queue(w, "PICKUP_STOCK_EX1",
          {{"Device", "STOCK_00001"}, {"Location", "STOCK_00001-01-01-01"}, {"PickingType", "BARA"},
           {"ToChildLevel", "1"}, {"CaseType", "BARA_INTO_ORICON"}, {"ItemCaseID", "OC1"},
           {"PickingInfoList", "@PIL"}, {"PickingResultList", "@RES"}, {"BFRecord", "@REC"}});
    ASSERT_EQ(w->DispatchNextInstruction(1.0f), 1);
    // Setting state 4 by hand skips the worker's movement, so that the next StepTransfer runs the
    // completion of the keyword; state 5 afterwards means that it has finished.
    w->m_nState = 4;
    float remaining = 0.1f;
    w->StepTransfer(remaining, FALSE);
    EXPECT_EQ(w->m_nState, 5);
    EXPECT_TRUE(boxes.empty());
    // The 6 left are 10 in the cell less the 4 picked, not the 6 that the record asked for.
    EXPECT_EQ(source->SumChildProducts("P1", ""), 6);
    ASSERT_EQ(ContentsOf(pallet).size(), 1u);
    auto* oricon = static_cast<CGLElement*>(pallet->GetChildList()->GetHead());
    EXPECT_EQ(oricon->GetBarcode(), "OC1");
    EXPECT_EQ(oricon->SumChildProducts("P1", ""), 4);
    auto* results = DynamicDownCast<CObListObject>(w->GetParameters().GetObject("@RES"));
    ASSERT_NE(results, nullptr);
    ASSERT_EQ(results->m_objects.GetCount(), 1);
    CString location, code, text;
    int total = 0, picked = 0, left = 0, outer = 0;
    static_cast<CPickingResultInfo*>(results->m_objects.GetHead())
        ->GetValues(location, code, total, picked, left, outer, text);
    EXPECT_EQ(location, "01-01-01");
    // In order: 6 wanted by the record, 4 picked, 10 - 4 = 6 left in the cell, no outer cases.
    EXPECT_EQ(std::vector<int>({total, picked, left, outer}), std::vector<int>({6, 4, 6, 0}));
    EXPECT_EQ(text, "C7");
    // The finished instruction is closed before the next one is queued and dispatched.
    w->EndInstruction();

    // A picking type that is neither bara nor a carrying tool fails.
    Queue(w, "PICKUP_STOCK_EX1",
          {{"Device", "STOCK_00001"}, {"Location", "STOCK_00001-01-01-01"}, {"PickingType", "CASE"},
           {"PickingInfoList", "@PIL"}});
    ASSERT_EQ(w->DispatchNextInstruction(1.0f), 1);
    w->m_nState = 4;
    // An answer of 3 is the failure of the completion, as opposed to a wait in state 4.
    EXPECT_EQ(w->StepTransfer(remaining, FALSE), 3);
}

TEST_F(WorkerPackingTest, TheStockListDeliveryStoresTheRecordsPiecesOneByOne) {
    CGLStock* stock = Stock("STOCK_00001");
    // The cell keeps its pieces on a pallet of loose goods.
    auto* rack = DynamicDownCast<CGLRack>(stock->FindRackByBankBay(1, 2));
    ASSERT_EQ(rack->PlaceLoadAt(AddLoad<CGLPalletOfBara>("CELL", "CELL"), 2, 1, 1000, 1000), 1);
    for (const char* barcode : {"a", "b", "c"}) {
        CGLBoxOfCarton* carton = Carton("P", 1, barcode);
        // Putting a load on the worker takes both steps: adding it to the list does not set its
        // parent, and the parent does not add it to the list.
        carton->SetParent(w);
        w->GetChildList()->AddTail(carton);
    }
    // A height for the stack of three cartons, there to show that it returns to 0 once the last
    // one has left.
    w->m_fStackHeight = 0.6f;
    auto* records = new CObListObject;
    auto* record = new CDeliveryInfo;
    record->SetValues("A", "B", "", "P", 3, 0, 0, "D1", "", "", "", "");
    records->m_objects.AddTail(record);
    w->GetParameters().SetObject("@DIL", records);
    // Set by hand because no pick-up has run; otherwise the PickingResultList of the stock-list
    // pick-up leaves this name for the delivery to use.
    w->m_strReplyListName = "@OUT";
    struct Case {
        const char* type;
        int stored;
    };
    // The order matters: CASE finishes without storing anything and leaves the three cartons on
    // the worker, so that BARA can then store all of them.
    for (const Case& k : {Case{"CASE", 0}, Case{"BARA", 3}}) {
        SCOPED_TRACE(k.type);
        Queue(w, "DELIVER_STOCK_EX1",
              {{"Device", "STOCK_00001"}, {"Location", "STOCK_00001-01-02-01"}, {"DeliverType", k.type},
               {"CaseType", "ORICON_AND_BARA"}, {"DeliverInfoList", "@DIL"}});
        ASSERT_EQ(w->DispatchNextInstruction(1.0f), 1);
        w->m_nState = 4;
        float remaining = 0.1f;
        w->StepTransfer(remaining, FALSE);
        EXPECT_EQ(w->m_nState, 5);
        int count = 0;
        stock->GetCellQuantity(1, 2, 1, "P", &count);
        EXPECT_EQ(count, k.stored);
        w->EndInstruction();
    }
    EXPECT_TRUE(w->GetChildList()->IsEmpty());
    EXPECT_FLOAT_EQ(w->m_fStackHeight, 0.0f);
    auto* out = DynamicDownCast<CObListObject>(w->GetParameters().GetObject("@OUT"));
    ASSERT_NE(out, nullptr);
    // Two deliveries have run, yet the list holds the one record of the delivery that stored its
    // pieces.
    ASSERT_EQ(out->m_objects.GetCount(), 1);
    auto* info = static_cast<CDeliveryInfo*>(out->m_objects.GetHead());
    EXPECT_EQ(info->m_strTextF, "D1");
    EXPECT_EQ(info->m_nValueC, 3);
    EXPECT_EQ(info->m_nValueD, 3);
    EXPECT_TRUE(boxes.empty());
}

// What the packing needs from the keyword that started it and no field of the worker's record
// holds: a worker saved between the stock-list pick-up and its delivery gives the delivery's records
// to the pick-up's result list, and one saved on its way to a pick-up by product code keeps its
// case reference device and piece-size flag (from the block at the file's end: the record is the
// one of version 49 either way).
TEST_F(WorkerPackingTest, AReopenedWorkerKeepsItsReplyListCaseSourceAndPieceSizeFlag) {
    // Saves the document, loads the bytes into a second one and reads the version the worker
    // writes. The checks are EXPECT because a gtest ASSERT cannot be used in a function that
    // returns a value; the null test before the worker is used makes up for that.
    auto reopen = [this](int& version) {
        const std::vector<uint8_t> bytes = doc.SaveToBytes();
        auto read = std::make_unique<CKorvexDoc>();
        EXPECT_TRUE(read->LoadFromBytes(bytes));
        auto* back = DynamicDownCast<CGLInstructionListMan>(read->FindElementByName("W1"));
        EXPECT_NE(back, nullptr);
        // The worker's version: the first field after the element part.
        CArchive out, elementPart;
        out.m_pDocument = elementPart.m_pDocument = read.get();
        int32_t v = 0;
        if (back) {
            back->Serialize(out);
            // The qualified call writes the element part alone, even though Serialize is
            // overridden. Its length is therefore the offset at which the worker's own data
            // starts, and the first four bytes there are the version.
            back->CGLElement::Serialize(elementPart);
            std::memcpy(&v, out.GetBuffer().data() + elementPart.GetBuffer().size(), sizeof v);
        }
        version = v;
        return read;
    };
    int version = 0;
    {
        // First a worker with nothing to keep: the version is 49 and the fields come back with
        // their defaults.
        std::unique_ptr<CKorvexDoc> read = reopen(version);
        auto* back = DynamicDownCast<CGLInstructionListMan>(read->FindElementByName("W1"));
        EXPECT_EQ(version, 49);
        EXPECT_TRUE(back->m_strCaseRefDeviceName.IsEmpty());
        EXPECT_EQ(back->m_bBaraSizeFlag, 0);
        read->OnCloseDocument();
    }

    Stock("STOCK_00001");
    // The keyword is started but not completed, so the worker is saved in the middle of its
    // instruction, with the reply list name already taken from PickingResultList.
    Queue(w, "PICKUP_STOCK_EX1",
          {{"Device", "STOCK_00001"}, {"Location", "STOCK_00001-01-01-01"}, {"PickingType", "BARA"},
           {"PickingInfoList", "@PIL"}, {"PickingResultList", "@RES"}});
    ASSERT_EQ(w->DispatchNextInstruction(1.0f), 1);
    ASSERT_EQ(w->m_strReplyListName, "@RES");
    w->m_strCaseRefDeviceName = "CASES";
    w->m_bBaraSizeFlag = 1;
    std::unique_ptr<CKorvexDoc> read = reopen(version);
    auto* back = DynamicDownCast<CGLInstructionListMan>(read->FindElementByName("W1"));
    EXPECT_EQ(version, 49);
    EXPECT_EQ(back->m_strReplyListName, "@RES");
    EXPECT_EQ(back->m_strCaseRefDeviceName, "CASES");
    EXPECT_EQ(back->m_bBaraSizeFlag, 1);
    // Saved again, the same bytes.
    EXPECT_EQ(read->SaveToBytes(), doc.SaveToBytes());
    read->OnCloseDocument();
}

TEST_F(WorkerPackingTest, ACaseDestinationDeliveryOffersItsLoadsAndKeepsWhatIsRefused) {
    auto* target = AddLoad<CGLPallet>("K", "K");
    std::vector<CGLElement*> loads;
    // All three are bound for K and differ in their work mode, which the keyword compares with its
    // PalletID. The P2 in the middle shows that the search goes on past a load that does not
    // match.
    for (const char* code : {"P1", "P2", "P1"}) {
        auto* load = AddLoad<CGLOricon>("L", "L");
        load->SetDestination("K");
        load->SetWorkMode(code);
        load->SetParent(w);
        w->GetChildList()->AddTail(load);
        loads.push_back(load);
    }
    auto run = [&](const char* code) {
        Queue(w, "DELIVER_BY_CASE_DESTINATION", {{"Device", "K"}, {"PalletID", code}});
        EXPECT_EQ(w->DispatchNextInstruction(1.0f), 1);
        w->m_nState = 4;
        float remaining = 0.1f;
        w->StepTransfer(remaining, FALSE);
        EXPECT_EQ(w->m_nState, 5);
        w->EndInstruction();
    };
    run("P1");
    EXPECT_EQ(target->GetChildList()->GetCount(), 2);
    // The loads arrive in the order in which they lay on the worker.
    EXPECT_EQ(target->GetChildList()->GetHead(), loads[0]);
    EXPECT_EQ(target->GetChildList()->GetTail(), loads[2]);
    ASSERT_EQ(w->GetChildList()->GetCount(), 1);
    EXPECT_EQ(w->GetChildList()->GetHead(), loads[1]);
    // No load of the code: finished at once.
    run("P9");
    EXPECT_EQ(w->GetChildList()->GetCount(), 1);
    // A destination that refuses: the load stays on the worker.
    target->SetLimit(2);
    run("P2");
    EXPECT_EQ(w->GetChildList()->GetCount(), 1);
    EXPECT_EQ(loads[1]->GetParent(), w);
}

TEST_F(WorkerPackingTest, MissingGoodsGoToThePendingRowsAndARefusedLoadGoesBack) {
    auto* target = AddLoad<CGLPalletOfBara>("T", "T");
    auto* pending = new CObList;
    auto* row = new CStringArrayObject;
    row->m_texts.SetSize(26);
    row->m_texts[8] = "X";
    // Five pieces of X are open. The carton of 2 fits and leaves 5 - 2 = 3; the carton of 9 is
    // more than what is left and is refused.
    row->m_texts[25] = "5";
    pending->AddTail(row);
    target->SetPendingList(pending);
    CGLBoxOfCarton* fits = Carton("X", 2);
    fits->SetWorkMode("MB");
    CGLBoxOfCarton* tooMany = Carton("X", 9);
    tooMany->SetWorkMode("MB");
    for (CGLBoxOfCarton* c : {fits, tooMany}) {
        c->SetParent(w);
        w->GetChildList()->AddTail(c);
    }
    Queue(w, "DELIVER_MISSING_BY_DESTINATION_BARCODE",
          {{"Device", "T"}, {"DestinationBarCode", "MB"}, {"CaseType", "BARA"}});
    ASSERT_EQ(w->DispatchNextInstruction(1.0f), 1);
    w->m_nState = 4;
    float remaining = 0.1f;
    // The answer is a failure although the first carton has gone; that part of the delivery stands
    // and is not taken back.
    EXPECT_EQ(w->StepTransfer(remaining, FALSE), 3);
    // The first carton went and was struck off; the refused one is back on the worker.
    EXPECT_EQ(fits->GetParent(), target);
    EXPECT_EQ(row->m_texts[25], "3");
    ASSERT_EQ(w->GetChildList()->GetCount(), 1);
    EXPECT_EQ(w->GetChildList()->GetHead(), tooMany);
    // The refused carton had already been offered to the target, so it must come back as a live
    // element and not be removed along with the failure.
    EXPECT_TRUE(doc.IsInModel(tooMany));
}

}  // namespace

// KOWAKE divides the listed items out of the worker's load into a new closed container for the
// destination and tells through its variable whether part-used containers went back; without a
// picking list it fails.
TEST_F(WorkerPackingTest, KowakeDividesThePickingListIntoANewContainerForTheDestination) {
    AddLoad<CGLPallet>("K", "K");
    CGLPallet* pallet = HeldPallet();
    auto* source = AddLoad<CGLOricon>("O1", "O1");
    source->SetDimensions(0.3f, 0.3f, 0.3f);
    CGLBoxOfCarton* carton = Carton("X", 4);
    carton->SetDimensions(0.2f, 0.2f, 0.2f);
    ASSERT_TRUE(source->AcceptLoad(carton));
    ASSERT_TRUE(pallet->AcceptLoad(source));
    auto* lines = new CObListObject;
    auto* line = new CPickingInfo;
    // The line asks for all 4 pieces that the source container holds, so dividing them out leaves
    // no remainder.
    line->SetBasicValues("", "X", 4, 0, 0, "");
    lines->m_objects.AddTail(line);
    w->GetParameters().SetObject("@lines", lines);
    // AmariFlag gives the name of a variable that the keyword writes its answer to, and
    // CaseLength, CaseWidth and CaseHeight size the new container. Both runs use the same
    // arguments; what changes between them is the object behind @lines.
    const std::initializer_list<std::pair<const char*, const char*>> args = {
        {"Device", "K"},           {"KowakeType", "ALL_IN_ONE"}, {"ChildLevel", "1"},     {"PickingInfoList", "@lines"},
        {"CaseLength", "0.5"},     {"CaseWidth", "0.4"},         {"CaseHeight", "0.3"},   {"ReturnFlag", "FALSE"},
        {"ReturnInfoList", "@r"},  {"DestDevice", "SHIP_1"},     {"DestBarcode", "M"},    {"AmariDest", ""},
        {"AmariFlag", "@amari"}};
    auto run = [&] {
        Queue(w, "KOWAKE", args);
        EXPECT_EQ(w->DispatchNextInstruction(1.0f), 1);
        w->m_nState = 4;
        float remaining = 0.1f;
        w->StepTransfer(remaining, FALSE);
        // The state is read before EndInstruction, which closes the instruction whose outcome it
        // tells.
        const int state = w->m_nState;
        w->EndInstruction();
        return state;
    };
    EXPECT_EQ(run(), 5);
    std::vector<CGLOricon*> packed;
    for (CObject* o : *pallet->GetChildList())
        if (auto* c = DynamicDownCast<CGLOricon>(o); c && c->IsClosed()) packed.push_back(c);
    ASSERT_EQ(packed.size(), 1u);
    EXPECT_EQ(packed[0]->GetDestination(), "SHIP_1");
    EXPECT_FLOAT_EQ(packed[0]->GetLength(), 0.5f);
    EXPECT_EQ(packed[0]->SumChildProducts("X", ""), 4);
    // No part-used container went back, since all 4 pieces were needed.
    EXPECT_EQ(w->GetParameters().GetValue("@amari").str(), "FALSE");

    // The variable exists but holds an object of another type, which counts as having no picking
    // list.
    w->GetParameters().SetObject("@lines", new CStringArrayObject);
    EXPECT_NE(run(), 5);
}
