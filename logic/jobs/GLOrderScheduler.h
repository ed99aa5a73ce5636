#pragma once
// CGLOrderScheduler: the order release scheduler. It hands order files to the devices linked on
// its "ControlConnect1" port at planned date-times (CGLElement::ReadDataFile) and is told by them
// when an order is done.
// Least form: the class, so that devices recognise a linked scheduler, and the notice of a device
// that finished its order (which the plan will mark finished).
#include "core/GLElement.h"

class CGLOrderScheduler : public CGLElement {
    KX_DECLARE_SERIAL(CGLOrderScheduler)
public:
    CGLOrderScheduler() = default;
    // A device linked to the scheduler has finished the order it was handed.
    virtual void OnSourceFinished(CGLElement* /*device*/) {}
};

// Tells every order scheduler that links the element on its "ControlConnect1" port (the element's
// incoming control links under that name, in list order) that the element has finished its order.
void NotifyOrderScheduler(CGLElement* element);
