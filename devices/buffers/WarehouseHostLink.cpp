#include "devices/buffers/WarehouseHostLink.h"

#include "core/LinkInfo.h"
#include "devices/buffers/GLAutoWareHouseSIM.h"

CGLAutoWareHouseSIM* FindLinkedWarehouseHost(CGLElement* element) {
    if (!element) return nullptr;
    for (CObList* links : {&element->GetControlLinks1(), &element->GetControlLinks2()})
        for (CObject* o : *links)
            if (auto* host = DynamicDownCast<CGLAutoWareHouseSIM>(static_cast<CLinkInfo*>(o)->m_pElement)) return host;
    return nullptr;
}
