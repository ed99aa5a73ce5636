/*
 * Keeps one stock cell in the archive; both branches of Serialize must go through the fields in
 * the same order, because the values carry no names.
 */
#include "wms/ZaikoTable.h"

#include <cstdint>

#include "fw/Archive.h"

KX_IMPLEMENT_SERIAL(CZaikoTable, CObject, VERSIONABLE_SCHEMA | 1)

void CZaikoTable::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << int32_t(m_nVersion) << m_strLocation << int32_t(m_nQuantity) << m_strProductCode << int32_t(m_nState);
        return;
    }
    int32_t version = 0, quantity = 0, state = 0;
    ar >> version >> m_strLocation >> quantity >> m_strProductCode >> state;
    m_nQuantity = quantity;
    m_nState = state;
}
