#include "custom/pradol/PradolCarTrackController.h"

KX_IMPLEMENT_SERIAL(CPradolCarTrackController, CGLElement, 1)
