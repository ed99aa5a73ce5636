// Device-name labels in the desktop program: a name tip is a child of the GL view beside the
// pointer that shows after a second on the name colour; a value label shows at once on its own.
#include <gtest/gtest.h>

#include <functional>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QTest>

#include "QtTestApp.h"
#include "app/ChildFrame.h"
#include "app/DocumentWindows.h"
#include "app/KorvexApp.h"
#include "app/MainFrame.h"
#include "common/ScratchDir.h"
#include "core/GLCube.h"
#include "core/doc/KorvexDoc.h"
#include "fw/ui/UiHost.h"
#include "qt/QtFrameHost.h"
#include "qt/QtMainWindow.h"
#include "qt/QtGLView.h"
#include "qt/QtLabelWindow.h"
#include "qt/QtUiHost.h"
#include "view/DeviceNameWnd.h"
#include "view/KorvexView.h"

namespace {

// Runs the event loop until done answers true or the time is up; a loaded machine can hold one
// turn of the loop (a GL paint) longer than a label's delay, so waits end on the event, not a clock.
bool WaitFor(const std::function<bool()>& done, int ms = 15000) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

// The colour of a label's background: a pixel inside its border, left of the centred text.
QColor BackgroundOf(QWidget* label) {
    const QImage image = label->grab().toImage();
    return QColor(image.pixel(1, image.height() - 2));
}

TEST(QtLabels, NameTipIsAChildOfTheGLViewBesideThePointerAndValueLabelsShowAtOnce) {
    App();
    ScratchDir scratch;
    QtUiHost ui;
    ScopedUiHost scope(ui);
    QtFrameHost frameHost;
    CKorvexApp korvex;
    ASSERT_TRUE(korvex.InitInstance(frameHost, {}));
    ui.SetMainWindow(frameHost.MainWindow());
    CDocumentWindows* windows = korvex.AddDocument(std::make_unique<CKorvexDoc>(), "model.emu");
    ASSERT_NE(windows, nullptr);
    CChildFrame& child = *korvex.GetMainFrame()->GetChildren()[0];
    QtGLView* gl = frameHost.GLViewOf(child);
    ASSERT_NE(gl, nullptr);
    QElapsedTimer shown;
    shown.start();
    while (!gl->HasGLContext() && shown.elapsed() < 3000) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    CKorvexView* view = child.GetActiveView();

    CDeviceNameWnd& tip = view->m_deviceNameWnd;
    ASSERT_EQ(tip.ShowLabel(40, 30, "CONVEYER_1", view, 1000), 1);
    QtLabelWindow* widget = gl->LabelWidget(tip.GetWindowHandle());
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->parentWidget(), gl);
    EXPECT_EQ(widget->Text(), "CONVEYER_1");
    const qreal ratio = gl->devicePixelRatioF();
    int cursorWidth = 0, cursorHeight = 0;
    gl->GetCursorSize(cursorWidth, cursorHeight);
    EXPECT_EQ(widget->pos(), QPoint(int((40 + cursorWidth / 2) / ratio), int((30 + cursorHeight / 2) / ratio)));
    EXPECT_GT(widget->width(), 0);
    EXPECT_GT(widget->height(), 0);
    EXPECT_FALSE(widget->isVisible());
    // The tip shows once its delay has run out.
    EXPECT_TRUE(WaitFor([&] { return widget->isVisible(); }));
    EXPECT_EQ(BackgroundOf(widget), QColor(238, 205, 119));
    EXPECT_TRUE(tip.HideLabel());
    EXPECT_EQ(gl->LabelWidget(tip.GetWindowHandle()), nullptr);

    CDeviceNameWnd value;
    ASSERT_EQ(value.ShowValue(10, 10, 1.1, view, 1000), 1);
    QtLabelWindow* valueWidget = gl->LabelWidget(value.GetWindowHandle());
    ASSERT_NE(valueWidget, nullptr);
    EXPECT_TRUE(valueWidget->isVisible());
    EXPECT_EQ(valueWidget->Text(), "1.100");
    EXPECT_EQ(BackgroundOf(valueWidget), QColor(225, 225, 238));
    value.HideLabel();
}

TEST(QtLabels, ClickingADeviceShowsItsNameBesideThePointerUntilTheMouseMovesAway) {
    App();
    ScratchDir scratch;
    QtUiHost ui;
    ScopedUiHost scope(ui);
    QtFrameHost frameHost;
    CKorvexApp korvex;
    ASSERT_TRUE(korvex.InitInstance(frameHost, {}));
    ui.SetMainWindow(frameHost.MainWindow());
    CDocumentWindows* windows = korvex.AddDocument(std::make_unique<CKorvexDoc>(), "model.emu");
    ASSERT_NE(windows, nullptr);
    CKorvexDoc& doc = windows->GetDocument();
    CChildFrame& child = *korvex.GetMainFrame()->GetChildren()[0];
    QtGLView* gl = frameHost.GLViewOf(child);
    ASSERT_NE(gl, nullptr);
    ASSERT_TRUE(WaitFor([&] { return gl->HasGLContext(); }));
    auto* box = new CGLCube(-0.5f, 0.0f, -0.5f, "CUBE_00001", "", 1, 1, 1, 1, 1, 0, 0, nullptr, &doc);
    doc.AddElement(box, TRUE);
    doc.SetDisplayValueB(doc.GetDisplayValueB() | 0x2);
    CKorvexView* view = child.GetActiveView();
    view->m_fElevation = 90.0f;
    view->m_fAzimuth = 0.0f;
    view->m_fDistance = 30.0f;
    gl->repaint();
    QCoreApplication::processEvents();
    double wx = 0, wy = 0;
    ASSERT_TRUE(view->ProjectWorldPoint(0.0, 1.0, 0.0, wx, wy));
    const QPoint at{int(wx), int(wy)};
    CDeviceNameWnd& tip = view->m_deviceNameWnd;
    auto tipWidget = [&] { return tip.IsActive() ? gl->LabelWidget(tip.GetWindowHandle()) : nullptr; };

    QTest::mouseClick(gl, Qt::LeftButton, Qt::NoModifier, at);
    ASSERT_EQ(doc.GetSelectedCount(), 1);
    ASSERT_NE(tipWidget(), nullptr);
    EXPECT_EQ(tipWidget()->Text(), "CUBE_00001");
    EXPECT_TRUE(WaitFor([&] { return tipWidget() && tipWidget()->isVisible(); }));
    // Within ten pixels of the click the tip stays; one pixel further it goes.
    QTest::mouseMove(gl, at + QPoint(10, -10));
    EXPECT_NE(tipWidget(), nullptr);
    QTest::mouseMove(gl, at + QPoint(11, 0));
    EXPECT_TRUE(WaitFor([&] { return tipWidget() == nullptr; }));

    // A click on empty floor selects nothing and shows no tip; with tips switched off a click on the
    // device shows none either.
    QTest::mouseClick(gl, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(doc.GetSelectedCount(), 0);
    EXPECT_TRUE(WaitFor([&] { return tipWidget() == nullptr; }));
    view->OnShowNameTips();
    QTest::mouseClick(gl, Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_EQ(doc.GetSelectedCount(), 1);
    EXPECT_EQ(tipWidget(), nullptr);

    korvex.ExitInstance();
    ui.SetMainWindow(nullptr);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace
