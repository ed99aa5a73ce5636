#include "devices/storage/GLStock.h"

KX_IMPLEMENT_SERIAL(CGLStock, CGLElement, 1)
