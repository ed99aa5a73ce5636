/*
 * Stores one table record as three fixed-width integers and reads them back in the same order,
 * leaving m_nInfoVersion as it was.
 */
#include "devices/buffers/JobRequestTypeInfo.h"

#include <cstdint>

#include "fw/Archive.h"
#include "fw/ArchiveReads.h"

KX_IMPLEMENT_SERIAL(CJobRequestTypeInfo, CObject, VERSIONABLE_SCHEMA | 1)

void CJobRequestTypeInfo::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << int32_t(m_nInfoVersion) << int32_t(m_nBits) << int32_t(m_nCount);
        return;
    }
    ReadRecordInt(ar);
    m_nBits = ReadRecordInt(ar);
    m_nCount = ReadRecordInt(ar);
}
