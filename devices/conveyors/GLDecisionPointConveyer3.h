#pragma once
// CGLDecisionPointConveyer3: the three-way decision-point conveyor. This is its least form: a
// runtime class of the conveyor family whose speed the property bar edits. Its routing, drawing,
// sheet and record come with the conveyor itself.
#include "core/GLElement.h"

class CGLDecisionPointConveyer3 : public CGLElement {
    KX_DECLARE_SERIAL(CGLDecisionPointConveyer3)
public:
    CGLDecisionPointConveyer3() = default;

    bool IsSteppable() override { return false; }
};
