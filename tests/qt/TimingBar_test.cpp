// The desktop program driven with real input events: the planner switches the docked timing bar
// to fixed steps, starts the example model with the bar's Start button, watches the clock and the
// pallets move, and stops it again.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "app/ChildFrame.h"
#include "app/DocumentWindows.h"
#include "app/KorvexApp.h"
#include "app/MainFrame.h"
#include "app/TimingDialogBar.h"
#include "common/FirstFlowModel.h"
#include "common/ScratchDir.h"
#include "core/doc/KorvexDoc.h"
#include "fw/ui/UiHost.h"
#include "QtTestApp.h"
#include "qt/QtControlPanel.h"
#include "qt/QtFrameHost.h"
#include "qt/QtGLView.h"
#include "qt/QtMainWindow.h"
#include "qt/QtUiHost.h"

namespace {

using Bar = CTimingDialogBar;

// Runs the event loop (and with it the program's tick timer) until done() or the time is up.
// Generous: on a loaded machine a tick that paints the scene can take a second or more.
bool PumpUntil(const std::function<bool()>& done, int ms = 90000) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

void Pump(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

int CountPalletGreenDifferences(const QImage& a, const QImage& b) {
    auto green = [](QRgb p) { return qGreen(p) > qRed(p) + 40 && qGreen(p) > qBlue(p) + 40; };
    int changed = 0;
    for (int y = 0; y < a.height() && y < b.height(); ++y)
        for (int x = 0; x < a.width() && x < b.width(); ++x)
            if (green(a.pixel(x, y)) != green(b.pixel(x, y))) ++changed;
    return changed;
}

} // namespace

TEST(TimingBarClicks, StartInTheDockedBarRunsTheExampleAndStopFreezesTheClock) {
    App();
    ScratchDir scratch;
    QtUiHost ui;
    ScopedUiHost scope(ui);
    QtFrameHost frameHost;
    CKorvexApp korvex;
    const std::string example = SourceTreeFolder() + "/examples/first-flow.emu";
    ASSERT_TRUE(korvex.InitInstance(frameHost, {CString(example.c_str())}));
    ui.SetMainWindow(frameHost.MainWindow());
    ASSERT_EQ(korvex.GetDocuments().size(), 1u);
    CKorvexDoc& doc = korvex.GetDocuments()[0]->GetDocument();
    QtGLView* gl = frameHost.GLViewOf(*korvex.GetMainFrame()->GetChildren()[0]);
    ASSERT_NE(gl, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return gl->HasGLContext(); }));

    QDockWidget* dock = frameHost.DockOf(CMainFrame::ID_TIME_BAR);
    ASSERT_NE(dock, nullptr);
    ASSERT_TRUE(dock->isVisible());
    auto* panel = dynamic_cast<QtControlPanel*>(dock->widget());
    ASSERT_NE(panel, nullptr);
    auto* start = qobject_cast<QPushButton*>(panel->Widget(Bar::ID_START));
    auto* fixed = qobject_cast<QPushButton*>(panel->Widget(Bar::ID_FIXED_INTERVAL));
    auto* setStep = qobject_cast<QPushButton*>(panel->Widget(Bar::IDC_SET_FIXED_STEP));
    auto* step = qobject_cast<QLineEdit*>(panel->Widget(Bar::IDC_FIXED_STEP));
    auto* clock = qobject_cast<QLabel*>(panel->Widget(Bar::IDC_SIM_CLOCK));
    ASSERT_TRUE(start && fixed && setStep && step && clock);
    EXPECT_EQ(start->text(), QString::fromUtf8("开始"));
    EXPECT_FALSE(step->isEnabled());
    // The labels are Chinese: a font that has their glyphs is installed (else they draw as boxes).
    EXPECT_FALSE(QFontDatabase::families(QFontDatabase::SimplifiedChinese).isEmpty());

    // Fixed steps of half a second per tick, so that the run does not wait for the wall clock.
    QTest::mouseClick(fixed, Qt::LeftButton);
    ASSERT_TRUE(PumpUntil([&] { return step->isEnabled(); }));
    EXPECT_TRUE(fixed->isChecked());
    step->selectAll();
    QTest::keyClicks(step, "0.5");
    QTest::mouseClick(setStep, Qt::LeftButton);
    EXPECT_DOUBLE_EQ(doc.GetFixedStep(), 0.5);

    QTest::mouseClick(start, Qt::LeftButton);
    EXPECT_TRUE(doc.IsRunning());
    EXPECT_EQ(start->text(), QString::fromUtf8("停止"));
    EXPECT_TRUE(start->isChecked());
    // The first pallet is on the first conveyor after fourteen seconds.
    ASSERT_TRUE(PumpUntil([&] { return doc.GetSimulationTime() >= COleDateTime(1998, 1, 1, 0, 0, 14); }));
    const QString clockAt14 = clock->text();
    gl->repaint();
    const QImage first = gl->grabFramebuffer();
    ASSERT_TRUE(PumpUntil([&] { return doc.GetSimulationTime() >= COleDateTime(1998, 1, 1, 0, 0, 17); }));
    gl->repaint();
    const QImage second = gl->grabFramebuffer();
    EXPECT_NE(clock->text(), clockAt14);
    EXPECT_NE(clock->text(), QString("00:00:00"));
    EXPECT_GT(CountPalletGreenDifferences(first, second), 40);

    QTest::mouseClick(start, Qt::LeftButton);
    EXPECT_FALSE(doc.IsRunning());
    Pump(200);
    EXPECT_EQ(start->text(), QString::fromUtf8("开始"));
    EXPECT_FALSE(start->isChecked());
    const QString stopped = clock->text();
    const CString simulated = doc.GetTimeText();
    Pump(300);
    EXPECT_EQ(clock->text(), stopped);
    EXPECT_EQ(doc.GetTimeText(), simulated);

    korvex.ExitInstance();
    ui.SetMainWindow(nullptr);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
