#pragma once
// CGLRightDecisionPointCarTrack: the decision-point car track with a straight main line and
// one branch curve turning right.
#include "devices/vehicles/GLDecisionPointCarTrackForm.h"

class CGLRightDecisionPointCarTrack : public CGLDecisionPointCarTrackForm {
    KX_DECLARE_SERIAL(CGLRightDecisionPointCarTrack)
public:
    CGLRightDecisionPointCarTrack() : CGLDecisionPointCarTrackForm(kFormRight) {}
    CGLElement* CreateInstance() override { return new CGLRightDecisionPointCarTrack; }
};
