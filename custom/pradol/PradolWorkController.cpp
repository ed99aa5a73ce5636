#include "custom/pradol/PradolWorkController.h"

KX_IMPLEMENT_SERIAL(CPradolWorkController, CGLElement, VERSIONABLE_SCHEMA | 1)
