#include "logic/jobs/GLReservationAgent.h"

#include "core/LinkInfo.h"

KX_IMPLEMENT_SERIAL(CGLReservationAgent, CGLKarioki, 1)

CGLKarioki* CGLReservationAgent::ReserveTarget(int kind, CGLElement* load, CGLKarioki* requester) {
    if (!requester) return nullptr;
    for (CObject* o : GetControlLinks1()) {
        auto* link = static_cast<CLinkInfo*>(o);
        auto* area = DynamicDownCast<CGLKarioki>(link->m_pElement);
        if (!area || area == requester || area == this || link->m_strConnectionName != "ReserveTargetConnect1") continue;
        if (requester->PlaceByTableEntry(kind, load, area)) return area;
    }
    return nullptr;
}
