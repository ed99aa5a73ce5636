/*
 * Stores one slot as version, code and flag; when loading, code and flag keep their present values
 * if the record is too old to carry them.
 */
#include "devices/conveyors/sorters/HomeNo.h"

#include <cstdint>

#include "fw/Archive.h"

KX_IMPLEMENT_SERIAL(CHomeNo, CObject, VERSIONABLE_SCHEMA | 2)

void CHomeNo::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << int32_t(m_nVersion) << m_strCode << int32_t(m_nFlag);
        return;
    }
    if (ar.GetObjectSchema() <= 1) return;
    int32_t version = 0;
    ar >> version;
    m_nVersion = version;
    if (version < 2) return;
    int32_t flag = 0;
    ar >> m_strCode >> flag;
    m_nFlag = flag;
}
