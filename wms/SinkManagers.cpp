#include "wms/SinkManagers.h"

#include "wms/GLNyuuShukkoMgr.h"
#include "wms/GLShippingMgr.h"

void NotifySinkManagers(CGLElement* sink, CGLElement* load) {
    NotifyNyuuShukkoMgrShipment(sink, load);
    NotifyShippingMgr(sink, load);
}
