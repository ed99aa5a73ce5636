/*
 * Passes news about a load from a section to the AGV controllers linked to it. Each function picks
 * a port name and a controller method, and ForEachController walks the requester's control links
 * to make the calls. No state is kept here; the controllers hold the works.
 */
#include "devices/vehicles/AGVNotices.h"

#include "core/LinkInfo.h"
#include "devices/vehicles/GLAGVcontroller.h"

namespace {

// Each AGV controller that linked itself to the requester under the port, in link order.
template <class Act>
void ForEachController(CGLElement* requester, const char* port, Act act) {
    if (!requester) return;
    // Links under another port, or to an element that is not an AGV controller, are skipped. A
    // null requester reaches no controller.
    for (CObject* o : requester->GetControlLinks2()) {
        auto* link = static_cast<CLinkInfo*>(o);
        if (link->m_strConnectionName != port) continue;
        if (auto* controller = DynamicDownCast<CGLAGVcontroller>(link->m_pElement)) act(controller);
    }
}

}  // namespace

void AddWorkToAGVControllers(CGLElement* requester, CGLElement* load) {
    ForEachController(requester, "ControlConnect1", [&](CGLAGVcontroller* c) { c->AddWork(requester, load); });
}

void RemoveWorkFromAGVControllers(CGLElement* requester, CGLElement* load) {
    ForEachController(requester, "ControlConnect1", [&](CGLAGVcontroller* c) { c->RemoveWork(load); });
}

void ReportAGVWorkArrived(CGLElement* requester, CGLElement* load) {
    ForEachController(requester, "ControlConnect2", [&](CGLAGVcontroller* c) { c->MarkWorkArrived(requester, load); });
}

void CancelAGVWork(CGLElement* requester, CGLElement* load) {
    ForEachController(requester, "ControlConnect2", [&](CGLAGVcontroller* c) { c->RemoveWorkFor(requester, load); });
}
