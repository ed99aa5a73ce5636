#pragma once
// CGLTraverser2: the transfer car of a line of in/out sections on both sides of its rail. This is
// its least form: a traverser whose sections send it their transport jobs; its delivering logics,
// side-transfer fork, record and drawing come with the car.
#include "devices/lifting/GLTraverser.h"

class CGLTraverser2 : public CGLTraverser {
    KX_DECLARE_SERIAL(CGLTraverser2)
public:
    CGLTraverser2() = default;
    CGLElement* CreateInstance() override { return new CGLTraverser2; }
};
