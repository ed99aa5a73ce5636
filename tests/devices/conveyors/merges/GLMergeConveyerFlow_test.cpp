// The merge conveyor during a run: taking loads by line, the free length it offers, the merge of
// the heads in the arrival order with its priorities, the delay at the merge point, the capacity
// and one-load modes, the trunk's hand-over, and where a load sits for undo.
#include "MergeTestSupport.h"

namespace {

constexpr float kDt = 0.0625f;

int LineOf(CGLMergeConveyer* m, CGLElement* load) {
    for (int line = 0; line < 3; ++line)
        if (m->Line(line).Find(load)) return line;
    return m->GetTrunk().Find(load) ? 3 : -1;
}

// Reports less free length than a load is long, and takes nothing.
class CrowdedDevice : public RefusingDevice {
public:
    float GetEntrySpace(CGLElement*, CGLElement*) override { return 0.1f; }
};

} // namespace

using MergeFlowTest = MergeTest;

TEST_F(MergeFlowTest, EachFeederFillsItsOwnLine) {
    CGLMergeConveyer* m = AddMerge(CGLMergeConveyer::kTriple);
    CGLElement* branch = Feeder(m, CGLMergeConveyer::kBranchLine);
    CGLElement* second = Feeder(m, CGLMergeConveyer::kBranch2Line);
    EXPECT_EQ(m->IsFeedingDevice(branch), 1);
    EXPECT_EQ(m->IsFeedingDevice(second), 2);
    TestLoad* a = Offer(m, nullptr, "A");
    TestLoad* b = Offer(m, branch, "B");
    TestLoad* c = Offer(m, second, "C");
    EXPECT_EQ(LineOf(m, a), 0);
    EXPECT_EQ(LineOf(m, b), 1);
    EXPECT_EQ(LineOf(m, c), 2);
    EXPECT_EQ(m->GetLoadCount(), 3);
    EXPECT_EQ(b->GetParent(), m);
    EXPECT_FLOAT_EQ(b->GetX(), 0.0f);
    // A second load fits only behind the first one's rear (at -0.2 now).
    BOOL taken = TRUE;
    Offer(m, branch, "B2", 0.4f, &taken);
    EXPECT_FALSE(taken);
    // The last load of the sender's line is what a straight conveyor keeps its spacing to.
    CGLConveyer* conveyor = AddConveyor("FEED");
    m->SetPreviousBranchDevice2(conveyor);
    EXPECT_EQ(m->GetLastLoad(conveyor), c);
    EXPECT_EQ(m->GetLastLoad(nullptr), a);
}

TEST_F(MergeFlowTest, EntrySpaceByLineAndMode) {
    CGLMergeConveyer* m = AddMerge(CGLMergeConveyer::kTriple);
    m->SetStartLength(1.5f);
    m->SetEndLength(0.5f);
    m->UpdateGeometry();
    CGLElement* branch = Feeder(m, CGLMergeConveyer::kBranchLine);
    TestLoad probe("PROBE", 0.4f);
    EXPECT_FLOAT_EQ(m->GetEntrySpace(nullptr, &probe), 2.0f);  // the element length, not StartLength
    EXPECT_FLOAT_EQ(m->GetEntrySpace(branch, &probe), 1.0f);
    EXPECT_FLOAT_EQ(m->GetEntrySpace(branch, nullptr), 0.0f);
    Offer(m, branch, "B");
    EXPECT_FLOAT_EQ(m->GetEntrySpace(branch, &probe), -0.2f);  // the rear of the line's tail
    m->SetSectionMode(1);  // one load a line: the length up to the other belt's edge
    EXPECT_FLOAT_EQ(m->GetEntrySpace(branch, &probe), 0.0f);
    EXPECT_FLOAT_EQ(m->GetEntrySpace(nullptr, &probe), 1.5f - 0.2f);
}

TEST_F(MergeFlowTest, CapacityModeRefusesEveryLineWhenFull) {
    CGLMergeConveyer* m = AddMerge(CGLMergeConveyer::kTriple);
    m->SetSectionMode(1);
    m->SetSectionCapacity(2);
    CGLElement* second = Feeder(m, CGLMergeConveyer::kBranch2Line);
    CGLElement* branch = Feeder(m, CGLMergeConveyer::kBranchLine);
    TestLoad* onTrunk = Offer(m, nullptr, "T");
    m->GetTrunk().AddTail(onTrunk);
    m->Line(0).RemoveValue(onTrunk);
    Offer(m, second, "S");
    TestLoad probe("PROBE", 0.4f);
    for (CGLElement* sender : {static_cast<CGLElement*>(nullptr), branch, second}) {
        BOOL taken = TRUE;
        Offer(m, sender, "REFUSED", 0.4f, &taken);
        EXPECT_FALSE(taken);
        EXPECT_FLOAT_EQ(m->GetEntrySpace(sender, &probe), 0.0f);
    }
}

TEST_F(MergeFlowTest, ABranchLoadWaitsOutTheDelayOnTheMergePoint) {
    CGLMergeConveyer* m = AddMerge();
    m->SetDelay(1);  // the delay time is 1.0 s
    CGLElement* branch = Feeder(m, CGLMergeConveyer::kBranchLine);
    TestLoad* b = Offer(m, branch, "B");
    // Up to the merge point.
    int steps = 0;
    while (b->GetX() < 1.0f && steps < 100) Step(kDt), ++steps;
    ASSERT_EQ(LineOf(m, b), 1);
    EXPECT_FLOAT_EQ(b->GetX(), 1.0f);  // centred exactly on the merge coordinate
    int waited = 1;
    while (LineOf(m, b) == 1 && waited < 100) {
        EXPECT_FLOAT_EQ(b->GetX(), 1.0f);
        Step(kDt);
        ++waited;
    }
    EXPECT_EQ(waited, 18);  // 17 sub-steps on the merge point, into the trunk in the 18th
    EXPECT_EQ(LineOf(m, b), 3);
    EXPECT_FLOAT_EQ(b->GetX(), 1.0f);  // StartLength on the trunk
    EXPECT_FLOAT_EQ(m->GetDelayTimer(), 0.0f);
}

TEST_F(MergeFlowTest, WithoutPriorityTheEarlierArrivalPassesFirst) {
    // Both heads cross their sensor points in the same sub-step: the main line's is dealt with
    // first, so it is registered first and passes first.
    CGLMergeConveyer* m = AddMerge();
    CGLElement* branch = Feeder(m, CGLMergeConveyer::kBranchLine);
    TestLoad* a = Offer(m, nullptr, "A");
    TestLoad* b = Offer(m, branch, "B");
    StepFor(1.0f, kDt);
    ASSERT_EQ(m->GetArrivalOrder().GetCount(), 2);
    EXPECT_EQ(m->GetArrivalOrder().GetHead(), a);
    for (int i = 0; i < 100 && LineOf(m, a) != 3; ++i) Step(kDt);
    EXPECT_EQ(LineOf(m, b), 1);
    // The branch load waited with its front on its stop point (merge point - half the width).
    EXPECT_FLOAT_EQ(b->GetX() + 0.2f, m->StopPoint(1));
    ASSERT_FALSE(m->GetArrivalOrder().IsEmpty());
    EXPECT_EQ(m->GetArrivalOrder().GetHead(), b);
    StepFor(3.0f, kDt);
    EXPECT_EQ(LineOf(m, b), 3);
    EXPECT_TRUE(m->GetArrivalOrder().IsEmpty());
    EXPECT_FALSE(b->GetFlags() & CGLMergeConveyer::kMergePassFlag);
}

TEST_F(MergeFlowTest, ThePriorityLinePutsItsLoadFirst) {
    struct Case {
        int priority;
        int first;  // the line whose load enters the trunk first
    } cases[] = {{0, 0}, {1, 0}, {2, 1}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.priority);
        CGLMergeConveyer* m = AddMerge();
        m->SetMergePriority(k.priority);
        CGLElement* branch = Feeder(m, CGLMergeConveyer::kBranchLine);
        TestLoad* a = Offer(m, nullptr, "A");
        TestLoad* b = Offer(m, branch, "B");
        CGLElement* first = nullptr;
        for (int i = 0; i < 200 && !first; ++i) {
            Step(kDt);
            if (LineOf(m, a) == 3) first = a;
            else if (LineOf(m, b) == 3) first = b;
        }
        EXPECT_EQ(first, k.first == 0 ? a : b);
    }
}

TEST_F(MergeFlowTest, ARefusingNextDeviceHoldsTheTrunkAndThenTheLines) {
    CGLMergeConveyer* m = AddMerge();
    RefusingDevice next;
    m->SetNextDevice(&next);
    TestLoad* a = Offer(m, nullptr, "A");
    StepFor(5.0f, kDt);
    EXPECT_EQ(LineOf(m, a), 3);
    EXPECT_GT(next.offers, 0);
    EXPECT_LE(a->GetX(), 2.0f + 0.8f * kDt);  // never beyond the exit by more than one advance
    const float held = a->GetX();
    StepFor(1.0f, kDt);
    EXPECT_FLOAT_EQ(a->GetX(), held);
    // Without a next device the head stops with its front on the exit.
    m->SetNextDevice(nullptr);
    CGLMergeConveyer* alone = AddMerge();
    TestLoad* b = Offer(alone, nullptr, "B");
    StepFor(5.0f, kDt);
    EXPECT_FLOAT_EQ(b->GetX() + 0.2f, 2.0f);
    m->GetTrunk().RemoveAll();
}

TEST_F(MergeFlowTest, TheTrunkHandsItsHeadToTheNextDevice) {
    CGLMergeConveyer* m = AddMerge();
    CGLConveyer* next = AddConveyor("NEXT");
    m->SetNextDevice(next);
    TestLoad* a = Offer(m, nullptr, "A");
    StepFor(4.0f, kDt);
    EXPECT_EQ(a->GetParent(), next);
    EXPECT_EQ(m->GetLoadCount(), 0);
}

TEST_F(MergeFlowTest, OneLoadModeHoldsEachHeadInTheMiddleOfItsLine) {
    CGLMergeConveyer* m = AddMerge();
    m->SetSectionMode(1);  // capacity 0: one load a line
    CGLElement* branch = Feeder(m, CGLMergeConveyer::kBranchLine);
    CrowdedDevice next;
    m->SetNextDevice(&next);
    TestLoad* a = Offer(m, nullptr, "A");
    BOOL taken = TRUE;
    Offer(m, nullptr, "A2", 0.4f, &taken);
    EXPECT_FALSE(taken);  // its line holds a load already
    EXPECT_EQ(m->GetArrivalOrder().GetHead(), a);  // registered at once
    StepFor(4.0f, kDt);
    EXPECT_EQ(LineOf(m, a), 3);
    TestLoad* b = Offer(m, branch, "B");
    StepFor(4.0f, kDt);
    // The trunk is busy: the branch head waits at Q = (1.0 - 0.2) / 2.
    EXPECT_EQ(LineOf(m, b), 1);
    EXPECT_FLOAT_EQ(b->GetX(), 0.4f);
    // And the trunk's load waits in the middle of the trunk for room at the next device.
    EXPECT_FLOAT_EQ(a->GetX(), 1.5f);
    m->GetTrunk().RemoveAll();
    m->SetNextDevice(nullptr);
    m->RemoveReference(a);
    StepFor(1.0f, kDt);
    EXPECT_EQ(LineOf(m, b), 3);
}

TEST_F(MergeFlowTest, WhereALoadSitsIsRecordedAndRestoredForUndo) {
    CGLMergeConveyer* m = AddMerge(CGLMergeConveyer::kTriple);
    CGLElement* second = Feeder(m, CGLMergeConveyer::kBranch2Line);
    TestLoad* lead = Offer(m, second, "LEAD", 1.5f);   // past the sensor point: queued at once
    ASSERT_TRUE(m->GetArrivalOrder().Find(lead));
    int owner = 0, kind = 0, index = -1, queue = -1;
    double value = 0.0;
    ASSERT_TRUE(m->GetConnectionKind(lead, &owner, &kind, &index, &queue, &value, nullptr));
    EXPECT_EQ(owner, 1);
    EXPECT_EQ(kind, 8 + 0x10);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(queue, 0);
    m->RemoveReference(lead);
    EXPECT_FALSE(m->GetArrivalOrder().Find(lead));
    EXPECT_TRUE(m->NotifyConnection(lead, owner, kind, index, queue, value, nullptr));
    EXPECT_EQ(m->GetSecondBranchLoads().GetHead(), lead);
    EXPECT_EQ(m->GetArrivalOrder().GetHead(), lead);
    EXPECT_FALSE(m->NotifyConnection(lead, 2, kind, index, queue, value, nullptr));
    // Kind 0 is the element base's.
    TestLoad other("OTHER", 0.2f);
    EXPECT_FALSE(m->GetConnectionKind(&other, &owner, &kind, &index, &queue, &value, nullptr));
    EXPECT_EQ(owner, -1);
}

TEST_F(MergeFlowTest, TheBoxCountLogCountsTheMainLineOnly) {
    CGLMergeConveyer* m = AddMerge();
    Offer(m, nullptr, "A");
    Offer(m, Feeder(m, CGLMergeConveyer::kBranchLine), "B");
    m->UpdateStep(kDt, TRUE, nullptr);
    EXPECT_EQ(m_doc.GetLogLine().Find("_BOX_COUNT"), -1);  // the log flag is off
    m->SetBoxCountLogFlag(1);
    m->UpdateStep(kDt, FALSE, nullptr);
    EXPECT_EQ(m_doc.GetLogLine().Find("_BOX_COUNT"), -1);  // no log line in this sub-step
    m->UpdateStep(kDt, TRUE, nullptr);
    EXPECT_NE(m_doc.GetLogLine().Find(m->GetName() + "_BOX_COUNT,1,"), -1) << m_doc.GetLogLine().str();
}
