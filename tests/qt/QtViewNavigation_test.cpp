// The desktop program's projections and viewpoints: the view tool bar's projection switch and the
// menu's projection items change the picture and the window's title; the viewpoint menu saves the
// camera.
#include <gtest/gtest.h>

#include <QAction>
#include <QImage>
#include <QToolBar>

#include "core/GLCube.h"
#include "QtModelWindow.h"
#include "qt/QtMainWindow.h"
#include "view/KorvexView.h"

namespace {

// The mean column of the clearly red pixels; -1 when there are none.
double RedColumn(const QImage& image) {
    double sum = 0;
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (qRed(p) > 150 && qGreen(p) < 80 && qBlue(p) < 80) sum += x, ++count;
        }
    return count ? sum / count : -1.0;
}

QAction* ToolBarAction(QtMainWindow* window, UINT barId, UINT id) {
    auto* bar = window->findChild<QToolBar*>(QString("ToolBar%1").arg(barId));
    if (!bar) return nullptr;
    for (QAction* a : bar->actions())
        if (!a->isSeparator() && a->data().toUInt() == id) return a;
    return nullptr;
}

TEST(QtViewNavigation, ProjectionsFromTheViewBarAndTheMenuTurnThePictureAndViewpointsAreSaved) {
    QtModelWindow program;
    ASSERT_TRUE(program.Open());
    CKorvexDoc& doc = program.Document();
    CChildFrame& child = *program.child;
    QtGLView* gl = program.gl;

    // A red box around (3, 0, 0); no floor plates or grid.
    for (int i = 0; i < doc.GetFloorCount(); ++i) {
        CKorvexDoc::FloorPlate plate = doc.GetFloorPlate(i);
        plate.shown = 0;
        doc.SetFloorPlate(i, plate);
    }
    doc.SetDisplayValueB(doc.GetDisplayValueB() & ~0x100);
    auto* box = new CGLCube(2.5f, 0.0f, -0.5f, "CUBE_00001", "", 1, 1, 1, 1, 1, 0, 0, nullptr, &doc);
    doc.AddElement(box, TRUE);
    CKorvexView* view = child.GetActiveView();
    view->m_fNextTargetX = view->m_fNextTargetY = view->m_fNextTargetZ = 0.0f;
    view->m_fDistance = 30.0f;
    auto frame = [&] {
        gl->repaint();
        QCoreApplication::processEvents();
        return gl->grabFramebuffer();
    };

    // The view bar's switch: the plan projection, named in the window's title.
    QtMainWindow* window = program.frameHost.MainWindow();
    QAction* ortho = ToolBarAction(window, CMainFrame::IDR_VIEWBAR, CKorvexView::ID_TOGGLE_ORTHO);
    ASSERT_NE(ortho, nullptr);
    EXPECT_EQ(ortho->toolTip(), "垂直俯视");
    // The window's idle update enables the active view's commands.
    window->UpdateCommands();
    ASSERT_TRUE(ortho->isEnabled());
    ortho->trigger();
    EXPECT_EQ(view->m_bOrtho, 1);
    QImage image = frame();
    EXPECT_TRUE(child.GetWindowText().Find(" : PLAN PROJECTION") > 0) << child.GetWindowText().c_str();
    const double centre = (image.width() - 1) / 2.0;
    EXPECT_GT(RedColumn(image), centre + 5.0);

    // The environment menu's front and left projections.
    QAction* front = window->Action(CKorvexView::ID_PROJECTION_FRONT);
    ASSERT_NE(front, nullptr);
    EXPECT_EQ(front->text(), "从前面表示(&F)");
    front->trigger();
    image = frame();
    EXPECT_TRUE(child.GetWindowText().Find(" : FRONT PROJECTION") > 0) << child.GetWindowText().c_str();
    EXPECT_GT(RedColumn(image), centre + 5.0);
    window->Action(CKorvexView::ID_PROJECTION_LEFT)->trigger();
    image = frame();
    EXPECT_NEAR(RedColumn(image), centre, 3.0);

    // The viewpoint menu saves the camera.
    QAction* save = window->Action(CKorvexView::ID_SAVE_VIEWPOINT);
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(save->text(), "保存当前视点(&S)");
    save->trigger();
    EXPECT_EQ(view->m_listViewpoints.GetCount(), 1);
}

}  // namespace
