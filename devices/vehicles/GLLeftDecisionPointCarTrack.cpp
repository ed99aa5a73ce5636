#include "devices/vehicles/GLLeftDecisionPointCarTrack.h"

KX_IMPLEMENT_SERIAL(CGLLeftDecisionPointCarTrack, CGLDecisionPointCarTrack, VERSIONABLE_SCHEMA | 1)
