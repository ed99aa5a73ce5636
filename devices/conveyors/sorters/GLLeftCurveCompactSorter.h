#pragma once
// CGLLeftCurveCompactSorter: a compact sorter piece along an arc that turns left (anticlockwise seen from above) about a vertical axis.
#include "devices/conveyors/sorters/GLCurveCompactSorter.h"

class CGLLeftCurveCompactSorter : public CCurveCompactSorter {
    KX_DECLARE_SERIAL(CGLLeftCurveCompactSorter)
public:
    CGLLeftCurveCompactSorter();
    CGLElement* CreateInstance() override;
};
