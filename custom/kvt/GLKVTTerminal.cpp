#include "custom/kvt/GLKVTTerminal.h"

KX_IMPLEMENT_SERIAL(CGLKVTTerminal, CGLElement, 1)
