#include "devices/stations/GLPalletizingStation2.h"

#include "core/doc/AddDeviceTable.h"

KX_IMPLEMENT_SERIAL(CGLPalletizingStation2, CGLElement, 1)

static const AddDeviceLeastForm kLeastForm("CGLPalletizingStation2");
