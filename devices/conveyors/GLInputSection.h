#pragma once
// CGLInputSection: the section where loads enter a station, a crane or a car track. This is its
// least form: a runtime class that a station carries as its child (its parent is the station),
// built on the sections' common members. Its transfers, drawing, sheet and record come with the
// section itself.
#include "devices/conveyors/InOutputSectionCommon.h"

class CGLInputSection : public CInOutputSectionCommon {
    KX_DECLARE_SERIAL(CGLInputSection)
public:
    static constexpr const char* kNamePrefix = "INPUT_";

    CGLInputSection() = default;
    CGLElement* CreateInstance() override { return new CGLInputSection; }
    bool IsSteppable() override { return false; }
};
