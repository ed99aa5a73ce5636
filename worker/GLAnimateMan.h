#pragma once
// CGLAnimateMan: the worker that walks an instruction list. This is its least form: a runtime class
// whose speed, scale and path length the property bar edits. Its walking, drawing, sheet and record
// come with the worker itself.
#include "core/GLElement.h"

class CGLAnimateMan : public CGLElement {
    KX_DECLARE_SERIAL(CGLAnimateMan)
public:
    CGLAnimateMan() = default;

    bool IsSteppable() override { return false; }
};
