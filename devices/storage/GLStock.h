#pragma once
// CGLStock: the stock area, a block of racks. This is its least form: a runtime class the property
// bar tells apart from its racks. Its racks, drawing, sheet and record come with the stock itself.
#include "core/GLElement.h"

class CGLStock : public CGLElement {
    KX_DECLARE_SERIAL(CGLStock)
public:
    CGLStock() = default;

    bool IsSteppable() override { return false; }
    BOOL OpenView() override { return FALSE; }  // a double click opens no window
};
