#include "devices/lifting/GLLifter.h"

KX_IMPLEMENT_DYNAMIC(CGLLifter, CGLElement)
