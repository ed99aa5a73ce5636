#pragma once
// CGLRightCurveCompactSorter: a compact sorter piece along an arc that turns right (clockwise seen from above) about a vertical axis.
#include "devices/conveyors/sorters/GLCurveCompactSorter.h"

class CGLRightCurveCompactSorter : public CCurveCompactSorter {
    KX_DECLARE_SERIAL(CGLRightCurveCompactSorter)
public:
    CGLRightCurveCompactSorter();
    CGLElement* CreateInstance() override;
};
