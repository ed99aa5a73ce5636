#pragma once
// CHikiDataListEntry: one instruction left without enough stock: the instruction's eleven fields
// (the fifth left empty), the quantity allocated in total (nine digits) and the status "XX".
#include "fw/Object.h"
#include "fw/String.h"

class CHikiDataListEntry : public CObject {
    KX_DECLARE_SERIAL(CHikiDataListEntry)
public:
    static constexpr int kFieldCount = 13;

    CHikiDataListEntry() = default;
    // The thirteen texts in order.
    void Serialize(CArchive& ar) override;
    // The thirteen texts one after another, as the shortage file holds them.
    CString GetRecordText() const;

    CString m_strFields[kFieldCount];
};
