// The cross conveyors' step: acceptance and entry space, the second entry's feeders, the crossing
// control (one load at a time, priorities, avoid waiting, turn delay), the exit choice and the
// hand-over.
#include "CrossTestSupport.h"

#include "devices/loads/pallets/GLOricon.h"

namespace {

// Offers no room and takes nothing: loads bound for it collect on their exit lane.
class BlockingDevice : public CGLElement {
public:
    bool IsSteppable() override { return false; }
    float GetEntrySpace(CGLElement*, CGLElement*) override { return 0.0f; }
    BOOL AcceptLoad(CGLElement*) override { return 0; }
};

} // namespace

class CrossStepTest : public CrossTest {
protected:
    // Puts a load onto a lane at a position, as a carried load.
    void Place(CGLCrossConveyer* c, int lane, CGLElement* load, float x) {
        c->Lane(lane).AddTail(load);
        load->SetParent(c);
        load->SetX(x);
    }
};

// ---- Acceptance and entry space -------------------------------------------------------------------

TEST_F(CrossStepTest, EmptyEntriesCompareWithTheirLaneEnds) {
    CGLCrossConveyer* c = AddCross(3.0f, 2.4f, 0.6f);
    CGLConveyer* second = SecondEntryFeeder(c);
    EXPECT_FALSE(Offer(c, AddBox("L3.0", 3.0f)));
    EXPECT_TRUE(Offer(c, AddBox("L2.9", 2.9f)));
    EXPECT_FALSE(Offer(c, AddBox("B2.4", 2.4f), second));
    EXPECT_TRUE(Offer(c, AddBox("B2.3", 2.3f), second));
    EXPECT_EQ(c->Lane(0).GetCount(), 1);
    EXPECT_EQ(c->Lane(2).GetCount(), 1);
    // The head-on crossing's second entry lies on the main line.
    auto* h = AddCross<CGLCrossConveyer2>(3.0f, 2.4f, 0.6f);
    CGLConveyer* second2 = SecondEntryFeeder(h);
    EXPECT_TRUE(Offer(h, AddBox("H2.9", 2.9f), second2));
    EXPECT_EQ(h->Lane(1).GetCount(), 1);
}

TEST_F(CrossStepTest, AnOccupiedEntryTakesALoadBehindItsTail) {
    CGLCrossConveyer* c = AddCross();
    CGLBox* first = AddBox("FIRST", 0.4f);
    ASSERT_TRUE(Offer(c, first));
    first->SetX(0.5f);  // rear at 0.3
    EXPECT_FLOAT_EQ(c->GetEntrySpace(nullptr, AddBox("Q")), 0.3f);
    EXPECT_FALSE(Offer(c, AddBox("TOO_LONG", 0.6f)));
    EXPECT_TRUE(Offer(c, AddBox("FITS", 0.5f)));
}

TEST_F(CrossStepTest, CapacityCountsEveryLane) {
    for (int section : {0, 1}) {
        CGLCrossConveyer* c = AddCross(3.0f, 2.4f, 0.6f);
        CGLConveyer* second = SecondEntryFeeder(c);
        c->SetSectionMode(section);
        c->SetSectionCapacity(2);
        EXPECT_TRUE(Offer(c, AddBox("A", 0.2f)));
        EXPECT_TRUE(Offer(c, AddBox("B", 0.2f), second));
        EXPECT_FALSE(Offer(c, AddBox("C", 0.2f))) << section;
        EXPECT_FLOAT_EQ(c->GetEntrySpace(nullptr, nullptr), 0.0f);
    }
}

TEST_F(CrossStepTest, SectionModeTakesOneLoadPerEntry) {
    CGLCrossConveyer* c = AddCross(3.0f, 2.4f, 0.6f);
    CGLConveyer* second = SecondEntryFeeder(c);
    c->SetSectionMode(1);
    ASSERT_TRUE(Offer(c, AddBox("A", 0.2f)));
    EXPECT_FLOAT_EQ(c->GetEntrySpace(nullptr, nullptr), 0.0f);
    EXPECT_FALSE(Offer(c, AddBox("A2", 0.2f)));
    EXPECT_FLOAT_EQ(c->GetEntrySpace(second, nullptr), 1.2f);
    EXPECT_TRUE(Offer(c, AddBox("B", 2.6f), second));  // no spacing test
}

TEST_F(CrossStepTest, AcceptedLoadsAreCarriedAndQueuedByPriority) {
    CGLCrossConveyer* c = AddCross();
    CGLConveyer* second = SecondEntryFeeder(c);
    c->SetMergePriority(2);
    CGLBox* a = AddBox("A");
    CGLBox* b = AddBox("B");
    a->SetPosition(5.0f, 1.0f, 3.0f);
    a->SetZRotation(30.0f);
    ASSERT_TRUE(Offer(c, a));
    ASSERT_TRUE(Offer(c, b, second));
    EXPECT_EQ(a->GetParent(), c);
    EXPECT_FLOAT_EQ(a->GetX(), 0.0f);
    EXPECT_FLOAT_EQ(a->GetZ(), 0.0f);
    EXPECT_FLOAT_EQ(a->GetZRotation(), 0.0f);
    EXPECT_FALSE(a->IsDrawable());
    ASSERT_EQ(c->GetMergeQueue().GetCount(), 1);
    EXPECT_EQ(c->GetMergeQueue().GetHead(), b);
    EXPECT_EQ(c->GetLastLoad(second), b);
    EXPECT_EQ(c->GetLastLoad(nullptr), a);
}

// ---- Feeders of the second entry ------------------------------------------------------------------

TEST_F(CrossStepTest, SecondEntryFeedersAreListedAndForgotten) {
    CGLCrossConveyer* c = AddCross();
    CGLConveyer* f = AddConveyor("F");
    ConnectElements(f, c, 0, 0, 0);  // first as an ordinary previous device
    ASSERT_EQ(c->GetPreviousDevice(), f);
    ConnectElements(f, c, 0, 1, 0);  // then onto the second entry
    EXPECT_TRUE(c->IsFeedingDevice(f));
    EXPECT_EQ(c->GetPreviousDevice(), nullptr);
    EXPECT_EQ(f->GetNextDevice(), c);
    ConnectElements(f, c, 0, 1, 0);
    EXPECT_EQ(c->GetSecondEntryFeeders().GetCount(), 1);

    EXPECT_TRUE(DisconnectBothWays(f, c));
    EXPECT_FALSE(c->IsFeedingDevice(f));

    // Dropping the feeder's link goes through the removal of a previous device.
    ConnectElements(f, c, 0, 1, 0);
    f->DisconnectNextDevices(c);
    EXPECT_FALSE(c->IsFeedingDevice(f));
    EXPECT_EQ(f->GetNextDevice(), nullptr);

    // So does the crossing's own disconnect of its previous devices; a feeder's other links stay.
    CGLConveyer* other = AddConveyor("OTHER");
    ConnectElements(f, c, 0, 1, 0);
    f->SetBranchNextDevice(other);
    EXPECT_TRUE(c->DisconnectPreviousDevices(nullptr));
    EXPECT_FALSE(c->IsFeedingDevice(f));
    EXPECT_EQ(f->GetNextDevice(), nullptr);
    EXPECT_EQ(f->GetBranchNextDevice(), other);
}

TEST_F(CrossStepTest, DeletingTheCrossingDropsItsFeedersLinksAndLoads) {
    CGLCrossConveyer* c = AddCross();
    CGLConveyer* f = SecondEntryFeeder(c);
    CGLBox* load = AddBox("ON_CROSS");
    ASSERT_TRUE(Offer(c, load, f));
    const int before = m_doc.GetModelList().GetCount();
    m_steppers.clear();
    m_doc.RemoveElement(c, TRUE);
    EXPECT_EQ(f->GetNextDevice(), nullptr);
    EXPECT_EQ(m_doc.GetModelList().GetCount(), before - 2);
    EXPECT_EQ(m_doc.FindElementByName("ON_CROSS"), nullptr);
}

// ---- Crossing control -----------------------------------------------------------------------------

TEST_F(CrossStepTest, TurnDelayHoldsOnlyTurningLoads) {
    struct Case {
        const char* barcode;
        int held;  // sub-steps spent at the centre
        int exitLane;
    } cases[] = {{"barcode001", 9, 3}, {"STRAIGHT", 0, 1}};
    for (const Case& k : cases) {
        CGLCrossConveyer* c = AddCross(2.0f, 2.0f, 0.4f, 0.8f);
        c->SetTurnDelay(1);
        c->SetFloatMember(0.5f);
        CGLBox* load = AddBox(k.barcode, 0.4f, k.barcode);
        ASSERT_TRUE(Offer(c, load));
        int held = 0;
        for (int i = 0; i < 200 && LaneOf(c, load) == 0; ++i) {
            Step(0.0625f);
            if (LaneOf(c, load) == 0 && load->GetX() == c->GetLaneEnd(0)) ++held;
        }
        EXPECT_EQ(held, k.held) << k.barcode;
        EXPECT_EQ(LaneOf(c, load), k.exitLane) << k.barcode;
        EXPECT_FLOAT_EQ(c->GetTurnDelayTimer(), 0.0f);
    }
}

TEST_F(CrossStepTest, TheHeadNearerTheCentreGoesFirst) {
    struct Case {
        float x0, x2;
        bool moves0, moves2;
    } cases[] = {{0.7f, 0.7f, true, true}, {0.7f, 0.65f, true, false}, {0.62f, 0.7f, false, true}};
    for (const Case& k : cases) {
        CGLCrossConveyer* c = AddCross();
        CGLBox* a = AddBox("A", 0.4f, "X");
        CGLBox* b = AddBox("B", 0.4f, "X");
        Place(c, 0, a, k.x0);
        Place(c, 2, b, k.x2);
        c->UpdateStep(0.05f, FALSE, nullptr);
        EXPECT_EQ(a->GetX() > k.x0, k.moves0) << k.x0 << " " << k.x2;
        EXPECT_EQ(b->GetX() > k.x2, k.moves2) << k.x0 << " " << k.x2;
    }
}

TEST_F(CrossStepTest, MergePriorityDecidesWhoEntersFirst) {
    // The second entry's load is a little ahead; without priority it takes the crossing first.
    struct Case {
        int priority;
        const char* first;
    } cases[] = {{0, "B"}, {1, "A"}, {2, "B"}};
    for (const Case& k : cases) {
        CGLCrossConveyer* c = AddCross();
        c->SetMergePriority(k.priority);
        CGLConveyer* second = SecondEntryFeeder(c);
        CGLBox* a = AddBox("A", 0.4f, "X");
        CGLBox* b = AddBox("B", 0.4f, "X");
        ASSERT_TRUE(Offer(c, a));
        ASSERT_TRUE(Offer(c, b, second));
        b->SetX(0.05f);
        const char* first = nullptr;
        for (int i = 0; i < 200 && !first; ++i) {
            Step(0.05f);
            if (LaneOf(c, a) == 1) first = "A";
            else if (LaneOf(c, b) == 1) first = "B";
        }
        ASSERT_NE(first, nullptr) << k.priority;
        EXPECT_STREQ(first, k.first) << k.priority;
    }
}

TEST_F(CrossStepTest, OneLoadAtATimeInTheSquare) {
    CGLCrossConveyer* c = AddCross(2.0f, 2.0f, 0.4f, 0.5f);
    CGLConveyer* second = SecondEntryFeeder(c);
    CGLBox* a = AddBox("A", 0.4f, "A1");
    CGLBox* b = AddBox("B", 0.4f, "barcode001");
    ASSERT_TRUE(Offer(c, a));
    ASSERT_TRUE(Offer(c, b, second));
    // Both reach their thresholds together; the first entry's head goes on, the other waits just
    // before its threshold until the crossing square is clear of the first.
    StepFor(2.0f, 0.0625f);
    EXPECT_EQ(LaneOf(c, b), 2);
    EXPECT_FLOAT_EQ(b->GetX(), 0.6f - 0.000001f);
    for (int i = 0; i < 400 && LaneOf(c, b) == 2; ++i) {
        const bool clear = LaneOf(c, a) == 1 && a->GetX() - 0.2f >= 0.2f;
        const bool inside = b->GetX() + 0.2f > c->GetThreshold(2);
        EXPECT_TRUE(!inside || clear) << i;
        Step(0.0625f);
    }
    EXPECT_EQ(LaneOf(c, b), 3);
}

TEST_F(CrossStepTest, AvoidWaitingSendsALoadToTheOtherExit) {
    struct Case {
        int avoid;
        int lane;  // where the branch-1 load ends up after a while
    } cases[] = {{0, 0}, {2, 3}};
    for (const Case& k : cases) {
        CGLCrossConveyer* c = AddCross();
        BlockingDevice blocker;
        c->SetNextDevice(&blocker);
        c->SetAvoidWait(k.avoid);
        // Branch 1 holds a load whose rear has left the square but leaves no room behind it.
        Place(c, 1, AddBox("STUCK", 0.4f, "X"), 0.77f);
        CGLBox* load = AddBox("LOAD", 0.4f, "X");
        ASSERT_TRUE(Offer(c, load));
        StepFor(4.0f, 0.05f);
        EXPECT_EQ(LaneOf(c, load), k.lane) << k.avoid;
        c->SetNextDevice(nullptr);
    }
}

TEST_F(CrossStepTest, ExitLanesHandOverOrWait) {
    CGLCrossConveyer* c = AddCross(2.0f, 2.0f, 0.4f, 0.8f);
    CGLConveyer* out = AddConveyor("OUT");
    ConnectElements(c, out, 0, 0, 0);
    RefusingDevice refuser;
    c->SetBranchNextDevice(&refuser);
    CGLBox* straight = AddBox("S", 0.4f, "X");
    CGLBox* turning = AddBox("T", 0.4f, "barcode001");
    Place(c, 1, straight, 0.9f);
    Place(c, 3, turning, 0.9f);
    Step(0.25f);
    EXPECT_EQ(straight->GetParent(), out);
    EXPECT_EQ(LaneOf(c, straight), -1);
    EXPECT_EQ(LaneOf(c, turning), 3);
    EXPECT_FLOAT_EQ(turning->GetX(), 0.9f);
    EXPECT_EQ(refuser.offers, 1);
    // Without a device at an exit the loads close up to its end.
    c->SetBranchNextDevice(nullptr);
    c->SetNextDevice(nullptr);
    CGLBox* last = AddBox("N", 0.4f, "X");
    Place(c, 1, last, 0.2f);
    StepFor(1.5f, 0.05f);
    EXPECT_FLOAT_EQ(last->GetX() + 0.2f, 1.0f);
    EXPECT_FLOAT_EQ(turning->GetX(), 0.9f);
}

TEST_F(CrossStepTest, SwitchedOffMovesNothing) {
    CGLCrossConveyer* c = AddCross();
    auto* h = AddCross<CGLCrossConveyer2>();
    CGLBox* a = AddBox("A");
    CGLBox* b = AddBox("B");
    ASSERT_TRUE(Offer(c, a));
    ASSERT_TRUE(Offer(h, b));
    c->SetPower(0);
    h->SetPower(0);
    EXPECT_FALSE(c->UpdateStep(0.1f, FALSE, nullptr));
    EXPECT_FALSE(h->UpdateStep(0.1f, FALSE, nullptr));
    EXPECT_FLOAT_EQ(a->GetX(), 0.0f);
    EXPECT_FLOAT_EQ(b->GetX(), 0.0f);
}

TEST_F(CrossStepTest, HeadOnCrossingTurnsEveryLoad) {
    auto* h = AddCross<CGLCrossConveyer2>(2.0f, 2.0f, 0.4f, 0.8f);
    CGLConveyer* second = SecondEntryFeeder(h);
    h->SetBranchRotation(1);
    CGLBox* a = AddBox("A", 0.4f, "X");
    CGLBox* b = AddBox("B", 0.4f, "barcode001");
    ASSERT_TRUE(Offer(h, a));
    ASSERT_TRUE(Offer(h, b, second));
    StepFor(5.0f, 0.05f);
    EXPECT_EQ(LaneOf(h, a), 2);  // branch 1
    EXPECT_EQ(LaneOf(h, b), 3);  // branch 2
    EXPECT_FLOAT_EQ(a->GetYRotation(), 90.0f);
    EXPECT_FLOAT_EQ(b->GetYRotation(), 90.0f);
}

// ---- Exit choice ----------------------------------------------------------------------------------

TEST_F(CrossStepTest, ExitChoiceByStationsPatternsAndBranchEnd) {
    struct Case {
        int endCheck, station1, station2;
        const char* barcodePattern;
        int barcodeRegex;
        const char* barcode;
        const char* flags;
        const char* destination;
        int exitCross;  // exit lane of the crossing (1 or 3)
    } cases[] = {
        {0, 98, 98, "P1", 0, "P1", "", "", 3},
        {0, 98, 98, "P1", 0, "XP12", "", "", 1},
        {0, 98, 98, "P1", 1, "XP12", "", "", 3},
        {0, 98, 98, "", 1, "", "", "", 1},
        {0, 98, 98, "", 0, "", "", "", 1},
        {0, 1, 98, "P1", 0, "P1", "01", "", 1},    // station 1 before the barcode
        {0, 98, 2, "", 0, "", "001", "", 3},       // station 2
        {0, 98, 98, "", 0, "", "", "DEST9", 3},    // destination pattern
        {1, 98, 98, "", 0, "", "000", "", 1},      // finished: branch 1
        {1, 98, 98, "", 0, "", "010", "", 3},
        {2, 98, 98, "", 0, "", "", "", 3},         // no flags left: branch 2
        {2, 98, 98, "P1", 0, "P1", "010", "", 1},  // pending flags: branch 1, whatever the barcode
    };
    CGLCrossConveyer* c = AddCross();
    auto* h = AddCross<CGLCrossConveyer2>();
    for (const Case& k : cases) {
        CGLBox* box = AddBox("L", 0.4f, k.barcode, k.flags, k.destination);
        for (CGLCrossConveyer* x : {c, static_cast<CGLCrossConveyer*>(h)}) {
            x->SetBranchEndCheck(k.endCheck);
            x->SetStationNo1(k.station1);
            x->SetStationNo2(k.station2);
            x->SetBranch2BarCode(k.barcodePattern);
            x->SetBarCodeFlag(k.barcodeRegex);
            x->SetBranch2Purpose("DEST[0-9]");
            x->SetPurposeFlag(1);
        }
        EXPECT_EQ(c->ChooseExit(box), k.exitCross) << k.barcode << " " << k.flags;
        EXPECT_EQ(h->ChooseExit(box), k.exitCross == 1 ? 2 : 3) << k.barcode << " " << k.flags;
    }
    // The load itself says whether its branching is finished: a folding container whose stations
    // are all worked off is finished though its branch code still holds a flag.
    CGLOricon container;
    container.SetBoxFlagText("010");
    container.SetWorkFlags("000");
    for (CGLCrossConveyer* x : {c, static_cast<CGLCrossConveyer*>(h)}) x->SetBranchEndCheck(1);
    EXPECT_EQ(c->ChooseExit(&container), 1);
    EXPECT_EQ(h->ChooseExit(&container), 2);
    container.SetWorkFlags("010");
    EXPECT_EQ(c->ChooseExit(&container), 3);
    EXPECT_EQ(h->ChooseExit(&container), 3);
}

// ---- Highlights, selection and copies -------------------------------------------------------------

TEST_F(CrossStepTest, FeedersAreHighlightedSelectedLoadsAndCopiesKeepInsideReferences) {
    CGLCrossConveyer* c = AddCross();
    CGLConveyer* f = SecondEntryFeeder(c);
    c->ShowConnectionHighlights(TRUE);
    EXPECT_EQ(f->GetHighlightCode(), 3);
    c->ShowConnectionHighlights(FALSE);
    EXPECT_EQ(f->GetHighlightCode(), 0);

    CGLBox* onLane2 = AddBox("ON2");
    ASSERT_TRUE(Offer(c, onLane2, f));
    c->SelectHeldObjects();
    EXPECT_TRUE(onLane2->IsSelected());
    EXPECT_TRUE(m_doc.GetSelection().Find(onLane2));

    // A copy of the crossing alone names neither its feeder nor loads outside the copied set.
    CGLBox* onLane3 = AddBox("ON3");
    Place(c, 3, onLane3, 0.5f);
    CObList subset;
    subset.AddTail(c);
    c->MaskExternalConnections(&subset);
    CArchive alone;
    c->SerializeRecord(alone, false);
    subset.AddTail(f);
    subset.AddTail(onLane3);
    c->DeleteConnectionInfo();
    c->MaskExternalConnections(&subset);
    CArchive with;
    c->SerializeRecord(with, false);
    c->SetWriteMask(0);
    c->DeleteConnectionInfo();
    // Each of the two lists names one element more: a new-class tag or reference of at least two
    // bytes each.
    EXPECT_GT(with.TakeBuffer().size(), alone.TakeBuffer().size() + 4);
}
