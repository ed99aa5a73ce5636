#pragma once
// The 3D view as the elements see it while they draw: the camera matrices of its last camera
// set-up, its outline-font cache and its label angles. (The view's window, camera control, picking
// and draw loop live with the views.)
#include <algorithm>

#include "core/LocalMatrixCalculator.h"
#include "gfx/GLFontCache.h"

class CKorvexView : public CObject {
public:
    // The camera's modelview matrix (16 doubles, column by column) after the last camera set-up.
    const double* GetModelViewMatrix() const { return m_camera.m_dModelview; }
    // The adjugate of that matrix's rotation part (9 doubles, by rows): the camera's inverse rotation.
    const double* GetInverseViewRotation() const { return m_camera.m_dInverseRotation; }
    const CCameraMatrices& GetCameraMatrices() const { return m_camera; }
    // Keeps the camera matrix of a camera set-up and its inverse rotation.
    void SetModelViewMatrix(const double modelview[16]) {
        std::copy(modelview, modelview + 16, m_camera.m_dModelview);
        RotationCofactors(m_camera.m_dModelview, m_camera.m_dInverseRotation);
    }
    CGLFontCache& GetFontCache() { return m_fonts; }
    double GetAzimuth() const { return m_dAzimuth; }
    double GetElevation() const { return m_dElevation; }

private:
    CCameraMatrices m_camera = IdentityCamera();
    CGLFontCache m_fonts;
    double m_dAzimuth = 0.0;
    double m_dElevation = 0.0;

    static CCameraMatrices IdentityCamera() {
        CCameraMatrices c;
        for (int i = 0; i < 16; i += 5) c.m_dModelview[i] = 1.0;
        for (int i = 0; i < 9; i += 4) c.m_dInverseRotation[i] = 1.0;
        return c;
    }
};
