// The sections' lifts and cars timed in small sub-steps with round heights and speeds, so every
// phase ends on a known sub-step; a car section read back mid-return; and the parent's name
// written as a value.
#include <gtest/gtest.h>

#include <algorithm>

#include "devices/conveyors/sections/GLInputSection.h"
#include "devices/conveyors/sections/GLOutputSection.h"
#include "devices/conveyors/sections/InOutSectionTestSupport.h"
#include "core/MessageValue.h"
#include "fw/Archive.h"

namespace {

using IS = CGLInputSection;
using OS = CGLOutputSection;

// One sixteenth is exact in binary, so summed sub-steps gather no rounding error and the tests can
// compare carriage positions with ==. Sixteen sub-steps make one second.
constexpr float kSubStep = 0.0625f;

// A next device that always has room.
class OpenReceiver : public CGLElement {
public:
    bool IsSteppable() override { return false; }
    float GetEntrySpace(CGLElement*, CGLElement*) override { return 5.0f; }
    // Becoming the load's parent completes the hand-over; the count lets a test see in which
    // sub-step the load left the section.
    BOOL AcceptLoad(CGLElement* load) override {
        load->SetParent(this);
        ++taken;
        return 1;
    }
    int taken = 0;
};

class SectionTimingTest : public InOutSectionFixture {
protected:
    void SetUp() override {
        InOutSectionFixture::SetUp();
        car = Add(new WaitingCarrier, "CAR");
        // This must be the name Input() gives its section.
        car->waitingFor = "INPUT_00001";
        next = Add(new OpenReceiver, "NEXT");
    }
    // Lift from 0.0 to 0.5, up at 0.25 m/s, down at 0.125 m/s, one second of process time.
    template <class Section>
    void Configure(Section* s, int action) {
        s->SetAction(action);
        s->SetLiftDownMin(0.0f);
        s->SetLiftUpMax(0.5f);
        s->SetAnimationSpeed1(0.25f);
        s->SetAnimationSpeed2(0.125f);
        s->SetProcessTime(1.0f);
        // Reset comes last because it places the carriage from the heights set above: an output
        // lift then starts at 0.5, as its test checks before any load arrives.
        s->Reset();
    }
    IS* Input() {
        auto* s = Add(new IS(0.0f, 0.0f, 0.0f, "INPUT_00001", 1, &doc, car), "INPUT_00001");
        Configure(s, 1);
        return s;
    }
    OS* Output() {
        auto* s = Add(new OS(0.0f, 0.0f, 0.0f, "OUTPUT_00001", 1, &doc, car), "OUTPUT_00001");
        s->SetNextDevice(next);
        Configure(s, 1);
        return s;
    }

    WaitingCarrier* car = nullptr;
    OpenReceiver* next = nullptr;
};

}  // namespace

TEST_F(SectionTimingTest, AnInputLiftRaisesForTwoSecondsHoldsForOneAndLowersForFour) {
    IS* s = Input();
    ASSERT_TRUE(s->AcceptLoad(NewLoad("BOX")));
    int raisedAt = 0, handedAt = 0, idleAt = 0;
    // 128 sub-steps are 8 s, one more than the cycle needs, so a stuck lift ends the loop with
    // idleAt still 0 and fails the expectations instead of hanging.
    for (int step = 1; step <= 128 && !idleAt; ++step) {
        s->UpdateStep(kSubStep, FALSE, nullptr);
        // At 0.25 m/s a sub-step moves the lift 1/64 m, so 32 of them reach 0.5 exactly. The
        // !raisedAt guard keeps the first hit, as the lift rests at this height during the hold.
        if (!raisedAt && s->GetCarriagePosition() == 0.5f) raisedAt = step;
        if (!handedAt && !car->taken.empty()) handedAt = step;
        // Idle counts only after the hand-over, so the section cannot be taken for finished while
        // it still has the load.
        if (handedAt && s->GetPhaseId() == IS::kIdle) idleAt = step;
    }
    // The counts add up: 32 sub-steps up, 16 of process time make 48, and 0.5 m down at 0.125 m/s
    // takes 64 more, which makes 112.
    EXPECT_EQ(raisedAt, 32);   // 2.0 s
    EXPECT_EQ(handedAt, 48);   // 3.0 s
    EXPECT_EQ(idleAt, 112);    // 7.0 s
    EXPECT_FLOAT_EQ(s->GetCarriagePosition(), 0.0f);
}

TEST_F(SectionTimingTest, OneLongSubStepCarriesItsLeftoverIntoTheHold) {
    IS* s = Input();
    ASSERT_TRUE(s->AcceptLoad(NewLoad("BOX")));
    // The lift needs 2.0 s of these 2.5 s. The other 0.5 s must show on the hold timer, and as
    // that is less than the 1 s of process time, the car has no load yet.
    s->UpdateStep(2.5f, FALSE, nullptr);
    EXPECT_EQ(s->GetPhaseId(), IS::kHold);
    EXPECT_FLOAT_EQ(s->GetCarriagePosition(), 0.5f);
    EXPECT_FLOAT_EQ(s->GetTimerElapsed(), 0.5f);
    EXPECT_TRUE(car->taken.empty());
}

TEST_F(SectionTimingTest, AnOutputLiftLowersForFourSecondsReleasesAfterOneAndRisesForTwo) {
    OS* s = Output();
    EXPECT_FLOAT_EQ(s->GetCarriagePosition(), 0.5f);
    ASSERT_TRUE(s->AcceptLoad(NewLoad("BOX")));
    int loweredAt = 0, goneAt = 0, idleAt = 0;
    for (int step = 1; step <= 128 && !idleAt; ++step) {
        s->UpdateStep(kSubStep, FALSE, nullptr);
        // The output lift runs the other way round: it starts at the top and goes down at 1/128 m
        // per sub-step, 64 in all. The hold brings the count to 80 and the 32 sub-steps up to 112.
        if (!loweredAt && s->GetCarriagePosition() == 0.0f) loweredAt = step;
        if (!goneAt && next->taken) goneAt = step;
        if (goneAt && s->GetPhaseId() == OS::kLiftIdle) idleAt = step;
    }
    EXPECT_EQ(loweredAt, 64);  // 4.0 s
    EXPECT_EQ(goneAt, 80);     // 5.0 s
    EXPECT_EQ(idleAt, 112);    // 7.0 s
    EXPECT_FLOAT_EQ(s->GetCarriagePosition(), 0.5f);
}

TEST_F(SectionTimingTest, ACarInputSectionCarriesTheLoadToTheEndOfItsRailInEightSeconds) {
    auto* s = Add(new IS(0.0f, 0.0f, 0.0f, "INPUT_00001", 1, &doc, car), "INPUT_00001");
    s->SetAction(2);
    s->SetLiftDownMin(0.0f);  // reset places the mechanism at the lift-down height
    // The car's travel is the bar length less the section's length: 3.3 - 1.3 = 2.0 m. At 0.25 m/s
    // that takes 8 s, or 128 sub-steps.
    s->SetBarLength(3.3f);
    s->SetLength(1.3f);
    s->SetAnimationSpeed1(0.25f);
    s->Reset();
    car->stopped = 0;
    ASSERT_TRUE(s->AcceptLoad(NewLoad("BOX")));
    int outAt = 0;
    for (int step = 1; step <= 160 && !outAt; ++step) {
        s->UpdateStep(kSubStep, FALSE, nullptr);
        if (s->GetPhaseId() == IS::kHold) outAt = step;
    }
    EXPECT_EQ(outAt, 128);  // 8.0 s
    EXPECT_FLOAT_EQ(s->GetCarriagePosition(), 2.0f);
}

TEST_F(SectionTimingTest, ACarOutputSectionReadBackReleasingWithoutALoadGoesHomeAndRunsOn) {
    OS written;
    written.SetDocument(&doc);
    written.SetAction(2);
    written.SetCarriagePosition(1.0f);
    // Release with no load on the section is the state under test: after reading, one sub-step
    // must move the phase on to the return instead of waiting for a load to hand over.
    written.SetPhaseById(OS::kCarRelease);
    CArchive out;
    out.m_pDocument = &doc;
    written.Serialize(out);
    CArchive in(out.TakeBuffer());
    in.m_pDocument = &doc;
    OS read;
    read.Serialize(in);
    read.SetDocument(&doc);
    EXPECT_EQ(read.GetPhaseId(), OS::kCarRelease);
    read.UpdateStep(kSubStep, FALSE, nullptr);
    EXPECT_EQ(read.GetPhaseId(), OS::kCarBack);
    // The return speed is not set here, so the loop allows up to 200 sub-steps, 12.5 s, for the
    // 1.0 m home and stops as soon as the phase is idle.
    for (int i = 0; i < 200 && read.GetPhaseId() != OS::kCarIdle; ++i) read.UpdateStep(kSubStep, FALSE, nullptr);
    EXPECT_EQ(read.GetPhaseId(), OS::kCarIdle);
    EXPECT_FLOAT_EQ(read.GetCarriagePosition(), 0.0f);
    // The run goes on: the next load is carried out.
    ASSERT_TRUE(read.AcceptLoad(NewLoad("BOX")));
    EXPECT_EQ(read.GetPhaseId(), OS::kCarOut);
}

TEST_F(SectionTimingTest, WithoutAnActionAStoredPhaseIsNotStepped) {
    OS* s = Output();
    s->SetAction(0);
    s->SetCarriagePosition(0.25f);
    s->SetPhaseById(OS::kLiftRelease);
    // Sixteen sub-steps are the whole process time of 1 s, long enough for a stepped release phase
    // to change or the carriage to leave 0.25.
    for (int i = 0; i < 16; ++i) s->UpdateStep(kSubStep, FALSE, nullptr);
    EXPECT_EQ(s->GetPhaseId(), OS::kLiftRelease);
    EXPECT_FLOAT_EQ(s->GetCarriagePosition(), 0.25f);
}

TEST_F(SectionTimingTest, TheParentsNameWrittenAsAValueRefusesANameInUse) {
    IS* s = Input();
    auto* other = Add(new WaitingCarrier, "TAKEN");
    // Numbered as the document numbers what a planner adds.
    car->SetElementNumberOnly(1);
    other->SetElementNumberOnly(2);
    s->SetElementNumberOnly(3);
    next->SetElementNumberOnly(4);
    CMessageValue taken;
    taken.SetString("TAKEN");
    // Writing ParentDeviceName renames the present parent; it does not choose another one. TAKEN
    // belongs to another element, so both must still be found under their old names.
    s->SetValueByName("ParentDeviceName", taken);
    EXPECT_EQ(car->GetName(), CString("CAR"));
    EXPECT_EQ(doc.FindElementByName("CAR"), car);
    EXPECT_EQ(doc.FindElementByName("TAKEN"), other);
    // The message starts with the section whose value was written, not with the car that keeps its
    // name.
    EXPECT_NE(std::find(host.messages.begin(), host.messages.end(),
                        "INPUT_00001,ParentDeviceName TAKEN is in use; CAR kept."),
              host.messages.end());

    CMessageValue free;
    free.SetString("CAR_2");
    s->SetValueByName("ParentDeviceName", free);
    EXPECT_EQ(car->GetName(), CString("CAR_2"));
    EXPECT_EQ(doc.FindElementByName("CAR_2"), car);
    // After a rename the document must no longer find the car under its old name.
    EXPECT_EQ(doc.FindElementByName("CAR"), nullptr);
}
