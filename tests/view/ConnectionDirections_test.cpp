// The directions of devices' exits and entries that the automatic connection turns a dropped
// device to: each row's rule straight from the tables, and the look-up by class with the classes
// that exist.
#include <gtest/gtest.h>

#include <cstring>

#include "devices/conveyors/straight/GLConveyer.h"
#include "devices/conveyors/decision/GLDecisionPointConveyer3.h"
#include "devices/conveyors/decision/GLLeftDecisionPointConveyer.h"
#include "devices/conveyors/sections/GLIOSection.h"
#include "devices/conveyors/sections/GLIOSection2.h"
#include "devices/conveyors/sections/GLInputSection.h"
#include "devices/conveyors/sections/GLOutputSection.h"
#include "devices/conveyors/turns/GLTurnCurveConveyer.h"
#include "devices/conveyors/turns/GLLeftTurnConveyer.h"
#include "devices/conveyors/turns/GLLeftTurnCurveConveyer.h"
#include "devices/conveyors/turns/GLRightTurnConveyer.h"
#include "devices/vehicles/GLDecisionPointCarTrack.h"
#include "view/ConnectionDirections.h"

namespace {

// Finds a device class in the exit or entry table and compares the direction it yields with a
// number worked out by hand. The first test calls a row's rule on plain DirectionInputs and needs
// no device; the other two set up real devices and go through GetExitDirection and
// GetEntryDirection. Results are not wrapped into one turn, so -80 and 280 both occur as expected
// values. RowOf compares names exactly, takes the first row that lists the class and gives null
// when none does.
const DirectionRow* RowOf(const std::vector<DirectionRow>& rows, const char* className) {
    for (const DirectionRow& row : rows)
        for (const char* name : row.classes)
            if (std::strcmp(name, className) == 0) return &row;
    return nullptr;
}

// One call of a rule: exit picks the table and className the row. An empty expected means the rule
// must return no value, which is not the same as returning the rotation.
struct RuleCase {
    bool exit;
    const char* className;
    DirectionInputs in;
    std::optional<float> expected;  // none: the rows below decide
};

// Members not set here keep what DirectionInputs starts with; the cases that need them add them
// through with().
DirectionInputs Inputs(float a, int v = 0, int flags = 0) {
    DirectionInputs in;
    in.a = a, in.v = v, in.flags = flags;
    return in;
}

TEST(ConnectionDirectionsTest, EachRowsRuleGivesItsDirectionOrLeavesItToTheRowsBelow) {
    // Takes the inputs by value, so a change stays within the one case it is written for.
    auto with = [](DirectionInputs in, auto change) {
        change(in);
        return in;
    };
    // The expected numbers are plain sums. A curve of 45 gives 10 + 90 - 45 = 55 turning right and
    // 10 + 90 + 45 = 145 turning left; the decision point gives 10 - 30 = -20 or 10 + 30 = 40;
    // CGLIOSection2 gives 10 + 90 = 100, and 180 more when reversed.
    const RuleCase cases[] = {
        {true, "CGLRightTurnConveyer", Inputs(30), -60.0f},
        {true, "CGLLeftTurnConveyer", Inputs(30), 120.0f},
        {true, "CGLTurnCurveConveyer", with(Inputs(10), [](auto& in) { in.curve = 45, in.turnsRight = 1; }), 55.0f},
        {true, "CGLTurnCurveConveyer", with(Inputs(10), [](auto& in) { in.curve = 45; }), 145.0f},
        {true, "CGLRightTurnCurveConveyer", with(Inputs(10), [](auto& in) { in.curve = 30; }), 70.0f},
        {true, "CGLLeftTurnCurveConveyer", with(Inputs(10), [](auto& in) { in.curve = 30; }), 130.0f},
        {true, "CGLDecisionPointConveyer", with(Inputs(10, 1, 1), [](auto& in) { in.t = 30; }), -20.0f},
        {true, "CGLDecisionPointConveyer", with(Inputs(10, 1, 2), [](auto& in) { in.t = 30; }), 40.0f},
        {true, "CGLDecisionPointConveyer", with(Inputs(10, 2, 3), [](auto& in) { in.t = 30; }), 40.0f},
        {true, "CGLDecisionPointConveyer", with(Inputs(10, 0, 5), [](auto& in) { in.t = 30; }), 40.0f},
        {true, "CGLDecisionPointConveyer", with(Inputs(10, 0, 1), [](auto& in) { in.t = 30; }), std::nullopt},
        {true, "CGLMergeConveyer", Inputs(10, 1, 0), 10.0f},
        {true, "CGLMergeConveyer", Inputs(10, 1, 2), -80.0f},
        {true, "CGLMergeConveyer", Inputs(10, 2, 2), std::nullopt},
        {true, "CGLLRMergeConveyer", with(Inputs(10), [](auto& in) { in.m = 45; }), 235.0f},
        {true, "CGLCrossConveyer", Inputs(20, 1), 110.0f},
        {true, "CGLCrossConveyer", Inputs(20, 0), std::nullopt},
        {true, "CGLCrossConveyer2", Inputs(20, 0), -70.0f},
        {true, "CGLCrossConveyer2", Inputs(20, 2), 110.0f},
        {true, "CGLSectionConveyer", with(Inputs(10, 0), [](auto& in) { in.form = 8; }), 100.0f},
        {true, "CGLSectionConveyer", with(Inputs(10, 1), [](auto& in) { in.form = 7; }), -80.0f},
        {true, "CGLSectionConveyer", with(Inputs(10, 0), [](auto& in) { in.form = 0; }), std::nullopt},
        {true, "CGLRightCurveCarTrackBase", with(Inputs(10), [](auto& in) { in.curve = 90; }), -80.0f},
        {true, "CGLLeftCurveCarTrackBase", with(Inputs(10), [](auto& in) { in.curve = 90; }), 100.0f},
        {true, "CGLDecisionPointCarTrack", with(Inputs(10, 2, 3), [](auto& in) { in.curve = 30, in.curve2 = 60; }), 70.0f},
        {true, "CGLDecisionPointCarTrack", with(Inputs(10, 0, 5), [](auto& in) { in.curve = 30, in.curve2 = 60; }), 70.0f},
        {true, "CGLDecisionPointCarTrack", with(Inputs(10, 1, 5), [](auto& in) { in.curve = 30, in.curve2 = 60; }), -20.0f},
        {true, "CGLIOSection2", with(Inputs(10), [](auto& in) { in.parentRotation = 90, in.reversed = 1; }), 280.0f},
        {true, "CGLIOSection2", with(Inputs(10), [](auto& in) { in.parentRotation = 90; }), 100.0f},
        {false, "CGLTurnCurveConveyer", Inputs(10), 100.0f},
        {false, "CGLMergeConveyer", with(Inputs(10, 1, 1), [](auto& in) { in.m = 30; }), 40.0f},
        {false, "CGLMergeConveyer", with(Inputs(10, 2, 3), [](auto& in) { in.m = 30; }), -20.0f},
        {false, "CGLMergeConveyer", with(Inputs(10, 0, 1), [](auto& in) { in.m = 30; }), std::nullopt},
        {false, "CGLLRMergeConveyer", Inputs(10, 1), 190.0f},
        {false, "CGLCrossConveyer", Inputs(20, 1), 110.0f},
        {false, "CGLCrossConveyer2", Inputs(20, 1), 200.0f},
        {false, "CGLCrossConveyer2", Inputs(20, 0), std::nullopt},
        {false, "CGLSectionConveyer", with(Inputs(10, 2), [](auto& in) { in.form = 5; }), -80.0f},
        {false, "CGLPalDepalSectionConveyer", with(Inputs(10, 1), [](auto& in) { in.form = 4; }), 190.0f},
        {false, "CGLInputSection", with(Inputs(10), [](auto& in) { in.hasParent = true, in.parentRotation = 90; }), 100.0f},
        {false, "CGLInputSection", Inputs(10), std::nullopt},
    };
    for (const RuleCase& c : cases) {
        // Classes such as CGLMergeConveyer have a row in both tables with different rules, so the
        // wrong table would still find a row, only with other results.
        const DirectionRow* row = RowOf(c.exit ? ExitDirectionRows() : EntryDirectionRows(), c.className);
        // Fatal, since the row is dereferenced next.
        ASSERT_NE(row, nullptr) << c.className;
        const std::optional<float> d = row->rule(c.in);
        // Also fatal: past this line c.expected holds a number whenever d does, so both can be
        // dereferenced.
        ASSERT_EQ(d.has_value(), c.expected.has_value()) << c.className << (c.exit ? " exit" : " entry");
        if (d) {
            // Compared without wrapping: 280 would not pass for -80, although both point the same
            // way.
            EXPECT_FLOAT_EQ(*d, *c.expected) << c.className << (c.exit ? " exit" : " entry");
        }
    }
}

// Covers what the rule test leaves out: finding the row from the object's class and filling the
// inputs from its settings. The second argument is the rotation, which comes back unchanged when
// no rule answers.
TEST(ConnectionDirectionsTest, TheLookUpFindsTheRowOfTheDevicesClassAndElseAnswersTheRotation) {
    CGLConveyer straight;
    EXPECT_FLOAT_EQ(GetExitDirection(&straight, 35.0f), 35.0f);
    EXPECT_FLOAT_EQ(GetEntryDirection(&straight, 35.0f), 35.0f);

    CGLTurnCurveConveyer curve;
    curve.SetCurveAngle(45.0f);
    EXPECT_FLOAT_EQ(GetExitDirection(&curve, 10.0f), 55.0f);  // turns right by default
    curve.SetRightTurn(0);
    EXPECT_FLOAT_EQ(GetExitDirection(&curve, 10.0f), 145.0f);
    // The arc of 45 plays no part on the entry side: 10 + 90 = 100.
    EXPECT_FLOAT_EQ(GetEntryDirection(&curve, 10.0f), 100.0f);

    // Declared ahead of the sections, so it is destroyed after them. Its 90 is added to the 10
    // passed in, giving 100; the output section adds a half turn, 100 + 180 = 280.
    CGLConveyer parent;
    parent.SetYRotation(90.0f);
    CGLIOSection2 section;
    section.SetParent(&parent);
    EXPECT_FLOAT_EQ(GetExitDirection(&section, 10.0f), 100.0f);  // an input section
    section.SetMode(1);                                              // an output section
    EXPECT_FLOAT_EQ(GetExitDirection(&section, 10.0f), 280.0f);
    CGLInputSection input;
    CGLOutputSection output;
    CGLIOSection floorSection;
    // The casts give the braced list the single element type it needs.
    for (CGLElement* s : {static_cast<CGLElement*>(&input), static_cast<CGLElement*>(&output),
                          static_cast<CGLElement*>(&floorSection)}) {
        // Has to come before the look-up: without a parent the rule for CGLInputSection gives no
        // value, as the rule cases show.
        s->SetParent(&parent);
        EXPECT_FLOAT_EQ(GetEntryDirection(s, 10.0f), 100.0f) << s->GetRuntimeClass()->m_lpszClassName;
    }

    // Decision-point conveyors: the chosen branch's side by the form, the main exit by the rotation.
    CGLDecisionPointConveyer right;
    CGLLeftDecisionPointConveyer left;
    CGLDecisionPointConveyer3 cross;
    // With a branch angle of 30, selector 1 gives 10 - 30 = -20 on right and cross but 10 + 30 =
    // 40 on left. cross reaches 40 with selector 2, and selector 0 leaves the rotation of 10.
    struct Case {
        CGLDecisionPointConveyer* device;
        int selector;
        float expected;
    } const decisionCases[] = {{&right, 1, -20.0f}, {&left, 1, 40.0f}, {&cross, 1, -20.0f},
                               {&cross, 2, 40.0f},  {&right, 0, 10.0f}, {&cross, 0, 10.0f}};
    for (const Case& c : decisionCases) {
        c.device->SetBranchAngle(30.0f);
        // Set anew for each case, because right and cross occur more than once and would keep
        // their last selector.
        c.device->SetDecisionValue2(c.selector);
        EXPECT_FLOAT_EQ(GetExitDirection(c.device, 10.0f), c.expected)
            << c.device->GetRuntimeClass()->m_lpszClassName << " " << c.selector;
    }

    CGLDecisionPointCarTrack track;
    track.SetCurveAngle(30.0f);
    track.SetSecondCurveAngle(60.0f);
    // Value 3 with selector 2 is the rule case Inputs(10, 2, 3): it adds the second curve, 10 + 60
    // = 70. Selector 1 subtracts the first curve instead, 10 - 30 = -20.
    track.SetDecisionValue(3);
    track.SetDecisionValue2(2);
    EXPECT_FLOAT_EQ(GetExitDirection(&track, 10.0f), 70.0f);
    track.SetDecisionValue2(1);
    EXPECT_FLOAT_EQ(GetExitDirection(&track, 10.0f), -20.0f);
    track.SetDecisionValue(4);  // no rule of the row applies: the rotation
    EXPECT_FLOAT_EQ(GetExitDirection(&track, 10.0f), 10.0f);
}

// The plain turns need no setting: 30 + 90 = 120 to the left and 30 - 90 = -60 to the right. The
// left arc adds its own angle, 10 + 90 + 30 = 130, while its entry leaves the arc out, 10 + 90 =
// 100.
TEST(ConnectionDirectionsTest, TurnConveyorsLeaveAlongTheirSecondSectionOrTheirArc) {
    CGLLeftTurnConveyer left;
    CGLRightTurnConveyer right;
    CGLLeftTurnCurveConveyer curve;
    curve.SetCurveAngle(30.0f);
    EXPECT_FLOAT_EQ(GetExitDirection(&left, 30.0f), 120.0f);
    EXPECT_FLOAT_EQ(GetExitDirection(&right, 30.0f), -60.0f);
    EXPECT_FLOAT_EQ(GetExitDirection(&curve, 10.0f), 130.0f);
    EXPECT_FLOAT_EQ(GetEntryDirection(&curve, 10.0f), 100.0f);
}

}  // namespace
