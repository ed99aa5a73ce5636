#pragma once
// CHomeNoInfo: one chute of the chute controller's chute table: whether it takes part in the
// running batch, its number ("01" to "39") and its sort-code slots (owned).
#include "devices/conveyors/sorters/HomeNo.h"
#include "fw/List.h"

class CHomeNoInfo : public CObject {
    KX_DECLARE_SERIAL(CHomeNoInfo)
public:
    static constexpr int kVersion = 2;
    static constexpr int kSlotCount = 15;

    CHomeNoInfo() = default;
    // An inactive chute of that number with kSlotCount free slots.
    explicit CHomeNoInfo(const CString& homeNo);
    ~CHomeNoInfo() override;
    CHomeNoInfo(const CHomeNoInfo&) = delete;
    CHomeNoInfo& operator=(const CHomeNoInfo&) = delete;

    // Version, active flag, number, text, then the slots; a record of schema 1 holds nothing, one
    // of version 1 only the slots.
    void Serialize(CArchive& ar) override;
    // The slot holding the code, or null.
    CHomeNo* FindSlot(const CString& code);

    int m_nVersion = kVersion;
    int m_bActive = 0;
    CString m_strHomeNo;
    CString m_strText;
    CListT<CHomeNo*> m_listHomeNo;
};
