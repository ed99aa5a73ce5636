#include "custom/pradol/PradolCarTrackController.h"

KX_IMPLEMENT_SERIAL(CPradolCarTrackController, CGLElement, VERSIONABLE_SCHEMA | 1)
