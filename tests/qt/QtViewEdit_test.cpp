// Editing in the desktop program's 3D view with real mouse events: a box dragged with the left
// button moves on the screen and the location bar shows where it went.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QTest>
#include <QWheelEvent>

#include "app/ChildFrame.h"
#include "app/DocumentWindows.h"
#include "app/KorvexApp.h"
#include "app/LocationBar.h"
#include "app/MainFrame.h"
#include "common/ScratchDir.h"
#include "core/GLCube.h"
#include "core/doc/KorvexDoc.h"
#include "fw/ui/UiHost.h"
#include "QtTestApp.h"
#include "qt/QtFrameHost.h"
#include "qt/QtGLView.h"
#include "qt/QtMainWindow.h"
#include "qt/QtUiHost.h"
#include "view/KorvexView.h"

namespace {

// The mean x of the pixels unlike the background (the top-left corner); -1 when there are none.
double SceneCentreX(const QImage& image) {
    const QRgb background = image.pixel(0, 0);
    double sum = 0;
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != background) sum += x, ++count;
    return count ? sum / count : -1.0;
}

TEST(QtViewEdit, DraggingABoxWithTheMouseMovesItsPixelsAndTheLocationBarShowsItsX) {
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
    QElapsedTimer shown;
    shown.start();
    while (!gl->HasGLContext() && shown.elapsed() < 20000) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_TRUE(gl->HasGLContext());

    // A box at the origin seen from straight above; no floor plates around it.
    for (int i = 0; i < doc.GetFloorCount(); ++i) {
        CKorvexDoc::FloorPlate plate = doc.GetFloorPlate(i);
        plate.shown = 0;
        doc.SetFloorPlate(i, plate);
    }
    doc.SetDisplayValueB((doc.GetDisplayValueB() | 0x3) & ~0x100);
    auto* box = new CGLCube(-0.5f, 0.0f, -0.5f, "CUBE_00001", "", 1, 1, 1, 1, 1, 0, 0, nullptr, &doc);
    doc.AddElement(box, TRUE);
    CKorvexView* view = child.GetActiveView();
    view->m_fElevation = 90.0f;
    view->m_fAzimuth = 0.0f;
    view->m_fDistance = 30.0f;
    auto frame = [&] {
        gl->repaint();
        QCoreApplication::processEvents();
        return gl->grabFramebuffer();
    };
    const QImage before = frame();
    const double x0 = SceneCentreX(before);
    ASSERT_GT(x0, 0.0);

    double wx = 0, wy = 0;
    ASSERT_TRUE(view->ProjectWorldPoint(0.0, 1.0, 0.0, wx, wy));
    const QPoint start{int(wx), int(wy)};
    QTest::mousePress(gl, Qt::LeftButton, Qt::NoModifier, start);
    for (int dx = 10; dx <= 40; dx += 10) QTest::mouseMove(gl, start + QPoint(dx, 0));
    QTest::mouseRelease(gl, Qt::LeftButton, Qt::NoModifier, start + QPoint(40, 0));
    ASSERT_EQ(doc.GetSelectedCount(), 1);
    EXPECT_GT(box->GetX(), -0.5f);

    const QImage after = frame();
    EXPECT_NEAR(SceneCentreX(after) - x0, 40.0, 3.0);
    CString x;
    x.Format("%.3f", doc.LengthToDisplayUnit(box->GetX()));
    EXPECT_EQ(korvex.GetMainFrame()->GetLocationBar().GetDlgItemText(CLocationBar::IDC_X), x);

    // Keys and the wheel reach the view too: Up brings the eye nearer, a wheel notch away from
    // the user takes it back out.
    QTest::keyClick(gl, Qt::Key_Up);
    EXPECT_FLOAT_EQ(view->m_fDistance, 24.0f);
    QWheelEvent wheel(QPointF(start), gl->mapToGlobal(QPointF(start)), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(gl, &wheel);
    EXPECT_FLOAT_EQ(view->m_fDistance, 24.0f * 1.4f);
    QTest::keyClick(gl, Qt::Key_Escape);
    EXPECT_EQ(doc.GetSelectedCount(), 0);

    korvex.ExitInstance();
    ui.SetMainWindow(nullptr);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace
