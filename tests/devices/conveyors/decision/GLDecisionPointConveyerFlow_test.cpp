// The decision-point conveyor during a run: the main line's head at the exit and the hand-over,
// the branch decision by flag text, barcode and destination, holding at the branch point, the
// crossing clearance, the weighted draw and the section mode.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "DecisionPointTestSupport.h"
#include "devices/loads/boxes/GLBoxOfCarton.h"
#include "devices/loads/pallets/GLPallet.h"
#include "devices/loads/pallets/GLPalletOfBara.h"
#include "fw/CrtRandom.h"

namespace {

using DP = CGLDecisionPointConveyer;

TEST_F(DecisionPointTest, AHeadLoadStopsAtTheExitOrInTheBranchWithoutANextDevice) {
    DP* d = AddDecisionPoint();
    d->SetSpeed(0.5f);
    CGLBox* straight = AddBox("X", 0.6f, "X");
    ASSERT_TRUE(d->AcceptLoad(straight));
    StepFor(10.0f, 0.0625f);
    EXPECT_FLOAT_EQ(straight->GetX(), 1.8f);  // its front at the exit
    EXPECT_TRUE(Holds(d->GetMainLineLoads(), straight));

    // The second device takes a barcode that its default rule sends into the branch. There X
    // counts anew from the branch point, and the front stops one gap before the end: 1.05 - 0.03 -
    // 0.3 = 0.72. The main line's exit keeps no such gap.
    DP* b = AddDecisionPoint("DP2");
    b->SetSpeed(0.5f);
    CGLBox* branching = AddBox("B", 0.6f, "barcode001");
    ASSERT_TRUE(b->AcceptLoad(branching));
    StepFor(10.0f, 0.0625f);
    ASSERT_TRUE(Holds(b->GetSubLine1Loads(), branching));
    EXPECT_FLOAT_EQ(branching->GetX(), 0.72f);  // the gap before the branch's end
    EXPECT_EQ(branching->GetParent(), b);
}

// Each sub-step moves the load 0.5 * 0.0625 = 0.03125, so the last position on this device is 67 *
// 0.03125 = 2.09375. The next one would be 2.125, which is 0.025 past the exit at 2.1. That
// overshoot took 0.05 s, and at the next device's speed of 1.0 it becomes X = 0.05 there.
TEST_F(DecisionPointTest, TheHeadIsHandedOverWhenItsCentrePassesTheExitAtTheNextDevicesSpeed) {
    DP* d = AddDecisionPoint();
    d->SetSpeed(0.5f);
    CGLConveyer* next = AddConveyor("NEXT", 2.0f, 1.0f);
    d->SetNextDevice(next);
    CGLBox* load = AddBox("X", 0.6f, "X");
    ASSERT_TRUE(d->AcceptLoad(load));
    float before = 0.0f;
    // The bound of 200 sub-steps ends the loop even if the hand-over never happens; the parent
    // check after it then reports the failure.
    for (int i = 0; i < 200 && load->GetParent() == d; ++i) {
        before = load->GetX();
        Step(0.0625f);
    }
    ASSERT_EQ(load->GetParent(), next);
    EXPECT_FLOAT_EQ(before, 2.09375f);
    // Step runs the next conveyor after the decision point in the same sub-step. The load must
    // still stand at 0.05, so that second update may not move it again, and by its end the
    // hand-over mark must be gone.
    EXPECT_NEAR(load->GetX(), 0.05f, 1e-6);
    EXPECT_FALSE(load->GetFlags() & CGLElement::FLAG_HANDING_OVER);
    EXPECT_TRUE(d->GetMainLineLoads().IsEmpty());
}

TEST_F(DecisionPointTest, ARefusedHandOverLeavesTheHeadWhereItStood) {
    DP* d = AddDecisionPoint();
    RefusingDevice refusing;
    d->SetNextDevice(&refusing);
    CGLBox* head = PutAt(d, 2.08f, "X");
    CGLBox* follower = PutAt(d, 1.64f, "X");
    Step(0.0625f);
    EXPECT_EQ(refusing.offers, 1);
    EXPECT_FLOAT_EQ(head->GetX(), 2.08f);
    EXPECT_FALSE(head->GetFlags() & CGLElement::FLAG_HANDING_OVER);
    // The follower has to respect the head's restored position, not the one it tried to reach: its
    // centre may go no further than 2.08 - 0.4 - 0.03 = 1.65, although a free step would take it
    // from 1.64 to 1.69.
    EXPECT_LE(follower->GetX() + 0.2f, head->GetX() - 0.2f - 0.03f + 1e-6f);
    // The refusing device is a local variable, so the link is cut before it goes out of scope.
    d->SetNextDevice(nullptr);
}

// A device with its defaults changed by the case, and a load that reaches the branch point in the
// next sub-step: where it goes.
struct DecisionCase {
    const char* name;
    // Runs before the load is put on, so the decision sees the changed settings from its first
    // sub-step.
    std::function<void(DP&)> setup;
    const char* barcode;
    const char* flags;
    const char* destination;
    bool branches;
    const char* flagsAfter;  // null: unchanged
};

// Positions in the flag text count from 0: station 3 reads the last character of "0001", and
// taking that branch resets it to "0000". A branch by range leaves the text alone. With kan 0 a
// '1' inside the range sends the load into the branch, with kan 1 its absence does. For the range
// 1, 2 the '1' of "0010" at position 2 already lies outside. A station beyond the end of the text
// means no branch.
TEST_F(DecisionPointTest, TheBranchDecisionFollowsTheRulesInOrder) {
    auto none = [](DP&) {};
    const DecisionCase cases[] = {
        {"barcode", none, "barcode001", "", "", true, nullptr},
        {"other barcode", none, "X", "", "", false, nullptr},
        {"pattern", [](DP& d) { d.SetBarcodeRegex(1), d.SetBarcodePattern("A.*"); }, "AB1", "", "", true, nullptr},
        {"pattern miss", [](DP& d) { d.SetBarcodeRegex(1), d.SetBarcodePattern("A.*"); }, "XB1", "", "", false,
         nullptr},
        {"destination", [](DP& d) { d.SetBranchCondition(2), d.SetBranchDestination("D1"); }, "X", "", "D1", true,
         nullptr},
        {"destination only", [](DP& d) { d.SetBranchCondition(2), d.SetBranchDestination("D1"); }, "barcode001", "",
         "D2", false, nullptr},
        {"station", [](DP& d) { d.SetBranchCondition(3), d.SetStationNumber(3); }, "X", "0001", "", true, "0000"},
        {"other station", [](DP& d) { d.SetBranchCondition(3), d.SetStationNumber(3); }, "X", "0010", "", false,
         "0010"},
        {"station only", [](DP& d) { d.SetBranchCondition(3), d.SetStationNumber(3); }, "barcode001", "0000", "",
         false, nullptr},
        {"range clear, kan 0", [](DP& d) { d.SetBunkiKan(0), d.SetBranchEndBits(1, 4); }, "X", "0000", "", false,
         nullptr},
        {"range set, kan 0", [](DP& d) { d.SetBunkiKan(0), d.SetBranchEndBits(1, 4); }, "X", "0100", "", true,
         "0100"},
        {"range clear, kan 1", [](DP& d) { d.SetBunkiKan(1), d.SetBranchEndBits(1, 4); }, "X", "0000", "", true,
         nullptr},
        {"range set, kan 1", [](DP& d) { d.SetBunkiKan(1), d.SetBranchEndBits(1, 4); }, "X", "0100", "", false,
         nullptr},
        {"range beyond, kan 0", [](DP& d) { d.SetBunkiKan(0), d.SetBranchEndBits(1, 2); }, "X", "0010", "", false,
         nullptr},
        {"whole text, kan 0", [](DP& d) { d.SetBunkiKan(0); }, "X", "0010", "", true, nullptr},
        {"range only, kan 0", [](DP& d) { d.SetBunkiKan(0), d.SetBranchCondition(4); }, "barcode001", "0000", "",
         false, nullptr},
        {"station 98, short text", [](DP& d) { d.SetBranchCondition(3); }, "X", "1111111111", "", false, nullptr},
    };
    for (const DecisionCase& c : cases) {
        // Each case gets a fresh device, so no load, timer or setting from an earlier case can
        // influence the decision.
        DP* d = AddDecisionPoint(c.name);
        c.setup(*d);
        CGLBox* load = PutAt(d, 1.04f, c.barcode, c.flags, 0.4f, c.destination);
        // Only this device is stepped. One sub-step takes the load from 1.04 to 1.09, across the
        // branch point at 1.05, which is enough for the decision to fall.
        d->UpdateStep(0.0625f, FALSE, nullptr);
        EXPECT_EQ(Holds(d->GetSubLine1Loads(), load), c.branches) << c.name;
        // Together with the line above, this demands that the load is in exactly one of the two
        // lists, neither lost nor held twice.
        EXPECT_NE(Holds(d->GetMainLineLoads(), load), c.branches) << c.name;
        EXPECT_EQ(std::string(load->GetBunkiCode().c_str()), c.flagsAfter ? c.flagsAfter : c.flags) << c.name;
    }
}

// A free step would take the load from 1.02 to 1.07. With a delay it has to be stopped on the
// branch point itself, so that it enters the branch from there when the time is up.
TEST_F(DecisionPointTest, TheDelayHoldsABranchingLoadAtTheBranchPoint) {
    DP* d = AddDecisionPoint();
    d->SetDelay(1);
    ASSERT_FLOAT_EQ(d->GetDelayTime(), 1.0f);
    CGLBox* load = PutAt(d, 1.02f, "barcode001");
    int steps = 0;
    while (load->GetX() < 1.05f && steps < 100) {
        Step(0.0625f);
        ++steps;
    }
    ASSERT_FLOAT_EQ(load->GetX(), 1.05f);  // its centre exactly at the branch point
    // Starts at 1 for the sub-step that brought the load to the branch point. The delay of 1.0 s
    // then takes 1.0 / 0.0625 = 16 more, which gives 17.
    int held = 1;
    while (Holds(d->GetMainLineLoads(), load) && held < 100) {
        EXPECT_FLOAT_EQ(load->GetX(), 1.05f);
        Step(0.0625f);
        ++held;
    }
    EXPECT_EQ(held, 17);
    EXPECT_TRUE(Holds(d->GetSubLine1Loads(), load));
    // The timer must be back at zero once the load has left, or the next branching load would not
    // get its full delay.
    EXPECT_FLOAT_EQ(d->GetDelayTimer(), 0.0f);
}

// With the branch flag set, the load waits for room in the branch; without it, the load gives up
// the branch and continues on the main line.
TEST_F(DecisionPointTest, AFullBranchKeepsTheLoadWaitingOrSendsItStraightOn) {
    for (int flag : {1, 0}) {
        DP* d = AddDecisionPoint(flag ? "WAIT" : "GO");
        d->SetBranchFlag(flag);
        // A branch load standing at the end: free length (0.72 - 0.3) - 0.2 = 0.22 < 0.4 + 0.03.
        CGLBox* blocker = AddBox("BLOCK", 0.6f, "barcode001");
        ASSERT_TRUE(d->TakeLoadIntoBranch(blocker));
        blocker->SetX(0.72f);
        // The free length runs from the edge of the main belt, half its width from the branch
        // point, to the rear of the last branch load.
        EXPECT_NEAR(d->GetSubLine1EntrySpace(blocker), 0.22f, 1e-6);
        CGLBox* load = PutAt(d, 1.04f, "barcode001");
        for (int i = 0; i < 5; ++i) d->UpdateStep(0.0625f, FALSE, nullptr);
        EXPECT_TRUE(Holds(d->GetMainLineLoads(), load)) << flag;
        if (flag) {
            // The waiting load keeps its place just before the branch point; it is not moved up to
            // 1.05 as it is for a delay. Without the flag, five sub-steps of 0.05 carry it well
            // past.
            EXPECT_FLOAT_EQ(load->GetX(), 1.04f);
        } else {
            EXPECT_GT(load->GetX(), 1.05f);
        }
    }
}

// The branching load blocks the crossing until its rear is half the belt width, 0.2, into the
// branch, which means X = 0.4 for a load 0.4 long. Until then the follower's front may not pass
// 1.05 - 0.03 = 1.02, so its centre stays at 0.82 or less.
TEST_F(DecisionPointTest, AMainLineLoadStaysBehindABranchLoadUntilItHasLeftTheHalfWidth) {
    DP* d = AddDecisionPoint();
    CGLBox* branching = PutAt(d, 1.04f, "barcode001");
    CGLBox* follower = PutAt(d, 0.6f, "X");
    bool passed = false;
    for (int i = 0; i < 60; ++i) {
        // Both values are taken before the step, because the limit applies to a step that begins
        // with the crossing still occupied. Reading them afterwards would miss the sub-step in
        // which the load clears it.
        const bool inBranch = Holds(d->GetSubLine1Loads(), branching);
        const float rear = branching->GetX() - 0.2f;
        Step(0.0625f);
        if (inBranch && rear < 0.2f - 1e-5f) {
            EXPECT_LE(follower->GetX() + 0.2f, 1.05f - 0.03f + 1e-5f) << i << " " << rear;
        }
        if (follower->GetX() > 1.05f) passed = true;
    }
    EXPECT_TRUE(Holds(d->GetSubLine1Loads(), branching));
    // Shows that the follower is only held back for a while; without this check a follower that
    // never moved again would pass the test.
    EXPECT_TRUE(passed);
}

// Where a load goes from a fresh device: 0 main line, 1 first branch, 2 second branch.
int Destination(DP* d, CGLBox* load) {
    // A single sub-step must bring the load to its decision, so callers place it within 0.05 of
    // the branch point, as at 1.04. A load that has not got that far also counts as 0.
    d->UpdateStep(0.0625f, FALSE, nullptr);
    if (d->GetSubLine1Loads().Find(load)) return 1;
    if (d->GetSubLine2Loads().Find(load)) return 2;
    return 0;
}

// The barcode would match the default branch rule, yet a ratio of 1:0 keeps the load on the main
// line: in ratio mode the draw replaces the rule. If both weights are zero, the load goes straight
// on.
TEST_F(DecisionPointTest, TheRatiosWeighTheDraw) {
    struct Case {
        float main, branch;
        int expected;
    } const cases[] = {{0.0f, 1.0f, 1}, {1.0f, 0.0f, 0}, {0.0f, 0.0f, 0}};
    fw::SeedRunRandom(1);
    for (const Case& c : cases) {
        // Repeated because the outcome comes from a random draw; a weight of zero has to hold for
        // every number drawn.
        for (int i = 0; i < 6; ++i) {
            DP* d = AddDecisionPoint();
            d->SetRatioMode(1);
            d->SetMainLineRatio(c.main);
            d->SetSubLineRatio(c.branch);
            EXPECT_EQ(Destination(d, PutAt(d, 1.04f, "barcode001")), c.expected) << c.main << ":" << c.branch;
        }
    }
    fw::ResetRunRandom();
}

// The expected order 1, 1, 2, 0 belongs to seed 1 and to two draws for each load. A change in the
// number or order of draws shifts all later results of a run.
TEST_F(DecisionPointTest, ACrossDeviceDrawsTwiceForEachLoad) {
    fw::SeedRunRandom(1);
    std::vector<int> got;
    for (int i = 0; i < 4; ++i) {
        auto* d = AddDecisionPoint<CGLDecisionPointConveyer3>();
        d->SetRatioMode(1);
        got.push_back(Destination(d, PutAt(d, 1.04f, "X")));
    }
    EXPECT_EQ(got, (std::vector<int>{1, 1, 2, 0}));
    fw::CrtRandom reference(1);
    // Four loads with two draws each use up eight numbers. If the shared generator then gives the
    // same next number as a reference advanced by eight, no draw was left out or added.
    for (int i = 0; i < 8; ++i) reference.Next();
    EXPECT_EQ(fw::RunRandom().Next(), reference.Next());
    fw::ResetRunRandom();
}

TEST_F(DecisionPointTest, TheCrossFormsSecondBranchTakesItsOwnLoadsAndTurnsThemTheOtherWay) {
    auto* d = AddDecisionPoint<CGLDecisionPointConveyer3>();
    d->SetBranchRotation(1);
    // By default this barcode belongs to the second branch, and "barcode001" to the first.
    CGLBox* second = PutAt(d, 1.04f, "barcode000");
    EXPECT_EQ(Destination(d, second), 2);
    EXPECT_FLOAT_EQ(second->GetYRotation(), -90.0f);
    CGLBox* first = PutAt(d, 1.04f, "barcode001");
    StepFor(3.0f, 0.0625f);
    EXPECT_TRUE(Holds(d->GetSubLine1Loads(), first));
    EXPECT_FLOAT_EQ(first->GetYRotation(), 90.0f);
    EXPECT_FLOAT_EQ(second->GetX(), 1.05f - 0.03f - 0.15f);  // turned: 0.3 long along the branch
}

// With the capacity left at zero, the section is closed to further loads while one is on it. Once
// the load has been handed over, the entry space is the full 2.1 again.
TEST_F(DecisionPointTest, SectionModeWithoutCapacityTakesOneLoadAtATime) {
    DP* d = AddDecisionPoint();
    d->SetSectionMode(1);
    CGLConveyer* next = AddConveyor("NEXT", 2.0f, 1.0f);
    d->SetNextDevice(next);
    CGLBox* first = AddBox("A", 0.4f, "X");
    ASSERT_TRUE(d->AcceptLoad(first));
    EXPECT_FALSE(d->AcceptLoad(AddBox("B", 0.4f, "X")));
    // A load that wants no branch moves on while the exit has room, whatever the branch flag says.
    d->SetBranchFlag(1);
    StepFor(5.0f, 0.0625f);
    EXPECT_EQ(first->GetParent(), next);
    EXPECT_FLOAT_EQ(d->GetEntrySpace(nullptr, nullptr), 2.1f);
}

TEST_F(DecisionPointTest, SectionModeWithoutCapacitySendsABranchingLoadOnlyToARoomyBranchDevice) {
    DP* d = AddDecisionPoint();
    d->SetSectionMode(1);
    CGLBox* load = PutAt(d, 1.04f, "barcode001");
    for (int i = 0; i < 4; ++i) d->UpdateStep(0.0625f, FALSE, nullptr);
    EXPECT_TRUE(Holds(d->GetMainLineLoads(), load));  // no branch device: no room
    // While the load waits for room, the delay timer stays at its full value, so the load leaves
    // in the first sub-step after a device with room is connected, without a second delay.
    EXPECT_FLOAT_EQ(d->GetDelayTimer(), d->GetDelayTime());
    CGLConveyer* branchNext = AddConveyor("BRANCH", 2.0f, 0.8f);
    d->SetBranchNextDevice(branchNext);
    d->UpdateStep(0.0625f, FALSE, nullptr);
    EXPECT_TRUE(Holds(d->GetSubLine1Loads(), load));
    EXPECT_FLOAT_EQ(d->GetDelayTimer(), 0.0f);
    StepFor(3.0f, 0.0625f);
    EXPECT_EQ(load->GetParent(), branchNext);
    d->SetBranchNextDevice(nullptr);
}

TEST_F(DecisionPointTest, TheEntrySpaceFollowsTheSectionMode) {
    DP* d = AddDecisionPoint();
    EXPECT_FLOAT_EQ(d->GetEntrySpace(nullptr, nullptr), 2.1f);
    PutAt(d, 0.5f, "X");
    // The free entry space ends at the rear edge of the last load: 0.5 - 0.2 = 0.3.
    EXPECT_FLOAT_EQ(d->GetEntrySpace(nullptr, nullptr), 0.3f);
    d->SetSectionMode(1);
    d->SetSectionCapacity(2);
    EXPECT_FLOAT_EQ(d->GetEntrySpace(nullptr, nullptr), 0.3f);  // room for one more
    d->SetSectionCapacity(1);
    EXPECT_FLOAT_EQ(d->GetEntrySpace(nullptr, nullptr), 0.0f);  // full
    d->SetSectionCapacity(0);
    EXPECT_FLOAT_EQ(d->GetEntrySpace(nullptr, nullptr), 0.0f);
    // Room for two is needed here, since the entry would refuse the second load at capacity 0. Its
    // rear edge lies at 0.1 - 0.2 = -0.1, and a full section reports this negative value instead
    // of 0.
    d->SetSectionCapacity(2);
    PutAt(d, 0.1f, "X");
    EXPECT_FLOAT_EQ(d->GetEntrySpace(nullptr, nullptr), -0.1f);  // full; a rear edge behind the entry
    d->SetSectionCapacity(0);
    EXPECT_FLOAT_EQ(d->GetEntrySpace(nullptr, nullptr), -0.1f);

    DP* b = AddDecisionPoint("B");
    b->SetSectionMode(1);
    CGLBox* branch = AddBox("BR", 0.4f, "barcode001");
    ASSERT_TRUE(b->TakeLoadIntoBranch(branch));
    EXPECT_FLOAT_EQ(b->GetEntrySpace(nullptr, nullptr), 0.0f);  // a branch load closes the entry
    b->SetSectionCapacity(2);
    EXPECT_FLOAT_EQ(b->GetEntrySpace(nullptr, nullptr), 2.1f);
}

TEST_F(DecisionPointTest, TheEntryTurnsTheLoadAndTheBranchSideDecidesTheTurnIntoTheBranch) {
    auto* l = AddDecisionPoint<CGLLeftDecisionPointConveyer>();
    l->SetInputRotation(1);
    l->SetInputRotationAngle(-90.0f);
    l->SetBranchRotation(1);
    CGLBox* load = AddBox("B", 0.4f, "barcode001");
    load->SetYRotation(-120.0f);
    ASSERT_TRUE(l->AcceptLoad(load));
    EXPECT_FLOAT_EQ(load->GetYRotation(), 150.0f);  // -210 brought into range
    load->SetX(1.04f);
    EXPECT_EQ(Destination(l, load), 1);
    EXPECT_FLOAT_EQ(load->GetYRotation(), 60.0f);  // -90 into the left branch
}

TEST_F(DecisionPointTest, AnEdgeAngleAndAStandingDeviceStayFinite) {
    for (float angle : {0.0f, 180.0f}) {
        DP* d = AddDecisionPoint();
        d->SetBranchAngle(angle);
        CGLBox* load = AddBox("B", 0.4f, "barcode001");
        EXPECT_TRUE(std::isfinite(d->GetSubLine1EntrySpace(load))) << angle;
        const double limited = angle < 10.0f ? 10.0 : 90.0;  // the mouse range
        EXPECT_NEAR(d->BranchInsideLength(), 0.2 / std::sin(limited * M_PI / 180.0), 1e-5) << angle;
        EXPECT_FLOAT_EQ(d->GetBranchAngle(), float(limited)) << "taken at the limit";
    }
    DP* d = AddDecisionPoint();
    // Converting the overshoot to the next device's speed divides by this device's own speed. At
    // zero speed the load is placed at the start of the next device instead.
    d->SetSpeed(0.0f);
    CGLConveyer* next = AddConveyor("NEXT", 2.0f, 1.0f);
    CGLBox* load = AddBox("B", 0.4f, "X");
    d->PlaceOnNextDevice(load, next, 0.1f);
    EXPECT_FLOAT_EQ(load->GetX(), 0.0f);
    // No step follows this direct call, so the hand-over mark is taken off by hand.
    load->SetFlags(load->GetFlags() & ~CGLElement::FLAG_HANDING_OVER);
}

} // namespace

namespace {

// Every load class with a flag text answers the branch-end range and the station flag alike.
TEST_F(DecisionPointTest, EachLoadClassAnswersItsFlagTextAtTheBranchPoint) {
    // Lambdas without captures convert to plain function pointers, and the casts give them the one
    // return type the list needs.
    const std::vector<CGLElement* (*)()> makers = {
        [] { return static_cast<CGLElement*>(new CGLBox); },
        [] { return static_cast<CGLElement*>(new CGLBoxOfCarton); },
        [] { return static_cast<CGLElement*>(new CGLPallet); },
        [] { return static_cast<CGLElement*>(new CGLPalletOfBara); },
    };
    const struct {
        const char* flags;
        int condition;
        bool branches;
        const char* after;
    } cases[] = {{"0100", 4, true, "0100"}, {"0000", 4, false, "0000"}, {"00010", 3, true, "00000"}};
    for (auto make : makers) {
        for (const auto& c : cases) {
            DP* d = AddDecisionPoint();
            d->SetBunkiKan(0);
            d->SetBranchEndBits(1, 4);
            d->SetBranchCondition(c.condition);
            d->SetStationNumber(3);
            CGLElement* load = make();
            // Equal sizes for all classes keep the travel and clearance the same, so only the
            // handling of the flag text can make a difference.
            load->SetDimensions(0.4f, 0.3f, 0.3f);
            load->SetBoxFlagText(c.flags);
            load->SetElementNumberOnly(++m_number);
            m_doc.AddElement(load, TRUE);
            ASSERT_TRUE(d->AcceptLoad(load));
            load->SetX(1.04f);
            // The range and the station are both set in every case, but the condition picks which
            // one counts: 4 reads the range and leaves the text as it is, 3 reads position 3 and
            // clears it, "00010" becoming "00000".
            d->UpdateStep(0.0625f, FALSE, nullptr);
            const char* name = load->GetRuntimeClass()->m_lpszClassName;
            EXPECT_EQ(Holds(d->GetSubLine1Loads(), load), c.branches) << name << " " << c.flags;
            EXPECT_EQ(std::string(load->GetBunkiCode().c_str()), c.after) << name << " " << c.flags;
        }
    }
}

} // namespace
