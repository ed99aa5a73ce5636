#include "gfx/GLFontCache.h"

#include "GlDrawTest.h"
#include "gfx/ArrowPrimitives.h"

namespace {

class GLFontCacheTest : public GlDrawTest {
protected:
    // Lit pixels inside the window rectangle [x0, x1) by [y0, y1).
    int LitPixels(int x0, int y0, int x1, int y1) {
        std::vector<uint8_t> rgba(size_t((x1 - x0) * (y1 - y0) * 4));
        glFinish();
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(x0, y0, x1 - x0, y1 - y0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        int n = 0;
        for (size_t i = 0; i < rgba.size(); i += 4) n += (rgba[i] | rgba[i + 1] | rgba[i + 2]) != 0;
        return n;
    }
    // Object coordinates lo..hi on both axes fill the window.
    void UseOrthoView(double lo = -2, double hi = 2) {
        m_lo = lo;
        m_hi = hi;
        glMatrixMode(GL_PROJECTION);
        glOrtho(lo, hi, lo, hi, -10, 10);
        glMatrixMode(GL_MODELVIEW);
    }
    int ToWindow(double v) const { return int((v - m_lo) / (m_hi - m_lo) * GlTestContext::kWidth); }
    double m_lo = -2, m_hi = 2;
};

TEST_F(GLFontCacheTest, FontListsAreBuiltOnceAndRebuiltAfterClear) {
    CGLFontCache cache;
    const int before = CountDisplayLists();
    float w = -1, h = -1;
    cache.DrawString("DejaVu Sans", "Ab", &w, &h);
    EXPECT_EQ(CountDisplayLists(), before + 257);
    EXPECT_GT(w, 0.5f);
    EXPECT_EQ(h, 0.0f);  // horizontal font: centred horizontally only
    float w2 = 0, h2 = 0;
    cache.DrawString("DejaVu Sans", "Ab", &w2, &h2);
    EXPECT_EQ(CountDisplayLists(), before + 257);
    EXPECT_EQ(w2, w);
    EXPECT_EQ(cache.GetAdvanceX("DejaVu Sans", 'A') + cache.GetAdvanceX("DejaVu Sans", 'b'), w);
    const float first = w;

    cache.DrawString("DejaVu Sans", "", &w, &h);
    EXPECT_EQ(w, 0.0f);
    EXPECT_EQ(h, 0.0f);
    cache.DrawString("DejaVu Sans", nullptr, &w, &h);
    EXPECT_EQ(w, 0.0f);

    cache.Clear();
    EXPECT_EQ(CountDisplayLists(), before);
    EXPECT_EQ(cache.GetAdvanceX("DejaVu Sans", 'A'), 0.0f);
    cache.DrawString("DejaVu Sans", "Ab", &w2, &h2);
    EXPECT_EQ(CountDisplayLists(), before + 257);
    EXPECT_EQ(w2, first);
    cache.Clear();
}

TEST_F(GLFontCacheTest, CharactersBeyondTheBlockGetListsOfTheirOwn) {
    CGLFontCache cache;
    const int before = CountDisplayLists();
    float x = 0, both = 0, h = 0;
    cache.DrawString("宋体", "X", &x, &h);
    cache.DrawString("宋体", "X轴", &both, &h);
    EXPECT_EQ(CountDisplayLists(), before + 258);
    float ax = -1, ay = -1;
    cache.GetDoubleByteGlyph("宋体", 0x8F74, &ax, &ay);
    EXPECT_EQ(both, x + ax);  // centred on the sum of all advances (0 when no font has the glyph)
    cache.DrawString("宋体", "X轴轴", &both, &h);
    EXPECT_EQ(CountDisplayLists(), before + 258);
    // Latin-1 characters use the block; a byte that is no valid UTF-8 stands for itself.
    float e = 0;
    cache.DrawString("宋体", "\xC3\xA9", &e, &h);
    EXPECT_EQ(e, cache.GetAdvanceX("宋体", 0xE9));
    EXPECT_GT(e, 0.0f);
    cache.DrawString("宋体", "\xE9", &e, &h);
    EXPECT_EQ(e, cache.GetAdvanceX("宋体", 0xE9));
    EXPECT_EQ(CountDisplayLists(), before + 258);
}

TEST_F(GLFontCacheTest, AByteKeptFromAFileShowsAsTheReplacementMark) {
    CGLFontCache cache;
    float kept = -1, mark = -1, h = 0;
    cache.DrawString("宋体", "\xED\xB2\xB1", &kept, &h);  // the kept byte B1 of a name read from a model file
    cache.DrawString("宋体", "\xEF\xBF\xBD", &mark, &h);
    EXPECT_EQ(kept, mark);
    EXPECT_NE(kept, cache.GetAdvanceX("宋体", 0xED) + cache.GetAdvanceX("宋体", 0xB2) + cache.GetAdvanceX("宋体", 0xB1));
    cache.Clear();
}

TEST_F(GLFontCacheTest, EachFontMeasuresWithItsOwnMetrics) {
    CGLFontCache cache;
    float sans = 0, mono = 0, again = 0, h = 0;
    cache.DrawString("DejaVu Sans", "iiii", &sans, &h);
    cache.DrawString("DejaVu Sans Mono", "iiii", &mono, &h);
    cache.DrawString("DejaVu Sans", "iiii", &again, &h);
    EXPECT_NE(sans, mono);
    EXPECT_EQ(again, sans);
}

TEST_F(GLFontCacheTest, TextIsCentredAndRestoresState) {
    UseOrthoView();
    CGLFontCache cache;
    glColor3d(1, 1, 1);
    glEnable(GL_CULL_FACE);
    float w = 0, h = 0;
    GLdouble before[16], after[16];
    glGetDoublev(GL_MODELVIEW_MATRIX, before);
    cache.DrawString("DejaVu Sans", "HHH", &w, &h);
    glGetDoublev(GL_MODELVIEW_MATRIX, after);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(after[i], before[i]);
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
    // Glyphs one unit high stand on y = 0, centred on x = 0.
    EXPECT_GT(LitPixels(ToWindow(-w / 2), ToWindow(0.05), ToWindow(-w / 2 + 0.3), ToWindow(0.6)), 20);
    EXPECT_GT(LitPixels(ToWindow(w / 2 - 0.3), ToWindow(0.05), ToWindow(w / 2), ToWindow(0.6)), 20);
    EXPECT_EQ(LitPixels(ToWindow(-w / 2 - 0.3), ToWindow(0.05), ToWindow(-w / 2 - 0.05), ToWindow(0.6)), 0);
    EXPECT_EQ(LitPixels(0, 0, GlTestContext::kWidth, ToWindow(-0.05)), 0);
}

TEST_F(GLFontCacheTest, AxisArrowDrawsArrowsAndLabels) {
    UseOrthoView(-0.5, 1.5);
    glColor3d(1, 1, 1);
    CGLFontCache cache;
    AxisLabelFrame frame;
    // The x label is centred at (1.2, 0, 0) and about 0.2 high: look above the x axis beyond the
    // cone's tip at x = 1.1.
    const int lx0 = ToWindow(1.12), lx1 = ToWindow(1.3), ly0 = ToWindow(0.05), ly1 = ToWindow(0.2);
    DrawAxisArrow(1.0f, 0.1f, frame, cache, 1);  // builds the label glyphs
    glClear(GL_COLOR_BUFFER_BIT);
    {
        GlCallRecorder rec;
        DrawAxisArrow(1.0f, 0.1f, frame, cache, 1);
        EXPECT_EQ(rec.Count(GL_QUADS), 18);           // three shaft boxes
        EXPECT_EQ(rec.Count(GL_TRIANGLES), 3 * 48);   // three cones of 24 divisions
    }
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    EXPECT_GT(LitPixels(lx0, ly0, lx1, ly1), 10);
    EXPECT_GT(LitPixels(ToWindow(0.4), ToWindow(-0.02), ToWindow(0.6), ToWindow(0.02)), 0);  // x shaft

    glClear(GL_COLOR_BUFFER_BIT);
    DrawLabelledAxisArrows(1.0f, 0.1f, frame, cache, TRUE, "", FALSE, "Y", TRUE, "", 1);
    EXPECT_EQ(LitPixels(lx0, ly0, lx1, ly1), 0);                                              // no x label
    EXPECT_EQ(LitPixels(ToWindow(-0.1), ToWindow(0.3), ToWindow(0.1), ToWindow(0.7)), 0);    // no y arrow
    EXPECT_GT(LitPixels(ToWindow(0.4), ToWindow(-0.02), ToWindow(0.6), ToWindow(0.02)), 0);
}

}  // namespace
