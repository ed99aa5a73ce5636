// The robot: one round trip per load in a fixed cycle, the room it advertises, the hand-over to the
// next device, the pose table, its records and undo snapshots, and its add-device row.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "common/ScratchDir.h"
#include "core/CommonParameters.h"
#include "core/ConnectElements.h"
#include "core/Message.h"
#include "core/ParameterList.h"
#include "core/doc/AddDeviceTable.h"
#include "core/doc/KorvexDoc.h"
#include "devices/conveyors/straight/GLConveyer.h"
#include "devices/loads/pallets/GLPallet.h"
#include "devices/stations/GLRobot.h"
#include "fw/Archive.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"
#include "propsheet/GeneralDialog.h"

namespace {

// Steps a robot by hand inside a live document and checks what it reports after each phase. The
// helpers build the chain in the order the robot needs it: the robot goes into the document, a
// conveyor is linked behind it, a pallet is handed over with AcceptLoad, and UpdateStep then moves
// the cycle clock that decides the state. Devices added this way share one running element number.
// Robots that read records or snapshots are plain locals outside the document, so each test
// unhooks their load before they go out of scope.
class RobotTest : public ::testing::Test {
protected:
    RobotTest() { m_host.SetKeyHeld(UiKey::Control, true); }

    CGLRobot* AddRobot() {
        auto* robot = new CGLRobot;
        robot->SetDeviceNameEx("ROBOT_00001", FALSE);
        robot->SetElementNumberOnly(++m_number);
        m_doc.AddElement(robot, TRUE);
        return robot;
    }
    // A straight conveyor of the given length behind the robot.
    CGLConveyer* AddNext(CGLRobot* robot, float length) {
        // The length is set before the conveyor joins the document and the link is made last, when
        // both ends are in the document. The length matters because the robot advertises it as its
        // own room.
        auto* c = new CGLConveyer(3.0f, 0.0f, 0.0f, "CONVEYER", ++m_number, &m_doc);
        c->SetLength(length);
        m_doc.AddElement(c, TRUE);
        ConnectElements(robot, c, 0, 0, 0);
        return c;
    }
    CGLPallet* AddPallet(float length = 0.4f) {
        auto* pallet = new CGLPallet;
        pallet->SetDimensions(length, 0.3f, 0.2f);
        pallet->SetElementNumberOnly(++m_number);
        m_doc.AddElement(pallet, TRUE);
        return pallet;
    }
    // Sub-steps of dt until the robot's state changes; how many it took (-1 after `limit`).
    static int StepsUntilStateChanges(CGLRobot* robot, float dt, int limit = 1000) {
        // The starting state is read once, so two calls in a row time two successive phases. The
        // sub-step that changes the state is included in the count.
        const int state = robot->GetRobotState();
        for (int n = 1; n <= limit; ++n) {
            robot->UpdateStep(dt, FALSE, nullptr);
            if (robot->GetRobotState() != state) return n;
        }
        return -1;
    }
    // A record read alone brings its load along, and the load's record its carrier (a robot of
    // its own): both are deleted.
    static void DeleteReadLoad(CGLRobot& robot) {
        CGLElement* load = robot.GetLoad();
        if (!load) return;
        // The robot under test lets go first, so it is not left pointing at the pallet deleted
        // below.
        robot.SetLoad(nullptr);
        // The comparison with the robot itself matters because callers pass a local object, which
        // must not be deleted here. A load without a parent skips this block and is simply
        // deleted.
        if (CGLElement* carrier = load->GetParent(); carrier && carrier != &robot) {
            carrier->SetLoad(nullptr);
            delete carrier;
        }
        delete load;
    }
    static std::vector<uint8_t> Write(CGLRobot& robot) {
        // An archive made without data writes, one made from a byte vector reads. The buffer is
        // taken out once the whole record is in it.
        CArchive out;
        robot.Serialize(out);
        return out.TakeBuffer();
    }

    // Members are destroyed in reverse order, so the document goes first, while the UI host and
    // the scratch directory still exist.
    ScratchDir m_scratch;
    CHeadlessUiHost m_host;
    ScopedUiHost m_scopedHost{m_host};
    CKorvexDoc m_doc;
    int m_number = 0;
};

TEST_F(RobotTest, ALoadIsCarriedHalfACycleHandedOverAndTheArmReturnsInTheOtherHalf) {
    CGLRobot* robot = AddRobot();
    CGLConveyer* next = AddNext(robot, 2.0f);
    CGLPallet* pallet = AddPallet();
    ASSERT_EQ(robot->AcceptLoad(pallet), 1);
    EXPECT_EQ(robot->GetLoad(), pallet);
    EXPECT_EQ(pallet->GetParent(), robot);
    EXPECT_EQ(robot->GetRobotState(), CGLRobot::kCarrying);
    // Cycle time 4: the load is offered in the sub-step in which the clock reaches 2.0 and is taken
    // there; the robot is idle again in the sub-step in which the clock passes 4.0.
    EXPECT_EQ(StepsUntilStateChanges(robot, 0.0625f), 32);
    EXPECT_EQ(robot->GetRobotState(), CGLRobot::kReturning);
    EXPECT_EQ(robot->GetLoad(), nullptr);
    EXPECT_EQ(pallet->GetParent(), next);
    EXPECT_EQ(StepsUntilStateChanges(robot, 0.0625f), 32);
    EXPECT_EQ(robot->GetRobotState(), CGLRobot::kIdle);
    // The clock starts again from zero instead of keeping the finished cycle's 4.0, so the next
    // load gets a full cycle.
    EXPECT_FLOAT_EQ(robot->GetCycleClock(), 0.0f);
}

TEST_F(RobotTest, OnlyAnIdleSwitchedOnRobotOffersTheNextDevicesRoomAndTakesALoad) {
    CGLRobot* robot = AddRobot();
    EXPECT_FLOAT_EQ(robot->GetEntrySpace(nullptr, nullptr), 0.0f) << "no next device";
    CGLConveyer* next = AddNext(robot, 2.0f);
    CGLPallet* probe = AddPallet();
    // The robot passes on the conveyor's 2.0 unchanged; it has no room of its own to add.
    EXPECT_FLOAT_EQ(robot->GetEntrySpace(nullptr, probe), 2.0f);
    const struct {
        const char* what;
        // One sub-step puts the clock at 0.0625, in the carrying half. With 33, the load leaves in
        // the 32nd at 2.0 and the clock stands at 2.0625, in the returning half.
        int steps;  // sub-steps of 0.0625 after taking a load
    } busy[] = {{"carrying", 1}, {"returning", 33}};
    for (const auto& k : busy) {
        CGLPallet* pallet = AddPallet();
        ASSERT_EQ(robot->AcceptLoad(pallet), 1) << k.what;
        for (int i = 0; i < k.steps; ++i) robot->UpdateStep(0.0625f, FALSE, nullptr);
        EXPECT_FLOAT_EQ(robot->GetEntrySpace(nullptr, probe), 0.0f) << k.what;
        EXPECT_EQ(robot->AcceptLoad(probe), 0) << k.what;
        // The conveyor is stepped along with the robot so that the pallet it received can move on
        // before the next case hands over another. A full cycle takes 64 sub-steps, so 200 is
        // ample, and the assertion after the loop catches a robot that is stuck.
        for (int i = 0; i < 200 && robot->GetRobotState() != CGLRobot::kIdle; ++i) {
            robot->UpdateStep(0.0625f, FALSE, nullptr);
            next->UpdateStep(0.0625f, FALSE, nullptr);
            m_doc.SetStepParity(1 - m_doc.GetStepParity());
        }
        ASSERT_EQ(robot->GetRobotState(), CGLRobot::kIdle) << k.what;
    }
    // The robot is known to be idle here and still has its next device, so the zero room and the
    // refusal come from the power alone.
    robot->SetPower(0);
    EXPECT_FLOAT_EQ(robot->GetEntrySpace(nullptr, probe), 0.0f);
    EXPECT_EQ(robot->AcceptLoad(probe), 0);
}

TEST_F(RobotTest, ALoadNoLongerThanTheRoomIsHandedOverALongerOneWaitsAndADeletedOneLeavesTheRobotIdle) {
    const struct {
        float length;
        bool handedOver;
    } cases[] = {{2.0f, true}, {2.1f, false}};
    for (const auto& k : cases) {
        CGLRobot* robot = AddRobot();
        AddNext(robot, 2.0f);
        CGLPallet* pallet = AddPallet(k.length);
        ASSERT_EQ(robot->AcceptLoad(pallet), 1);
        // 200 sub-steps are 12.5 seconds, more than three cycles, so a load still held by then has
        // been kept back and is not just on its way.
        for (int i = 0; i < 200; ++i) robot->UpdateStep(0.0625f, FALSE, nullptr);
        EXPECT_EQ(robot->GetLoad() == nullptr, k.handedOver) << k.length;
        if (k.handedOver) continue;
        EXPECT_EQ(robot->GetRobotState(), CGLRobot::kWaiting);
        // The pallet is removed while the robot waits with it. Load, state and clock have to be
        // reset together, or the robot would go on offering a pallet that is gone.
        m_doc.RemoveElement(pallet, 0);
        EXPECT_EQ(robot->GetLoad(), nullptr);
        EXPECT_EQ(robot->GetRobotState(), CGLRobot::kIdle);
        EXPECT_FLOAT_EQ(robot->GetCycleClock(), 0.0f);
    }
}

TEST_F(RobotTest, ThePoseFollowsTheKeyFramesOfThePhase) {
    // The turn is given for a full movement of -180 and passes through elevenths of it: -180 x
    // 10/11 is -163.63636 and -180/11 is -16.363636. A phase below 0 gives the pose of 0, and 2.5
    // still gives a valid pose.
    const struct {
        float phase;
        float shoulder, elbow, turn;
    } cases[] = {
        {0.0f, -30, -100, 0},     {-1.0f, -30, -100, 0},
        {0.3f, -24, -30, -163.63636f},  // 0.3f lies above 12 x 0.025
        {0.5f, -30, -90, -180},   {0.76f, -30, -40, -16.363636f}, {0.9f, -30, -90, 0},
        {1.0f, -30, -100, 0},     {1.02f, -24, -75, 0},           {1.3f, -24, -31, -130},
        {1.7f, -24, -31, -110},   {1.96f, -24, -71, 0},           {2.5f, -24, -75, 0},
    };
    for (const auto& k : cases) {
        const CGLRobot::Pose pose = CGLRobot::LookUpPose(k.phase, -180.0f);
        EXPECT_FLOAT_EQ(pose.shoulder, k.shoulder) << k.phase;
        EXPECT_FLOAT_EQ(pose.elbow, k.elbow) << k.phase;
        EXPECT_NEAR(pose.turn, k.turn, 1e-4) << k.phase;
        // Shoulder, elbow and wrist add up to -180 in each row. At phase 0 the wrist is -180 + 30
        // + 100 = -50.
        EXPECT_FLOAT_EQ(pose.wrist, -180.0f - k.shoulder - k.elbow) << k.phase;
    }
}

TEST_F(RobotTest, RecordsKeepTheCycleOfACarriedLoadAndOldRecordsTurnTheRobot) {
    CGLRobot* robot = AddRobot();
    CGLPallet* pallet = AddPallet();
    ASSERT_EQ(robot->AcceptLoad(pallet), 1);
    // 16 sub-steps bring the clock to 1.0, well inside the carrying half. The values set next
    // differ from a new robot's, so a field that was not read back would show.
    for (int i = 0; i < 16; ++i) robot->UpdateStep(0.0625f, FALSE, nullptr);
    robot->SetMovementRotation(-90.0f);
    robot->SetRobotForm(3);
    robot->SetScale(1.5f);
    robot->SetYRotation(100.0f);
    std::vector<uint8_t> bytes = Write(*robot);

    CGLRobot copy;
    CArchive in(bytes);
    copy.Serialize(in);
    EXPECT_EQ(copy.GetRobotState(), CGLRobot::kCarrying);
    EXPECT_FLOAT_EQ(copy.GetCycleClock(), 1.0f);
    EXPECT_FLOAT_EQ(copy.GetMovementRotation(), -90.0f);
    EXPECT_EQ(copy.GetRobotForm(), 3);
    EXPECT_FLOAT_EQ(copy.GetScale(), 1.5f);
    EXPECT_FLOAT_EQ(copy.GetYRotation(), 100.0f);
    ASSERT_NE(copy.GetLoad(), nullptr);  // the base record holds the carried load
    DeleteReadLoad(copy);

    // A first-version record: the version is the first field after the element's record.
    const size_t versionAt = bytes.size() - 5 * 4;
    // The robot's own part is the last 20 bytes, five fields of four bytes. Integers are stored
    // lowest byte first, so changing this one byte is enough for a small version number.
    bytes[versionAt] = 1;
    CGLRobot old;
    CArchive oldIn(bytes);
    old.Serialize(oldIn);
    // The bytes are the same as before except for the version, so the change from the stored 100
    // to -120 comes from the version alone.
    EXPECT_FLOAT_EQ(old.GetYRotation(), -120.0f);
    DeleteReadLoad(old);
}

TEST_F(RobotTest, TheUndoSnapshotOfTheHeldLoadKeepsTheStateAndTheClock) {
    CGLRobot* robot = AddRobot();
    CGLPallet* pallet = AddPallet();
    ASSERT_EQ(robot->AcceptLoad(pallet), 1);
    for (int i = 0; i < 8; ++i) robot->UpdateStep(0.0625f, FALSE, nullptr);
    // The odd starting values make it visible that the call fills in every answer checked below.
    int owner = 9, kind = 9, index = 9, sub = 0;
    double clock = 0;
    ASSERT_EQ(robot->GetConnectionKind(pallet, &owner, &kind, &index, &sub, &clock, nullptr), 1);
    EXPECT_EQ(owner, 1);
    EXPECT_EQ(kind, 0);
    // The index slot carries the robot's state and the clock slot its cycle clock: 8 x 0.0625 =
    // 0.5.
    EXPECT_EQ(index, CGLRobot::kCarrying);
    EXPECT_DOUBLE_EQ(clock, 0.5);

    CGLRobot other;
    // Only the pair of owner 1 and kind 0, which the robot itself reported, is accepted; a wrong
    // kind or a wrong owner is answered with 0.
    EXPECT_EQ(other.NotifyConnection(pallet, 1, 1, index, 0, clock, nullptr), 0);
    EXPECT_EQ(other.NotifyConnection(pallet, 2, 0, index, 0, clock, nullptr), 0);
    ASSERT_EQ(other.NotifyConnection(pallet, 1, 0, index, 0, clock, nullptr), 1);
    EXPECT_EQ(other.GetLoad(), pallet);
    EXPECT_EQ(other.GetRobotState(), CGLRobot::kCarrying);
    EXPECT_FLOAT_EQ(other.GetCycleClock(), 0.5f);
    // The pallet is still carried by the robot in the document, so the local robot lets go of it
    // before it is destroyed.
    other.SetLoad(nullptr);

    CGLRobot stranger;
    ASSERT_EQ(stranger.GetConnectionKind(pallet, &owner, &kind, &index, &sub, &clock, nullptr), 0);
    // The -1 replaces the 1 left over from the first query, so a caller can tell from the owner as
    // well that nothing was found.
    EXPECT_EQ(owner, -1);
}

TEST_F(RobotTest, TheParameterListAndTheSheetReachTheRobotsValues) {
    CGLRobot* robot = AddRobot();
    CPtrList list;
    robot->BuildParameterList(&list);
    EXPECT_EQ(FindParameter(&list, "Length"), nullptr);
    EXPECT_EQ(FindParameter(&list, "Width"), nullptr);
    const struct {
        const char* name;
        const char* value;
        // The getter is stored as a member pointer, so one loop can set each value from text and
        // read it back through the robot itself.
        float (CGLRobot::*read)();
        float expected;
    } cases[] = {
        {"CycleTime", "6", &CGLRobot::GetCycleTime, 6.0f},
        {"Scale", "2", &CGLRobot::GetScale, 2.0f},
        {"MovementRotation", "-90", &CGLRobot::GetMovementRotation, -90.0f},
    };
    for (const auto& k : cases) {
        CGLElementParamProperty* p = FindParameter(&list, k.name);
        ASSERT_NE(p, nullptr) << k.name;
        EXPECT_EQ(p->SetValueFromText(robot, k.value, ""), 1) << k.name;
        EXPECT_FLOAT_EQ((robot->*k.read)(), k.expected) << k.name;
    }
    CGLElementParamProperty* form = FindParameter(&list, "Form");
    ASSERT_NE(form, nullptr);
    form->SetValueFromText(robot, "2", "");
    EXPECT_EQ(robot->GetRobotForm(), 2);
    DeleteParameterList(&list);

    ASSERT_EQ(robot->EditProperties(), 1);
    CGeneralDialog* sheet = robot->GetPropertySheet();
    ASSERT_NE(sheet, nullptr);
    // The sheet's general speed field is relabelled for this robot: the label means round-trip
    // time and the unit is seconds. The 6.0 it shows is the cycle time set through the parameter
    // list above.
    EXPECT_EQ(sheet->m_generalPage.m_strSpeed1Label, "往返时间");
    EXPECT_EQ(sheet->m_generalPage.m_strUnit1, "秒");
    EXPECT_FLOAT_EQ(sheet->m_generalPage.m_fSpeed1, 6.0f);
    // The label means scale ratio.
    EXPECT_EQ(sheet->m_dimensionPage.m_strDimLabel[1], "尺度比例");
    EXPECT_EQ(sheet->m_parameterPage.m_bParamShown[5], 1);  // the movement rotation
    robot->DestroyProperties();
}

TEST_F(RobotTest, TheDeviceRowPlacesARobot) {
    const AddDeviceRow* row = FindAddDeviceRow(32857);
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(IsAddDeviceRowEnabled(*row, &m_doc));
    EXPECT_EQ(GetAddDeviceClass(*row), RUNTIME_CLASS(CGLRobot));
    CGLRobot fresh;
    // Other tests count on these defaults: a cycle time of 4 gives the 32 sub-steps per half
    // cycle, and the scale and movement rotation are what the record test moves away from.
    EXPECT_FLOAT_EQ(fresh.GetCycleTime(), 4.0f);
    EXPECT_FLOAT_EQ(fresh.GetMovementRotation(), -180.0f);
    EXPECT_FLOAT_EQ(fresh.GetScale(), 1.0f);
    EXPECT_FLOAT_EQ(fresh.GetColor1Red(), 0.8f);
}

} // namespace
