/*
 * Draws boxes, posts and wedges and compares the primitives that reach GL with corners, normals
 * and extents worked out by hand. A GlCallRecorder is created before the drawing and read after
 * it; the last test uses GL feedback instead, because culling shows only in what GL lets through.
 * Corners reduces a recorded face to its points in drawing order, and ExpectOutwardWinding checks
 * that this order agrees with the normal that was set. Tests index faces by position, so the order
 * in which a routine emits them is part of what is checked.
 */
#include "gfx/BoxPrimitives.h"

#include <GL/glu.h>

#include "GlDrawTest.h"

namespace {

using BoxPrimitivesTest = GlDrawTest;

// Keeps the order of emission, so comparing two results also compares the starting corner and the
// direction of travel.
std::vector<Vec3> Corners(const RecordedPrimitive& p) {
    std::vector<Vec3> out;
    for (const auto& v : p.vertices) out.push_back(v.world);
    return out;
}

// Every face of the recording is wound counter-clockwise seen from the side its normal points to.
void ExpectOutwardWinding(const GlCallRecorder& rec) {
    // A face without area has a zero winding normal and fails the strict comparison, so this suits
    // boxes with real volume only. The ASSERT leaves this helper, not the test that called it.
    for (size_t i = 0; i < rec.Primitives().size(); ++i) {
        const auto& p = rec.Primitives()[i];
        ASSERT_FALSE(p.normalsSet.empty()) << "face " << i;
        EXPECT_GT(Dot(WindingNormal(p), p.normalsSet.front()), 0.0) << "face " << i;
    }
}

TEST_F(BoxPrimitivesTest, SolidBoxEmitsSixQuadsInFaceOrder) {
    GlCallRecorder rec;
    // The sizes run along x, y and z and the box is centred, so its corners lie at 0.5, 1 and 1.5
    // either side of the origin. The last argument chooses filled quads (1) or line loops (0).
    DrawBox(1, 2, 3, 1);
    ASSERT_EQ(rec.Primitives().size(), 6u);
    EXPECT_EQ(rec.Count(GL_QUADS), 6);
    const auto& back = rec.Primitives()[0];
    std::vector<Vec3> expected = {{-0.5, -1, -1.5}, {-0.5, 1, -1.5}, {0.5, 1, -1.5}, {0.5, -1, -1.5}};
    EXPECT_EQ(Corners(back), expected);
    ASSERT_EQ(back.normalsSet.size(), 1u);
    EXPECT_EQ(back.normalsSet[0], (Vec3{0, 0, -1}));
    // Each face lies on the plane of its normal, and its normal is the table's.
    const Vec3 normals[6] = {{0, 0, -1}, {1, 0, 0}, {0, 0, 1}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}};
    const Vec3 half = {0.5, 1, 1.5};
    for (int f = 0; f < 6; ++f) {
        const auto& face = rec.Primitives()[size_t(f)];
        ASSERT_EQ(face.normalsSet.size(), 1u);
        EXPECT_EQ(face.normalsSet[0], normals[f]) << "face " << f;
        // On the -x face the corner gives (-0.5) * (-1) = 0.5, while the half size times the
        // normal gives -0.5; fabs removes that sign, so one formula serves opposite faces.
        for (const auto& v : face.vertices) EXPECT_DOUBLE_EQ(Dot(v.world, normals[f]), std::fabs(Dot(half, normals[f])));
    }
    ExpectOutwardWinding(rec);
}

TEST_F(BoxPrimitivesTest, WireBoxEmitsSameCornersAsLineLoopsWithoutNormals) {
    std::vector<std::vector<Vec3>> faces;
    {
        // The block ends this recorder before the wire one starts, which keeps the two drawings
        // apart; the corners outlive it in faces.
        GlCallRecorder solid;
        DrawBox(1, 2, 3, 1);
        for (const auto& p : solid.Primitives()) faces.push_back(Corners(p));
    }
    GlCallRecorder wire;
    DrawBox(1, 2, 3, 0);
    ASSERT_EQ(wire.Count(GL_LINE_LOOP), 6);
    ASSERT_EQ(wire.Primitives().size(), 6u);
    for (size_t f = 0; f < 6; ++f) {
        EXPECT_EQ(Corners(wire.Primitives()[f]), faces[f]);
        EXPECT_TRUE(wire.Primitives()[f].normalsSet.empty());
    }
}

TEST_F(BoxPrimitivesTest, FloorAndCornerBoxesSpanTheirRanges) {
    struct Case {
        const char* name;
        // The three routines share a signature and differ in where the origin lies: the middle of
        // the floor, a corner, or the centre of the box.
        void (*draw)(double, double, double, int);
        Vec3 lo, hi;
    } cases[] = {
        {"floor", DrawFloorBox, {-1, 0, -1.5}, {1, 4, 1.5}},
        {"corner", DrawCornerBox, {0, 0, 0}, {2, 4, 3}},
        {"centred", DrawBox, {-1, -2, -1.5}, {1, 2, 1.5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GlCallRecorder rec;
        c.draw(2, 4, 3, 1);
        EXPECT_EQ(rec.Count(GL_QUADS), 6);
        Extent e = WorldExtent(rec);
        ExpectVec(e.lo, c.lo);
        ExpectVec(e.hi, c.hi);
        ExpectOutwardWinding(rec);
    }
}

TEST_F(BoxPrimitivesTest, PrimitivesFromCornerArraysMatchTheBuiltBoxes) {
    // Floor order exchanges c6 and c7; both arrays describe the same unit box.
    double box[24], floor[24];
    const Vec3 c[8] = {{-1, -1, -1}, {-1, 1, -1}, {1, 1, -1}, {1, -1, -1},
                       {1, 1, 1},    {1, -1, 1},  {-1, 1, 1}, {-1, -1, 1}};
    for (int i = 0; i < 8; ++i)
        for (int k = 0; k < 3; ++k) {
            box[3 * i + k] = c[i][k];
            // Corner 6 goes to slot 7 and corner 7 to slot 6, so {-1, 1, 1} lands in floor[21] to
            // floor[23]; the others keep their places.
            floor[3 * (i == 6 ? 7 : i == 7 ? 6 : i) + k] = c[i][k];
        }
    std::vector<RecordedPrimitive> expected;
    {
        GlCallRecorder reference;
        DrawBox(2, 2, 2, 1);
        expected = reference.Primitives();
    }
    for (int which = 0; which < 2; ++which) {
        GlCallRecorder rec;
        if (which == 0) DrawBoxFromVertices(box, 1); else DrawFloorBoxFromVertices(floor, 1);
        ASSERT_EQ(rec.Primitives().size(), 6u);
        // Equal corners in equal order show that each routine reads its own array layout, since
        // the two arrays differ in their last six numbers.
        for (size_t f = 0; f < 6; ++f) EXPECT_EQ(Corners(rec.Primitives()[f]), Corners(expected[f]));
    }
    double record[21];
    EXPECT_EQ(BuildCornerBoxVertices(record, 1, 2, 3), record);
    // Seven corners of the 1 x 2 x 3 box, three numbers each. The eighth, at the origin, has no
    // entry, which is why 21 numbers are enough.
    const double expectedRecord[21] = {0, 2, 0, 1, 2, 0, 1, 0, 0, 1, 2, 3, 1, 0, 3, 0, 0, 3, 0, 2, 3};
    for (int i = 0; i < 21; ++i) EXPECT_EQ(record[i], expectedRecord[i]) << i;
}

TEST_F(BoxPrimitivesTest, RepeatedBoxesAreTranslatedAndTheMatrixIsRestored) {
    GLdouble before[16], after[16];
    // Starting from a moved matrix tells a real restore from a reset to the identity, which would
    // look right if the test began there.
    glTranslated(0.25, 0.5, 0.75);
    glGetDoublev(GL_MODELVIEW_MATRIX, before);
    // Centres follow from the arguments. Posts of 0.2 x 0.4 on a 2 x 4 plan stand flush with its
    // edges, so they centre at 1 - 0.1 = 0.9 and 2 - 0.2 = 1.8. The shifted box is drawn at plus
    // and minus half the shift: 1 gives 0.5 and -0.5.
    struct Case {
        const char* name;
        std::function<void()> draw;
        std::vector<Vec3> centres;  // of each box, in the caller's frame
    } cases[] = {
        {"twin boxes", [] { DrawTwinBoxes(1, 1, 1, 2, 0, 0, 1); }, {{0, 0, 0}, {2, 0, 0}}},
        {"twin at same place", [] { DrawTwinBoxes(1, 1, 1, 0, 0, 0, 1); }, {{0, 0, 0}, {0, 0, 0}}},
        {"twin corner boxes", [] { DrawTwinCornerBoxes(1, 1, 1, 0, 3, 0, 1); }, {{0.5, 0.5, 0.5}, {0.5, 3.5, 0.5}}},
        {"shifted", [] { DrawBoxShifted(0.2, 1, 0.2, 1, 0, 0, 1); }, {{0.5, 0.5, 0}, {-0.5, 0.5, 0}}},
        {"shifted by nothing", [] { DrawBoxShifted(0.2, 1, 0.2, 0, 0, 0, 1); }, {{0, 0.5, 0}, {0, 0.5, 0}}},
        {"four posts", [] { DrawFourPosts(2, 1, 4, 0.2, 0.4, 1); },
         {{-0.9, 0.5, -1.8}, {-0.9, 0.5, 1.8}, {0.9, 0.5, 1.8}, {0.9, 0.5, -1.8}}},
        {"coincident posts", [] { DrawFourPosts(1, 1, 1, 1, 1, 1); },
         {{0, 0.5, 0}, {0, 0.5, 0}, {0, 0.5, 0}, {0, 0.5, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GlCallRecorder rec;
        c.draw();
        // Boxes that coincide are still drawn one by one, so the count stays at six faces for
        // every centre listed.
        ASSERT_EQ(rec.Primitives().size(), 6 * c.centres.size());
        for (size_t b = 0; b < c.centres.size(); ++b) {
            Extent e;
            for (size_t f = 0; f < 6; ++f)
                for (const auto& v : rec.Primitives()[6 * b + f].vertices) e.Add(v.world);
            // The middle of the box's extent, less the translation set at the top, which brings it
            // back to the caller's frame.
            Vec3 centre{(e.lo[0] + e.hi[0]) / 2 - 0.25, (e.lo[1] + e.hi[1]) / 2 - 0.5,
                        (e.lo[2] + e.hi[2]) / 2 - 0.75};
            ExpectVec(centre, c.centres[b], 1e-6);  // the GL keeps its matrices in single precision
        }
        ExpectOutwardWinding(rec);
        glGetDoublev(GL_MODELVIEW_MATRIX, after);
        // Compared exactly: the old matrix must come back itself, not a value rounded by
        // translating there and back.
        for (int i = 0; i < 16; ++i) EXPECT_EQ(after[i], before[i]);
    }
}

TEST_F(BoxPrimitivesTest, WedgesEmitFiveFacesWithNormalsInBothModes) {
    for (int mirrored = 0; mirrored < 2; ++mirrored) {
        for (int solid = 0; solid < 2; ++solid) {
            SCOPED_TRACE(testing::Message() << "mirrored " << mirrored << " solid " << solid);
            GlCallRecorder rec;
            (mirrored ? DrawWedgeMirrored : DrawWedge)(2, 1, 3, solid);
            ASSERT_EQ(rec.Primitives().size(), 5u);
            const GLenum types[5] = {GL_QUADS, GL_QUADS, GL_QUADS, GL_TRIANGLES, GL_TRIANGLES};
            const double sx = mirrored ? -1 : 1;
            // Mirroring flips the x normals and leaves the order of the faces alone.
            const Vec3 normals[5] = {{0, 0, -1}, {sx, 0, 0}, {-sx, 0, 0}, {0, 1, 0}, {0, -1, 0}};
            for (size_t f = 0; f < 5; ++f) {
                const auto& p = rec.Primitives()[f];
                // Unlike the box, the wedge sets its normals for line loops too.
                EXPECT_EQ(p.mode, solid ? types[f] : GLenum(GL_LINE_LOOP));
                ASSERT_EQ(p.normalsSet.size(), 1u);
                EXPECT_EQ(p.normalsSet[0], normals[f]) << "face " << f;
                // The slope carries the axis normal; its true outward side is between +x and +z.
                EXPECT_GT(Dot(WindingNormal(p), p.normalsSet[0]), 0.0) << "face " << f;
            }
            Extent e = WorldExtent(rec);
            ExpectVec(e.lo, {mirrored ? -2.0 : 0.0, 0, 0});
            ExpectVec(e.hi, {mirrored ? 0.0 : 2.0, 1, 3});
        }
    }
}

TEST_F(BoxPrimitivesTest, NegativeSizesTurnFacesInsideOut) {
    // Each negative size mirrors the box once and reverses the winding; two of them cancel out.
    // That makes one or three negatives inside out, and {-1, -1, 1} outward again.
    struct Case {
        Vec3 size;
        bool outward;
    } cases[] = {{{1, 1, 1}, true}, {{-1, 1, 1}, false}, {{-1, -1, -1}, false}, {{-1, -1, 1}, true}, {{0, 1, 1}, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size[0] << " " << c.size[1] << " " << c.size[2]);
        GlCallRecorder rec;
        DrawBox(c.size[0], c.size[1], c.size[2], 1);
        ASSERT_EQ(rec.Primitives().size(), 6u);  // nothing skipped, even when degenerate
        for (const auto& p : rec.Primitives()) {
            Vec3 centre{0, 0, 0};
            for (const auto& v : p.vertices)
                for (int k = 0; k < 3; ++k) centre[k] += v.world[k] / 4;
            // The box is centred on the origin, so the vector to a face's centre points outward
            // and the sign tells which way the face is wound.
            double facing = Dot(WindingNormal(p), centre);
            // With width 0 the two x faces centre on the origin and the other four have no area,
            // so all six give 0 and only the count above is tested.
            if (facing != 0.0) {
                EXPECT_EQ(facing > 0, c.outward);
            }
        }
    }
}

TEST_F(BoxPrimitivesTest, CulledViewShowsOnlyOutwardFaces) {
    // Seen in perspective from the +z axis with back faces culled, a box shows only its near face;
    // mirrored in x, every face turns its back outwards: the near face goes and the inside shows.
    glMatrixMode(GL_PROJECTION);
    gluPerspective(40, 1, 1, 20);
    glMatrixMode(GL_MODELVIEW);
    gluLookAt(0, 0, 5, 0, 0, 0, 0, 1, 0);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // The face is at right angles to the line of sight, so all its points share one depth, and a
    // single projected point identifies it.
    const double nearDepth = m_gl->Project(0, 0, 0.5)[2];
    auto onNearFace = [nearDepth](const FeedbackPrimitive& p) {
        for (const auto& v : p.vertices)
            if (std::fabs(v[2] - nearDepth) > 1e-4) return false;
        return true;
    };
    auto normal = CaptureFeedback([] { DrawBox(1, 1, 1, 1); });
    // Without this an empty capture would pass the loop below unnoticed.
    ASSERT_FALSE(normal.empty());
    for (const auto& p : normal) EXPECT_TRUE(onNearFace(p));
    auto mirrored = CaptureFeedback([] { DrawBox(-1, 1, 1, 1); });
    ASSERT_FALSE(mirrored.empty());
    for (const auto& p : mirrored) EXPECT_FALSE(onNearFace(p));
}

}  // namespace
