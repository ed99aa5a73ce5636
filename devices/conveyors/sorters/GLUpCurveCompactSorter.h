#pragma once
// CGLUpCurveCompactSorter: a compact sorter piece whose track climbs along a circular arc in the
// piece's vertical plane (a quarter circle upward by default).
#include "devices/conveyors/sorters/GLCurveCompactSorter.h"

class CGLUpCurveCompactSorter : public CCurveCompactSorter {
    KX_DECLARE_SERIAL(CGLUpCurveCompactSorter)
public:
    CGLUpCurveCompactSorter();
    CGLUpCurveCompactSorter(float x, float y, float z, CString name, int number, CKorvexDoc* document);
    CGLElement* CreateInstance() override;
};
