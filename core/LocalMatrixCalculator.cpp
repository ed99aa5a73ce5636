#include "core/LocalMatrixCalculator.h"

#include <GL/gl.h>

#include <algorithm>

#include "core/GeometryUtil.h"
#include "fw/Archive.h"

KX_IMPLEMENT_SERIAL(CLocalMatrixCalculator, CObject, VERSIONABLE_SCHEMA | 1)

void RotationCofactors(const double m[16], double out[9]) {
    auto q = [m](int r, int c) { return m[4 * c + r]; };
    out[0] = q(1, 1) * q(2, 2) - q(1, 2) * q(2, 1);
    out[1] = q(1, 2) * q(2, 0) - q(1, 0) * q(2, 2);
    out[2] = q(1, 0) * q(2, 1) - q(1, 1) * q(2, 0);
    out[3] = q(0, 2) * q(2, 1) - q(0, 1) * q(2, 2);
    out[4] = q(0, 0) * q(2, 2) - q(0, 2) * q(2, 0);
    out[5] = q(0, 1) * q(2, 0) - q(0, 0) * q(2, 1);
    out[6] = q(0, 1) * q(1, 2) - q(0, 2) * q(1, 1);
    out[7] = q(0, 2) * q(1, 0) - q(0, 0) * q(1, 2);
    out[8] = q(0, 0) * q(1, 1) - q(0, 1) * q(1, 0);
}

void CLocalMatrixCalculator::Capture(const CCameraMatrices& camera) {
    double modelview[16];
    glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
    CaptureMatrix(modelview, camera.m_dModelview, camera.m_dInverseRotation);
}

void CLocalMatrixCalculator::CaptureMatrix(const double modelview[16], const double camera[16],
                                           const double cameraInverseRotation[9]) {
    std::copy(camera, camera + 16, m_dCameraMatrix);
    std::copy(cameraInverseRotation, cameraInverseRotation + 9, m_dCameraInverseRotation);
    std::copy(modelview, modelview + 16, m_dCapturedMatrix);
    RotationCofactors(m_dCapturedMatrix, m_dInverseRotation);
}

void CLocalMatrixCalculator::LocalToWorld(double x, double y, double z, double& outX, double& outY,
                                          double& outZ) const {
    TransformToEye(&m_dCameraMatrix[12], m_dCameraInverseRotation, m_dCapturedMatrix, x, y, z, outX,
                   outY, outZ);
}

void CLocalMatrixCalculator::LocalToWorldF(double x, double y, double z, float& outX, float& outY,
                                           float& outZ) const {
    TransformToEyeFloat(&m_dCameraMatrix[12], m_dCameraInverseRotation, m_dCapturedMatrix, x, y, z,
                        outX, outY, outZ);
}

void CLocalMatrixCalculator::WorldToLocal(double x, double y, double z, double& outX, double& outY,
                                          double& outZ) const {
    TransformToEye(&m_dCapturedMatrix[12], m_dInverseRotation, m_dCameraMatrix, x, y, z, outX,
                   outY, outZ);
}

void CLocalMatrixCalculator::WorldToLocalF(double x, double y, double z, float& outX, float& outY,
                                           float& outZ) const {
    TransformToEyeFloat(&m_dCapturedMatrix[12], m_dInverseRotation, m_dCameraMatrix, x, y, z, outX,
                        outY, outZ);
}

namespace {
void SerializeDoubles(CArchive& ar, double* values, int count) {
    for (int i = 0; i < count; ++i) {
        if (ar.IsStoring())
            ar << values[i];
        else
            ar >> values[i];
    }
}
} // namespace

void CLocalMatrixCalculator::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << int32_t(m_nVersion);
    } else {
        int32_t version = 0;
        ar >> version;  // only one layout exists
    }
    SerializeDoubles(ar, m_dCapturedMatrix, 16);
    SerializeDoubles(ar, m_dInverseRotation, 9);
    SerializeDoubles(ar, m_dCameraMatrix, 16);
    SerializeDoubles(ar, m_dCameraInverseRotation, 9);
}
