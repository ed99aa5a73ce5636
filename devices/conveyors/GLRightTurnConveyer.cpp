#include "devices/conveyors/GLRightTurnConveyer.h"

KX_IMPLEMENT_SERIAL(CGLRightTurnConveyer, CGLConveyer, 1)
