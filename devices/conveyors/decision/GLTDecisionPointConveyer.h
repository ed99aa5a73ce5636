#pragma once
// CGLTDecisionPointConveyer: the decision-point conveyor that splits left and right (kind 5). It
// differs from its base only in the kind it is built with; the kind is not stored, so a device read
// from a file is a T device again through its class.
#include "devices/conveyors/decision/GLDecisionPointConveyer.h"

class CGLTDecisionPointConveyer : public CGLDecisionPointConveyer {
    KX_DECLARE_SERIAL(CGLTDecisionPointConveyer)
public:
    CGLTDecisionPointConveyer();
};
