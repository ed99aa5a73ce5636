/*
 * Cuts a fixed-width receiving record into its eight texts, joins them again and archives them;
 * kWidths drives both the cutting and the running offset.
 */
#include "devices/buffers/AutoWarehouseEntryPalletProductInfo.h"

#include "fw/Archive.h"
#include "wms/FixedFields.h"

KX_IMPLEMENT_SERIAL(CAutoWarehouseEntryPalletProductInfo, CObject, VERSIONABLE_SCHEMA | 1)

const int CAutoWarehouseEntryPalletProductInfo::kWidths[kFieldCount] = {8, 15, 15, 15, 16, 100, 8, 24};

void CAutoWarehouseEntryPalletProductInfo::SetFromRecord(const CString& text, int offset) {
    int at = offset;
    for (int i = 0; i < kFieldCount; ++i) {
        CString field = MidSystemBytes(text, at, kWidths[i]);
        // Only the quantity is normalised: "     120" becomes "00000120", and a blank or missing
        // one becomes "00000000".
        if (i == 6) {
            field.TrimLeft(' ');
            while (field.GetLength() < kWidths[i]) field = "0" + field;
        }
        m_strFields[i] = field;
        at += kWidths[i];
    }
}

CString CAutoWarehouseEntryPalletProductInfo::GetRecordText() const {
    CString text;
    for (const CString& field : m_strFields) text += field;
    return text;
}

// No version or count is archived, so kFieldCount is part of the stored layout.
void CAutoWarehouseEntryPalletProductInfo::Serialize(CArchive& ar) {
    for (CString& field : m_strFields) {
        if (ar.IsStoring()) ar << field;
        else ar >> field;
    }
}
