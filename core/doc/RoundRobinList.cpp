/*
 * Stores and reads two positions, after a record version that tells how many follow.
 */
#include "core/doc/RoundRobinList.h"

#include <cstdint>

#include "fw/Archive.h"

KX_IMPLEMENT_SERIAL(CRoundRobinList, CObject, 1 | VERSIONABLE_SCHEMA)

void CRoundRobinList::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << int32_t(2) << int32_t(m_nFirstPosition) << int32_t(m_nSecondPosition);
        return;
    }
    int32_t version = 0;
    int32_t first = 0;
    ar >> version >> first;
    m_nFirstPosition = first;
    // A version-1 record leaves m_nSecondPosition as it was.
    if (version > 1) {
        int32_t second = 0;
        ar >> second;
        m_nSecondPosition = second;
    }
}
