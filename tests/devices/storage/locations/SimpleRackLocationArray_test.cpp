// The simple rack location array: one load per location, the ordered search from the cursor, the
// nearest search, reservations, resolving and storing loads, and the log lines of refused loads.
#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "LocationArrayTestSupport.h"
#include "devices/storage/locations/SimpleRackLocationArray.h"

namespace {

using Location = std::array<int, 3>;

Location Find(CSimpleRackLocationArray& a, Location request = {0, 0, 0}) {
    if (!a.FindFreeLocation(nullptr, request[0], request[1], request[2])) return {-1, -1, -1};
    return request;
}
Location Nearest(CSimpleRackLocationArray& a, Location target) {
    if (!a.FindNearestFreeLocation(nullptr, target[0], target[1], target[2])) return {-1, -1, -1};
    return target;
}
Location Cursor(const CSimpleRackLocationArray& a) {
    Location c;
    a.GetCursor(c[0], c[1], c[2]);
    return c;
}

class SimpleArrayTest : public LocationArrayFixture {
protected:
    // 2 banks, 4 bays, 3 levels, cells 1.2 m long.
    std::unique_ptr<CSimpleRackLocationArray> array;

    void SetUp() override {
        LocationArrayFixture::SetUp();
        array = std::make_unique<CSimpleRackLocationArray>(owner, 2, 4, 3, 1.2f);
    }
    CGLPallet* StoreAt(int bank, int bay, int level) {
        CGLPallet* p = Pallet("P", bank, bay, level);
        EXPECT_EQ(array->StoreLoad(p), 1) << bank << bay << level;
        return p;
    }
};

} // namespace

TEST_F(SimpleArrayTest, OrderedSearchStartsAtTheCursorAndWrapsToTheStart) {
    array->AdvanceCursor(2, 2, 3);  // the location after (2, 2, 3)
    EXPECT_EQ(Cursor(*array), (Location{2, 3, 1}));
    StoreAt(2, 3, 1);
    EXPECT_EQ(Find(*array), (Location{2, 3, 2}));
    // The search leaves the cursor; the caller moves it on.
    EXPECT_EQ(Cursor(*array), (Location{2, 3, 1}));
    array->AdvanceCursor(2, 3, 2);
    EXPECT_EQ(Cursor(*array), (Location{2, 3, 3}));
    EXPECT_EQ(Find(*array), (Location{2, 3, 3}));

    // Everything from the cursor on occupied: the first free location from the start.
    for (Location l : {Location{2, 3, 3}, Location{2, 4, 1}, Location{2, 4, 2}, Location{2, 4, 3}}) StoreAt(l[0], l[1], l[2]);
    EXPECT_EQ(Find(*array), (Location{1, 1, 1}));
    StoreAt(1, 1, 1);
    EXPECT_EQ(Find(*array), (Location{1, 1, 2}));

    // A given coordinate holds its axis: bank 2 has (2, 1, 1) free before the cursor; level 3 of
    // bank 1 from the cursor's bay on.
    EXPECT_EQ(Find(*array, {2, 0, 0}), (Location{2, 1, 1}));
    EXPECT_EQ(Find(*array, {1, 0, 3}), (Location{1, 3, 3}));
    EXPECT_EQ(Find(*array, {1, 1, 1}), (Location{-1, -1, -1}));
    EXPECT_EQ(Find(*array, {3, 0, 0}), (Location{-1, -1, -1}));
}

TEST_F(SimpleArrayTest, TheSearchOrderNamesEachAxisOnce) {
    int o = 0, m = 0, i = 0;
    array->GetSearchOrder(o, m, i);
    EXPECT_EQ((Location{o, m, i}), (Location{0, 1, 2}));
    for (Location bad : {Location{1, 1, 0}, Location{2, 0, 2}, Location{0, 1, 5}, Location{-1, 1, 2}}) {
        array->SetSearchOrder(bad[0], bad[1], bad[2]);
        array->GetSearchOrder(o, m, i);
        EXPECT_EQ((Location{o, m, i}), (Location{0, 1, 2}));
    }
    // Levels outermost, banks innermost: the search runs across the banks first.
    array->SetSearchOrder(2, 1, 0);
    StoreAt(1, 1, 1);
    EXPECT_EQ(Find(*array), (Location{2, 1, 1}));
    StoreAt(2, 1, 1);
    EXPECT_EQ(Find(*array), (Location{1, 2, 1}));
    array->AdvanceCursor(2, 1, 1);
    EXPECT_EQ(Cursor(*array), (Location{1, 2, 1}));
    array->AdvanceCursor(2, 4, 3);
    EXPECT_EQ(Cursor(*array), (Location{1, 1, 1}));
}

TEST_F(SimpleArrayTest, AdvanceCursorWrapsAtTheLastLocationAndClampsItsInput) {
    const struct { Location from, to; } cases[] = {
        {{2, 4, 3}, {1, 1, 1}}, {{1, 4, 3}, {2, 1, 1}}, {{1, 1, 3}, {1, 2, 1}}, {{1, 1, 1}, {1, 1, 2}},
        {{9, 9, 9}, {1, 1, 1}}, {{-5, 2, -5}, {1, 2, 1}},
    };
    for (const auto& c : cases) {
        array->AdvanceCursor(c.from[0], c.from[1], c.from[2]);
        EXPECT_EQ(Cursor(*array), c.to) << c.from[0] << c.from[1] << c.from[2];
    }
}

TEST_F(SimpleArrayTest, RandomCursorDrawsEachAxisFromTheRunGenerator) {
    fw::SeedRunRandom(12345);
    fw::CrtRandom expected(12345);
    const int bank = expected.Next() % 2 + 1, bay = expected.Next() % 4 + 1, level = expected.Next() % 3 + 1;
    array->RandomizeCursor();
    EXPECT_EQ(Cursor(*array), (Location{bank, bay, level}));
    // Every call draws on; a second call continues the sequence.
    const int bank2 = expected.Next() % 2 + 1, bay2 = expected.Next() % 4 + 1, level2 = expected.Next() % 3 + 1;
    array->RandomizeCursor();
    EXPECT_EQ(Cursor(*array), (Location{bank2, bay2, level2}));

    // A count of 0 leaves the cursor where it is and draws nothing.
    CSimpleRackLocationArray empty(owner, 2, 0, 3, 1.0f);
    empty.AdvanceCursor(1, 1, 1);
    const Location before = Cursor(empty);
    const int next = fw::CrtRandom(expected).Next();
    empty.RandomizeCursor();
    EXPECT_EQ(Cursor(empty), before);
    EXPECT_EQ(fw::RunRandom().Next(), next);
}

TEST_F(SimpleArrayTest, ReservedOrOccupiedLocationsAreNeverFound) {
    for (int k = 1; k <= 2; ++k)
        for (int y = 1; y <= 4; ++y)
            for (int l = 1; l <= 3; ++l) {
                if ((k + y + l) % 2) array->ReserveLocation(k, y, l);
                else StoreAt(k, y, l);
            }
    Location request{0, 2, 0};
    EXPECT_EQ(array->FindFreeLocation(nullptr, request[0], request[1], request[2]), 0);
    EXPECT_EQ(request, (Location{0, 2, 0}));  // untouched
    request = {1, 1, 1};
    EXPECT_EQ(array->FindNearestFreeLocation(nullptr, request[0], request[1], request[2]), 0);
    EXPECT_FLOAT_EQ(array->GetOccupancyPercent(), 50.0f);
    // Releasing one location makes it the answer of both searches.
    array->ReleaseLocation(1, 2, 2);
    EXPECT_FALSE(array->IsReserved(1, 2, 2));
    EXPECT_EQ(Find(*array), (Location{1, 2, 2}));
    EXPECT_EQ(Nearest(*array, {2, 4, 3}), (Location{1, 2, 2}));
    // Out of range reservations are ignored.
    array->ReserveLocation(3, 1, 1);
    array->ReserveLocation(1, 0, 1);

    CSimpleRackLocationArray none(owner, 0, 4, 3, 1.0f);
    EXPECT_FLOAT_EQ(none.GetOccupancyPercent(), 100.0f);
    EXPECT_EQ(Find(none), (Location{-1, -1, -1}));
    EXPECT_EQ(Nearest(none, {1, 1, 1}), (Location{-1, -1, -1}));
}

TEST_F(SimpleArrayTest, NearestSearchIgnoresTheBankAndKeepsTheEarlierOfEqualDistances) {
    EXPECT_EQ(Nearest(*array, {2, 3, 2}), (Location{1, 3, 2}));
    StoreAt(1, 3, 2);
    EXPECT_EQ(Nearest(*array, {1, 3, 2}), (Location{2, 3, 2}));
    array->ReserveLocation(2, 3, 2);
    // Distance 1 at (1, 2, 2), (1, 3, 1), (1, 3, 3), (1, 4, 2) ...: the first in bank-bay-level order.
    EXPECT_EQ(Nearest(*array, {0, 3, 2}), (Location{1, 2, 2}));
    EXPECT_EQ(Nearest(*array, {0, 9, 9}), (Location{1, 4, 3}));
}

TEST_F(SimpleArrayTest, StoringTakesTheLoadsOwnLocationEvenWhenReservedAndClearsTheReservation) {
    array->ReserveLocation(1, 2, 3);
    CGLPallet* p = StoreAt(1, 2, 3);
    EXPECT_EQ(array->GetLoadAt(1, 2, 3), p);
    EXPECT_FALSE(array->IsReserved(1, 2, 3));
    EXPECT_FLOAT_EQ(array->GetBayPosition(9, 2, 9), 1.8f);  // 2 x 1.2 - 0.6
    EXPECT_FLOAT_EQ(array->GetLoadPosition(p, 1, 2, 3), 1.8f);
    EXPECT_FLOAT_EQ(array->GetLoadPosition(nullptr, 1, 2, 3), 0.0f);

    // Partial requests are found from the cursor and written into the load.
    CGLPallet* q = Pallet("Q", 0, 2, 3);
    array->ReserveLocation(1, 1, 1);
    EXPECT_EQ(array->StoreLoad(q), 1);
    EXPECT_EQ((Location{q->GetBank(), q->GetBay(), q->GetLevel()}), (Location{2, 2, 3}));
    CGLPallet* r = Pallet("R");
    EXPECT_EQ(array->StoreLoad(r), 1);
    EXPECT_EQ((Location{r->GetBank(), r->GetBay(), r->GetLevel()}), (Location{1, 1, 2}));

    for (Location l : {Location{0, 1, 1}, Location{3, 1, 1}, Location{1, 5, 1}, Location{1, 1, 0}})
        EXPECT_EQ(array->GetLoadAt(l[0], l[1], l[2]), nullptr);
    EXPECT_EQ(array->RemoveLoad(p), 1);
    EXPECT_EQ(array->RemoveLoad(p), 0);
    EXPECT_EQ(array->GetLoadAt(1, 2, 3), nullptr);
    EXPECT_EQ(array->StoreLoad(nullptr), 0);

    // Clear forgets the loads but keeps the reservations.
    array->Clear();
    EXPECT_EQ(array->GetLoadAt(2, 2, 3), nullptr);
    EXPECT_FLOAT_EQ(array->GetOccupancyPercent(), 0.0f);
    EXPECT_TRUE(array->IsReserved(1, 1, 1));
}

TEST_F(SimpleArrayTest, ImpossibleRequestsAreLoggedAndChangeNothing) {
    int bank = 0, bay = 0, level = 0;
    CGLPallet* p1 = Pallet("P1", 9, 1, 1);
    EXPECT_EQ(array->ResolveLocation(p1, bank, bay, level), 0);
    EXPECT_EQ((Location{bank, bay, level}), (Location{9, 1, 1}));
    // A location that holds a load: the line names the load standing there.
    CGLPallet* there = Pallet("THERE", 1, 4, 2);
    EXPECT_EQ(array->StoreLoad(there), 1);
    CGLPallet* p2 = Pallet("P2", 1, 4, 2);
    EXPECT_EQ(array->StoreLoad(p2), 0);
    EXPECT_EQ(array->GetLoadAt(1, 4, 2), there);
    EXPECT_EQ(array->ResolveLocation(nullptr, bank, bay, level), 0);
    EXPECT_EQ(array->StoreLoad(Pallet("P3", 1, -1, 2)), 0);

    EXPECT_EQ(Events(), (std::vector<std::string>{
                            "E,SYSTEM_MSG,DOCUMENT_CLASS,OWNER AddPallet : P1 BANK=9 BAY=1 LEVEL=1 .",
                            "E,SYSTEM_MSG,DOCUMENT_CLASS,OWNER AddPallet : THERE BANK=1 BAY=4 LEVEL=2 .",
                            "E,SYSTEM_MSG,DOCUMENT_CLASS,OWNER AddPallet : P3 BANK=1 BAY=-1 LEVEL=2 .",
                        }));
    // Without an owner nothing is logged.
    CSimpleRackLocationArray ownerless(nullptr, 1, 1, 1, 1.0f);
    EXPECT_EQ(ownerless.StoreLoad(Pallet("P4", 2, 1, 1)), 0);
    EXPECT_EQ(Events().size(), 3u);
}

TEST_F(SimpleArrayTest, RefusedLoadsOfAListAreLoggedAndLeaveTheModelAtTheEndOfTheStep) {
    CGLPallet* first = Pallet("PALLET_00001", 1, 1, 1);
    CGLPallet* refused = Pallet("PALLET_00002", 1, 9, 1);
    CGLPallet* third = Pallet("PALLET_00003");
    array->StoreLoads(owner->GetChildList());
    EXPECT_EQ(array->GetLoadAt(1, 1, 1), first);
    EXPECT_EQ(array->GetLoadAt(1, 1, 2), third);
    ASSERT_EQ(doc.GetDeferredList().GetCount(), 1);
    EXPECT_EQ(doc.GetDeferredList().GetHead(), refused);
    EXPECT_EQ(Events(), (std::vector<std::string>{
                            "E,SYSTEM_MSG,DOCUMENT_CLASS,OWNER AddPallet : PALLET_00002 BANK=1 BAY=9 LEVEL=1 .",
                            "E,SYSTEM_MSG,DOCUMENT_CLASS,OWNER : PalletLocation ERROR! PALLET_00002",
                        }));
    EXPECT_EQ(host.messages.back(), "DOCUMENT_CLASS,OWNER : PalletLocation ERROR! PALLET_00002");

    // The step's end removes it from its carrier; the stored loads stay.
    doc.OnFixedInterval();
    doc.SetFixedStep(0.1);
    doc.OnStartStop();
    doc.Tick(0.01);
    EXPECT_TRUE(doc.GetDeferredList().IsEmpty());
    CObList* children = owner->GetChildList();
    EXPECT_EQ(children->GetCount(), 2);
    EXPECT_EQ(children->GetHead(), first);
    EXPECT_EQ(children->GetTail(), third);
    // A list without loads, or no list, stores nothing.
    array->StoreLoads(nullptr);
    EXPECT_EQ(Events().size(), 2u);
}
