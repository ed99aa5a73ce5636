// Printing the 3D view: the page plan (scale, bitmap limit, alignment) and a page rendered off
// screen through the headless host's print job, with the screen view as it was afterwards.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <gtest/gtest.h>

#include "common/FboOffscreenContext.h"
#include "common/GlTestContext.h"
#include "core/GLElement.h"
#include "core/doc/KorvexDoc.h"
#include "fw/ui/HeadlessUiHost.h"
#include "gfx/BoxPrimitives.h"
#include "view/KorvexView.h"
#include "view/PageSettings.h"
#include "view/ViewHost.h"

namespace {


// A small element in pure, unlit green, used to recognise the scene in a printed bitmap.
class GreenBox : public CGLElement {
public:
    void Draw(DrawingView*, int, int solid) override {
        // With lighting on, the colour would depend on lights and normals, and the printed centre
        // could not be compared with exactly 0, 255, 0. It is switched on again for whatever is
        // drawn next.
        glDisable(GL_LIGHTING);
        glColor3f(0.0f, 1.0f, 0.0f);
        DrawBox(0.05, 0.05, 0.05, solid);
        glEnable(GL_LIGHTING);
    }
};

TEST(KorvexViewPrintTest, PlanScalesLimitsAndAligns) {
    CKorvexView view;
    // The view is 4:3, and the plan keeps this shape: a page 4800 wide gives a drawing 3600 high.
    view.m_nReadWidth = 1152;
    view.m_nReadHeight = 864;
    struct Case {
        CPageSettings settings;
        // At 100 percent the drawing fills the width and is centred in height: (6400 - 3600) / 2 =
        // 1400. At 50 percent it is 2400 x 1800, so the free space is 2400 by 4600; alignment 0
        // puts it at the start, 1 at half (1200, 2300) and 2 at the end. In the first three rows
        // the bitmap is a half, the whole and a quarter of the drawing's size.
        int drawW, drawH, bitmapW, bitmapH, x, y;
    } cases[] = {
        {{1, 1, 1, 1, 100}, 4800, 3600, 2400, 1800, 0, 1400},
        {{2, 1, 1, 1, 100}, 4800, 3600, 4800, 3600, 0, 1400},
        {{3, 1, 1, 1, 100}, 4800, 3600, 1200, 900, 0, 1400},
        {{1, 1, 1, 0, 50}, 2400, 1800, 2400, 1800, 1200, 2300},
        {{1, 2, 2, 0, 50}, 2400, 1800, 2400, 1800, 2400, 4600},
        {{1, 0, 0, 0, 50}, 2400, 1800, 2400, 1800, 0, 0},
    };
    for (const Case& c : cases) {
        CKorvexView::PrintPlan plan;
        ASSERT_TRUE(view.PlanPrint(4800, 6400, false, c.settings, plan));
        EXPECT_EQ(plan.drawWidth, c.drawW);
        EXPECT_EQ(plan.drawHeight, c.drawH);
        EXPECT_EQ(plan.bitmapWidth, c.bitmapW);
        EXPECT_EQ(plan.bitmapHeight, c.bitmapH);
        EXPECT_EQ(plan.x, c.x);
        EXPECT_EQ(plan.y, c.y);
    }
    CKorvexView::PrintPlan plan;
    // The comma expression runs PlanPrint first and then hands over the scale it has filled in.
    // The default settings halve 4800 / 1152 to about 2.083.
    EXPECT_NEAR((view.PlanPrint(4800, 6400, false, CPageSettings{}, plan), plan.scale), 4800.0 / 1152 / 2, 1e-9);
    // A preview is limited by the desktop.
    CHeadlessUiHost ui;
    ScopedUiHost scope(ui);
    // The right and bottom edges are inclusive, so the desktop is 1280 x 1024. The bitmap takes
    // the full width, and 1280 * 3 / 4 = 960 fits the height.
    ui.SetDesktopRect(UiRect{0, 0, 1279, 1023});
    ASSERT_TRUE(view.PlanPrint(4800, 6400, true, CPageSettings{}, plan));
    EXPECT_EQ(plan.bitmapWidth, 1280);
    EXPECT_EQ(plan.bitmapHeight, 960);
    // The scale is a ratio to the view's width, so a view without width has no plan and the call
    // reports failure.
    view.m_nReadWidth = 0;
    EXPECT_FALSE(view.PlanPrint(4800, 6400, false, CPageSettings{}, plan));
}

TEST(KorvexViewPrintTest, PrintedPageShowsTheSceneAndTheScreenComesBack) {
    KX_REQUIRE_GL();
    GlTestContext* gl = GlTestContext::Get();
    gl->Reset();
    CHeadlessUiHost ui;
    ScopedUiHost scope(ui);
    ui.SetPrintPage(1000, 1400);
    OffscreenTestViewHost host;
    CKorvexDoc doc;
    doc.SetCurrentFloor(-1);
    doc.AddElement(new GreenBox, TRUE);
    CKorvexView view;
    view.SetDocument(&doc);
    view.OnCreate(&host);
    view.OnSize(GlTestContext::kWidth, GlTestContext::kHeight);
    // The picture on screen before printing, kept byte for byte to compare with the one
    // afterwards.
    std::vector<BYTE> before(GlTestContext::kWidth * GlTestContext::kHeight * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, GlTestContext::kWidth, GlTestContext::kHeight, GL_RGBA, GL_UNSIGNED_BYTE, before.data());
    // Read after the set-up has drawn, so that only frames shown by the print are counted.
    int swaps = host.swaps;

    ASSERT_TRUE(view.OnFilePrint());
    ASSERT_EQ(host.sizes.size(), 1u);
    EXPECT_EQ(host.sizes[0], (std::pair<int, int>{500, 500}));  // page 1000 wide, halved
    ASSERT_EQ(ui.PrintedImages().size(), 1u);
    const auto& printed = ui.PrintedImages()[0];
    // The square picture fills the page width of 1000 and is centred in the height of 1400, which
    // leaves 200 above and below.
    EXPECT_EQ(printed.target, (UiRect{0, 200, 1000, 1200}));
    const UiImage& img = printed.image;
    ASSERT_EQ(img.width, 500);
    // Row 250 and column 250 of a 500 x 500 image. The stride is used for the rows because they
    // may be longer than the pixels need, and the bytes of a pixel run blue, green, red.
    const BYTE* centre = img.bits.data() + size_t(250) * size_t(img.stride) + 250 * 4;
    EXPECT_EQ(centre[0], 0);    // blue
    EXPECT_EQ(centre[1], 255);  // green
    EXPECT_EQ(centre[2], 0);    // red
    const BYTE* corner = img.bits.data();
    // The small box does not reach the corner, so green there would mean that the bitmap is not
    // showing the scene at its proper size.
    EXPECT_EQ(corner[1], 0);

    // The screen: same size, rendered once more, the same picture.
    EXPECT_EQ(view.GetWidth(), GlTestContext::kWidth);
    EXPECT_EQ(view.m_bPrinting, 0);
    EXPECT_EQ(view.m_nReadWidth, GlTestContext::kWidth);
    // Exactly one swap: the print itself must not reach the screen, and the view is redrawn once
    // when it is over.
    EXPECT_EQ(host.swaps, swaps + 1);
    std::vector<BYTE> after(before.size());
    glReadPixels(0, 0, GlTestContext::kWidth, GlTestContext::kHeight, GL_RGBA, GL_UNSIGNED_BYTE, after.data());
    EXPECT_EQ(after, before);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));

    // Without an off-screen context: a warning, nothing printed, the screen restored.
    host.refuse = true;
    EXPECT_FALSE(view.OnFilePrint());
    // The count stays at the one image from the first print.
    EXPECT_EQ(ui.PrintedImages().size(), 1u);
    EXPECT_EQ(ui.MessageBoxes().back().type & MB_ICONMASK, MB_ICONWARNING);
    EXPECT_EQ(view.GetWidth(), GlTestContext::kWidth);
}

}  // namespace
