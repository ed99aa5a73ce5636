#pragma once
// What drawing code asks of the view it draws into: which pass is drawn, the camera of the frame,
// the view's azimuth and elevation, its shading choice and its font cache. The 3D view implements it; elements and
// drawing helpers reach the view only through it.
#include "gfx/CameraMatrices.h"

class CGLFontCache;

class DrawingView {
public:
    virtual ~DrawingView() = default;

    // Nonzero while the transparent pass of a frame is drawn.
    virtual int IsInTransparentRedraw() = 0;
    // The camera matrices of the frame being drawn.
    virtual const CCameraMatrices& GetCameraMatrices() const = 0;
    virtual double GetAzimuth() const = 0;
    virtual double GetElevation() const = 0;
    // Nonzero when the view draws with smooth shading, 0 for flat shading.
    virtual int IsSmoothShading() const = 0;
    virtual CGLFontCache& GetFontCache() = 0;
};
