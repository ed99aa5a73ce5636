#pragma once
// CGLMovableStock: the stock of movable racks. This is its least form: a runtime class that
// rebuilds itself (ApplyProperties) when the property bar resizes it. Its racks, motion, drawing,
// sheet and record come with the stock itself.
#include "core/GLElement.h"

class CGLMovableStock : public CGLElement {
    KX_DECLARE_SERIAL(CGLMovableStock)
public:
    CGLMovableStock() = default;

    bool IsSteppable() override { return false; }
};
