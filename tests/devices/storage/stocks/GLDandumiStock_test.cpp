// The floor-stacking stock through real job managers and workers: supply requests for empty
// locations once each, workers' replenishment requests and their waiting entries, restacking on
// request and by itself after a delay, the minimum stock of the bays and the sheet that sets it,
// the record with its older versions, the settings section and the add-device command.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>
#include <initializer_list>

#include "common/DocTestSupport.h"
#include "core/Message.h"
#include "core/ProfileDefaults.h"
#include "core/doc/AddDeviceTable.h"
#include "devices/storage/stocks/StackingStockFixture.h"
#include "fw/Archive.h"
#include "fw/ProfileFile.h"
#include "fw/ui/CommandTable.h"
#include "propsheet/GeneralDialog.h"
#include "worker/motion/GotoAction.h"

namespace {

// The tests move simulated time by calling the stock's own update, not the document's clock. A
// number of Step calls is therefore also an exact length of time, and nothing else in the model
// advances between two checks.
class StackingStockTest : public StackingStockFixture {
protected:
    // The default step of 1/16 s has an exact binary value, so repeated steps add up without
    // rounding: 16 of them are exactly 1 s and 320 exactly 20 s. The delay tests rely on this to
    // name the very step at which a countdown ends.
    void Step(float dt = 0.0625f) { stock->UpdateStep(dt, FALSE, nullptr); }
    // The waiting entries of the stock's message list.
    CMessage* Entry(int index) {
        // An index with no position gives nullptr instead of a call to GetAt, so a test has to
        // check the list's count before it uses the entry.
        POSITION pos = stock->GetJobList().FindIndex(index);
        return pos ? static_cast<CMessage*>(stock->GetJobList().GetAt(pos)) : nullptr;
    }
    // A bay of two pallets of loose goods: 20 pieces below, 3 on the last one.
    CGLDandumiVirtualRack* StockedArea() {
        // Only bay 2 is filled. Bays 1, 3 and 4 stay empty for a test to fill or to use as the
        // empty case. The two cartons add up to 20 + 3 = 23 pieces, the total the restacking tests
        // expect on the single pallet that is left.
        CGLDandumiVirtualRack* rack = AddArea(4);
        PutCarton(Store<CGLPalletOfBara>(rack, 2), 20);
        PutCarton(Store<CGLPalletOfBara>(rack, 2), 3);
        return rack;
    }
};

TEST_F(StackingStockTest, EveryEmptyLocationIsRequestedOnceUntilItsReservationIsCleared) {
    CGLDandumiVirtualRack* first = AddArea(8);
    CGLDandumiVirtualRack* second = AddArea(8);
    EXPECT_EQ(first->GetBank(), 1);
    EXPECT_EQ(second->GetBank(), 2);
    Step();  // no manager: nothing is posted and nothing reserved
    EXPECT_FALSE(first->IsBayReserved(1, 1));

    // Supply requests reach the manager linked under this name. The restacking tests link theirs
    // under JobRequestConnect4, so the two kinds of request do not mix in the counts.
    CGLJobManager* manager = LinkManager("JobRequestConnect1");
    Step();
    // Two areas of eight bays make 16 locations, all of them empty, and one step posts a request
    // for each.
    ASSERT_EQ(manager->m_listJobRequests.GetCount(), 16);
    for (int i = 0; i < 16; ++i) {
        CJobInfo* request = Request(manager, i);
        CString location;
        // The order is bank by bank and bay by bay within the bank: i = 0 gives 01-01-01, i = 7
        // gives 01-08-01 and i = 8 gives 02-01-01.
        location.Format("%02d-%02d-01", i / 8 + 1, i % 8 + 1);
        EXPECT_EQ(request->m_strRequestLocation, location) << i;
        EXPECT_EQ(request->m_strRequestDeviceName, CString("DANDUMI_STOCK_00001"));
        EXPECT_EQ(request->m_nJobType, 1);
        EXPECT_EQ(request->m_strTrueRequestDeviceName, CString());
        EXPECT_EQ(request->m_nJobPriority, 0);
        EXPECT_EQ(request->m_strJobRequestGroup, CString());
    }
    EXPECT_TRUE(stock->IsLocationReserved("02-08-01"));
    // Still nothing has been stored, so only the reservations made by the previous step keep this
    // one from posting the same 16 requests again.
    Step();
    EXPECT_EQ(manager->m_listJobRequests.GetCount(), 16);

    // The arguments are bank, bay and level, the same place as the text 02-03-01 below. Only this
    // location becomes free to be asked for, so the next step adds one request, at index 16, and
    // the step after that adds none.
    stock->ClearLocationReservation(2, 3, 1);
    EXPECT_FALSE(stock->IsLocationReserved("02-03-01"));
    Step();
    ASSERT_EQ(manager->m_listJobRequests.GetCount(), 17);
    EXPECT_EQ(Request(manager, 16)->m_strRequestLocation, CString("02-03-01"));
    Step();
    EXPECT_EQ(manager->m_listJobRequests.GetCount(), 17);
}

// A worker taking from a location walks to the area's own point, which moves back with the stacks.
TEST_F(StackingStockTest, AWorkerTakingFromALocationIsSentToTheStackingAreasPoint) {
    CGLDandumiVirtualRack* rack = AddArea(4);
    rack->SetPosition(5.0f, 0.0f, 2.0f);
    // The loads go in before the expected point is read, because the point depends on how far the
    // stacks reach. Both calls then see the same filling.
    for (int i = 0; i < 4; ++i) Store(rack, 2);
    float x = 0.0f, z = 0.0f;
    ASSERT_EQ(rack->GetCellExitPoint(1, 2, &x, &z), 1);
    CPtrList route;
    // The route is filled with heap objects that belong to the caller. The list holds bare
    // pointers, so the point is deleted by hand below, and RemoveAll then drops the pointer that
    // is left.
    ASSERT_EQ(stock->TakeFromLocation(0.0f, 0.0f, 1, 2, &route, 0.0f), 1);
    ASSERT_EQ(route.GetCount(), 1);
    auto* point = static_cast<CGotoAction::RoutePoint*>(route.GetHead());
    EXPECT_NEAR(point->x, x, 1e-5);
    EXPECT_NEAR(point->z, z, 1e-5);
    delete point;
    route.RemoveAll();
    // The area has four bays, so bay 9 does not exist: the call returns 0 and adds no point to the
    // route.
    EXPECT_EQ(stock->TakeFromLocation(0.0f, 0.0f, 1, 9, &route, 0.0f), 0);
    EXPECT_TRUE(route.IsEmpty());
}

// Stored at a location by a worker: the location's virtual stock follows what arrived.
TEST_F(StackingStockTest, StoringAtALocationKeepsTheVirtualStock) {
    CGLDandumiVirtualRack* rack = AddArea(2);
    stock->SetVirtualStock(1);
    rack->BuildCells();
    // The record starts with a target of 10 for the item. Storing a pallet with 4 pieces then
    // raises the available amount to 4 and leaves the target alone; the reorder and requested
    // values are read but not checked.
    ASSERT_EQ(stock->SetCellStockRecord(1, 1, 1, "ITEM", 10, 0, 2, 0), 1);
    auto* pallet = NewLoad<CGLPalletOfBara>("PALLET_");
    PutCarton(pallet, 4);
    ASSERT_EQ(stock->StoreLoadAtLocation(pallet, 1, 1, 1), 1);
    int target = 0, available = 0, reorder = 0, requested = 0;
    ASSERT_EQ(stock->GetVirtualStock(1, 1, 1, "ITEM", &target, &available, &reorder, &requested), 1);
    EXPECT_EQ(target, 10);
    EXPECT_EQ(available, 4);
}

TEST_F(StackingStockTest, ALocationTextThatNamesNoStackingBayIsNeverReserved) {
    AddArea(2);
    // In turn: no text, no numbers, bay 9 of an area with two bays, bank 2 where only one area
    // exists, and a location without its level. Each must come out as not reserved.
    for (const char* text : {"", "x", "01-09-01", "02-01-01", "01-01"}) EXPECT_FALSE(stock->IsLocationReserved(text)) << text;
    CGLPallet pallet;
    // A return of 0 is the refusal. The pallet is a local object, so a stock that accepted it
    // would be left with a pointer to something that is gone when the test body ends.
    EXPECT_EQ(stock->AddMember(&pallet), 0);  // only stacking areas join
}

TEST_F(StackingStockTest, AWorkersRequestIsRefusedWhereThereIsNothingToRestack) {
    CGLDandumiVirtualRack* rack = StockedArea();
    Store<CGLPalletOfBara>(rack, 3);  // no piece
    Store<CGLPalletOfBara>(rack, 3);
    PutCarton(Store<CGLPalletOfBara>(rack, 4), 5);  // one pallet only
    // Bay 2 has two pallets and 23 pieces and would qualify for restacking, so the refusal here
    // comes from the absent manager alone. The manager is linked only after this check for that
    // reason.
    EXPECT_FALSE(stock->RequestReplenishment(1, 2, 1, 1, "MAN"));  // no manager
    CGLJobManager* manager = LinkManager("JobRequestConnect4");
    // The first case uses the bay that could be restacked, so the automatic mode is its only
    // ground for refusal. The others run with that mode off, so that the state of the bay alone
    // decides.
    const struct {
        const char* why;
        int automatic, bay;
    } cases[] = {
        {"automatic mode", 1, 2},
        {"no piece", 0, 3},
        {"one pallet", 0, 4},
        {"empty bay", 0, 1},
        {"no such bay", 0, 9},
    };
    for (const auto& c : cases) {
        stock->SetAutoTsumikaeHojyuuRequest(c.automatic);
        EXPECT_FALSE(stock->RequestReplenishment(1, c.bay, 1, 1, "MAN")) << c.why;
    }
    // A refused request leaves no trace: no waiting entry that could hold up a worker, and no job
    // request at the manager.
    EXPECT_TRUE(stock->GetJobList().IsEmpty());
    EXPECT_EQ(manager->m_listJobRequests.GetCount(), 0);
}

TEST_F(StackingStockTest, ARestackedLocationResumesItsWaitingWorker) {
    CGLDandumiVirtualRack* rack = StockedArea();
    CGLJobManager* manager = LinkManager("JobRequestConnect4");
    CGLInstructionListMan* man = WaitingWorker();
    // The fourth argument decides whether the worker is told later. With 0 the job is still posted
    // to the manager, which is why the count is 2 after the next request, but no entry joins the
    // list.
    ASSERT_TRUE(stock->RequestReplenishment(1, 2, 1, 0, "OTHER"));  // no report: nothing waits
    EXPECT_TRUE(stock->GetJobList().IsEmpty());
    ASSERT_TRUE(stock->RequestReplenishment(1, 2, 1, 1, "MAN"));
    ASSERT_EQ(manager->m_listJobRequests.GetCount(), 2);
    EXPECT_EQ(Request(manager, 1)->m_strRequestLocation, CString("01-02-01"));
    EXPECT_FALSE(rack->IsBayReserved(2, 1));  // a worker's request takes no reservation
    ASSERT_EQ(stock->GetJobList().GetCount(), 1);
    // The entry ties the worker's name to the location, bank 1, bay 2, level 1. This is what
    // allows the restacking of that location to find the worker to resume and to remove the entry.
    CMessage* entry = Entry(0);
    EXPECT_EQ(entry->GetCommand(), CString("REPORT_STOCK"));
    EXPECT_EQ(entry->GetString("REPORT_STATE"), CString("REPLENISH_SUPPLY"));
    EXPECT_EQ(entry->GetString("MAN_NAME"), CString("MAN"));
    EXPECT_EQ(entry->GetInt("BANK"), 1);
    EXPECT_EQ(entry->GetInt("BAY"), 2);
    EXPECT_EQ(entry->GetInt("LEVEL"), 1);
    EXPECT_EQ(man->m_nState, 9);

    // The worker of the restacking job restacks the location.
    ASSERT_EQ(rack->SetBlockedFlag(2, 1), 1);
    CGLElement* emptied = nullptr;
    // One call does the whole restacking. The 3 pieces of the last pallet join the 20 below, the
    // emptied pallet is handed out through the pointer, the flag set above is cleared, and the
    // waiting worker goes from state 9 to 0 as its entry disappears.
    ASSERT_TRUE(stock->TakeLastPallet(1, 2, &emptied));
    ASSERT_NE(emptied, nullptr);
    EXPECT_TRUE(emptied->GetChildList2()->IsEmpty() && emptied->GetChildList()->IsEmpty());
    EXPECT_EQ(rack->GetStockQuantity(2), 23);
    EXPECT_EQ(man->m_nState, 0);
    EXPECT_TRUE(stock->GetJobList().IsEmpty());
    EXPECT_FALSE(rack->IsBayReserved(2, 1));
    EXPECT_FALSE(stock->TakeLastPallet(1, 2, &emptied));  // one pallet left
    // The entry was used up by the restacking, so there is nobody left to release and the call
    // reports FALSE.
    EXPECT_FALSE(stock->ReleaseWaitingWorker(1, 2, 1));
}

TEST_F(StackingStockTest, WithSelfRestackingTheBayRestacksAfterTheDelayAndTheEmptyPalletGoes) {
    CGLDandumiVirtualRack* rack = StockedArea();
    LinkManager("JobRequestConnect4");
    CGLInstructionListMan* man = WaitingWorker();
    // These two settings come before the request, since they make it start a countdown on the bay
    // instead of leaving the restacking to a job of the manager.
    stock->SetEmptyPalletDeleteAfterReplenishment(1);
    stock->SetEmptyPalletDeleteTime(20.0f);
    // The last pallet is noted now because it leaves the cell list when the bay is restacked.
    // Later the pointer is only searched for in the document's deferred list.
    auto* last = static_cast<CGLElement*>(rack->GetCellList(2, 1)->GetTail());
    ASSERT_TRUE(stock->RequestReplenishment(1, 2, 1, 1, "MAN"));
    // Here the request does reserve the bay, unlike one that is posted to the manager. The
    // reservation marks the countdown as running, so a second request for the bay is refused.
    EXPECT_TRUE(rack->IsBayReserved(2, 1));
    EXPECT_FALSE(stock->RequestReplenishment(1, 2, 1, 1, "MAN"));  // armed already
    // The loop starts at 1 and makes 319 steps, 19.9375 s, one short of the delay. Both pallets
    // must still be there and the worker still waiting.
    for (int i = 1; i < 320; ++i) Step();
    EXPECT_EQ(LoadsIn(rack, 2), 2);
    EXPECT_EQ(man->m_nState, 9);
    Step();  // 320 sub-steps of 1/16 s: 20 s
    EXPECT_EQ(LoadsIn(rack, 2), 1);
    EXPECT_EQ(rack->GetStockQuantity(2), 23);
    EXPECT_EQ(man->m_nState, 0);
    EXPECT_FALSE(rack->IsBayReserved(2, 1));
    EXPECT_TRUE(doc.GetDeferredList().Find(last));
    EXPECT_TRUE(stock->GetJobList().IsEmpty());

    // A reserved bay left with one load clears its flag and restacks nothing.
    ASSERT_EQ(rack->SetBlockedFlag(2, 1), 1);
    Step();
    EXPECT_FALSE(rack->IsBayReserved(2, 1));
    EXPECT_EQ(LoadsIn(rack, 2), 1);
}

TEST_F(StackingStockTest, TheStockAsksForRestackingWhereABayHasFallenToItsMinimum) {
    CGLDandumiVirtualRack* rack = StockedArea();                // bay 2: 3 pieces on top
    PutCarton(Store<CGLPalletOfBara>(rack, 3), 2);             // bay 3: one pallet at its minimum
    stock->SetDefaultZaikoMin(3);
    // Setting the default comes first and the reset then passes it on to the bays. With a minimum
    // of 3, the 3 pieces on top in bay 2 and the 2 pieces in bay 3 both count as low.
    stock->ResetRackZaikoMin();
    stock->SetAutoTsumikaeHojyuuRequest(1);
    CGLJobManager* manager = LinkManager("JobRequestConnect4");
    Step();
    ASSERT_EQ(manager->m_listJobRequests.GetCount(), 1);
    EXPECT_EQ(Request(manager, 0)->m_strRequestLocation, CString("01-02-01"));
    EXPECT_TRUE(rack->IsBayReserved(2, 1));
    Step();
    EXPECT_EQ(manager->m_listJobRequests.GetCount(), 1);
    // Being at the minimum and being fit for restacking are separate questions. Bay 3 answers yes
    // to the first, yet its single pallet has nothing below it to take the pieces.
    EXPECT_TRUE(stock->NeedsReplenishment(1, 3));
    EXPECT_FALSE(rack->IsBayReserved(3, 1));  // one pallet: never restacked

    // Self-restacking arms the countdown instead of asking.
    stock->SetEmptyPalletDeleteAfterReplenishment(1);
    stock->SetEmptyPalletDeleteTime(1.0f);
    // The reservation left by the posted request has to go first, or the next step would pass over
    // the bay and never start its countdown.
    stock->ClearLocationReservation(1, 2, 1);
    Step();
    EXPECT_EQ(manager->m_listJobRequests.GetCount(), 1);
    EXPECT_TRUE(rack->IsBayReserved(2, 1));
    // One step has armed the bay, and these 16 steps of 1/16 s make up the full delay of 1 s after
    // it.
    for (int i = 0; i < 16; ++i) Step();
    EXPECT_EQ(LoadsIn(rack, 2), 1);
}

TEST_F(StackingStockTest, ChangingTheMinimumInTheSheetOverwritesEveryBaysMinimum) {
    CGLDandumiVirtualRack* first = AddArea(2);
    CGLDandumiVirtualRack* second = AddArea(3);
    // The two bays get minimums that differ from each other, so the later checks can tell whether
    // an apply has overwritten them.
    first->SetZaikoMin(1, 7);
    second->SetZaikoMin(3, 9);
    ASSERT_EQ(stock->EditProperties(), 1);
    CGeneralDialog* sheet = stock->GetPropertySheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->GetTitle(), CString("dandumi stock parameters"));
    EXPECT_EQ(sheet->m_parameterPage.m_strParamLabel[3], CString("补充点"));

    // Another field: the bays keep their own minimum.
    sheet->m_parameterPage.m_nParam[1] = 4;
    // Row 1 of the page is the area number and row 3 the minimum. Applying with row 3 untouched
    // must not push the default over the bays' own 7 and 9.
    EXPECT_EQ(sheet->OnApplyButton(), 1);
    EXPECT_EQ(stock->GetAreaNumber(), 4);
    EXPECT_EQ(first->GetZaikoMin(1), 7);
    EXPECT_EQ(second->GetZaikoMin(3), 9);

    sheet->m_parameterPage.m_nParam[3] = 5;
    EXPECT_EQ(sheet->OnApplyButton(), 1);
    EXPECT_EQ(stock->GetDefaultZaikoMin(), 5);
    for (int bay = 1; bay <= 2; ++bay) EXPECT_EQ(first->GetZaikoMin(bay), 5);
    for (int bay = 1; bay <= 3; ++bay) EXPECT_EQ(second->GetZaikoMin(bay), 5);

    // A negative minimum becomes 0.
    sheet->m_parameterPage.m_nParam[3] = -2;
    EXPECT_EQ(sheet->OnApplyButton(), 1);
    EXPECT_EQ(stock->GetDefaultZaikoMin(), 0);
    EXPECT_EQ(second->GetZaikoMin(2), 0);
}

// ---- Record ----------------------------------------------------------------------------------------

void Ints(CArchive& ar, std::initializer_list<int> values) {
    for (int v : values) ar << int32_t(v);
}

// The stock's record: the stock's part of a stock without areas, then its own values.
std::vector<uint8_t> StockRecord(CGLDandumiStock& model, const std::function<void(CArchive&)>& own) {
    CArchive ar;
    // The qualified call runs the base class's version and not the override, so the archive holds
    // just the stock's part. The callback then appends the values a test expects after it.
    model.CGLStock::Serialize(ar);
    own(ar);
    return ar.GetBuffer();
}

TEST_F(StackingStockTest, TheRecordKeepsTheStockWideSettings) {
    CGLDandumiStock model;
    model.SetDefaultZaikoMin(4);
    model.SetFrontOfLocation(0);
    model.SetAutoTsumikaeHojyuuRequest(1);
    model.SetEmptyPalletDeleteAfterReplenishment(1);
    model.SetEmptyPalletDeleteTime(12.5f);
    CArchive out;
    model.Serialize(out);
    // After the base part come the version 5, the minimum 4, the front setting 0, the automatic
    // request 1, the deletion 1 and last the delay as a float.
    EXPECT_EQ(out.GetBuffer(), StockRecord(model, [](CArchive& ar) {
                  Ints(ar, {5, 4, 0, 1, 1});
                  ar << 12.5f;
              }));
    CGLDandumiStock loaded;
    CArchive in(out.GetBuffer());
    loaded.Serialize(in);
    EXPECT_TRUE(in.IsAtEnd());
    EXPECT_EQ(loaded.GetDandumiVersion(), 5);
    EXPECT_EQ(loaded.GetDefaultZaikoMin(), 4);
    EXPECT_EQ(loaded.GetFrontOfLocation(), 0);
    EXPECT_EQ(loaded.GetAutoTsumikaeHojyuuRequest(), 1);
    EXPECT_EQ(loaded.GetEmptyPalletDeleteAfterReplenishment(), 1);
    EXPECT_FLOAT_EQ(loaded.GetEmptyPalletDeleteTime(), 12.5f);
}

TEST_F(StackingStockTest, OlderRecordsGiveTheirLevelMaximumToTheAreasAndDropTheirTables) {
    CGLDandumiStock model;
    // Each row lists the integers after the base part. Version 4 is version, level maximum,
    // minimum, front, automatic, deletion. Version 3 has two tables after the minimum, each a
    // count and its pairs: 2 with 1, 2, 3, 4 and 1 with 9, 9. Version 1 has two empty tables, then
    // only the front setting.
    const struct {
        int version;
        std::vector<int> own;
        int automatic, deleteAfter;
    } cases[] = {
        {4, {4, 5, 6, 1, 1, 0}, 1, 0},                       // level max 5, min 6
        {3, {3, 5, 6, 2, 1, 2, 3, 4, 1, 9, 9, 0, 1, 1}, 1, 1},  // two tables dropped
        {1, {1, 5, 6, 0, 0, 1}, 0, 0},
    };
    for (const auto& c : cases) {
        auto bytes = StockRecord(model, [&](CArchive& ar) {
            for (int v : c.own) ar << int32_t(v);
            // The delay is stored from version 3 on. A version 1 stream ends before it, so a
            // reader that asked for it there would run past the end.
            if (c.version >= 3) ar << 2.0f;
        });
        CGLDandumiStock loaded;
        CArchive in(bytes);
        loaded.Serialize(in);
        EXPECT_TRUE(in.IsAtEnd()) << c.version;
        EXPECT_EQ(loaded.GetDefaultLevelMax(), 5) << c.version;
        EXPECT_EQ(loaded.GetDefaultZaikoMin(), 6) << c.version;
        EXPECT_EQ(loaded.GetAutoTsumikaeHojyuuRequest(), c.automatic) << c.version;
        EXPECT_EQ(loaded.GetEmptyPalletDeleteAfterReplenishment(), c.deleteAfter) << c.version;
    }
}

TEST_F(StackingStockTest, AStockOfVersionFourSetsEveryAreasLevelMaximum) {
    AddArea(2, 3);
    AddArea(3, 3);
    // The odd value 4242 together with the delay of 12.5 gives the stock a run of bytes that can
    // be found in the saved model. The three settings not set here must match the 1, 0, 0 written
    // below.
    stock->SetDefaultZaikoMin(4242);
    stock->SetEmptyPalletDeleteTime(12.5f);
    std::vector<uint8_t> bytes = doc.SaveToBytes();
    // The stock's own values in the model file, written again as version 4 with level maximum 2.
    CArchive current;
    Ints(current, {5, 4242, 1, 0, 0});
    current << 12.5f;
    CArchive older;
    Ints(older, {4, 2, 4242, 1, 0, 0});
    older << 12.5f;
    const std::vector<uint8_t> from = current.GetBuffer(), to = older.GetBuffer();
    auto at = std::search(bytes.begin(), bytes.end(), from.begin(), from.end());
    ASSERT_NE(at, bytes.end());
    // Erasing returns the place behind the removed bytes, and the new values go in there. Version
    // 4 has one more integer, so 24 bytes become 28 and everything after them moves by four.
    at = bytes.erase(at, at + std::ptrdiff_t(from.size()));
    bytes.insert(at, to.begin(), to.end());

    CKorvexDoc loaded;
    ASSERT_TRUE(loaded.LoadFromBytes(bytes));
    auto* again = DynamicDownCast<CGLDandumiStock>(loaded.FindElementByName("DANDUMI_STOCK_00001"));
    ASSERT_NE(again, nullptr);
    // The stock keeps the version it was read with and does not take on the current one.
    EXPECT_EQ(again->GetDandumiVersion(), 4);
    EXPECT_EQ(again->GetDefaultZaikoMin(), 4242);
    int areas = 0;
    for (CObject* o : again->GetRackList()) {
        auto* rack = DynamicDownCast<CGLDandumiVirtualRack>(o);
        ASSERT_NE(rack, nullptr);
        ++areas;
        EXPECT_EQ(rack->GetDefaultLevelMax(), 2);
        for (int bay = 1; bay <= rack->GetBayCount(); ++bay) EXPECT_EQ(rack->GetLevelMax(bay), 2) << bay;
    }
    EXPECT_EQ(areas, 2);
    loaded.OnCloseDocument();
}

// ---- Settings and the add-device command -----------------------------------------------------------

TEST_F(StackingStockTest, TheSettingsSectionKeepsItsOwnKeys) {
    stock->SetFrontOfLocation(0);
    stock->SetEmptyPalletDeleteTime(12.75f);
    stock->SyncDefaultParameters(1);
    fw::ProfileSectionReader reader(GetDefaultParametersPath().c_str(), "DandumiStock");
    const struct {
        // The values are stored as text: a 0 as FALSE, the delay of 12.75 as the whole number 12,
        // the width with six decimals. The lost fraction is why the new stock below starts with a
        // delay of 12.0.
        const char* key;
        const char* text;
    } keys[] = {{"FrontofLocation", "FALSE"}, {"PalletDeleteTime", "12"}, {"RackCellWidth", "1.100000"}};
    for (const auto& k : keys) {
        CString text;
        double number = 0.0;
        ASSERT_TRUE(reader.Read(k.key, &text, &number)) << k.key;
        EXPECT_EQ(text, CString(k.text)) << k.key;
    }
    auto* fresh = new CGLDandumiStock(0.0f, 0.0f, 0.0f, "DANDUMI_STOCK_00009", 9, &doc);
    doc.AddElement(fresh, TRUE);
    EXPECT_EQ(fresh->GetFrontOfLocation(), 0);
    EXPECT_FLOAT_EQ(fresh->GetEmptyPalletDeleteTime(), 12.0f);
}

// Clicks land at (2, 3) on the floor.
class ClickHost : public RecordingHost {
public:
    // The true result says that the mouse is over the floor. The two coordinates turn up again as
    // the placed stock's x and z.
    bool GetFloorPointUnderMouse(float& x, float& z) override {
        x = 2.0f, z = 3.0f;
        return true;
    }
};

TEST_F(StackingStockTest, TheAddDeviceCommandPlacesAStackingStock) {
    ClickHost clicks;
    doc.SetHost(&clicks);
    CCommandTable commands;
    doc.AddDocumentCommands(commands);
    ASSERT_TRUE(commands.Update(33288).m_bEnabled);
    commands.Execute(33288);
    doc.OnPlacementClick();
    // The new stock is the last element of the model list, and it is there only after the click
    // that follows the command.
    auto* placed = DynamicDownCast<CGLDandumiStock>(static_cast<CGLElement*>(doc.GetModelList().GetTail()));
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->GetName(), FormatString("DANDUMI_STOCK_%05d", placed->GetElementNumber()));
    EXPECT_FLOAT_EQ(placed->GetX(), 2.0f);
    EXPECT_FLOAT_EQ(placed->GetZ(), 3.0f);
    EXPECT_EQ(placed->GetFrontOfLocation(), 1);
    EXPECT_EQ(placed->GetRackLevelCount(), 1);
    // The document belongs to the fixture and outlives the local host, so it must let go of the
    // host before this function ends.
    doc.SetHost(nullptr);
}

} // namespace
