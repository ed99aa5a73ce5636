#include "devices/storage/GLMovableStock.h"

KX_IMPLEMENT_SERIAL(CGLMovableStock, CGLElement, 1)
