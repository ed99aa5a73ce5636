#pragma once
// CGLBrelMultiCrane: the double-fork, double-rack stacker crane of one customer's warehouse. This
// is its least form: a multi-crane whose two forks stand one platform length apart, which its
// in/out sections keep between the loads they gather; the double fork, the exchange shelves, its
// record and sheets come with the crane.
#include "devices/cranes/GLMultiCrane.h"

class CGLBrelMultiCrane : public CGLMultiCrane {
    KX_DECLARE_SERIAL(CGLBrelMultiCrane)
public:
    CGLBrelMultiCrane() = default;
    CGLElement* CreateInstance() override { return new CGLBrelMultiCrane; }
    // The distance between the two forks' loads along the aisle.
    float GetLoadPitch() { return GetCranePlatformLength(); }
};
