/*
 * Registers the worker class under CGLElement with schema number 1.
 */
#include "worker/GLAnimateMan.h"

KX_IMPLEMENT_SERIAL(CGLAnimateMan, CGLElement, 1)
