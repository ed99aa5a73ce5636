#pragma once
// Keeps the modelview matrix of an element's drawing (its local axes to eye coordinates) together
// with the view's camera matrices, so points of the element's drawing convert to world
// coordinates and back. The matrix is either read from the graphics context while drawing
// (Capture) or computed on the CPU from the same placement chain (CaptureMatrix, see
// PlacementMatrix.h); both give the same frame, so headless runs see the same geometry.
#include "fw/Object.h"
#include "gfx/CameraMatrices.h"


// The cofactor matrix (by rows) of the 3x3 rotation part of a column-major 4x4 matrix; applied as
// TransformToEye applies its rotation, it multiplies by the adjugate, which inverts a pure rotation.
void RotationCofactors(const double matrix[16], double out[9]);

class CLocalMatrixCalculator : public CObject {
    KX_DECLARE_SERIAL(CLocalMatrixCalculator)
public:
    CLocalMatrixCalculator() = default;

    void Serialize(CArchive& ar) override;

    // Reads the current modelview matrix of the graphics context; call it while drawing, once the
    // element's own transform is in place.
    void Capture(const CCameraMatrices& camera);
    // The same from a modelview matrix computed on the CPU.
    void CaptureMatrix(const double modelview[16], const double camera[16],
                       const double cameraInverseRotation[9]);

    // World position of a local point.
    void LocalToWorld(double x, double y, double z, double& outX, double& outY, double& outZ) const;
    void LocalToWorldF(double x, double y, double z, float& outX, float& outY, float& outZ) const;
    // Local position of a world point (exact for captured matrices without scaling).
    void WorldToLocal(double x, double y, double z, double& outX, double& outY, double& outZ) const;
    void WorldToLocalF(double x, double y, double z, float& outX, float& outY, float& outZ) const;

    const double* GetCapturedMatrix() const { return m_dCapturedMatrix; }

private:
    int m_nVersion = 1;
    double m_dInverseRotation[16] = {};        // nine used: cofactors of the captured rotation
    double m_dCameraMatrix[16] = {};
    double m_dCapturedMatrix[16] = {};
    double m_dCameraInverseRotation[16] = {};  // nine used
};
