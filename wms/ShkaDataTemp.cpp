/*
 * Saves, loads and empties the list of retrieval instructions, which owns its entries and unlinks
 * each before deleting it.
 */
#include "wms/ShkaDataTemp.h"

#include "fw/Archive.h"
#include "wms/ShkaSijiData.h"

KX_IMPLEMENT_SERIAL(CShkaDataTemp, CObject, VERSIONABLE_SCHEMA | 1)

void CShkaDataTemp::Serialize(CArchive& ar) { SerializeOwnedObList(ar, m_list, RUNTIME_CLASS(CShkaSijiData)); }

void CShkaDataTemp::DeleteAll() {
    while (!m_list.IsEmpty()) delete m_list.RemoveHead();
}
