/*
 * Hands new job requests to the managers and routers linked to a requester, queues them on the
 * receiving side, and tells linked controllers about loads that come and go. Each of these walks
 * the links stored under a connection name and picks its receivers by class. A request is created
 * in SendJobRequestToManagers and changes owner on delivery; QueueJobRequest then puts it into a
 * queue or deletes it.
 */
#include "logic/jobs/JobRequests.h"

#include "core/ElementUtil.h"
#include "core/GLElement.h"
#include "custom/qelvorin/GLPickingControlerForQelvorin.h"
#include "devices/general/GLFlowController.h"
#include "logic/jobs/JobInfo.h"

int SendJobRequestToManagers(const CString& connection, CGLElement* requester, CGLElement* load, int priority,
                             const CString& jobRequestGroup, BOOL all) {
    int sent = 0;
    POSITION pos = requester->FindControlLink1(connection);
    // The position moves on when the element is fetched, so the continue statements below cannot
    // repeat a link.
    while (pos) {
        CGLElement* manager = requester->GetNextControlLinkElement(connection, pos);
        // A link whose element is gone names no manager; the managers after it still get theirs.
        if (!manager) continue;
        // Elements of other classes are passed over without being counted, so without the all flag
        // the walk goes on to the first real receiver.
        if (!IsKindOfClassNamed(manager, "CGLJobManager") && !IsKindOfClassNamed(manager, "CGLJobRequestRouter"))
            continue;
        const CString loadName = load ? load->GetName() : CString();
        // Each receiver gets a request object of its own because it takes ownership; one shared
        // object would have several owners. Without a load, the load name and batch id are empty.
        auto* request = new CJobInfo(requester, load, requester->GetName(), CString(), 1, loadName, priority,
                                     jobRequestGroup);
        request->m_strBatchID = load ? load->GetSequenceId() : CString();
        manager->ReceiveJobRequest(request, 0);  // the manager owns the request now
        ++sent;
        if (!all) break;
    }
    return sent;
}

// The caller gives the object up in either case and must not use it afterwards.
void QueueJobRequest(CObList& queue, CObject* request, int atHead) {
    auto* job = DynamicDownCast<CJobInfo>(request);
    if (!job) {
        delete request;
        return;
    }
    if (atHead) queue.AddHead(job);
    else queue.AddTail(job);
}

namespace {

// Adds n to the count of every flow controller linked to the element under the port.
void CountAtFlowControllers(CGLElement* element, const char* port, int n) {
    const CString name(port);
    for (POSITION pos = element->FindControlLink2(name); pos;)
        if (auto* controller = DynamicDownCast<CGLFlowController>(element->GetNextControlLinkElement(name, pos)))
            controller->AddToFlowCounter(n);
}

// Every picking-station controller linked to the element under the port.
template <class Fn>
void ForEachPickingController(CGLElement* element, const char* port, Fn fn) {
    const CString name(port);
    for (POSITION pos = element->FindControlLink2(name); pos;)
        if (auto* picker = DynamicDownCast<CGLPickingControlerForQelvorin>(element->GetNextControlLinkElement(name, pos)))
            fn(*picker);
}

} // namespace

void NotifyControllersOfArrival(CGLElement* element, CGLElement* load) {
    // The counting comes before the test for a load, so an arrival without a load still takes 1
    // off.
    CountAtFlowControllers(element, "ControlConnect1", -1);
    if (!load) return;
    ForEachPickingController(element, "ControlConnect1", [load](CGLPickingControlerForQelvorin& p) { p.OnLoadArrived(load, 0); });
    // The last argument tells the controller which port the news came through: 0 for
    // "ControlConnect1", 1 for "ControlConnect2".
    ForEachPickingController(element, "ControlConnect2", [load](CGLPickingControlerForQelvorin& p) { p.OnLoadArrived(load, 1); });
}

void NotifyControllersOfDeparture(CGLElement* element, CGLElement* load) {
    CountAtFlowControllers(element, "ControlConnect2", 1);
    if (!load) return;
    ForEachPickingController(element, "ControlConnect2", [load](CGLPickingControlerForQelvorin& p) { p.OnLoadLeft(load); });
}
