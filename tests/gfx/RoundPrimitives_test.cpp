/*
 * Checks the round solids, the octagon prism, the hexahedron, the triangle normal and the arrow
 * lines by their geometry instead of by pixels. A GlCallRecorder is created before each draw, and
 * the test then compares the primitives, positions and normals it holds with worked values. For
 * solids the main check is that the winding and the normal that was set point to the same side.
 * The last argument of the cone, cylinder, prism and hexahedron calls selects filled faces (1) or
 * lines (0).
 */
#include "gfx/RoundPrimitives.h"

#include <set>

#include "GlDrawTest.h"
#include "gfx/ArrowPrimitives.h"

namespace {

using RoundPrimitivesTest = GlDrawTest;

TEST_F(RoundPrimitivesTest, RollersStandEveryTenthOfAMetreFromTheStart) {
    struct Case {
        double length;
        std::vector<double> xs;
    } cases[] = {{0.3, {-0.15, -0.05, 0.05}}, {0.0, {0.0}}, {-0.1, {}}, {0.25, {-0.125, -0.025, 0.075}}};
    // Rollers start at minus half the length: 0.25 gives -0.125, -0.025 and 0.075, as the next,
    // 0.175, lies past the end. A length of 0.3 gets none at its end, 0.15, while a length of zero
    // still gets one.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        GlCallRecorder rec;
        DrawRollers(c.length, 0.8, 6, 1);
        // Each roller is one cylinder of 6 segments: 6 side quads and 12 end triangles.
        ASSERT_EQ(rec.Count(GL_QUADS), int(6 * c.xs.size()));
        for (size_t r = 0; r < c.xs.size(); ++r) {
            Extent e;
            // A roller fills 18 consecutive primitives, 6 sides and 12 end triangles, so roller 2
            // starts at index 36.
            for (size_t k = 0; k < 18; ++k)
                for (const auto& v : rec.Primitives()[18 * r + k].vertices) e.Add(v.world);
            EXPECT_NEAR((e.lo[0] + e.hi[0]) / 2, c.xs[r], 1e-6) << "roller " << r;
            EXPECT_NEAR((e.lo[1] + e.hi[1]) / 2, 0.0, 1e-6);
            // The six-sided rim has corners at both x extremes, so x spans the full diameter. In y
            // it spans only 0.04 * sin 60°, about 0.035, so there just the centre is checked.
            EXPECT_NEAR(e.hi[0] - e.lo[0], 0.04, 1e-6);
            EXPECT_NEAR(e.lo[2], -0.4, 1e-6);
            EXPECT_NEAR(e.hi[2], 0.4, 1e-6);
        }
    }
}

TEST_F(RoundPrimitivesTest, ConeAndCylinderFacesAndNormals) {
    {
        GlCallRecorder rec;
        DrawCone(1.0, 2.0, 3, 1);
        ASSERT_EQ(rec.Count(GL_TRIANGLES), 6);
        // Side and bottom triangles alternate, one pair per segment: sides at the even indices,
        // bottoms at the odd ones.
        for (size_t i = 0; i < 6; i += 2) {
            const auto& side = rec.Primitives()[i];
            const auto& bottom = rec.Primitives()[i + 1];
            ExpectVec(side.vertices[1].world, {0, 2, 0});
            EXPECT_EQ(bottom.normalsSet[0], (Vec3{0, -1, 0}));
            // The side normal is horizontal, through the segment's middle, not normalised.
            Vec3 n = side.normalsSet[0];
            EXPECT_EQ(n[1], 0.0);
            // A sixth of a turn is half of one of the three segments. Two unit rim vectors 120
            // degrees apart add up to a length of 2 * cos 60° = 1.
            EXPECT_NEAR(std::hypot(n[0], n[2]), 2 * std::cos(kRimFullTurn / 6), 1e-9);
            // Only the sign counts, as neither vector has unit length: positive means the winding
            // and the normal agree.
            EXPECT_GT(Dot(WindingNormal(side), n), 0.0);
            EXPECT_GT(Dot(WindingNormal(bottom), bottom.normalsSet[0]), 0.0);
        }
        // Adjacent segments share their rim point exactly.
        EXPECT_EQ(rec.Primitives()[0].vertices[2].position, rec.Primitives()[2].vertices[0].position);
    }
    {
        GlCallRecorder rec;
        DrawCone(1.0, 2.0, 3, 0);
        EXPECT_EQ(rec.Count(GL_LINE_LOOP), 6);
        for (const auto& p : rec.Primitives()) EXPECT_EQ(p.normalsSet.size(), 1u);
    }
    {
        GlCallRecorder rec;
        DrawCylinder(0.5, 1.0, 8, 1);
        EXPECT_EQ(rec.Count(GL_QUADS), 8);
        // Two ends of eight triangles each.
        EXPECT_EQ(rec.Count(GL_TRIANGLES), 16);
        for (const auto& p : rec.Primitives()) EXPECT_GT(Dot(WindingNormal(p), p.normalsSet[0]), 0.0);
        Extent e = WorldExtent(rec);
        ExpectVec(e.lo, {-0.5, 0, -0.5}, 1e-6);
        ExpectVec(e.hi, {0.5, 1, 0.5}, 1e-6);
    }
    // A segment count of zero or less has to draw nothing at all, with no division by it.
    for (int segments : {0, -3}) {
        GlCallRecorder rec;
        DrawCylinder(0.5, 1.0, segments, 1);
        DrawCone(0.5, 1.0, segments, 1);
        EXPECT_TRUE(rec.Primitives().empty());
    }
    {
        // One segment: a degenerate side from angle 0 round to 6.28318534 and two flat end triangles.
        GlCallRecorder rec;
        DrawCylinder(1.0, 1.0, 1, 1);
        ASSERT_EQ(rec.Primitives().size(), 3u);
        EXPECT_NEAR(rec.Primitives()[0].vertices[3].position[0], 1.0, 1e-12);
        // The sine is about 3.3e-8, whereas an exact full turn would give nearly zero. The tight
        // tolerance therefore pins the rim constant itself.
        EXPECT_NEAR(rec.Primitives()[0].vertices[3].position[2], std::sin(6.28318534), 1e-15);
    }
}

TEST_F(RoundPrimitivesTest, OctagonPrismWireShowsOnlyEightPanels) {
    GlCallRecorder wire;
    DrawOctagonPrism(1.0, 2.0, 0);
    EXPECT_EQ(wire.Count(GL_LINE_LOOP), 8);
    // Together with the count of loops, this rules out any other primitive, such as outlines of
    // the ends.
    EXPECT_EQ(wire.Primitives().size(), 8u);
    GlCallRecorder solid;
    DrawOctagonPrism(1.0, 2.0, 1);
    EXPECT_EQ(solid.Count(GL_POLYGON), 8);
    EXPECT_EQ(solid.Count(GL_TRIANGLES), 8);
    Extent e = WorldExtent(solid);
    EXPECT_NEAR(e.hi[1], 2.0, 1e-9);
    for (const auto& v : solid.Primitives()[0].vertices) EXPECT_EQ(v.position[2], 0.5);  // first panel at +z
}

TEST_F(RoundPrimitivesTest, TriangleNormal) {
    const double a[3] = {0, 0, 0}, b[3] = {1, 0, 0}, c[3] = {0, 1, 0}, far[3] = {2, 0, 0};
    double out[3] = {7, 8, 9};
    EXPECT_EQ(ComputeTriangleNormal(a, b, c, out), TRUE);
    ExpectVec({out[0], out[1], out[2]}, {0, 0, 1});
    EXPECT_EQ(ComputeTriangleNormal(c, b, a, out), TRUE);
    ExpectVec({out[0], out[1], out[2]}, {0, 0, -1});
    // The earlier calls overwrote out, so it gets marker values again; the failing calls must
    // leave them untouched.
    out[0] = 7;
    out[1] = 8;
    out[2] = 9;
    EXPECT_EQ(ComputeTriangleNormal(a, b, far, out), FALSE);  // collinear
    EXPECT_EQ(ComputeTriangleNormal(a, a, a, out), FALSE);
    ExpectVec({out[0], out[1], out[2]}, {7, 8, 9});
}

TEST_F(RoundPrimitivesTest, HexahedronTrianglesFaceOutwardAndWireDrawsEachEdgeOnce) {
    // A unit cube with P0..P3 the bottom (counter-clockwise seen from below) and P4..P7 the top.
    const double corners[24] = {0, 0, 0, 1, 0, 0, 1, 0, 1, 0, 0, 1, 0, 1, 0, 1, 1, 0, 1, 1, 1, 0, 1, 1};
    {
        GlCallRecorder rec;
        DrawHexahedron(corners, 1);
        ASSERT_EQ(rec.Count(GL_TRIANGLES), 12);
        for (const auto& p : rec.Primitives()) {
            // The vector from the cube's centre (0.5, 0.5, 0.5) to the triangle's centroid, summed
            // a third per vertex. A top triangle gives y = 0.5, so an outward normal has a
            // positive product with it.
            Vec3 centre{0, 0, 0};
            for (const auto& v : p.vertices)
                for (int k = 0; k < 3; ++k) centre[k] += v.world[k] / 3 - 0.5 / 3;
            EXPECT_GT(Dot(p.normalsSet[0], centre), 0.0);
            EXPECT_NEAR(Dot(p.normalsSet[0], p.normalsSet[0]), 1.0, 1e-12);
        }
    }
    {
        GlCallRecorder rec;
        DrawHexahedron(corners, 0);
        ASSERT_EQ(rec.Primitives().size(), 1u);
        const auto& lines = rec.Primitives()[0];
        EXPECT_EQ(lines.mode, GLenum(GL_LINES));
        ASSERT_EQ(lines.vertices.size(), 24u);
        EXPECT_TRUE(lines.normalsSet.empty());
        std::set<std::pair<Vec3, Vec3>> edges;
        for (size_t i = 0; i < 24; i += 2) {
            // Ordering the two ends makes A-B and B-A the same entry, so twelve segments with
            // twelve distinct entries means no edge is drawn twice.
            auto e = std::minmax(lines.vertices[i].position, lines.vertices[i + 1].position);
            edges.insert({e.first, e.second});
        }
        EXPECT_EQ(edges.size(), 12u);
    }
    {
        // A degenerate triangle keeps the normal of the one before.
        double flat[24];
        std::copy(corners, corners + 24, flat);
        // Elements 9 to 11 take the values of 6 to 8, which leaves the second triangle without
        // area and so without a normal of its own.
        for (int k = 0; k < 3; ++k) flat[3 * 3 + k] = flat[3 * 2 + k];  // P3 = P2
        GlCallRecorder rec;
        DrawHexahedron(flat, 1);
        EXPECT_EQ(rec.Primitives()[1].normalsSet[0], rec.Primitives()[0].normalsSet[0]);
    }
}

TEST_F(RoundPrimitivesTest, ArrowLinesRestoreLightingButNotLineWidth) {
    // Switched on first, since otherwise a draw that merely left lighting off would go unnoticed.
    glEnable(GL_LIGHTING);
    GlCallRecorder rec;
    DrawArrowLine(2.0, 3.0);
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    GLfloat width = 0;
    glGetFloatv(GL_LINE_WIDTH, &width);
    EXPECT_EQ(width, 3.0f);
    ASSERT_EQ(rec.Primitives().size(), 1u);
    EXPECT_EQ(rec.Primitives()[0].mode, GLenum(GL_LINES));
    EXPECT_EQ(rec.Primitives()[0].vertices.size(), 6u);
    // The end of a head stroke: 0.1 back from the length of 2.0 and 0.1 to the side.
    ExpectVec(rec.Primitives()[0].vertices[3].position, {1.9, 0, 0.1});
    DrawTurnArrow(1.0, 2.0, 0.2, 1.0);
    // The same recorder is still in use, so the turn arrow is added as the second primitive.
    ASSERT_EQ(rec.Primitives().size(), 2u);
    ExpectVec(rec.Primitives()[1].vertices[7].position, {-0.2, 0, 1.8});
    // The context is shared by the tests, and the arrow calls leave their line width set, so both
    // states are put back by hand.
    glLineWidth(1.0f);
    glDisable(GL_LIGHTING);
}

}  // namespace
