/*
 * Covers the double-precision vector and 3x3 matrix, the process-wide basis matrix that vectors
 * can be multiplied by, and the numeric constants. Results are compared within a tiny tolerance
 * where rounding may enter and exactly where values are only copied or picked. The serialization
 * tests fix the vector's stored bytes and the error on a short record. Tests that change the
 * global basis run in a fixture that resets it, because that matrix is shared state.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

#include "core/GeometryConstants.h"
#include "core/GlobalBasis.h"
#include "core/Matrix3f.h"
#include "core/Vect3f.h"
#include "fw/Archive.h"

namespace {

// A tolerance of 0 asks for equal values; -0.0 still passes as 0.0, so sign checks need signbit.
void ExpectNear(const CVect3f& v, double x, double y, double z, double tol = 1e-12) {
    EXPECT_NEAR(v.x, x, tol);
    EXPECT_NEAR(v.y, y, tol);
    EXPECT_NEAR(v.z, z, tol);
}

// Resets the global basis after each test so a failure cannot leak into the next one.
class GlobalBasisTest : public ::testing::Test {
protected:
    void TearDown() override { ResetGlobalBasis(); }
};

} // namespace

TEST(Vect3f, ArithmeticLeavesOperandsUnchanged) {
    const CVect3f a(1, 2, 3), b(-4, 5, 0.5);
    ExpectNear(a.Add(b), -3, 7, 3.5);
    ExpectNear(a.Subtract(b), 5, -3, 2.5);
    // The cross product written out by component: (-14, -12.5, 13).
    ExpectNear(a.Cross(b), 2 * 0.5 - 3 * 5, 3 * -4 - 1 * 0.5, 1 * 5 - 2 * -4);
    EXPECT_DOUBLE_EQ(a.Dot(b), -4 + 10 + 1.5);
    ExpectNear(a.Scale(2), 2, 4, 6);
    ExpectNear(a.Scale(0.5f), 0.5, 1, 1.5);
    // The divisor is an integer literal, yet 1 / 2 must give 0.5 and not the 0 of integer
    // division.
    ExpectNear(a.Divide(2), 0.5, 1, 1.5);
    ExpectNear(a.Divide(4.0), 0.25, 0.5, 0.75);
    EXPECT_DOUBLE_EQ(CVect3f(3, 4, 12).Length(), 13);
    // The operands are compared once more to show that none of the calls above wrote to them.
    ExpectNear(a, 1, 2, 3, 0);
    ExpectNear(b, -4, 5, 0.5, 0);
}

TEST(Vect3f, MinMaxUsePerComponentExtremesAndIgnoreThis) {
    const CVect3f self(100, 100, 100);
    const CVect3f a(1, 5, -2), b(3, -1, -2);
    ExpectNear(self.Min(a, b), 1, -1, -2, 0);
    ExpectNear(self.Max(a, b), 3, 5, -2, 0);
    // Equal components answer b's value: visible with signed zeros.
    EXPECT_TRUE(std::signbit(self.Min(CVect3f(0.0, 0, 0), CVect3f(-0.0, 0, 0)).x));
    // signbit is needed because 0.0 and -0.0 compare equal.
    EXPECT_FALSE(std::signbit(self.Max(CVect3f(-0.0, 0, 0), CVect3f(0.0, 0, 0)).x));
}

TEST(Vect3f, SetAllAssignAndExactEquality) {
    CVect3f v;
    v.SetAll(2);
    ExpectNear(v, 2, 2, 2, 0);
    v.SetAll(1.5f);
    ExpectNear(v, 1.5, 1.5, 1.5, 0);
    v.SetAll(-0.25);
    ExpectNear(v, -0.25, -0.25, -0.25, 0);
    CVect3f w(7, 8, 9);
    // Assign returns the vector itself, not a copy, so calls can be chained.
    EXPECT_EQ(&v.Assign(w), &v);
    EXPECT_TRUE(v.IsEqual(w));
    // Equality has no tolerance: a difference of 1e-10 already counts.
    EXPECT_FALSE(CVect3f(0.1, 0, 0).IsEqual(CVect3f(0.1000000001, 0, 0)));
}

TEST(Vect3f, NormalizedZeroVectorIsZero) {
    const CVect3f n = CVect3f().Normalized();
    EXPECT_TRUE(n.IsEqual(CVect3f(0, 0, 0)));
    // Dividing by a length of 0 would give NaN in each component, so the zero vector needs its own
    // path.
    EXPECT_FALSE(std::isnan(n.x) || std::isnan(n.y) || std::isnan(n.z));
    ExpectNear(CVect3f(0, 3, 4).Normalized(), 0, 0.6, 0.8);
}

TEST(Vect3f, AngleTo) {
    const double pi = GetPi();
    struct Case {
        CVect3f a, b;
        double angle;
    } cases[] = {
        {{1, 0, 0}, {1, 0, 0}, 0},
        {{1, 2, 3}, {2, 4, 6}, 0},
        {{1, 0, 0}, {-1, 0, 0}, pi},
        {{1, 0, 0}, {0, 1, 0}, pi / 2},
        {{0, 1, 0}, {1, 0, 0}, pi / 2},  // never negative
        {{1, 0, 0}, {-1, -1, 0}, 3 * pi / 4},
        {{0, 0, 0}, {1, 0, 0}, 0},
        {{1, 0, 0}, {0, 0, 0}, 0},
    };
    // The angle runs from 0 to pi whichever vector comes first, and a zero vector gives 0. The
    // parallel pair (1, 2, 3) and (2, 4, 6) matters because rounding can push a cosine just past
    // 1, where acos yields NaN.
    for (const Case& c : cases) {
        const double angle = c.a.AngleTo(c.b);
        EXPECT_NEAR(angle, c.angle, 1e-12) << c.a.x << "," << c.a.y << "," << c.a.z;
        // This comparison fails for NaN as well as for negative angles.
        EXPECT_GE(angle, 0.0);
    }
}

TEST(Vect3f, SerializesThreeDoublesWithoutVersion) {
    CVect3f v(1.5, -2.0, 1e300);
    CArchive out;
    out.WriteObject(&v);

    std::vector<uint8_t> expected = {0xFF, 0xFF, 0x01, 0x00, 0x07, 0x00};
    // The class name follows as seven characters without a terminator, and the three doubles come
    // directly after it.
    for (char ch : std::string("CVect3f")) expected.push_back(uint8_t(ch));
    for (double d : {1.5, -2.0, 1e300}) {
        uint8_t b[8];
        std::memcpy(b, &d, 8);
        expected.insert(expected.end(), b, b + 8);
    }
    EXPECT_EQ(out.GetBuffer(), expected);

    CArchive in(expected);
    std::unique_ptr<CVect3f> back(in.ReadObjectOf<CVect3f>());
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->IsEqual(v));
    EXPECT_TRUE(in.IsAtEnd());
}

TEST(Vect3f, ShortRecordIsAnArchiveError) {
    CVect3f v(1, 2, 3);
    CArchive out;
    // Calling Serialize directly writes the bare 24 bytes, without the class header that
    // WriteObject adds.
    v.Serialize(out);
    std::vector<uint8_t> bytes = out.GetBuffer();
    // Twenty bytes hold two whole doubles and half of the third, so the read must fail inside z.
    bytes.resize(20);
    CArchive in(bytes);
    CVect3f back;
    EXPECT_THROW(back.Serialize(in), CArchiveException);
}

TEST(Matrix3f, ConstructionRowsAndTranspose) {
    // The arguments run row by row. The 10 in the last place, instead of 9, keeps the determinant
    // away from 0.
    CMatrix3f m(1, 2, 3, 4, 5, 6, 7, 8, 10);
    ExpectNear(m.GetRow1(), 4, 5, 6, 0);
    EXPECT_DOUBLE_EQ(m.Get(2, 2), 10);
    EXPECT_TRUE(CMatrix3f().IsEqual(CMatrix3f(0, 0, 0, 0, 0, 0, 0, 0, 0)));
    EXPECT_TRUE(CMatrix3f(CVect3f(1, 2, 3), CVect3f(4, 5, 6), CVect3f(7, 8, 10)).IsEqual(m));

    // GetRow answers the row itself.
    m.GetRow0().x = 11;
    // The write through GetRow0 must show in the matrix, which proves that a reference came back.
    EXPECT_DOUBLE_EQ(m.Get(0, 0), 11);
    m.SetRow2(CVect3f(0, 0, 1));
    ExpectNear(m.GetRow2(), 0, 0, 1, 0);

    CMatrix3f t(1, 2, 3, 4, 5, 6, 7, 8, 9);
    // Transpose changes the matrix in place instead of returning a new one.
    t.Transpose();
    EXPECT_TRUE(t.IsEqual(CMatrix3f(1, 4, 7, 2, 5, 8, 3, 6, 9)));
}

TEST(Matrix3f, DeterminantMultiplyTransform) {
    CMatrix3f id;
    id.SetScalar(1);
    EXPECT_DOUBLE_EQ(id.Determinant(), 1);
    const CMatrix3f m(1, 2, 3, 4, 5, 6, 7, 8, 10);
    // Expanded along the first row: 1 * (50 - 48) - 2 * (40 - 42) + 3 * (32 - 35) = -3.
    EXPECT_DOUBLE_EQ(m.Determinant(), -3);
    EXPECT_TRUE(m.Multiply(id).IsEqual(m));
    EXPECT_TRUE(id.Multiply(m).IsEqual(m));

    const CMatrix3f a(1, 2, 0, 0, 1, 0, 0, 0, 2), b(1, 0, 0, 3, 1, 0, 0, 0, 1);
    // (row r of a) . (column c of b), order matters
    EXPECT_TRUE(a.Multiply(b).IsEqual(CMatrix3f(7, 2, 0, 3, 1, 0, 0, 0, 2)));
    EXPECT_TRUE(b.Multiply(a).IsEqual(CMatrix3f(1, 2, 0, 3, 7, 0, 0, 0, 2)));
    // Each result is a row dotted with the vector: 1 - 3, 4 - 6 and 7 - 10.
    ExpectNear(m.Transform(CVect3f(1, 0, -1)), -2, -2, -3, 0);

    CMatrix3f s;
    s.SetScalar(3);
    EXPECT_DOUBLE_EQ(s.Determinant(), 27);
    CMatrix3f c;
    EXPECT_EQ(&c.Assign(m), &c);
    EXPECT_TRUE(c.IsEqual(m));
}

TEST_F(GlobalBasisTest, RotationTurnsByMinusAngle) {
    // The angle is in degrees. The x axis ends on -y, so the turn is opposite to the usual
    // counter-clockwise sense.
    SetGlobalBasisRotation(90, CVect3f(0, 0, 1));
    CVect3f v(1, 0, 0);
    v.ApplyGlobalBasis();
    ExpectNear(v, 0, -1, 0);
    ResetGlobalBasis();
    CVect3f w(1, -2, 3);
    w.ApplyGlobalBasis();
    ExpectNear(w, 1, -2, 3, 0);
}

TEST_F(GlobalBasisTest, MatrixAndRowsApplyAsMultiplication) {
    const CMatrix3f m(1, 2, 3, 4, 5, 6, 7, 8, 10);
    SetGlobalBasis(m);
    CVect3f v(1, -1, 2);
    v.ApplyGlobalBasis();  // uses the old value for all three products
    EXPECT_TRUE(v.IsEqual(m.Transform(CVect3f(1, -1, 2))));

    ResetGlobalBasis();
    // The rows can be set one at a time. Row X is (0, 1, 0) and picks the old y, so (1, 2, 3)
    // becomes (2, 1, -3).
    SetGlobalBasisX(0, 1, 0);
    SetGlobalBasisY(1, 0, 0);
    SetGlobalBasisZ(0, 0, -1);
    CVect3f w(1, 2, 3);
    w.ApplyGlobalBasis();
    ExpectNear(w, 2, 1, -3, 0);
}

TEST_F(GlobalBasisTest, AxisIsNotNormalised) {
    // A zero angle about a long axis: c = 1, t = 0, s = 0 -> identity whatever the length.
    SetGlobalBasisRotation(0, CVect3f(0, 0, 5));
    CVect3f v(1, 2, 3);
    v.ApplyGlobalBasis();
    ExpectNear(v, 1, 2, 3, 0);
    // 180 degrees about (0, 0, 2): t = 2, so the z row is c + t * 4 = 7.
    SetGlobalBasisRotation(180, CVect3f(0, 0, 2));
    // With a unit axis the same entry would be -1 + 2 * 1 = 1; the axis length of 2 enters
    // squared.
    EXPECT_NEAR(GetGlobalBasis().Get(2, 2), 7, 1e-12);
}

TEST(GeometryConstants, Values) {
    EXPECT_DOUBLE_EQ(GetTwoPi(), 2 * M_PI);
    EXPECT_DOUBLE_EQ(GetPi(), M_PI);
    EXPECT_DOUBLE_EQ(GetHalfPi(), M_PI / 2);
    EXPECT_EQ(GetDoubleMax(), 1.7976931348623157e308);
    EXPECT_EQ(GetFloatMax(), double(3.4028235e38f));
    // This is the smallest positive normal float, not the most negative one.
    EXPECT_EQ(GetFloatMin(), double(1.1754944e-38f));
    EXPECT_EQ(GetIntMax(), 2147483647);
    EXPECT_EQ(GetEpsilon(), 0.0001);
    EXPECT_NEAR(DegreesToRadians(180), M_PI, 1e-15);
    EXPECT_NEAR(DegreesToRadians(-45), -M_PI / 4, 1e-15);
}
