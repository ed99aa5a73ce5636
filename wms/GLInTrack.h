#pragma once
// The in-track device: the arrival side of the truck yard. Least form: its arrival dialog is built
// with the warehouse data; the view's command 33112 reaches it already.
#include "core/GLElement.h"

class CGLInTrack : public CGLElement {
    KX_DECLARE_DYNAMIC(CGLInTrack)
public:
    // Opens the arrival dialog on the device's arrival schedule (nothing yet).
    virtual void EditArrivals() {}
};
