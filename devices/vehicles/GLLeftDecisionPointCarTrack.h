#pragma once
// CGLLeftDecisionPointCarTrack: the decision-point car track with a straight main line and
// one branch curve turning left.
#include "devices/vehicles/GLDecisionPointCarTrackForm.h"

class CGLLeftDecisionPointCarTrack : public CGLDecisionPointCarTrackForm {
    KX_DECLARE_SERIAL(CGLLeftDecisionPointCarTrack)
public:
    CGLLeftDecisionPointCarTrack() : CGLDecisionPointCarTrackForm(kFormLeft) {}
    CGLElement* CreateInstance() override { return new CGLLeftDecisionPointCarTrack; }
};
