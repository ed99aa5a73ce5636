/*
 * Registers the right-turning decision-point track for serialization with a versionable schema.
 */
#include "devices/vehicles/GLRightDecisionPointCarTrack.h"

KX_IMPLEMENT_SERIAL(CGLRightDecisionPointCarTrack, CGLDecisionPointCarTrack, VERSIONABLE_SCHEMA | 1)
