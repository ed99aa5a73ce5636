/*
 * Registers the empty record class, so archives can create it.
 */
#include "gfx/DXFGraphics.h"

KX_IMPLEMENT_SERIAL(CDXFGraphics, CObject, VERSIONABLE_SCHEMA | 1)
