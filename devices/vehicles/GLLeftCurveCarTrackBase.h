#pragma once
// CGLLeftCurveCarTrackBase: a car track along an arc that turns to the left (anticlockwise seen
// from above). Its flat parameter list ends with "LogChildElementCount"; the type's defaults are
// the section "LeftCurveCarTrackBase" of the settings file.
#include "devices/vehicles/GLCurveCarTrack.h"

class CGLLeftCurveCarTrackBase : public CCurveCarTrack {
    KX_DECLARE_SERIAL(CGLLeftCurveCarTrackBase)
public:
    static constexpr const char* kDefaultsSection = "LeftCurveCarTrackBase";

    CGLLeftCurveCarTrackBase();
    CGLElement* CreateInstance() override { return new CGLLeftCurveCarTrackBase; }
    void BuildParameterList(CPtrList* list) override;

    // The element's child-count logging switch, which the parameter lists show.
    virtual int GetLogChildElementCount() { return GetChildCountLogFlag(); }
    virtual void SetLogChildElementCount(int on) { SetChildCountLogFlag(on); }
};
