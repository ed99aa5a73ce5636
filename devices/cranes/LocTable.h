#pragma once
// CLocTable: one row of a satellite-fork crane's location table: a five-character location code
// (bank, two-digit bay, two-digit level) and the rest of its line.
#include "fw/Object.h"
#include "fw/String.h"

class CLocTable : public CObject {
    KX_DECLARE_SERIAL(CLocTable)
public:
    CLocTable() = default;
    CLocTable(const CString& code, const CString& data) : m_strLocationCode(code), m_strData(data) {}
    void Serialize(CArchive& ar) override;

    CString m_strLocationCode;
    CString m_strData;
};
