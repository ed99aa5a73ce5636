#include "devices/conveyors/sections/GLIOSection3.h"

KX_IMPLEMENT_SERIAL(CGLIOSection3, CGLIOSection2, VERSIONABLE_SCHEMA | 1)
