#pragma once
// The three reference points (entry, exit, centre) that a device of a conveyor line keeps for the
// devices that hand loads to it or take loads from it, in world coordinates. They are computed on
// the CPU from the element's placement chain, so a query before any drawing answers the same as one
// after it; while the device is drawn the drawing frame is captured as well.
class CGLElement;
class CLocalMatrixCalculator;
class DrawingView;

class CReferencePoints {
public:
    enum : int { kEntry = 0, kExit = 1, kCentre = 2 };

    // The local points (entry, exit, centre, each x y z in the element's frame) in world
    // coordinates. With a view the element's drawing frame under the view's camera is captured
    // into drawingFrame; without one the frame is the world frame of the placement chain and
    // drawingFrame stays as it was.
    void Update(CGLElement* element, DrawingView* view, CLocalMatrixCalculator& drawingFrame,
                const float local[3][3]);

    const float* Point(int which) const { return m_fPoint[which]; }
    void Answer(int which, float* x, float* y, float* z) const {
        *x = m_fPoint[which][0], *y = m_fPoint[which][1], *z = m_fPoint[which][2];
    }

private:
    float m_fPoint[3][3] = {};
};
