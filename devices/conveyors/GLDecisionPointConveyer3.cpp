/*
 * Gives the three-way conveyor its serial class at schema 1 and a static add-device entry whose
 * text matches the class name.
 */
#include "devices/conveyors/GLDecisionPointConveyer3.h"

#include "core/doc/AddDeviceTable.h"

KX_IMPLEMENT_SERIAL(CGLDecisionPointConveyer3, CGLElement, 1)

static const AddDeviceLeastForm kLeastForm("CGLDecisionPointConveyer3");
