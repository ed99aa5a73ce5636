#include "devices/storage/GLStockOfFlowRack.h"

KX_IMPLEMENT_SERIAL(CGLStockOfFlowRack, CGLStock, VERSIONABLE_SCHEMA | 1)

int CGLStockOfFlowRack::QueryFlowRackCell(int /*flag*/, CString /*location*/) { return 1; }
