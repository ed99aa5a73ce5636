/*
 * Registers the conveyor for archives and, during static initialisation, constructs its add-device
 * entry by class name.
 */
#include "devices/conveyors/GLDecisionPointConveyer.h"

#include "core/doc/AddDeviceTable.h"

KX_IMPLEMENT_SERIAL(CGLDecisionPointConveyer, CGLElement, 1)

static const AddDeviceLeastForm kLeastForm("CGLDecisionPointConveyer");
