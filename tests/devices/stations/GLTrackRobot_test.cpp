// The track robot: the travel to a sender and the swings between its fixed poses, the hand-over by
// the target's room, a load without a target, records, defaults, parameter lists, sheet and row.
#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "common/FileBytes.h"
#include "common/ParameterNames.h"
#include "common/ScratchDir.h"
#include "core/ConnectElements.h"
#include "core/ElementContextMenus.h"
#include "core/ParameterList.h"
#include "core/ProfileDefaults.h"
#include "core/doc/AddDeviceTable.h"
#include "core/doc/KorvexDoc.h"
#include "core/log/EventLog.h"
#include "core/log/LogOutputSettings.h"
#include "devices/conveyors/straight/GLConveyer.h"
#include "devices/loads/pallets/GLPallet.h"
#include "devices/stations/GLTrackRobot.h"
#include "fw/Archive.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/ParameterSheetBuilder.h"

namespace {

// Drives a track robot by hand through its states and checks the angles, rates and positions on
// the way. A GetEntrySpace call from a sender starts the travel and the swing to the pick pose;
// AcceptLoad then starts the swing home, the travel to the target, the swing to the place pose,
// the hand-over and the empty swing home. Without a usable target the robot stops at home with its
// load. Elbow and shoulder move between fixed poses written here as (elbow, shoulder): home (50,
// 10), pick (130, 10) and place (80, 50). The later tests check records, stored defaults,
// parameter lists and the sheet.
constexpr float kDt = 0.0625f;

class TrackRobotTest : public ::testing::Test {
protected:
    // With Control held, the robots start from their built-in values. The test of the stored
    // defaults releases the key before it makes its first robot.
    TrackRobotTest() { m_host.SetKeyHeld(UiKey::Control, true); }

    CGLTrackRobot* AddRobot(float x = 0.0f, float y = 0.0f, float z = 0.0f) {
        auto* robot = new CGLTrackRobot;
        robot->SetElementNumberOnly(++m_number);
        // The name is built from the running number, so robots in one test have different names.
        // Conveyors and pallets use the same counter, so the numbers can have gaps.
        CString name;
        name.Format("TRACK_ROBOT_%05d", m_number);
        robot->SetDeviceNameEx(name, FALSE);
        robot->SetPosition(x, y, z);
        m_doc.AddElement(robot, TRUE);
        return robot;
    }
    CGLConveyer* AddConveyor(const char* name, float x, float z, float length) {
        auto* c = new CGLConveyer(x, 0.0f, z, name, ++m_number, &m_doc);
        c->SetLength(length);
        m_doc.AddElement(c, TRUE);
        return c;
    }
    CGLPallet* AddPallet(const char* name, float length = 0.4f) {
        auto* pallet = new CGLPallet;
        pallet->SetDimensions(length, 0.3f, 0.2f);
        pallet->SetElementNumberOnly(++m_number);
        pallet->SetDeviceNameEx(name, FALSE);
        m_doc.AddElement(pallet, TRUE);
        return pallet;
    }
    // Steps until the state is reached and answers the number of steps taken.
    int StepUntil(CGLTrackRobot* robot, int state, int limit = 2000) {
        // A robot already in the state gives 0 steps. When the limit runs out the failed
        // expectation is recorded, but the test goes on and the limit is returned.
        int n = 0;
        while (n < limit && robot->GetRobotState() != state) {
            robot->UpdateStep(kDt, FALSE, nullptr);
            ++n;
        }
        EXPECT_EQ(robot->GetRobotState(), state);
        return n;
    }
    // A robot with its arm at the pick pose in front of a sender where it stands.
    CGLTrackRobot* RobotAtPickPose(CGLTrackRobot** sender = nullptr) {
        CGLTrackRobot* robot = AddRobot();
        // The swing to the pick pose is 80 degrees, so 40 per second takes two seconds. Tests that
        // time later swings set their own arm speed afterwards.
        robot->SetArmSpeed(40.0f);
        // The sender is just another track robot, used for its position. It stands at the same z,
        // so the travel ends in the first step and only the swing remains.
        CGLTrackRobot* s = AddRobot(-1.0f);
        // Asking for room is what sends the robot off; without this call it would stay idle
        // however often it is stepped.
        robot->GetEntrySpace(s, nullptr);
        StepUntil(robot, CGLTrackRobot::kWaitingAtPick);
        if (sender) *sender = s;
        return robot;
    }
    void CaptureLog(std::vector<std::string>& lines) {
        m_doc.SetLogSettings(&m_logSettings);
        m_doc.GetLogFiles().Open("", "trackrobot", FALSE);
        CEventLog* log = m_doc.GetLogFiles().GetEventLog();
        // A fatal assertion returns from the function it stands in, which is why this helper
        // returns nothing and hands the lines back through its argument.
        ASSERT_NE(log, nullptr);
        log->SetLineListener([&lines](const CString& line) { lines.push_back(line.str()); });
    }

    ScratchDir m_scratch;
    CHeadlessUiHost m_host;
    ScopedUiHost m_scopedHost{m_host};
    // The document is given a pointer to these settings, so they are declared before it and
    // outlive it.
    CLogOutputSettings m_logSettings;
    CKorvexDoc m_doc;
    int m_number = 0;
};

TEST_F(TrackRobotTest, ARobotAskedForRoomTravelsToTheSenderAndSwingsToItsPickPose) {
    CGLTrackRobot* robot = AddRobot();
    robot->SetArmSpeed(20.0f);
    ASSERT_FLOAT_EQ(robot->GetSpeed(), 1.1f);
    CGLTrackRobot* sender = AddRobot(1.5f, 0.7f, 2.0f);
    EXPECT_FLOAT_EQ(robot->GetEntrySpace(sender, nullptr), 0.0f);
    EXPECT_EQ(robot->GetRobotState(), CGLTrackRobot::kTravellingToPick);
    // The speed of 1.1 is shared out along the floor line to the sender: 1.5 across and 2.0 along
    // give a distance of 2.5, and 1.1 x 2.0 / 2.5 = 0.88. The height of 0.7 is left out; with it
    // the share would be about 0.85.
    EXPECT_NEAR(robot->GetTrackSpeedZ(), 0.88f, 1e-6);
    EXPECT_FLOAT_EQ(robot->GetEntrySpace(sender, nullptr), 0.0f) << "travelling";

    for (int n = 1; n <= 100; ++n) {
        robot->UpdateStep(kDt, FALSE, nullptr);
        EXPECT_FLOAT_EQ(robot->GetX(), 0.0f) << "the track runs along z";
        // Each step covers 0.88 x 0.0625 = 0.055, so 36 steps reach 1.98. The 37th would overshoot
        // to 2.035 and is held at the sender's 2.0.
        if (n == 36) {
            EXPECT_EQ(robot->GetRobotState(), CGLTrackRobot::kTravellingToPick);
            EXPECT_LT(robot->GetZ(), 2.0f);
        }
        if (n == 37) {
            EXPECT_FLOAT_EQ(robot->GetZ(), 2.0f);
            EXPECT_EQ(robot->GetRobotState(), CGLTrackRobot::kSwingingToPick);
            EXPECT_FLOAT_EQ(robot->GetElbowAngle(), 50.0f + 20.0f * kDt) << "swings in the arriving step";
            // Home and pick pose have the same shoulder angle of 10, so only the elbow moves.
            EXPECT_FLOAT_EQ(robot->GetShoulderRate(), 0.0f);
        }
        // The swing of 80 degrees at 1.25 per step takes 64 steps, the 37th to the 100th. After
        // step 99 the elbow is at 128.75, so the robot must still be swinging.
        if (n == 99) {
            EXPECT_EQ(robot->GetRobotState(), CGLTrackRobot::kSwingingToPick);
        }
    }
    EXPECT_EQ(robot->GetRobotState(), CGLTrackRobot::kWaitingAtPick);
    EXPECT_FLOAT_EQ(robot->GetElbowAngle(), 130.0f);
    EXPECT_FLOAT_EQ(robot->GetShoulderAngle(), 10.0f);
    // Room is offered only now that the arm waits at the pick pose. The two checks below keep the
    // same pose and take away first the sender, then the power.
    EXPECT_FLOAT_EQ(robot->GetEntrySpace(sender, nullptr), 1.3f);
    EXPECT_FLOAT_EQ(robot->GetEntrySpace(nullptr, nullptr), 0.0f) << "no sender";
    robot->SetPower(0);
    EXPECT_FLOAT_EQ(robot->GetEntrySpace(sender, nullptr), 0.0f) << "power off";
}

TEST_F(TrackRobotTest, ASenderExitLevelWithTheRobotEndsTheTravelInTheFirstStep) {
    const struct {
        float x, z, speedZ;
    } cases[] = {
        {1.5f, 0.0f, 0.0f},   // beside the robot
        {0.0f, 0.0f, 0.0f},   // exactly at the robot: no distance, no division by it
        {0.0f, -1.0f, -1.1f}, // behind it: the whole speed backwards
    };
    for (const auto& k : cases) {
        CGLTrackRobot* robot = AddRobot();
        CGLTrackRobot* sender = AddRobot(k.x, 0.0f, k.z);
        robot->GetEntrySpace(sender, nullptr);
        EXPECT_FLOAT_EQ(robot->GetTrackSpeedZ(), k.speedZ) << k.x << "," << k.z;
        const int steps = StepUntil(robot, CGLTrackRobot::kSwingingToPick);
        // A sender level with the robot takes one step. For the one behind, 1.0 / (1.1 x 0.0625)
        // is 14.5, so it takes 15 steps, the last one cut short at the sender's z.
        EXPECT_EQ(steps, k.z == 0.0f ? 1 : int(std::ceil(1.0f / (1.1f * kDt)))) << k.x << "," << k.z;
        EXPECT_FLOAT_EQ(robot->GetZ(), k.z);
    }
}

TEST_F(TrackRobotTest, ALoadIsSwungHomeCarriedToItsTargetPlacedAndTheArmSwingsHome) {
    CGLTrackRobot* sender = nullptr;
    CGLTrackRobot* robot = RobotAtPickPose(&sender);
    // The speed has to change before the load is taken, because AcceptLoad sets the elbow's rate
    // for the swing home.
    robot->SetArmSpeed(10.0f);
    CGLConveyer* next = AddConveyor("NEXT", 2.0f, 1.5f, 5.0f);
    // The link must exist before the load is taken: AcceptLoad already decides whether there is a
    // delivery to make.
    ConnectElements(robot, next, 0, 0, 0);
    CGLPallet* load = AddPallet("LOAD");
    // The offset is there to show that taking the load resets its own x to 0.
    load->SetX(4.0f);
    ASSERT_EQ(robot->AcceptLoad(load), 1);
    EXPECT_EQ(robot->GetLoad(), load);
    EXPECT_EQ(load->GetParent(), robot);
    EXPECT_FLOAT_EQ(load->GetX(), 0.0f);
    EXPECT_EQ(robot->GetRobotState(), CGLTrackRobot::kSwingingHomeLoaded);
    EXPECT_FLOAT_EQ(robot->GetElbowRate(), -10.0f);
    EXPECT_TRUE(robot->IsDeliverPending());
    EXPECT_EQ(robot->AcceptLoad(AddPallet("SECOND")), 0) << "one load at a time";

    // 80 degrees at 10 per second; the step that reaches home starts the travel to the target.
    int steps = 0;
    // The loop waits for the state to be left, not for a given one to be reached, so the next
    // state can be checked separately.
    while (steps < 1000 && robot->GetRobotState() == CGLTrackRobot::kSwingingHomeLoaded) {
        robot->UpdateStep(kDt, FALSE, nullptr);
        ++steps;
    }
    // From 130 back to 50 at 10 x 0.0625 = 0.625 degrees per step makes 128 steps.
    EXPECT_EQ(steps, 128);
    EXPECT_EQ(robot->GetRobotState(), CGLTrackRobot::kTravellingToPlace);
    EXPECT_FALSE(robot->IsDeliverPending());
    float x = 0, y = 0, z = 0;
    // The robot stops level with the conveyor's centre, not with the position it was created at,
    // so the expected z is asked from the conveyor.
    next->GetCenterPosition(&x, &y, &z);
    StepUntil(robot, CGLTrackRobot::kSwingingToPlace);
    EXPECT_FLOAT_EQ(robot->GetZ(), z);
    EXPECT_FLOAT_EQ(robot->GetX(), 0.0f);
    // From home (50, 10) to the place pose (80, 50) the shoulder shares the elbow's 3 s (48 steps,
    // the first in the arriving step); the step that reaches the pose hands over and swings back.
    EXPECT_FLOAT_EQ(robot->GetElbowRate(), 10.0f);
    // The elbow needs 3 seconds for its 30 degrees; the shoulder has 40 to cover in the same time,
    // hence 13.33 per second. Both joints therefore arrive together.
    EXPECT_NEAR(robot->GetShoulderRate(), 10.0f * 40.0f / 30.0f, 1e-4);
    EXPECT_EQ(StepUntil(robot, CGLTrackRobot::kSwingingHomeEmpty), 47);
    EXPECT_EQ(load->GetParent(), next);
    EXPECT_EQ(robot->GetLoad(), nullptr);
    // Back from the place pose (80, 50) at 10 degrees per second, again 48 steps.
    EXPECT_FLOAT_EQ(robot->GetElbowRate(), -10.0f);
    EXPECT_NEAR(robot->GetShoulderRate(), -13.333333f, 1e-4);
    // The step that hands the load over also makes the first move back, so the elbow is already at
    // 79.375 and 47 steps are left.
    EXPECT_FLOAT_EQ(robot->GetElbowAngle(), 80.0f - 10.0f * kDt);
    EXPECT_EQ(StepUntil(robot, CGLTrackRobot::kIdle), 47);
    EXPECT_FLOAT_EQ(robot->GetElbowAngle(), 50.0f);
    EXPECT_FLOAT_EQ(robot->GetShoulderAngle(), 10.0f);
}

TEST_F(TrackRobotTest, OnlyALoadShorterThanTheTargetsRoomIsHandedOver) {
    // The first load is exactly as long as the room and the second just shorter. Unlike the cycle
    // robot in the other test, this one needs the load to be strictly shorter.
    for (const float length : {5.0f, 4.9f}) {
        CGLTrackRobot* robot = RobotAtPickPose();
        CGLConveyer* next = AddConveyor("NEXT", 2.0f, 0.0f, 5.0f);
        ConnectElements(robot, next, 0, 0, 0);
        CGLPallet* load = AddPallet("LOAD", length);
        // Checked first so that the 5.0 case really lies on the boundary.
        ASSERT_FLOAT_EQ(next->GetEntrySpace(robot, load), 5.0f);
        ASSERT_EQ(robot->AcceptLoad(load), 1);
        for (int n = 0; n < 400; ++n) robot->UpdateStep(kDt, FALSE, nullptr);
        if (length == 5.0f) {
            EXPECT_EQ(robot->GetRobotState(), CGLTrackRobot::kWaitingToHandOver) << "as long as the room";
            EXPECT_EQ(robot->GetLoad(), load);
            // The robot waits with its arm out at the place pose, still holding the load, and does
            // not go back home with it.
            EXPECT_FLOAT_EQ(robot->GetElbowAngle(), 80.0f);
        } else {
            EXPECT_EQ(robot->GetRobotState(), CGLTrackRobot::kIdle);
            EXPECT_EQ(load->GetParent(), next);
        }
    }
}

TEST_F(TrackRobotTest, ALoadWhoseDestinationNamesNoElementStaysAtTheHomePoseUnlogged) {
    std::vector<std::string> lines;
    CaptureLog(lines);
    CGLTrackRobot* robot = RobotAtPickPose();
    // With this target type the load's destination chooses the target. The link made below is not
    // used as a fallback when the name matches nothing.
    robot->SetTargetSelectType(1);
    CGLConveyer* next = AddConveyor("NEXT", 2.0f, 0.0f, 5.0f);
    ConnectElements(robot, next, 0, 0, 0);
    CGLPallet* load = AddPallet("LOAD");
    load->SetDestination("NOWHERE");
    // Drops whatever was logged up to the pick pose, so that the count further down covers only
    // the taking of the load and the time after it.
    lines.clear();
    ASSERT_EQ(robot->AcceptLoad(load), 1);
    EXPECT_FALSE(robot->IsDeliverPending());
    StepUntil(robot, CGLTrackRobot::kHomeLoaded);
    for (int n = 0; n < 50; ++n) robot->UpdateStep(kDt, FALSE, nullptr);
    EXPECT_EQ(robot->GetRobotState(), CGLTrackRobot::kHomeLoaded);
    EXPECT_EQ(robot->GetLoad(), load);
    EXPECT_FLOAT_EQ(robot->GetZ(), 0.0f);
    // The single line is the load's arrival. The target that could not be found adds none, even
    // over the 50 steps spent waiting.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("LOAD arrived at here."), std::string::npos) << lines[0];

    // A destination that names the conveyor re-links the robot to it.
    CGLTrackRobot* other = RobotAtPickPose();
    other->SetTargetSelectType(1);
    CGLPallet* named = AddPallet("NAMED");
    named->SetDestination("NEXT");
    ASSERT_EQ(other->AcceptLoad(named), 1);
    // This robot was never connected by hand, so its next device can only come from the load's
    // destination.
    EXPECT_EQ(other->GetNextDevice(), next);
    EXPECT_TRUE(other->IsDeliverPending());
}

TEST_F(TrackRobotTest, ALoadTakenWithTheElbowAtItsPoseEndsTheSwingInTheNextStep) {
    // Idle at home: the swing home has less than a degree to go, the shoulder's rate would divide by 0.
    CGLTrackRobot* robot = AddRobot();
    ASSERT_EQ(robot->AcceptLoad(AddPallet("LOAD")), 1);
    EXPECT_EQ(robot->GetRobotState(), CGLTrackRobot::kSwingingHomeLoaded);
    EXPECT_FLOAT_EQ(robot->GetShoulderRate(), 0.0f);
    EXPECT_FALSE(std::isnan(robot->GetShoulderRate()));
    robot->UpdateStep(kDt, FALSE, nullptr);
    // No next device is linked, so the robot stays at home with the load instead of travelling on.
    EXPECT_EQ(robot->GetRobotState(), CGLTrackRobot::kHomeLoaded);
    EXPECT_FLOAT_EQ(robot->GetElbowAngle(), 50.0f);
    EXPECT_FLOAT_EQ(robot->GetShoulderAngle(), 10.0f);
}

TEST_F(TrackRobotTest, ForgettingTheHeldLoadMakesTheRobotIdle) {
    CGLTrackRobot* robot = RobotAtPickPose();
    CGLPallet* load = AddPallet("LOAD");
    ASSERT_EQ(robot->AcceptLoad(load), 1);
    // Set to a value other than zero so that the reset below can be seen.
    robot->SetHoldTime(2.0f);
    robot->RemoveReference(load);
    EXPECT_EQ(robot->GetLoad(), nullptr);
    EXPECT_EQ(robot->GetRobotState(), CGLTrackRobot::kIdle);
    EXPECT_FLOAT_EQ(robot->GetHoldTime(), 0.0f);
}

TEST_F(TrackRobotTest, TheRecordRoundTripsAndOlderVersionsReadTheFormOrNoTargetType) {
    CGLTrackRobot robot;
    robot.SetBoxXPosn(0.1f);
    robot.SetBoxYPosn(-0.2f);
    robot.SetBoxZPosn(0.3f);
    robot.SetArmSpeed(25.0f);
    robot.SetScale(1.5f);
    robot.SetAnimationValue(7);
    robot.SetTargetSelectType(2);
    robot.SetForm(0);
    CArchive out;
    // The flag selects the layout and is not taken from the bytes, so writer and reader have to
    // set it alike.
    out.m_bVersionHeader = true;
    robot.Serialize(out);
    const std::vector<uint8_t> bytes = out.TakeBuffer();
    CArchive baseOut;
    baseOut.m_bVersionHeader = true;
    // Writing the base part alone gives the offset at which the robot's own section starts: ten
    // fields of four bytes, 40 in all.
    robot.CGLElement::Serialize(baseOut);
    const size_t base = baseOut.TakeBuffer().size();
    ASSERT_EQ(bytes.size(), base + 40);
    // Version, state, scale, box x, y, z, animation value, stored value, arm speed, target type.
    auto intAt = [&bytes](size_t at) {
        // Puts an integer together from four bytes, lowest first. The top byte is made unsigned
        // before the shift so that a value of 128 or more does not run into the sign bit.
        return int32_t(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | uint32_t(bytes[at + 3]) << 24);
    };
    EXPECT_EQ(intAt(base), 3);
    // Offset 24 is the seventh field, the animation value, and 36 the tenth and last, the target
    // type.
    EXPECT_EQ(intAt(base + 24), 7);
    EXPECT_EQ(intAt(base + 36), 2);

    struct Read {
        int form, type;
        float arm;
    };
    auto read = [](std::vector<uint8_t> record) {
        CArchive in(record);
        in.m_bVersionHeader = true;
        CGLTrackRobot r;
        // Cleared before reading, so that a record without a target type leaves 0 and one that has
        // it shows its own value.
        r.SetTargetSelectType(0);
        r.Serialize(in);
        EXPECT_FLOAT_EQ(r.GetBoxXPosn(), 0.1f);
        EXPECT_FLOAT_EQ(r.GetBoxYPosn(), -0.2f);
        EXPECT_FLOAT_EQ(r.GetBoxZPosn(), 0.3f);
        EXPECT_FLOAT_EQ(r.GetScale(), 1.5f);
        EXPECT_EQ(r.GetAnimationValue(), 7);
        return Read{r.GetForm(), r.GetTargetSelectType(), r.GetArmSpeed()};
    };
    const Read v3 = read(bytes);
    EXPECT_EQ(v3.type, 2);
    EXPECT_FLOAT_EQ(v3.arm, 25.0f);

    // Version 2: no target type at the end.
    std::vector<uint8_t> v2 = bytes;
    v2[base] = 2;
    // The target type is the last field, so cutting four bytes removes it and nothing else moves.
    v2.resize(v2.size() - 4);
    EXPECT_EQ(read(v2).type, 0);
    // Version 1: the base form after the version, no target type.
    std::vector<uint8_t> v1(bytes.begin(), bytes.begin() + long(base));
    for (uint8_t b : {1, 0, 0, 0, 4, 0, 0, 0}) v1.push_back(b);
    // Everything from the state to the arm speed is copied, leaving out the old version and the
    // target type. With the inserted form the record is again base + 40 bytes long, so only the
    // version tells it from the newest layout.
    v1.insert(v1.end(), bytes.begin() + long(base) + 4, bytes.end() - 4);
    const Read one = read(v1);
    EXPECT_EQ(one.form, 4);
    EXPECT_EQ(one.type, 0);
    // The arm speed lies behind the inserted form; a reader that did not skip the form properly
    // would get a different field here.
    EXPECT_FLOAT_EQ(one.arm, 25.0f);
}

TEST_F(TrackRobotTest, FilesOfTheOldLayoutHoldTheElementsLegacyRecordAlone) {
    CGLTrackRobot robot;
    robot.SetArmSpeed(25.0f);
    CArchive out;
    out.m_bVersionHeader = false;
    robot.Serialize(out);
    const std::vector<uint8_t> bytes = out.TakeBuffer();
    CArchive baseOut;
    baseOut.m_bVersionHeader = false;
    robot.CGLElement::Serialize(baseOut);
    EXPECT_EQ(bytes, baseOut.TakeBuffer());

    CArchive in(bytes);
    in.m_bVersionHeader = false;
    CGLTrackRobot read;
    read.Serialize(in);
    // The 25.0 set before writing is lost, and the new robot keeps its starting value of 10.
    EXPECT_FLOAT_EQ(read.GetArmSpeed(), 10.0f) << "the arm speed is not in the legacy record";
    EXPECT_FLOAT_EQ(read.GetLength(), 1.3f);
}

TEST_F(TrackRobotTest, ANewRobotWritesItsSectionWithSpeedsPerMinute) {
    // Releases the key held by the fixture, so that the constructor works with the stored
    // defaults. The first robot's life ends before the file is compared.
    m_host.SetKeyHeld(UiKey::Control, false);
    { CGLTrackRobot first; }
    // Speeds are stored per minute: 1.1 x 60 = 66 and 10 x 60 = 600. The file uses carriage return
    // and line feed, and the order of the keys counts as well, because the bytes are compared as a
    // whole.
    EXPECT_EQ(ReadBytes(GetDefaultParametersPath().str()),
              "[TrackRobot]\r\nSpeed=66.000000\r\nScale=1.000000\r\nBoxXPosn=0.000000\r\nBoxYPosn=-0.050000\r\n"
              "BoxZPosn=0.000000\r\nColor_1_Red=102\r\nColor_1_Green=102\r\nColor_1_Blue=229\r\n"
              "Color_2_Red=255\r\nColor_2_Green=229\r\nColor_2_Blue=229\r\nColor_3_Red=51\r\nColor_3_Green=51\r\n"
              "Color_3_Blue=76\r\nForm_1=1\r\nArmSpeed=600.000000\r\n");
    // A stored arm speed per minute is read back per second.
    WriteBytes(GetDefaultParametersPath().str(),
               "[TrackRobot]\r\nSpeed=120\r\nArmSpeed=1200\r\nBoxZPosn=0.25\r\nForm_1=1\r\n");
    CGLTrackRobot second;
    // 120 per minute is read as 2 per second, and below it 1200 as 20.
    EXPECT_NEAR(second.GetSpeed(), 2.0f, 1e-5);
    EXPECT_NEAR(second.GetArmSpeed(), 20.0f, 1e-4);
    EXPECT_FLOAT_EQ(second.GetBoxZPosn(), 0.25f);
    // The form is kept as a numbered key counted from one, so Form_1 set to 1 is form 0.
    EXPECT_EQ(second.GetForm(), 0);
    EXPECT_EQ(second.HasDefaultParameters(), 1);
}

TEST_F(TrackRobotTest, TheListsNameTheSpeedsAndTheBoxOffset) {
    CGLTrackRobot robot;
    CPtrList list;
    robot.BuildParameterList(&list);
    for (const char* name : {"Speed", "Scale", "BoxXPosn", "BoxYPosn", "BoxZPosn", "ArmSpeed"})
        EXPECT_NE(FindParameter(&list, name), nullptr) << name;
    DeleteParameterList(&list);

    // The same list object is filled a second time, so the deletion above has to leave it empty;
    // otherwise the flat names would be mixed with the groups.
    robot.BuildGroupedParameterList(&list);
    const std::vector<std::string> names = ParameterNames(&list);
    // Guards the next two checks, since front and back are undefined on an empty vector.
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.front(), "Dimention");
    EXPECT_EQ(names.back(), "BoxPosition");
    for (const char* gone : {"BarCode", "Form"})
        EXPECT_EQ(std::count(names.begin(), names.end(), gone), 0) << gone;
    EXPECT_EQ(std::count(names.begin(), names.end(), "Dimention"), 1);
    EXPECT_EQ(ParameterNames(GetGroupMembers(FindParameter(&list, "Dimention"))), std::vector<std::string>{"Scale"});
    EXPECT_EQ(ParameterNames(GetGroupMembers(FindParameter(&list, "BoxPosition"))),
              (std::vector<std::string>{"X", "Y", "Z"}));
    DeleteParameterList(&list);
}

TEST_F(TrackRobotTest, TheRowPlacesTrackRobotsAndThePopUpOffersABox) {
    const AddDeviceRow* row = FindAddDeviceRow(32987);
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(IsAddDeviceRowEnabled(*row, &m_doc));
    CGLElement* placed = m_doc.CreateElementAtPlacement(GetAddDeviceClass(*row), row->prefix);
    ASSERT_NE(dynamic_cast<CGLTrackRobot*>(placed), nullptr);
    EXPECT_EQ(placed->GetName().Left(12), CString("TRACK_ROBOT_"));
    // Something has to follow the twelve characters of the prefix, so a bare prefix does not pass
    // as a name.
    EXPECT_GT(placed->GetName().GetLength(), 12);

    const MenuItem popup = LoadElementPopup(38);
    EXPECT_EQ(popup.text, CString("Pallet22"));
    std::vector<UINT> ids;
    for (const MenuItem& item : popup.items) ids.push_back(item.id);
    // The placeholder-box item puts a box only on a customer pallet: the robot's menu leaves it out.
    EXPECT_EQ(ids, (std::vector<UINT>{32778, 32777}));
}

TEST_F(TrackRobotTest, TheSheetShowsTheTrackAndArmSpeedsBoxOffsetAndTargetChoice) {
    CGLTrackRobot* robot = AddRobot();
    robot->SetArmSpeed(30.0f);
    robot->SetBoxZPosn(0.25f);
    robot->SetTargetSelectType(3);
    ASSERT_EQ(robot->EditProperties(), 1);
    CGeneralDialog* sheet = robot->GetPropertySheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->GetTitle(), CString("Track Robot"));
    EXPECT_EQ(sheet->m_parameterPage.m_bParamShown[5], 1);
    EXPECT_FLOAT_EQ(sheet->m_parameterPage.m_fParam[5], 30.0f);
    // Changing the page's value stands in for typing it. The robot gets it only when Apply copies
    // the pages back, so the arm speed is read after that.
    sheet->m_parameterPage.m_fParam[5] = 45.0f;
    ASSERT_EQ(robot->GetSheetBuilder()->Apply(FALSE), 1);
    EXPECT_FLOAT_EQ(robot->GetArmSpeed(), 45.0f);
    EXPECT_EQ(robot->GetTargetSelectType(), 3) << "no choice for the sort code; it is kept";
    robot->DestroyProperties();
}

} // namespace
