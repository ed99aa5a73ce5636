/*
 * Archives a code and a count behind a version word, leaving both members unchanged when the
 * record is too old to hold them.
 */
#include "wms/HomeNo.h"

#include <cstdint>

#include "fw/Archive.h"

KX_IMPLEMENT_SERIAL(CHomeNo, CObject, VERSIONABLE_SCHEMA | 2)

void CHomeNo::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << int32_t(m_nVersion) << m_strCode << int32_t(m_nCount);
        return;
    }
    if (ar.GetObjectSchema() <= 1) return;
    int32_t version = 0;
    ar >> version;
    if (version < 2) return;
    int32_t count = 0;
    ar >> m_strCode >> count;
    m_nCount = count;
}
