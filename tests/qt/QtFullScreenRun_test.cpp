// Full screen during a run, left with ESC, then the run stopped: the program answers as before
// (start and reset work, a right click shows the pop-up, one tick timer is armed and nothing holds
// the mouse or the keyboard). Three times, as a planner tries it. And property sheets opened and
// closed without a change leave the model unchanged.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDockWidget>
#include <QMdiSubWindow>
#include <QToolBar>
#include <QWidget>
#include <QWindow>

#include "QtPlannerLine.h"
#include "app/KorvexApp.h"
#include "core/ConnectElements.h"
#include "propsheet/GeneralDialog.h"

namespace {

// The warnings Qt writes while the test runs.
std::vector<std::string> g_warnings;
void KeepWarnings(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type != QtDebugMsg && type != QtInfoMsg) g_warnings.push_back(text.toStdString());
}

class QtFullScreenRunTest : public QtPlannerLine {
protected:
    // A button of the time bar (开始 / 停止, 重置), clicked with the mouse.
    void ClickTimeBarButton(const QString& text) {
        QAbstractButton* button = nullptr;
        for (QAbstractButton* b : w.frameHost.DockOf(CMainFrame::ID_TIME_BAR)->findChildren<QAbstractButton*>())
            if (b->isVisible() && b->text() == text) button = b;
        ASSERT_NE(button, nullptr) << text.toStdString();
        ASSERT_TRUE(button->isEnabled()) << text.toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    // The full-screen button of the view tool bar, clicked with the mouse.
    void ClickFullScreenButton() {
        QAction* action = Window()->Action(CMainFrame::ID_FULL_SCREEN);
        ASSERT_NE(action, nullptr);
        QWidget* button = nullptr;
        for (QToolBar* bar : Window()->ToolBars())
            if (bar->isVisible() && bar->widgetForAction(action)) button = bar->widgetForAction(action);
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    // Lets the real tick timer run the model for a while.
    void Wait(int ms) { QTest::qWait(ms); }
    // Nothing left that takes the input away from the window.
    void ExpectNothingHoldsTheInput(int round) {
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << round;
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << round;
        EXPECT_EQ(QWidget::mouseGrabber(), nullptr) << round;
        EXPECT_EQ(QWidget::keyboardGrabber(), nullptr) << round;
        EXPECT_EQ(view->m_bHasCapture, 0) << round;
        EXPECT_EQ(w.frameHost.PendingTickTimers(), 1) << round;
    }
};

TEST_F(QtFullScreenRunTest, LeavingFullScreenWithEscapeDuringARunLeavesTheRunControlsAndMenusWorking) {
    g_warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(KeepWarnings);
    Build();
    ConnectElements(source, first, 0, 0, 0);
    ConnectElements(first, second, 0, 0, 0);
    ConnectElements(second, sink, 0, 0, 0);
    CKorvexDoc& doc = w.Document();
    const COleDateTime begin = doc.GetSimulationTime();
    const QString start = QString::fromUtf8("开始"), stop = QString::fromUtf8("停止"), reset = QString::fromUtf8("重置");
    for (int round = 0; round < 3; ++round) {
        ClickTimeBarButton(start);
        ASSERT_TRUE(doc.IsRunning()) << round;
        Wait(200);
        ClickFullScreenButton();
        ASSERT_TRUE(MainFrame().IsFullScreen()) << round;
        // The planner looks around in full screen: the pointer moves over the view, a device is
        // clicked.
        QTest::mouseMove(w.gl, w.gl->rect().center());
        Wait(100);
        Click(second);
        Wait(100);
        PressKey(Qt::Key_Escape);
        EXPECT_FALSE(MainFrame().IsFullScreen()) << round;
        EXPECT_FALSE(Window()->isFullScreen()) << round;
        Wait(200);
        ClickTimeBarButton(stop);
        EXPECT_FALSE(doc.IsRunning()) << round;
        ExpectNothingHoldsTheInput(round);

        // Start runs the model on: its clock moves.
        const COleDateTime stopped = doc.GetSimulationTime();
        ClickTimeBarButton(start);
        ASSERT_TRUE(doc.IsRunning()) << round;
        ASSERT_TRUE(QTest::qWaitFor([&] { return doc.GetSimulationTime() > stopped; }, 5000)) << round;
        ClickTimeBarButton(stop);
        // Reset puts the clock back.
        ClickTimeBarButton(reset);
        EXPECT_EQ(doc.GetSimulationTime(), begin) << round;

        // A right click on a selected device shows its pop-up.
        Click(first);
        ASSERT_EQ(doc.GetSelectedCount(), 1) << round;
        const size_t menusBefore = shownMenus.size();
        Choose({QString("-")});
        RightClick(first);
        EXPECT_TRUE(QTest::qWaitFor([&] { return shownMenus.size() > menusBefore; }, 5000)) << round;
        chooser.stop();
        ExpectNothingHoldsTheInput(round);
    }
    qInstallMessageHandler(previous);
    std::string warnings;
    for (const std::string& text : g_warnings) warnings += text + "\n";
    EXPECT_TRUE(g_warnings.empty()) << warnings;
}

// The crane's and the intelligent point's sheets opened from their pop-ups' 属性 and cancelled, or confirmed as
// they were opened: the model window's title gets no changed mark.
TEST_F(QtFullScreenRunTest, ASheetOpenedAndClosedWithoutAChangeLeavesNoChangedMarkInTheTitle) {
    constexpr UINT kCrane = 32832, kIntelligentPoint = 32849;
    CGLElement* crane = Place(kCrane, -3.0f);
    CGLElement* point = Place(kIntelligentPoint, 4.0f);
    ASSERT_TRUE(crane && point);
    CKorvexDoc& doc = w.Document();
    QMdiSubWindow* sub = w.frameHost.SubWindowOf(*w.child);
    ASSERT_NE(sub, nullptr);
    ASSERT_TRUE(doc.OnSaveDocument(CString(w.scratch.file("sheets.emu").c_str())));
    for (CGLElement* e : {crane, point})
        for (const bool confirm : {false, true}) {
            Click(e);
            ASSERT_EQ(doc.GetSelectedCount(), 1) << e->GetName().str();
            Choose({QString::fromUtf8("属性(&P)")});
            RightClick(e);
            ASSERT_TRUE(QTest::qWaitFor([&] { return e->GetPropertySheet() != nullptr; }, 5000)) << e->GetName().str();
            chooser.stop();
            CGeneralDialog* sheet = e->GetPropertySheet();
            ASSERT_NE(sheet, nullptr) << e->GetName().str();
            ASSERT_TRUE(sheet->IsOpen());
            Wait(300);  // the title shows the mark within a quarter of a second
            EXPECT_FALSE(doc.IsModified()) << e->GetName().str();
            EXPECT_FALSE(sub->windowTitle().endsWith(" *")) << sub->windowTitle().toStdString();
            if (confirm) sheet->PressOK();
            else sheet->PressCancel();
            QCoreApplication::processEvents();
            Wait(300);
            EXPECT_EQ(e->GetPropertySheet(), nullptr);
            EXPECT_FALSE(doc.IsModified()) << e->GetName().str() << (confirm ? " confirmed" : " cancelled");
            EXPECT_FALSE(sub->windowTitle().endsWith(" *")) << sub->windowTitle().toStdString();
        }
}

}  // namespace
