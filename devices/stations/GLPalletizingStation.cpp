#include "devices/stations/GLPalletizingStation.h"

#include "core/doc/AddDeviceTable.h"

KX_IMPLEMENT_SERIAL(CGLPalletizingStation, CGLElement, 1)

static const AddDeviceLeastForm kLeastForm("CGLPalletizingStation");
