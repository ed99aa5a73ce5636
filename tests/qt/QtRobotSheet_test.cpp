// The robots' sheets in the desktop program: the pick-and-place robot's sensor point in display
// units, home turn and three target choices, typed and applied, a stored sort-code choice kept; the
// robot's movement rotation; the track robot's track speed, box offset and arm speed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QRadioButton>

#include "QtSheetTabs.h"
#include "QtTestApp.h"
#include "QtTyping.h"
#include "common/ScratchDir.h"
#include "core/doc/KorvexDoc.h"
#include "devices/stations/GLRobot.h"
#include "devices/stations/GLRobot2.h"
#include "devices/stations/GLRobot3.h"
#include "devices/stations/GLTrackRobot.h"
#include "fw/ui/UiHost.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/GeneralDialogPage1.h"
#include "propsheet/GeneralDialogPage2.h"
#include "propsheet/GeneralDialogPage4.h"
#include "qt/QtDialogWindow.h"
#include "qt/QtUiHost.h"

namespace {

// Gives every robot test the same document and Qt host, and a helper that adds a robot and returns
// the window of its sheet. A test sets the robot's values first, opens the sheet, compares the
// shown texts, types new ones, clicks Apply and reads the robot again. Lengths are stored in
// metres and shown in millimetres, while angles pass through unchanged. Each test destroys its
// sheet itself; the fixture then clears away the windows and closes the document.
class QtRobotSheet : public ::testing::Test {
protected:
    QtRobotSheet() { App(); }
    // This body runs before any member is destroyed, so the queued window deletions and the
    // closing of the document both still find the host in place.
    ~QtRobotSheet() override {
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        doc.OnCloseDocument();
    }
    // Adds the robot under the name and opens its sheet; null when no window shows it.
    QtSheetWindow* Open(CGLElement* robot, const char* name) {
        robot->SetDeviceNameEx(name, FALSE);
        doc.AddElement(robot, TRUE);
        // The sheet pointer is checked before it is dereferenced for the window lookup, so a
        // refused edit ends as null and the caller's ASSERT_NE reports it.
        if (robot->EditProperties() != 1 || !robot->GetPropertySheet()) return nullptr;
        return host.WindowOf(*robot->GetPropertySheet());
    }

    // The order matters: scope refers to host and must follow it, and doc comes last so that it is
    // destroyed first, while the host is still in scope.
    ScratchDir scratch;
    QtUiHost host;
    ScopedUiHost scope{host};
    CKorvexDoc doc;
};

} // namespace

TEST_F(QtRobotSheet, ThePickAndPlaceRobotTakesItsSensorPointAndHomeTurnAndKeepsASortCodeChoice) {
    // The unit codes are set before the sheet opens, because the expected texts below are in
    // millimetres.
    doc.SetUnitCodes(0, 0, 0);  // millimetres
    auto* robot = new CGLRobot2;
    robot->SetPreviousSensorPosition(1.0f);
    robot->SetHomeRotation(90.0f);
    // None of the three radio buttons stands for type 3. It is stored here to see whether the
    // sheet leaves such a value alone.
    robot->SetTargetSelectType(3);
    QtSheetWindow* w = Open(robot, "ROBOT2_00001");
    ASSERT_NE(w, nullptr);
    CGeneralDialog* sheet = robot->GetPropertySheet();
    EXPECT_EQ(w->windowTitle(), "Robot parameters");

    using P4 = CGeneralDialogPage4;
    const CPropertyPage* params = &sheet->m_parameterPage;
    // The captions sit on labels, a group box and possibly buttons, so the loop looks them up as
    // plain widgets and lets TextOf pick the right text for each kind.
    const struct {
        UINT id;
        const char* text;
    } shown[] = {
        {P4::kParamLabelIds[5], "前一设备的传感器位置"},
        {P4::kParamLabelIds[6], "初始位置旋转度数"},
        {P4::kGroupBoxIds[3], "在“下一个设备”的选择里用的变量"},
        {P4::kChoiceLabelIds[7], "通过鼠标连接"},
        {P4::kChoiceLabelIds[8], "目的地"},
        {P4::kChoiceLabelIds[9], "条形码"},
    };
    for (const auto& s : shown) {
        auto* widget = OnPage<QWidget>(w, sheet, params, s.id);
        ASSERT_NE(widget, nullptr) << s.text;
        EXPECT_EQ(TextOf(widget), QString::fromUtf8(s.text));
    }
    for (int k : {7, 8, 9}) {
        auto* choice = OnPage<QRadioButton>(w, sheet, params, P4::kRadioIds[k]);
        ASSERT_NE(choice, nullptr) << k;
        EXPECT_FALSE(choice->isChecked()) << "no choice stands for the sort code, " << k;
    }

    auto* sensor = OnPage<QLineEdit>(w, sheet, params, P4::kParamEditIds[5]);
    auto* home = OnPage<QLineEdit>(w, sheet, params, P4::kParamEditIds[6]);
    ASSERT_TRUE(sensor && home);
    // The stored 1.0 m shows as 1000 mm; the home turn of 90 degrees shows as it is.
    EXPECT_EQ(sensor->text(), "1000");
    EXPECT_EQ(home->text(), "90");
    // 500 mm must come back as 0.5 m, and the negative turn must keep its sign.
    ClearAndType(sensor, "500");
    ClearAndType(home, "-45");
    w->ApplyButton()->click();
    EXPECT_FLOAT_EQ(robot->GetPreviousSensorPosition(), 0.5f);
    EXPECT_FLOAT_EQ(robot->GetHomeRotation(), -45.0f);
    // With no button checked, Apply must keep the stored 3 rather than fall back to one of the
    // three choices.
    EXPECT_EQ(robot->GetTargetSelectType(), 3);

    auto* destination = OnPage<QRadioButton>(w, sheet, params, P4::kRadioIds[8]);
    ASSERT_NE(destination, nullptr);
    destination->click();
    w->ApplyButton()->click();
    // Once a button is really chosen, it replaces the kept value: button 8 stores type 1.
    EXPECT_EQ(robot->GetTargetSelectType(), 1);

    robot->DestroyProperties();
}

TEST_F(QtRobotSheet, TheRobotTakesItsMovementRotation) {
    auto* robot = new CGLRobot;
    QtSheetWindow* w = Open(robot, "ROBOT_00001");
    ASSERT_NE(w, nullptr);
    CGeneralDialog* sheet = robot->GetPropertySheet();
    EXPECT_EQ(w->windowTitle(), "Robot");
    const CPropertyPage* params = &sheet->m_parameterPage;
    // Row 5 of the parameter page is reused from robot to robot: here it is the movement rotation,
    // on the pick-and-place robot the sensor position. The caption check shows which meaning the
    // edit has.
    auto* label = OnPage<QWidget>(w, sheet, params, CGeneralDialogPage4::kParamLabelIds[5]);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(TextOf(label), QString::fromUtf8("旋转动作"));
    auto* rotation = OnPage<QLineEdit>(w, sheet, params, CGeneralDialogPage4::kParamEditIds[5]);
    ASSERT_NE(rotation, nullptr);
    // Nothing was set on this robot beforehand, so -180 is the value it starts with.
    EXPECT_EQ(rotation->text(), "-180");
    ClearAndType(rotation, "90");
    w->ApplyButton()->click();
    EXPECT_FLOAT_EQ(robot->GetMovementRotation(), 90.0f);

    robot->DestroyProperties();
}

TEST_F(QtRobotSheet, TheReachAndLiftRobotShowsTheSameRowsAndTakesItsHomeTurn) {
    auto* robot = new CGLRobot3;
    // Set before the sheet opens so that the edit has a known value to show, 30.
    robot->SetHomeRotation(30.0f);
    QtSheetWindow* w = Open(robot, "ROBOT3_00001");
    ASSERT_NE(w, nullptr);
    CGeneralDialog* sheet = robot->GetPropertySheet();
    EXPECT_EQ(w->windowTitle(), "Robot parameters");
    const CPropertyPage* params = &sheet->m_parameterPage;
    auto* label = OnPage<QWidget>(w, sheet, params, CGeneralDialogPage4::kParamLabelIds[5]);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(TextOf(label), QString::fromUtf8("前一设备的传感器位置"));
    auto* home = OnPage<QLineEdit>(w, sheet, params, CGeneralDialogPage4::kParamEditIds[6]);
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(home->text(), "30");
    ClearAndType(home, "-60");
    w->ApplyButton()->click();
    EXPECT_FLOAT_EQ(robot->GetHomeRotation(), -60.0f);
    robot->DestroyProperties();
}

TEST_F(QtRobotSheet, TheTrackRobotTakesItsTrackSpeedBoxOffsetAndArmSpeed) {
    doc.SetUnitCodes(0, 0, 0);  // millimetres
    auto* robot = new CGLTrackRobot;
    // 0.25 m is expected as 250 in the box row. The arm speed is in degrees per second and is
    // expected as a plain 20.
    robot->SetBoxZPosn(0.25f);
    robot->SetArmSpeed(20.0f);
    QtSheetWindow* w = Open(robot, "TRACK_ROBOT_00001");
    ASSERT_NE(w, nullptr);
    CGeneralDialog* sheet = robot->GetPropertySheet();
    EXPECT_EQ(w->windowTitle(), "Track Robot");

    // The track speed uses the general page's first speed row under its own caption. Only that
    // caption is checked; no track speed is typed.
    auto* trackLabel = OnPage<QWidget>(w, sheet, &sheet->m_generalPage, CGeneralDialogPage1::IDC_SPEED1_LABEL);
    ASSERT_NE(trackLabel, nullptr);
    EXPECT_EQ(TextOf(trackLabel), QString::fromUtf8("轨道速度"));
    const CPropertyPage* dims = &sheet->m_dimensionPage;
    auto* boxLabel = OnPage<QWidget>(w, sheet, dims, CGeneralDialogPage2::kLabelIds[5]);
    ASSERT_NE(boxLabel, nullptr);
    EXPECT_EQ(TextOf(boxLabel), QString::fromUtf8("货箱位置Z"));
    auto* boxZ = OnPage<QLineEdit>(w, sheet, dims, CGeneralDialogPage2::kEditIds[5]);
    ASSERT_NE(boxZ, nullptr);
    EXPECT_EQ(boxZ->text(), "250");
    const CPropertyPage* params = &sheet->m_parameterPage;
    auto* armLabel = OnPage<QWidget>(w, sheet, params, CGeneralDialogPage4::kParamLabelIds[5]);
    ASSERT_NE(armLabel, nullptr);
    EXPECT_EQ(TextOf(armLabel), QString::fromUtf8("货叉速度 (度/秒)"));
    auto* arm = OnPage<QLineEdit>(w, sheet, params, CGeneralDialogPage4::kParamEditIds[5]);
    ASSERT_NE(arm, nullptr);
    EXPECT_EQ(arm->text(), "20");

    // A negative offset is valid input: -100 mm becomes -0.1 m.
    ClearAndType(boxZ, "-100");
    ClearAndType(arm, "45");
    // The two edits lie on different pages, and a single Apply must take both.
    w->ApplyButton()->click();
    // -0.1 has no exact binary form, so the comparison allows the few last-place steps that a unit
    // conversion can cost.
    EXPECT_FLOAT_EQ(robot->GetBoxZPosn(), -0.1f);
    EXPECT_FLOAT_EQ(robot->GetArmSpeed(), 45.0f);
    robot->DestroyProperties();
}
