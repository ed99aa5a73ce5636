#pragma once
// CAutoWarehouseEntryPalletProductInfo: one product line of a pallet announced for storage: the
// eight fields of a 201-character receiving record (widths 8, 15, 15, 15, 16, 100, 8, 24; the
// seventh, the quantity, without leading blanks and left-padded with zeros to 8).
#include "fw/Object.h"
#include "fw/String.h"

class CAutoWarehouseEntryPalletProductInfo : public CObject {
    KX_DECLARE_SERIAL(CAutoWarehouseEntryPalletProductInfo)
public:
    static constexpr int kFieldCount = 8;
    static constexpr int kRecordLength = 201;
    static const int kWidths[kFieldCount];

    CAutoWarehouseEntryPalletProductInfo() = default;
    // Takes the eight fields of the record that starts at the offset of the text (a short text
    // gives short or empty fields).
    void SetFromRecord(const CString& text, int offset);
    // The eight fields one after another.
    CString GetRecordText() const;

    // The eight texts in order.
    void Serialize(CArchive& ar) override;

    CString m_strFields[kFieldCount];
};
