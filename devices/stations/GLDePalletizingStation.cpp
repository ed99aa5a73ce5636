#include "devices/stations/GLDePalletizingStation.h"

#include "core/doc/AddDeviceTable.h"

KX_IMPLEMENT_SERIAL(CGLDePalletizingStation, CGLElement, VERSIONABLE_SCHEMA | 2)

static const AddDeviceLeastForm kLeastForm("CGLDePalletizingStation");
