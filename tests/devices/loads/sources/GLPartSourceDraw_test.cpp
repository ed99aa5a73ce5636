// The part source's drawing seen from above: its stack of slabs in the box colour over its
// footprint; a box it makes with its 3DS figure drawn as that figure.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include "common/GlTestContext.h"
#include "common/ScratchDir.h"
#include "core/GL3DSGraphic.h"
#include "core/doc/KorvexDoc.h"
#include "devices/conveyors/straight/GLConveyer.h"
#include "devices/loads/boxes/GLBox.h"
#include "devices/loads/sources/GLPartSource.h"
#include "fw/ui/HeadlessUiHost.h"

TEST(PartSourceDraw, TheStackIsDrawnInTheBoxColour) {
    if (!GlTestContext::Get()) GTEST_SKIP() << "no X display for GL";
    ScratchDir scratch;
    CHeadlessUiHost host;
    ScopedUiHost scoped{host};
    host.SetKeyHeld(UiKey::Control, true);  // built-in defaults
    CKorvexDoc doc;
    auto* source = new CGLPartSource;
    doc.AddElement(source, TRUE);
    // Pure red lets one pixel prove the colour: the red channel must come out high and the other
    // two low, which no grey or white surface would give.
    source->SetColor1Red(1.0f);
    source->SetColor1Green(0.0f);
    source->SetColor1Blue(0.0f);
    GlTestContext* gl = GlTestContext::Get();
    gl->ResetToPlanView(1.6);
    // Lighting goes off before drawing so that a shaded surface does not darken the red below the
    // limit, and off again after Draw, which may have changed the GL state.
    glDisable(GL_LIGHTING);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    source->Draw(nullptr, 0, 1);
    glDisable(GL_LIGHTING);
    const auto inside = gl->Project(0.1, 0.0, 0.1);
    const auto pixel = gl->ReadPixel(int(inside[0]), int(inside[1]));
    EXPECT_GT(pixel[0], 200);
    EXPECT_LT(pixel[1], 50);
    EXPECT_LT(pixel[2], 50);
    // The point lies well outside the footprint, so the cleared background must still show there.
    // The channels are summed, and the sum is 0 only when all three are black.
    const auto away = gl->Project(1.5, 0.0, 1.5);
    const auto empty = gl->ReadPixel(int(away[0]), int(away[1]));
    EXPECT_EQ(empty[0] + empty[1] + empty[2], 0);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    gl->Reset();
}

TEST(PartSourceDraw, ABoxCarryingTheSourcesFigureDrawsTheFigurePickedAsTheBox) {
    if (!GlTestContext::Get()) GTEST_SKIP() << "no X display for GL";
    ScratchDir scratch;
    CHeadlessUiHost host;
    ScopedUiHost scoped{host};
    host.SetKeyHeld(UiKey::Control, true);  // built-in defaults
    CKorvexDoc doc;
    auto* source = new CGLPartSource;
    doc.AddElement(source, TRUE);
    // Source and conveyor get the distinct numbers 1 and 2, and the running number is brought
    // level with them, so that the number compared at the end can be told from theirs.
    source->SetElementNumberOnly(1);
    auto* conveyor = new CGLConveyer(1.0f, 0.0f, 0.0f, "CONVEYER_00001", 2, &doc);
    doc.AddElement(conveyor, TRUE);
    doc.SetRunningNumber(2);
    source->SetNextDevice(conveyor);
    CString figure = KORVEX_TEST_DATA_DIR;
    figure += "/../../../fixtures/test1.3ds";
    source->LoadFigure(figure);
    ASSERT_NE(source->GetFigure(), nullptr);
    ASSERT_EQ(source->GetFigure()->HasModel(), 1);
    source->Set3DSDraw(1);
    // The cache is written from the loaded figure, so this has to follow LoadFigure, and it has to
    // come before the run in which the source makes its boxes.
    source->WriteModelCache();
    source->Reset();
    conveyor->Reset();
    doc.OnFixedInterval();
    doc.SetFixedStep(0.5);
    doc.SetMaxStep(0.5);
    doc.OnStartStop();
    CGLBox* box = nullptr;
    // The loop stops at the first box found on the conveyor. The bound of 40 ticks makes a source
    // that delivers nothing end in the assertion below instead of an endless wait.
    for (int i = 0; i < 40 && !box; ++i) {
        doc.Tick(0.0);
        for (CObject* o : *conveyor->GetChildList())
            if (auto* b = DynamicDownCast<CGLBox>(o)) box = b;
    }
    ASSERT_NE(box, nullptr) << "the source handed no box to the conveyor";
    ASSERT_NE(box->Get3dsModel(), nullptr);

    GlTestContext* gl = GlTestContext::Get();
    gl->ResetToPlanView(4.0);
    glDisable(GL_LIGHTING);
    // GL feedback returns the primitives left after clipping instead of filling pixels, so the
    // check does not depend on colour, but the box must lie inside the plan view set above.
    const auto drawn = CaptureFeedback([&] { box->Draw(nullptr, 0, 1); });
    size_t polygons = 0;
    for (const FeedbackPrimitive& p : drawn) polygons += p.kind == FeedbackPrimitive::Polygon ? 1 : 0;
    EXPECT_GT(polygons, 0u) << "the box drew nothing";

    // A pick over the box names the box, and the figure keeps its own carrier afterwards.
    EXPECT_EQ(box->Get3dsModel()->GetParent(), box);
    EXPECT_EQ(box->Get3dsModel()->GetElementNumber(), box->GetElementNumber());
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    gl->Reset();
}
