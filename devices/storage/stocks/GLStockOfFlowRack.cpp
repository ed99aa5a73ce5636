// The flow-rack stock's construction, step, record and cell query.
#include "devices/storage/stocks/GLStockOfFlowRack.h"

#include <cstdint>

#include "core/doc/AddDeviceTable.h"
#include "core/doc/KorvexDoc.h"
#include "devices/loads/RecordLayout.h"
#include "devices/storage/racks/GLFlowRack.h"
#include "fw/Archive.h"
#include "fw/ArchiveReads.h"
#include "fw/ui/UiHost.h"

KX_IMPLEMENT_SERIAL(CGLStockOfFlowRack, CGLStock, VERSIONABLE_SCHEMA | 1)

// Command 33286 places a flow-rack stock at the clicked floor point.
static const AddDeviceOperation kAddStockOfFlowRack(33286, [](const AddDevicePlacement& p) -> CGLElement* {
    return new CGLStockOfFlowRack(p.x, p.y, p.z, p.name, p.number, p.document);
});

CGLStockOfFlowRack::CGLStockOfFlowRack() { CGLStockOfFlowRack::Init(); }

CGLStockOfFlowRack::CGLStockOfFlowRack(float x, float y, float z, CString name, int number, CKorvexDoc* document)
    : CGLStock(x, y, z, name, number, document) {
    CGLStockOfFlowRack::Init();
}

void CGLStockOfFlowRack::InitFlowStockValues() {
    m_nFlowVersion = kFlowVersion;
    m_nRackDepthCount = 6;
    m_bFirstInFirstOut = 0;
    m_fRackSlopeHeight = 0.0f;
    m_nFlowRackMode = 1;
    SetColor1(0.3f, 0.7f, 0.3f);
    m_fLength = 0.8f;
    m_fWidth = 1.0f;
    m_fHeight = 5.0f;
    m_nBankCount = 0;
    m_nStockKubun = 1;
    m_nStockType = 1;
}

int CGLStockOfFlowRack::Init() {
    InitFlowStockValues();
    ValidateParameters();
    // The section is read last so that its values replace the ones set above; holding Ctrl keeps
    // the built-in values.
    if (!GetUiHost().IsCtrlHeld()) SyncDefaultParameters(0);
    return 0;
}

void CGLStockOfFlowRack::ValidateParameters() {
    CGLStock::ValidateParameters();
    if (m_nRackDepthCount <= 0) m_nRackDepthCount = 1;
    // The flag is derived from the mode and not set on its own: mode 2 gives 1, modes 1 and 3 give
    // 0. SetFlowRackMode leaves it as it was until this check runs again.
    m_bFirstInFirstOut = m_nFlowRackMode == 2 ? 1 : 0;
}

BOOL CGLStockOfFlowRack::UpdateStep(float dt, BOOL logFlag, CGLElement* source) {
    CGLStock::UpdateStep(dt, logFlag, source);
    return 1;
}

void CGLStockOfFlowRack::Serialize(CArchive& ar) {
    CGLStock::Serialize(ar);
    if (ar.IsStoring()) {
        m_nFlowVersion = kFlowVersion;
        // The reading branch depends on this order. A new field goes at the end, with a raised
        // kFlowVersion and its own version test below.
        ar << int32_t(m_nFlowVersion) << int32_t(m_nRackDepthCount) << int32_t(m_bFirstInFirstOut)
           << m_fRackSlopeHeight << int32_t(m_nFlowRackMode);
        return;
    }
    const int version = ReadRecordInt(ar);
    m_nFlowVersion = version;
    // A version 2 record supplies the depth alone; the flag, slope and mode keep what the object
    // held before the read.
    if (version >= 2) RecordInt(ar, m_nRackDepthCount);
    if (version >= 3) RecordInt(ar, m_bFirstInFirstOut);
    if (version >= 4) {
        RecordFloat(ar, m_fRackSlopeHeight);
        RecordInt(ar, m_nFlowRackMode);
    }
    // Runs after the mode is known, so a flag taken from the record is replaced by the one the
    // mode implies.
    ValidateParameters();
}

int CGLStockOfFlowRack::QueryFlowRackCell(int flag, CString location) {
    int bank = 0, bay = 0, level = 0;
    if (!ParseLocationText(location, &bank, &bay, &level)) return 0;
    // Bank and bay find the rack, and the level only matters inside it. A rack of another class
    // fails the cast and gives 0.
    auto* rack = DynamicDownCast<CGLFlowRack>(FindRackByBankBay(bank, bay));
    return rack ? rack->IsLaneReady(flag, bay, level) : 0;
}
