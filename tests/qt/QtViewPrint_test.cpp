// The 3D view printed through the Qt host's page painter into an image: the scene is rendered in
// a frame buffer object of the widget's context and the screen picture is the same afterwards.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>

#include "QtTestApp.h"
#include "core/GLElement.h"
#include "core/doc/KorvexDoc.h"
#include "fw/ui/HeadlessUiHost.h"
#include "gfx/BoxPrimitives.h"
#include "qt/QtGLView.h"
#include "qt/QtPagePainter.h"
#include "view/KorvexView.h"

namespace {

class MagentaBox : public CGLElement {
public:
    void Draw(DrawingView*, int, int solid) override {
        glDisable(GL_LIGHTING);
        glColor3f(1.0f, 0.0f, 1.0f);
        DrawBox(0.4, 0.4, 0.4, solid);
        glEnable(GL_LIGHTING);
    }
};

TEST(QtViewPrint, PageShowsTheSceneAndTheScreenIsUnchanged) {
    App();
    CHeadlessUiHost ui;
    ScopedUiHost scope(ui);
    CKorvexDoc doc;
    doc.SetCurrentFloor(-1);
    doc.AddElement(new MagentaBox, TRUE);
    CKorvexView view;
    view.SetDocument(&doc);
    QtGLView gl(&view);
    gl.resize(320, 240);
    gl.show();
    QElapsedTimer shown;
    shown.start();
    while (!gl.HasGLContext() && shown.elapsed() < 20000) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_TRUE(gl.HasGLContext());
    const QImage before = gl.grabFramebuffer();

    QImage page(1000, 1400, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    QtPagePainter pagePainter(painter, page.width(), page.height());
    ASSERT_TRUE(view.OnPrint(pagePainter));
    painter.end();
    EXPECT_EQ(page.pixelColor(500, 700), QColor(255, 0, 255));
    EXPECT_EQ(page.pixelColor(500, 5), QColor(255, 255, 255));  // above the picture: the page
    EXPECT_EQ(view.m_bPrinting, 0);

    const QImage after = gl.grabFramebuffer();
    EXPECT_EQ(after, before);
    view.OnDestroy();
    gl.Detach();
}

}  // namespace
