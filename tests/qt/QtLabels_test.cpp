// Device-name labels in the desktop program: a name tip is a child of the GL view beside the
// pointer that shows after a second on the name colour; a value label shows at once on its own.
#include <gtest/gtest.h>

#include <functional>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>

#include "QtTestApp.h"
#include "app/ChildFrame.h"
#include "app/DocumentWindows.h"
#include "app/KorvexApp.h"
#include "app/MainFrame.h"
#include "common/ScratchDir.h"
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

}  // namespace
