#pragma once
// CGLDecisionPointCarTrack3: the decision-point car track with a straight main line and
// a right and a left branch curve (three ways).
#include "devices/vehicles/GLDecisionPointCarTrackForm.h"

class CGLDecisionPointCarTrack3 : public CGLDecisionPointCarTrackForm {
    KX_DECLARE_SERIAL(CGLDecisionPointCarTrack3)
public:
    CGLDecisionPointCarTrack3() : CGLDecisionPointCarTrackForm(kFormThreeWay) {}
    CGLElement* CreateInstance() override { return new CGLDecisionPointCarTrack3; }
};
