#include "custom/pradol/PradolPickingController2.h"

KX_IMPLEMENT_SERIAL(CPradolPickingController2, CGLElement, VERSIONABLE_SCHEMA | 1)
