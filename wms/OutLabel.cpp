/*
 * Saves and loads an output label, which owns the objects in its list and deletes them with
 * itself.
 */
#include "wms/OutLabel.h"

#include "fw/Archive.h"

KX_IMPLEMENT_SERIAL(COutLabel, CObject, VERSIONABLE_SCHEMA | 1)

COutLabel::~COutLabel() {
    for (CObject* object : m_list) delete object;
}

void COutLabel::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << m_strText1 << m_strText2;
        SerializeObList(ar, m_list);
        return;
    }
    // The list holds bare pointers, so the old objects must be deleted before it is emptied and
    // refilled.
    for (CObject* object : m_list) delete object;
    m_list.RemoveAll();
    ar >> m_strText1 >> m_strText2;
    SerializeOwnedObList(ar, m_list);
}
