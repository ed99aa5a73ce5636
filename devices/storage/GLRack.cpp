#include "devices/storage/GLRack.h"

#include "core/doc/AddDeviceTable.h"

KX_IMPLEMENT_SERIAL(CGLRack, CGLElement, 1)

static const AddDeviceLeastForm kLeastForm("CGLRack");
