// The intelligent worker: arm rates and arm motion from the pick and hand-over times, turning at a
// rate tied to the walking speed, where it stops at a device by form and scale, the pick handshake
// with one pick source at a time, the target it chooses for each load and the hand-over there.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "core/ConnectElements.h"
#include "core/GLGroup.h"
#include "devices/conveyors/straight/GLConveyer.h"
#include "devices/lifting/GLHoistCrane.h"
#include "devices/loads/boxes/GLBox.h"
#include "worker/figures/GLAnimateMan2.h"
#include "worker/WorkerTestSupport.h"

namespace {

// A device of the model: its connection point and entry point are given; it takes loads when it
// has room, notes them in order, and offers its boxes to the element it passes loads to.
class Device : public CGLElement {
public:
    Device(const char* name, float x, float z, float entryX, float entryZ) : entryX(entryX), entryZ(entryZ) {
        SetDeviceNameEx(name, FALSE);
        SetPosition(x, 0.0f, z);
        m_fEntrySpace = 5.0f;
    }
    bool IsSteppable() override { return false; }
    void GetConnectionPosition(CGLElement*, float* x, float* y, float* z) override { GetPosition(x, y, z); }
    void GetEntryPosition(int, float* x, float* y, float* z) override { *x = entryX, *y = 0.0f, *z = entryZ; }
    void GetPositionAt(CString, float* x, float* y, float* z) override { GetEntryPosition(0, x, y, z); }
    BOOL AcceptLoad(CGLElement* load) override {
        taken.push_back(load);
        return 1;
    }
    // As a source does each step: offers its next box to the worker.
    void Offer(CGLElement* worker) {
        if (next >= boxes.size()) return;
        CGLElement* box = boxes[next];
        if (box->GetLength() < worker->GetEntrySpace(this, box) && worker->AcceptLoad(box)) ++next;
    }
    float entryX, entryZ;
    std::vector<CGLElement*> boxes, taken;
    size_t next = 0;
};

class IntelligentWorkerTest : public WorkerRunFixture {
protected:
    CGLAnimateMan2* AddMan(float x = 0.0f, float z = 0.0f) {
        auto* man = new CGLAnimateMan2;
        man->SetDeviceNameEx("IM1", FALSE);
        man->SetPosition(x, 0.0f, z);
        man->SetDocument(&doc);
        return Add(man);
    }
    // A device whose connection point is (x, z) and whose entry point lies 1 further along +z.
    Device* AddDevice(const char* name, float x, float z) { return Add(new Device(name, x, z, x, z + 1.0f)); }
    CGLBox* AddBox(Device* source, const char* name, const char* barcode = "") {
        auto* box = AddLoad<CGLBox>(name, barcode);
        box->SetLength(0.5f);
        source->boxes.push_back(box);
        return box;
    }
    // Steps the source's offers and the worker until the condition holds; the step count, or 0.
    template <class Done>
    int RunUntil(CGLAnimateMan2* man, Device* source, Done done, float dt = 0.1f, int limit = 2000) {
        for (int step = 1; step <= limit; ++step) {
            if (source) source->Offer(man);
            man->UpdateStep(dt, FALSE, nullptr);
            if (done()) return step;
        }
        return 0;
    }
};

TEST_F(IntelligentWorkerTest, ArmRatesFollowThePickAndHandOverTimes) {
    auto* man = AddMan();
    EXPECT_FLOAT_EQ(man->GetPickShoulderRate(), -20.0f);
    EXPECT_FLOAT_EQ(man->GetPickElbowRate(), 100.0f);
    EXPECT_FLOAT_EQ(man->GetDeliverShoulderRate(), -20.0f);
    EXPECT_FLOAT_EQ(man->GetDeliverElbowRate(), 100.0f);

    man->SetPickTime(2.0f);
    EXPECT_FLOAT_EQ(man->GetPickTime(), 2.0f);
    EXPECT_FLOAT_EQ(man->GetPickShoulderRate(), -10.0f);
    EXPECT_FLOAT_EQ(man->GetPickElbowRate(), 50.0f);
    EXPECT_FLOAT_EQ(man->GetDeliverElbowRate(), 100.0f);  // the other motion keeps its rates

    man->SetPickTime(0.0f);
    EXPECT_FLOAT_EQ(man->GetPickTime(), 0.001f);
    man->SetDeliverTime(-3.0f);
    EXPECT_FLOAT_EQ(man->GetDeliverTime(), 0.001f);
    EXPECT_FLOAT_EQ(man->GetDeliverShoulderRate(), -20000.0f);
}

TEST_F(IntelligentWorkerTest, TheSelectionCommandsChangeSpeedAndTimesOfSelectedWorkers) {
    auto* man = AddMan();
    ASSERT_TRUE(doc.SelectElement(man));
    struct Case {
        int stringId;
        float before, value;
        float (CGLAnimateMan2::*get)();
    };
    const Case cases[] = {
        {11546, 1.1f, 0.8f, &CGLAnimateMan2::GetSpeed},
        {11592, 1.0f, 2.0f, &CGLAnimateMan2::GetPickTime},
        {11593, 1.0f, 0.5f, &CGLAnimateMan2::GetDeliverTime},
    };
    for (const Case& c : cases) {
        float value = 0.0f;
        ASSERT_TRUE(doc.GetSelectedParameter(c.stringId, value)) << c.stringId;
        EXPECT_FLOAT_EQ(value, c.before) << c.stringId;
        doc.SetSelectedParameter(c.stringId, c.value);
        EXPECT_FLOAT_EQ((man->*c.get)(), c.value) << c.stringId;
    }
    // The times set this way drive the arm rates.
    EXPECT_FLOAT_EQ(man->GetPickShoulderRate(), -10.0f);
    EXPECT_FLOAT_EQ(man->GetDeliverElbowRate(), 200.0f);
}

TEST_F(IntelligentWorkerTest, WithPickTimeTwoTheArmsReachThePickPoseInTheTenthStep) {
    auto* source = AddDevice("SRC", 5.0f, 2.0f);
    auto* man = AddMan(5.0f, 1.6f);  // already at its stop point
    man->SetPickTime(2.0f);
    EXPECT_FLOAT_EQ(man->GetEntrySpace(source, nullptr), 0.0f);
    ASSERT_EQ(man->GetMotionState(), CGLAnimateMan2::kWalkToSource);
    ASSERT_GT(RunUntil(man, nullptr, [&] { return man->GetMotionState() == CGLAnimateMan2::kArmsToPick; }), 0);
    int step = 0;
    while (man->GetMotionState() == CGLAnimateMan2::kArmsToPick && step < 50) {
        man->UpdateStep(0.1f, FALSE, nullptr);
        ++step;
    }
    EXPECT_EQ(step, 10);
    EXPECT_FLOAT_EQ(man->GetShoulderAngle(), 140.0f);
    EXPECT_FLOAT_EQ(man->GetElbowAngle(), -20.0f);
    EXPECT_EQ(man->GetMotionState(), CGLAnimateMan2::kReadyToTake);
}

TEST_F(IntelligentWorkerTest, TurnsAtSixtyTimesItsSpeedInDegreesPerSecond) {
    struct Case {
        float speed, dt, from, to;
        std::vector<float> headings;  // after each step; the last step completes the turn
    };
    const Case cases[] = {
        {1.5f, 0.25f, 10.0f, 100.0f, {32.5f, 55.0f, 77.5f, 100.0f, 100.0f}},
        {1.5f, 0.25f, 100.0f, 10.0f, {77.5f, 55.0f, 32.5f, 10.0f, 10.0f}},
        {1.0f, 0.5f, 0.0f, 180.0f, {180.0f}},          // exactly half a turn: at once
        {1.1f, 1.0f, 350.0f, 20.0f, {56.0f, 20.0f}},  // the short way through 0 at 66 per second
    };
    for (const Case& c : cases) {
        auto* man = AddMan();
        man->SetSpeed(c.speed);
        man->SetYRotation(c.from);
        man->SetTurnTarget(c.to);
        for (size_t i = 0; i < c.headings.size(); ++i) {
            const bool done = man->Turn(c.dt);
            EXPECT_EQ(done, i + 1 == c.headings.size()) << c.from << " -> " << c.to << " step " << i + 1;
            EXPECT_NEAR(man->GetYRotation(), c.headings[i], 1e-3) << c.from << " -> " << c.to << " step " << i + 1;
        }
        EXPECT_FALSE(man->IsTurning());
    }
}

TEST_F(IntelligentWorkerTest, StopsBeyondTheConnectionPointAwayFromTheEntryByFormAndScale) {
    struct Case {
        int form;
        float scale, stopZ;
    };
    for (const Case c : {Case{2, 1.5f, 1.7f}, Case{0, 1.0f, 1.6f}, Case{1, 1.0f, 1.4f}, Case{3, 2.0f, 0.8f}, Case{7, 3.0f, 1.7f}}) {
        auto* source = AddDevice("SRC", 5.0f, 2.0f);
        auto* man = AddMan();
        man->SetFigureForm(c.form);
        man->SetUniformScale(c.scale);
        man->GetEntrySpace(source, nullptr);
        EXPECT_NEAR(man->GetTargetX(), 5.0f, 1e-5) << c.form;
        EXPECT_NEAR(man->GetTargetZ(), c.stopZ, 1e-5) << c.form;
        ASSERT_GT(RunUntil(man, nullptr, [&] { return man->GetMotionState() == CGLAnimateMan2::kArmsToPick; }), 0);
        EXPECT_FLOAT_EQ(man->GetX(), 5.0f) << c.form;
        EXPECT_FLOAT_EQ(man->GetZ(), c.stopZ) << c.form;
    }
}

TEST_F(IntelligentWorkerTest, OnlyThePickSourceGetsTheReadyAnswer) {
    auto* first = AddDevice("A", 2.0f, 0.0f);
    auto* second = AddDevice("B", -2.0f, 0.0f);
    auto* man = AddMan();
    man->GetEntrySpace(first, nullptr);
    EXPECT_FLOAT_EQ(man->GetEntrySpace(second, nullptr), 0.0f);  // busy: no second pick
    EXPECT_EQ(man->GetPickSource(), first);
    ASSERT_GT(RunUntil(man, nullptr, [&] { return man->GetMotionState() == CGLAnimateMan2::kReadyToTake; }), 0);
    EXPECT_FLOAT_EQ(man->GetEntrySpace(second, nullptr), 0.0f);
    EXPECT_FLOAT_EQ(man->GetEntrySpace(nullptr, nullptr), 0.0f);
    EXPECT_FLOAT_EQ(man->GetEntrySpace(first, nullptr), man->GetLength());
    EXPECT_EQ(man->AcceptLoad(nullptr), 0);
}

TEST_F(IntelligentWorkerTest, ABarcodeNamingAnElementMakesItTheTargetAndTheLoadIsHandedOver) {
    auto* source = AddDevice("SRC", 3.0f, 0.0f);
    auto* target = AddDevice("DST2", -3.0f, 4.0f);
    auto* man = AddMan();
    man->SetTargetSelectType(2);
    auto* box = AddBox(source, "BOX1", "DST2");
    ASSERT_GT(RunUntil(man, source, [&] { return !target->taken.empty(); }), 0);
    EXPECT_EQ(man->GetNextDevice(), target);
    EXPECT_EQ(target->GetPreviousDevice(), man);
    EXPECT_EQ(target->taken, std::vector<CGLElement*>{box});
    EXPECT_EQ(man->GetLoad(), nullptr);
    // It stands beyond the target's point, away from its entry, and waits there idle.
    ASSERT_GT(RunUntil(man, nullptr, [&] { return man->GetMotionState() == CGLAnimateMan2::kIdle; }), 0);
    EXPECT_NEAR(man->GetX(), -3.0f, 1e-5);
    EXPECT_NEAR(man->GetZ(), 3.6f, 1e-5);
    EXPECT_FLOAT_EQ(man->GetShoulderAngle(), 150.0f);
    EXPECT_FLOAT_EQ(man->GetElbowAngle(), -70.0f);
}

TEST_F(IntelligentWorkerTest, DeliveringToAStraightConveyorItStopsOnTheEntrySide) {
    auto* source = AddDevice("SRC", 3.0f, -4.0f);
    auto* conveyor = new CGLConveyer(4.0f, 0.0f, 2.0f, "CONV", ++number, &doc);  // x 1 to 7
    conveyor->SetLength(6.0f);
    doc.AddElement(conveyor, TRUE);
    float entryX = 0, exitX = 0, y = 0, z = 0;
    conveyor->GetCenterPosition(&entryX, &y, &z);
    conveyor->GetExitPosition(&exitX, &y, &z);
    ASSERT_GT(std::fabs(exitX - entryX), 5.0f);
    auto* man = AddMan();
    man->SetNextDevice(conveyor);
    AddBox(source, "BOX1");
    ASSERT_GT(RunUntil(man, source, [&] { return man->GetMotionState() == CGLAnimateMan2::kWalkToTarget; }), 0);
    // Within a step of the entry end, nowhere near the far end.
    EXPECT_LT(std::fabs(man->GetTargetX() - entryX), 1.0f);
    EXPECT_GT(std::fabs(man->GetTargetX() - exitX), 5.0f);
    ASSERT_GT(RunUntil(man, nullptr, [&] { return man->GetMotionState() != CGLAnimateMan2::kWalkToTarget; }), 0);
    EXPECT_NEAR(man->GetX(), man->GetTargetX(), 1e-4);
}

TEST_F(IntelligentWorkerTest, WithoutATargetTheWorkerWaitsHoldingTheLoad) {
    auto* source = AddDevice("SRC", 3.0f, 0.0f);
    auto* man = AddMan();
    man->SetTargetSelectType(1);
    auto* box = AddBox(source, "BOX1");
    box->SetDestination("NOWHERE");
    ASSERT_GT(RunUntil(man, source, [&] { return man->GetMotionState() == CGLAnimateMan2::kPrepareDelivery; }), 0);
    RunUntil(man, source, [] { return false; }, 0.1f, 100);
    EXPECT_EQ(man->GetMotionState(), CGLAnimateMan2::kPrepareDelivery);
    EXPECT_EQ(man->GetLoad(), box);
    EXPECT_EQ(box->GetParent(), man);
    EXPECT_FALSE(man->IsDeliverPending());
}

TEST_F(IntelligentWorkerTest, AStoredTargetIsServedBeforeTheNextDevice) {
    auto* source = AddDevice("SRC", 3.0f, 0.0f);
    auto* stored = AddDevice("KEEP", 0.0f, 5.0f);
    auto* next = AddDevice("NEXT", 0.0f, -5.0f);
    auto* man = AddMan();
    man->SetNextDevice(next);
    man->SetStoredTarget(stored);
    AddBox(source, "BOX1");
    AddBox(source, "BOX2");
    ASSERT_GT(RunUntil(man, source, [&] { return !stored->taken.empty(); }), 0);
    EXPECT_TRUE(next->taken.empty());
    EXPECT_EQ(man->GetStoredTarget(), nullptr);  // served once
    ASSERT_GT(RunUntil(man, source, [&] { return !next->taken.empty(); }), 0);
    EXPECT_EQ(stored->taken.size(), 1u);
}

TEST_F(IntelligentWorkerTest, ResetAndRemovalForgetTheLoadAndTheLinks) {
    auto* source = AddDevice("SRC", 3.0f, 0.0f);
    auto* man = AddMan();
    auto* box = AddBox(source, "BOX1");
    ASSERT_GT(RunUntil(man, source, [&] { return man->GetLoad() == box; }), 0);
    man->RemoveReference(box);
    EXPECT_EQ(man->GetLoad(), nullptr);
    EXPECT_EQ(man->GetMotionState(), CGLAnimateMan2::kIdle);

    man->SetStoredTarget(source);
    EXPECT_TRUE(man->RemovePreviousDevice(source));
    EXPECT_EQ(man->GetPickSource(), nullptr);
    man->DisconnectNextDevice(source);
    EXPECT_EQ(man->GetStoredTarget(), nullptr);

    man->GetEntrySpace(source, nullptr);
    man->UpdateStep(0.1f, FALSE, nullptr);
    EXPECT_EQ(man->Reset(), 1);
    EXPECT_EQ(man->GetMotionState(), CGLAnimateMan2::kIdle);
    EXPECT_FALSE(man->IsTurning());
}

TEST_F(IntelligentWorkerTest, ARemovedWorkerTakesItsLoadAlongAndLeavesNoLinks) {
    auto* source = AddDevice("SRC", 3.0f, 0.0f);
    auto* target = AddDevice("DST", -3.0f, 0.0f);
    auto* man = AddMan();
    ConnectElementsOfKind(source, man, 0, 0);
    ConnectElementsOfKind(man, target, 0, 0);
    AddBox(source, "BOX1");
    ASSERT_GT(RunUntil(man, source, [&] { return man->GetLoad() != nullptr; }), 0);
    doc.RemoveElement(man, TRUE);
    EXPECT_EQ(doc.FindElementByName("IM1"), nullptr);
    EXPECT_EQ(doc.FindElementByName("BOX1"), nullptr);
    EXPECT_EQ(source->GetNextDevice(), nullptr);
    EXPECT_EQ(target->GetPreviousDevice(), nullptr);
}

TEST_F(IntelligentWorkerTest, TheDataFileSwitchesBetweenScriptAndAutomaticModeStepByStep) {
    auto* source = AddDevice("SRC", 5.0f, 2.0f);
    auto* target = AddDevice("DST2", -3.0f, 4.0f);
    auto* man = AddMan(5.0f, 1.6f);  // already at its stop point
    man->SetDataFileName("im.dat");
    man->SetTargetSelectType(2);
    auto* box = AddBox(source, "BOX1", "DST2");
    EXPECT_EQ(man->UpdateStep(0.1f, FALSE, nullptr), 1);
    EXPECT_FALSE(man->IsScriptMode());

    std::ofstream(scratch.file("im.dat")) << "PICKUP,SRC\n";
    EXPECT_EQ(man->UpdateStep(0.1f, FALSE, nullptr), 1);  // the PICKUP line
    EXPECT_TRUE(man->IsScriptMode());
    EXPECT_TRUE(man->IsScriptOpen());
    EXPECT_EQ(man->GetPreviousDevice(), source);
    EXPECT_EQ(source->GetNextDevice(), man);
    // The offer starts the walk; from the arrival step on the arms move at twice the automatic
    // rate: 20 degrees of the shoulder at 2 x 0.1 x 20 a step.
    ASSERT_GT(RunUntil(man, source, [&] { return man->GetMotionState() == CGLAnimateMan2::kArmsToPick; }), 0);
    int step = 1;
    while (man->GetMotionState() == CGLAnimateMan2::kArmsToPick && step < 50) {
        man->UpdateStep(0.1f, FALSE, nullptr);
        ++step;
    }
    EXPECT_EQ(step, 5);
    EXPECT_FLOAT_EQ(man->GetShoulderAngle(), 130.0f);  // the pick pose of the PICKUP line
    EXPECT_FLOAT_EQ(man->GetElbowAngle(), -10.0f);
    // No DELIVER line: the load's barcode names the target and the worker carries it there.
    ASSERT_GT(RunUntil(man, source, [&] { return !target->taken.empty(); }), 0);
    EXPECT_EQ(target->taken, std::vector<CGLElement*>{box});
    EXPECT_EQ(source->GetNextDevice(), nullptr);  // the pick ended the source's link
    ASSERT_GT(RunUntil(man, nullptr, [&] { return man->GetMotionState() == CGLAnimateMan2::kIdle; }), 0);
    EXPECT_EQ(man->UpdateStep(0.1f, FALSE, nullptr), 0);  // the script is at its end

    std::remove(scratch.file("im.dat").c_str());
    EXPECT_EQ(man->UpdateStep(0.1f, FALSE, nullptr), 1);  // automatic again
    EXPECT_EQ(man->Reset(), 1);
    EXPECT_FALSE(man->IsScriptMode());
    EXPECT_FALSE(man->IsScriptOpen());
}

TEST_F(IntelligentWorkerTest, AScriptHeldByAnotherWorkerIsReportedEachStepWithoutMotion) {
    std::ofstream(scratch.file("shared.dat")) << "GOTO,FAR\n";
    AddDevice("FAR", 9.0f, 0.0f);
    auto* first = AddMan();
    first->SetDataFileName("shared.dat");
    auto* second = AddMan(1.0f, 1.0f);
    second->SetDeviceNameEx("IM2", FALSE);
    second->SetDataFileName("shared.dat");
    EXPECT_EQ(first->UpdateStep(0.1f, FALSE, nullptr), 1);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(second->UpdateStep(0.1f, FALSE, nullptr), 0);
    EXPECT_FLOAT_EQ(second->GetX(), 1.0f);
    const auto errors = EventsOfKind("FILE_OPEN");
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_EQ(errors[0].source, "IM2");
    EXPECT_EQ(errors[0].text, " is not specified.");
    // A folder of the data file's name is no script.
    auto* third = AddMan();
    std::filesystem::create_directory(scratch.file("folder.dat"));
    third->SetDataFileName("folder.dat");
    EXPECT_EQ(third->UpdateStep(0.1f, FALSE, nullptr), 1);
    EXPECT_FALSE(third->IsScriptMode());
    first->Reset();
}

TEST_F(IntelligentWorkerTest, AHoistCraneHearsWhereTheWorkerStands) {
    auto* crane = new CGLHoistCrane;
    crane->SetDeviceNameEx("HOIST", FALSE);
    crane->SetPosition(4.0f, 0.0f, 0.0f);
    Add(crane);
    auto* man = AddMan(1.0f, 0.5f);
    man->SetNextDevice(crane);
    auto* source = AddDevice("SRC", 3.0f, 0.0f);
    AddBox(source, "BOX1");
    // Asked for room by the crane: the crane hands its load over where the worker stands.
    man->GetEntrySpace(crane, nullptr);
    EXPECT_FLOAT_EQ(crane->GetExitPoint()[0], -3.0f);
    EXPECT_FLOAT_EQ(crane->GetExitPoint()[2], 0.5f);
    man->Reset();
    // Delivering to it: the crane takes the load where the worker stands as the walk is set up.
    float x = 0, y = 0, z = 0;
    ASSERT_GT(RunUntil(man, source, [&] {
                  man->GetWorldPosition(&x, &y, &z);
                  return crane->GetEntryPoint()[0] != -5.0f;
              }),
              0);
    EXPECT_NEAR(crane->GetEntryPoint()[0], x - 4.0f, 1e-5);
    EXPECT_NEAR(crane->GetEntryPoint()[2], z, 1e-5);
}

TEST_F(IntelligentWorkerTest, AWorkerLeadingAGroupCarriesTheGroupAlongAndTurnsIt) {
    auto* source = AddDevice("SRC", 5.0f, 2.0f);
    auto* man = AddMan();
    CGLGroup group;
    ASSERT_TRUE(group.AcceptLoad(man));
    man->SetGroup(&group);
    man->SetGrouped(1);
    group.SetUseMovingDevice(1);
    ASSERT_TRUE(group.IsMovingDevice(man));
    man->GetEntrySpace(source, nullptr);
    ASSERT_GT(RunUntil(man, nullptr, [&] { return man->GetMotionState() == CGLAnimateMan2::kArmsToPick; }), 0);
    EXPECT_NEAR(group.GetX(), 5.0f, 1e-5);  // the group stands at the stop point
    EXPECT_NEAR(group.GetZ(), 1.6f, 1e-5);
    EXPECT_FLOAT_EQ(man->GetX(), 0.0f);  // the worker keeps its place in the group
    EXPECT_FLOAT_EQ(man->GetYRotation(), 0.0f);
    EXPECT_NE(group.GetYRotation(), 0.0f);
    float x = 0, y = 0, z = 0;
    man->GetPosition(&x, &y, &z);
    EXPECT_NEAR(x, 5.0f, 1e-5);
    EXPECT_NEAR(z, 1.6f, 1e-5);
    group.ReleaseMembers();
    man->SetGrouped(0);
    man->SetGroup(nullptr);
}

} // namespace

