#pragma once
// CShkoDataListEntry: one stock row allocated to a retrieval instruction: the row's location,
// pallet and quantities, the instruction's fields, whether it is the instruction's last row, and
// the product labels issued for it (CProductLabel, owned).
#include "fw/List.h"
#include "fw/Object.h"
#include "fw/String.h"

class CShkoDataListEntry : public CObject {
    KX_DECLARE_SERIAL(CShkoDataListEntry)
public:
    CShkoDataListEntry() = default;
    ~CShkoDataListEntry() override;
    CShkoDataListEntry(const CShkoDataListEntry&) = delete;
    CShkoDataListEntry& operator=(const CShkoDataListEntry&) = delete;

    // The twelve texts, the last-row flag, the labels.
    void Serialize(CArchive& ar) override;
    void DeleteLabels();

    CString m_strLocation;
    CString m_strPalletID;
    CString m_strLoadedQty;  // "0000" + the row's load quantity
    CString m_strField1;
    CString m_strKind;  // the station code
    CString m_strField2;
    CString m_strProductCode;
    CString m_strField4;
    CString m_strField5;
    CString m_strStdPackCount;
    CString m_strField7;
    CString m_strPlannedQty;  // "0000" + the quantity taken from the row
    int m_bLastRow = 0;
    CObList m_labels{10};  // CProductLabel, owned
};
