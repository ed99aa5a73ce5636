/*
 * Stores a keyed record together with the product lines it owns.
 */
#include "devices/buffers/AutoWarehouseEntryData.h"

#include <cstdint>

#include "devices/buffers/AutoWarehouseEntryPalletProductInfo.h"
#include "fw/Archive.h"

KX_IMPLEMENT_SERIAL(CAutoWarehouseEntryData, CObject, VERSIONABLE_SCHEMA | 1)

CAutoWarehouseEntryData::~CAutoWarehouseEntryData() { DeleteLines(); }

// Each line is unlinked before its deletion, so the list ends empty and a repeated call does
// nothing.
void CAutoWarehouseEntryData::DeleteLines() {
    while (!m_Lines.IsEmpty()) delete m_Lines.RemoveHead();
}

void CAutoWarehouseEntryData::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << m_strKey << int32_t(m_nLineCount);
    } else {
        int32_t count = 0;
        ar >> m_strKey >> count;
        m_nLineCount = count;
    }
    // Called for both directions, after the key and count.
    SerializeOwnedObList(ar, m_Lines, RUNTIME_CLASS(CAutoWarehouseEntryPalletProductInfo));
}
