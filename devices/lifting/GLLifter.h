#pragma once
// CGLLifter: the lift that carries workers and loads between floors. This is the least form that
// the workers need to recognise a lift as the target of an instruction; its cage, doors, floors
// and messages come with the lift device itself.
#include <utility>

#include "core/GLElement.h"

class CGLLifter : public CGLElement {
    KX_DECLARE_DYNAMIC(CGLLifter)
public:
    static constexpr const char* kNamePrefix = "LIFTER_";

    CGLLifter() = default;

    // The lock a worker script takes on the lift: 1 when the lift was unlocked and is now locked
    // (Lock) or was locked and is now unlocked (Unlock), 0 when it was already so.
    int Lock() { return std::exchange(m_bLocked, 1) == 0 ? 1 : 0; }
    int Unlock() { return std::exchange(m_bLocked, 0) == 1 ? 1 : 0; }
    int IsLocked() const { return m_bLocked; }

private:
    int m_bLocked = 0;
};
