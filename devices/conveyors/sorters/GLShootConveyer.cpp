#include "devices/conveyors/GLShootConveyer.h"

KX_IMPLEMENT_SERIAL(CGLShootConveyer, CGLConveyer, 1)
