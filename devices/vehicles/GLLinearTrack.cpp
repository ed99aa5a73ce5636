#include "devices/vehicles/GLLinearTrack.h"

KX_IMPLEMENT_SERIAL(CGLLinearTrack, CGLElement, VERSIONABLE_SCHEMA | 1)
