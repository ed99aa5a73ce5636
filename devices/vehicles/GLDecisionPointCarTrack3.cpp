/*
 * Registers CGLDecisionPointCarTrack3 for serialization as a class derived from
 * CGLDecisionPointCarTrack.
 */
#include "devices/vehicles/GLDecisionPointCarTrack3.h"

KX_IMPLEMENT_SERIAL(CGLDecisionPointCarTrack3, CGLDecisionPointCarTrack, VERSIONABLE_SCHEMA | 1)
