#pragma once
// CLoadPathConveyer: a conveyor whose loads ride a path of its own (the turn conveyors' L, the
// curve conveyor's arc) instead of the straight conveyor's line. The transport along the travel
// coordinate is the straight conveyor's; where a load stands in the world comes from the class's
// load-to-world mapping (`ChildPointToWorld`), and so do the positions its loads answer when a
// worker or a linked device asks them.
#include "devices/conveyors/straight/GLConveyer.h"

class CLoadPathConveyer : public CGLConveyer {
public:
    // The load's own point, one load length ahead along its heading on the path (its exit side)
    // and one load length behind. A load the conveyor does not carry is answered as the straight
    // conveyor answers it.
    void GetLoadPositionFor(CGLElement* load, float* x, float* y, float* z) override;
    void GetLoadPositionFor2(CGLElement* load, float* x, float* y, float* z) override;
    void GetLoadPositionFor3(CGLElement* load, float* x, float* y, float* z) override;
    // The turn and curve conveyors are no straight conveyors: commands that work beside a straight
    // conveyor refuse them.
    int IsStraightConveyer() override { return 0; }

protected:
    CLoadPathConveyer() = default;

private:
    // The carried load's point `ahead` metres along its heading, in the world; false when the
    // load is not one of this conveyor's.
    bool LoadPointOnPath(CGLElement* load, float ahead, float* x, float* y, float* z);
};
