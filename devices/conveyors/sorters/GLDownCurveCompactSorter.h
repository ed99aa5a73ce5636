#pragma once
// CGLDownCurveCompactSorter: a compact sorter piece along an arc that bends downwards about a horizontal axis.
#include "devices/conveyors/sorters/GLCurveCompactSorter.h"

class CGLDownCurveCompactSorter : public CCurveCompactSorter {
    KX_DECLARE_SERIAL(CGLDownCurveCompactSorter)
public:
    CGLDownCurveCompactSorter();
    CGLElement* CreateInstance() override;
};
