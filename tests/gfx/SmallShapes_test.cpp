/*
 * Draws small solid and wire-frame shapes into a GlCallRecorder and judges them mostly by the
 * primitives and vertices recorded, not by an image. Counts of each primitive mode pin the
 * tessellation, vertex extents pin the size, and winding normals pin which way the faces point.
 * Two-colour shapes go through ColourSpan, which turns the recorded vertices into a height range
 * per colour. The last test also reads pixels back, so it sets up a projection first.
 */
#include "gfx/SmallShapes.h"

#include "GlDrawTest.h"
#include "gfx/FillLevelShapes.h"

namespace {

using SmallShapesTest = GlDrawTest;

// The components are exactly 0 or 1, so ColourSpan can compare colours with == and no tolerance.
const double kRed[3] = {1, 0, 0};
const double kBlue[3] = {0, 0, 1};

// Lowest and highest y of the vertices drawn in the colour.
std::pair<double, double> ColourSpan(const GlCallRecorder& rec, const double* colour) {
    // The range starts inverted, so a colour with no vertex returns lo as 1e300; the sphere test
    // relies on that value to show a colour is absent.
    double lo = 1e300, hi = -1e300;
    for (const auto& p : rec.Primitives())
        for (const auto& v : p.vertices)
            if (v.hasColour && v.colour == Vec3{colour[0], colour[1], colour[2]}) {
                lo = std::min(lo, v.world[1]);
                hi = std::max(hi, v.world[1]);
            }
    return {lo, hi};
}

TEST_F(SmallShapesTest, DualColourConeSplitsAtTheFillHeight) {
    GlCallRecorder rec;
    DrawDualColorCone(0.5, 1.0, 24, 0.3, kRed, kBlue, 1);
    // Each slice takes two triangles and one quad: 2 * 24 = 48 and 24.
    EXPECT_EQ(rec.Count(GL_TRIANGLES), 48);
    EXPECT_EQ(rec.Count(GL_QUADS), 24);
    auto a = ColourSpan(rec, kRed), b = ColourSpan(rec, kBlue);
    EXPECT_NEAR(a.first, 0.3, 1e-12);
    EXPECT_NEAR(a.second, 1.0, 1e-12);
    EXPECT_NEAR(b.first, 0.0, 1e-12);
    EXPECT_NEAR(b.second, 0.3, 1e-12);
    for (const auto& p : rec.Primitives()) EXPECT_GT(Dot(WindingNormal(p), p.normalsSet[0]), -1e-12);
}

TEST_F(SmallShapesTest, SpheresCountTheirCellsAndSplitTheFillRing) {
    struct Case {
        int slices, stacks;
        // Each ring holds 2 * slices cells, so 24 by 24 gives 48 * 24 = 1152 and 12 by 6 gives 24
        // * 6 = 144.
        size_t polygons;
    } cases[] = {{24, 24, 1152}, {12, 6, 144}};
    for (const auto& c : cases) {
        GlCallRecorder rec;
        DrawFacetedSphere(1.0, c.slices, c.stacks, 1);
        EXPECT_EQ(rec.Primitives().size(), c.polygons);
        for (const auto& p : rec.Primitives()) {
            EXPECT_EQ(p.mode, GLenum(GL_POLYGON));
            EXPECT_GE(p.vertices.size(), 3u);
            for (const auto& v : p.vertices) EXPECT_NEAR(Dot(v.world, v.world), 1.0, 1e-9);
            EXPECT_GT(Dot(WindingNormal(p), p.vertices[0].world), 0.0);  // faces outward
        }
    }
    GlCallRecorder wire;
    DrawFacetedSphere(1.0, 12, 6, 0);
    EXPECT_EQ(wire.Count(GL_LINE_LOOP), 144);

    GlCallRecorder dual;
    DrawDualColorSphere(0.5, 12, 6, 0.3, kRed, kBlue, 1);
    EXPECT_EQ(dual.Primitives().size(), 144u + 24u);  // one ring split in two
    // The ratio is measured up the diameter from the bottom: -0.5 + 0.3 * 1.0 = -0.2, where blue
    // ends and red begins.
    EXPECT_NEAR(ColourSpan(dual, kBlue).second, -0.2, 1e-12);
    EXPECT_NEAR(ColourSpan(dual, kRed).first, -0.2, 1e-12);
    // At either end of the range no ring is split, so the count stays at 144.
    for (double ratio : {0.0, 1.0}) {
        GlCallRecorder r;
        DrawDualColorSphere(0.5, 12, 6, ratio, kRed, kBlue, 1);
        EXPECT_EQ(r.Primitives().size(), 144u);
        EXPECT_EQ(ColourSpan(r, ratio == 0 ? kBlue : kRed).first, 1e300);  // one colour only
    }
}

TEST_F(SmallShapesTest, ArcBandExtents) {
    GlCallRecorder rec;
    DrawArcBand(0.1, 0.2, 1.0, 0.05, 90, 9, 1);
    Extent e = WorldExtent(rec);
    ExpectVec(e.lo, {0, 0, 0}, 1e-7);
    ExpectVec(e.hi, {1.0, 0.55, 1.0}, 1e-7);
    EXPECT_EQ(rec.Count(GL_QUAD_STRIP), 2);
    // Two end faces, plus two side quads for each of the 9 segments.
    EXPECT_EQ(rec.Count(GL_QUADS), 2 + 18);
    // The side faces face away from the band (the end faces carry their own stated normals).
    for (size_t i = 1; i + 1 < rec.Primitives().size(); ++i) {
        const auto& p = rec.Primitives()[i];
        if (p.mode == GL_QUADS) {
            EXPECT_GT(Dot(WindingNormal(p), p.normalsSet[0]), 0.0) << i;
        }
    }
    GlCallRecorder wire;
    DrawArcBand(0.1, 1.0, 1.0, 0.0, 90, 9, 0);  // the inner edge collapses onto the y axis
    EXPECT_EQ(wire.Count(GL_LINE_LOOP), 2);
    EXPECT_EQ(wire.Count(GL_LINE_STRIP), 2);
    for (const auto& v : wire.Primitives()[1].vertices) ExpectVec(v.world, {0, 0, 0});
}

TEST_F(SmallShapesTest, OriconFrameExtents) {
    GlCallRecorder rec;
    DrawOriconFrame(0.6, 0.3, 0.4, 123.0, 1);
    Extent e = WorldExtent(rec);
    EXPECT_NEAR(e.lo[0], -0.008, 5e-4);
    EXPECT_NEAR(e.hi[0], 0.427, 5e-4);
    EXPECT_NEAR(e.lo[1], 0.0, 1e-7);
    EXPECT_NEAR(e.hi[1], 0.32, 1e-7);
    EXPECT_NEAR(e.lo[2], -0.04, 1e-7);
    EXPECT_NEAR(e.hi[2], 0.64, 1e-7);
    EXPECT_EQ(rec.Count(GL_QUADS), 6 * 2 * (4 + 6 + 7));
}

TEST_F(SmallShapesTest, QuadricSpheresNeedNoGlutInitialisation) {
    glMatrixMode(GL_PROJECTION);
    glOrtho(-2, 2, -2, 2, -10, 10);
    glMatrixMode(GL_MODELVIEW);
    GlCallRecorder rec;
    DrawWireSphere(1.0, 8, 4);
    EXPECT_GT(rec.Count(GL_LINE_LOOP) + rec.Count(GL_LINE_STRIP), 0);
    // Must come before the solid sphere is drawn, because the recorder adds up both draws.
    EXPECT_EQ(rec.Count(GL_QUAD_STRIP) + rec.Count(GL_TRIANGLE_FAN), 0);
    DrawSolidSphere(1.0, 16, 8);
    EXPECT_GT(rec.Count(GL_QUAD_STRIP) + rec.Count(GL_TRIANGLE_FAN), 0);
    const int mid = GlTestContext::kWidth / 2;
    EXPECT_EQ(m_gl->ReadPixel(mid, mid)[0], 255);
    // The half width covers 2 units, so 3/5 of it is 1.2 along each axis, already beyond the
    // sphere.
    EXPECT_EQ(m_gl->ReadPixel(mid + mid * 3 / 5, mid + mid * 3 / 5)[0], 0);  // outside radius 1
}

}  // namespace
