/*
 * Stores a location-table row as its code, then its data, and reads both back.
 */
#include "devices/cranes/LocTable.h"

#include "fw/Archive.h"

KX_IMPLEMENT_SERIAL(CLocTable, CObject, VERSIONABLE_SCHEMA | 1)

void CLocTable::Serialize(CArchive& ar) {
    if (ar.IsStoring()) ar << m_strLocationCode << m_strData;
    else ar >> m_strLocationCode >> m_strData;
}
