#include "devices/storage/GLStockPalletManager.h"

#include "core/doc/AddDeviceTable.h"

KX_IMPLEMENT_SERIAL(CGLStockPalletManager, CGLElement, 1)

static const AddDeviceLeastForm kLeastForm("CGLStockPalletManager");
