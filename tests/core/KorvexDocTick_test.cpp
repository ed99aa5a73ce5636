// The simulated clock and the document tick: sub-steps, the time modes, stopping with an error,
// deferred removal and the reset of the model.
#include <gtest/gtest.h>

#include <functional>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/DocTestSupport.h"
#include "common/ScratchDir.h"
#include "fw/DateTime.h"
#include "worker/script/ParametersOfILM.h"

namespace {

// The processor time the calling thread has used.
std::chrono::nanoseconds ThreadProcessorTime() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

class TickFixture : public ::testing::Test {
protected:
    fw::ManualClock clock{COleDateTime(2004, 9, 7, 10, 0, 0), 1000.0};
    fw::ScopedClock scoped{clock};
    RecordingHost host;
    CKorvexDoc doc;

    void SetUp() override { doc.SetHost(&host); }

    ScriptedElement* Add(const char* name, int number) {
        auto* e = new ScriptedElement(name, number);
        doc.AddElement(e, TRUE);
        return e;
    }
    void StartFixed(double step) {
        doc.OnFixedInterval();
        doc.SetFixedStep(step);
        doc.OnStartStop();
    }
};

} // namespace

TEST_F(TickFixture, SubStepsAreEqualAndNoLongerThanTheMaximum) {
    const struct { double dt, max; int n; double sub; } cases[] = {
        {0.25, 0.1, 3, 0.25 / 3}, {0.1, 0.1, 1, 0.1}, {1.0, 0.1, 10, 0.1}, {0.05, 0.1, 1, 0.05},
        {0.0, 0.1, 1, 0.0}, {0.2, 0.05, 4, 0.05}, {1.0, 0.0, 1, 1.0},
    };
    for (const auto& c : cases) {
        doc.SetMaxStep(c.max);
        double sub = -1;
        EXPECT_EQ(doc.ComputeSubSteps(c.dt, sub), c.n) << c.dt << " / " << c.max;
        EXPECT_DOUBLE_EQ(sub, c.sub) << c.dt << " / " << c.max;
    }
}

TEST_F(TickFixture, AFixedStepTickStepsEveryElementOncePerSubStepAndAdvancesTheClock) {
    ScriptedElement* a = Add("A", 1);
    ScriptedElement* b = Add("B", 2);
    std::vector<int> parities;
    a->onStep = [&](ScriptedElement&, float, BOOL) { parities.push_back(doc.GetStepParity()); };
    StartFixed(1.0);
    doc.Tick(0.01);
    ASSERT_EQ(a->steps.size(), 10u);
    EXPECT_EQ(b->steps.size(), 10u);
    for (float dt : a->steps) EXPECT_FLOAT_EQ(dt, 0.1f);
    EXPECT_EQ(parities.front(), 1);
    EXPECT_EQ(parities[1], 0);
    EXPECT_EQ(doc.GetSubStepCount(), 10);
    EXPECT_EQ(doc.GetTimeText().str(), "00:00:01");
    EXPECT_EQ(doc.GetDateText().str(), "01/01/1998");
    EXPECT_EQ(host.renders, 1);

    // Stopping and starting again keeps the clock.
    doc.OnStartStop();
    doc.Tick(0.01);
    EXPECT_EQ(a->steps.size(), 10u);
    doc.OnStartStop();
    doc.Tick(0.01);
    EXPECT_EQ(doc.GetTimeText().str(), "00:00:02");
}

TEST_F(TickFixture, RealTimeUsesTheSteadyClockAcrossLongPauses) {
    ScriptedElement* a = Add("A", 1);
    doc.SetMaxStep(10.0);
    doc.OnStartStop();  // real time is the default
    clock.Advance(500.0);  // longer than the 32-bit tick counter's wrap of 429.5 s
    doc.Tick(0.01);
    EXPECT_EQ(doc.GetTimeText().str(), "00:08:20");
    EXPECT_EQ(a->steps.size(), 50u);
    EXPECT_EQ(doc.GetElapsedText().str(), "00:08:20");
    clock.Advance(0.02);
    doc.Tick(0.01);
    EXPECT_EQ(a->steps.size(), 51u);
    EXPECT_FLOAT_EQ(a->steps.back(), 0.02f);
}

TEST_F(TickFixture, FixedStepsReadTheSteadyClockOnlyForTheTickStatisticsAndRealTimeCountsFromTheSwitch) {
    // Counts the steady-clock reads (a read can be slow on a virtual machine).
    struct CountingClock : fw::ManualClock {
        using fw::ManualClock::ManualClock;
        int reads = 0;
        double MonotonicSeconds() override {
            ++reads;
            return fw::ManualClock::MonotonicSeconds();
        }
    } counting{COleDateTime(2004, 9, 7, 10, 0, 0), 1000.0};
    fw::ScopedClock scopedCounting{counting};
    ScriptedElement* a = Add("A", 1);
    doc.SetMaxStep(10.0);
    StartFixed(0.1);
    counting.reads = 0;
    for (int i = 0; i < 22; ++i) {
        doc.Tick(0.01);
        counting.Advance(0.25);
    }
    // Two statistics periods of eleven ticks: a read where each starts and where it ends; the
    // ten waits of 250 ms between a period's ticks give 250 ms a tick.
    EXPECT_EQ(counting.reads, 4);
    EXPECT_EQ(doc.GetTickMilliseconds(), 250);
    EXPECT_EQ(a->steps.size(), 22u);

    // Switched to real time during the run: the first real-time tick counts the time since the
    // switch, not the time spent in fixed steps before it.
    counting.Advance(5.0);
    doc.OnRealTime();
    counting.Advance(0.25);
    doc.Tick(0.01);
    ASSERT_EQ(a->steps.size(), 23u);
    EXPECT_FLOAT_EQ(a->steps.back(), 0.25f);
    counting.Advance(0.5);
    doc.Tick(0.01);
    EXPECT_FLOAT_EQ(a->steps.back(), 0.5f);
}

TEST_F(TickFixture, StopWithErrorSkipsTheRestOfTheTickButDeletesTheQueuedElements) {
    ScriptedElement* a = Add("A", 1);
    ScriptedElement* b = Add("B", 2);
    bool cGone = false;
    ScriptedElement* c = Add("C", 3);
    c->destroyed = &cGone;
    a->onStep = [&](ScriptedElement&, float, BOOL) {
        doc.ScheduleDeletion(c);
        doc.StopWithError(0);
    };
    doc.SetMaxStep(0.1);
    StartFixed(0.3);
    doc.Tick(0.01);
    EXPECT_EQ(a->steps.size(), 1u);
    EXPECT_EQ(b->steps.size(), 0u);  // the rest of the pass and the other two sub-steps
    EXPECT_TRUE(cGone);
    EXPECT_FALSE(doc.IsRunning());
    EXPECT_EQ(doc.GetModelList().GetCount(), 2);
    doc.Tick(0.01);
    EXPECT_EQ(a->steps.size(), 1u);

    // Without the throw the tick runs to its end.
    a->onStep = [&](ScriptedElement&, float, BOOL) { doc.StopWithError(1); };
    doc.OnStartStop();
    doc.Tick(0.01);
    EXPECT_EQ(a->steps.size(), 4u);
    EXPECT_EQ(b->steps.size(), 3u);
    EXPECT_FALSE(doc.IsRunning());
    // Outside a tick nothing is thrown.
    doc.OnStartStop();
    EXPECT_NO_THROW(doc.StopWithError(0));
    EXPECT_FALSE(doc.IsRunning());
}

TEST_F(TickFixture, ElementsRemovedDuringAStepLeaveOnlyAfterTheSubSteps) {
    bool selfGone = false, otherGone = false, lockedGone = false;
    ScriptedElement* self = Add("SELF", 1);
    ScriptedElement* other = Add("OTHER", 2);
    ScriptedElement* locked = Add("LOCKED", 3);
    ScriptedElement* last = Add("LAST", 4);
    self->destroyed = &selfGone;
    other->destroyed = &otherGone;
    locked->destroyed = &lockedGone;
    locked->SetLocked(1);
    doc.SelectElement(self);
    doc.SelectElement(other);
    self->onStep = [&](ScriptedElement& me, float, BOOL) {
        if (me.steps.size() != 1) return;
        doc.ScheduleDeletion(&me);
        doc.RemoveElement(other, 0);
        doc.RemoveElement(locked, 0);
    };
    doc.SetMaxStep(0.1);
    StartFixed(0.3);
    doc.Tick(0.01);
    // Stepped in every sub-step, then removed.
    EXPECT_TRUE(selfGone);
    EXPECT_TRUE(otherGone);
    EXPECT_FALSE(lockedGone);  // a locked element stays
    EXPECT_EQ(last->steps.size(), 3u);
    EXPECT_EQ(doc.GetModelList().GetCount(), 2);
    EXPECT_EQ(doc.GetStepList().GetCount(), 2);
    EXPECT_EQ(doc.GetSelectedCount(), 0);
    EXPECT_EQ(doc.GetDeferredList().GetCount(), 0);
    EXPECT_EQ(doc.FindElementByName("SELF"), nullptr);
    EXPECT_EQ(doc.FindElementByName("OTHER"), nullptr);
}

TEST_F(TickFixture, AnElementTakenOffTheStepListDuringAStepIsNotSteppedAgain) {
    ScriptedElement* a = Add("A", 1);
    ScriptedElement* b = Add("B", 2);
    ScriptedElement* c = Add("C", 3);
    a->onStep = [&](ScriptedElement& me, float, BOOL) {
        if (me.steps.size() == 1) doc.UnregisterElement(b);  // the entry fetched next
    };
    StartFixed(0.05);
    doc.Tick(0.01);
    EXPECT_EQ(b->steps.size(), 0u);
    EXPECT_EQ(c->steps.size(), 1u);
    delete b;
}

TEST_F(TickFixture, TheRunStopsWhenItsLengthHasPassed) {
    ScriptedElement* a = Add("A", 1);
    host.hasBar = true;
    host.barRunLength = 10;
    host.barFixedStep = 0.05;
    doc.OnFixedInterval();
    doc.OnStartStop();
    EXPECT_EQ(doc.GetRunLength(), 10);
    int ticks = 0;
    while (doc.IsRunning() && ticks < 1000) {
        doc.Tick(0.01);
        ++ticks;
    }
    EXPECT_GE(a->steps.size(), 200u);
    EXPECT_LE(a->steps.size(), 201u);
    EXPECT_EQ(size_t(ticks), a->steps.size() + 1);  // the stopping tick steps nothing
    EXPECT_EQ(doc.GetElapsedRunSpan().m_span, 0.0);

    // Run length 0 never stops by itself.
    host.barRunLength = 0;
    doc.OnStartStop();
    for (int i = 0; i < 400; ++i) doc.Tick(0.01);
    EXPECT_TRUE(doc.IsRunning());
}

TEST_F(TickFixture, ThePeriodicLogLineCollectsTheFieldsOfItsTick) {
    ScratchDir scratch;
    doc.GetLogFiles().Open("", "model", FALSE);
    ScriptedElement* a = Add("A", 1);
    std::vector<BOOL> flags;
    a->onStep = [&](ScriptedElement&, float, BOOL logFlag) {
        flags.push_back(logFlag);
        if (logFlag) doc.AppendLogField("7");
    };
    doc.SetLogging(TRUE, 1.0f);
    doc.SetMaxStep(1.0);
    StartFixed(0.5);
    doc.Tick(0.01);
    EXPECT_TRUE(ReadLogLines("model.log").empty());
    doc.Tick(0.01);
    EXPECT_EQ(ReadLogLines("model.log"), (std::vector<std::string>{"I 10:00:00 ,,7,"}));
    EXPECT_EQ(host.messages.back(), ",,7,");
    EXPECT_EQ(flags, (std::vector<BOOL>{FALSE, TRUE}));
    doc.GetLogFiles().Close();
}

TEST_F(TickFixture, RedrawsArePacedByTheAnimationAndTheRedrawInterval) {
    doc.Tick(0.01);  // stopped: the views are still drawn
    EXPECT_EQ(host.renders, 1);
    doc.OnAnimation();
    doc.Tick(0.01);
    EXPECT_EQ(host.renders, 1);
    doc.OnAnimation();
    doc.OnRedrawInterval();
    doc.SetRedrawInterval(2.0f);
    StartFixed(1.0);
    for (int i = 0; i < 8; ++i) doc.Tick(0.01);
    EXPECT_EQ(host.renders, 1 + 2);  // every fourth tick: the accumulator must pass 2 s
}

namespace {
// Loads with the class names Reset looks for.
const CRuntimeClass kBoxClass = {"CGLBox", int(sizeof(ScriptedElement)), 0xFFFFu, nullptr,
                                 RUNTIME_CLASS(CGLElement)};
const CRuntimeClass kPalletClass = {"CGLPallet", int(sizeof(ScriptedElement)), 0xFFFFu, nullptr,
                                    RUNTIME_CLASS(CGLElement)};
class TestBox : public ScriptedElement {
public:
    using ScriptedElement::ScriptedElement;
    const CRuntimeClass* GetRuntimeClass() const override { return &kBoxClass; }
};
class TestPallet : public ScriptedElement {
public:
    using ScriptedElement::ScriptedElement;
    const CRuntimeClass* GetRuntimeClass() const override { return &kPalletClass; }
};
} // namespace

TEST_F(TickFixture, ResetRewindsTheClockResetsEveryElementAndRemovesTheRunsLoads) {
    ScriptedElement* carrier = Add("CARRIER", 1);
    auto* boxOnCarrier = new TestBox("BOX_00002", 2);
    auto* looseBox = new TestBox("BOX_00003", 3);
    auto* keptBox = new TestBox("BOX_00004", 4);
    auto* carriedPallet = new TestPallet("PALLET_00005", 5);
    auto* loosePallet = new TestPallet("PALLET_00006", 6);
    for (CGLElement* e : {(CGLElement*)boxOnCarrier, (CGLElement*)looseBox, (CGLElement*)keptBox,
                          (CGLElement*)carriedPallet, (CGLElement*)loosePallet})
        doc.AddElement(e, TRUE);
    boxOnCarrier->SetParent(carrier);
    carriedPallet->SetParent(carrier);
    keptBox->SetFlags(0x100);
    doc.SelectElement(carrier);
    doc.SelectElement(looseBox);

    StartFixed(1.0);
    doc.Tick(0.01);
    doc.OnStartStop();
    doc.OnReset();

    EXPECT_EQ(doc.GetTimeText().str(), "00:00:00");
    EXPECT_EQ(doc.GetStepParity(), 0);
    EXPECT_EQ(carrier->resets, 1);
    EXPECT_FALSE(carrier->IsSelected());
    EXPECT_EQ(doc.GetSelectedCount(), 0);
    EXPECT_EQ(loosePallet->resets, 1);
    CObList expected;
    expected.AddTail(carrier);
    expected.AddTail(keptBox);
    expected.AddTail(loosePallet);
    ASSERT_EQ(doc.GetModelList().GetCount(), 3);
    POSITION pos = doc.GetModelList().GetHeadPosition();
    for (CObject* o : expected) EXPECT_EQ(doc.GetModelList().GetNext(pos), o);
    EXPECT_EQ(host.resets, 1);
}

TEST_F(TickFixture, TheStepOrderSurvivesManyRemovals) {
    std::vector<ScriptedElement*> all;
    std::vector<std::string> order;
    for (int i = 0; i < 8; ++i) {
        CString name;
        name.Format("E%d", i);
        all.push_back(Add(name, i + 1));
        all.back()->onStep = [&order](ScriptedElement& me, float, BOOL) { order.push_back(me.GetName().str()); };
    }
    // Half of them leave while the run is stopped, one more during a step.
    for (int i : {1, 2, 4, 6}) doc.RemoveElement(all[size_t(i)], 0);
    all[0]->onStep = [&](ScriptedElement& me, float, BOOL) {
        order.push_back(me.GetName().str());
        doc.UnregisterElement(all[3]);
    };
    StartFixed(0.05);
    doc.Tick(0.01);
    doc.Tick(0.01);
    EXPECT_EQ(order, (std::vector<std::string>{"E0", "E5", "E7", "E0", "E5", "E7"}));
    auto* late = Add("LATE", 99);
    doc.Tick(0.01);
    EXPECT_EQ(late->steps.size(), 1u);
    EXPECT_EQ(doc.GetStepList().GetCount(), 4);
    delete all[3];
}

namespace {
// An element that falls asleep at the end of each step while told to.
class Sleeper : public ScriptedElement {
public:
    using ScriptedElement::ScriptedElement;
    bool sleepy = true;
    BOOL UpdateStep(float dt, BOOL logFlag, CGLElement* source) override {
        ScriptedElement::UpdateStep(dt, logFlag, source);
        if (sleepy) FallAsleep();
        return 1;
    }
};
} // namespace

TEST_F(TickFixture, APassStepsTheAwakeInSlotOrderAcrossManyElementsAndThoseWokenOrAddedAheadOfIt) {
    // More elements than one word of the pass's awake set holds, most of them asleep.
    std::vector<Sleeper*> all;
    std::vector<int> order;
    for (int i = 0; i < 150; ++i) {
        auto* e = new Sleeper(("S" + std::to_string(i)).c_str(), i + 1);
        e->onStep = [&order, i](ScriptedElement&, float, BOOL) { order.push_back(i); };
        doc.AddElement(e, TRUE);
        all.push_back(e);
    }
    all[70]->sleepy = false;
    StartFixed(0.05);
    doc.Tick(0.01);  // everyone steps once; all but 70 fall asleep
    EXPECT_EQ(order.size(), 150u);
    EXPECT_EQ(doc.CountSleepingElements(), 149);

    // In the next pass, 70 wakes one element behind it and one ahead of it, and adds one.
    Sleeper* late = nullptr;
    all[70]->onStep = [&](ScriptedElement&, float, BOOL) {
        order.push_back(70);
        if (late) return;
        all[3]->WakeUp();
        all[140]->WakeUp();
        late = new Sleeper("LATE", 999);
        late->onStep = [&order](ScriptedElement&, float, BOOL) { order.push_back(999); };
        doc.AddElement(late, TRUE);
    };
    order.clear();
    doc.Tick(0.01);
    EXPECT_EQ(order, (std::vector<int>{70, 140, 999}));
    order.clear();
    doc.Tick(0.01);
    EXPECT_EQ(order, (std::vector<int>{3, 70}));  // the one behind waited for this pass
    EXPECT_EQ(doc.CountSleepingElements(), 150);

    // Removals and the closing of gaps keep the awake set in step with the slots.
    for (int i = 0; i < 120; ++i) doc.RemoveElement(all[size_t(i)], 0);
    all[145]->sleepy = false;
    all[145]->WakeUp();
    order.clear();
    doc.Tick(0.01);
    doc.Tick(0.01);
    EXPECT_EQ(order, (std::vector<int>{145, 145}));
}

TEST_F(TickFixture, TheNextStepParityOfAnElementIsTheSameWhateverSlotItIsSaidToHaveBeenSeenIn) {
    // Asked from the step of the middle element: the ones behind the cursor step next in the
    // following pass, the ones ahead of it in this one. A slot that does not hold the element
    // (another's, an empty one, none, past the end, or its own from before the gaps were closed)
    // must not change the answer.
    std::vector<ScriptedElement*> all;
    for (int i = 0; i < 12; ++i) all.push_back(Add(("P" + std::to_string(i)).c_str(), i + 1));
    for (int i : {1, 4, 5}) doc.RemoveElement(all[size_t(i)], 0);
    std::vector<ScriptedElement*> kept;
    for (int i = 0; i < 12; ++i)
        if (i != 1 && i != 4 && i != 5) kept.push_back(all[size_t(i)]);
    int asked = 0;
    ScriptedElement* middle = kept[4];
    middle->onStep = [&](ScriptedElement&, float, BOOL) {
        const int now = doc.GetStepParity();
        for (size_t k = 0; k < kept.size(); ++k) {
            const int expected = k <= 4 ? 1 - now : now;
            ASSERT_EQ(doc.NextStepParityFor(kept[k]), expected) << k;
            for (int seen = -1; seen < 16; ++seen) {
                ASSERT_EQ(doc.NextStepParityFor(kept[k], seen), expected) << k << " seen in " << seen;
                ++asked;
            }
        }
    };
    StartFixed(0.05);
    doc.Tick(0.01);
    ASSERT_GE(middle->steps.size(), 1u);
    EXPECT_EQ(asked, int(kept.size()) * 17 * int(middle->steps.size()));
    // Outside the passes every element steps next in the pass to come.
    for (ScriptedElement* e : kept)
        for (int seen : {-1, 0, 3, 40}) EXPECT_EQ(doc.NextStepParityFor(e, seen), doc.GetStepParity());
}

namespace {
// An element that sleeps after every step, and counts the passes its wakes replay.
class Idler : public ScriptedElement {
public:
    using ScriptedElement::ScriptedElement;
    long long replayed = 0;
    BOOL UpdateStep(float dt, BOOL logFlag, CGLElement* source) override {
        ScriptedElement::UpdateStep(dt, logFlag, source);
        FallAsleep();
        return 1;
    }
    void CatchUpIdleSteps(float, long long passes) override { replayed += passes; }
    bool Give(long long passes) { return SleepOnFor(passes); }
};
} // namespace

TEST_F(TickFixture, AnElementGivenWorkAsleepReplaysTheNextStepsOfItsSlotAndStepsInTheOneAfter) {
    // Given three steps of work from the middle element's step: the one ahead of it has its first
    // of them in that pass, the one behind it in the next. The slots were moved (gaps closed) after
    // they fell asleep, so the slots they fell asleep in are no longer theirs.
    std::vector<ScriptedElement*> fillers;
    for (int i = 0; i < 8; ++i) fillers.push_back(Add(("F" + std::to_string(i)).c_str(), 10 + i));
    auto* behind = new Idler("BEHIND", 1);
    doc.AddElement(behind, TRUE);
    ScriptedElement* giver = Add("GIVER", 2);
    auto* ahead = new Idler("AHEAD", 3);
    doc.AddElement(ahead, TRUE);
    EXPECT_FALSE(behind->Give(3));  // no pass runs
    StartFixed(0.05);
    doc.Tick(0.01);  // pass 0: both fall asleep
    for (ScriptedElement* f : fillers) doc.RemoveElement(f, 0);
    doc.Tick(0.01);  // pass 1, after which the gaps close
    behind->steps.clear();
    ahead->steps.clear();
    int gives = 0;
    giver->onStep = [&](ScriptedElement&, float, BOOL) {
        if (gives++) return;
        EXPECT_TRUE(behind->Give(3));
        EXPECT_TRUE(ahead->Give(3));
        EXPECT_FALSE(ahead->Give(3));  // it has its timer
        EXPECT_FALSE(giver->IsAsleep());
    };
    struct Seen {
        size_t behindSteps, aheadSteps;
        long long behindReplayed, aheadReplayed;
    };
    std::vector<Seen> seen;
    for (int pass = 2; pass <= 7; ++pass) {
        doc.Tick(0.01);
        seen.push_back({behind->steps.size(), ahead->steps.size(), behind->replayed, ahead->replayed});
    }
    // Passes 2..7: the one ahead replays passes 2-4 and steps in 5, the one behind replays 3-5
    // and steps in 6.
    const std::vector<std::vector<long long>> expected{
        {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 1, 0, 3}, {1, 1, 3, 3}, {1, 1, 3, 3}};
    ASSERT_EQ(seen.size(), expected.size());
    for (size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ((std::vector<long long>{(long long)seen[i].behindSteps, (long long)seen[i].aheadSteps,
                                          seen[i].behindReplayed, seen[i].aheadReplayed}),
                  expected[i])
            << "pass " << i + 2;
    }
    EXPECT_FALSE(giver->IsAsleep());
    doc.SetKeepDevicesAwake(TRUE);
    EXPECT_FALSE(behind->IsAsleep());
}

namespace {
// On its removal, queues another element for deletion.

class ChainedRemoval : public ScriptedElement {
public:
    using ScriptedElement::ScriptedElement;
    CGLElement* next = nullptr;
    void DetachFromControlLinks() override {
        if (next) GetDocument()->ScheduleDeletion(next);
    }
};
} // namespace

TEST_F(TickFixture, DeletionsQueuedByDeletionsAreDoneInTheSameTick) {
    bool firstGone = false, secondGone = false;
    auto* first = new ChainedRemoval("FIRST", 1);
    first->destroyed = &firstGone;
    doc.AddElement(first, TRUE);
    ScriptedElement* second = Add("SECOND", 2);
    second->destroyed = &secondGone;
    first->next = second;
    first->onStep = [&](ScriptedElement& me, float, BOOL) { doc.ScheduleDeletion(&me); };
    StartFixed(0.05);
    doc.Tick(0.01);
    EXPECT_TRUE(firstGone);
    EXPECT_TRUE(secondGone);
    EXPECT_EQ(doc.GetDeferredList().GetCount(), 0);
}

// A long tick leaves a sink holding every load it took out: the end of the tick removes them all,
// each leaving its carrier's list at its place, in a time that grows with their number (not with
// its square: 80000 loads once took eleven seconds here, under the sanitizers), whether the loads
// leave oldest or newest first or lie spread among loads that stay (a sink takes its newest load
// out at each interval while more arrive behind it). The loads that stay keep their order. The
// time is compared with that of a quarter as many loads measured just before, so a slow or busy
// machine does not decide it: four times the loads take about four times as long, where a square
// would take sixteen. The time is the test thread's processor time (a busy machine makes it wait,
// not work longer), and a pair that comes out slow is measured again: a square is slow every time.
TEST_F(TickFixture, ATickRemovesTheManyLoadsOfOneCarrierInLinearTime) {
    constexpr int kLoads = 80000;
    enum class Leaving { OldestFirst, NewestFirst, EveryOtherAmongStaying };
    int sinks = 0;
    int stayingInAll = 0;
    auto removeFromOneSink = [&](Leaving order, int count) {
        const int n = ++sinks;
        ScriptedElement* sink = Add(FormatString("SINK%d", n).c_str(), n);
        std::vector<ScriptedElement*> loads, staying;
        for (int i = 0; i < count; ++i) {
            auto* load = new ScriptedElement(FormatString("PALLET_%d_%05d", n, i).c_str(), 100 + i + n * kLoads);
            load->steppable = false;
            doc.AddElement(load, TRUE);
            load->SetParent(sink);
            sink->GetChildList()->AddTail(load);
            if (order == Leaving::EveryOtherAmongStaying && i % 2 == 1) staying.push_back(load);
            else loads.push_back(load);
        }
        if (order == Leaving::NewestFirst) std::reverse(loads.begin(), loads.end());
        sink->onStep = [&](ScriptedElement&, float, BOOL) {
            for (ScriptedElement* load : loads) doc.ScheduleDeletion(load);
            loads.clear();
        };
        if (n == 1) StartFixed(0.05);
        const auto started = ThreadProcessorTime();
        doc.Tick(0.01);
        const auto took = ThreadProcessorTime() - started;
        std::vector<CObject*> left;
        for (CObject* o : *sink->GetChildList()) left.push_back(o);
        EXPECT_TRUE(std::equal(left.begin(), left.end(), staying.begin(), staying.end())) << n;
        for (ScriptedElement* load : staying) EXPECT_EQ(load->GetParent(), sink);
        sink->onStep = nullptr;
        stayingInAll += static_cast<int>(staying.size());
        return took;
    };
    constexpr int kPairs = 3;
    for (const Leaving order : {Leaving::OldestFirst, Leaving::NewestFirst, Leaving::EveryOtherAmongStaying}) {
        std::vector<std::string> slow;
        for (int pair = 0; pair < kPairs; ++pair) {
            const auto quarter = removeFromOneSink(order, kLoads / 4);
            const auto whole = removeFromOneSink(order, kLoads);
            if (whole < quarter * 8 + std::chrono::milliseconds(200)) break;
            slow.push_back(FormatString("sink %d: %lld ms, a quarter as many %lld ms", sinks,
                                        (long long)std::chrono::duration_cast<std::chrono::milliseconds>(whole).count(),
                                        (long long)std::chrono::duration_cast<std::chrono::milliseconds>(quarter).count())
                               .str());
        }
        EXPECT_LT(slow.size(), size_t(kPairs)) << ::testing::PrintToString(slow);
    }
    EXPECT_EQ(doc.GetModelList().GetCount(), sinks + stayingInAll);
}

namespace {
// On its removal, does what it is given (to its carrier's list, say).
class HookedRemoval : public ScriptedElement {
public:
    using ScriptedElement::ScriptedElement;
    std::function<void()> onDetach;
    void DetachFromControlLinks() override {
        if (onDetach) onDetach();
    }
};
} // namespace

// The places of leaving loads are not trusted once something else changed their carrier's list in
// the round: the first load's removal takes a later leaving load off the list and puts a new one at
// its head; every load still leaves, the new one stays, and no removal touches a node let go.
TEST_F(TickFixture, LoadsLeaveTheirCarrierRightlyWhenTheListChangesDuringTheRound) {
    ScriptedElement* sink = Add("SINK", 1);
    std::vector<ScriptedElement*> loads;
    for (int i = 0; i < 40; ++i) {
        auto* load = new HookedRemoval(FormatString("PALLET_%02d", i).c_str(), 10 + i);
        load->steppable = false;
        doc.AddElement(load, TRUE);
        load->SetParent(sink);
        sink->GetChildList()->AddTail(load);
        loads.push_back(load);
    }
    ScriptedElement* newcomer = Add("NEWCOMER", 2);
    newcomer->steppable = false;
    static_cast<HookedRemoval*>(loads[0])->onDetach = [&] {
        newcomer->SetParent(sink);
        sink->GetChildList()->AddHead(newcomer);
        sink->GetChildList()->RemoveValue(loads[20]);
    };
    sink->onStep = [&](ScriptedElement&, float, BOOL) {
        for (ScriptedElement* load : loads) doc.ScheduleDeletion(load);
        sink->onStep = nullptr;
    };
    StartFixed(0.05);
    doc.Tick(0.01);
    ASSERT_EQ(sink->GetChildList()->GetCount(), 1);
    EXPECT_EQ(sink->GetChildList()->GetHead(), newcomer);
    EXPECT_EQ(doc.GetModelList().GetCount(), 2);
}

TEST_F(TickFixture, ADeviceThatStopsTheRunFromItsResetDoesNotEndTheReset) {
    ScriptedElement* first = Add("FIRST", 1);
    ScriptedElement* failing = Add("FAILING", 2);
    ScriptedElement* last = Add("LAST", 3);
    failing->onReset = [this](ScriptedElement&) {
        doc.LogInfo("FAILING cannot be reset");
        doc.StopWithError(0);
    };
    StartFixed(0.1);
    ASSERT_NO_THROW(doc.OnReset());
    EXPECT_FALSE(doc.IsRunning());
    for (ScriptedElement* e : {first, failing, last}) EXPECT_EQ(e->resets, 1) << e->GetName().str();
    EXPECT_EQ(std::count(host.messages.begin(), host.messages.end(), "FAILING cannot be reset"), 1);
    EXPECT_EQ(host.resets, 1);
    // The next run's steps can still be ended by an error.
    failing->onStep = [this](ScriptedElement&, float, BOOL) { doc.StopWithError(0); };
    doc.OnStartStop();
    doc.Tick(0.01);
    EXPECT_FALSE(doc.IsRunning());
    EXPECT_EQ(last->steps.size(), 0u);
}

TEST_F(TickFixture, ResetEmptiesTheInstructionListVariables) {
    auto* variable = new CVarnameToTypeAndValue;
    variable->m_strName = "%COUNT";
    variable->m_strValue = "3";
    doc.GetParametersOfILM()->GetVariables().AddTail(variable);
    doc.OnReset();
    EXPECT_EQ(doc.GetParametersOfILM()->GetVariables().GetCount(), 0);
}

TEST_F(TickFixture, TheClockTextsReadAsTheClockWhenShownAndSaved) {
    Add("A", 1);
    StartFixed(0.05);
    for (int i = 0; i < 20 * 3661; ++i) doc.Tick(0.01);
    clock.Advance(5.0);
    doc.Tick(0.01);
    EXPECT_EQ(doc.GetTimeText().str(), "01:01:01");
    EXPECT_EQ(doc.GetDateText().str(), "01/01/1998");
    EXPECT_EQ(doc.GetElapsedText().str(), "00:00:05");
    for (int i = 0; i < 19; ++i) doc.Tick(0.01);
    doc.OnStartStop();
    // The saved texts are those of the clock now, not of the last time they were shown.
    CKorvexDoc back;
    ASSERT_TRUE(back.LoadFromBytes(doc.SaveToBytes()));
    EXPECT_EQ(back.GetTimeText().str(), "01:01:02");
    EXPECT_EQ(back.GetElapsedText().str(), "00:00:05");
}

TEST_F(TickFixture, StoppingARunWritesOutItsLogLines) {
    ScratchDir scratch;
    doc.GetLogFiles().Open("", "model", FALSE);
    ScriptedElement* a = Add("A", 1);
    a->onStep = [&](ScriptedElement& e, float, BOOL) { doc.LogElementEvent(0, 1, &e, "step"); };
    StartFixed(0.5);
    doc.Tick(0.01);
    doc.OnStartStop();
    const std::string path = doc.GetLogFiles().GetEventLog()->GetPath().str();
    EXPECT_NE(ReadBytes(path).find(",ARRIVE,A,step\r\n"), std::string::npos);  // read with the log still open
    doc.GetLogFiles().Close();
}

// The deletion queue holds each element once however long it grows, lets go of an element
// removed at once, and the tick deletes what it holds, each element once.
TEST_F(TickFixture, TheDeletionQueueHoldsEachElementOnceAtAnySize) {
    StartFixed(0.1);
    int number = 0;
    for (int count : {3, 40}) {
        SCOPED_TRACE(count);
        std::vector<ScriptedElement*> elements;
        std::unique_ptr<bool[]> gone(new bool[size_t(count)]());
        for (int i = 0; i < count; ++i) {
            ++number;
            elements.push_back(Add(FormatString("Q_%05d", number), number));
            elements.back()->destroyed = &gone[size_t(i)];
        }
        for (int round = 0; round < 2; ++round)
            for (ScriptedElement* e : elements) doc.ScheduleDeletion(e);
        EXPECT_EQ(doc.GetDeferredList().GetCount(), count);
        doc.RemoveElement(elements[1], 0);
        EXPECT_TRUE(gone[1]);
        EXPECT_EQ(doc.GetDeferredList().GetCount(), count - 1);
        EXPECT_EQ(doc.GetDeferredList().Find(elements[1]), nullptr);
        doc.ScheduleDeletion(elements[0]);
        EXPECT_EQ(doc.GetDeferredList().GetCount(), count - 1);

        doc.Tick(0.01);
        for (int i = 0; i < count; ++i) EXPECT_TRUE(gone[size_t(i)]) << i;
        EXPECT_TRUE(doc.GetDeferredList().IsEmpty());
        EXPECT_EQ(doc.GetModelList().GetCount(), 0);
    }
}

TEST_F(TickFixture, AFileIsLookedAtOncePerPassAndEveryTimeOutsideThePasses) {
    ScratchDir dir;
    const std::string path = dir.file("script.dat");
    std::vector<std::string> answers;
    ScriptedElement* a = Add("A", 1);
    ScriptedElement* b = Add("B", 2);
    a->onStep = [&](ScriptedElement&, float, BOOL) {
        answers.push_back(doc.IsRegularFileThisPass(path.c_str()) ? "A:yes" : "A:no");
    };
    b->onStep = [&](ScriptedElement&, float, BOOL) {
        // The file goes within the pass: the pass keeps the first answer, the next one sees it.
        std::remove(path.c_str());
        answers.push_back(doc.IsRegularFileThisPass(path.c_str()) ? "B:yes" : "B:no");
    };
    {
        std::FILE* f = std::fopen(path.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fclose(f);
    }
    doc.SetMaxStep(0.1);
    StartFixed(0.2);
    doc.Tick(0.01);
    EXPECT_EQ(answers, (std::vector<std::string>{"A:yes", "B:yes", "A:no", "B:no"}));
    {
        std::FILE* f = std::fopen(path.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fclose(f);
    }
    EXPECT_TRUE(doc.IsRegularFileThisPass(path.c_str())) << "outside a pass the file is looked at";
    std::remove(path.c_str());
    EXPECT_FALSE(doc.IsRegularFileThisPass(path.c_str()));
    EXPECT_FALSE(doc.IsRegularFileThisPass(dir.path().string().c_str())) << "a folder is no file";
}
