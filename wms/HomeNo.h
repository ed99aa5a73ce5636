#pragma once
// CHomeNo: one entry of a sorter chute's number record: a code and a count.
#include "fw/Object.h"
#include "fw/String.h"

class CHomeNo : public CObject {
    KX_DECLARE_SERIAL(CHomeNo)
public:
    static constexpr int kCurrentVersion = 2;

    CHomeNo() = default;
    CHomeNo(const CString& code, int count) : m_strCode(code), m_nCount(count) {}

    // Version, code, count. Reading a record of schema 1 or less reads nothing; the code and
    // the count are read from version 2 on.
    void Serialize(CArchive& ar) override;

    CString m_strCode;
    int m_nCount = 0;
    int m_nVersion = kCurrentVersion;
};
