#pragma once
// CGLOutputSection: the section where loads leave a station or a crane. This is its least form: a
// runtime class that a station carries as its child (its parent is the station), built on the
// sections' common members. Its transfers, job requests, drawing, sheet and record come with the
// section itself.
#include "devices/conveyors/InOutputSectionCommon.h"

class CGLOutputSection : public CInOutputSectionCommon {
    KX_DECLARE_SERIAL(CGLOutputSection)
public:
    static constexpr const char* kNamePrefix = "OUTPUT_";

    CGLOutputSection() = default;
    CGLElement* CreateInstance() override { return new CGLOutputSection; }
    bool IsSteppable() override { return false; }
};
