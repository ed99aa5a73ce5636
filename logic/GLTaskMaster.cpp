#include "logic/GLTaskMaster.h"

#include "core/doc/AddDeviceTable.h"

KX_IMPLEMENT_SERIAL(CGLTaskMaster, CGLJobManager, 1)

// The add command stays off until the task master's own pages and record are built.
static const AddDeviceLeastForm kLeastForm("CGLTaskMaster");
