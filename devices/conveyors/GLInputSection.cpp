/*
 * Ties the input section to the archive's class mechanism, with schema 1 marked versionable.
 */
#include "devices/conveyors/GLInputSection.h"

KX_IMPLEMENT_SERIAL(CGLInputSection, CGLElement, VERSIONABLE_SCHEMA | 1)
