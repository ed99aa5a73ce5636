#include "custom/pradol/PradolStockController.h"

#include "core/doc/AddDeviceTable.h"

KX_IMPLEMENT_SERIAL(CPradolStockController, CGLElement, VERSIONABLE_SCHEMA | 1)

static const AddDeviceLeastForm kLeastForm("CPradolStockController");
