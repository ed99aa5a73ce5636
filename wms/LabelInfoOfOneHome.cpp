#include "wms/LabelInfoOfOneHome.h"

KX_IMPLEMENT_SERIAL(CLabelInfoOfOneHome, CObject, 1)
