#pragma once
// CHomeNo: one sort-code slot of a chute in the chute controller's chute table: its 4-character
// sort code ("0000" when free) and a flag that assigning a code clears.
#include "fw/Object.h"
#include "fw/String.h"

class CHomeNo : public CObject {
    KX_DECLARE_SERIAL(CHomeNo)
public:
    static constexpr int kVersion = 2;
    static constexpr const char* kFreeCode = "0000";

    CHomeNo() = default;
    // Version, code and flag; a record of schema 1 or of version 1 holds nothing more than its version.
    void Serialize(CArchive& ar) override;

    int m_nVersion = kVersion;
    CString m_strCode = kFreeCode;
    int m_nFlag = 0;
};
