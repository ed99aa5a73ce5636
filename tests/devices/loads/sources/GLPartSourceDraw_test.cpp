// The part source's drawing seen from above: its stack of slabs in the box colour over its
// footprint.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include "common/GlTestContext.h"
#include "common/ScratchDir.h"
#include "core/doc/KorvexDoc.h"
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
    source->SetColor1Red(1.0f);
    source->SetColor1Green(0.0f);
    source->SetColor1Blue(0.0f);
    GlTestContext* gl = GlTestContext::Get();
    gl->ResetToPlanView(1.6);
    glDisable(GL_LIGHTING);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    source->Draw(nullptr, 0, 1);
    glDisable(GL_LIGHTING);
    const auto inside = gl->Project(0.1, 0.0, 0.1);
    const auto pixel = gl->ReadPixel(int(inside[0]), int(inside[1]));
    EXPECT_GT(pixel[0], 200);
    EXPECT_LT(pixel[1], 50);
    EXPECT_LT(pixel[2], 50);
    const auto away = gl->Project(1.5, 0.0, 1.5);
    const auto empty = gl->ReadPixel(int(away[0]), int(away[1]));
    EXPECT_EQ(empty[0] + empty[1] + empty[2], 0);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    gl->Reset();
}
