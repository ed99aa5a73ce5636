/*
 * Creates job request records for the managers linked to a device, and queues such records on the
 * receiving side. Ownership travels with the pointer: the sender gives each record away, and the
 * queue function keeps it or deletes it.
 */
#include "logic/JobRequests.h"

#include "core/ElementUtil.h"
#include "core/GLElement.h"
#include "logic/JobInfo.h"

int SendJobRequestToManagers(const CString& connection, CGLElement* requester, CGLElement* load, int priority,
                             const CString& jobRequestGroup, BOOL all) {
    int sent = 0;
    POSITION pos = requester->FindControlLink1(connection);
    while (pos) {
        // This call has to move pos on, or the continue branches below would loop on one link.
        CGLElement* manager = requester->GetNextControlLinkElement(connection, pos);
        // A link whose element is gone names no manager; the managers after it still get theirs.
        if (!manager) continue;
        if (!IsKindOfClassNamed(manager, "CGLJobManager") && !IsKindOfClassNamed(manager, "CGLJobRequestRouter"))
            continue;
        const CString loadName = load ? load->GetName() : CString();
        // A fresh record for each manager, since each takes ownership of what it receives.
        auto* request = new CJobInfo(requester, load, requester->GetName(), CString(), 1, loadName, priority,
                                     jobRequestGroup);
        request->m_strBatchID = load ? load->GetSequenceId() : CString();
        manager->ReceiveJobRequest(request, 0);  // the manager owns the request now
        ++sent;
        if (!all) break;
    }
    return sent;
}

void QueueJobRequest(CObList& queue, CObject* request, int atHead) {
    // The caller must not use request after this call, as it may already be deleted.
    auto* job = DynamicDownCast<CJobInfo>(request);
    if (!job) {
        delete request;
        return;
    }
    if (atHead) queue.AddHead(job);
    else queue.AddTail(job);
}
