/*
 * Checks that a matrix built from a camera and nested placements converts points between local and
 * world coordinates. The expected world points come from ChainToWorld, which walks coordinate
 * frames and knows no camera, while the calculator gets the camera times the chain, so agreement
 * shows that the camera cancels out. CpuCapture needs no graphics context; the last test lets
 * OpenGL multiply the same chain and captures from there. Two tests take the calculator through an
 * archive. Matrices are column-major: element (row, col) sits at 4 * col + row.
 */
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <memory>

#include "common/GlTestContext.h"
#include "core/CoordinateFrame.h"
#include "core/LocalMatrixCalculator.h"
#include "core/PlacementMatrix.h"
#include "fw/Archive.h"

namespace {

struct Link {
    // The angles are degrees about x, y and z, since the last test hands the same numbers to
    // glRotated.
    CVect3f position, rotation;
};

// A parent carrier and a device on it, placed as the drawing code places them.
const Link kChain[] = {
    {CVect3f(1, 2, 3), CVect3f(10, 20, 30)},
    {CVect3f(0.5, -1, 2), CVect3f(0, 90, -45)},
};

// A camera looking at the model from a point: the inverse of a rigid placement.
CCameraMatrices MakeCamera() {
    const CMatrix3f r = PlacementRotation(CVect3f(-35, 25, 5));
    const CVect3f eye(4, 12, 9);
    CCameraMatrices cam;
    // camera = R^T * T(-eye)
    for (int c = 0; c < 3; ++c)
        for (int row = 0; row < 3; ++row) cam.m_dModelview[4 * c + row] = r.Get(c, row);
    // The translation column is -R^T * eye, so the camera maps the eye point (4, 12, 9) to the
    // origin.
    for (int row = 0; row < 3; ++row)
        cam.m_dModelview[12 + row] =
            -(r.Get(0, row) * eye.x + r.Get(1, row) * eye.y + r.Get(2, row) * eye.z);
    cam.m_dModelview[15] = 1;
    // Reads the rotation written above, so it has to follow the loops. A pure rotation has
    // determinant 1, so its cofactors serve as the inverse without a division.
    RotationCofactors(cam.m_dModelview, cam.m_dInverseRotation);
    return cam;
}

void ChainMatrix(const CCameraMatrices& cam, double m[16]) {
    std::memcpy(m, cam.m_dModelview, sizeof cam.m_dModelview);
    // Each placement multiplies from the right, so the parent must come first: the result is
    // camera * kChain[0] * kChain[1], and a point meets the device's placement first.
    for (const Link& l : kChain) MultiplyPlacementMatrix(m, l.position, l.rotation);
}

// The chain's matrix computed on the CPU and captured.
struct CpuCapture {
    CpuCapture() {
        ChainMatrix(cam, m);
        calc.CaptureMatrix(m, cam.m_dModelview, cam.m_dInverseRotation);
    }
    CCameraMatrices cam = MakeCamera();
    double m[16];
    CLocalMatrixCalculator calc;
};

// World position of a point of the last link, through coordinate frames.
CVect3f ChainToWorld(CVect3f p) {
    // Goes from the device up to the carrier, because each ToParent leaves p in the coordinates of
    // the next link up. The index is an int so that it can reach -1 and end the loop.
    for (int i = int(std::size(kChain)) - 1; i >= 0; --i) {
        CCoordinateFrame f;
        f.SetPlacement(kChain[i].position, kChain[i].rotation);
        f.ToParent(p);
    }
    return p;
}

} // namespace

TEST(PlacementMatrix, RotationPartEqualsFrameAndTranslationIsPosition) {
    double m[16];
    // Starting from identity, the product is the placement alone, so its elements can be compared
    // exactly.
    SetIdentityMatrix4(m);
    MultiplyPlacementMatrix(m, CVect3f(1, 2, 3), CVect3f(10, 20, 30));
    const CMatrix3f q = PlacementRotation(CVect3f(10, 20, 30));
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) EXPECT_EQ(m[4 * c + r], q.Get(r, c));
    EXPECT_EQ(m[12], 1);
    EXPECT_EQ(m[13], 2);
    EXPECT_EQ(m[14], 3);
    EXPECT_EQ(m[3], 0);
    EXPECT_EQ(m[15], 1);
}

TEST(LocalMatrixCalculator, CpuCaptureConvertsLocalAndWorld) {
    const CpuCapture capture;
    const CLocalMatrixCalculator& calc = capture.calc;

    const CVect3f points[] = {CVect3f(0, 0, 0), CVect3f(1, 0, 0), CVect3f(-0.4, 2.5, 0.75)};
    for (const CVect3f& p : points) {
        const CVect3f world = ChainToWorld(p);
        double x, y, z;
        calc.LocalToWorld(p.x, p.y, p.z, x, y, z);
        EXPECT_NEAR(x, world.x, 1e-12);
        EXPECT_NEAR(y, world.y, 1e-12);
        EXPECT_NEAR(z, world.z, 1e-12);
        float fx, fy, fz;
        calc.LocalToWorldF(p.x, p.y, p.z, fx, fy, fz);
        EXPECT_EQ(fx, float(x));
        EXPECT_EQ(fz, float(z));

        double lx, ly, lz;
        calc.WorldToLocal(world.x, world.y, world.z, lx, ly, lz);
        EXPECT_NEAR(lx, p.x, 1e-12);
        EXPECT_NEAR(ly, p.y, 1e-12);
        EXPECT_NEAR(lz, p.z, 1e-12);
        calc.WorldToLocalF(world.x, world.y, world.z, fx, fy, fz);
        // Float values near 2.5 lie about 2.4e-7 apart, so the tolerance is 1e-6 here and not
        // 1e-12.
        EXPECT_NEAR(fy, p.y, 1e-6);
    }
}

TEST(LocalMatrixCalculator, SerializedLayout) {
    CpuCapture capture;
    const CCameraMatrices& cam = capture.cam;
    const double* m = capture.m;
    CLocalMatrixCalculator& calc = capture.calc;
    double cofactors[9];
    RotationCofactors(m, cofactors);

    CArchive out;
    calc.Serialize(out);
    // Version 1 as four little-endian bytes, then 16 + 9 + 16 + 9 = 50 doubles of 8 bytes: 404
    // bytes in all.
    std::vector<uint8_t> expected = {1, 0, 0, 0};
    auto put = [&](const double* v, int n) {
        const uint8_t* b = reinterpret_cast<const uint8_t*>(v);
        expected.insert(expected.end(), b, b + 8 * n);
    };
    put(m, 16);
    put(cofactors, 9);
    put(cam.m_dModelview, 16);
    put(cam.m_dInverseRotation, 9);
    EXPECT_EQ(out.GetBuffer(), expected);

    // The version read is not used; the blocks come back in place.
    expected[0] = 7;
    CArchive in(expected);
    CLocalMatrixCalculator back;
    back.Serialize(in);
    EXPECT_TRUE(in.IsAtEnd());
    // The size is taken from the array member, 128 bytes; m is a pointer here, and its own size
    // would cover only part of the matrix.
    EXPECT_EQ(std::memcmp(back.GetCapturedMatrix(), m, sizeof capture.m), 0);
    double x1, y1, z1, x2, y2, z2;
    calc.LocalToWorld(0.1, 0.2, 0.3, x1, y1, z1);
    back.LocalToWorld(0.1, 0.2, 0.3, x2, y2, z2);
    EXPECT_EQ(x1, x2);
    EXPECT_EQ(y1, y2);
    EXPECT_EQ(z1, z2);
    back.WorldToLocal(1, 2, 3, x1, y1, z1);
    calc.WorldToLocal(1, 2, 3, x2, y2, z2);
    EXPECT_EQ(x1, x2);

    // At 403 bytes the last double is one byte short, which must raise the archive's exception and
    // not pass as a complete read.
    expected.resize(expected.size() - 1);
    CArchive shortIn(expected);
    CLocalMatrixCalculator damaged;
    EXPECT_THROW(damaged.Serialize(shortIn), CArchiveException);
}

TEST(LocalMatrixCalculator, SerialObjectRoundTrip) {
    CLocalMatrixCalculator calc;
    CArchive out;
    out.WriteObject(&calc);
    CArchive in(out.GetBuffer());
    std::unique_ptr<CLocalMatrixCalculator> back(in.ReadObjectOf<CLocalMatrixCalculator>());
    ASSERT_TRUE(back);
    EXPECT_EQ(RUNTIME_CLASS(CLocalMatrixCalculator)->m_wSchema, VERSIONABLE_SCHEMA | 1);
    EXPECT_TRUE(in.IsAtEnd());
}

// The matrix the graphics library builds for glTranslated/glRotated equals the CPU chain, and a
// capture read while drawing converts points as the frames do.
TEST(LocalMatrixCalculator, CpuChainMatchesGraphicsLibrary) {
    KX_REQUIRE_GL();
    GlTestContext::Get()->Reset();
    const CCameraMatrices cam = MakeCamera();
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixd(cam.m_dModelview);
    for (const Link& l : kChain) {
        glTranslated(l.position.x, l.position.y, l.position.z);
        glRotated(l.rotation.x, 1, 0, 0);
        glRotated(l.rotation.y, 0, 1, 0);
        glRotated(l.rotation.z, 0, 0, 1);
    }
    double gl[16];
    glGetDoublev(GL_MODELVIEW_MATRIX, gl);
    double cpu[16];
    ChainMatrix(cam, cpu);
    // The graphics library keeps single-precision matrices.
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(gl[i], cpu[i], 1e-5) << i;

    CLocalMatrixCalculator drawn;
    // Capture is given only the camera, so the chain's matrix must still be the current modelview
    // matrix at this point.
    drawn.Capture(cam);
    const CVect3f world = ChainToWorld(CVect3f(0.25, 1, -2));
    double x, y, z;
    drawn.LocalToWorld(0.25, 1, -2, x, y, z);
    EXPECT_NEAR(x, world.x, 1e-4);
    EXPECT_NEAR(y, world.y, 1e-4);
    EXPECT_NEAR(z, world.z, 1e-4);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}
