#include "comm/ManDeviceEntry.h"

#include <cstdint>

#include "fw/Archive.h"

KX_IMPLEMENT_SERIAL(CManDeviceEntry, CObject, VERSIONABLE_SCHEMA | 1)

void CManDeviceEntry::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << int32_t(0) << int32_t(m_nInUse);
        ar << m_strCode << m_strSequenceNo << m_strEmployee << m_strArea << m_strField5 << m_strField4
           << m_strWorkerKey;
        return;
    }
    int32_t reserved = 0, inUse = 0;
    ar >> reserved >> inUse;
    m_nInUse = inUse;
    ar >> m_strCode >> m_strSequenceNo >> m_strEmployee >> m_strArea >> m_strField5 >> m_strField4 >>
        m_strWorkerKey;
}

void CManDeviceEntry::Release() {
    m_nInUse = 0;
    m_strCode = kUnusedCode;
    m_nEndPending = 0;
}
