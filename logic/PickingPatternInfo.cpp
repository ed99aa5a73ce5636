/*
 * Saves and loads the batch-end mode as one 32-bit integer, with no version number before it.
 */
#include "logic/PickingPatternInfo.h"

#include <cstdint>

#include "fw/Archive.h"

KX_IMPLEMENT_SERIAL(CPickingPatternInfo, CObject, 1)

void CPickingPatternInfo::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << int32_t(m_nBatchEndMode);
    } else {
        int32_t mode = 0;
        ar >> mode;
        m_nBatchEndMode = mode;
    }
}
