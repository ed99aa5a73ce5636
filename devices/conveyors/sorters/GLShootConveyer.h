#pragma once
// CGLShootConveyer: the chute. This is its least form: a straight conveyor of its own runtime
// class. Its slope, drawing, sheet and record come with the chute itself.
#include "devices/conveyors/straight/GLConveyer.h"

class CGLShootConveyer : public CGLConveyer {
    KX_DECLARE_SERIAL(CGLShootConveyer)
public:
    CGLShootConveyer() = default;
    bool StepsAsStraightConveyor() const override { return true; }
};
