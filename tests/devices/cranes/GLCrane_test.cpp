// The stacker crane's level table: uniform levels above the first, and the base of a level
// clamped to the table.
#include <gtest/gtest.h>

#include "core/doc/KorvexDoc.h"
#include "devices/cranes/GLCrane.h"

// Each level lies one cell height and one beam above the last, 1.5 + 0.1 = 1.6: 0.3, 1.9, 3.5.
// Three levels give four entries, since the last one, 5.1, is the top of the rack and becomes the
// crane's height.
TEST(GLCraneLevels, TheUniformTableStacksCellHeightsAndBeamsAndClampsItsLevels) {
    CGLCrane crane;
    crane.SetRackCellHeight(1.5f);
    crane.SetBeamHeight(0.1f);
    crane.SetRack1stLevelHeight(0.3f);
    crane.SetLevelCount(3);
    crane.UpdateRackLayout();
    const float bases[] = {0.3f, 1.9f, 3.5f, 5.1f};
    ASSERT_EQ(crane.GetLevelTable().GetSize(), 4);
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(crane.GetLevelTable()[i], bases[i]) << i;
    EXPECT_FLOAT_EQ(crane.GetCraneHeight(), 5.1f);
    EXPECT_FLOAT_EQ(crane.GetHeight(), 5.1f);
    // Levels count from 1, so level 1 reads entry 0 and level 3 reads entry 2. Levels 0 and -2 are
    // held at the first entry, and 9 at the last, the top.
    const struct { int level; float base; } cases[] = {{0, 0.3f}, {-2, 0.3f}, {1, 0.3f}, {3, 3.5f}, {4, 5.1f}, {9, 5.1f}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(crane.GetLevelBase(c.level), c.base) << c.level;

    // The defaults: the first level at 0.275, 1.2 apart.
    CGLCrane fresh;
    // No layout refresh is called on this crane, so its table must be ready after construction.
    EXPECT_FLOAT_EQ(fresh.GetLevelBase(1), 0.275f);
    EXPECT_FLOAT_EQ(fresh.GetLevelBase(2), 1.475f);
    EXPECT_FLOAT_EQ(fresh.GetRackCellLength(), 1.1f);
    EXPECT_FLOAT_EQ(fresh.GetCraneBaseHeight(), 0.13f);
    // No levels: only the first level's base (the rack refresh would raise the count to 1).
    fresh.SetLevelCount(0);
    // The table is rebuilt directly here, because going through the refresh would not leave a
    // count of 0 to test.
    fresh.RebuildLevelTable();
    EXPECT_EQ(fresh.GetLevelTable().GetSize(), 1);
    EXPECT_FLOAT_EQ(fresh.GetLevelBase(5), 0.275f);
}

TEST(GLCraneLevels, EditedHeightsStackOnTheirOwnAndTheRestContinueUniformly) {
    CGLCrane crane;
    crane.SetRackCellHeight(1.5f);
    crane.SetBeamHeight(0.1f);
    crane.SetRack1stLevelHeight(0.3f);
    crane.SetLevelCount(3);
    crane.SetLevelHeightsEdited(1);
    CFloatArray heights;
    heights.Add(0.5f);
    heights.Add(1.2f);
    crane.RebuildLevelTable(heights);
    const float bases[] = {0.5f, 1.8f, 3.4f, 5.0f};
    ASSERT_EQ(crane.GetLevelTable().GetSize(), 4);
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(crane.GetLevelTable()[i], bases[i]) << i;
    EXPECT_FLOAT_EQ(crane.GetCraneHeight(), 5.0f);

    // A rack refresh keeps edited heights, and a new level continues uniformly above them.
    crane.SetLevelCount(4);
    // The refresh gets no heights passed in, so the edited ones must have been kept by the crane.
    // The added level puts one more step on top: 5.0 + 1.6 = 6.6.
    crane.UpdateRackLayout();
    const float more[] = {0.5f, 1.8f, 3.4f, 5.0f, 6.6f};
    ASSERT_EQ(crane.GetLevelTable().GetSize(), 5);
    for (int i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(crane.GetLevelTable()[i], more[i]) << i;
    // With the flag off the table is uniform again.
    crane.SetLevelHeightsEdited(0);
    crane.UpdateRackLayout();
    // The uniform table starts from 0.3 again: 0.3 + 1.6 = 1.9, not the edited 1.8.
    EXPECT_FLOAT_EQ(crane.GetLevelBase(2), 1.9f);
}

// Unusable values are replaced and usable ones kept, and the corrected values are then copied into
// the lift and travel profiles. The setters themselves do not have to refuse anything, as the
// refresh does the bounding.
TEST(GLCraneSettings, TheRackRefreshBoundsTheMotionValuesAndSetsTheProfilesFromThem) {
    CGLCrane crane;
    crane.SetVerticalSpeed(0.0f);
    crane.SetHorizontalSpeed(1.5f);
    crane.SetHAcceleration(-1.0f);
    crane.SetVUpAcceleration(0.0f);
    crane.SetVSlowTime(-1.0f);
    crane.SetHSlowLength(-0.5f);
    crane.SetHStartSlowLength(-1.0f);
    crane.SetVStartSlowTime(0.5f);
    crane.SetBankCount(3);
    crane.SetBayCount(-2);
    crane.SetLevelCount(0);
    crane.UpdateRackLayout();
    EXPECT_EQ(crane.GetBankCount(), 2);
    EXPECT_EQ(crane.GetBayCount(), 1);
    EXPECT_EQ(crane.GetLevelCount(), 1);
    // Only the horizontal speed 1.5 and the vertical start time 0.5 were valid and come through
    // unchanged. A negative start length becomes 0, while the other rejected values fall back to a
    // positive one.
    const struct { float got, want; } values[] = {
        {crane.GetVerticalSpeed(), 0.7f},   {crane.GetHorizontalSpeed(), 1.5f}, {crane.GetHAcceleration(), 0.4f},
        {crane.GetVUpAcceleration(), 0.4f}, {crane.GetVSlowTime(), 1.0f},       {crane.GetHSlowLength(), 0.05f},
        {crane.GetHStartSlowLength(), 0.0f}, {crane.GetVStartSlowTime(), 0.5f},
    };
    for (size_t i = 0; i < std::size(values); ++i) EXPECT_FLOAT_EQ(values[i].got, values[i].want) << i;
    const CAccelMotionValues& lift = crane.GetLiftMotion().m_values;
    const CAccelMotionValues& travel = crane.GetTravelMotion().m_values;
    // The setting is a float widened to double, so the expected value has to be widened in the
    // same way. The double 0.7 differs from it by more than this comparison allows.
    EXPECT_DOUBLE_EQ(lift.m_aSpeed[0], double(0.7f));
    EXPECT_DOUBLE_EQ(lift.m_aFinishSlowTime[0], 1.0);
    EXPECT_DOUBLE_EQ(lift.m_aStartSlowTime[0], 0.5);
    EXPECT_DOUBLE_EQ(travel.m_aSpeed[0], 1.5);
    EXPECT_DOUBLE_EQ(travel.m_aDownAccel[0], double(0.4f));
    EXPECT_DOUBLE_EQ(travel.m_aFinishSlowLength[0], double(0.05f));
}

TEST(GLCraneSettings, LinkedSectionsAnswerByTableRowAndColumn) {
    CGLCrane crane;
    CGLElement input, output;
    crane.SetInputSectionAt(1, 15, &input);
    // The setter counts columns from 0 and the query from 1, so index 15 answers as column 16.
    // Column 0, column 17 and the neighbouring rows answer 0 without reaching outside the table.
    const struct { int row, column, want; } cases[] = {{1, 16, 1}, {1, 17, 0}, {2, 16, 0}, {1, 0, 0}, {0, 16, 0}};
    for (const auto& c : cases) EXPECT_EQ(crane.IsCraneIOEnabled(c.row, c.column), c.want) << c.row << "," << c.column;
    EXPECT_EQ(crane.IsCraneIOEnabled2(1, 16), 0);
    int row = -1, column = -1;
    ASSERT_TRUE(CGLCrane::OutputTablePlace(5, row, column));
    EXPECT_EQ(row, 0);
    EXPECT_EQ(column, 3);
    EXPECT_FALSE(CGLCrane::OutputTablePlace(9, row, column));
    EXPECT_EQ(crane.HasCraneIOLogic(0), 0);
    crane.SetOutputSectionAt(3, 15, &output);  // beyond the two rows the running numbers reach
    // Query 0 is answered by the output table, and the input linked earlier did not count for it.
    // Query 1 stays at 0 until section 1 itself is linked below.
    EXPECT_EQ(crane.HasCraneIOLogic(0), 1);
    EXPECT_EQ(crane.HasCraneIOLogic(1), 0);
    EXPECT_EQ(crane.IsCraneModeEnabled(1), 0);
    crane.SetIOSection(1, &input, &output);
    EXPECT_EQ(crane.IsCraneModeEnabled(1), 1);
    EXPECT_EQ(crane.HasCraneIOLogic(1), 1);
    EXPECT_EQ(crane.IsCraneModeEnabled(3), 0);
}

TEST(GLCraneSettings, SelectingTheCraneSelectsItsSectionsAndTheUsedTableEntriesOnly) {
    CKorvexDoc doc;
    auto* crane = new CGLCrane;
    doc.AddElement(crane, TRUE);
    auto add = [&doc](const char* name) {
        auto* e = new CGLElement;
        e->SetDeviceNameEx(name, FALSE);
        doc.AddElement(e, TRUE);
        return e;
    };
    CGLElement* listed = add("LISTED");
    CGLElement* input = add("IN1");
    CGLElement* output = add("OUT2");
    CGLElement* tableEntry = add("TABLE");
    CGLElement* unused = add("UNUSED");
    crane->GetIOSections().AddTail(listed);
    crane->SetIOSection(1, input, nullptr);
    crane->SetIOSection(2, nullptr, output);
    // With two rows and three columns in use, index (1, 2) is the last entry that counts and row
    // index 2 is the first one beyond.
    crane->SetSectionTableSize(2, 3);
    crane->SetOutputSectionAt(1, 2, tableEntry);
    crane->SetInputSectionAt(2, 0, unused);  // beyond the rows in use
    doc.SelectElement(crane);
    crane->SelectHeldObjects();
    // Sections 1 and 2 each have one side linked and the other null, so the selection also has to
    // pass over empty places.
    for (CGLElement* e : {listed, input, output, tableEntry}) EXPECT_TRUE(doc.GetSelection().Find(e)) << e->GetName();
    EXPECT_FALSE(doc.GetSelection().Find(unused));
    // The listed section belongs to the document as well, so the crane's list is emptied before
    // the document is closed.
    crane->GetIOSections().RemoveAll();
    doc.OnCloseDocument();
}
