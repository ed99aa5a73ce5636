#pragma once
// CGLVerticalCompactSorter: a compact sorter piece standing upright. Its track is straight and its
// length runs vertically: the piece's frame is turned by 90 degrees about z, so track position x is
// x above the entry. Cars, speeds, sections and the step are the straight piece's.
#include "devices/conveyors/sorters/GLCompactSorter.h"

class CGLVerticalCompactSorter : public CGLCompactSorter {
    KX_DECLARE_SERIAL(CGLVerticalCompactSorter)
public:
    CGLVerticalCompactSorter();
    CGLVerticalCompactSorter(float x, float y, float z, CString name, int number, CKorvexDoc* document);
    // A copy is a vertical piece too.
    CGLElement* CreateInstance() override;

    void Draw(DrawingView* view, int showAll, int solid) override;
    void DrawTrack(int solid) override;
    int GetShapeCode() override { return 1; }
    void ComputeEndPoints() override;

protected:
    // Turned by 90 degrees about z, without the track height.
    void SectionPointToWorld(CVect3f& p) override;
};
