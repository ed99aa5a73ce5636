// The crane's cells: the cell index, status bits, disabled cells across a resize, the bay table and
// the automatic cell searches for storing and retrieval.
#include <gtest/gtest.h>

#include <array>

#include "CraneTestSupport.h"
#include "common/ScratchDir.h"
#include "core/doc/KorvexDoc.h"
#include "devices/conveyors/sections/GLIOSection2.h"
#include "devices/cranes/GLCrane.h"
#include "devices/storage/locations/LocationSortData.h"
#include "fw/CrtRandom.h"
#include "fw/ui/CommandTable.h"
#include "fw/ui/HeadlessUiHost.h"

namespace {

using Cell = std::array<int, 3>;

// A crane of 2 banks and the given bays and levels, its tables rebuilt.
void Shape(CGLCrane& crane, int bays, int levels) {
    crane.SetBayCount(bays);
    crane.SetLevelCount(levels);
    crane.UpdateRackLayout();
}

Cell Storing(CGLCrane& crane, Cell from = {0, 0, 0}) {
    if (!crane.GetCraneDestination(&from[0], &from[1], &from[2])) return {-1, -1, -1};
    return from;
}
Cell Retrieval(CGLCrane& crane, Cell from = {0, 0, 0}) {
    if (!crane.FindRetrievalCell(&from[0], &from[1], &from[2])) return {-1, -1, -1};
    return from;
}

// The search example: 2 x 4 x 3, (1,1,1) disabled, (1,2,1) reserved for storing, pallets in
// (2,1,1) and (1,1,2).
class CraneSearchTest : public ::testing::Test {
protected:
    CGLCrane crane;
    CGLCrane pallets[2];

    void SetUp() override {
        Shape(crane, 4, 3);
        crane.SetCellStatus(1, 1, 1, CGLCrane::kCellDisabled);
        crane.SetCellFlag2(1, 2, 1, true);
        crane.SetCellLoad(2, 1, 1, &pallets[0]);
        crane.SetCellLoad(1, 1, 2, &pallets[1]);
    }
    void TearDown() override { fw::ResetRunRandom(); }
};

} // namespace

TEST(GLCraneCells, CellsAreNumberedBayFastestThenLevelThenBank) {
    CGLCrane crane;
    Shape(crane, 8, 4);
    EXPECT_EQ(crane.GetCellIndex(2, 3, 2), 42);
    EXPECT_EQ(crane.GetCellIndex(2, 8, 4), 63);
    Cell c;
    crane.GetCellLocation(42, c[0], c[1], c[2]);
    EXPECT_EQ(c, (Cell{2, 3, 2}));
    for (Cell none : {Cell{0, 1, 1}, Cell{3, 1, 1}, Cell{1, 9, 1}, Cell{1, 1, 5}, Cell{1, 0, 1}})
        EXPECT_EQ(crane.GetCellIndex(none[0], none[1], none[2]), -1);
    EXPECT_FALSE(crane.IsOutsideRack(0, 1, 1));
    EXPECT_FALSE(crane.IsOutsideRack(2, 8, 4));
    EXPECT_TRUE(crane.IsOutsideRack(3, 1, 1));
    EXPECT_TRUE(crane.IsOutsideRack(1, -1, 1));
    Shape(crane, 10, 5);
    EXPECT_EQ(crane.GetCellIndex(2, 1, 1), 50);

    // Loads by cell; nothing is written outside the cells.
    CGLCrane pallet;
    EXPECT_EQ(crane.SetCellLoad(2, 10, 5, &pallet), 99);
    EXPECT_EQ(crane.GetCellLoad(2, 10, 5), &pallet);
    EXPECT_EQ(crane.SetCellLoad(3, 1, 1, &pallet), -1);
    EXPECT_EQ(crane.GetCellLoad(3, 1, 1), nullptr);
    EXPECT_EQ(crane.ClearCellLoad(2, 10, 5), 99);
    EXPECT_EQ(crane.GetCellLoad(2, 10, 5), nullptr);
    // A pallet that leaves the model leaves its cell.
    crane.SetCellLoad(1, 2, 3, &pallet);
    crane.RemoveReference(&pallet);
    EXPECT_EQ(crane.GetCellLoad(1, 2, 3), nullptr);
}

TEST_F(CraneSearchTest, EachStorageOrderNestsItsAxesAndTakesTheFirstFreeEmptyCell) {
    const struct { int order; Cell cell; } cases[] = {{0, {1, 3, 1}}, {1, {2, 2, 1}}, {2, {1, 1, 3}}, {3, {2, 1, 2}}};
    for (const auto& c : cases) {
        crane.SetStorageOrder(c.order);
        EXPECT_EQ(Storing(crane), c.cell) << c.order;
    }
    crane.SetRetrievalOrder(0);
    EXPECT_EQ(Retrieval(crane), (Cell{1, 1, 2}));
    crane.SetRetrievalOrder(1);
    EXPECT_EQ(Retrieval(crane), (Cell{2, 1, 1}));
    // Given coordinates fix their axis.
    crane.SetStorageOrder(0);
    EXPECT_EQ(Storing(crane, {2, 0, 3}), (Cell{2, 1, 3}));
    EXPECT_EQ(Storing(crane, {1, 1, 0}), (Cell{1, 1, 3}));
    EXPECT_EQ(Storing(crane, {1, 1, 1}), (Cell{-1, -1, -1}));
    // A cell reserved for retrieval is not free either.
    crane.SetCellFlag4(1, 1, 2, true);
    crane.SetRetrievalOrder(0);
    EXPECT_EQ(Retrieval(crane), (Cell{2, 1, 1}));
    EXPECT_FALSE(crane.IsCellFree(1, 1, 2));
    crane.SetCellFlag4(1, 1, 2, false);
    EXPECT_TRUE(crane.IsCellFree(1, 1, 2));
    // Unknown orders find nothing.
    crane.SetStorageOrder(9);
    EXPECT_EQ(Storing(crane), (Cell{-1, -1, -1}));
}

TEST_F(CraneSearchTest, CellStatesSeparateFreeFromUsable) {
    Cell out{0, 0, 0};
    EXPECT_FALSE(crane.CheckCellState(1, 1, 1, out[0], out[1], out[2], 0));  // disabled
    EXPECT_FALSE(crane.CheckCellState(2, 1, 1, out[0], out[1], out[2], 0));  // holds a load
    EXPECT_TRUE(crane.CheckCellState(2, 1, 1, out[0], out[1], out[2], 1));
    EXPECT_EQ(out, (Cell{2, 1, 1}));
    EXPECT_FALSE(crane.CheckCellState(2, 2, 2, out[0], out[1], out[2], 2));
    EXPECT_FALSE(crane.CheckCellState(3, 1, 1, out[0], out[1], out[2], 0));
    // Reserved cells are not free but still usable; disabled ones neither.
    crane.SetCellFlag4(2, 3, 3, true);
    EXPECT_FALSE(crane.IsCellFree(2, 3, 3));
    EXPECT_TRUE(crane.IsCellUsable(2, 3, 3));
    EXPECT_FALSE(crane.IsCellUsable(1, 1, 1));
    EXPECT_FALSE(crane.IsCellUsable(2, 1, 1));
    EXPECT_FALSE(crane.IsCellUsable(0, 1, 1));
}

TEST_F(CraneSearchTest, RandomOrderDrawsAmongThePassingCellsFromTheRunGenerator) {
    crane.SetStorageOrder(4);
    // One passing cell: always that one.
    EXPECT_EQ(Storing(crane, {1, 3, 2}), (Cell{1, 3, 2}));
    // 20 passing cells (bank, then level, then bay fastest): the draw modulo their count.
    fw::SeedRunRandom(77);
    const int r = fw::CrtRandom(77).Next() % 20;
    std::vector<Cell> passing;
    for (int k = 1; k <= 2; ++k)
        for (int l = 1; l <= 3; ++l)
            for (int y = 1; y <= 4; ++y) {
                Cell out;
                if (crane.CheckCellState(k, y, l, out[0], out[1], out[2], 0)) passing.push_back(out);
            }
    ASSERT_EQ(passing.size(), 20u);
    EXPECT_EQ(Storing(crane), passing[size_t(r)]);
}

TEST(GLCraneCells, ValidLocationsCountBanksFromTheBankStartNumber) {
    CGLCrane crane;
    Shape(crane, 4, 3);
    crane.SetBankStartNumber(2);
    crane.SetCellStatus(1, 4, 2, CGLCrane::kCellDisabled);
    EXPECT_FALSE(crane.IsValidLocation(2, 4, 2));
    EXPECT_TRUE(crane.IsValidLocation(3, 4, 2));
    EXPECT_TRUE(crane.IsValidLocation(2, 3, 2));
    for (Cell outside : {Cell{1, 1, 1}, Cell{4, 1, 1}, Cell{2, 5, 1}, Cell{2, 0, 1}, Cell{3, 1, 4}})
        EXPECT_FALSE(crane.IsValidLocation(outside[0], outside[1], outside[2]));
    crane.SetBankStartNumber(3);
    EXPECT_TRUE(crane.IsValidLocation(4, 4, 2));
    EXPECT_FALSE(crane.IsValidLocation(3, 4, 2));
}

TEST(GLCraneCells, DisabledCellsKeepTheirLocationAcrossAResize) {
    CGLCrane crane;
    Shape(crane, 6, 3);
    crane.SetCellStatus(2, 3, 1, CGLCrane::kCellDisabled);
    crane.SetCellStatus(1, 6, 2, CGLCrane::kCellDisabled | CGLCrane::kCellStoring);
    crane.SetCellFlag4(1, 1, 1, true);
    crane.StoreDisabledLocations();
    EXPECT_EQ(crane.GetDisabledLocationCount(), 2);
    Shape(crane, 4, 3);
    EXPECT_EQ(crane.GetDisabledLocationCount(), 0);
    EXPECT_EQ(crane.GetCellStatus(2, 3, 1), CGLCrane::kCellDisabled);
    EXPECT_EQ(crane.GetCellStatus(1, 1, 1), 0);  // the other bits start anew
    int disabled = 0;
    for (int k = 1; k <= 2; ++k)
        for (int y = 1; y <= 4; ++y)
            for (int l = 1; l <= 3; ++l) disabled += crane.GetCellStatus(k, y, l) != 0;
    EXPECT_EQ(disabled, 1);
    // A resize without recorded cells clears every bit.
    Shape(crane, 4, 3);
    EXPECT_EQ(crane.GetCellStatus(2, 3, 1), 0);
}

TEST(GLCraneCells, TheRackRefreshNormalisesTheCountsAndBuildsTheBayTable) {
    CGLCrane crane;
    crane.SetBankCount(1);
    crane.SetForm(0);
    crane.SetRackCellLength(1.1f);
    Shape(crane, 9, 0);
    EXPECT_EQ(crane.GetBankCount(), 2);
    EXPECT_EQ(crane.GetLevelCount(), 1);
    ASSERT_EQ(crane.GetBayTable().GetSize(), 2);
    EXPECT_FLOAT_EQ(crane.GetBayTable()[0], 4.4f);
    EXPECT_FLOAT_EQ(crane.GetBayTable()[1], 5.5f);
    EXPECT_FLOAT_EQ(crane.GetLength(), 9.9f);
    EXPECT_FLOAT_EQ(crane.GetWidth(), 1.1f);
    crane.SetForm(1);
    Shape(crane, 3, 5);
    EXPECT_EQ(crane.GetBayTable().GetSize(), 3);
    crane.SetForm(2);
    Shape(crane, 0, 5);
    EXPECT_EQ(crane.GetBayCount(), 1);
    EXPECT_TRUE(crane.GetBayTable().IsEmpty());
    // The default levels are 1.1 m free.
    EXPECT_FLOAT_EQ(crane.GetLevelClearHeight(2), 1.1f);
}

TEST(GLCraneCells, NearestOrderWalksTheCellsByDistanceFromTheStoringSourceSection) {
    CGLCrane crane;
    crane.SetRackCellLength(1.0f);
    crane.SetRack1stLevelHeight(0.5f);
    crane.SetRackCellHeight(1.0f);
    crane.SetBeamHeight(0.0f);
    crane.SetCraneBaseHeight(0.5f);  // levels 0, 1 and 2 above the base
    crane.SetCranePlatformLength(1.2f);
    Shape(crane, 4, 3);
    crane.SetStorageOrder(5);
    EXPECT_EQ(Storing(crane), (Cell{-1, -1, -1}));  // no section to measure from

    // The section's transfer point: 0.6 - z = 3.0 along the rack, y + height - 0.5 = 1.0 up.
    CGLIOSection2 section;
    section.SetDeviceNameEx("IO_SECTION_00001", FALSE);
    section.SetPosition(0.0f, 0.5f, -2.4f);
    section.SetHeight(1.0f);
    crane.SetSearchOrigin(&section);
    EXPECT_EQ(Storing(crane), (Cell{1, 3, 2}));
    crane.SetCellStatus(1, 3, 2, CGLCrane::kCellDisabled);
    EXPECT_EQ(Storing(crane), (Cell{2, 3, 2}));  // the banks in ascending order
    crane.SetCellFlag2(2, 3, 2, true);
    EXPECT_EQ(Storing(crane), (Cell{1, 3, 3}));  // equally near: the higher level first
    EXPECT_EQ(Storing(crane, {0, 1, 0}), (Cell{1, 1, 2}));
    crane.SetRetrievalOrder(5);
    EXPECT_EQ(Retrieval(crane), (Cell{-1, -1, -1}));

    // One cached record per section, the newest first; a rack refresh empties the cache.
    ASSERT_EQ(crane.GetSortDataCache().GetCount(), 1);
    auto* cached = static_cast<CLocationSortData*>(crane.GetSortDataCache().GetHead());
    EXPECT_EQ(cached->m_strName.str(), "IO_SECTION_00001");
    EXPECT_FLOAT_EQ(cached->m_fPositionX, 3.0f);
    EXPECT_FLOAT_EQ(cached->m_fPositionY, 1.0f);
    crane.UpdateRackLayout();
    EXPECT_TRUE(crane.GetSortDataCache().IsEmpty());
    // A section that leaves the model is no longer measured from.
    crane.RemoveReference(&section);
    EXPECT_EQ(crane.GetSearchOrigin(), nullptr);
}

// Storing nearest first with no storing source: the crane's first linked I/O section is the
// reference, measured at its transfer point.
TEST(GLCraneCells, APalletAddedWithoutACellGoesNearestTheFirstLinkedSection) {
    ScratchDir dir;
    CHeadlessUiHost ui;
    ScopedUiHost scope(ui);
    ui.SetKeyHeld(UiKey::Control, true);
    CKorvexDoc doc;
    CGLCrane* crane = AddCraneToDocument(doc, 8, 3);
    crane->SetStorageOrder(5);
    doc.SelectElement(crane);
    CCommandTable commands;
    doc.AddDocumentCommands(commands);
    ASSERT_TRUE(commands.Execute(33332));  // an in-mode I/O section on the crane
    ASSERT_EQ(crane->GetIOSections().GetCount(), 1);
    auto* section = static_cast<CGLIOSection2*>(crane->GetIOSections().GetHead());
    ASSERT_EQ(crane->GetSearchOrigin(), nullptr);
    // Turned across the aisle at bay 6, with two places along it.
    section->SetPosition(1.3f, section->GetY(), 0.6f - 6.0f * crane->GetRackCellLength());
    section->SetYRotation(90.0f);
    section->SetLength(2.4f);
    section->SetWorkCount(2);
    doc.SelectElement(crane);

    ASSERT_TRUE(commands.Execute(32838));  // a pallet into rack 1 at 0-0-0
    ASSERT_EQ(crane->GetRackSide(1).GetCount(), 1);
    auto* pallet = static_cast<CGLElement*>(crane->GetRackSide(1).GetHead());
    EXPECT_EQ(crane->GetCellLoad(1, pallet->GetBay(), pallet->GetLevel()), pallet);
    EXPECT_EQ(crane->GetSearchOrigin(), section);
    // The transfer point of the first place stands 0.4 before the section's middle.
    ASSERT_EQ(crane->GetSortDataCache().GetCount(), 1);
    auto* cached = static_cast<CLocationSortData*>(crane->GetSortDataCache().GetHead());
    EXPECT_NEAR(cached->m_fPositionX, 6.0f * crane->GetRackCellLength() - 0.4f, 1e-4f);
    EXPECT_EQ(pallet->GetBay(), 6);
    EXPECT_EQ(pallet->GetLevel(), 1);
    doc.OnCloseDocument();
}
