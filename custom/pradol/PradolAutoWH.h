#pragma once
// CPradolAutoWH: the customer's automated warehouse, the base of the warehouses its car track
// systems serve. This is its least form: the class the output sections recognise among their
// links (they leave the destination of a load for such a warehouse to choose); its stock file,
// fill rate and stock queries come with the warehouse itself.
#include "core/GLElement.h"

class CPradolAutoWH : public CGLElement {
    KX_DECLARE_SERIAL(CPradolAutoWH)
public:
    CPradolAutoWH() = default;
    bool IsSteppable() override { return false; }
};
