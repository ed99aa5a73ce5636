/*
 * Keeps an owning list of shortage records: SerializeOwnedObList archives them, and DeleteAll
 * deletes each one as it leaves the list.
 */
#include "wms/HikiKepnInfo.h"

#include "fw/Archive.h"
#include "wms/HikiDataListEntry.h"

KX_IMPLEMENT_SERIAL(CHikiKepnInfo, CObject, VERSIONABLE_SCHEMA | 1)

void CHikiKepnInfo::Serialize(CArchive& ar) { SerializeOwnedObList(ar, m_list, RUNTIME_CLASS(CHikiDataListEntry)); }

void CHikiKepnInfo::DeleteAll() {
    while (!m_list.IsEmpty()) delete m_list.RemoveHead();
}
