#pragma once
// CGLAutoWareHouseSIM: the automated-warehouse host simulator.
// Least form: the class, so that a rule device recognises a reference device of this kind, and
// the storage preparation that such a device is asked for (which does nothing until the simulator
// is built).
#include "core/GLElement.h"

class CGLAutoWareHouseSIM : public CGLElement {
    KX_DECLARE_SERIAL(CGLAutoWareHouseSIM)
public:
    CGLAutoWareHouseSIM() = default;
    // Chooses a storage location for a load that has none yet.
    virtual void PrepareLoadLocation(CGLElement* /*load*/) {}
};
