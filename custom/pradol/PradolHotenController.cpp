#include "custom/pradol/PradolHotenController.h"

#include "core/doc/AddDeviceTable.h"

KX_IMPLEMENT_SERIAL(CPradolHotenController, CGLElement, VERSIONABLE_SCHEMA | 1)

static const AddDeviceLeastForm kLeastForm("CPradolHotenController");
