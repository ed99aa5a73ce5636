// The worker's carrying: the load it means among what it carries, the timed waits of the hand-over
// and their time-log lines, the two hand-over motions by form, parked jobs resumed, the side and
// point of a device it walks to, stock locations and the points of a temporary-placement area.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "devices/buffers/GLKarioki.h"
#include "devices/loads/boxes/GLBox.h"
#include "devices/storage/stocks/GLStock.h"
#include "worker/GLInstructionListMan.h"
#include "worker/WorkerTestSupport.h"

namespace {

// Adds boxes to the model as loads and reads back the worker's time-log lines. The tests set
// states, flags and timers on the worker directly and call single phases of the hand-over, so most
// of them need no running document.
class CarryingTest : public WorkerRunFixture {
protected:
    CGLBox* Box(const char* name, const char* barcode = "") { return AddLoad<CGLBox>(name, barcode); }
    // Sets both halves of the link by hand, the load's parent and the entry in the worker's list,
    // without going through a pick-up.
    static void Carry(CGLInstructionListMan* w, CObList* list, CGLElement* load) {
        load->SetParent(w);
        list->AddTail(load);
    }
    // Collects the lines of all workers in the log, in the order written; a test that compares the
    // whole result must therefore use one worker or allow for the others.
    std::vector<std::string> ManLines() {
        std::vector<std::string> lines;
        for (const WorkerEvent& e : EventsOfKind("MAN_CMD")) lines.push_back(e.text);
        return lines;
    }
};

// ---- Carried loads -------------------------------------------------------------------------------

TEST_F(CarryingTest, TheCarriedObjectIsTheHeldLoadThenTheSecondListThenTheFirst) {
    // The flags say where loads lie before the call. With all three places filled the hand wins;
    // without it the second list wins over the first.
    struct Case {
        bool hand, first, second;
        const char* carried;  // name of the carried object, "" for none
    };
    const Case cases[] = {
        {true, true, true, "HAND"},  {false, true, true, "SECOND"}, {false, true, false, "FIRST"},
        {false, false, true, "SECOND"}, {false, false, false, ""},
    };
    int n = 0;
    for (const Case& c : cases) {
        // The case number is added to each name, because the workers and boxes of all cases live
        // in the same document.
        const std::string tag = std::to_string(++n);
        auto* w = AddWorker(("W" + tag).c_str());
        if (c.hand) w->TakeIntoHand(Box(("HAND" + tag).c_str()), 1);
        if (c.first) Carry(w, w->GetChildList(), Box(("FIRST" + tag).c_str()));
        if (c.second) Carry(w, w->GetChildList2(), Box(("SECOND" + tag).c_str()));
        const int firstCount = w->GetChildList()->GetCount(), secondCount = w->GetChildList2()->GetCount();
        CGLElement* carried = w->GetCarriedObject();
        const std::string expected = *c.carried ? c.carried + tag : "";
        EXPECT_EQ(carried ? carried->GetName().str() : "", expected) << tag;
        // Looking must not change anything, and taking must give the same object that looking
        // gave, null included for the worker without loads.
        EXPECT_EQ(w->TakeCarriedObject(), carried) << tag;
        // Only the object taken leaves the worker.
        EXPECT_EQ(w->GetLoad(), nullptr) << tag;
        // Worked out from the flags alone. With hand, first and second filled neither list may
        // shrink; with first and second filled only the second goes from 1 to 0.
        const bool fromSecond = !c.hand && c.second, fromFirst = !c.hand && !c.second && c.first;
        EXPECT_EQ(w->GetChildList()->GetCount(), firstCount - (fromFirst ? 1 : 0)) << tag;
        EXPECT_EQ(w->GetChildList2()->GetCount(), secondCount - (fromSecond ? 1 : 0)) << tag;
    }
}

// HEAD is both the held load and an entry of the second list. Taking it has to clear both places,
// or the worker would still list a load that it has given away. NEXT and the first list stay as
// they are.
TEST_F(CarryingTest, ALoadPutIntoTheHandFromTheSecondListLeavesBothWhenTaken) {
    auto* w = AddWorker();
    CGLBox* first = Box("FIRST");
    CGLBox* head = Box("HEAD");
    CGLBox* next = Box("NEXT");
    Carry(w, w->GetChildList(), first);
    Carry(w, w->GetChildList2(), head);
    Carry(w, w->GetChildList2(), next);
    w->SetLoad(head);
    EXPECT_EQ(w->TakeCarriedObject(), head);
    EXPECT_EQ(w->GetLoad(), nullptr);
    ASSERT_EQ(w->GetChildList2()->GetCount(), 1);
    EXPECT_EQ(w->GetChildList2()->GetHead(), next);
    EXPECT_EQ(w->GetChildList()->GetHead(), first);
}

TEST_F(CarryingTest, FindLoadAtMatchesTheHeldLoadByKindEmptyOrUnknownNameAndTakesItOnRequest) {
    // Kind 0 compares the barcode and kind 2 the destination: "D1" matches with kind 2 but not
    // with kind 0. An empty name and "UNKNOWN" match the held load whatever it carries.
    struct Case {
        const char* name;
        int kind;
        bool matches;
    };
    const Case cases[] = {
        {"UNKNOWN", 0, true}, {"", 2, true}, {"B1", 0, true}, {"D1", 2, true}, {"D1", 0, false}, {"X", 0, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string tag = std::to_string(++n);
        auto* w = AddWorker(("W" + tag).c_str());
        CGLBox* held = Box(("HELD" + tag).c_str(), "B1");
        held->SetDestination("D1");
        w->TakeIntoHand(held, 1);
        CGLBox* listed = Box(("LISTED" + tag).c_str(), "X");
        Carry(w, w->GetChildList(), listed);
        // Level 0 means the worker itself, so neither the name nor the kind is compared.
        EXPECT_EQ(w->FindLoadAt(0, c.name, FALSE, c.kind), w) << tag;
        // TRUE takes the load out as it is found. Level 1 covers the held load first and then the
        // lists.
        CGLElement* found = w->FindLoadAt(1, c.name, TRUE, c.kind);
        if (c.matches) {
            EXPECT_EQ(found, held) << tag;
            EXPECT_EQ(w->GetLoad(), nullptr) << tag;
        } else {
            // The list is searched when the held load does not match.
            EXPECT_EQ(found, std::string(c.name) == "X" ? static_cast<CGLElement*>(listed) : nullptr) << tag;
            EXPECT_EQ(w->GetLoad(), held) << tag;
        }
    }
}

// The inner box is not on the worker but in the child list of the held load. Level 2 reaches it by
// asking the held load, and a name found nowhere gives null.
TEST_F(CarryingTest, DeeperLevelsAskTheHeldLoadFirst) {
    auto* w = AddWorker();
    CGLBox* held = Box("HELD");
    CGLBox* inside = Box("INSIDE", "C1");
    held->GetChildList()->AddTail(inside);
    inside->SetParent(held);
    w->TakeIntoHand(held, 1);
    EXPECT_EQ(w->FindLoadAt(2, "C1", FALSE, 0), inside);
    EXPECT_EQ(w->FindLoadAt(2, "NONE", FALSE, 0), nullptr);
}

// A worker whose second hand the test fills.
class TwoHandedWorker : public CGLInstructionListMan {
public:
    using CGLInstructionListMan::CGLInstructionListMan;
    // Sets only the pointer, with no parent and no list entry. That is enough to switch the
    // barcode search over to the hands.
    void HoldSecond(CGLElement* load) { m_pLoad2 = load; }
};

// The place number tells TakeFoundLoad where to remove the load: 3 is the first list, 2 the second
// hand and 0 means nothing found. The position and the place belong together and have to be passed
// on unchanged from the search to the taking.
TEST_F(CarryingTest, FindLoadByBarcodeSearchesOnlyTheHandsWhenASecondLoadIsHeld) {
    auto* w = AddWorker<TwoHandedWorker>();
    CGLBox* a = Box("A", "BC");
    CGLBox* b = Box("B", "BC");
    Carry(w, w->GetChildList(), a);
    Carry(w, w->GetChildList(), b);
    POSITION position = nullptr;
    int place = -1;
    // The last load of the first list with the barcode.
    EXPECT_EQ(w->FindLoadByBarcode(w, "BC", position, place), b);
    EXPECT_EQ(place, 3);
    EXPECT_EQ(w->TakeFoundLoad(w, position, place), b);
    EXPECT_EQ(w->GetChildList()->GetCount(), 1);

    CGLBox* second = Box("SECOND", "OTHER");
    w->HoldSecond(second);
    // Box A with this barcode is still in the first list, yet it is not found: a second held load
    // limits the search to the hands.
    EXPECT_EQ(w->FindLoadByBarcode(w, "BC", position, place), nullptr);
    EXPECT_EQ(place, 0);
    EXPECT_EQ(w->FindLoadByBarcode(w, "OTHER", position, place), second);
    EXPECT_EQ(place, 2);
    EXPECT_EQ(w->TakeFoundLoad(w, position, place), second);
    EXPECT_EQ(w->GetLoad2(), nullptr);
    // A place number that stands for nothing yields null and takes nothing.
    EXPECT_EQ(w->TakeFoundLoad(w, position, 9), nullptr);
}

// Matching loads move from the worker into the given list. Of the destinations D1, D2, D1, D1 the
// boxes 0, 2 and 3 are moved in that order, and box 1 stays behind.
TEST_F(CarryingTest, CollectLoadsByDestinationMovesTheMatchingLoadsOfTheFirstListInOrder) {
    auto* w = AddWorker();
    std::vector<CGLBox*> boxes;
    for (const char* d : {"D1", "D2", "D1", "D1"}) {
        boxes.push_back(Box(("B" + std::to_string(boxes.size())).c_str()));
        boxes.back()->SetDestination(d);
        Carry(w, w->GetChildList(), boxes.back());
    }
    CObList out(10);
    w->CollectLoadsByDestination(w, "D1", "", out);
    ASSERT_EQ(out.GetCount(), 3);
    std::vector<CObject*> got;
    for (CObject* o : out) got.push_back(o);
    EXPECT_EQ(got, (std::vector<CObject*>{boxes[0], boxes[2], boxes[3]}));
    ASSERT_EQ(w->GetChildList()->GetCount(), 1);
    EXPECT_EQ(w->GetChildList()->GetHead(), boxes[1]);

    // With a held load only that load is tested.
    CGLBox* held = Box("HELD");
    held->SetDestination("D2");
    w->TakeIntoHand(held, 1);
    CObList none(10), one(10);
    // The held load goes to D2, so asking for D3 yields nothing and leaves it in the hand.
    w->CollectLoadsByDestination(w, "D3", "", none);
    EXPECT_TRUE(none.IsEmpty());
    // An empty destination matches any load, but the D2 box in the first list is still left alone,
    // because the held load is the only one looked at.
    w->CollectLoadsByDestination(w, "", "", one);
    ASSERT_EQ(one.GetCount(), 1);
    EXPECT_EQ(one.GetHead(), held);
    EXPECT_EQ(w->GetLoad(), nullptr);
    EXPECT_EQ(w->GetChildList()->GetCount(), 1);
}

// ---- Timed waits and time-log lines --------------------------------------------------------------

TEST_F(CarryingTest, TheLogTypeChoosesAfterWhichMotionTheWaitRuns) {
    // Bit 2 stands for a wait after the first motion and bit 1 for one after the second. Log type
    // 2 forces bit 2, log type 1 forces bit 1, and log type 0 keeps the bits asked for.
    struct Case {
        int logType, askedBits, waitBit;
    };
    for (const Case& c : {Case{2, 1, 2}, Case{1, 2, 1}, Case{0, 1, 1}, Case{0, 2, 2}}) {
        auto* w = AddWorker(("W" + std::to_string(c.logType) + std::to_string(c.askedBits)).c_str());
        w->m_nLogType = c.logType;
        // With status bits 1 and 2 cleared the hand-over makes no motion, so the wait alone uses
        // up the time given below.
        w->ClearStatusFlags(3);
        w->StartTimedWait(c.askedBits, 1.0f);
        EXPECT_EQ(w->m_nEndFlag, c.waitBit);
        // State 3 is the first motion, 4 the completion phase, 5 the second motion and 8 what
        // follows it. Setting the state by hand runs one phase alone.
        w->m_nState = 3;
        float t = 0.5f;
        w->RunFirstMotion(&t, 0);
        // A wait after the first motion holds the worker before the completion phase.
        EXPECT_EQ(w->m_nState, c.waitBit == 2 ? 3 : 4) << c.logType << "," << c.askedBits;
        EXPECT_FLOAT_EQ(w->m_fWaitElapsed, c.waitBit == 2 ? 0.5f : 0.0f);
        // Entered by force even if the first wait is still running. A wait with bit 2 must not
        // hold the second motion, which then goes straight to 8.
        w->m_nState = 5;
        t = 0.5f;
        w->RunSecondMotion(&t, 0);
        EXPECT_EQ(w->m_nState, c.waitBit == 1 ? 5 : 8);
    }
}

// Both waits are asked for, 0.5 s each. The first uses 0.5 of the 1.0 s given, leaves 0.5 s in t
// and writes the deliver line. The pick-up line stays stored until the second wait.
TEST_F(CarryingTest, EachWaitWritesOneLineTheDeliverLineFirstAfterTheFirstMotion) {
    auto* w = AddWorker();
    w->ClearStatusFlags(3);
    w->m_strDeliverLogLine = "N1,put";
    w->m_strPickupLogLine = "N2,pick";
    w->StartTimedWait(3, 0.5f);
    w->m_nState = 3;
    float t = 1.0f;
    w->RunFirstMotion(&t, 0);
    EXPECT_EQ(w->m_nState, 4);
    EXPECT_FLOAT_EQ(t, 0.5f);
    EXPECT_EQ(ManLines(), std::vector<std::string>{"N1,put"});
    EXPECT_EQ(w->m_strPickupLogLine, "N2,pick");

    // The second wait writes its line when it begins, then waits.
    w->m_fWaitElapsed = 0.0f;
    // The elapsed time is set back to zero so that the second wait runs its full 0.5 s, here in
    // two steps of 0.25 s.
    w->m_nState = 5;
    t = 0.25f;
    w->RunSecondMotion(&t, 0);
    EXPECT_EQ(ManLines(), (std::vector<std::string>{"N1,put", "N2,pick"}));
    EXPECT_EQ(w->m_nState, 5);
    t = 0.25f;
    w->RunSecondMotion(&t, 0);
    EXPECT_EQ(w->m_nState, 8);
    // Still two lines: the end of the second wait does not write its line again.
    EXPECT_EQ(ManLines().size(), 2u);
}

// Five steps of 0.25 s make 1.25 s of the 1.3 s. The sixth needs only 0.05 s of its 0.25 s and
// gives 0.2 s back for what follows.
TEST_F(CarryingTest, AWaitSpanningSubStepsGivesBackTheTimeLeftWhereItEnds) {
    auto* w = AddWorker();
    w->m_strDeliverLogLine = "N1,put";
    w->StartTimedWait(2, 1.3f);
    // The length of the whole sub-step, set here because no UpdateStep does it. Less the time left
    // over, it tells how far into the sub-step the wait ended.
    w->m_fLastStepTime = 0.25f;
    for (int step = 1; step <= 5; ++step) {
        float t = 0.25f;
        EXPECT_FALSE(w->AdvanceTimedWait(&t)) << step;
        EXPECT_FLOAT_EQ(t, 0.0f);
    }
    EXPECT_TRUE(ManLines().empty());
    float t = 0.25f;
    EXPECT_TRUE(w->AdvanceTimedWait(&t));
    EXPECT_NEAR(t, 0.2f, 1e-6);
    // Dated 0.05 s into the sixth sub-step, which began at 1.25 s.
    EXPECT_NEAR(1.25f + (w->m_fLastStepTime - t), 1.3f, 1e-6);
    EXPECT_EQ(ManLines(), std::vector<std::string>{"N1,put"});
    // The stored line is emptied once it is written, so a further call cannot write it twice.
    EXPECT_TRUE(w->m_strDeliverLogLine.IsEmpty());
}

// ---- Hand-over motions ---------------------------------------------------------------------------

TEST_F(CarryingTest, TheWalkingFigureReachesWithBothArmsAndKeepsTheSmallerRemainder) {
    auto* w = AddWorker();
    // Targets of arms 6 and 7, then their speeds in degrees per second. From 150 to 180 at 60 and
    // from -70 to -20 at 100 both take 0.5 s; after 0.3 s the arms stand at 150 + 18 = 168 and -70
    // + 30 = -40.
    w->SetArmMotion(180.0f, -20.0f, 60.0f, 100.0f);
    w->m_nState = 3;
    float t = 0.3f;
    w->RunFirstMotion(&t, 0);
    EXPECT_EQ(w->m_nState, 3);
    EXPECT_FLOAT_EQ(w->m_fArmAngle[6], 168.0f);
    EXPECT_FLOAT_EQ(w->m_fArmAngle[7], -40.0f);
    t = 0.3f;
    w->RunFirstMotion(&t, 0);
    EXPECT_EQ(w->m_nState, 4);  // both arms there after 0.5 s
    // The second step needs 0.2 s of its 0.3 s, and 0.1 s is left for the next phase.
    EXPECT_NEAR(t, 0.1f, 1e-5);
    EXPECT_FLOAT_EQ(w->m_fArmAngle[6], 180.0f);
    EXPECT_FLOAT_EQ(w->m_fArmAngle[7], -20.0f);
    w->m_nState = 5;
    t = 1.0f;
    w->RunSecondMotion(&t, 0);
    EXPECT_EQ(w->m_nState, 8);
    // The second motion brings both arms back to their resting angles of 150 and -70 degrees.
    EXPECT_FLOAT_EQ(w->m_fArmAngle[6], 150.0f);
    EXPECT_FLOAT_EQ(w->m_fArmAngle[7], -70.0f);
}

// For these forms the hand-over moves the fork instead of the arms. It reaches out 0.9 m in the
// first motion and comes back to 0 in the second, and the unused part of the step is returned in
// t.
TEST_F(CarryingTest, ForkFormsLiftTheForkAtThePalletTransferSpeed) {
    for (int form : {1, 4, 8, 100, 102, 103, 104}) {
        auto* w = AddWorker(("W" + std::to_string(form)).c_str());
        w->SetForm(form);
        w->m_fForkPalletTransferSpeed = 1.1f;
        w->m_nState = 3;
        float t = 1.0f;
        w->RunFirstMotion(&t, 0);
        EXPECT_EQ(w->m_nState, 4) << form;
        EXPECT_FLOAT_EQ(w->m_fForkReach, 0.9f) << form;
        EXPECT_NEAR(1.0f - t, 0.9f / 1.1f, 1e-5) << form;  // 0.818 s
        w->m_nState = 5;
        t = 1.0f;
        w->RunSecondMotion(&t, 0);
        EXPECT_EQ(w->m_nState, 8) << form;
        EXPECT_FLOAT_EQ(w->m_fForkReach, 0.0f) << form;
    }
}

TEST_F(CarryingTest, TurretSequencesReachOutToOneSideThenEndOnTheOther) {
    // Passed is the side offset reached on the way, endReach and angle are where the fork comes to
    // rest, and endStep is the action code left behind. Form 7 ends with code 0, while forms 3 and
    // 101 end with 18 or 19.
    struct Case {
        int form, firstStep;
        float passed, endReach, angle;
        int endStep;
    };
    const Case cases[] = {
        {7, 25, -0.6f, 0.6f, -90.0f, 0},
        {7, 26, 0.6f, -0.6f, 90.0f, 0},
        {3, 20, -0.6f, 0.6f, -90.0f, 18},
        {101, 21, 0.6f, -0.6f, 90.0f, 19},
    };
    int n = 0;
    for (const Case& c : cases) {
        auto* w = AddWorker(("W" + std::to_string(++n)).c_str());
        w->SetForm(c.form);
        w->m_fForkPalletTransferSpeed = 1.1f;
        w->SetStatusFlags(0x04);
        w->m_nForkActionCode = c.firstStep;
        w->m_nState = 3;
        float farthest = 0.0f;
        // The 40 steps of 0.1 s only keep a sequence that never ends from hanging the test; the
        // check of state 4 below reports such a case.
        for (int step = 0; step < 40 && w->m_nState == 3; ++step) {
            float t = 0.1f;
            w->RunFirstMotion(&t, 0);
            // Keeps the sampled offset that came nearest to the expected turning point. As the
            // check is for equality, some sub-step must have ended exactly on that point, so the
            // fork may not swing past it.
            if (std::abs(w->m_fForkSideOffset - c.passed) < std::abs(farthest - c.passed)) farthest = w->m_fForkSideOffset;
        }
        EXPECT_EQ(w->m_nState, 4) << n;
        EXPECT_FLOAT_EQ(farthest, c.passed) << n;
        EXPECT_FLOAT_EQ(w->m_fForkSideOffset, c.endReach) << n;
        EXPECT_FLOAT_EQ(w->m_fForkAngle, c.angle) << n;
        EXPECT_EQ(w->m_nForkActionCode, c.endStep) << n;
        EXPECT_NEAR(w->m_fTurretRate, 165.0f, 1e-3) << n;  // 90 degrees in 0.6 / 1.1 s
    }
}

// The counterpart of the motion tests: with status bits 1 and 2 cleared the phases still advance
// from 3 to 4 and from 5 to 8, but fork and arms keep their resting values and none of the time in
// t is used.
TEST_F(CarryingTest, WithoutStatusBitsTheLoadIsHandedOverWithoutMotion) {
    for (int form : {0, 1, 3, 7}) {
        auto* w = AddWorker(("W" + std::to_string(form)).c_str());
        w->SetForm(form);
        w->SetArmMotion(180.0f, -20.0f, 60.0f, 100.0f);
        w->ClearStatusFlags(3);
        w->m_nState = 3;
        float t = 1.0f;
        w->RunFirstMotion(&t, 0);
        EXPECT_EQ(w->m_nState, 4) << form;
        w->m_nState = 5;
        w->RunSecondMotion(&t, 0);
        EXPECT_EQ(w->m_nState, 8) << form;
        EXPECT_FLOAT_EQ(t, 1.0f) << form;
        EXPECT_FLOAT_EQ(w->m_fForkReach, 0.0f) << form;
        EXPECT_FLOAT_EQ(w->m_fArmAngle[6], 150.0f) << form;
    }
}

// Besides the state and the command, the pending wait has to go, or it would hold up the next
// instruction. Asking for flag 3 covers both wait bits.
TEST_F(CarryingTest, ACancelledInstructionLeavesTheWorkerIdle) {
    auto* w = AddWorker();
    w->m_strCommand = "PICKUP";
    w->m_nState = 4;
    w->StartTimedWait(2, 3.0f);
    EXPECT_EQ(w->CancelInstruction("withdrawn"), 1);
    EXPECT_EQ(w->m_nState, 0);
    EXPECT_TRUE(w->m_strCommand.IsEmpty());
    EXPECT_FALSE(w->TestWaitFlag(3));
}

// ---- Interrupted jobs ----------------------------------------------------------------------------

// A worker whose completion answers 7 (cannot go on now) while blocked is set.
class BlockedWorker : public CGLInstructionListMan {
public:
    using CGLInstructionListMan::CGLInstructionListMan;
    bool blocked = true;
    // Replaces the completion phase, so that the tests decide when it is blocked. Once released it
    // moves on to state 5, the second motion.
    int StepTransfer(float&, BOOL) override {
        if (blocked) return 7;
        m_nState = 5;
        return 6;
    }
};

TEST_F(CarryingTest, AnArmedWorkerParksItsJobForTheJobManagerAndAnUnarmedOneWaits) {
    AddJobManager("JM1");
    // Both workers report to the same job manager. The armed one runs first, so its report is
    // already in the log when the other one is tested.
    for (bool armed : {true, false}) {
        auto* w = AddWorker<BlockedWorker>(armed ? "WA" : "WU");
        w->ClearStatusFlags(3);
        CGLBox* held = Box(armed ? "HA" : "HU");
        w->TakeIntoHand(held, 1);
        Carry(w, w->GetChildList(), Box(armed ? "FA" : "FU"));
        Carry(w, w->GetChildList2(), Box(armed ? "SA" : "SU"));
        // Queued ahead of the PICKUP so that the worker is already armed when the completion phase
        // answers 7.
        if (armed) Queue(w, "DO_ANOTHER_JOB_IF_INTERRUPTED", {{"JobManager", "JM1"}, {"WaitingTime", "3"}});
        Queue(w, "PICKUP", {{"Device", "JM1"}});
        Queue(w, "GOTO", {{"Device", "JM1"}});
        const size_t returnsBefore = ReturnReports("JM1").size();
        // Stops when the worker stands blocked in state 4 or has parked its job, and after 10 s of
        // model time at the latest.
        for (int i = 0; i < 40 && w->m_nState != 4 && !w->GetSavedContextCount(); ++i)
            w->UpdateStep(0.25f, FALSE, nullptr);
        if (!armed) {
            // One step more shows that the unarmed worker stays where it is, with its load in its
            // hand and nothing reported, instead of parking a little later.
            w->UpdateStep(0.25f, FALSE, nullptr);
            EXPECT_EQ(w->m_nState, 4);
            EXPECT_EQ(w->GetSavedContextCount(), 0);
            EXPECT_EQ(w->GetLoad(), held);
            EXPECT_EQ(ReturnReports("JM1").size(), returnsBefore);
            continue;
        }
        EXPECT_EQ(ReturnReports("JM1"), std::vector<std::string>{"WA"});
        // Parking puts aside the held load, both lists and the GOTO still queued, so the worker is
        // free and empty for another job.
        ASSERT_EQ(w->GetSavedContextCount(), 1);
        EXPECT_EQ(w->GetLoad(), nullptr);
        EXPECT_TRUE(w->GetChildList()->IsEmpty());
        EXPECT_TRUE(w->GetChildList2()->IsEmpty());
        EXPECT_TRUE(w->GetInstructions().IsEmpty());
        // Arming holds for one interruption only and is used up by it.
        EXPECT_EQ(w->m_bInterruptible, 0);
        EXPECT_EQ(w->m_nState, 5);  // the interrupted instruction goes on with its return motion
    }
}

// Parked jobs form a stack: the one interrupted last is resumed first. OUTER is parked with the
// first instruction, which frees the hand for INNER, and then INNER is parked on top of it.
TEST_F(CarryingTest, NestedInterruptionsResumeInReverseOrderEachAfterItsDelay) {
    auto* w = AddWorker<BlockedWorker>();
    w->ClearStatusFlags(3);
    CGLBox* outer = Box("OUTER");
    CGLBox* inner = Box("INNER");
    w->TakeIntoHand(outer, 1);
    auto* first = new CMessage;
    first->SetCommand("FIRST_JOB");
    w->SetCurrentInstruction(first);
    w->m_strInterruptJobManager = "NOBODY";  // a name no element has: parked silently
    w->m_fResumeWaitingTime = 3.0f;
    w->InterruptForAnotherJob();
    w->TakeIntoHand(inner, 1);
    auto* second = new CMessage;
    second->SetCommand("SECOND_JOB");
    w->SetCurrentInstruction(second);
    w->InterruptForAnotherJob();
    ASSERT_EQ(w->GetSavedContextCount(), 2);
    EXPECT_TRUE(boxes.empty());

    std::vector<std::string> resumed;
    // The handler notes which load is in the hand when its instruction comes back, so a load
    // restored with the wrong job shows up in the text.
    w->RegisterInstruction("FIRST_JOB", [&](CGLInstructionListMan& worker, CMessage*, int*) {
        resumed.push_back("FIRST:" + worker.GetLoad()->GetName().str());
        return 4;
    });
    w->RegisterInstruction("SECOND_JOB", [&](CGLInstructionListMan& worker, CMessage*, int*) {
        resumed.push_back("SECOND:" + worker.GetLoad()->GetName().str());
        return 4;
    });
    int steps = 0;
    // Steps of 1 s, at most 10. The count of steps is checked as well as the order, so the delay
    // must run separately for each parked job: 3 + 1 + 3 + 1 = 8.
    for (; steps < 10 && resumed.size() < 2; ++steps) w->UpdateStep(1.0f, FALSE, nullptr);
    EXPECT_EQ(resumed, (std::vector<std::string>{"SECOND:INNER", "FIRST:OUTER"}));
    // Three idle seconds, then the inner job; three idle seconds more, then the outer one.
    EXPECT_EQ(steps, 8);
    EXPECT_EQ(w->GetSavedContextCount(), 0);
}

TEST_F(CarryingTest, ARestoreBringsBackOnlyLoadsStillInTheDocument) {
    doc.SetUndoLimit(0);
    auto* w = AddWorker();
    CGLBox* held = Box("HELD");
    CGLBox* kept = Box("KEPT");
    CGLBox* gone = Box("GONE");
    w->TakeIntoHand(held, 1);
    Carry(w, w->GetChildList(), kept);
    Carry(w, w->GetChildList2(), gone);
    w->InterruptForAnotherJob();
    // Both boxes leave the model while the job is parked. The restore has to check each remembered
    // load against the document, or it would hand the worker an element that no longer exists.
    doc.RemoveElement(gone, TRUE);
    doc.RemoveElement(held, TRUE);
    w->RestoreContext();
    // The hand stays empty; the kept load of the first list does not move up into it.
    EXPECT_EQ(w->GetLoad(), nullptr);
    ASSERT_EQ(w->GetChildList()->GetCount(), 1);
    EXPECT_EQ(w->GetChildList()->GetHead(), kept);
    EXPECT_TRUE(w->GetChildList2()->IsEmpty());
}

// ---- Device positions and stock locations -------------------------------------------------------

// A device whose input and output sides and named points stand apart.
class SidedDevice : public CGLElement {
public:
    // The device stands at x 10, z 0, with its input side at z -5 and its output side at z 5, so
    // the sign of the goal's z tells which side was chosen.
    explicit SidedDevice(const char* name) {
        SetDeviceNameEx(name, FALSE);
        SetPosition(10.0f, 0.0f, 0.0f);
    }
    bool IsSteppable() override { return false; }
    void GetCenterPosition(float* x, float* y, float* z) override { *x = 10.0f, *y = 0.0f, *z = -5.0f; }
    void GetExitPosition(float* x, float* y, float* z) override { *x = 10.0f, *y = 0.0f, *z = 5.0f; }
    // Port "P2" lies at x 20 and every other port at x 0, so a wrongly read port name would send
    // the worker the other way.
    void GetEntryPositionAt(CString port, float* x, float* y, float* z) override {
        *x = port == "P2" ? 20.0f : 0.0f, *y = 0.0f, *z = -5.0f;
    }
};

TEST_F(CarryingTest, TheSideOfTheDeviceFollowsTheReverseArgumentExactly) {
    // Only the exact word "REVERSE" swaps the sides; in lower case it counts as not given. A side
    // other than INPOS or OUTPOS starts no walk and leaves the state at 0. "C1.P2" names the
    // device and its port.
    struct Case {
        const char* reverse;
        const char* side;
        const char* device;
        int state;     // 2 when a walk started
        float goalZ;   // -5 input side, 5 output side
        float goalX;
    };
    const Case cases[] = {
        {"REVERSE", "INPOS", "C1", 2, 5.0f, 10.0f}, {"reverse", "INPOS", "C1", 2, -5.0f, 10.0f},
        {"", "OUTPOS", "C1", 2, 5.0f, 10.0f},       {"REVERSE", "OUTPOS", "C1", 2, -5.0f, 10.0f},
        {"REVERSE", "SIDE", "C1", 0, 0.0f, 0.0f},   {"", "SIDE", "C1", 0, 0.0f, 0.0f},
        {"", "INPOS", "C1.P2", 2, -5.0f, 20.0f},
    };
    auto* device = Add(new SidedDevice("C1"));
    int n = 0;
    for (const Case& c : cases) {
        auto* w = AddWorker(("W" + std::to_string(++n)).c_str(), 10.0f, 0.0f);
        CMessage instruction;
        instruction.SetString("Device", c.device);
        instruction.SetString("Reverse", c.reverse);
        w->GoToDevicePosition(&instruction, device, c.side);
        EXPECT_EQ(w->m_nState, c.state) << n;
        // Without a walk there is no goal to compare.
        if (c.state != 2) continue;
        struct {
            double x, z;
        } goal{w->GetGotoAction().GetTargetX(), w->GetGotoAction().GetTargetZ()};
        // The worker stands off the side, on the line from the device's position to it.
        EXPECT_EQ(goal.z < 0, c.goalZ < 0) << n;
        // For the plain sides the line runs along z, so x stays at 10 exactly. Towards the port it
        // runs aslant from x 10 to x 20, and the distance kept shifts x too, hence the wide
        // tolerance.
        EXPECT_NEAR(goal.x, c.goalX, c.goalX == 20.0f ? 5.0 : 1e-3) << n;
        if (c.goalX == 20.0f) {
            // Together with the tolerance this puts the goal beyond the middle between the device
            // at x 10 and the port at x 20.
            EXPECT_GT(goal.x, 15.0) << n;
        }
    }
}

// A stock that records the searches it is asked for.
class SearchedStock : public CGLStock {
public:
    std::vector<std::string> asked;
    int firstFinds = 0;
    // Fails without touching the three numbers when firstFinds is 0, which should lead the worker
    // on to the second search.
    int FindRackForLoad(int* bank, int* bay, int* level) override {
        asked.push_back("rack");
        if (!firstFinds) return 0;
        *bank = 1, *bay = 2, *level = 3;
        return 1;
    }
    int FindLocationInRacks(int* bank, int* bay, int* level) override {
        asked.push_back("racks");
        *bank = 4, *bay = 5, *level = 6;
        return 1;
    }
};

TEST_F(CarryingTest, AStockChoosesTheLocationOnlyWhenNoneIsGiven) {
    // With bank, bay and level all 0 the stock is asked, first for a rack and, if that finds none,
    // in all its racks. A level of 7 alone already counts as a location given: no search is made
    // and the zeros stay.
    struct Case {
        int bank, bay, level, firstFinds;
        std::vector<std::string> asked;
        int outBank, outBay, outLevel;
    };
    const Case cases[] = {
        {0, 0, 0, 1, {"rack"}, 1, 2, 3},
        {0, 0, 0, 0, {"rack", "racks"}, 4, 5, 6},
        {0, 0, 7, 1, {}, 0, 0, 7},
    };
    auto* w = AddWorker();
    for (const Case& c : cases) {
        // A new stock for each case, so that the record of searches starts empty.
        SearchedStock stock;
        stock.firstFinds = c.firstFinds;
        int bank = c.bank, bay = c.bay, level = c.level;
        w->ChooseStockLocation(&stock, bank, bay, level);
        EXPECT_EQ(stock.asked, c.asked);
        EXPECT_EQ(bank, c.outBank);
        EXPECT_EQ(bay, c.outBay);
        EXPECT_EQ(level, c.outLevel);
    }
    // Not a stock: nothing is chosen.
    int bank = 0, bay = 0, level = 0;
    w->ChooseStockLocation(Box("NOT_A_STOCK"), bank, bay, level);
    EXPECT_EQ(bank + bay + level, 0);
}

// The same three numbers go to three places: the instruction under "Bank", "Bay" and "Level", the
// load, and the worker itself.
TEST_F(CarryingTest, ARecordedLocationGoesToTheElementTheInstructionAndTheWorker) {
    auto* w = AddWorker();
    CGLBox* load = Box("LOAD");
    CMessage instruction;
    w->RecordStockLocation(load, 2, 14, 3, &instruction);
    EXPECT_EQ(instruction.GetInt("Bank"), 2);
    EXPECT_EQ(instruction.GetInt("Bay"), 14);
    EXPECT_EQ(instruction.GetInt("Level"), 3);
    EXPECT_EQ(load->GetBank(), 2);
    EXPECT_EQ(load->GetBay(), 14);
    EXPECT_EQ(load->GetLevel(), 3);
    EXPECT_EQ(w->GetBank(), 2);
    EXPECT_EQ(w->GetBay(), 14);
    EXPECT_EQ(w->GetLevel(), 3);
    // A null element is allowed, and the load recorded before keeps its own location.
    w->RecordStockLocation(nullptr, 1, 1, 1, &instruction);
    EXPECT_EQ(load->GetBank(), 2);
}

// ---- Points of a temporary-placement area ---------------------------------------------------------

// An area that records its point queries: "name(text,load)".
class RecordingKarioki : public CGLKarioki {
public:
    std::vector<std::string> calls;
    // The flag withLoad separates queries without a load argument from those given a null one:
    // "take()" against "put(,-)".
    void Note(const char* query, const CString& text, CGLElement* load = nullptr, bool withLoad = false) {
        std::string call = std::string(query) + "(" + text.str();
        if (withLoad) call += std::string(",") + (load ? load->GetName().str() : "-");
        calls.push_back(call + ")");
    }
    void GetInputPointByName(CString c, float* x, float* y, float* z, CGLElement* l) override {
        // The overrides answer with x 1 for putting in, 2 for taking out and 3 for the place, and
        // leave the choice of query as the thing under test.
        Note("put", c, l, true);
        *x = 1, *y = 0, *z = 0;
    }
    void GetOutputPointByBarcode(CString c, float* x, float* y, float* z) override {
        Note("take", c);
        *x = 2, *y = 0, *z = 0;
    }
    void GetLoadPointByBarcode(CString c, float* x, float* y, float* z) override {
        Note("cellPlace", c);
        *x = 3, *y = 0, *z = 0;
    }
    void GetPlacePointByName(CString c, float* x, float* y, float* z, CGLElement* l) override {
        Note("place", c, l, true);
        *x = 3, *y = 0, *z = 0;
    }
    void GetPlacePoint(float* x, float* y, float* z, CGLElement* l) override {
        Note("defaultPlace", "", l, true);
        *x = 3, *y = 0, *z = 0;
    }
    // The first text is not recorded; only the second one, the code that picks the point, appears
    // in the call.
    void GetInputPointByName2(CString, CString c, float* x, float* y, float* z, CGLElement* l) override {
        Note("putOfCode", c, l, true);
        *x = 1, *y = 0, *z = 0;
    }
    void GetOutputPointByBarcode2(CString, CString c, float* x, float* y, float* z) override {
        Note("takeOfCode", c);
        *x = 2, *y = 0, *z = 0;
    }
    void GetPlacePointByName2(CString, CString c, float* x, float* y, float* z, CGLElement* l) override {
        Note("placeOfCode", c, l, true);
        *x = 3, *y = 0, *z = 0;
    }
    // The queries with nine coordinates fill all three points in one call. The overrides leave
    // them untouched, as only the call is compared.
    void GetAccessPointsByBarcode(CString b, float*, float*, float*, float*, float*, float*, float*, float*,
                                  float*) override {
        Note("ofBarcode", b);
    }
    void GetAccessPointsForRequest(CGLElement* first, CString b, float*, float*, float*, float*, float*, float*,
                                   float*, float*, float*) override {
        Note("ofContents", b, first, true);
    }
    // Type and code are joined with a slash, so "CASE/S1" shows that both arrived and in which
    // order.
    void GetAccessPointsByWorkType(CString type, int, CString code, float*, float*, float*, float*, float*, float*,
                                   float*, float*, float*) override {
        Note("ofProduct", type + "/" + code);
    }
    void GetLoadAccessPoints(CGLElement* load, float*, float*, float*, float*, float*, float*, float*, float*,
                             float*) override {
        Note("ofLoad", "", load, true);
    }
};

TEST_F(CarryingTest, TheKeywordChoosesTheAreaQueriesAndTheirTexts) {
    struct Case {
        const char* keyword;
        bool carrying;
        int toChildLevel;
        std::vector<std::string> calls;
    };
    // What a keyword without a special rule asks for when nothing is carried: all texts empty and
    // no load.
    const std::vector<std::string> plainDefaults = {"put(,-)", "take()", "defaultPlace(,-)"};
    // A carried box gives its own barcode BOX1 to the put query. With a child level of 2 the
    // destination keyword asks by code with PID, but with 0 or -1 it falls back to empty texts.
    // UNLOAD_BY_BARCODE uses BC for all three points, while DELIVER_BY_BARCODE stays with the
    // defaults.
    const Case cases[] = {
        {"DELIVER", false, 0, plainDefaults},
        {"DELIVER_BY_SYOUHIN_CODE", false, 0, plainDefaults},
        {"DELIVER_WITH_TIME_LOG", true, 0, {"put(BOX1,CARRIED)", "take()", "defaultPlace(,CARRIED)"}},
        {"UNLOAD_SP_WITH_TIME_LOG", true, 0, {"put(BOX1,CARRIED)", "take()", "defaultPlace(,CARRIED)"}},
        {"DELIVER_BY_CASE_DESTINATION", false, 2, {"putOfCode(PID,-)", "takeOfCode(PID)", "placeOfCode(PID,-)"}},
        {"DELIVER_BY_CASE_DESTINATION", false, 0, {"put(,-)", "take()", "place(,-)"}},
        {"DELIVER_BY_CASE_DESTINATION", false, -1, {"put(,-)", "take()", "place(,-)"}},
        {"DELIVER_MISSING_BY_DESTINATION_BARCODE_WITH_TIME_LOG", false, 2,
         {"putOfCode(BC,-)", "takeOfCode(BC)", "placeOfCode(BC,-)"}},
        {"UNLOAD_BY_BARCODE", true, 0, {"putOfCode(BC,-)", "takeOfCode(BC)", "placeOfCode(BC,-)"}},
        {"DELIVER_BY_BARCODE", false, 0, plainDefaults},
        {"PICKUP_BY_BARCODE", false, 0, {"ofBarcode(BC)"}},
        {"PICKUP_BY_SYOUHIN_CODE3_WITH_TIME_LOG", false, 0, {"ofProduct(CASE/S1)"}},
        {"DELIVER_CONTENTS_BY_CONTENTS_BARCODE", true, 0, {"ofContents(BC,CARRIED)"}},
        {"PICKUP", false, 0, {"put(BC,-)", "take(BC)", "cellPlace(BC)"}},
    };
    auto* area = Add(new RecordingKarioki);
    int n = 0;
    for (const Case& c : cases) {
        auto* w = AddWorker(("W" + std::to_string(++n)).c_str());
        if (c.carrying) Carry(w, w->GetChildList(), Box(("CARRIED" + std::to_string(n)).c_str(), "BOX1"));
        w->m_strCommand = c.keyword;
        // Each possible source of a text gets a different value, so the recorded calls show which
        // member was used.
        w->m_strBarcode = "BC";
        w->m_strCommandArg2 = "PID";
        w->m_strPickingType = "CASE";
        w->m_strProductCode = "S1";
        w->m_nToChildLevel = c.toChildLevel;
        // The area is shared by all cases and its record would otherwise grow from one to the
        // next.
        area->calls.clear();
        float p[9] = {};
        w->ComputeKariokiPlacePoint(area, p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], p[8]);
        std::vector<std::string> expected = c.calls;
        for (std::string& call : expected) {
            // The box's name ends with the case number, while the table only says "CARRIED". The
            // number is put in after these 7 letters, so in the third case "put(BOX1,CARRIED)"
            // becomes "put(BOX1,CARRIED3)".
            const size_t at = call.find("CARRIED");
            if (at != std::string::npos) call.insert(at + 7, std::to_string(n));
        }
        EXPECT_EQ(area->calls, expected) << c.keyword << " " << c.toChildLevel;
    }
}

TEST_F(CarryingTest, APickUpWithAnEmptyBarcodeCopyGetsTheAreaDefaultPoints) {
    auto* area = Add(new CGLKarioki(8.0f, 0.0f, 2.0f, "KARIOKI_1", 1, &doc));
    auto* w = AddWorker();
    w->m_strCommand = "PICKUP";
    // Filled with -1 so that an x or z left unwritten differs from the expected values.
    float p[9] = {-1, -1, -1, -1, -1, -1, -1, -1, -1};
    w->ComputeKariokiPlacePoint(area, p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], p[8]);
    // The area's default place (3.0 x 6.0 m area, 0.4 m place at its near corner, z 2.0 - 2.6):
    // put in and taken out at its +x edge, found on its load line.
    const float x[3] = {9.5f, 9.5f, 8.0f};
    // The nine numbers are three points of x, y and z for putting in, taking out and the place.
    // The first two have x 8.0 + 3.0 / 2 = 9.5, the third the area's own x of 8.0; the height is
    // not compared.
    for (int i = 0; i < 9; i += 3) {
        EXPECT_FLOAT_EQ(p[i], x[i / 3]) << i;
        EXPECT_NEAR(p[i + 2], -0.6f, 1e-5) << i;
    }
}

}  // namespace
