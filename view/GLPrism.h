#pragma once
// CGLPrism: the placeable cylinder with n sides, a plain solid of the layout (scenery and markers).
// Placed with the name prefix "PRISM_"; keeps per-device defaults in the section "Prism".
#include "view/GLColumn.h"
#include "view/PlaceableRoundShape.h"

class CGLPrism : public TPlaceableRoundShape<CGLPrism, CGLColumn> {
    KX_DECLARE_SERIAL(CGLPrism)
public:
    static constexpr const char* kNamePrefix = "PRISM_";

    CGLPrism();
};
