// The section conveyor's transfer: requests of several feeders, the answers by mode, the exit
// choice, the step across the centre with its delay and turn, the hand-over, and the request walks
// through chained sections.
#include "SectionTestSupport.h"

using SectionStepTest = SectionTest;
using S = CGLSectionConveyer;

TEST_F(SectionStepTest, AFreeMergeServesTheFirstFeederThatAskedThenTheNext) {
    S* s = AddSection(S::kRightMerge);
    CGLConveyer* main = AddConveyor("MAIN");
    CGLConveyer* side = AddConveyor("SIDE");
    ConnectElements(main, s, 0, 0, 0);
    ConnectElements(side, s, 0, 1, 0);
    CGLBox* a = AddBox("A");
    CGLBox* b = AddBox("B");
    // The first feeder to ask gets the answer 1 and has its load reserved. SIDE gets 0, but its
    // request is filed behind MAIN's. Repeating the questions must neither add entries nor swap
    // places, hence two requests after four calls.
    EXPECT_FLOAT_EQ(s->GetEntrySpace(main, a), 1.0f);
    EXPECT_FLOAT_EQ(s->GetEntrySpace(side, b), 0.0f);
    // Asking again keeps each sender's place.
    EXPECT_FLOAT_EQ(s->GetEntrySpace(side, b), 0.0f);
    EXPECT_FLOAT_EQ(s->GetEntrySpace(main, a), 1.0f);
    EXPECT_EQ(s->GetReservedLoad(), a);
    ASSERT_EQ(s->GetEntryRequests().GetCount(), 2);
    ASSERT_TRUE(Offer(s, a, main));
    EXPECT_EQ(s->GetEntrySide(), S::kEntryMain);
    EXPECT_EQ(s->GetEntryRequests().GetHead(), side);
    // Occupied: nobody gets room; once the load is handed on, the side feeder does.
    EXPECT_FLOAT_EQ(s->GetEntrySpace(side, b), 0.0f);
    EXPECT_FALSE(s->AcceptLoad(b));
    ReceivingDevice* out = AddReceiver();
    ConnectElements(s, out, 0, 0, 0);
    // The limit of 40 steps, 2.5 s in all, ends the loop even if the load is never handed on; the
    // size check after it then fails and the test does not hang.
    for (int i = 0; i < 40 && s->GetCarriedLoad(); ++i) Step(0.0625f);
    ASSERT_EQ(out->taken.size(), 1u);
    EXPECT_FLOAT_EQ(s->GetEntrySpace(side, b), 1.0f);
    ASSERT_TRUE(Offer(s, b, side));
    EXPECT_EQ(s->GetEntrySide(), S::kEntryPlusZ);
    EXPECT_TRUE(s->GetEntryRequests().IsEmpty());
    EXPECT_FALSE(s->GetEntrySpace(nullptr, b));
    EXPECT_FALSE(s->AcceptLoad(nullptr));
}

TEST_F(SectionStepTest, ARoutingSectionAdmitsALoadOnlyWhenItsExitDeviceHasRoomForAllOfIt) {
    // The exit device must have more room than the load is long, not just as much: for a load of
    // 0.4, a space of 0.4 answers 0 and 0.41 answers 1. What counts is the exit the load would
    // take, so a branch space of 10 does not help a load bound for the first exit.
    struct Case {
        int mode;
        const char* flags;
        float firstSpace, branchSpace;
        float answer;
    } cases[] = {
        {S::kCross1, "", 0.4f, 10.0f, 0.0f},    // default exit 1 has exactly the length
        {S::kCross1, "", 0.41f, 0.0f, 1.0f},
        {S::kLeftBranch, "", 0.41f, 0.0f, 1.0f},
        {S::kTBranch, "", 0.0f, 10.0f, 0.0f},
        {S::kCross2, "", 10.0f, 0.0f, 1.0f},     // the first exit of cross 2 is the next device
        {S::kRightMerge, "", 0.0f, 0.0f, 1.0f},  // a merge does not look ahead
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.mode);
        S* s = AddSection(k.mode);
        ReceivingDevice* first = AddReceiver(k.firstSpace);
        ReceivingDevice* branch = AddReceiver(k.branchSpace);
        s->SetNextDevice(first);
        if (k.mode != S::kRightMerge) s->SetBranchNextDevice(branch);
        CGLConveyer* feeder = AddConveyor("FEEDER");
        EXPECT_FLOAT_EQ(s->GetEntrySpace(feeder, AddBox("L", 0.4f, k.flags)), k.answer);
    }
    // Without an exit device nothing enters.
    S* s = AddSection(S::kCross1);
    EXPECT_FLOAT_EQ(s->GetEntrySpace(AddConveyor("F"), AddBox("L")), 0.0f);
}

TEST_F(SectionStepTest, TheExitFollowsEndEvaluationStationsDestinationAndBarcode) {
    // The first exit has code 1 on cross 1 and 2 on cross 2; the branch exit has code 3 on both.
    // Where a row sets the default to 3 and expects 1 or 2, a rule must have decided. Station
    // index 2 reads the third character of 0010, which is set. Without the regex switch rule B
    // misses BC and the default 1 stands; with it, B is found inside BC and gives 3.
    struct Case {
        int mode;
        const char* flags;
        const char* destination;
        const char* barcode;
        void (*setup)(S*);
        int exit;
    } cases[] = {
        {S::kCross1, "0000", "", "", [](S* s) { s->SetEndEvaluation(2); }, 3},
        {S::kCross2, "0000", "", "", [](S* s) { s->SetEndEvaluation(2); }, 3},
        {S::kCross1, "0000", "", "", [](S* s) { s->SetEndEvaluation(1); }, 1},
        {S::kCross2, "0000", "", "", [](S* s) { s->SetEndEvaluation(1); }, 2},
        {S::kCross1, "0100", "", "", [](S* s) { s->SetEndEvaluation(1), s->SetDefaultExit(3); }, 3},
        {S::kCross1, "", "", "", [](S* s) { s->SetEndEvaluation(2); }, 3},  // no flag text: all clear
        {S::kCross1, "0010", "", "", [](S* s) { s->SetStationIndex(1, 2), s->SetDefaultExit(3); }, 1},
        {S::kCross1, "0010", "", "", [](S* s) { s->SetStationIndex(2, 2); }, 3},
        {S::kCross2, "0010", "", "", [](S* s) { s->SetStationIndex(1, 2), s->SetDefaultExit(3); }, 2},
        {S::kCross1, "1111", "", "", [](S* s) { s->SetDefaultExit(3); }, 3},  // index 98 is beyond the text
        {S::kCross1, "", "BC", "", [](S* s) { s->SetDestRule(2, "B", 0); }, 1},
        {S::kCross1, "", "BC", "", [](S* s) { s->SetDestRule(2, "B", 1); }, 3},
        {S::kCross1, "", "B", "", [](S* s) { s->SetDestRule(2, "B", 0); }, 3},
        {S::kCross1, "", "", "B1", [](S* s) { s->SetBarcodeRule(2, "B1", 0); }, 3},
        {S::kCross1, "", "", "b1", [](S* s) { s->SetBarcodeRule(2, "B1", 0); }, 1},
        {S::kCross1, "", "D", "B1", [](S* s) { s->SetBarcodeRule(2, "B1", 0), s->SetDestRule(1, "D", 0); }, 1},
        {S::kCross1, "", "", "B1", [](S* s) { s->SetBarcodeRule(3, "B1", 0), s->SetDefaultExit(3); }, 3},
        {S::kCross1, "", "", "X", [](S* s) { s->SetBarcodeRule(1, "", 0), s->SetDefaultExit(3); }, 3},
    };
    int i = 0;
    for (const auto& k : cases) {
        SCOPED_TRACE(i++);
        S* s = AddSection(k.mode);
        k.setup(s);
        CGLBox* box = AddBox("BOX", 0.4f, k.flags, k.destination, k.barcode);
        EXPECT_EQ(k.mode == S::kCross2 ? s->ChooseExitCross2(box) : s->ChooseExit(box), k.exit);
    }
}

namespace {

// A section fed by a conveyor, with receivers on its first and branch exits; the load is put onto
// the section at its entry.
struct Through {
    S* section;
    CGLConveyer* feeder;
    ReceivingDevice* first;
    ReceivingDevice* branch;
    CGLBox* load;
};

} // namespace

class SectionThroughTest : public SectionTest {
protected:
    // The connections and the default exit come before the offer, because the exit is settled when
    // the load enters: the delay test reads code 3 or 1 before any step has run. The delay and the
    // branch rotation can still be set after Make, as they take effect at the centre.
    Through Make(int mode, int exitCode, int side = 0) {
        Through t;
        t.section = AddSection(mode, 0.8f);
        t.feeder = AddConveyor("FEEDER");
        ConnectElements(t.feeder, t.section, 0, side, 0);
        t.first = AddReceiver();
        t.branch = AddReceiver();
        ConnectElements(t.section, t.first, 0, 0, 0);
        // Merges have no branch exit, so their branch receiver stays unconnected. The condition
        // relies on the merge modes being numbered together from kRightMerge to kTripleMerge; a
        // merge numbered outside that range would be treated as a branching mode.
        if (mode < S::kRightMerge || mode > S::kTripleMerge) ConnectElements(t.section, t.branch, 1, 0, 0);
        t.section->SetDefaultExit(exitCode);
        t.load = AddBox("LOAD", 0.4f);
        EXPECT_TRUE(Offer(t.section, t.load, t.feeder));
        return t;
    }
};

TEST_F(SectionThroughTest, ATurningLoadWaitsTheDelayJustBeforeTheCentreAStraightOneDoesNot) {
    // At 0.8 m/s a step of 0.0625 s moves a load by 0.05, so nine steps bring it to 0.45 and the
    // tenth would reach the centre. Both sections have the same delay set, so the difference comes
    // from the exit alone.
    const float dt = 0.0625f;
    Through turning = Make(S::kCross1, 3);
    turning.section->SetDelay(1);
    turning.section->SetFloatMember(0.5f);
    Through straight = Make(S::kCross1, 1);
    straight.section->SetDelay(1);
    straight.section->SetFloatMember(0.5f);
    EXPECT_EQ(turning.section->GetExit(), 3);
    EXPECT_EQ(straight.section->GetExit(), 1);
    // 0.8 m/s: the centre (0.5) is reached in the 10th sub-step.
    for (int i = 0; i < 9; ++i) Step(dt);
    EXPECT_LT(turning.load->GetX(), 0.5f);
    int held = 0;
    float previous = straight.load->GetX();
    for (int i = 0; i < 12; ++i) {
        Step(dt);
        // The holding position is one fixed value, so an exact comparison works. The load is seen
        // there 9 times: at the step that arrives and at the 8 that make up the 0.5 s delay (8 x
        // 0.0625). Three of the 12 steps are left to carry it past the centre.
        if (turning.load->GetX() == 0.5f - 0.000001f) ++held;
        if (straight.section->GetCarriedLoad()) {
            EXPECT_GT(straight.load->GetX(), previous);
        }
        previous = straight.load->GetX();
    }
    EXPECT_EQ(held, 9);
    EXPECT_GT(turning.load->GetX(), 0.5f);
    EXPECT_FLOAT_EQ(turning.section->GetDelayTimer(), 0.0f);
    // Both are handed to their exits.
    for (int i = 0; i < 20; ++i) Step(dt);
    EXPECT_EQ(turning.branch->taken.size(), 1u);
    EXPECT_EQ(straight.first->taken.size(), 1u);
    EXPECT_EQ(straight.section->GetCarriedLoad(), nullptr);
}

TEST_F(SectionThroughTest, WithBranchRotationATurningLoadKeepsItsWorldOrientation) {
    Through turning = Make(S::kCross1, 3);
    Through straight = Make(S::kCross1, 1);
    Through off = Make(S::kCross1, 3);
    turning.section->SetBranchRotation(1);
    straight.section->SetBranchRotation(1);
    for (Through* t : {&turning, &straight, &off}) t->load->SetYRotation(10.0f);
    for (int i = 0; i < 12; ++i) Step(0.0625f);
    // The load's angle is relative to its path, which turns by 90 degrees towards exit 3. Going
    // from 10 to -80 cancels that turn, so the load points the same way in the world. Without
    // branch rotation the angle stays 10 and the load turns with the path.
    EXPECT_FLOAT_EQ(turning.load->GetYRotation(), -80.0f);
    EXPECT_EQ(turning.section->GetTurned(), 1);
    EXPECT_FLOAT_EQ(straight.load->GetYRotation(), 10.0f);
    EXPECT_EQ(straight.section->GetTurned(), 0);
    EXPECT_FLOAT_EQ(off.load->GetYRotation(), 10.0f);
    // Turned once only.
    for (int i = 0; i < 3; ++i) Step(0.0625f);
    // After 15 steps the load is at about 0.75 and still on the section, so a second turn would
    // show here as -170.
    EXPECT_FLOAT_EQ(turning.load->GetYRotation(), -80.0f);
}

TEST_F(SectionThroughTest, AMergeWhoseNextDeviceHasNoRoomHoldsItsLoadBeforeTheCentre) {
    Through t = Make(S::kLeftMerge, 1);
    // A merge admits a load without looking ahead, so room is checked at the centre, and a space
    // equal to the load's length is not enough. Forty steps could cover 2.0, twice the path, so a
    // load still short of 0.5 is really being held.
    t.first->space = 0.4f;  // not more than the load's length
    for (int i = 0; i < 40; ++i) Step(0.0625f);
    EXPECT_LT(t.load->GetX(), 0.5f);
    EXPECT_EQ(t.section->GetCarriedLoad(), t.load);
    t.first->space = 10.0f;
    for (int i = 0; i < 40; ++i) Step(0.0625f);
    EXPECT_EQ(t.first->taken.size(), 1u);
}

TEST_F(SectionThroughTest, ALoadNeverMovesBackWhenTheSpaceAheadShrinks) {
    Through t = Make(S::kCross1, 1);
    t.first->accepting = false;
    for (int i = 0; i < 14; ++i) Step(0.0625f);
    const float before = t.load->GetX();
    ASSERT_GT(before, 0.5f);
    // The space ahead shrinks below what the load has used already.
    t.first->space = 0.0f;
    for (int i = 0; i < 5; ++i) {
        Step(0.0625f);
        EXPECT_GE(t.load->GetX(), before);
    }
    // With no room at all it stands a gap short of the end and is never handed over.
    t.first->space = 0.0f;
    for (int i = 0; i < 20; ++i) Step(0.0625f);
    EXPECT_LE(t.load->GetX() + 0.2f + t.section->GetGap(), 1.0f + 1e-5f);
    // A refusing exit gets the load again every step once it stands at the end.
    t.first->space = 10.0f;
    const int offers = t.first->offers;
    for (int i = 0; i < 20; ++i) Step(0.0625f);
    // Some of the 20 steps go into closing the remaining distance to the end, so the check asks
    // for more than 10 new offers and not for 20. A refused load stays with the section.
    EXPECT_GT(t.first->offers, offers + 10);
    EXPECT_EQ(t.section->GetCarriedLoad(), t.load);
}

TEST_F(SectionThroughTest, LoadsOfEachEntrySideAreCarriedToTheirExits) {
    // A side number means a different place in different modes: side 1 is +z on cross 1 but +x on
    // cross 2 and on the left-right merge. Both receivers are counted, so a load sent to the wrong
    // exit cannot pass.
    struct Case {
        int mode, side, defaultExit;
        int entrySide;
        bool toBranch;
    } cases[] = {
        {S::kCross1, 1, 1, S::kEntryPlusZ, false}, {S::kCross2, 1, 3, S::kEntryPlusX, true},
        {S::kTripleMerge, 2, 1, S::kEntryMinusZ, false}, {S::kLeftRightMerge, 1, 1, S::kEntryPlusX, false},
        {S::kRightBranch, 0, 3, S::kEntryMain, true},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.mode);
        Through t = Make(k.mode, k.defaultExit, k.side);
        EXPECT_EQ(t.section->GetEntrySide(), k.entrySide);
        for (int i = 0; i < 40; ++i) Step(0.0625f);
        EXPECT_EQ(t.first->taken.size(), k.toBranch ? 0u : 1u);
        EXPECT_EQ(t.branch->taken.size(), k.toBranch ? 1u : 0u);
    }
}

TEST_F(SectionStepTest, RequestWalksVisitEachSectionOnceEvenInALoopThatMissesTheOrigin) {
    // A -> B -> C -> B: the walks from A must end.
    S* a = AddSection(S::kCross1);
    S* b = AddSection(S::kCross1);
    S* c = AddSection(S::kCross1);
    a->SetNextDevice(b);
    b->SetNextDevice(c);
    c->SetNextDevice(b);
    CGLConveyer* feeder = AddConveyor("FEEDER");
    CGLBox* box = AddBox("BOX");
    // Each section is given a request first, or an empty list at the end would prove nothing. The
    // loop runs between B and C without returning to A, so a walk that stopped only at its
    // starting point would never end.
    for (S* s : {a, b, c}) s->GetEntrySpace(feeder, box);
    b->GetEntrySpace(a, box);
    c->GetEntrySpace(b, box);
    a->ClearEntryRequestsDownstream(nullptr);
    for (S* s : {a, b, c}) EXPECT_TRUE(s->GetEntryRequests().IsEmpty());

    // A's load, for which A asked B, is deleted: B forgets A's request.
    ReceivingDevice* sink = AddReceiver();
    // C leads to a receiver while A takes the load, since a routing section looks at the room
    // ahead before it admits one. The loop is closed again before the box is removed, so the walk
    // that this starts has to cope with it too.
    c->SetNextDevice(sink);
    ASSERT_TRUE(Offer(a, box, feeder));
    b->GetEntrySpace(a, box);
    ASSERT_EQ(b->GetEntryRequests().GetHead(), a);
    c->SetNextDevice(b);
    m_doc.RemoveElement(box, TRUE);
    EXPECT_EQ(a->GetCarriedLoad(), nullptr);
    EXPECT_TRUE(b->GetEntryRequests().IsEmpty());
}

TEST_F(SectionStepTest, ResetEmptiesTheRequestList) {
    S* s = AddSection(S::kRightMerge);
    s->GetEntrySpace(AddConveyor("F"), AddBox("B"));
    ASSERT_FALSE(s->GetEntryRequests().IsEmpty());
    // The merge had reserved the load when it answered the request. Reset must drop the
    // reservation together with the list, or the section would go on keeping its place for a load
    // whose request is gone.
    EXPECT_TRUE(s->Reset());
    EXPECT_TRUE(s->GetEntryRequests().IsEmpty());
    EXPECT_EQ(s->GetReservedLoad(), nullptr);
}
