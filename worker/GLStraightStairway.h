#pragma once
// CGLStraightStairway: one straight flight of stairs from the floor it stands on to the floor above.
// Workers that change floors walk to the stairway's entry point on their floor and climb to the
// entry point on the other floor. This form keeps one entry point per end (the lower end on the
// stairway's floor, the upper end on the floor above) and joins exactly those two floors.
#include "core/GLElement.h"
#include "fw/List.h"

class CXYZPointForClimb;

class CGLStraightStairway : public CGLElement {
    KX_DECLARE_SERIAL(CGLStraightStairway)
public:
    static constexpr const char* kNamePrefix = "STRAIGHT_STAIRWAY_";

    CGLStraightStairway();
    int Init() override;

    // Fills the list with the climb from one floor (0-based) to the other and answers the point to
    // walk to before climbing; 0, with nothing appended, when the floors are equal or the stairway
    // does not join them. v is the walker's speed.
    virtual int GetClimbRoute(int fromFloor, int toFloor, CListT<CXYZPointForClimb*>& list, float v, float* x,
                              float* y, float* z);
    // Whether a climb route joins the two floors (either direction).
    virtual bool JoinsFloors(int floorA, int floorB);
    // The entry point of an end (0 lower, 1 upper), in world coordinates. Until one is set, the
    // lower end's lies beside the lower landing and the upper end's beside the upper landing.
    virtual void GetEntryPoint(int end, float* x, float* y, float* z);
    virtual void SetEntryPoint(int end, float x, float y, float z);

private:
    float m_fEntry[2][3] = {};
    bool m_bEntrySet[2] = {false, false};
};
