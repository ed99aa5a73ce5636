#include "custom/pradol/PradolPickingController.h"

#include "core/doc/AddDeviceTable.h"

KX_IMPLEMENT_SERIAL(CPradolPickingController, CGLElement, VERSIONABLE_SCHEMA | 1)

static const AddDeviceLeastForm kLeastForm("CPradolPickingController");
