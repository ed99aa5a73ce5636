/*
 * Checks the coordinate frames and the axis rotations they are built on against hand-computed
 * points, matrices and angles. A frame takes a point from local to parent space and back, using
 * one placement plus optional steps, and the placement's rotation is compared with the matrix
 * built from a list of axis rotations. The later tests split such a matrix back into angles, which
 * gives two solutions, and choose between them. Angles are in degrees. The global frame is shared
 * by the whole process, so the test that places it also resets it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/AxisRotation.h"
#include "core/CoordinateFrame.h"
#include "core/GlobalBasis.h"

namespace {

// EXPECT_NEAR accepts a difference equal to the tolerance, so passing 0 demands exact coordinates.
// The tests do that where no rounding can occur, as with an identity frame or whole-number shifts.
void ExpectNear(const CVect3f& v, double x, double y, double z, double tol = 1e-12) {
    EXPECT_NEAR(v.x, x, tol);
    EXPECT_NEAR(v.y, y, tol);
    EXPECT_NEAR(v.z, z, tol);
}

void ExpectMatrixNear(const CMatrix3f& a, const CMatrix3f& b, double tol = 1e-12) {
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(a.Get(r, c), b.Get(r, c), tol) << r << "," << c;
}

} // namespace

TEST(CoordinateFrame, NewFrameIsIdentityAndUnplaced) {
    CCoordinateFrame f;
    EXPECT_EQ(f.m_bPlaced, 0);
    EXPECT_TRUE(f.m_matToParent.IsEqual(CMatrix3f::Identity()));
    EXPECT_TRUE(f.m_matToLocal.IsEqual(CMatrix3f::Identity()));
    CVect3f v(1, 2, 3);
    ExpectNear(f.ToParent(v), 1, 2, 3, 0);
}

TEST(CoordinateFrame, PlacedFrameTransformsBothWays) {
    CCoordinateFrame f;
    EXPECT_EQ(f.SetPlacement(CVect3f(1, 2, 3), CVect3f(0, 0, 90)), 1);
    CVect3f v(1, 0, 0);
    // The point is changed in place and the same reference comes back. A quarter turn about z
    // takes (1, 0, 0) to (0, 1, 0), and adding the origin (1, 2, 3) gives (1, 3, 3).
    EXPECT_EQ(&f.ToParent(v), &v);
    ExpectNear(v, 1, 3, 3);
    f.FromParent(v);
    ExpectNear(v, 1, 0, 0);
    // The second placement is refused and changes nothing.
    EXPECT_EQ(f.SetPlacement(CVect3f(9, 9, 9), CVect3f(45, 0, 0)), 0);
    ExpectNear(f.m_vOrigin, 1, 2, 3, 0);
    CVect3f w(1, 0, 0);
    ExpectNear(f.ToParent(w), 1, 3, 3);
}

TEST(CoordinateFrame, PlacementIsRxRyRzAndToLocalIsItsTranspose) {
    CCoordinateFrame f;
    f.SetPlacement(CVect3f(), CVect3f(10, 20, 30));
    // A local point p lies at Rx * Ry * Rz * p: rotate about z first, then y, then x.
    const double r = M_PI / 180;
    // The unit x vector picks out the first column of the rotation, and with a zero origin nothing
    // is added to it.
    CVect3f p(1, 0, 0);
    f.ToParent(p);
    const double cz = std::cos(30 * r), sz = std::sin(30 * r);
    const double cy = std::cos(20 * r), sy = std::sin(20 * r);
    const double cx = std::cos(10 * r), sx = std::sin(10 * r);
    // Rz: (cz, sz, 0); Ry: (cy cz, sz, -sy cz); Rx: (cy cz, cx sz + sx sy cz, sx sz - cx sy cz)
    ExpectNear(p, cy * cz, cx * sz + sx * sy * cz, sx * sz - cx * sy * cz);
    // Transpose works in place, so it runs on a copy. A rotation's transpose is its inverse, which
    // is why the local matrix can undo the parent one.
    CMatrix3f t = f.m_matToParent;
    t.Transpose();
    EXPECT_TRUE(t.IsEqual(f.m_matToLocal));
    // A determinant of 1 rules out mirroring and scaling.
    EXPECT_NEAR(f.m_matToParent.Determinant(), 1, 1e-12);
}

TEST(CoordinateFrame, StepsApplyLastAddedFirst) {
    CCoordinateFrame f;
    f.AddTranslationStep(0, 0, 1);
    f.AddRotationStep(90, 0, 0, 1);
    CVect3f v(1, 0, 0);
    f.ToParent(v);
    ExpectNear(v, 0, 1, 1);
    f.FromParent(v);
    ExpectNear(v, 1, 0, 0);
}

TEST(CoordinateFrame, StepsAndPlacementRoundTrip) {
    CCoordinateFrame f;
    // The axis (0.6, 0.8, 0) already has unit length.
    f.AddRotationStep(30, 0.6, 0.8, 0);
    f.SetPlacement(CVect3f(5, -1, 2), CVect3f(-15, 40, 170));
    f.AddTranslationStep(0.5, 0.25, -2);
    f.AddRotationStep(-75, 0, 1, 0);
    const CVect3f original(0.3, -1.7, 2.2);
    CVect3f v = original;
    f.ToParent(v);
    // Without this check, a frame that moved nothing would also pass the round trip.
    EXPECT_FALSE(v.IsEqual(original));
    f.FromParent(v);
    ExpectNear(v, original.x, original.y, original.z, 1e-9);
    // A step of another kind leaves the point unchanged.
    CFrameStep odd;
    odd.m_nKind = 7;
    odd.m_vVector = CVect3f(1, 1, 1);
    CVect3f w(1, 2, 3);
    ApplyFrameStep(odd, w);
    ApplyFrameStepInverse(odd, w);
    ExpectNear(w, 1, 2, 3, 0);
    // Steps leave the global basis at the identity.
    EXPECT_TRUE(GetGlobalBasis().IsEqual(CMatrix3f::Identity()));
}

TEST(CoordinateFrame, GlobalFrame) {
    // A result of 1 needs a global frame that is not yet placed, so any earlier user in the
    // process must have reset it.
    EXPECT_EQ(SetGlobalFrame(CVect3f(1, 2, 3), CVect3f(0, 0, 90)), 1);
    EXPECT_EQ(SetGlobalFrame(CVect3f(), CVect3f()), 0);
    CVect3f v(1, 0, 0);
    ExpectNear(GlobalToParent(v), 1, 3, 3);
    ExpectNear(GlobalFromParent(v), 1, 0, 0);
    ResetGlobalFrame();
    CVect3f w(4, 5, 6);
    ExpectNear(GlobalToParent(w), 4, 5, 6, 0);
    EXPECT_EQ(SetGlobalFrame(CVect3f(0, 0, 1), CVect3f()), 1);
    // After the reset a new placement is accepted. The point still holds (4, 5, 6), and going from
    // parent to local subtracts the origin (0, 0, 1), giving z 5.
    ExpectNear(GlobalFromParent(w), 4, 5, 5, 0);
    ResetGlobalFrame();
}

TEST(AxisRotation, EmptyListIsIdentityAndClearEmpties) {
    CAxisRotationList list;
    EXPECT_TRUE(MatrixFromRotations(list).IsEqual(CMatrix3f::Identity()));
    AppendZYXRotations(list, 1, 2, 3);
    EXPECT_EQ(list.GetCount(), 3);
    // The arguments come in x, y, z order, but the z rotation is at the head of the list, and its
    // angle is stored negated: 3 becomes -3.
    EXPECT_DOUBLE_EQ(list.GetHead().m_dAngle, -3);
    EXPECT_DOUBLE_EQ(list.GetHead().m_vAxis.z, 1);
    ClearRotations(list);
    EXPECT_TRUE(list.IsEmpty());
}

TEST(AxisRotation, XYZListMatchesFramePlacement) {
    const struct {
        double a, b, c;
    } cases[] = {{10, 20, 30}, {0, 90, 0}, {-90, 180, 270}, {33, -47, 121}};
    for (const auto& t : cases) {
        CAxisRotationList list;
        AppendXYZRotations(list, t.a, t.b, t.c);
        ExpectMatrixNear(MatrixFromRotations(list), PlacementRotation(CVect3f(t.a, t.b, t.c)));
    }
}

TEST(AxisRotation, QuarterTurnsAreExact) {
    CAxisRotationList list;
    AppendXYZRotations(list, 90, -180, 270);
    EXPECT_TRUE(MatrixFromRotations(list).IsEqual(CMatrix3f(0, -1, 0, 0, 0, 1, -1, 0, 0)))
        << "x 90, y -180, z 270 with exact sines and cosines";
    // ZYX order gives Rz * Ry * Rx.
    ClearRotations(list);
    AppendZYXRotations(list, 90, 0, 90);
    // With x 90 and z 90, Rz * Rx maps x to y, y to z and z to x. The opposite order would give a
    // different matrix, so this pins the order down.
    EXPECT_TRUE(MatrixFromRotations(list).IsEqual(CMatrix3f(0, 0, 1, 1, 0, 0, 0, 1, 0)));
}

TEST(AxisRotation, DecomposeGivesBothSolutions) {
    double x1, y1, z1, x2, y2, z2;
    DecomposeRotation(PlacementRotation(CVect3f(10, 20, 30)), x1, y1, z1, x2, y2, z2);
    EXPECT_NEAR(x1, 10, 1e-9);
    EXPECT_NEAR(y1, 20, 1e-9);
    EXPECT_NEAR(z1, 30, 1e-9);
    // The second solution turns x and z by a half turn and mirrors y about 90: 10 - 180 = -170,
    // 180 - 20 = 160 and 30 - 180 = -150.
    EXPECT_NEAR(x2, -170, 1e-9);
    EXPECT_NEAR(y2, 160, 1e-9);
    EXPECT_NEAR(z2, -150, 1e-9);
    // Both solutions rebuild the matrix.
    ExpectMatrixNear(PlacementRotation(CVect3f(x2, y2, z2)), PlacementRotation(CVect3f(10, 20, 30)));

    DecomposeRotation(PlacementRotation(CVect3f(5, -40, 0)), x1, y1, z1, x2, y2, z2);
    EXPECT_NEAR(y1, -40, 1e-9);
    // For a negative y the mirror is taken about -90, so -180 + 40 = -140 and the angle stays
    // within a half turn.
    EXPECT_NEAR(y2, -140, 1e-9);
}

TEST(AxisRotation, DecomposeGimbalLock) {
    CAxisRotationList list;
    AppendXYZRotations(list, 0, 90, 25);
    const CMatrix3f m = MatrixFromRotations(list);
    // The element at row 0, column 2 is the sine of y. It must be exactly 1 here, or the checks
    // below would not be exercising the locked case.
    ASSERT_EQ(m.Get(0, 2), 1.0);
    double x1, y1, z1, x2, y2, z2;
    DecomposeRotation(m, x1, y1, z1, x2, y2, z2);
    // At y 90 the matrix depends only on x + z, so x 10 with z 15 would give the same one as x 0
    // with z 25. The decomposition fixes x at 0, puts the whole turn into z and returns the same
    // angles twice.
    EXPECT_EQ(x1, 0);
    EXPECT_EQ(x2, 0);
    EXPECT_NEAR(y1, 90, 1e-12);
    EXPECT_NEAR(y2, 90, 1e-12);
    EXPECT_EQ(z1, z2);
    ExpectMatrixNear(PlacementRotation(CVect3f(x1, y1, z1)), m);
}

TEST(AxisRotation, ChooseSolution) {
    const struct {
        double s[6];
        bool second;
    } cases[] = {
        {{0.000001, 0.000002, 5, 180, 180, 185}, false},     // first has two tiny components
        {{30, 0, 0, -150, 180, -180}, false},                // exact zeros are not tiny
        {{170, 20, 5, 0.000003, 0.000004, -90}, true},       // second has two tiny components
        {{-170, 20, 5, 10, 160, -175}, true},                // |x1| > |x2|
        {{0.000001, 0.000002, 0.000003, -150, 180, -180}, false},  // three tiny is not two
    };
    for (const auto& c : cases) {
        double x, y, z;
        ChooseRotationSolution(c.s[0], c.s[1], c.s[2], c.s[3], c.s[4], c.s[5], x, y, z);
        // The first three values are one solution's x, y and z, and the last three are the
        // other's.
        const double* want = c.second ? c.s + 3 : c.s;
        EXPECT_EQ(x, want[0]);
        EXPECT_EQ(y, want[1]);
        EXPECT_EQ(z, want[2]);
    }
    // Only -0.000009 counts: its sign is ignored, while an exact zero and the bound 0.00001 itself
    // are left out.
    EXPECT_EQ(CountTinyComponents(0, -0.000009, 0.00001), 1);
}
