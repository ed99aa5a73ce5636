#include "devices/conveyors/GLLeftTurnConveyer.h"

KX_IMPLEMENT_SERIAL(CGLLeftTurnConveyer, CGLConveyer, 1)
