#include "core/GeometryUtil.h"

#include <cmath>

int ClampDivision(int n) {
    if (n < 3) return 3;
    if (n > 24) return 24;
    return n;
}

void TransformToEye(const double eye[3], const double rotation[9], const double modelview[16],
                    double x, double y, double z, double& outX, double& outY, double& outZ) {
    const double* m = modelview;
    double d[3];
    for (int i = 0; i < 3; ++i) d[i] = x * m[i] + y * m[4 + i] + z * m[8 + i] + m[12 + i] - eye[i];
    double out[3];
    for (int j = 0; j < 3; ++j)
        out[j] = d[0] * rotation[j] + d[1] * rotation[3 + j] + d[2] * rotation[6 + j];
    outX = out[0];
    outY = out[1];
    outZ = out[2];
}

void TransformToEyeFloat(const double eye[3], const double rotation[9], const double modelview[16],
                         double x, double y, double z, float& outX, float& outY, float& outZ) {
    double dx, dy, dz;
    TransformToEye(eye, rotation, modelview, x, y, z, dx, dy, dz);
    outX = float(dx);
    outY = float(dy);
    outZ = float(dz);
}

float NormalizeAngle180(float degrees) {
    if (!std::isfinite(degrees)) return degrees;
    // Far outside the range a step of 360 no longer changes a float: reduce by whole turns first.
    if (std::fabs(degrees) > 1.0e6f) degrees = std::fmod(degrees, 360.0f);
    while (degrees > 180.0f) degrees -= 360.0f;
    while (degrees < -180.0f) degrees += 360.0f;
    return degrees;
}
