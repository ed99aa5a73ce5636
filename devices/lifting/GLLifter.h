#pragma once
// CGLLifter: the lift that carries workers and loads between floors. This is the least form that
// the workers need to recognise a lift as the target of an instruction; its cage, doors, floors
// and messages come with the lift device itself.
#include "core/GLElement.h"

class CGLLifter : public CGLElement {
    KX_DECLARE_DYNAMIC(CGLLifter)
public:
    static constexpr const char* kNamePrefix = "LIFTER_";

    CGLLifter() = default;
};
