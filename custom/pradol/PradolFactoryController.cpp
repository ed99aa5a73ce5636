#include "custom/pradol/PradolFactoryController.h"

#include "core/doc/AddDeviceTable.h"

KX_IMPLEMENT_SERIAL(CPradolFactoryController, CGLElement, VERSIONABLE_SCHEMA | 1)

static const AddDeviceLeastForm kLeastForm("CPradolFactoryController");
