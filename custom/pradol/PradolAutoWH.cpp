/*
 * Registers the plain warehouse class for serialising, with schema number 2.
 */
#include "custom/pradol/PradolAutoWH.h"

KX_IMPLEMENT_SERIAL(CPradolAutoWH, CGLElement, VERSIONABLE_SCHEMA | 2)
