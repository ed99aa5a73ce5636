#pragma once
// CGLDecisionPointConveyer: the conveyor with a decision point. This is its least form: a runtime
// class of the conveyor family whose speed the property bar edits. Its routing, drawing, sheet and
// record come with the conveyor itself.
#include "core/GLElement.h"

class CGLDecisionPointConveyer : public CGLElement {
    KX_DECLARE_SERIAL(CGLDecisionPointConveyer)
public:
    CGLDecisionPointConveyer() = default;

    bool IsSteppable() override { return false; }
};
