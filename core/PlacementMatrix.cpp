#include "core/PlacementMatrix.h"

#include "core/CoordinateFrame.h"
#include "core/GLElement.h"
#include "core/LocalMatrixCalculator.h"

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

void ElementWorldMatrix(CGLElement* element, double m[16]) {
    CVect3f origin(0, 0, 0);
    element->PointToWorld(origin);
    const CVect3f units[3] = {CVect3f(1, 0, 0), CVect3f(0, 1, 0), CVect3f(0, 0, 1)};
    for (int c = 0; c < 3; ++c) {
        CVect3f axis = units[c];
        element->PointToWorld(axis);
        m[4 * c + 0] = axis.x - origin.x;
        m[4 * c + 1] = axis.y - origin.y;
        m[4 * c + 2] = axis.z - origin.z;
        m[4 * c + 3] = 0.0;
    }
    m[12] = origin.x;
    m[13] = origin.y;
    m[14] = origin.z;
    m[15] = 1.0;
}

void CaptureElementMatrix(CLocalMatrixCalculator& matrix, CGLElement* element, const CCameraMatrices& camera) {
    double modelview[16], world[16];
    for (int i = 0; i < 16; ++i) modelview[i] = camera.m_dModelview[i];
    ElementWorldMatrix(element, world);
    MultiplyMatrix4(modelview, world);
    matrix.CaptureMatrix(modelview, camera.m_dModelview, camera.m_dInverseRotation);
}

void CaptureElementWorldFrame(CLocalMatrixCalculator& matrix, CGLElement* element) {
    CCameraMatrices camera;
    for (int i = 0; i < 4; ++i) camera.m_dModelview[i * 5] = 1.0;
    for (int i = 0; i < 3; ++i) camera.m_dInverseRotation[i * 4] = 1.0;
    CaptureElementMatrix(matrix, element, camera);
}
