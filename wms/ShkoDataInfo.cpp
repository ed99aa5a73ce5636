/*
 * Archives and frees the three lists of owned entries. The order transient, sent, pending is the
 * stored format, so loading must follow it; deleting has no such constraint.
 */
#include "wms/ShkoDataInfo.h"

#include "fw/Archive.h"
#include "wms/ShkoDataListEntry.h"

KX_IMPLEMENT_SERIAL(CShkoDataInfo, CObject, VERSIONABLE_SCHEMA | 1)

void CShkoDataInfo::Serialize(CArchive& ar) {
    SerializeOwnedObList(ar, m_transient, RUNTIME_CLASS(CShkoDataListEntry));
    SerializeOwnedObList(ar, m_sent, RUNTIME_CLASS(CShkoDataListEntry));
    SerializeOwnedObList(ar, m_pending, RUNTIME_CLASS(CShkoDataListEntry));
}

void CShkoDataInfo::DeleteAll() {
    for (CObList* list : {&m_pending, &m_transient, &m_sent})
        while (!list->IsEmpty()) delete list->RemoveHead();
}
