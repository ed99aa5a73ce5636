#pragma once
// A view for drawing tests: the pass it draws (the opaque one unless told) and a fixed camera, the
// identity unless a modelview is given, whose inverse rotation is taken as the 3D view takes it.
#include <cstdlib>

#include "core/LocalMatrixCalculator.h"
#include "gfx/DrawingView.h"

class FixedCameraView : public DrawingView {
public:
    explicit FixedCameraView(int transparent = 0, const double* modelview = nullptr) : m_transparent(transparent) {
        for (int i = 0; i < 16; ++i) m_camera.m_dModelview[i] = modelview ? modelview[i] : (i % 5 == 0 ? 1.0 : 0.0);
        RotationCofactors(m_camera.m_dModelview, m_camera.m_dInverseRotation);
    }
    int IsInTransparentRedraw() override { return m_transparent; }
    const CCameraMatrices& GetCameraMatrices() const override { return m_camera; }
    double GetAzimuth() const override { return 0; }
    double GetElevation() const override { return 0; }
    int IsSmoothShading() const override { return 1; }
    CGLFontCache& GetFontCache() override { std::abort(); }  // these tests draw no text

private:
    int m_transparent;
    CCameraMatrices m_camera;
};
