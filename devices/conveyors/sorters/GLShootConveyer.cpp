#include "devices/conveyors/sorters/GLShootConveyer.h"

KX_IMPLEMENT_SERIAL(CGLShootConveyer, CGLConveyer, 1)
