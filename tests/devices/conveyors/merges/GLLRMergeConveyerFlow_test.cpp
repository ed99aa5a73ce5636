// The left/right merge conveyor during a run: which line takes a load, acceptance by mode, the
// heads held at their stop points in the arrival order, followers closing up, the delay at the
// merge point, the trunk's hand-over, the values it answers, and where a load sits for undo.
#include <gtest/gtest.h>

#include "LRMergeTestSupport.h"
#include "core/MessageValue.h"

namespace {

float FrontOf(CGLElement* load) { return load->GetX() + load->GetLength() * 0.5f; }

} // namespace

using LRMergeFlowTest = LRMergeTest;
using C = CGLLRMergeConveyer;

TEST_F(LRMergeFlowTest, AFeederOfListZeroFillsTheLeftLineAnyOtherTheRight) {
    CGLLRMergeConveyer* m = AddLRMerge();
    CGLElement* left = LeftFeeder(m);
    CGLElement* other = AddLoad("OTHER");
    m->AddPreviousDevice(other, 1, 1);  // a branch feeder still goes to the right line
    TestLoad* a = Offer(m, left, "A");
    TestLoad* b = Offer(m, other, "B");
    TestLoad* c = Offer(m, nullptr, "C", 0.2f);
    EXPECT_EQ(m->Line(C::kLeftLine).GetCount(), 1);
    EXPECT_EQ(m->Line(C::kLeftLine).GetHead(), a);
    ASSERT_EQ(m->Line(C::kRightLine).GetCount(), 1);  // C finds no room behind B at the entry
    EXPECT_EQ(m->Line(C::kRightLine).GetHead(), b);
    EXPECT_EQ(a->GetParent(), m);
    EXPECT_NE(c->GetParent(), m);
    EXPECT_EQ(m->GetLoadCount(), 2);
}

TEST_F(LRMergeFlowTest, SectionModesRefuseByLineOrByCount) {
    CGLLRMergeConveyer* m = AddLRMerge();
    m->SetSectionMode(1);
    m->SetSectionCapacity(2);
    BOOL taken = 0;
    Offer(m, nullptr, "A", 0.4f, &taken);
    EXPECT_TRUE(taken);
    Offer(m, nullptr, "B", 0.4f, &taken);  // onto the occupied entry: no free length is asked
    EXPECT_TRUE(taken);
    Offer(m, LeftFeeder(m), "C", 0.4f, &taken);
    EXPECT_FALSE(taken);

    CGLLRMergeConveyer* one = AddLRMerge();
    one->SetSectionMode(1);
    one->SetSectionCapacity(0);
    Offer(one, nullptr, "D", 0.4f, &taken);
    EXPECT_TRUE(taken);
    EXPECT_TRUE(one->GetArrivalOrder().Find(one->Line(C::kRightLine).GetHead()));  // registered at once
    Offer(one, nullptr, "E", 0.1f, &taken);
    EXPECT_FALSE(taken);
    Offer(one, LeftFeeder(one), "F", 0.4f, &taken);
    EXPECT_TRUE(taken);
}

TEST_F(LRMergeFlowTest, OneLoadModeHoldsTheTrunkHeadInTheMiddleUntilTheNextDeviceHasRoom) {
    CGLLRMergeConveyer* m = AddLRMerge();
    m->SetSectionMode(1);
    m->SetSectionCapacity(0);
    TestLoad* a = Offer(m, nullptr, "A");
    StepFor(6.0f, 0.0625f);
    ASSERT_EQ(m->GetTrunk().GetCount(), 1);
    EXPECT_NEAR(a->GetX(), 0.5f, 1e-5);
    CGLConveyer* next = AddConveyor("NEXT");
    m->SetNextDevice(next);
    StepFor(2.0f, 0.0625f);
    EXPECT_TRUE(m->GetTrunk().IsEmpty());
    EXPECT_EQ(a->GetParent(), next);
}

TEST_F(LRMergeFlowTest, AListedFollowerThatIsNotFirstStopsOnTheStopPoint) {
    // The right head waits out the delay on the merge point, still first in the arrival order.
    CGLLRMergeConveyer* m = AddLRMerge();
    m->SetDelay(1);
    TestLoad* first = Offer(m, nullptr, "FIRST", 0.1f);
    StepFor(0.5f, 0.0625f);
    TestLoad* second = Offer(m, nullptr, "SECOND", 0.4f);
    ASSERT_EQ(m->Line(C::kRightLine).GetCount(), 2);
    StepFor(1.5f, 0.0625f);
    EXPECT_FLOAT_EQ(first->GetX(), 1.0f);
    ASSERT_EQ(m->GetArrivalOrder().GetCount(), 2);
    EXPECT_EQ(m->GetArrivalOrder().GetHead(), first);
    EXPECT_NEAR(FrontOf(second), 1.0f + m->StopPoint(C::kRightLine), 1e-6);  // 0.8
    StepFor(1.0f, 0.0625f);
    EXPECT_EQ(m->GetTrunk().GetHead(), first);
    EXPECT_GT(FrontOf(second), 0.8f);
}

TEST_F(LRMergeFlowTest, AHeadWaitsOutTheDelayOnTheMergePointAndTheTimerRestarts) {
    CGLLRMergeConveyer* m = AddLRMerge();
    m->SetDelay(1);
    m->SetFloatMember(1.0f);
    TestLoad* a = Offer(m, nullptr, "A");
    int waits = 0;
    for (int i = 0; i < 200 && !m->GetTrunk().Find(a); ++i) {
        Step(0.0625f);
        if (m->Line(C::kRightLine).Find(a) && a->GetX() == 1.0f) ++waits;
    }
    EXPECT_EQ(waits, 17);
    ASSERT_TRUE(m->GetTrunk().Find(a));
    EXPECT_EQ(m->DelayTimer(C::kRightLine), 0.0f);
    EXPECT_FALSE(m->GetArrivalOrder().Find(a));
    EXPECT_EQ(a->GetFlags() & C::kMergePassFlag, 0);
}

TEST_F(LRMergeFlowTest, FollowersCloseUpToTheGap) {
    // No next device: the trunk fills up to its end and the right line queues behind it.
    CGLLRMergeConveyer* m = AddLRMerge();
    std::vector<TestLoad*> loads;
    for (int i = 0; i < 4; ++i) {
        BOOL taken = 0;
        loads.push_back(Offer(m, nullptr, "L", 0.4f, &taken));
        ASSERT_TRUE(taken) << i;
        StepFor(1.0f, 0.0625f);
    }
    StepFor(5.0f, 0.0625f);
    ASSERT_EQ(m->GetTrunk().GetCount(), 2);
    EXPECT_NEAR(FrontOf(loads[0]), 1.0f, 1e-5);  // at the trunk's end
    EXPECT_NEAR(FrontOf(loads[1]), 0.57f, 1e-5);
    ASSERT_EQ(m->Line(C::kRightLine).GetCount(), 2);
    // The right head keeps the gap to the trunk's tail, its follower the gap to it.
    EXPECT_NEAR(FrontOf(loads[2]), 1.0f + 0.17f - 0.03f, 1e-5);
    EXPECT_NEAR(FrontOf(loads[3]), loads[2]->GetX() - 0.2f - 0.03f, 1e-5);
}

TEST_F(LRMergeFlowTest, TheTieGoesToTheRightLineUnlessTheLeftLineIsFirst) {
    struct Case {
        int priority;
        bool leftFirst;
    } cases[] = {{0, false}, {1, false}, {2, true}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.priority);
        CGLLRMergeConveyer* m = AddLRMerge();
        m->SetMergePriority(k.priority);
        TestLoad* left = Offer(m, LeftFeeder(m), "LEFT");
        TestLoad* right = Offer(m, nullptr, "RIGHT");
        TestLoad* first = k.leftFirst ? left : right;
        TestLoad* waiting = k.leftFirst ? right : left;
        StepFor(1.0f, 0.0625f);
        EXPECT_EQ(m->GetArrivalOrder().GetHead(), first);
        EXPECT_NEAR(FrontOf(first), 1.0f, 1e-5);
        EXPECT_NEAR(FrontOf(waiting), 0.8f, 1e-5);  // on its stop point
        StepFor(0.5f, 0.0625f);
        EXPECT_EQ(m->GetTrunk().GetHead(), first);
    }
}

TEST_F(LRMergeFlowTest, WhereALoadSitsIsRecordedAndRestoredForUndo) {
    CGLLRMergeConveyer* m = AddLRMerge();
    TestLoad* right = Offer(m, nullptr, "RIGHT", 1.8f);  // queued at once
    TestLoad* left = Offer(m, LeftFeeder(m), "LEFT");
    TestLoad* second = AddLoad("SECOND");
    m->GetSecondBranchLoads().AddTail(second);
    struct Case {
        TestLoad* load;
        int kind;
    } cases[] = {{right, C::kUndoRight | C::kUndoQueued}, {left, C::kUndoLeft}, {second, C::kUndoSecondBranch}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.kind);
        int owner = -2, kind = 0, index = -1, order = -1;
        double value = 0;
        ASSERT_EQ(m->GetConnectionKind(k.load, &owner, &kind, &index, &order, &value, nullptr), 1);
        EXPECT_EQ(owner, 1);
        EXPECT_EQ(kind, k.kind);
        EXPECT_EQ(index, 0);
        m->RemoveReference(k.load);
        m->GetSecondBranchLoads().RemoveValue(k.load);
        EXPECT_EQ(m->NotifyConnection(k.load, 1, kind, index, order, value, nullptr), 1);
        int again = 0;
        m->GetConnectionKind(k.load, &owner, &again, &index, &order, &value, nullptr);
        EXPECT_EQ(again, k.kind);
    }
    m->GetSecondBranchLoads().RemoveAll();
    m->GetTrunk().AddTail(second);
    int owner = 0, kind = 0, index = 0, order = 0;
    double value = 0;
    m->GetConnectionKind(second, &owner, &kind, &index, &order, &value, nullptr);
    EXPECT_EQ(kind, C::kUndoTrunk);
    m->GetTrunk().RemoveAll();
}

TEST_F(LRMergeFlowTest, ValuesCountEveryLineAndTheEntrySpaceOfAnEmptyConveyor) {
    CGLLRMergeConveyer* m = AddLRMerge();
    m->SetStartLength(1.5f);
    m->SetEndLength(0.5f);
    m->SetTrunkLength(0.8f);
    m->OnParametersLoaded();
    CMessageValue v;
    ASSERT_EQ(m->GetValueByName("EntrySpace", v), 1);
    EXPECT_NEAR(v.GetFloat(), 1.8, 1e-6);
    Offer(m, nullptr, "A");
    Offer(m, LeftFeeder(m), "B", 0.2f);
    TestLoad* t = AddLoad("T");
    m->GetTrunk().AddTail(t);
    ASSERT_EQ(m->GetValueByName("ChildCount", v), 1);
    EXPECT_FLOAT_EQ(float(v.GetFloat()), 3.0f);
    ASSERT_EQ(m->GetValueByName("Power", v), 1);
    EXPECT_EQ(v.GetTypeName(), "BOOL");
    // "Length" reaches the element length, not the trunk length listed under the same name.
    CMessageValue length;
    length.SetFloat(3.0f);
    EXPECT_EQ(m->SetValueByName("Length", length), 1);
    EXPECT_FLOAT_EQ(m->GetLength(), 3.0f);
    EXPECT_FLOAT_EQ(m->GetTrunkLength(), 0.8f);
    m->GetTrunk().RemoveAll();
}

TEST_F(LRMergeFlowTest, PoweredOffNothingMoves) {
    CGLLRMergeConveyer* m = AddLRMerge();
    TestLoad* a = Offer(m, nullptr, "A");
    m->SetPower(0);
    EXPECT_EQ(m->UpdateStep(0.0625f, FALSE, nullptr), 0);
    EXPECT_EQ(a->GetX(), 0.0f);
}

TEST_F(LRMergeFlowTest, WithTheRightLineFirstALaterRightLoadOvertakesAQueuedLeftLoad) {
    CGLLRMergeConveyer* m = AddLRMerge();
    m->SetMergePriority(1);
    TestLoad* left = Offer(m, LeftFeeder(m), "LEFT");
    StepFor(0.125f, 0.0625f);
    TestLoad* right = Offer(m, nullptr, "RIGHT");
    StepFor(0.5f, 0.0625f);  // LEFT has crossed its sensor, RIGHT just crosses its own
    ASSERT_EQ(m->GetArrivalOrder().GetCount(), 2);
    EXPECT_EQ(m->GetArrivalOrder().GetHead(), right);
    StepFor(0.25f, 0.0625f);
    EXPECT_NEAR(FrontOf(left), 0.8f, 1e-5);  // held on its stop point
    StepFor(0.5f, 0.0625f);
    EXPECT_EQ(m->GetTrunk().GetHead(), right);
}

TEST_F(LRMergeFlowTest, AStraightConveyorAsksForTheTailOfTheLineItFeeds) {
    CGLLRMergeConveyer* m = AddLRMerge();
    CGLConveyer* left = AddConveyor("LEFT");
    m->AddPreviousDevice(left, 0, 1);
    CGLConveyer* right = AddConveyor("RIGHT");
    EXPECT_EQ(m->GetLastLoad(left), nullptr);
    TestLoad* a = Offer(m, left, "A");
    TestLoad* b = Offer(m, right, "B");
    EXPECT_EQ(m->GetLastLoad(left), a);
    EXPECT_EQ(m->GetLastLoad(right), b);
    EXPECT_EQ(m->GetLastLoad(AddLoad("OTHER")), nullptr);  // not of the straight-conveyor family
}
