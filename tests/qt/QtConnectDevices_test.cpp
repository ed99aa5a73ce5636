// A planner builds a line in the desktop program with the mouse: a pallet source, two straight
// conveyors end to end and a sink placed from the device menus, linked through their context
// menus, the conveyors joined by each way the program offers (dragging one onto the other, the
// context menu and a click, the click that also lines the target up, the selection's connection
// menu). Run for a minute the pallets reach the sink, and the saved model run by korvex-run counts
// the same arrivals.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
// Mouse input goes to the window as the window system would deliver it, whatever other window
// happens to lie under the X pointer.
#define QTEST_QPA_MOUSE_HANDLING
#include <QTest>

#include <sys/wait.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "QtModelWindow.h"
#include "QtPlannerLine.h"
#include "QtSheetTabs.h"
#include "QtTyping.h"
#include "app/MainFrame.h"
#include "core/log/EventLog.h"
#include "core/log/ModelLogFiles.h"
#include "devices/conveyors/straight/GLConveyer.h"
#include "core/LinkInfo.h"
#include "fw/ui/ContextMenuHost.h"
#include "logic/batch/GLBatchDeviceManager.h"
#include "logic/batch/GLBatchOperator.h"
#include "propsheet/GeneralDialogPage2.h"
#include "qt/QtContextMenuHost.h"
#include "view/ConnectPickedPair.h"
#include "view/KorvexView.h"

namespace {

constexpr UINT kBatchOperator = 33187;

std::string Slurp(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Whether an event line tells of a load arriving at the named device (its fifth field "ARRIVE",
// its sixth the device).
// Whether the element links the other under the connection name.
bool HasControlLink(CGLElement* from, const char* name, CGLElement* to) {
    for (CObject* o : from->GetControlLinks1()) {
        auto* link = static_cast<CLinkInfo*>(o);
        if (link->m_strConnectionName == name && link->m_pElement == to) return true;
    }
    return false;
}

bool IsArrivalAt(const CString& line, const std::string& device) {
    std::stringstream fields(line.str());
    std::string field;
    for (int i = 0; i < 6 && std::getline(fields, field, ','); ++i) {
        if (i == 4 && field != "ARRIVE") return false;
        if (i == 5) return field == device;
    }
    return false;
}

class QtConnectDevicesTest : public QtPlannerLine {
protected:
    // The first conveyor's exit and the second's entry end meet.
    void ExpectEndToEnd() {
        float ax, ay, az, bx, by, bz;
        first->GetExitPosition(&ax, &ay, &az);
        ASSERT_TRUE(second->GetConnectionPoint(0, &bx, &by, &bz));
        EXPECT_NEAR(ax, bx, 1e-3);
        EXPECT_NEAR(ay, by, 1e-3);
        EXPECT_NEAR(az, bz, 1e-3);
    }

    // Links the source to the first conveyor and the second to the sink, runs a minute in steps
    // of 0.1 s (the model saved before), and checks the pallets that reach the sink against the
    // saved model's run in korvex-run.
    void LinkRunAndCompare() {
        ConnectByContextMenu(source, first);
        ConnectByContextMenu(second, sink);
        ASSERT_EQ(source->GetNextDevice(), first);
        ASSERT_EQ(first->GetNextDevice(), second);
        ASSERT_EQ(second->GetNextDevice(), sink);
        CKorvexDoc& doc = w.Document();
        const std::string model = w.scratch.file("line.emu");
        ASSERT_TRUE(doc.OnSaveDocument(CString(model.c_str())));

        // The run goes on in fixed steps driven here; its event log opens with it.
        doc.OnFixedInterval();
        doc.OnStartStop();
        doc.SetFixedStep(0.1);
        int arrivals = 0;
        CEventLog* log = doc.GetLogFiles().GetEventLog();
        ASSERT_NE(log, nullptr);
        const std::string sinkName = sink->GetName().str();
        log->SetLineListener([&](const CString& line) { arrivals += IsArrivalAt(line, sinkName) ? 1 : 0; });
        for (int i = 0; i < 600; ++i) doc.Tick(0.0);
        doc.OnStartStop();
        log->SetLineListener(nullptr);
        EXPECT_GT(arrivals, 0);

        std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
        const std::string host = (self.parent_path().parent_path() / "tools" / "korvex-run").string();
        const std::string out = w.scratch.file("out.txt"), err = w.scratch.file("err.txt");
        const std::string command =
            host + " " + model + " --seconds 60 --step 0.1 --quiet >" + out + " 2>" + err;
        const int raw = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << Slurp(err);
        const std::string summary = FormatString(", %d reached a sink,", arrivals).str();
        EXPECT_NE(Slurp(out).find(summary), std::string::npos) << Slurp(out) << " against " << arrivals;
    }
};

TEST_F(QtConnectDevicesTest, ConveyorsDraggedEndToEndConnect) {
    Build();
    SwitchOn(CKorvexView::ID_AUTO_CONNECT_ON_DROP, kOptionConnectOnDrop);
    // The first conveyor's exit (-1.5) is dragged to 0.1 m before the second's entry end (-0).
    float exit[3];
    first->GetExitPosition(&exit[0], &exit[1], &exit[2]);
    const QPoint from = On(first);
    const QPoint to = At(first->GetX() + (-0.1f - exit[0]), 0.7f, first->GetZ());
    QTest::mousePress(w.gl, Qt::LeftButton, Qt::NoModifier, from);
    for (int i = 1; i <= 4; ++i) QTest::mouseMove(w.gl, from + (to - from) * i / 4);
    QTest::mouseRelease(w.gl, Qt::LeftButton, Qt::NoModifier, to);
    Frame();
    ASSERT_EQ(first->GetNextDevice(), second);
    ExpectEndToEnd();
    QTest::keyClick(w.gl, Qt::Key_Escape);
    LinkRunAndCompare();
}

TEST_F(QtConnectDevicesTest, TheConveyorsContextMenuConnectsToTheConveyorClickedNext) {
    Build();
    ConnectByContextMenu(first, second);
    ASSERT_FALSE(shownMenus.empty());
    // The straight conveyor's own menu with its connection commands.
    for (const char* row : {"与下一个设备相连(&N)", "支线与下一个设备相连(&B) ", "取消连接(&I)", "通过传送带相连(&L)", "属性(&P)"})
        EXPECT_TRUE(shownMenus.back().contains(QString::fromUtf8(row))) << row;
    LinkRunAndCompare();
}

TEST_F(QtConnectDevicesTest, AClickConnectionWithDesignationLinesTheTargetUpBehindTheSource) {
    Build();
    SwitchOn(CKorvexView::ID_AUTO_CONNECT_ON_DESIGNATION, kOptionAlignOnConnect);
    ConnectByContextMenu(first, second);
    ExpectEndToEnd();
    EXPECT_FLOAT_EQ(second->GetY(), 0.0f);
    LinkRunAndCompare();
}

TEST_F(QtConnectDevicesTest, TheSelectionsConnectionMenuConnectsItsConveyorsToTheOneClicked) {
    Build();
    Click(first);
    Click(second, Qt::ShiftModifier);
    ASSERT_EQ(w.Document().GetSelectedCount(), 2);
    // The selection's menu, "各种连接" there, then the conveyors' connection menu.
    Choose({QString::fromUtf8("各种连接"), kConnectToNext});
    RightClick(second);
    chooser.stop();
    EXPECT_TRUE(choices.empty());
    ASSERT_EQ(shownMenus.size(), 2u);
    EXPECT_EQ(shownMenus[1], (QStringList{kConnectToNext, QString::fromUtf8("支线与下一个设备相连(&B) "),
                                          QString::fromUtf8("取消连接(&I)"), QString::fromUtf8("通过传送带相连(&L)")}));
    ASSERT_EQ(view->m_bConnectMode, 1);
    Click(second);
    EXPECT_EQ(first->GetNextDevice(), second);
    EXPECT_EQ(second->GetNextDevice(), nullptr);
    QTest::keyClick(w.gl, Qt::Key_Escape);
    LinkRunAndCompare();
}

TEST_F(QtConnectDevicesTest, DoubleClickingAConveyorOpensItsPropertySheet) {
    Build();
    Click(first);
    QTest::mouseDClick(w.gl, Qt::LeftButton, Qt::NoModifier, On(first));
    EXPECT_TRUE(QTest::qWaitFor([&] { return first->GetPropertySheet() != nullptr; }, 5000));
    first->DestroyProperties();
}

TEST_F(QtConnectDevicesTest, TheBatchOperatorIsPlacedLinkedThroughItsPopUpAndEditedInItsSheet) {
    CGLElement* op = Place(kBatchOperator, -3.0f);
    CGLElement* source = Place(kPalletSource, 3.0f);
    ASSERT_TRUE(op && source);
    EXPECT_EQ(op->GetName(), "BATCH_OPERATOR_00001");
    ASSERT_TRUE(op->IsKindOf(RUNTIME_CLASS(CGLBatchOperator)));
    const QRgb body = w.gl->grabFramebuffer().pixel(On(op));
    EXPECT_GT(qRed(body) + qGreen(body) + qBlue(body), 0);  // drawn where it was placed

    // Its own pop-up; "与生成器相连(&U)" links it to the source clicked next.
    Click(op);
    ASSERT_EQ(w.Document().GetSelectedCount(), 1);
    Choose({QString::fromUtf8("与生成器相连(&U)")});
    RightClick(op);
    chooser.stop();
    ASSERT_FALSE(shownMenus.empty());
    QStringList rows;
    for (const char* row : {"批量作业(&B)", "与作业管理器相连(&J)", "与生成器相连(&U)", "与通信管理器相连(&C)", "取消连接(&I)", "属性(&P)",
                            "逆时针旋转90度(&R)", "顺时针旋转90度(&O)", "180度旋转(&T)", "用鼠标旋转(&E)", "重置 (&S)",
                            "删除(&D)"})
        rows << QString::fromUtf8(row);
    EXPECT_EQ(shownMenus.back(), rows);
    EXPECT_EQ(view->m_strConnectName, CString("ControlConnect2"));
    Click(source);
    EXPECT_TRUE(HasControlLink(op, "ControlConnect2", source));
    QTest::keyClick(w.gl, Qt::Key_Escape);

    // A schedule manager (no add-device row) links what is clicked after a double click on it.
    auto* manager = new CGLBatchDeviceManager;
    manager->Init();
    manager->SetDeviceNameEx("IP_DEVICE_MANAGER_00001", FALSE);
    manager->SetElementNumberOnly(10);  // its picking name
    manager->SetPosition(0.0f, 0.0f, 3.0f);
    w.Document().AddElement(manager, TRUE);
    Click(manager);
    ASSERT_EQ(w.Document().CountSelectedItems(), 1);
    ASSERT_EQ(w.Document().GetCurrentElement(), manager);
    QTest::mouseDClick(w.gl, Qt::LeftButton, Qt::NoModifier, On(manager));
    Frame();
    EXPECT_EQ(view->m_strConnectName, CString("BatchScheduleControl"));
    EXPECT_EQ(manager->GetPropertySheet(), nullptr);
    Click(op);
    EXPECT_EQ(FindScheduleManager(op), manager);
    QTest::keyClick(w.gl, Qt::Key_Escape);

    // "属性(&P)" opens the operator's sheet; a length typed there is taken on Apply.
    w.Document().SetUnitCodes(0, 0, 0);  // millimetres
    Click(op);
    Choose({QString::fromUtf8("属性(&P)")});
    RightClick(op);
    chooser.stop();
    CGeneralDialog* sheet = op->GetPropertySheet();
    ASSERT_NE(sheet, nullptr);
    QtSheetWindow* window = w.ui.WindowOf(*sheet);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), "CGLBatchOperator");
    auto* length = OnPage<QLineEdit>(window, sheet, &sheet->m_dimensionPage, CGeneralDialogPage2::kEditIds[1]);
    ASSERT_NE(length, nullptr);
    EXPECT_EQ(length->text(), "800");
    ClearAndType(length, "2500");
    window->ApplyButton()->click();
    EXPECT_FLOAT_EQ(op->GetLength(), 2.5f);
    op->DestroyProperties();
}

}  // namespace
