#include <gtest/gtest.h>

#include "core/GeometryUtil.h"

TEST(GeometryUtil, ClampDivision) {
    const int cases[][2] = {{-5, 3}, {2, 3}, {3, 3}, {12, 12}, {24, 24}, {25, 24}, {30, 24}};
    for (const auto& c : cases) EXPECT_EQ(ClampDivision(c[0]), c[1]) << c[0];
}

TEST(GeometryUtil, TransformToEye) {
    // Column-major modelview: a quarter turn about z and a translation (10, 20, 30).
    const double m[16] = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 10, 20, 30, 1};
    const double eye[3] = {1, 2, 3};
    // Rows (0,0,1), (1,0,0), (0,1,0): out j = d.x R[j] + d.y R[3 + j] + d.z R[6 + j].
    const double r[9] = {0, 0, 1, 1, 0, 0, 0, 1, 0};
    double x, y, z;
    TransformToEye(eye, r, m, 1, 2, 3, x, y, z);
    // M * (1, 2, 3, 1) = (-2 + 10, 1 + 20, 3 + 30) = (8, 21, 33); minus eye = (7, 19, 30)
    // out = (d.y, d.z, d.x)
    EXPECT_EQ(x, 19);
    EXPECT_EQ(y, 30);
    EXPECT_EQ(z, 7);
    float fx, fy, fz;
    TransformToEyeFloat(eye, r, m, 0.1, 0, 0, fx, fy, fz);
    EXPECT_EQ(fx, float(20.1 - 2));
    EXPECT_EQ(fz, float(10 - 1));
}
