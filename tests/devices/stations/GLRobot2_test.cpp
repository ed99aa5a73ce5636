// The pick-and-place robot: jobs queued at the sensor point, bearings of pick points, the job
// cycle through pick and place, target choice, reset, records and the freeing of queued jobs.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "common/FileBytes.h"
#include "common/ParameterNames.h"
#include "common/ScratchDir.h"
#include "core/ConnectElements.h"
#include "core/Message.h"
#include "core/ParameterList.h"
#include "core/ProfileDefaults.h"
#include "core/log/EventLog.h"
#include "core/log/LogOutputSettings.h"
#include "core/doc/AddDeviceTable.h"
#include "core/doc/KorvexDoc.h"
#include "devices/conveyors/straight/GLConveyer.h"
#include "devices/loads/pallets/GLPallet.h"
#include "devices/stations/GLRobot2.h"
#include "fw/Archive.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"
#include "propsheet/GeneralDialog.h"

namespace {

// Each test gets a fresh document and a headless UI host. The Add helpers build an element, give
// it the next running number and hand it to m_doc. The tests then drive the robot by hand:
// GetEntrySpace queues a job, UpdateStep moves the arm and AcceptLoad gives it the load.
class Robot2Test : public ::testing::Test {
protected:
    // Control is held before a test makes its first element. The test of the written defaults
    // releases it, because constructing a robot then writes its section to the parameter file.
    Robot2Test() { m_host.SetKeyHeld(UiKey::Control, true); }

    CGLRobot2* AddRobot(float x = 0.0f, float z = 0.0f, float turn = 0.0f) {
        auto* robot = new CGLRobot2;
        // Every robot of a test gets this same name, also one that serves as a sender, so only the
        // element number differs between them.
        robot->SetDeviceNameEx("ROBOT2_00001", FALSE);
        robot->SetElementNumberOnly(++m_number);
        robot->SetX(x);
        robot->SetZ(z);
        robot->SetYRotation(turn);
        m_doc.AddElement(robot, TRUE);
        return robot;
    }
    CGLConveyer* AddConveyor(const char* name, float x, float length) {
        // The belt starts at x and runs towards larger x: one at 0 with length 3 has its end at 3.
        auto* c = new CGLConveyer(x, 0.0f, 0.0f, name, ++m_number, &m_doc);
        c->SetLength(length);
        m_doc.AddElement(c, TRUE);
        return c;
    }
    CGLPallet* AddPallet(const char* name, float x = 0.0f, float z = 0.0f) {
        auto* pallet = new CGLPallet;
        pallet->SetDimensions(0.4f, 0.3f, 0.2f);
        pallet->SetElementNumberOnly(++m_number);
        pallet->SetDeviceNameEx(name, FALSE);
        pallet->SetX(x);
        pallet->SetZ(z);
        m_doc.AddElement(pallet, TRUE);
        return pallet;
    }
    // Index 0 is the job that is served next.
    static CString JobName(CGLRobot2* robot, int index) {
        return robot->GetJob(index)->GetValueObject("ElementName")->GetText();
    }
    // The count includes the step that brings the change. The result is -1 when the state holds
    // for limit steps, which no expected count can equal.
    static int StepsUntilStateChanges(CGLRobot2* robot, float dt, int limit = 1000) {
        const int state = robot->GetRobotState();
        for (int n = 1; n <= limit; ++n) {
            robot->UpdateStep(dt, FALSE, nullptr);
            if (robot->GetRobotState() != state) return n;
        }
        return -1;
    }

    ScratchDir m_scratch;
    CHeadlessUiHost m_host;
    // Members are destroyed in reverse order, so m_doc and its elements go first, while this host
    // is still installed. Keep m_doc declared after it.
    ScopedUiHost m_scopedHost{m_host};
    CKorvexDoc m_doc;
    int m_number = 0;
};

// Seen from the robot, bearing 0 points to smaller x, 90 to larger z and 180 to larger x; the
// robot's own turn is subtracted. With the robot at (2, 1) turned by 30, a sender at (4, 1) lies
// at 180, which gives 150, and one at (1, 2) lies at 45, which gives 15.
TEST_F(Robot2Test, AJobTurnsTowardsTheSendersExitRelativeToTheRobotsOwnTurn) {
    const struct {
        float x, z, turn;
    } cases[] = {{1.0f, 2.0f, 15.0f}, {4.0f, 1.0f, 150.0f}, {2.0f, 3.0f, 60.0f}};
    for (const auto& k : cases) {
        CGLRobot2* robot = AddRobot(2.0f, 1.0f, 30.0f);
        // Another robot stands in as the sender: its exit is where it stands.
        CGLRobot2* sender = AddRobot(k.x, k.z);
        CGLPallet* load = AddPallet("LOAD");
        // The query has a side effect: it answers 0, no room, and queues the job in the same call.
        // The robot needs no next device for that.
        EXPECT_FLOAT_EQ(robot->GetEntrySpace(sender, load), 0.0f);
        ASSERT_EQ(robot->GetJobCount(), 1);
        EXPECT_EQ(JobName(robot, 0), CString("LOAD"));
        EXPECT_NEAR(robot->GetJob(0)->GetValueObject("YRotation")->GetFloat(), k.turn, 1e-3) << k.x << "," << k.z;
    }
}

TEST_F(Robot2Test, ALoadIsQueuedOnceAndOnlyTheCurrentJobsLoadGetsRoom) {
    CGLRobot2* robot = AddRobot();
    CGLConveyer* next = AddConveyor("NEXT", 3.0f, 2.0f);
    ConnectElements(robot, next, 0, 0, 0);
    CGLPallet* sender = AddPallet("SENDER", -2.0f, 0.0f);
    CGLPallet* a = AddPallet("A");
    CGLPallet* b = AddPallet("B");
    // Without a sender there is no pick point to turn to, so the query leaves the queue empty.
    EXPECT_FLOAT_EQ(robot->GetEntrySpace(nullptr, a), 0.0f);
    EXPECT_EQ(robot->GetJobCount(), 0);
    robot->GetEntrySpace(sender, a);
    robot->GetEntrySpace(sender, a);
    EXPECT_EQ(robot->GetJobCount(), 1) << "asking again makes no second job";
    // The first step takes the job out of the queue and makes its load the target, so the job
    // count falls to 0 although nothing has been picked yet.
    robot->UpdateStep(0.0625f, FALSE, nullptr);
    EXPECT_EQ(robot->GetRobotState(), CGLRobot2::kMovingToPick);
    EXPECT_EQ(robot->GetTargetName(), CString("A"));
    EXPECT_EQ(robot->GetJobCount(), 0);
    EXPECT_FLOAT_EQ(robot->GetEntrySpace(sender, a), 0.0f) << "still turning";
    EXPECT_EQ(robot->GetJobCount(), 0) << "the current job's load is not queued again";
    // The move to the pick point takes half of the 4 second cycle, 2 / 0.0625 = 32 steps. The step
    // that took the job was the first, which leaves 31.
    EXPECT_EQ(StepsUntilStateChanges(robot, 0.0625f), 31);
    EXPECT_EQ(robot->GetRobotState(), CGLRobot2::kWaitingAtPick);
    // A load other than the awaited one gets no room even at the pick point, but its query still
    // queues it.
    EXPECT_FLOAT_EQ(robot->GetEntrySpace(sender, b), 0.0f);
    EXPECT_EQ(robot->GetJobCount(), 1);
    // At the pick point the robot passes on the room of its next device, here the whole 2.0 of the
    // empty conveyor.
    EXPECT_FLOAT_EQ(robot->GetEntrySpace(sender, a), 2.0f);
}

TEST_F(Robot2Test, QueuedLoadsAreServedInOrderStraightFromThePlacePoint) {
    CGLRobot2* robot = AddRobot();
    CGLConveyer* next = AddConveyor("NEXT", 3.0f, 5.0f);
    ConnectElements(robot, next, 0, 0, 0);
    CGLPallet* sender = AddPallet("SENDER", -2.0f, 0.0f);
    CGLPallet* loads[] = {AddPallet("A"), AddPallet("B"), AddPallet("C")};
    robot->GetEntrySpace(sender, loads[0]);
    // Only A is queued when the robot leaves idle. B and C follow while it carries A, so the
    // hand-over has to find them waiting.
    robot->UpdateStep(0.0625f, FALSE, nullptr);
    for (int i = 0; i < 3; ++i) {
        while (robot->GetRobotState() != CGLRobot2::kWaitingAtPick) {
            // Idle here would mean that the robot dropped out of the chain between two loads. The
            // assertion also ends the loop in that case.
            ASSERT_NE(robot->GetRobotState(), CGLRobot2::kIdle) << "load " << i;
            robot->UpdateStep(0.0625f, FALSE, nullptr);
        }
        EXPECT_EQ(robot->GetTargetName(), loads[i]->GetName());
        ASSERT_EQ(robot->AcceptLoad(loads[i]), 1);
        EXPECT_EQ(robot->GetRobotState(), CGLRobot2::kCarrying);
        if (i == 0) {
            robot->GetEntrySpace(sender, loads[1]);
            robot->GetEntrySpace(sender, loads[2]);
            EXPECT_EQ(JobName(robot, 0), CString("B"));
            EXPECT_EQ(JobName(robot, 1), CString("C"));
        }
        // The conveyor is stepped along with the robot so that it moves on what it was given. The
        // parity flips once a round, after both have stepped, so both see the same value within a
        // round.
        while (robot->GetLoad()) {
            robot->UpdateStep(0.0625f, FALSE, nullptr);
            next->UpdateStep(0.0625f, FALSE, nullptr);
            m_doc.SetStepParity(1 - m_doc.GetStepParity());
        }
        EXPECT_EQ(loads[i]->GetParent(), next);
        // After the last load the queue is empty, so the direct change to the next pick is
        // expected for the first two loads only.
        if (i < 2) {
            EXPECT_EQ(robot->GetRobotState(), CGLRobot2::kMovingToPick) << "load " << i;
        }
    }
}

TEST_F(Robot2Test, TheTargetFollowsTheDestinationWhenItNamesAnElement) {
    const struct {
        const char* destination;
        bool named;
    } cases[] = {{"NOWHERE", false}, {"OTHER", true}};
    for (const auto& k : cases) {
        CGLRobot2* robot = AddRobot();
        // With type 1 the load's destination is looked up as an element name. If none matches, as
        // with NOWHERE, the robot keeps the next device it was connected to.
        robot->SetTargetSelectType(1);
        CGLConveyer* next = AddConveyor("NEXT", 3.0f, 2.0f);
        // OTHER is never connected by the test, so the link back to the robot checked below can
        // only come from the robot's own choice.
        CGLConveyer* other = AddConveyor("OTHER", -3.0f, 2.0f);
        ConnectElements(robot, next, 0, 0, 0);
        CGLPallet* sender = AddPallet("SENDER", 0.0f, 2.0f);
        CGLPallet* load = AddPallet("L");
        load->SetDestination(k.destination);
        robot->GetEntrySpace(sender, load);
        while (robot->GetRobotState() != CGLRobot2::kWaitingAtPick) robot->UpdateStep(0.0625f, FALSE, nullptr);
        ASSERT_EQ(robot->AcceptLoad(load), 1);
        // The choice must be in place when AcceptLoad returns, since the robot starts carrying
        // from there.
        EXPECT_EQ(robot->GetNextDevice(), k.named ? other : next) << k.destination;
        if (k.named) {
            EXPECT_EQ(other->GetPreviousDevice(), robot);
        }
    }
}

// A load counts as having reached the sensor once its distance to the belt's end is no more than
// the sensor position: with 0.5, a load at 0.6 is ignored and one at 0.4 is queued. The value -1
// switches the check off, so a load 2.5 before the end is queued as well.
TEST_F(Robot2Test, TheSensorPointOnAConveyorDecidesWhenALoadIsQueued) {
    // Distance of the load before the conveyor's end; jobs after the first and a second query.
    const struct {
        float sensor, distance;
        int jobs;
    } cases[] = {{0.5f, 0.6f, 0}, {0.5f, 0.4f, 1}, {-1.0f, 2.5f, 1}};
    for (const auto& k : cases) {
        CGLRobot2* robot = AddRobot(4.0f);
        robot->SetPreviousSensorPosition(k.sensor);
        CGLConveyer* before = AddConveyor("BEFORE", 0.0f, 3.0f);
        ConnectElements(before, robot, 0, 0, 0);
        CGLPallet* load = AddPallet("ON_BELT");
        ASSERT_EQ(before->AcceptLoad(load), 1);
        // The load is put in place directly instead of running the belt. The conveyor covers x
        // from 0 to 3, so a distance of 0.6 means x = 2.4.
        load->SetX(3.0f - k.distance);
        ASSERT_NEAR(before->GetLoadPosition(load), k.distance, 1e-5);
        EXPECT_FLOAT_EQ(robot->GetEntrySpace(before, load), 0.0f);
        EXPECT_EQ(robot->GetJobCount(), k.jobs) << k.sensor << " " << k.distance;
        // The second query covers both rules at once: a load before the sensor stays unqueued, and
        // a queued one is not added again.
        robot->GetEntrySpace(before, load);
        EXPECT_EQ(robot->GetJobCount(), k.jobs) << "asked again, " << k.sensor << " " << k.distance;
    }
}

TEST_F(Robot2Test, ResetDropsTheJobsAndTheLoadAndTurnsHome) {
    CLogOutputSettings settings;
    m_doc.SetLogSettings(&settings);
    m_doc.GetLogFiles().Open("", "robot2", FALSE);
    std::vector<std::string> lines;
    CEventLog* log = m_doc.GetLogFiles().GetEventLog();
    ASSERT_NE(log, nullptr);
    log->SetLineListener([&lines](const CString& line) { lines.push_back(line.str()); });

    CGLRobot2* robot = AddRobot();
    // The sender at x = -2 lies at bearing 0, so an arm at 45 after the reset shows the home turn
    // and not the last pick bearing.
    robot->SetHomeRotation(45.0f);
    CGLPallet* sender = AddPallet("SENDER", -2.0f, 0.0f);
    robot->GetEntrySpace(sender, AddPallet("A"));
    robot->UpdateStep(0.0625f, FALSE, nullptr);
    while (robot->GetRobotState() != CGLRobot2::kWaitingAtPick) robot->UpdateStep(0.0625f, FALSE, nullptr);
    // AcceptLoad takes this pallet although the job names A. Its own name lets the look-up after
    // the reset tell the held load from the queued one.
    CGLPallet* held = AddPallet("A_HELD");
    ASSERT_EQ(robot->AcceptLoad(held), 1);
    // These jobs are queued while the robot carries, so the reset meets a held load and a filled
    // queue together.
    robot->GetEntrySpace(sender, AddPallet("B"));
    robot->GetEntrySpace(sender, AddPallet("C"));
    ASSERT_EQ(robot->GetJobCount(), 2);
    // Lines written while the robot was set up and moved are dropped, so the count below covers
    // the reset alone.
    lines.clear();
    EXPECT_EQ(robot->Reset(), 1);
    EXPECT_EQ(robot->GetJobCount(), 0);
    EXPECT_EQ(robot->GetRobotState(), CGLRobot2::kIdle);
    EXPECT_FLOAT_EQ(robot->GetArmRotation(), 45.0f);
    EXPECT_FLOAT_EQ(robot->GetTurnDelta(), 0.0f);
    EXPECT_FLOAT_EQ(robot->GetCycleClock(), 0.0f);
    EXPECT_EQ(robot->GetLoad(), nullptr);
    EXPECT_EQ(m_doc.FindElementByName("A_HELD"), nullptr) << "the held load leaves the model";
    int resets = 0;
    for (const std::string& line : lines) {
        if (line.find("ROBOT2_00001, This Device Reset. ") == std::string::npos) continue;
        ++resets;
        EXPECT_EQ(line.substr(0, 2), "S,") << line;
        EXPECT_NE(line.find(",RESET,"), std::string::npos) << line;
    }
    // One call of Reset writes the message twice.
    EXPECT_EQ(resets, 2);
}

TEST_F(Robot2Test, TheDrawnTurnAddsTheTablesShareOfTheMovementToTheArmUpToThePlacePose) {
    CGLRobot2* robot = AddRobot();
    CGLRobot2* sender = AddRobot(0.0f, 2.0f);  // exits where it stands: bearing 90
    robot->GetEntrySpace(sender, AddPallet("A"));
    robot->UpdateStep(0.0625f, FALSE, nullptr);
    // The step that takes the job leaves the arm at 0 and stores the whole movement, 90 - 0, as
    // the delta. The arm takes the new bearing on reaching the pick point.
    ASSERT_FLOAT_EQ(robot->GetArmRotation(), 0.0f);
    ASSERT_FLOAT_EQ(robot->GetTurnDelta(), 90.0f);
    const struct {
        float phase, turn;
    } cases[] = {
        {0.0f, -44.0f},                    // the arm's rotation, no share yet
        {0.3f, 90.0f * 10 / 11 - 44.0f},   // 0.3f lies above 12 x 0.025
        {0.5f, 90.0f - 44.0f},             // the whole movement
        {0.76f, 90.0f / 11 - 44.0f},       // on the way back from 0, not from the arm
        {1.02f, -44.0f},                   // past the cycle, a fixed 0
        {1.3f, -130.0f},                   // a fixed turn
    };
    // GetDrawnTurn gets its phase as an argument, so the poses can be compared without stepping.
    // At 0.3 the result is 0 + 90 x 10 / 11 - 44, about 37.8.
    for (const auto& k : cases) EXPECT_NEAR(robot->GetDrawnTurn(k.phase), k.turn, 1e-4) << k.phase;
    while (robot->GetRobotState() != CGLRobot2::kWaitingAtPick) robot->UpdateStep(0.0625f, FALSE, nullptr);
    ASSERT_FLOAT_EQ(robot->GetArmRotation(), 90.0f);
    EXPECT_NEAR(robot->GetDrawnTurn(0.0f), 90.0f - 44.0f, 1e-4) << "at rest the arm stays where it turned";
}

TEST_F(Robot2Test, ANewRobotWritesItsSectionAndTheParameterFileListsScaleAndTime) {
    // The key must be up before the first robot is constructed, as the constructor writes the
    // section.
    m_host.SetKeyHeld(UiKey::Control, false);
    { CGLRobot2 first; }
    // Colours are stored as whole numbers out of 255: 0.8 becomes 204 and 0.2 becomes 51.
    EXPECT_EQ(ReadBytes(GetDefaultParametersPath().str()),
              "[Robot2]\r\nCycletime=4.000000\r\nScale=1.000000\r\nColor_1_Red=204\r\nColor_1_Green=204\r\n"
              "Color_1_Blue=0\r\nColor_2_Red=51\r\nColor_2_Green=51\r\nColor_2_Blue=51\r\n");

    CGLRobot2 robot;
    CPtrList list;
    robot.BuildGroupedParameterList(&list);
    const std::vector<std::string> names = ParameterNames(&list);
    // Calling front or back on an empty vector is undefined, so the test has to stop here if the
    // list has no names.
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.front(), "Dimention");
    EXPECT_EQ(names.back(), "Time");
    for (const char* gone : {"Color3", "Speed", "BarCode", "Form"}) {
        EXPECT_EQ(FindParameter(&list, gone), nullptr) << gone;
    }
    // Scale is reached through its group and is the group's single member.
    EXPECT_EQ(ParameterNames(GetGroupMembers(FindParameter(&list, "Dimention"))), std::vector<std::string>{"Scale"});
    // BuildGroupedParameterList fills the list with objects that the caller has to free.
    DeleteParameterList(&list);
}

TEST_F(Robot2Test, TheRecordKeepsTheJobsAndSettingsAndARobotWithJobsFreesThem) {
    CGLRobot2 robot;
    robot.SetPreviousSensorPosition(1.5f);
    robot.SetHomeRotation(-30.0f);
    robot.SetTargetSelectType(3);
    CGLPallet sender;
    CGLPallet load;
    load.SetDeviceNameEx("LOAD", FALSE);
    // This replaces the 1.5 set above before the query is made, so the job is queued without
    // regard to the load's position.
    robot.SetPreviousSensorPosition(-1.0f);
    robot.GetEntrySpace(&sender, &load);
    ASSERT_EQ(robot.GetJobCount(), 1);
    CArchive out;
    robot.Serialize(out);
    // The bytes move from the writing archive into the reading one, so the second robot is built
    // from the record alone.
    CArchive in(out.TakeBuffer());
    CGLRobot2 read;
    read.Serialize(in);
    EXPECT_FLOAT_EQ(read.GetHomeRotation(), -30.0f);
    EXPECT_EQ(read.GetTargetSelectType(), 3);
    ASSERT_EQ(read.GetJobCount(), 1);
    EXPECT_EQ(JobName(&read, 0), CString("LOAD"));
    // Both robots are destroyed with a queued job; the leak check sees it freed.
}

TEST_F(Robot2Test, CreateInstanceNamesARobotWithFiveDigits) {
    CGLRobot2 prototype;
    // The new element is not added to a document, so the test owns it.
    std::unique_ptr<CGLElement> made(prototype.CreateInstance());
    ASSERT_NE(dynamic_cast<CGLRobot2*>(made.get()), nullptr);
    EXPECT_EQ(made->GetName().Left(6), CString("ROBOT_"));
    // Six characters of prefix and five digits make 11. The prefix is ROBOT_, not the ROBOT2_ that
    // AddRobot uses.
    EXPECT_EQ(made->GetName().GetLength(), 11);
}

TEST_F(Robot2Test, TheDeviceRowIsEnabled) {
    const AddDeviceRow* row = FindAddDeviceRow(33001);
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(IsAddDeviceRowEnabled(*row, &m_doc));
    CGLRobot2 fresh;
    EXPECT_FLOAT_EQ(fresh.GetCycleTime(), 4.0f);
    EXPECT_FLOAT_EQ(fresh.GetPreviousSensorPosition(), -1.0f);
    EXPECT_FLOAT_EQ(fresh.GetColor2Red(), 0.2f);
}

TEST_F(Robot2Test, TheSheetShowsTheSensorHomeTurnAndTargetChoiceAndKeepsAStoredSortCodeChoice) {
    CGLRobot2* robot = AddRobot();
    robot->SetPreviousSensorPosition(1.0f);
    robot->SetHomeRotation(90.0f);
    robot->SetTargetSelectType(3);
    ASSERT_EQ(robot->EditProperties(), 1);
    CGeneralDialog* sheet = robot->GetPropertySheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->m_generalPage.m_strUnit1, "秒");
    EXPECT_EQ(sheet->m_parameterPage.m_bParamShown[5], 1);
    EXPECT_EQ(sheet->m_parameterPage.m_bParamShown[6], 1);
    // Index 6 holds the home turn in degrees, as it was set on the robot.
    EXPECT_FLOAT_EQ(sheet->m_parameterPage.m_fParam[6], 90.0f);
    robot->DestroyProperties();
    // Opening and closing the sheet must leave the stored type 3 as it was, so it is read again
    // after the sheet is gone.
    EXPECT_EQ(robot->GetTargetSelectType(), 3);
}

} // namespace
