#include "devices/buffers/GLAutoWareHouseSIM.h"

KX_IMPLEMENT_DYNCREATE(CGLAutoWareHouseSIM, CGLElement)
