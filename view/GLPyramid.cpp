/*
 * Registers CGLPyramid with CGLCone as base and initialises new instances.
 */
#include "view/GLPyramid.h"

KX_IMPLEMENT_SERIAL(CGLPyramid, CGLCone, VERSIONABLE_SCHEMA | 1)

CGLPyramid::CGLPyramid() { CGLPyramid::Init(); }
