#include "fw/ObArrayObject.h"

#include "fw/ObListObject.h"

// The record keeps the old framework's class name so that files written by either program open in
// the other.
const CRuntimeClass CObArrayObject::classCObArrayObject = {
    "CObArray", int(sizeof(CObArrayObject)), 0, &CObArrayObject::CreateObject, &CObject::classCObject};
static const kx_detail::ClassRegistrar kx_registrar_CObArrayObject(&CObArrayObject::classCObArrayObject);

void CObArrayObject::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar.WriteCount(uint32_t(m_objects.GetSize()));
        for (CObject* o : m_objects) ar.WriteObject(o);
        return;
    }
    uint32_t n = ar.ReadCount();
    ar.CheckCount(n, 2);
    m_objects.RemoveAll();
    while (n--) m_objects.Add(ar.ReadObject(nullptr));
}

void CObArrayObject::ForgetFailedRead() {
    for (CObject* o : m_objects) CObListObject::FailedReadTaker::Take(o);
    m_objects.RemoveAll();
}
