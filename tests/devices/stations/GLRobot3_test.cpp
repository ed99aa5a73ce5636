// The reach-and-lift robot: reach and lift of the jobs, the cycle through its sixths, lifts from
// idle and after a hand-over, giving up a load that does not come, records and defaults.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "common/FileBytes.h"
#include "common/ParameterNames.h"
#include "common/ScratchDir.h"
#include "core/ConnectElements.h"
#include "core/Message.h"
#include "core/ParameterList.h"
#include "core/ProfileDefaults.h"
#include "core/doc/AddDeviceTable.h"
#include "core/doc/KorvexDoc.h"
#include "devices/conveyors/straight/GLConveyer.h"
#include "devices/loads/pallets/GLPallet.h"
#include "devices/stations/GLRobot3.h"
#include "fw/Archive.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"
#include "propsheet/GeneralDialog.h"

namespace {

// A sixteenth of a second is exact in binary, so the clock adds up without rounding and step
// counts can be compared exactly: a 3 second cycle is 48 steps.
constexpr float kDt = 0.0625f;

// The fixture adds to the plain element helpers a robot with a conveyor to place on, because this
// robot queues no job without a target that has room. The tests queue jobs through GetEntrySpace,
// step to a wanted state and compare reach, lift and turn there.
class Robot3Test : public ::testing::Test {
protected:
    Robot3Test() { m_host.SetKeyHeld(UiKey::Control, true); }

    CGLRobot3* AddRobot(float y = 0.0f) {
        auto* robot = new CGLRobot3;
        robot->SetDeviceNameEx("ROBOT3_00001", FALSE);
        robot->SetElementNumberOnly(++m_number);
        robot->SetY(y);
        m_doc.AddElement(robot, TRUE);
        return robot;
    }
    CGLConveyer* AddConveyor(const char* name, float x, float length) {
        auto* c = new CGLConveyer(x, 0.0f, 0.0f, name, ++m_number, &m_doc);
        c->SetLength(length);
        m_doc.AddElement(c, TRUE);
        return c;
    }
    // Another robot stands in as the sender: its exit is where it stands.
    CGLRobot3* AddSender(float x, float y = 0.0f, float z = 0.0f) {
        CGLRobot3* sender = AddRobot(y);
        sender->SetX(x);
        sender->SetZ(z);
        return sender;
    }
    CGLPallet* AddPallet(const char* name, float x = 0.0f, float y = 0.0f, float z = 0.0f) {
        auto* pallet = new CGLPallet;
        pallet->SetDimensions(0.4f, 0.3f, 0.2f);
        pallet->SetElementNumberOnly(++m_number);
        pallet->SetDeviceNameEx(name, FALSE);
        pallet->SetX(x);
        pallet->SetY(y);
        pallet->SetZ(z);
        m_doc.AddElement(pallet, TRUE);
        return pallet;
    }
    // A robot with a conveyor beside it that takes what it places.
    CGLRobot3* AddServedRobot(CGLConveyer** next = nullptr) {
        // Robot and conveyor must be connected before the first query, or the query makes no job.
        CGLRobot3* robot = AddRobot();
        CGLConveyer* conveyor = AddConveyor("NEXT", 3.0f, 5.0f);
        ConnectElements(robot, conveyor, 0, 0, 0);
        if (next) *next = conveyor;
        return robot;
    }
    static float JobValue(CGLRobot3* robot, int index, const char* key) {
        return float(robot->GetJob(index)->GetValueObject(key)->GetFloat());
    }
    // The state is checked before each step, so a robot already in the wanted state is not moved.
    // A failed assertion leaves only this helper; the calling test goes on. Pass next when the
    // robot has to hand over, so that the conveyor runs too.
    void StepUntil(CGLRobot3* robot, int state, CGLConveyer* next = nullptr, int limit = 2000) {
        for (int n = 0; n < limit && robot->GetRobotState() != state; ++n) {
            robot->UpdateStep(kDt, FALSE, nullptr);
            if (next) next->UpdateStep(kDt, FALSE, nullptr);
            m_doc.SetStepParity(1 - m_doc.GetStepParity());
        }
        ASSERT_EQ(robot->GetRobotState(), state);
    }

    ScratchDir m_scratch;
    CHeadlessUiHost m_host;
    ScopedUiHost m_scopedHost{m_host};
    CKorvexDoc m_doc;
    int m_number = 0;
};

// The reach is the horizontal distance less 0.05, kept between 0 and 1.5. The lift is the sender's
// height less the fork's, which stands 0.7 above the robot, kept between 0 and 0.85. For the first
// case that is 2 - 0.05 = 1.95, cut to 1.5, and 1.2 - 0.7 = 0.5.
TEST_F(Robot3Test, AJobReachesAndLiftsToTheSendersExitWithinTheArmsLimits) {
    const struct {
        float robotY, x, y, z, reach, lift;
    } cases[] = {
        {0.0f, 2.0f, 1.2f, 0.0f, 1.5f, 0.5f},    // 1.95 out of reach
        {0.0f, 1.0f, 0.5f, 0.0f, 0.95f, 0.0f},   // below the fork
        {0.0f, 0.0f, 2.0f, 1.0f, 0.95f, 0.85f},  // 1.3 above the fork
        {0.5f, 1.0f, 1.2f, 0.0f, 0.95f, 0.0f},   // the fork stands at 1.2 already
        {0.0f, 0.03f, 0.7f, 0.0f, 0.0f, 0.0f},   // nearer than the fork's offset
    };
    for (const auto& k : cases) {
        CGLRobot3* robot = AddServedRobot();
        // The height has to be set before the query, since the lift is worked out when the job is
        // made: at 0.5 the fork stands at 1.2.
        robot->SetY(k.robotY);
        CGLRobot3* sender = AddSender(k.x, k.y, k.z);
        EXPECT_FLOAT_EQ(robot->GetEntrySpace(sender, AddPallet("LOAD")), 0.0f);
        ASSERT_EQ(robot->GetJobCount(), 1);
        EXPECT_NEAR(JobValue(robot, 0, "XMovement"), k.reach, 1e-5) << k.x << "," << k.y << "," << k.z;
        EXPECT_NEAR(JobValue(robot, 0, "YMovement"), k.lift, 1e-5) << k.x << "," << k.y << "," << k.z;
    }
}

// A query that finds no room at the target leaves nothing behind, so the load gets a job only by
// asking again later.
TEST_F(Robot3Test, NoJobIsMadeWhileTheTargetOffersNoRoom) {
    CGLRobot3* alone = AddRobot();
    CGLRobot3* sender = AddSender(1.0f);
    alone->GetEntrySpace(sender, AddPallet("A"));
    EXPECT_EQ(alone->GetJobCount(), 0) << "no next device";

    CGLConveyer* next = nullptr;
    CGLRobot3* robot = AddServedRobot(&next);
    CGLPallet* blocking = AddPallet("BLOCKING");
    // The pallet is as long as the conveyor, 5.0, so once accepted it leaves no entry space.
    blocking->SetDimensions(5.0f, 0.3f, 0.2f);
    ASSERT_EQ(next->AcceptLoad(blocking), 1);
    // This makes sure that the conveyor really is full, so that the empty queue below has that
    // cause.
    ASSERT_LE(next->GetEntrySpace(robot, blocking), 0.0f);
    robot->GetEntrySpace(sender, AddPallet("B"));
    EXPECT_EQ(robot->GetJobCount(), 0) << "a full conveyor";
}

TEST_F(Robot3Test, ALoadGoesThroughTheSixthsToTheTargetAndTheLiftsFollowTheJobs) {
    CGLConveyer* next = nullptr;
    CGLRobot3* robot = AddServedRobot(&next);
    // At (1, 1.2) the sender gives a reach of 1 - 0.05 and a lift of 1.2 - 0.7. It lies towards
    // larger x, which is a turn of 180 from the arm's start at 0.
    CGLRobot3* high = AddSender(1.0f, 1.2f, 0.0f);  // lift 0.5, reach 0.95, behind
    CGLRobot3* low = AddSender(1.0f, 0.9f, 0.0f);  // lift 0.2
    CGLPallet* a = AddPallet("A");
    CGLPallet* b = AddPallet("B");
    robot->GetEntrySpace(high, a);
    robot->UpdateStep(kDt, FALSE, nullptr);
    EXPECT_EQ(robot->GetRobotState(), CGLRobot3::kTurningToPick);
    EXPECT_NEAR(robot->GetLiftDelta(), 0.5f, 1e-5) << "from idle the job's whole lift";
    EXPECT_NEAR(robot->GetTurnDelta(), 180.0f, 1e-4);

    // The states in the order the robot passes them, with the clock at each change.
    std::vector<int> states{robot->GetRobotState()};
    // Steps robot and conveyor until the given state and notes each state that differs from the
    // last one noted. The final state is therefore in the list as well.
    auto record = [&](int until) {
        for (int n = 0; n < 2000 && robot->GetRobotState() != until; ++n) {
            robot->UpdateStep(kDt, FALSE, nullptr);
            next->UpdateStep(kDt, FALSE, nullptr);
            m_doc.SetStepParity(1 - m_doc.GetStepParity());
            if (robot->GetRobotState() != states.back()) states.push_back(robot->GetRobotState());
        }
    };
    record(CGLRobot3::kWaitingAtPick);
    EXPECT_NEAR(robot->GetLift(), 0.5f, 1e-5);
    EXPECT_NEAR(robot->GetReach(), 0.95f, 1e-5);
    // The conveyor is still empty, so its whole length of 5.0 is offered.
    EXPECT_FLOAT_EQ(robot->GetEntrySpace(high, a), 5.0f) << "the job's load gets the target's room";
    ASSERT_EQ(robot->AcceptLoad(a), 1);
    // AcceptLoad changes the state outside record, so the new state is noted by hand to keep the
    // list in order.
    states.push_back(robot->GetRobotState());
    // With the load taken the arm draws back all the way, so the delta is the full reach with its
    // sign turned.
    EXPECT_NEAR(robot->GetReachDelta(), -0.95f, 1e-5);
    EXPECT_NEAR(robot->GetTargetLift(), 0.0f, 1e-5) << "the conveyor lies below the fork";
    // B is queued while A is carried. That makes the robot turn to the next pick after placing
    // instead of going idle, which is the second way to work out a lift.
    robot->GetEntrySpace(low, b);
    ASSERT_EQ(robot->GetJobCount(), 1);
    record(CGLRobot3::kTurningToPick);
    EXPECT_EQ(a->GetParent(), next);
    // The conveyor has room: the step that reaches the place point (3) hands over at once.
    EXPECT_EQ(states, (std::vector<int>{6, 7, 9, 8, 2, 4, 5, 6}));
    EXPECT_NEAR(robot->GetLastLift(), 0.0f, 1e-5);
    // The lift of B is 0.9 - 0.7 = 0.2. The last lift was 0 at the conveyor, so the delta is 0.2 -
    // 0.
    EXPECT_NEAR(robot->GetLiftDelta(), 0.2f, 1e-5) << "after a hand-over less the last lift";
    EXPECT_FLOAT_EQ(robot->GetReach(), 0.0f);
    EXPECT_EQ(robot->GetTargetName(), CString("B"));
}

TEST_F(Robot3Test, ALoadThatDoesNotComeIsGivenUpAfterACycleOnlyWhileAnotherJobWaits) {
    for (const bool second : {true, false}) {
        CGLRobot3* robot = AddServedRobot();
        // At 3 seconds a cycle is exactly 48 steps, so the moment of giving up falls on a whole
        // step.
        robot->SetCycleTime(3.0f);
        CGLRobot3* sender = AddSender(1.0f);
        robot->GetEntrySpace(sender, AddPallet("NEVER"));
        // The second job alone decides the outcome: the robot gives up its load only if there is
        // other work to turn to.
        if (second) robot->GetEntrySpace(sender, AddPallet("NEXT_LOAD"));
        StepUntil(robot, CGLRobot3::kWaitingAtPick);
        int waited = 1;  // the step that arrives waits already
        for (; waited < 1000 && robot->GetRobotState() == CGLRobot3::kWaitingAtPick; ++waited)
            robot->UpdateStep(kDt, FALSE, nullptr);
        // The loop has run to its end by now: 999 steps are about 62 seconds, or more than 20
        // cycles, without giving up.
        if (!second) {
            EXPECT_EQ(robot->GetRobotState(), CGLRobot3::kWaitingAtPick) << "alone it waits without limit";
            continue;
        }
        // The arriving step and the 47 steps of the loop make 48 x 0.0625 = 3 seconds, one cycle.
        EXPECT_EQ(waited, 48);
        EXPECT_EQ(robot->GetRobotState(), CGLRobot3::kIdle);
        EXPECT_EQ(robot->GetTargetName(), CString());
        EXPECT_FLOAT_EQ(robot->GetLift(), 0.0f);
        // The arm was stretched to 0.95 at the pick point. Giving up sets it back at once instead
        // of drawing it in over several steps.
        EXPECT_FLOAT_EQ(robot->GetReach(), 0.0f);
        // Unlike after a hand-over, the robot passes through idle here, so the waiting job is
        // taken up one step later.
        robot->UpdateStep(kDt, FALSE, nullptr);
        EXPECT_EQ(robot->GetRobotState(), CGLRobot3::kTurningToPick);
        EXPECT_EQ(robot->GetTargetName(), CString("NEXT_LOAD"));
    }
}

TEST_F(Robot3Test, ResetDropsJobsAndLoadAndStretchesNothing) {
    CGLRobot3* robot = AddServedRobot();
    robot->SetHomeRotation(45.0f);
    // This sender gives a reach of 0.95 and a lift of 0.5 at bearing 0, so the reset has real
    // movement to clear and the home turn of 45 differs from the pick bearing.
    CGLRobot3* sender = AddSender(-1.0f, 1.2f);
    robot->GetEntrySpace(sender, AddPallet("A"));
    StepUntil(robot, CGLRobot3::kWaitingAtPick);
    ASSERT_EQ(robot->AcceptLoad(AddPallet("A_HELD")), 1);
    // A job is added during carrying so that the reset has to clear the queue and the held load
    // together.
    robot->GetEntrySpace(sender, AddPallet("B"));
    EXPECT_EQ(robot->Reset(), 1);
    EXPECT_EQ(robot->GetJobCount(), 0);
    EXPECT_EQ(robot->GetLoad(), nullptr);
    EXPECT_EQ(m_doc.FindElementByName("A_HELD"), nullptr);
    EXPECT_EQ(robot->GetRobotState(), CGLRobot3::kIdle);
    EXPECT_FLOAT_EQ(robot->GetArmRotation(), 45.0f);
    // The last reach and lift belong to the check too: the delta of a later job is taken from the
    // last lift, so a leftover would make that movement wrong.
    for (float v : {robot->GetTurnDelta(), robot->GetReach(), robot->GetLift(), robot->GetTargetReach(),
                    robot->GetTargetLift(), robot->GetLastReach(), robot->GetLastLift(), robot->GetCycleClock()})
        EXPECT_FLOAT_EQ(v, 0.0f);
}

TEST_F(Robot3Test, ThePoseTurnsAndLiftsInTheFirstSixthAndStretchesInTheSecond) {
    CGLRobot3* robot = AddServedRobot();
    CGLRobot3* sender = AddSender(0.0f, 1.2f, -1.05f);  // reach 1.0, lift 0.5
    robot->GetEntrySpace(sender, AddPallet("A"));
    robot->UpdateStep(kDt, FALSE, nullptr);
    // The turn is read from the robot, so the table below checks only how it is shared out over
    // the phase and the constant -40 of the drawn turn.
    const float turn = robot->GetTurnDelta();
    // In the first sixth (state 6) the turn and lift grow by eighths; the reach stays.
    const struct {
        float phase, turnShare, liftShare;
    } turning[] = {{0.0f, 0, 0}, {0.5f / 48, 0, 0}, {1.5f / 48, 1.0f / 8, 1.0f / 8},
                   {7.5f / 48, 7.0f / 8, 7.0f / 8}, {8.5f / 48, 1, 1}, {0.6f, 1, 1}};
    // The cycle is divided into 48 parts, eight to a sixth, and the phase is rounded down to a
    // whole part: 1.5 / 48 gives part 1 and a share of 1/8. Phases in the middle of a part keep
    // float rounding from tipping a case into its neighbour. Beyond the sixth the share stays at
    // 1.
    for (const auto& k : turning) {
        const CGLRobot3::Pose pose = robot->LookUpPose(k.phase);
        EXPECT_NEAR(pose.turn, turn * k.turnShare - 40.0f, 1e-4) << k.phase;
        EXPECT_NEAR(pose.lift, 0.5f * k.liftShare, 1e-5) << k.phase;
        EXPECT_NEAR(pose.reach, 0.0f, 1e-5) << k.phase;
    }
    // The pose depends on the state as well as the phase: 8.5 / 48 gave no reach while turning and
    // gives 1/8 while stretching.
    StepUntil(robot, CGLRobot3::kStretchingToPick);
    const struct {
        float phase, reachShare;
    } stretching[] = {{8.5f / 48, 1.0f / 8}, {9.5f / 48, 2.0f / 8}, {15.5f / 48, 1}, {0.6f, 1}};
    // The stretch is one part ahead of the turn: part 8, the first of this sixth, already has 1/8,
    // and part 15 has the full 8/8.
    for (const auto& k : stretching) {
        const CGLRobot3::Pose pose = robot->LookUpPose(k.phase);
        EXPECT_NEAR(pose.reach, 1.0f * k.reachShare, 1e-5) << k.phase;
        EXPECT_NEAR(pose.lift, 0.5f, 1e-5) << k.phase;
    }
    StepUntil(robot, CGLRobot3::kWaitingAtPick);
    // Taking the load starts the way back. Part 16 has already lost 1/8 of the reach and part 23
    // all of it.
    ASSERT_EQ(robot->AcceptLoad(AddPallet("A_HELD")), 1);
    // Drawing back with the load: full reach up to 16/48, then back by eighths.
    for (const auto& k : {std::pair{15.5f / 48, 1.0f}, std::pair{16.5f / 48, 7.0f / 8}, std::pair{23.5f / 48, 0.0f}})
        EXPECT_NEAR(robot->LookUpPose(k.first).reach, k.second, 1e-5) << k.first;
}

TEST_F(Robot3Test, TheRecordKeepsMovementJobsAndTargetTypeAndAVersion1RecordReadsNone) {
    CGLRobot3 robot;
    robot.SetHomeRotation(-30.0f);
    // An unusual form value also helps to find the start of the robot's own data in the bytes
    // further down.
    robot.SetRobotForm(7);
    CGLConveyer next(3.0f, 0.0f, 0.0f, "NEXT", 90, nullptr);
    // The next device is needed just for the query, as no job is made without a target. It is
    // taken away again before the step and before the record is written.
    robot.SetNextDevice(&next);
    CGLRobot3 sender;
    sender.SetX(1.0f);
    sender.SetY(1.0f);
    CGLPallet load;
    load.SetDeviceNameEx("LOAD", FALSE);
    robot.GetEntrySpace(&sender, &load);
    robot.SetNextDevice(nullptr);
    ASSERT_EQ(robot.GetJobCount(), 1);
    // The step turns LOAD from a queued job into the current one, so the record holds both a
    // movement under way and, with QUEUED, a waiting job.
    robot.UpdateStep(kDt, FALSE, nullptr);
    CGLPallet queued;
    queued.SetDeviceNameEx("QUEUED", FALSE);
    robot.SetNextDevice(&next);
    robot.GetEntrySpace(&sender, &queued);
    robot.SetNextDevice(nullptr);
    ASSERT_EQ(robot.GetJobCount(), 1);
    robot.SetTargetSelectType(3);
    CArchive out;
    robot.Serialize(out);
    std::vector<uint8_t> bytes = out.TakeBuffer();

    CArchive in(bytes);
    CGLRobot3 read;
    read.Serialize(in);
    EXPECT_FLOAT_EQ(read.GetHomeRotation(), -30.0f);
    EXPECT_EQ(read.GetTargetSelectType(), 3);
    EXPECT_EQ(read.GetRobotForm(), 7);
    EXPECT_EQ(read.GetRobotState(), CGLRobot3::kTurningToPick);
    EXPECT_EQ(read.GetTargetName(), CString("LOAD"));
    EXPECT_NEAR(read.GetTargetReach(), 0.95f, 1e-6);
    // The sender stands at height 1.0, so the lift is 1.0 - 0.7 = 0.3, and its distance of 1.0
    // gives the reach of 0.95 above.
    EXPECT_NEAR(read.GetLiftDelta(), 0.3f, 1e-6);
    ASSERT_EQ(read.GetJobCount(), 1);
    EXPECT_EQ(read.GetJob(0)->GetValueObject("ElementName")->GetText(), CString("QUEUED"));

    // Version 1: the same record without the target type at its end.
    const uint8_t head[] = {2, 0, 0, 0, 7, 0, 0, 0, CGLRobot3::kTurningToPick, 0, 0, 0};
    auto at = std::search(bytes.begin(), bytes.end(), std::begin(head), std::end(head));
    // The version byte is overwritten through this iterator, so the test must stop if the pattern
    // was not found.
    ASSERT_NE(at, bytes.end());
    *at = 1;
    // The target type is the last 32-bit number of the record, so cutting four bytes removes
    // exactly that.
    bytes.resize(bytes.size() - 4);
    CArchive old(bytes);
    CGLRobot3 readOld;
    readOld.Serialize(old);
    // The type comes out as 0 although 3 was set before writing, while the fields stored ahead of
    // it are still read.
    EXPECT_EQ(readOld.GetTargetSelectType(), 0);
    EXPECT_FLOAT_EQ(readOld.GetHomeRotation(), -30.0f);
    EXPECT_EQ(readOld.GetTargetName(), CString("LOAD"));
}

TEST_F(Robot3Test, ANewRobotWritesItsSectionAndTheDeviceRowMakesRobot3Names) {
    // The fixture holds Control; it has to be up when the first robot is constructed for the
    // section to be written.
    m_host.SetKeyHeld(UiKey::Control, false);
    { CGLRobot3 first; }
    EXPECT_EQ(ReadBytes(GetDefaultParametersPath().str()),
              "[Robot3]\r\nCycletime=4.000000\r\nScale=1.000000\r\nColor_1_Red=204\r\nColor_1_Green=204\r\n"
              "Color_1_Blue=0\r\nColor_2_Red=51\r\nColor_2_Green=51\r\nColor_2_Blue=51\r\n");
    const AddDeviceRow* row = FindAddDeviceRow(33700);
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(IsAddDeviceRowEnabled(*row, &m_doc));
    CGLRobot3 prototype;
    // The instance is in no document, so the test has to free it.
    std::unique_ptr<CGLElement> made(prototype.CreateInstance());
    ASSERT_NE(dynamic_cast<CGLRobot3*>(made.get()), nullptr);
    EXPECT_EQ(made->GetName().Left(7), CString("ROBOT3_"));
    // This is the same value as the 204 in the written section: 204 / 255 = 0.8.
    EXPECT_FLOAT_EQ(prototype.GetColor1Red(), 0.8f);
    EXPECT_FLOAT_EQ(prototype.GetScale(), 1.0f);

    CPtrList list;
    prototype.BuildGroupedParameterList(&list);
    const std::vector<std::string> names = ParameterNames(&list);
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.front(), "Dimention");
    EXPECT_EQ(names.back(), "Time");
    // The list owns nothing by itself; its parameters have to be freed here.
    DeleteParameterList(&list);
}

TEST_F(Robot3Test, TheSheetNamesTheClassAndShowsSensorHomeTurnAndTargetChoice) {
    CGLRobot3* robot = AddRobot();
    robot->SetHomeRotation(90.0f);
    robot->SetTargetSelectType(3);
    ASSERT_EQ(robot->EditProperties(), 1);
    CGeneralDialog* sheet = robot->GetPropertySheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->m_generalPage.m_strUnit1, "秒");
    EXPECT_EQ(sheet->m_parameterPage.m_bParamShown[5], 1);
    EXPECT_FLOAT_EQ(sheet->m_parameterPage.m_fParam[6], 90.0f);
    robot->DestroyProperties();
    // The type is read after the sheet is destroyed, to show that closing it did not replace the
    // stored choice.
    EXPECT_EQ(robot->GetTargetSelectType(), 3);
}

} // namespace
