#include "custom/pradol/PradolDPController.h"

#include "core/doc/AddDeviceTable.h"

KX_IMPLEMENT_SERIAL(CPradolDPController, CGLElement, VERSIONABLE_SCHEMA | 1)

static const AddDeviceLeastForm kLeastForm("CPradolDPController");
