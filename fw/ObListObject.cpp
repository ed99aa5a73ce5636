/*
 * Carries an object list through the archive and, when its read fails part way, passes the objects
 * read so far to the innermost living taker. Takers form a stack linked by m_pPrevious, so they
 * must be destroyed in the reverse order of their construction.
 */
#include "fw/ObListObject.h"

#include "fw/Archive.h"

// The record keeps the old framework's class name so that files written by either program open in
// the other.
const CRuntimeClass CObListObject::classCObListObject = {
    "CObList", int(sizeof(CObListObject)), 0, &CObListObject::CreateObject, &CObject::classCObject};
static const kx_detail::ClassRegistrar kx_registrar_CObListObject(&CObListObject::classCObListObject);

void CObListObject::Serialize(CArchive& ar) { SerializeObList(ar, m_objects); }

namespace {
CObListObject::FailedReadTaker* s_pActiveTaker = nullptr;
}

CObListObject::FailedReadTaker::FailedReadTaker() : m_pPrevious(s_pActiveTaker) { s_pActiveTaker = this; }

CObListObject::FailedReadTaker::~FailedReadTaker() { s_pActiveTaker = m_pPrevious; }

void CObListObject::FailedReadTaker::Take(CObject* obj) {
    if (s_pActiveTaker && obj) s_pActiveTaker->m_objects.AddTail(obj);
}

void CObListObject::ForgetFailedRead() {
    for (CObject* o : m_objects) FailedReadTaker::Take(o);
    m_objects.RemoveAll();
}

void CObListObject::DeleteUntaken(CArchive& ar, CObList& objects, const CRuntimeClass* kind) {
    // ClaimObject is asked last, so null entries and objects of another kind are left unclaimed
    // and undeleted.
    for (CObject* o : objects)
        if (o && o->IsKindOf(kind) && ar.ClaimObject(o)) delete o;
    objects.RemoveAll();
}
