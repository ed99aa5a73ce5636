#include "devices/buffers/GLAutoWareHouseSIM.h"

#include "core/doc/AddDeviceTable.h"

KX_IMPLEMENT_SERIAL(CGLAutoWareHouseSIM, CGLElement, VERSIONABLE_SCHEMA | 1)

// A least form: its add-device command stays disabled until the simulator is built.
static const AddDeviceLeastForm kLeastForm("CGLAutoWareHouseSIM");
