// The location arrow: its defaults, the points it publishes from its placement chain, moves in its
// parent's frame, its state colour, its record by version, the loads it relays and its sheet.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "common/ScratchDir.h"
#include "core/doc/KorvexDoc.h"
#include "devices/storage/GLEditLocationArrow.h"
#include "fw/Archive.h"
#include "fw/ui/HeadlessUiHost.h"
#include "propsheet/GeneralDialog.h"

namespace {

using Point = std::array<float, 3>;

// The index is streamed into the message so a failure names its axis: 0 for x, 1 for y, 2 for z.
void ExpectPoint(const Point& got, const Point& want) {
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], want[i], 1e-5) << i;
}

// A parent that answers an entry space of its own and counts status changes.
class Parent : public CGLElement {
public:
    // 7.5 differs from the 4.0 an arrow is given below, so a result tells whose entry space was
    // answered.
    float GetEntrySpace(CGLElement*, CGLElement*) override { return 7.5f; }
    int OnStatusChanged(CGLElement*, CGLElement*) override { return ++changes; }
    int changes = 0;
};

}  // namespace

TEST(GLEditLocationArrow, InitGivesARedFlatArrowWhoseSecondValueIsItsHeight) {
    CGLEditLocationArrow arrow;
    EXPECT_FLOAT_EQ(arrow.GetColor1Red(), 1.0f);
    EXPECT_FLOAT_EQ(arrow.GetColor1Blue(), 0.0f);
    EXPECT_FLOAT_EQ(arrow.GetLength(), 0.8f);
    EXPECT_FLOAT_EQ(arrow.GetHeight(), 0.06f);
    EXPECT_FLOAT_EQ(arrow.GetWidth(), 0.5f);
    EXPECT_FLOAT_EQ(arrow.GetArrowValue2(), 0.06f);
    EXPECT_TRUE(arrow.IsHighlighted());
    // State 0 turns the arrow blue and state 3 turns it back to red, so the colour follows the
    // state and not the last colour set.
    arrow.SetArrowState(0);
    EXPECT_FLOAT_EQ(arrow.GetColor1Blue(), 1.0f);
    EXPECT_FLOAT_EQ(arrow.GetColor1Red(), 0.0f);
    arrow.SetArrowState(3);
    EXPECT_FLOAT_EQ(arrow.GetColor1Red(), 1.0f);
    EXPECT_EQ(arrow.GetArrowStateValue(), 3);
    arrow.SetHighlightFlag(0x100);  // the low byte only
    EXPECT_FALSE(arrow.IsHighlighted());
    arrow.SetJobRequestGroup("G1");
    EXPECT_EQ(arrow.GetJobText(), "G1");
}

TEST(GLEditLocationArrow, PublishesTailTipAndMiddleFromItsPlacementWithoutAView) {
    CGLEditLocationArrow arrow(2.0f, 0.0f, 3.0f, "EDIT_IN_ARROW_00001", 1, nullptr, nullptr);
    Point p;
    arrow.GetCenterPosition(&p[0], &p[1], &p[2]);
    // The tail lies one length behind the tip along x: 2.0 - 0.8 = 1.2. The y is 0 plus the
    // arrow's height of 0.06.
    ExpectPoint(p, {1.2f, 0.06f, 3.0f});
    arrow.GetExitPosition(&p[0], &p[1], &p[2]);
    ExpectPoint(p, {2.0f, 0.06f, 3.0f});
    ExpectPoint({arrow.GetWorldX(), arrow.GetWorldY(), arrow.GetWorldZ()}, {2.0f, 0.06f, 3.0f});
    arrow.GetPosition(&p[0], &p[1], &p[2]);
    // Midway between tail and tip: (1.2 + 2.0) / 2 = 1.6.
    ExpectPoint(p, {1.6f, 0.06f, 3.0f});
    // Turned a quarter about y, the tail lies along z.
    arrow.SetRotation(0.0f, 90.0f, 0.0f);
    arrow.GetCenterPosition(&p[0], &p[1], &p[2]);
    // The turn is about the tip, which stays at (2, 3) in x and z. The tail's offset of -0.8 along
    // x becomes +0.8 along z, giving 3.0 + 0.8 = 3.8.
    ExpectPoint(p, {2.0f, 0.06f, 3.8f});
}

TEST(GLEditLocationArrow, MovesInItsParentsFrameWhileItsStatusValueIsZero) {
    // The move is turned back by the parent's angle. With the parent at 90 degrees, its own z axis
    // points along the outer x, so a move of (1, 0, 0) arrives as (0, 0, 1). A status value of 1
    // leaves the move as given.
    const struct { float turn; int status; Point move, want; } cases[] = {
        {180.0f, 0, {1, 0, 2}, {-1, 0, -2}},
        {90.0f, 0, {1, 0, 0}, {0, 0, 1}},
        {90.0f, 1, {1, 0, 0}, {1, 0, 0}},
    };
    for (const auto& c : cases) {
        // Declared before the arrow, so it is destroyed after the arrow that points to it.
        Parent parent;
        parent.SetRotation(0.0f, c.turn, 0.0f);
        CGLEditLocationArrow arrow(0.0f, 0.0f, 0.0f, "EDIT_OUT_ARROW_00001", 1, nullptr, &parent);
        arrow.SetStatusValue(c.status);
        arrow.SetGrouped(1);  // an arrow moves in a group as well
        arrow.MoveBy(c.move[0], c.move[1], c.move[2]);
        Point at;
        // The qualified call reads the stored placement; the arrow's own GetPosition answers the
        // middle of the arrow, half a length away from it.
        arrow.CGLElement::GetPosition(&at[0], &at[1], &at[2]);
        ExpectPoint(at, c.want);
    }
}

TEST(GLEditLocationArrow, AVersionOneRecordKeepsTheLaterFieldsAtTheirDefaults) {
    ScratchDir dir;
    CGLEditLocationArrow writer;
    CArchive ar;
    // The qualified call writes the box part alone, so the arrow's part can be laid down by hand:
    // version, highlight flag, first value, second value.
    writer.CGLEditLocationBox::Serialize(ar);
    ar << int32_t(1) << int32_t(0) << 2.5f << 0.3f;
    CGLEditLocationArrow arrow;
    arrow.SetContextMenuIndex(0);
    CArchive in(ar.GetBuffer());
    arrow.Serialize(in);
    // Reaching the end exactly shows that a version 1 read asks for nothing after the second
    // value; one field too many or too few would shift whatever follows in a real file.
    EXPECT_TRUE(in.IsAtEnd());
    EXPECT_FLOAT_EQ(arrow.GetArrowValue1(), 2.5f);
    EXPECT_FLOAT_EQ(arrow.GetArrowValue2(), 0.3f);
    EXPECT_FALSE(arrow.IsHighlighted());
    EXPECT_EQ(arrow.GetContextMenuIndex(), 0);
    EXPECT_EQ(arrow.GetJobRequestGroup(), "");

    // A box part of version 0 holds no state: the arrow's part follows its version at once.
    CArchive old;
    writer.CGLCube::Serialize(old);
    // This zero is the box's version. If a state were read after it, the arrow's version 1 would
    // be taken for that state and each later field would slip by one, which the checks for state 0
    // and the two values would catch.
    old << int32_t(0);
    old << int32_t(1) << int32_t(1) << 1.5f << 0.2f;
    CGLEditLocationArrow first;
    CArchive oldIn(old.GetBuffer());
    first.Serialize(oldIn);
    EXPECT_TRUE(oldIn.IsAtEnd());
    EXPECT_EQ(first.GetLocationState(), 0);
    EXPECT_TRUE(first.IsHighlighted());
    EXPECT_FLOAT_EQ(first.GetArrowValue1(), 1.5f);
    EXPECT_FLOAT_EQ(first.GetArrowValue2(), 0.2f);

    // The current record comes back whole.
    writer.SetContextMenuIndex(60);
    writer.SetJobRequestGroup("G");
    writer.SetArrowFlag4(2);
    // The state belongs to the box part and the three values above to the arrow's part, so the
    // round trip covers both.
    writer.SetLocationState(1);
    CArchive out;
    writer.Serialize(out);
    CGLEditLocationArrow read;
    CArchive back(out.GetBuffer());
    read.Serialize(back);
    EXPECT_TRUE(back.IsAtEnd());
    EXPECT_EQ(read.GetContextMenuIndex(), 60);
    EXPECT_EQ(read.GetJobRequestGroup(), "G");
    EXPECT_EQ(read.GetArrowFlag4(), 2);
    EXPECT_EQ(read.GetLocationState(), 1);
}

TEST(GLEditLocationArrow, OnlyAStationParentTakesLoadsAndAnswersTheEntrySpace) {
    Parent plain;
    CGLEditLocationArrow arrow(0, 0, 0, "EDIT_IN_ARROW_00001", 1, nullptr, &plain);
    arrow.SetEntrySpace(4.0f);
    CGLElement load;
    // The plain parent is no station, so the load is refused with 0 and the parent hears of no
    // status change.
    EXPECT_EQ(arrow.AcceptLoad(&load), 0);
    // The arrow falls back on its own 4.0, although the parent would answer 7.5.
    EXPECT_FLOAT_EQ(arrow.GetEntrySpace(nullptr, &load), 4.0f);
    EXPECT_EQ(plain.changes, 0);
}

TEST(GLEditLocationArrow, TheSheetShowsTheGroupRowOnlyWithAMenuIndex) {
    ScratchDir dir;
    CHeadlessUiHost ui;
    // The scope refers to the host, so it is declared after it and ends first.
    ScopedUiHost scope(ui);
    for (int index : {0, 60}) {
        CGLEditLocationArrow arrow;
        arrow.SetContextMenuIndex(index);
        ASSERT_EQ(arrow.EditProperties(), 1);
        // The sheet is fetched after EditProperties has succeeded and is used only until
        // DestroyProperties at the end of the pass.
        CGeneralDialog* sheet = arrow.GetPropertySheet();
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(sheet->GetTitle(), "Edit Arrow Parameters");
        EXPECT_EQ(sheet->m_dimensionPage.m_strDimLabel[2], "长度");
        EXPECT_EQ(sheet->m_dimensionPage.m_strDimLabel[3], "厚度");
        EXPECT_EQ(sheet->m_dimensionPage.m_strDimLabel[4], "箭头宽度");
        // Index 0 leaves the label of row 9 empty, and 60 fills it with the job request group's
        // caption.
        EXPECT_EQ(sheet->m_parameterPage.m_strParamLabel[9], index ? "作业要求小组" : "") << index;
        arrow.DestroyProperties();
    }
}
