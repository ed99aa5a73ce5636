/*
 * Stores and restores one conveyor record. Loading must keep the storing order, and the int32_t
 * steps fix the archived width of the counters.
 */
#include "devices/buffers/ShkoConv.h"

#include <cstdint>

#include "fw/Archive.h"

KX_IMPLEMENT_SERIAL(CShkoConv, CObject, VERSIONABLE_SCHEMA | 1)

void CShkoConv::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << int32_t(m_nFreeCount) << int32_t(m_nExitNo) << m_strConvName;
        return;
    }
    int32_t freeCount = 0, exitNo = 0;
    ar >> freeCount >> exitNo >> m_strConvName;
    m_nFreeCount = freeCount;
    m_nExitNo = exitNo;
}
