/*
 * Registers CGLPrism with CGLColumn as base and initialises new instances.
 */
#include "view/GLPrism.h"

KX_IMPLEMENT_SERIAL(CGLPrism, CGLColumn, VERSIONABLE_SCHEMA | 1)

CGLPrism::CGLPrism() { CGLPrism::Init(); }
