#pragma once
// CGLLeftTurnConveyer: the conveyor turning left. This is its least form: a straight conveyor of
// its own runtime class. Its curve, drawing, sheet and record come with the conveyor itself.
#include "devices/conveyors/GLConveyer.h"

class CGLLeftTurnConveyer : public CGLConveyer {
    KX_DECLARE_SERIAL(CGLLeftTurnConveyer)
public:
    CGLLeftTurnConveyer() = default;
    void GetContextMenu(DrawingView* view, int x, int y) override;
    bool StepsAsStraightConveyor() const override { return true; }
};
