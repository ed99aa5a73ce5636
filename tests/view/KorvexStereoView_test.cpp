// The stereo view: its stereo values and switches, where the two eyes stand, and the interlaced
// picture read back from the test program's GL context.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>
#include <memory>
#include <vector>

#include "core/doc/KorvexDoc.h"
#include "common/GlTestContext.h"
#include "core/GLElement.h"
#include "fw/ui/CommandTable.h"
#include "gfx/BoxPrimitives.h"
#include "view/KorvexStereoView.h"
#include "view/ViewHost.h"

namespace {

class StereoTestHost : public CViewHost {
public:
    BOOL HasGLContext() const override { return hasContext; }
    BOOL MakeCurrent() override { return hasContext; }
    void DoneCurrent() override {}
    void SwapBuffers() override { ++swaps; }
    BOOL DrawOverlayLine(int, int, int, int, COLORREF) override { return TRUE; }
    bool hasContext = false;
    int swaps = 0;
};

class CountingStereoView : public CKorvexStereoView {
public:
    int Render(BOOL) override { return ++renders; }
    int renders = 0;
};

TEST(KorvexStereoViewTest, IsTheCreatableViewWithItsStereoDefaults) {
    const CRuntimeClass* cls = CRuntimeClass::FromName("CKorvexStereoView");
    ASSERT_NE(cls, nullptr);
    EXPECT_TRUE(cls->IsDerivedFrom(RUNTIME_CLASS(CKorvexView)));
    std::unique_ptr<CObject> object(cls->CreateObject());
    auto* view = DynamicDownCast<CKorvexStereoView>(object.get());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->m_bStereo, 0);
    EXPECT_EQ(view->m_bSwapEyes, 1);
    EXPECT_FLOAT_EQ(view->m_fEyeSeparation, 0.065f);
    EXPECT_FLOAT_EQ(view->m_fFocalLength, 0.4f);
    EXPECT_FLOAT_EQ(view->m_fScreenWidth, 0.24f);
    EXPECT_FLOAT_EQ(view->m_fEyeShift, 0.065f);
    EXPECT_NEAR(view->m_fStereoFovy, 33.398, 0.001);
}

TEST(KorvexStereoViewTest, SwitchesAndPresets) {
    CKorvexDoc doc;
    CountingStereoView view;
    view.SetDocument(&doc);
    CCmdUI item(33270);
    EXPECT_EQ(view.ToggleStereo(), 1);
    view.UpdateStereoCommand(&item);
    EXPECT_EQ(item.m_nCheck, 1);
    EXPECT_EQ(view.ToggleStereo(), 0);
    view.UpdateStereoCommand(&item);
    EXPECT_EQ(item.m_nCheck, 0);
    EXPECT_EQ(view.renders, 0);  // the toggle itself does not draw

    view.ToggleSwapEyes();
    EXPECT_EQ(view.m_bSwapEyes, 0);
    EXPECT_EQ(view.renders, 1);

    // Preset values: eye separation, screen distance, screen width, eye shift, angle of view.
    const float preset[5] = {0.07f, 0.5f, 0.3f, 0.08f, 40.0f};
    std::copy(preset, preset + 5, doc.GetStereoPreset(9));
    view.ApplyStereoPreset(9);
    EXPECT_FLOAT_EQ(view.m_fEyeSeparation, 0.07f);
    EXPECT_FLOAT_EQ(view.m_fFocalLength, 0.5f);
    EXPECT_FLOAT_EQ(view.m_fEyeShift, 0.08f);
    EXPECT_FLOAT_EQ(view.m_fStereoFovy, 40.0f);
    EXPECT_FLOAT_EQ(view.m_fScreenWidth, 0.24f);  // not taken from the preset
    EXPECT_EQ(view.renders, 2);
    for (int index : {-1, 10}) view.ApplyStereoPreset(index);
    EXPECT_FLOAT_EQ(view.m_fEyeSeparation, 0.07f);
    EXPECT_EQ(view.renders, 2);

    // The plain view has no stereo.
    CKorvexView plain;
    EXPECT_EQ(plain.ToggleStereo(), 0);
    plain.UpdateStereoCommand(&item);
    EXPECT_EQ(item.m_nCheck, 0);
}

TEST(KorvexStereoViewTest, EyesMoveApartAndTheirSightLinesCrossAtTheFocalDistance) {
    CKorvexStereoView view;
    view.m_fDistance = 10.0f;
    view.m_fEyeZ = 10.0f;  // looking down -z at the origin, y up: the left is -x
    const double k = 10.0 * 0.065 / (2.0 * 0.4) - 0.065;
    struct Case {
        int side;
        double eyeX, targetX;
    } cases[] = {{-1, -0.065, k}, {1, 0.065, -k}};
    for (const Case& c : cases) {
        double eye[3], target[3];
        view.EyePosition(c.side, eye, target);
        EXPECT_NEAR(eye[0], c.eyeX, 1e-6) << c.side;
        EXPECT_NEAR(eye[1], 0.0, 1e-9);
        EXPECT_NEAR(eye[2], 10.0, 1e-6);
        EXPECT_NEAR(target[0], c.targetX, 1e-6) << c.side;
        EXPECT_NEAR(target[2], 0.0, 1e-9);
    }
    // Looking straight down from above (the plan), up is -z: the left is -x as well.
    view.m_fEyeZ = 0.0f;
    view.m_fEyeY = 10.0f;
    view.m_fUpY = 0.0f;
    view.m_fUpZ = -1.0f;
    double eye[3], target[3];
    view.EyePosition(-1, eye, target);
    EXPECT_NEAR(eye[0], -0.065, 1e-6);
    EXPECT_NEAR(eye[2], 0.0, 1e-9);
}

// Paints the whole window in one colour per eye: red the first time it is drawn in a frame,
// green the second time. It notes whether it was drawn in the transparent pass.
class EyePainter : public CGLElement {
public:
    EyePainter() { SetFlags(GetFlags() | FLAG_TRANSPARENT); }
    void Draw(DrawingView* view, int, int) override {
        transparentPass.push_back(view->IsInTransparentRedraw());
        bool left = (draws++ % 2) == 0;
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glLoadIdentity();
        glDisable(GL_LIGHTING);
        glDisable(GL_CULL_FACE);
        glColor3f(left ? 1.0f : 0.0f, left ? 0.0f : 1.0f, 0.0f);
        glRectf(-1.0f, -1.0f, 1.0f, 1.0f);
        glPopMatrix();
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
    }
    int draws = 0;
    std::vector<int> transparentPass;
};

class StereoRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        KX_REQUIRE_GL();
        m_gl = GlTestContext::Get();
        m_gl->Reset();
        GLint stencilBits = 0;
        glGetIntegerv(GL_STENCIL_BITS, &stencilBits);
        if (stencilBits == 0) GTEST_SKIP() << "no stencil buffer";
        host.hasContext = true;
        doc.SetCurrentFloor(-1);
    }
    void TearDown() override {
        if (m_gl) {
            EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        }
    }
    void Open(CKorvexView& view) {
        view.SetDocument(&doc);
        view.OnCreate(&host);
        view.OnSize(GlTestContext::kWidth, GlTestContext::kHeight);
    }
    // Red of the pixel in row `row` counted from the top.
    int RedAtRowFromTop(int row) { return m_gl->ReadPixel(GlTestContext::kWidth / 2, GlTestContext::kHeight - 1 - row)[0]; }
    int GreenAtRowFromTop(int row) {
        return m_gl->ReadPixel(GlTestContext::kWidth / 2, GlTestContext::kHeight - 1 - row)[1];
    }
    std::vector<uint8_t> ReadAll() {
        std::vector<uint8_t> pixels(size_t(GlTestContext::kWidth) * GlTestContext::kHeight * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, GlTestContext::kWidth, GlTestContext::kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }

    GlTestContext* m_gl = nullptr;
    StereoTestHost host;
    CKorvexDoc doc;
};

TEST_F(StereoRenderTest, EachEyeFillsEveryOtherRowAndSwappingEyesSwapsTheRows) {
    auto* painter = new EyePainter;
    doc.AddElement(painter, TRUE);
    CKorvexStereoView view;
    Open(view);
    // The stereo picture draws with the document's layers, not the view's own.
    view.m_nLayerMask = 0;
    doc.SetVisibleLayers(painter->GetLayerMask());
    view.ToggleStereo();
    painter->draws = 0;
    painter->transparentPass.clear();
    int swaps = host.swaps;
    ASSERT_EQ(view.Render(1), 1);
    EXPECT_EQ(host.swaps, swaps + 1);
    // Drawn once per eye, never in a transparent pass even though it is translucent.
    EXPECT_EQ(painter->transparentPass, (std::vector<int>{0, 0}));
    // Eyes swapped (the default): the left eye (red) in the rows the stencil lines did not
    // cover, the right eye (green) in the covered rows 0, 2, 4 ... from the top.
    for (int row : {0, 2, 64, 126}) {
        EXPECT_EQ(GreenAtRowFromTop(row), 255) << row;
        EXPECT_EQ(RedAtRowFromTop(row), 0) << row;
    }
    for (int row : {1, 3, 65, 127}) {
        EXPECT_EQ(RedAtRowFromTop(row), 255) << row;
        EXPECT_EQ(GreenAtRowFromTop(row), 0) << row;
    }
    EXPECT_FALSE(glIsEnabled(GL_STENCIL_TEST));

    painter->draws = 0;
    view.ToggleSwapEyes();  // renders at once
    EXPECT_EQ(view.m_bSwapEyes, 0);
    EXPECT_EQ(RedAtRowFromTop(0), 255);
    EXPECT_EQ(GreenAtRowFromTop(1), 255);
    EXPECT_EQ(RedAtRowFromTop(1), 0);
}

TEST_F(StereoRenderTest, KeptMatricesAreThoseOfTheRightEye) {
    CKorvexStereoView view;
    Open(view);
    view.m_fDistance = 10.0f;
    view.ToggleStereo();
    view.Render(1);
    double eye[3], target[3];
    view.EyePosition(1, eye, target);
    EXPECT_GT(eye[0], 0.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    gluLookAt(eye[0], eye[1], eye[2], target[0], target[1], target[2], view.m_fUpX, view.m_fUpY, view.m_fUpZ);
    double expected[16];
    glGetDoublev(GL_MODELVIEW_MATRIX, expected);
    glPopMatrix();
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(view.GetModelViewMatrix()[i], expected[i], 1e-6) << i;
}

// A lit box, so that a difference in light, state or camera shows in the picture.
class LitBox : public CGLElement {
public:
    void Draw(DrawingView*, int, int solid) override {
        glColor3f(0.8f, 0.6f, 0.2f);
        glPushMatrix();
        glRotatef(30.0f, 1.0f, 1.0f, 0.0f);
        DrawBox(0.8, 0.5, 0.6, solid);
        glPopMatrix();
    }
};

TEST_F(StereoRenderTest, WithStereoOffThePictureIsTheMonoOne) {
    doc.AddElement(new LitBox, TRUE);
    doc.SetBackgroundColor(0.1f, 0.2f, 0.3f);
    CKorvexView mono;
    Open(mono);
    mono.m_fDistance = 4.0f;
    mono.m_fElevation = 20.0f;
    mono.Render(1);
    std::vector<uint8_t> expected = ReadAll();
    mono.OnDestroy();

    CKorvexStereoView stereo;
    Open(stereo);
    stereo.m_fDistance = 4.0f;
    stereo.m_fElevation = 20.0f;
    stereo.ToggleStereo();
    stereo.Render(1);  // leaves the stencil test off behind it
    stereo.ToggleStereo();
    stereo.Render(1);
    EXPECT_TRUE(ReadAll() == expected);
}

}  // namespace
