#include "wms/OrderListAttr.h"

KX_IMPLEMENT_DYNAMIC(COrderListAttr, CObject)
