#include "core/PlacementMatrix.h"

#include "core/CoordinateFrame.h"

void SetIdentityMatrix4(double m[16]) {
    for (int i = 0; i < 16; ++i) m[i] = (i % 5 == 0) ? 1.0 : 0.0;
}

void MultiplyMatrix4(double m[16], const double other[16]) {
    double out[16];
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) {
            double sum = 0.0;
            for (int k = 0; k < 4; ++k) sum += m[4 * k + r] * other[4 * c + k];
            out[4 * c + r] = sum;
        }
    for (int i = 0; i < 16; ++i) m[i] = out[i];
}

void MultiplyPlacementMatrix(double m[16], const CVect3f& position, const CVect3f& rotation) {
    const CMatrix3f q = PlacementRotation(rotation);
    double link[16];
    for (int c = 0; c < 3; ++c) {
        for (int r = 0; r < 3; ++r) link[4 * c + r] = q.Get(r, c);
        link[4 * c + 3] = 0.0;
    }
    link[12] = position.x;
    link[13] = position.y;
    link[14] = position.z;
    link[15] = 1.0;
    MultiplyMatrix4(m, link);
}
