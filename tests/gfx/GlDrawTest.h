#pragma once
// Fixture of the drawing tests: the program's GL context in a known state, and geometry helpers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "GlCallRecorder.h"
#include "common/GlTestContext.h"

class GlDrawTest : public testing::Test {
protected:
    void SetUp() override {
        KX_REQUIRE_GL();
        m_gl = GlTestContext::Get();
        m_gl->Reset();
    }
    void TearDown() override {
        if (m_gl) {
            EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        }
    }
    GlTestContext* m_gl = nullptr;
};

inline Vec3 Sub(const Vec3& a, const Vec3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
inline Vec3 Cross(const Vec3& a, const Vec3& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
inline double Dot(const Vec3& a, const Vec3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// Normal of a planar polygon by Newell's method: it points to the side from which the vertices
// run counter-clockwise.
inline Vec3 WindingNormal(const RecordedPrimitive& p) {
    Vec3 n{0, 0, 0};
    size_t count = p.vertices.size();
    for (size_t i = 0; i < count; ++i) {
        const Vec3& a = p.vertices[i].world;
        const Vec3& b = p.vertices[(i + 1) % count].world;
        n[0] += (a[1] - b[1]) * (a[2] + b[2]);
        n[1] += (a[2] - b[2]) * (a[0] + b[0]);
        n[2] += (a[0] - b[0]) * (a[1] + b[1]);
    }
    return n;
}

struct Extent {
    Vec3 lo{1e300, 1e300, 1e300};
    Vec3 hi{-1e300, -1e300, -1e300};
    void Add(const Vec3& p) {
        for (int k = 0; k < 3; ++k) {
            lo[k] = std::min(lo[k], p[k]);
            hi[k] = std::max(hi[k], p[k]);
        }
    }
};

inline Extent WorldExtent(const GlCallRecorder& rec) {
    Extent e;
    for (const auto& p : rec.Primitives())
        for (const auto& v : p.vertices) e.Add(v.world);
    return e;
}

// The world extent of each box of a recording made only of boxes (six faces each, in order).
inline std::vector<Extent> BoxExtents(const GlCallRecorder& rec) {
    std::vector<Extent> boxes;
    const auto& prims = rec.Primitives();
    EXPECT_EQ(prims.size() % 6, 0u) << "the recording is not made of whole boxes";
    for (size_t i = 0; i + 6 <= prims.size(); i += 6) {
        Extent e;
        for (size_t f = i; f < i + 6; ++f)
            for (const auto& v : prims[f].vertices) e.Add(v.world);
        boxes.push_back(e);
    }
    return boxes;
}

inline void ExpectExtent(const Extent& actual, const Vec3& lo, const Vec3& hi, double tol = 1e-9) {
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(actual.lo[k], lo[k], tol) << "low, axis " << k;
        EXPECT_NEAR(actual.hi[k], hi[k], tol) << "high, axis " << k;
    }
}

inline void ExpectVec(const Vec3& actual, const Vec3& expected, double tol = 1e-9) {
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(actual[k], expected[k], tol) << "component " << k;
}
