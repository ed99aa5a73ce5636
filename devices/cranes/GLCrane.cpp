#include "devices/cranes/GLCrane.h"

#include "core/doc/AddDeviceTable.h"

KX_IMPLEMENT_SERIAL(CGLCrane, CGLElement, 1)

static const AddDeviceLeastForm kLeastForm("CGLCrane");
