#include "wms/SinkManagers.h"

#include "core/GLElement.h"
#include "wms/GLNyuuShukkoMgr.h"
#include "wms/GLShippingMgr.h"

void NotifySinkManagers(CGLElement* sink, CGLElement* load) {
    // Both kinds of manager link the sink through its incoming control links.
    if (!sink || sink->GetControlLinks2().IsEmpty()) return;
    NotifyNyuuShukkoMgrShipment(sink, load);
    NotifyShippingMgr(sink, load);
}
