// The span array: spans divided by the length of their loads, the capacity rule, the five search
// modes, the level flags and reference positions, and the span operations.
#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "LocationArrayTestSupport.h"
#include "devices/storage/locations/RackSpan.h"
#include "devices/storage/locations/RackSpanArray.h"
#include "devices/storage/locations/SpanCapacityRule.h"

namespace {

using Location = std::array<int, 3>;

class SpanArrayTest : public LocationArrayFixture {
protected:
    CSpanCapacityRule rule{6.0f, 0, 6};
    std::unique_ptr<CRackSpanArray> array;

    // banks x spans x levels, six cells of a 6 m span each, every level served.
    void Build(int banks, int spans, int levels, int mode) {
        array = std::make_unique<CRackSpanArray>(owner, banks, spans, levels, 6, 0.0f, 6.0f, &rule);
        array->SetSearchMode(mode);
        for (int l = 1; l <= levels; ++l) array->SetLevelEnabled(l, 1);
    }
    Location Find(CGLElement* load, Location request = {0, 0, 0}) {
        if (!array->FindFreeLocation(load, request[0], request[1], request[2])) return {-1, -1, -1};
        return request;
    }
    static Location Where(CGLElement* load) { return {load->GetBank(), load->GetBay(), load->GetLevel()}; }
};

} // namespace

TEST_F(SpanArrayTest, TheCapacityRuleDividesItsLengthWithinItsCounts) {
    const struct { float length; int minimum, maximum; float load; int capacity; } cases[] = {
        {6.0f, 0, 6, 1.4f, 4}, {6.0f, 0, 6, 0.9f, 6}, {6.0f, 0, 6, 6.5f, 0}, {6.0f, 0, 6, 2.4f, 2},
        {6.0f, 0, 6, 0.0f, 6}, {6.0f, 0, 6, -3.0f, 6}, {6.0f, 0, 3, 0.9f, 3}, {6.0f, 2, 6, 6.5f, 2},
        {6.0f, 3, 1, 6.5f, 3},    // the maximum is raised to the minimum
        {-1.0f, -2, -3, 0.5f, 0}, // negative values become 0
    };
    for (const auto& c : cases) {
        CSpanCapacityRule r(c.length, c.minimum, c.maximum);
        EXPECT_EQ(r.GetCapacityFor(Pallet("L", 0, 0, 0, c.load)), c.capacity) << c.length << " " << c.load;
    }
    EXPECT_EQ(CSpanCapacityRule(6.0f, 0, 6).GetCapacityFor(nullptr), 6);
    // A span without a rule holds its cell count of anything.
    CRackSpan span;
    EXPECT_EQ(span.GetCapacityFor(Pallet("LONG", 0, 0, 0, 50.0f)), 6);
}

TEST_F(SpanArrayTest, ASpanDividesForItsFirstLoadAndTakesOnlyLoadsOfThatDivision) {
    Build(1, 1, 1, CRackSpanArray::kBayLevelBank);
    CGLPallet* loads[4];
    for (int i = 0; i < 4; ++i) {
        loads[i] = Pallet("LONG", 0, 0, 0, 1.4f);
        ASSERT_EQ(array->StoreLoad(loads[i]), 1) << i;
        EXPECT_EQ(Where(loads[i]), (Location{1, i + 1, 1}));
    }
    const float centres[4] = {0.75f, 2.25f, 3.75f, 5.25f};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(array->GetLoadPosition(loads[i], 1, i + 1, 1), centres[i]);
        EXPECT_FLOAT_EQ(array->GetBayPosition(1, i + 1, 1), centres[i]);
        EXPECT_EQ(array->GetLoadAt(1, i + 1, 1), loads[i]);
    }
    EXPECT_EQ(array->GetLoadAt(1, 5, 1), nullptr);  // beyond the division
    EXPECT_FLOAT_EQ(array->GetOccupancyPercent(), 100.0f);
    EXPECT_EQ(array->StoreLoad(Pallet("FIFTH", 0, 0, 0, 1.4f)), 0);

    // A shorter load (capacity 6) waits until the span is empty.
    CGLPallet* shorter = Pallet("SHORT", 0, 0, 0, 0.9f);
    EXPECT_EQ(array->StoreLoad(shorter), 0);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(array->RemoveLoad(loads[i]), 1);
    EXPECT_EQ(array->RemoveLoad(loads[0]), 0);
    EXPECT_EQ(array->StoreLoad(shorter), 0);
    EXPECT_EQ(array->RemoveLoad(loads[3]), 1);
    EXPECT_FLOAT_EQ(array->GetBayPosition(1, 3, 1), 0.0f);  // an empty span: its start
    shorter->SetBankBayLevel(0, 0, 0);
    EXPECT_EQ(array->StoreLoad(shorter), 1);
    EXPECT_FLOAT_EQ(array->GetLoadPosition(shorter, 1, 1, 1), 0.5f);

    // Two loads of 1.4 fill half of their division.
    array->Clear();
    EXPECT_FLOAT_EQ(array->GetOccupancyPercent(), 0.0f);
    for (int i = 0; i < 2; ++i) {
        loads[i]->SetBankBayLevel(0, 0, 0);
        EXPECT_EQ(array->StoreLoad(loads[i]), 1);
    }
    EXPECT_FLOAT_EQ(array->GetOccupancyPercent(), 50.0f);
}

TEST_F(SpanArrayTest, ScanModesRunTheirAxesInTheirOrderAndNeverPlaceALoadLongerThanTheSpan) {
    // 2 banks, 2 spans, 2 levels; every search from nothing stored.
    const struct { int mode; Location first, second; } cases[] = {
        {CRackSpanArray::kBayLevelBank, {1, 1, 1}, {1, 2, 1}},   // local index innermost
        {CRackSpanArray::kLevelBayBank, {1, 1, 1}, {1, 1, 2}},   // level innermost
        {CRackSpanArray::kBankLevelBay, {1, 1, 1}, {2, 1, 1}},   // bank innermost
    };
    for (const auto& c : cases) {
        Build(2, 2, 2, c.mode);
        CGLPallet* a = Pallet("A", 0, 0, 0, 1.4f);
        EXPECT_EQ(array->StoreLoad(a), 1);
        EXPECT_EQ(Where(a), c.first) << c.mode;
        EXPECT_EQ(Find(Pallet("B", 0, 0, 0, 1.4f)), c.second) << c.mode;
        EXPECT_EQ(Find(Pallet("TOO_LONG", 0, 0, 0, 6.5f)), (Location{-1, -1, -1})) << c.mode;
        // A given bay holds its span and its index there; a given bank and level hold theirs.
        EXPECT_EQ(Find(Pallet("C", 0, 0, 0, 1.4f), {0, 9, 0}), (Location{1, 9, 1})) << c.mode;
        EXPECT_EQ(Find(Pallet("D", 0, 0, 0, 1.4f), {2, 0, 2}), (Location{2, 1, 2})) << c.mode;
        EXPECT_EQ(Find(Pallet("E", 0, 0, 0, 1.4f), {0, 5, 0}), (Location{-1, -1, -1})) << c.mode;
        // A level the delivering device cannot serve is skipped.
        array->SetLevelEnabled(1, 0);
        EXPECT_EQ(Find(Pallet("F", 0, 0, 0, 1.4f), {1, 0, 0})[2], 2) << c.mode;
    }
    Build(1, 1, 1, 5);
    EXPECT_EQ(Find(Pallet("G", 0, 0, 0, 1.4f)), (Location{-1, -1, -1}));
}

TEST_F(SpanArrayTest, RandomModeChoosesAmongTheCandidatesByTheRunGenerator) {
    Build(1, 2, 2, CRackSpanArray::kRandom);
    array->SetLevelEnabled(1, 0);
    array->SetColumnEnabled(1, 2, 0);
    // One candidate: the answer even when the draw is the generator's largest value.
    fw::SeedRunRandom(SeedDrawingFirst(32767));
    EXPECT_EQ(Find(Pallet("ONLY", 0, 0, 0, 1.4f)), (Location{1, 1, 2}));

    // Four candidates (level, then span, then bank): a draw r picks r x 4 / 32767.
    Build(1, 2, 2, CRackSpanArray::kRandom);
    const struct { int draw; Location chosen; } cases[] = {
        {0, {1, 1, 1}}, {8191, {1, 1, 1}}, {8192, {1, 7, 1}}, {20000, {1, 1, 2}}, {32767, {1, 7, 2}},
    };
    for (const auto& c : cases) {
        fw::SeedRunRandom(SeedDrawingFirst(c.draw));
        EXPECT_EQ(Find(Pallet("ANY", 0, 0, 0, 1.4f)), c.chosen) << c.draw;
    }
    // Nothing fits: no draw is taken.
    fw::SeedRunRandom(5);
    const int next = fw::CrtRandom(5).Next();
    EXPECT_EQ(Find(Pallet("TOO_LONG", 0, 0, 0, 6.5f)), (Location{-1, -1, -1}));
    EXPECT_EQ(fw::RunRandom().Next(), next);
}

TEST_F(SpanArrayTest, MinimumDistanceModeTakesTheSlotNearestAnEntryPoint) {
    Build(1, 2, 2, CRackSpanArray::kMinimumDistance);
    // No reference positions on a level: the first fitting location.
    EXPECT_EQ(Find(Pallet("A", 0, 0, 0, 1.4f)), (Location{1, 1, 1}));
    // Reference 5.0 on level 1: the last slot of the empty first span (5.25) beats its first (0.75).
    array->AddReferencePosition(1, 5.0f);
    EXPECT_EQ(Find(Pallet("B", 0, 0, 0, 1.4f), {0, 0, 1}), (Location{1, 4, 1}));
    // Nearer the second span's start, and the nearest of several references counts.
    array->AddReferencePosition(1, 6.6f);
    EXPECT_EQ(Find(Pallet("C", 0, 0, 0, 1.4f), {0, 0, 1}), (Location{1, 7, 1}));
    // A requested bay is answered at once.
    EXPECT_EQ(Find(Pallet("D", 0, 0, 0, 1.4f), {0, 2, 1}), (Location{1, 1, 1}));
    // The lists are kept per level and reset to empty ones; a level without a list is ignored.
    array->AddReferencePosition(3, 1.0f);
    array->ResetReferencePositions();
    EXPECT_EQ(Find(Pallet("E", 0, 0, 0, 1.4f), {0, 0, 1}), (Location{1, 1, 1}));
}

TEST_F(SpanArrayTest, SpansAreLaidOutAlongTheBayAxisAndDisabledColumnsAreEmptied) {
    array = std::make_unique<CRackSpanArray>(owner, 2, 3, 2, 4, 0.5f, 4.0f, nullptr);
    CRackSpan* span = array->GetSpan(2, 3, 2);
    ASSERT_NE(span, nullptr);
    EXPECT_EQ(span->GetFirstBay(), 9);
    EXPECT_EQ(span->GetCellCount(), 4);
    EXPECT_FLOAT_EQ(span->GetStartPosition(), 8.5f);
    EXPECT_EQ(array->GetSpan(3, 1, 1), nullptr);
    EXPECT_EQ(array->GetSpan(1, 0, 1), nullptr);
    const struct { int bay, span; } indexes[] = {{1, 1}, {4, 1}, {5, 2}, {8, 2}, {9, 3}, {0, 1}};
    for (const auto& c : indexes) EXPECT_EQ(array->GetSpanIndex(c.bay), c.span) << c.bay;
    EXPECT_FLOAT_EQ(array->GetBayPosition(2, 10, 2), 8.5f);  // empty: the span's start
    EXPECT_FLOAT_EQ(array->GetBayPosition(2, 13, 2), 0.0f);  // no span there

    // Without a rule a span divides into its cell count; every level starts anew.
    array->SetLevelEnabled(2, 1);
    CGLPallet* p = Pallet("P", 2, 10, 2, 3.0f);
    EXPECT_EQ(array->StoreLoad(p), 1);
    EXPECT_FLOAT_EQ(array->GetLoadPosition(p, 2, 10, 2), 10.0f);  // 8.5 + 1.0 + 0.5
    EXPECT_EQ(array->GetLoadAt(2, 10, 2), p);
    array->SetColumnEnabled(2, 3, 0);
    EXPECT_EQ(array->GetLoadAt(2, 10, 2), nullptr);
    EXPECT_EQ(span->GetLoadCount(), 0);
    EXPECT_EQ(array->StoreLoad(p), 0);
    array->SetColumnEnabled(2, 3, 1);
    EXPECT_EQ(array->StoreLoad(p), 1);
    EXPECT_EQ(array->RemoveLoad(p), 1);

    // No spans at all: a full array.
    CRackSpanArray none(owner, 0, 3, 2, 4, 0.0f, 4.0f, nullptr);
    EXPECT_FLOAT_EQ(none.GetOccupancyPercent(), 100.0f);
}

TEST_F(SpanArrayTest, ReservationsAndRequestsForALocationGoThroughTheSpan) {
    Build(1, 1, 1, CRackSpanArray::kBayLevelBank);
    CGLPallet* a = Pallet("A", 1, 1, 1, 1.4f);
    EXPECT_EQ(array->StoreLoad(a), 1);
    // The first free slot skips a reserved bay; placing a load there releases it.
    array->ReserveLocation(1, 2, 1);
    CRackSpan* span = array->GetSpan(1, 1, 1);
    int bay = 0;
    CGLPallet* b = Pallet("B", 0, 0, 0, 1.4f);
    ASSERT_EQ(span->FindFirstFreeSlot(b, bay), 1);
    EXPECT_EQ(bay, 3);
    ASSERT_EQ(span->FindLastFreeSlot(b, bay), 1);
    EXPECT_EQ(bay, 4);
    b->SetBankBayLevel(1, 2, 1);
    EXPECT_EQ(array->StoreLoad(b), 1);
    EXPECT_FALSE(span->IsReserved(2));
    array->ReserveLocation(1, 3, 1);
    EXPECT_TRUE(span->IsReserved(3));
    array->ReleaseLocation(1, 3, 1);
    EXPECT_FALSE(span->IsReserved(3));
    array->ReserveLocation(1, 40, 1);  // no span: ignored

    // A load asking for a taken bay, a bay of another division or a place out of range: logged.
    int k = 0, y = 0, l = 0;
    EXPECT_EQ(array->ResolveLocation(Pallet("TAKEN", 1, 1, 1, 1.4f), k, y, l), 0);
    EXPECT_EQ(array->ResolveLocation(Pallet("OTHER", 1, 3, 1, 0.9f), k, y, l), 0);
    EXPECT_EQ(array->ResolveLocation(Pallet("FAR", 1, 7, 1, 1.4f), k, y, l), 0);
    EXPECT_EQ(array->ResolveLocation(Pallet("FITS", 1, 3, 1, 1.4f), k, y, l), 1);
    EXPECT_EQ((Location{k, y, l}), (Location{1, 3, 1}));
    EXPECT_EQ(Events(), (std::vector<std::string>{
                            "E,SYSTEM_MSG,DOCUMENT_CLASS,OWNER AddPallet : TAKEN BANK=1 BAY=1 LEVEL=1 .",
                            "E,SYSTEM_MSG,DOCUMENT_CLASS,OWNER AddPallet : OTHER BANK=1 BAY=3 LEVEL=1 .",
                            "E,SYSTEM_MSG,DOCUMENT_CLASS,OWNER AddPallet : FAR BANK=1 BAY=7 LEVEL=1 .",
                        }));

    // No nearest search, no cursor, and the search order is fixed.
    k = y = l = 1;
    EXPECT_EQ(array->FindNearestFreeLocation(b, k, y, l), 0);
    array->SetSearchOrder(0, 1, 2);
    int o = 0, m = 0, i = 0;
    array->GetSearchOrder(o, m, i);
    EXPECT_EQ((Location{o, m, i}), (Location{2, 1, 0}));
    array->RandomizeCursor();
    array->AdvanceCursor(1, 1, 1);
}
