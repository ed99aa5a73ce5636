#include "devices/lifting/GLTraverser2.h"

KX_IMPLEMENT_SERIAL(CGLTraverser2, CGLTraverser, VERSIONABLE_SCHEMA | 1)
