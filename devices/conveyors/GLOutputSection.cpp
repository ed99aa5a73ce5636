/*
 * Registers the output section's runtime class for serialization under versionable schema 1.
 */
#include "devices/conveyors/GLOutputSection.h"

KX_IMPLEMENT_SERIAL(CGLOutputSection, CGLElement, VERSIONABLE_SCHEMA | 1)
