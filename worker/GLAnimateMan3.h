#pragma once
// CGLAnimateMan3: the third worker model. This is its least form: a runtime class whose speed,
// scale and path length the property bar edits. Its work, drawing, sheet and record come with the
// worker itself.
#include "core/GLElement.h"

class CGLAnimateMan3 : public CGLElement {
    KX_DECLARE_SERIAL(CGLAnimateMan3)
public:
    CGLAnimateMan3() = default;

    bool IsSteppable() override { return false; }
};
