/*
 * Registers the class and constructs its static AddDeviceLeastForm under the same name.
 */
#include "worker/GLAnimateMan2.h"

#include "core/doc/AddDeviceTable.h"

KX_IMPLEMENT_SERIAL(CGLAnimateMan2, CGLElement, 1)

static const AddDeviceLeastForm kLeastForm("CGLAnimateMan2");
