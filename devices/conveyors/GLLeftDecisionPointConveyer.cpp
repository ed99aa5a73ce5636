#include "devices/conveyors/GLLeftDecisionPointConveyer.h"

#include "core/doc/AddDeviceTable.h"

KX_IMPLEMENT_SERIAL(CGLLeftDecisionPointConveyer, CGLElement, 1)

static const AddDeviceLeastForm kLeastForm("CGLLeftDecisionPointConveyer");
