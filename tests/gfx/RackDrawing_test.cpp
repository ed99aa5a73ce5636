// Rack shelving and crane rack sides drawn from a plain element's sizes and colours: which boxes
// they emit and where, the braces' turn, and the colours a rack shows.
#include "core/RackDrawing.h"

#include <GL/gl.h>

#include <numeric>

#include "GlDrawTest.h"
#include "core/GLElement.h"

namespace {

using RackDrawingTest = GlDrawTest;

constexpr double kTol = 1e-5;  // the GL keeps its matrices in single precision

CFloatArray Floats(std::initializer_list<float> values) {
    CFloatArray a;
    for (float v : values) a.Add(v);
    return a;
}

// An element of the given sizes (length along the rack, width across it, height) and form.
void Shape(CGLElement& e, float length, float width, float height, int form) {
    e.SetLength(length);
    e.SetWidth(width);
    e.SetHeight(height);
    e.SetForm(form);
}

void ExpectBox(const Extent& box, const Vec3& lo, const Vec3& hi) { ExpectExtent(box, lo, hi, kTol); }

// A box is turned when one of its faces has an edge that runs along no axis.
bool IsTurned(const GlCallRecorder& rec, size_t box) {
    for (size_t f = 6 * box; f < 6 * box + 6; ++f) {
        const auto& v = rec.Primitives()[f].vertices;
        for (size_t k = 0; k < v.size(); ++k) {
            Vec3 d = Sub(v[(k + 1) % v.size()].world, v[k].world);
            int moving = 0;
            for (double c : d) moving += std::fabs(c) > 1e-6;
            if (moving > 1) return true;
        }
    }
    return false;
}

TEST_F(RackDrawingTest, ShelvingPostsStandAtEveryBayWithTheBackPostLarger) {
    CGLElement rack;
    Shape(rack, 3, 1.2f, 2, 5);
    const float P = 0.1f;
    const double e = 0.005;  // half of the back post's 0.01
    for (const auto& bays : {Floats({}), Floats({1.0f, 2.0f})}) {
        SCOPED_TRACE(testing::Message() << bays.GetSize() << " bays");
        GlCallRecorder rec;
        DrawRackShelving(&rack, nullptr, 0, 1, P, bays, Floats({0.5f}));
        auto boxes = BoxExtents(rec);
        ASSERT_EQ(boxes.size(), size_t(2 * (bays.GetSize() + 1)));
        double z = 0;
        for (int j = 0; j <= bays.GetSize(); ++j) {
            ExpectBox(boxes[size_t(2 * j)], {0, 0, z}, {P, 2, z + P});
            ExpectBox(boxes[size_t(2 * j + 1)], {1.1 - e, -e, z - e}, {1.2 + e, 2 + e, z + P + e});
            if (j < bays.GetSize()) z += bays[j];
        }
    }
}

TEST_F(RackDrawingTest, ShelvingFormsDrawBoardsOrBeamsAtTheLevels) {
    CGLElement rack;
    const float P = 0.1f;
    struct Case {
        const char* name;
        int form;
        CFloatArray bays, levels;
        std::vector<std::pair<Vec3, Vec3>> shelves;  // the boxes after the posts
    } cases[] = {
        {"boards", 0, Floats({}), Floats({0.5f, 1.2f, 2.0f}),
         {{{0, 0.4, 0}, {1.2, 0.5, 3}}, {{0, 1.1, 0}, {1.2, 1.2, 3}}, {{0, 1.9, 0}, {1.2, 2.0, 3}}}},
        {"beams", 1, Floats({1.0f, 2.0f}), Floats({0.5f, 1.5f}),
         {{{0, 0.4, 0}, {1.2, 0.5, 0.1}}, {{0, 0.4, 1}, {1.2, 0.5, 1.1}}, {{0, 0.4, 3}, {1.2, 0.5, 3.1}},
          {{0, 0.4, 0}, {0.1, 0.5, 3}}, {{1.1, 0.4, 0}, {1.2, 0.5, 3}},
          {{0, 1.4, 0}, {1.2, 1.5, 0.1}}, {{0, 1.4, 1}, {1.2, 1.5, 1.1}}, {{0, 1.4, 3}, {1.2, 1.5, 3.1}},
          {{0, 1.4, 0}, {0.1, 1.5, 3}}, {{1.1, 1.4, 0}, {1.2, 1.5, 3}}}},
        {"boards without levels", 0, Floats({1.0f}), Floats({}), {}},
        {"beams without levels", 1, Floats({1.0f}), Floats({}), {}},
        {"another form", 5, Floats({1.0f}), Floats({0.5f, 1.0f}), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Shape(rack, 3, 1.2f, 2, c.form);
        GlCallRecorder rec;
        DrawRackShelving(&rack, nullptr, 0, 1, P, c.bays, c.levels);
        auto boxes = BoxExtents(rec);
        const size_t posts = size_t(2 * (c.bays.GetSize() + 1));
        ASSERT_EQ(boxes.size(), posts + c.shelves.size());
        for (size_t i = 0; i < c.shelves.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "shelf box " << i);
            ExpectBox(boxes[posts + i], c.shelves[i].first, c.shelves[i].second);
        }
    }
}

TEST_F(RackDrawingTest, CraneFrameDrawsPostPairsAndFourBeamsPerLevel) {
    CGLElement crane;
    Shape(crane, 2, 1, 3, 0);
    const float P = 0.1f;
    GlCallRecorder rec;
    EXPECT_EQ(DrawCraneRackFrame(&crane, nullptr, 0, 1, P, Floats({0.8f, 1.2f}), Floats({1.0f, 2.0f})), 2);
    auto boxes = BoxExtents(rec);
    ASSERT_EQ(boxes.size(), 6u + 2 * 4u);
    const double zs[3] = {0, -0.8, -2.0};
    for (int j = 0; j < 3; ++j) {
        ExpectBox(boxes[size_t(2 * j)], {0.45, 0, zs[j] - 0.05}, {0.55, 3, zs[j] + 0.05});
        ExpectBox(boxes[size_t(2 * j + 1)], {-0.55, 0, zs[j] - 0.05}, {-0.45, 3, zs[j] + 0.05});
    }
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(testing::Message() << "level " << i);
        const double top = i + 1.0;
        const size_t b = 6 + 4 * size_t(i);
        ExpectBox(boxes[b], {0.45, top - P, -2}, {0.55, top, 0});
        ExpectBox(boxes[b + 1], {-0.55, top - P, -2}, {-0.45, top, 0});
        ExpectBox(boxes[b + 2], {-0.5, top - P, -0.05}, {0.5, top, 0.05});
        ExpectBox(boxes[b + 3], {-0.5, top - P, -2.05}, {0.5, top, -1.95});
    }
    GlCallRecorder none;
    EXPECT_EQ(DrawCraneRackFrame(&crane, nullptr, 0, 1, P, Floats({}), Floats({})), 0);
    EXPECT_EQ(BoxExtents(none).size(), 2u);  // one post pair
}

TEST_F(RackDrawingTest, CraneSupportsBraceBetweenLevelsOnly) {
    CGLElement crane;
    Shape(crane, 1, 1, 3, 0);
    const float P = 0.1f;
    struct Case {
        CFloatArray levels;
        int braces;
    } cases[] = {{Floats({1.0f}), 0}, {Floats({0.8f, 1.6f, 2.6f}), 2}, {Floats({}), 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.levels.GetSize() << " levels");
        GlCallRecorder rec;
        EXPECT_EQ(DrawCraneRackSupports(&crane, 1, nullptr, 0, 1, P, Floats({1.0f}), c.levels), c.levels.GetSize());
        // Two post pairs; per level two bars, four blocks and a rail; the braces.
        const size_t count = 4 + 7 * size_t(c.levels.GetSize()) + size_t(c.braces);
        ASSERT_EQ(BoxExtents(rec).size(), count);
        int turned = 0;
        for (size_t b = 0; b < count; ++b) turned += IsTurned(rec, b);
        EXPECT_EQ(turned, c.braces);
    }
}

TEST_F(RackDrawingTest, CraneBracesTurnByTheRacksOwnDegreeFactorTowardTheirSide) {
    CGLElement crane;
    Shape(crane, 1, 1.5f, 3, 0);
    const float P = 0.1f;
    const double d = 1.0, w = 1.5;
    for (int side : {1, 2}) {
        SCOPED_TRACE(testing::Message() << "side " << side);
        GlCallRecorder rec;
        DrawCraneRackSupports(&crane, side, nullptr, 0, 1, P, Floats({1.0f}), Floats({1.0f, 2.0f}));
        const size_t brace = 4 + 7;  // after the posts and the first level
        ASSERT_EQ(BoxExtents(rec).size(), brace + 8);
        ASSERT_TRUE(IsTurned(rec, brace));
        // The bottom face (c0 c3 c5 c7): its c0 -> c3 edge runs along the brace.
        const auto& bottom = rec.Primitives()[6 * brace + 5].vertices;
        const Vec3 along = Sub(bottom[1].world, bottom[0].world);
        const double sign = side == 1 ? 1 : -1;
        const double degrees = std::atan2(sign * d / w, 1.0) * 57.324840764331206;
        EXPECT_NEAR(std::atan2(along[1], along[0]) * 180 / M_PI, degrees, 1e-4);
        EXPECT_NEAR(std::hypot(along[0], along[1]), std::sqrt(w * w + d * d), kTol);
        // The bottom face's centre is the turning point, half-way up between the two levels.
        Vec3 centre{0, 0, 0};
        for (const auto& v : bottom)
            for (int k = 0; k < 3; ++k) centre[k] += v.world[k] / 4;
        ExpectVec(centre, {sign * P / 2, 1.0 - P + d / 2, 0}, kTol);
    }
}

TEST_F(RackDrawingTest, CraneCellSupportsStepByThePreviousCellsWidth) {
    CGLElement crane;
    Shape(crane, 3, 1, 3, 0);
    const float P = 0.1f;
    for (int side : {1, 2}) {
        SCOPED_TRACE(testing::Message() << "side " << side);
        GlCallRecorder rec;
        DrawCraneRackSupports(&crane, side, nullptr, 0, 1, P, Floats({1.0f, 2.0f}), Floats({1.5f}));
        auto boxes = BoxExtents(rec);
        ASSERT_EQ(boxes.size(), 6u + 12u + 1u);
        // Cell 0 is centred at z = -0.5; cell 1 one cell-0 width further, at -1.5 (its middle
        // would be -2.0): its bars stand 0.7 of its own width apart about that point.
        const double centres[2] = {-0.5, -1.5}, widths[2] = {1.0, 2.0};
        for (int j = 0; j < 2; ++j) {
            const Extent& bar1 = boxes[6 + 6 * size_t(j)];
            const Extent& bar2 = boxes[6 + 6 * size_t(j) + 1];
            const double half = 0.35 * widths[j];
            ExpectBox(bar1, {-0.55, 1.4, centres[j] + half - 0.05}, {0.55, 1.5, centres[j] + half + 0.05});
            ExpectBox(bar2, {-0.55, 1.4, centres[j] - half - 0.05}, {0.55, 1.5, centres[j] - half + 0.05});
            // The four blocks stand in the cell's corners, 0.15 of its width deep.
            Extent blocks;
            for (size_t b = 2; b < 6; ++b) {
                blocks.Add(boxes[6 + 6 * size_t(j) + b].lo);
                blocks.Add(boxes[6 + 6 * size_t(j) + b].hi);
            }
            ExpectBox(blocks, {-0.55, 1.4, centres[j] - widths[j] / 2}, {0.55, 1.5, centres[j] + widths[j] / 2});
        }
        // The rail under the level, on the side's own edge.
        const double x = side == 1 ? -0.5 : 0.5, r = 0.7f * P;
        ExpectBox(boxes.back(), {x - r / 2, 1.3, -3}, {x + r / 2, 1.3 + r, 0});
    }
}

TEST_F(RackDrawingTest, RackShowsColourOneInFrontAndColourTwoBehind) {
    CGLElement rack;
    Shape(rack, 2, 1.2f, 1, 5);
    rack.SetColor1Red(1), rack.SetColor1Green(0), rack.SetColor1Blue(0);
    rack.SetColor2Red(0), rack.SetColor2Green(0), rack.SetColor2Blue(1);
    m_gl->ResetToPlanView(1.4);
    glTranslated(-0.6, 0, -1);
    DrawRackShelving(&rack, nullptr, 0, 1, 0.1f, Floats({1.0f, 1.0f}), Floats({}));
    for (double z : {0.05, 1.05, 2.05}) {
        SCOPED_TRACE(testing::Message() << "posts at z " << z);
        auto front = m_gl->Project(0.05, 1, z);
        auto back = m_gl->Project(1.15, 1, z);
        auto f = m_gl->ReadPixel(int(front[0]), int(front[1]));
        auto b = m_gl->ReadPixel(int(back[0]), int(back[1]));
        EXPECT_EQ(f[0], 255);
        EXPECT_EQ(f[2], 0);
        EXPECT_EQ(b[0], 0);
        EXPECT_EQ(b[2], 255);
    }
    // Between the posts there is nothing.
    auto gap = m_gl->Project(0.6, 1, 0.5);
    auto g = m_gl->ReadPixel(int(gap[0]), int(gap[1]));
    EXPECT_EQ(g[0] | g[1] | g[2], 0);
}

}  // namespace
