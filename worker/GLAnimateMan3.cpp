/*
 * Registers the class and constructs a static AddDeviceLeastForm with its name.
 */
#include "worker/GLAnimateMan3.h"

#include "core/doc/AddDeviceTable.h"

KX_IMPLEMENT_SERIAL(CGLAnimateMan3, CGLElement, 1)

static const AddDeviceLeastForm kLeastForm("CGLAnimateMan3");
