// The rate-driven sources seen from above: the carton source's tray with the cartons still to come
// in the carton colour, and the file-driven source's stack of slabs in its colour.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include "common/GlTestContext.h"
#include "common/ScratchDir.h"
#include "core/doc/KorvexDoc.h"
#include "devices/loads/sources/GLCartonSource.h"
#include "devices/loads/sources/GLFromFilePartSource.h"
#include "fw/ui/HeadlessUiHost.h"

namespace {

// Draws one element in plan view and returns the pixel over the model point (x, z) at height 0.
// The context is used without a null check, so a test must skip itself first when
// GlTestContext::Get() gives null.
std::array<uint8_t, 4> DrawnAt(CGLElement* element, double x, double z) {
    GlTestContext* gl = GlTestContext::Get();
    gl->ResetToPlanView(1.0);
    glDisable(GL_LIGHTING);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    element->Draw(nullptr, 0, 1);
    // Switched off again because Draw may leave its own lighting state behind.
    glDisable(GL_LIGHTING);
    // Project has to run while the plan view is still set, and the pixel must be read before
    // Reset.
    const auto p = gl->Project(x, 0.0, z);
    const auto pixel = gl->ReadPixel(int(p[0]), int(p[1]));
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    gl->Reset();
    return pixel;
}

} // namespace

TEST(RateSourceDraw, TheTrayShowsTheCartonsStillToComeInTheCartonColour) {
    if (!GlTestContext::Get()) GTEST_SKIP() << "no X display for GL";
    ScratchDir scratch;
    CHeadlessUiHost host;
    ScopedUiHost scoped{host};
    CKorvexDoc doc;
    auto* source = new CGLCartonSource(0, 0, 0, "CARTONSOURCE_00001", 1, 0, &doc);
    doc.AddElement(source, TRUE);
    // Blue shares no channel with the yellow base, so one pixel tells carton from tray.
    source->SetBoxColor(0.0f, 0.0f, 1.0f);
    // The stack stands at x = L/2 - carton length/2 - 0.04 over the yellow base.
    const double stackX = 0.658 / 2 - 0.15 - 0.04;
    const auto full = DrawnAt(source, stackX, 0.0);
    EXPECT_LT(full[0], 50);
    EXPECT_GT(full[2], 200);
    // With no cartons left the same point must show the bare base: red and green high, blue low.
    source->SetRemainingCount(0);
    const auto empty = DrawnAt(source, stackX, 0.0);
    EXPECT_GT(empty[0], 150);
    EXPECT_GT(empty[1], 150);
    EXPECT_LT(empty[2], 50);
    // 0.9 lies well beyond half the length, 0.658 / 2 = 0.329, so the cleared background shows.
    const auto away = DrawnAt(source, 0.9, 0.9);
    EXPECT_EQ(away[0] + away[1] + away[2], 0);
}

TEST(RateSourceDraw, TheFileDrivenSourceIsAStackInItsColour) {
    if (!GlTestContext::Get()) GTEST_SKIP() << "no X display for GL";
    ScratchDir scratch;
    CHeadlessUiHost host;
    ScopedUiHost scoped{host};
    CKorvexDoc doc;
    auto* source = new CGLFromFilePartSource(0, 0, 0, "FROM_FILE_PART_SOURCE_00001", 1, 0, &doc);
    doc.AddElement(source, TRUE);
    source->SetColor1(1.0f, 0.0f, 0.0f);
    // The point (0.2, 0.2) must be covered and (0.4, 0.4) below must not, which brackets the edge
    // of the stack between the two.
    const auto inside = DrawnAt(source, 0.2, 0.2);
    EXPECT_GT(inside[0], 200);
    EXPECT_LT(inside[1] + inside[2], 50);
    const auto away = DrawnAt(source, 0.4, 0.4);
    EXPECT_EQ(away[0] + away[1] + away[2], 0);
}
