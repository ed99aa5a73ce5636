#pragma once
// CGLRightCurveCarTrackBase: a car track along an arc that turns to the right (clockwise seen from
// above). Its flat parameter list ends with "TrackSpeed"; the type's defaults are the section
// "RightCurveCarTrackBase" of the settings file.
#include "devices/vehicles/GLCurveCarTrack.h"

class CGLRightCurveCarTrackBase : public CCurveCarTrack {
    KX_DECLARE_SERIAL(CGLRightCurveCarTrackBase)
public:
    static constexpr const char* kDefaultsSection = "RightCurveCarTrackBase";

    CGLRightCurveCarTrackBase();
    CGLElement* CreateInstance() override { return new CGLRightCurveCarTrackBase; }
    void BuildParameterList(CPtrList* list) override;
};
