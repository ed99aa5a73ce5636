#include "devices/cranes/GLBrelMultiCrane.h"

KX_IMPLEMENT_SERIAL(CGLBrelMultiCrane, CGLMultiCrane, VERSIONABLE_SCHEMA | 1)
