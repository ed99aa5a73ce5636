#include "devices/storage/GLDandumiStock.h"

KX_IMPLEMENT_SERIAL(CGLDandumiStock, CGLStock, VERSIONABLE_SCHEMA | 1)

int CGLDandumiStock::IsLocationReserved(CString /*location*/) { return 0; }
