// The colours the worker figure and the forklift show on screen: the element's colours where the
// models use them, fixed colours elsewhere, and the selection tint over the whole model.
#include <GL/gl.h>

#include "GlDrawTest.h"
#include "core/GLElement.h"
#include "core/VehicleModels.h"
#include "core/WorkerFigure.h"

namespace {

using WorkerModelColoursTest = GlDrawTest;

// Looking at the figure's front (+z) with x and y from -1.2 to 1.2 and -0.2 to 2.4.
void FrontView(GlTestContext* gl) {
    gl->Reset();
    glEnable(GL_DEPTH_TEST);
    glMatrixMode(GL_PROJECTION);
    glOrtho(-1.3, 1.3, -0.2, 2.4, -10.0, 10.0);
    glMatrixMode(GL_MODELVIEW);
}

void ExpectColour(GlTestContext* gl, const Vec3& at, const Vec3& rgb) {
    auto w = gl->Project(at[0], at[1], at[2]);
    auto px = gl->ReadPixel(int(w[0]), int(w[1]));
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(px[k], rgb[k] * 255, 3) << "channel " << k;
}

TEST_F(WorkerModelColoursTest, FigureShowsShirtTrousersAndSkin) {
    FrontView(m_gl);
    CGLElement worker;
    worker.SetColor1(0, 0, 1);
    worker.SetColor3(0, 1, 0);
    DrawHumanFigure(&worker, nullptr, 0, 1, 180, 0, 0, 0);
    ExpectColour(m_gl, {0, 1.25, 0}, {0, 0, 1});
    ExpectColour(m_gl, {0.15, 0.4, 0}, {0, 1, 0});
    ExpectColour(m_gl, {0, 1.73, 0}, {1.0, 0.62, 0.62});
}

TEST_F(WorkerModelColoursTest, ForkliftForksShowColourTwoAndSelectionTintsAll) {
    CGLElement truck;
    truck.SetColor2(1, 0, 0);
    truck.SetColor3(0, 0, 1);
    m_gl->ResetToPlanView(1.5);
    DrawForklift(&truck, nullptr, 0, 1, 1, 1, 0, 0, 2.0f);
    ExpectColour(m_gl, {0.42, 0.2, 0.8}, {1, 0, 0});
    ExpectColour(m_gl, {0.0, 0.9, -1.0}, {0, 0, 1});

    truck.SetSelected(1);
    m_gl->ResetToPlanView(1.5);
    DrawForklift(&truck, nullptr, 0, 1, 1, 1, 0, 0, 2.0f);
    ExpectColour(m_gl, {0.42, 0.2, 0.8}, {0.91, 0.36, 0.36});
    ExpectColour(m_gl, {0.0, 0.9, -1.0}, {0.36, 0.36, 0.91});
    truck.SetSelected(0);
}

}  // namespace
