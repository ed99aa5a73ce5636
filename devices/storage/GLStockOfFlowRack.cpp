#include "devices/storage/GLStockOfFlowRack.h"

#include <cstdint>

#include "devices/loads/RecordLayout.h"
#include "devices/storage/GLFlowRack.h"
#include "fw/Archive.h"
#include "fw/ArchiveReads.h"

KX_IMPLEMENT_SERIAL(CGLStockOfFlowRack, CGLStock, VERSIONABLE_SCHEMA | 1)

void CGLStockOfFlowRack::Serialize(CArchive& ar) {
    CGLStock::Serialize(ar);
    if (ar.IsStoring()) {
        m_nFlowVersion = kFlowVersion;
        ar << int32_t(m_nFlowVersion) << int32_t(m_nRackDepthCount) << int32_t(m_bFirstInFirstOut)
           << m_fRackSlopeHeight << int32_t(m_nFlowRackMode);
        return;
    }
    const int version = ReadRecordInt(ar);
    m_nFlowVersion = version;
    if (version >= 2) RecordInt(ar, m_nRackDepthCount);
    if (version >= 3) RecordInt(ar, m_bFirstInFirstOut);
    if (version >= 4) {
        RecordFloat(ar, m_fRackSlopeHeight);
        RecordInt(ar, m_nFlowRackMode);
    }
}

void CGLStockOfFlowRack::ValidateParameters() {
    CGLStock::ValidateParameters();
    if (m_nRackDepthCount <= 0) m_nRackDepthCount = 1;
    m_bFirstInFirstOut = m_nFlowRackMode == 2 ? 1 : 0;
}

int CGLStockOfFlowRack::QueryFlowRackCell(int flag, CString location) {
    int bank = 0, bay = 0, level = 0;
    if (!ParseLocationText(location, &bank, &bay, &level)) return 0;
    auto* rack = DynamicDownCast<CGLFlowRack>(FindRackByBankBay(bank, bay));
    return rack ? rack->IsLaneReady(flag, bay, level) : 0;
}
