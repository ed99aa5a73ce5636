#include "devices/vehicles/GLRightDecisionPointCarTrack.h"

#include "core/doc/AddDeviceTable.h"

KX_IMPLEMENT_SERIAL(CGLRightDecisionPointCarTrack, CGLDecisionPointCarTrack, VERSIONABLE_SCHEMA | 1)

// Its add-device command stays disabled until the track's sheet and drawing are built.
static const AddDeviceLeastForm kLeastForm("CGLRightDecisionPointCarTrack");
