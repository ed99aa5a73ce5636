/*
 * Keeps three lists of workers beside what the element snapshot holds. Each override runs the base
 * version first and then treats the three lists alike.
 */
#include "logic/jobs/JobManagerSnapshot.h"

#include "core/GLElement.h"

void CJobManagerSnapshot::RemoveReferencesTo(CGLElement* element) {
    CElementSnapshot::RemoveReferencesTo(element);
    // Each call is repeated until it finds nothing more, so an element listed twice goes
    // completely.
    for (CObList* list : {&m_listReturningWorkers, &m_listIdleWorkers, &m_listBusyWorkers})
        while (list->RemoveValue(element)) {}
}

bool CJobManagerSnapshot::CollectReferencedElements(CObList& list) {
    CElementSnapshot::CollectReferencedElements(list);
    for (CObList* workers : {&m_listReturningWorkers, &m_listIdleWorkers, &m_listBusyWorkers})
        for (CObject* o : *workers)
            if (!list.Find(o)) list.AddTail(o);
    // Also true when the list already held elements on entry.
    return !list.IsEmpty();
}

void CJobManagerSnapshot::CopyFrom(const CElementSnapshot& other) {
    CElementSnapshot::CopyFrom(other);
    auto* o = dynamic_cast<const CJobManagerSnapshot*>(&other);
    // A snapshot of another kind has no worker lists, so only the base part is copied and the
    // lists here stay unchanged.
    if (!o) return;
    CObList* mine[3] = {&m_listReturningWorkers, &m_listIdleWorkers, &m_listBusyWorkers};
    const CObList* theirs[3] = {&o->m_listReturningWorkers, &o->m_listIdleWorkers, &o->m_listBusyWorkers};
    for (int i = 0; i < 3; ++i) {
        mine[i]->RemoveAll();
        // Copies pointers: both snapshots then refer to the same workers.
        mine[i]->AddTail(*theirs[i]);
    }
}
