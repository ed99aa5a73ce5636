#pragma once
// CGLAnimateMan2: the intelligent worker. This is its least form: a runtime class whose speed,
// scale and path length the property bar edits. Its work, drawing, sheet and record come with the
// worker itself.
#include "core/GLElement.h"

class CGLAnimateMan2 : public CGLElement {
    KX_DECLARE_SERIAL(CGLAnimateMan2)
public:
    CGLAnimateMan2() = default;

    bool IsSteppable() override { return false; }
};
