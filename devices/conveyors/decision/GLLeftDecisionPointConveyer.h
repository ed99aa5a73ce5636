#pragma once
// CGLLeftDecisionPointConveyer: the decision-point conveyor whose one branch leaves to the left. It
// differs from its base only in the form it is built with; the form is not stored, so a device read
// from a file is an L device again through its class.
#include "devices/conveyors/decision/GLDecisionPointConveyer.h"

class CGLLeftDecisionPointConveyer : public CGLDecisionPointConveyer {
    KX_DECLARE_SERIAL(CGLLeftDecisionPointConveyer)
public:
    CGLLeftDecisionPointConveyer();
};
