#pragma once
// CGLPyramid: the placeable cone with n sides, a plain solid of the layout (scenery and markers).
// Placed with the name prefix "PYRAMID_"; keeps per-device defaults in the section "Pyramid".
#include "view/GLCone.h"
#include "view/PlaceableRoundShape.h"

class CGLPyramid : public TPlaceableRoundShape<CGLPyramid, CGLCone> {
    KX_DECLARE_SERIAL(CGLPyramid)
public:
    static constexpr const char* kNamePrefix = "PYRAMID_";

    CGLPyramid();
};
