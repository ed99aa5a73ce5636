/*
 * Searches an element's two control link lists, one after the other, for a warehouse host.
 */
#include "devices/buffers/WarehouseHostLink.h"

#include "core/LinkInfo.h"
#include "devices/buffers/GLAutoWareHouseSIM.h"

CGLAutoWareHouseSIM* FindLinkedWarehouseHost(CGLElement* element) {
    if (!element) return nullptr;
    for (CObList* links : {&element->GetControlLinks1(), &element->GetControlLinks2()})
        for (CObject* o : *links) {
            auto* link = static_cast<CLinkInfo*>(o);
            if (link->m_strConnectionName != "ControlConnect4") continue;
            // A matching connection that leads to another class does not end the search.
            if (auto* host = DynamicDownCast<CGLAutoWareHouseSIM>(link->m_pElement)) return host;
        }
    return nullptr;
}
