#include "devices/vehicles/GLLeftDecisionPointCarTrack.h"

#include "core/doc/AddDeviceTable.h"

KX_IMPLEMENT_SERIAL(CGLLeftDecisionPointCarTrack, CGLDecisionPointCarTrack, VERSIONABLE_SCHEMA | 1)

// Its add-device command stays disabled until the track's sheet and drawing are built.
static const AddDeviceLeastForm kLeastForm("CGLLeftDecisionPointCarTrack");
