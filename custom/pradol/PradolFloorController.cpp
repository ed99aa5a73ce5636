#include "custom/pradol/PradolFloorController.h"

KX_IMPLEMENT_SERIAL(CPradolFloorController, CGLElement, VERSIONABLE_SCHEMA | 1)
