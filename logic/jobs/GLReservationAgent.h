#pragma once
// CGLReservationAgent: chooses, for a temporary-placement area that wants to move a load on, the
// area that will receive it, and reserves a place there. It is itself an area: an area counts it
// among the areas linked on its "ReserveTargetConnect1" port. The candidates are the areas linked
// on the agent's own "ReserveTargetConnect1" port.
//
// This is its least form: requests are answered at once, the candidates tried in link order.
#include "devices/buffers/GLKarioki.h"

class CGLReservationAgent : public CGLKarioki {
    KX_DECLARE_SERIAL(CGLReservationAgent)
public:
    CGLReservationAgent() = default;
    CGLElement* CreateInstance() override { return new CGLReservationAgent; }

    // The area at which a place was reserved for the requester's load (through the requester's
    // PlaceByTableEntry for the kind), or null when none took it yet: the requester asks again.
    virtual CGLKarioki* ReserveTarget(int kind, CGLElement* load, CGLKarioki* requester);
};
