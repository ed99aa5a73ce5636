#include "wms/GLNyuuShukkoMgr.h"

#include "core/LinkInfo.h"
#include "core/doc/AddDeviceTable.h"

KX_IMPLEMENT_SERIAL(CGLNyuuShukkoMgr, CGLElement, VERSIONABLE_SCHEMA | 1)

// A least form: its add-device command stays disabled until the manager is built.
static const AddDeviceLeastForm kLeastForm("CGLNyuuShukkoMgr");

void CGLNyuuShukkoMgr::NotifyStockInbound(CGLElement* stock, CGLElement* load) {
    if (!stock || !load) return;
    CObList managers;
    for (CObList* links : {&stock->GetControlLinks1(), &stock->GetControlLinks2()})
        for (CObject* o : *links) {
            auto* link = static_cast<CLinkInfo*>(o);
            if (link->m_strConnectionName != "ControlConnect1" || managers.Find(link->m_pElement)) continue;
            if (DynamicDownCast<CGLNyuuShukkoMgr>(link->m_pElement)) managers.AddTail(link->m_pElement);
        }
    const int count = load->CountContents();
    for (CObject* o : managers) static_cast<CGLNyuuShukkoMgr*>(o)->AddInbound(count);
}
