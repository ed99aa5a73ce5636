#pragma once
// CGLLeftDecisionPointConveyer: the decision-point conveyor branching left. This is its least form:
// a runtime class of the conveyor family whose speed the property bar edits. Its routing, drawing,
// sheet and record come with the conveyor itself.
#include "core/GLElement.h"

class CGLLeftDecisionPointConveyer : public CGLElement {
    KX_DECLARE_SERIAL(CGLLeftDecisionPointConveyer)
public:
    CGLLeftDecisionPointConveyer() = default;

    bool IsSteppable() override { return false; }
};
