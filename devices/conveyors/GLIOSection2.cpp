/*
 * Saves and loads the section through the base element alone, so facing, readiness and mode are
 * not written here.
 */
#include "devices/conveyors/GLIOSection2.h"

KX_IMPLEMENT_SERIAL(CGLIOSection2, CGLElement, VERSIONABLE_SCHEMA | 1)

void CGLIOSection2::Serialize(CArchive& ar) { CGLElement::Serialize(ar); }
