/*
 * Archives a 32-bit integer and two texts; both directions keep the same order, with the second
 * text first.
 */
#include "wms/ShkoStInfo.h"

#include <cstdint>

#include "fw/Archive.h"

KX_IMPLEMENT_SERIAL(CShkoStInfo, CObject, VERSIONABLE_SCHEMA | 1)

void CShkoStInfo::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << int32_t(m_nValue) << m_strText2 << m_strText1;
        return;
    }
    int32_t value = 0;
    ar >> value >> m_strText2 >> m_strText1;
    m_nValue = value;
}
