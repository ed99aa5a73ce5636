#pragma once
// CAutoWarehouseEntryData: the receiving instruction of one pallet: its key (the first six
// characters of the request's data), the request's record count and one product line per record
// (CAutoWarehouseEntryPalletProductInfo, owned).
#include "fw/List.h"
#include "fw/Object.h"
#include "fw/String.h"

class CAutoWarehouseEntryData : public CObject {
    KX_DECLARE_SERIAL(CAutoWarehouseEntryData)
public:
    CAutoWarehouseEntryData() = default;
    ~CAutoWarehouseEntryData() override;
    CAutoWarehouseEntryData(const CAutoWarehouseEntryData&) = delete;
    CAutoWarehouseEntryData& operator=(const CAutoWarehouseEntryData&) = delete;

    // Key, line count, product lines.
    void Serialize(CArchive& ar) override;
    void DeleteLines();

    CString m_strKey;
    int m_nLineCount = 0;
    CObList m_Lines{10};  // CAutoWarehouseEntryPalletProductInfo, owned
};
