#pragma once
// CProductAmountInfo: a product code with two quantities, the amount found and the shortfall
// against the amount asked for. Users read and write the fields directly; the record writes
// nothing into an archive.
#include "fw/Object.h"
#include "fw/String.h"

class CProductAmountInfo : public CObject {
    KX_DECLARE_SERIAL(CProductAmountInfo)
public:
    CProductAmountInfo() = default;
    CProductAmountInfo(const CString& code, int amount, int shortfall = 0)
        : m_strProductCode(code), m_nAmount(amount), m_nShortfall(shortfall) {}

    CString m_strProductCode;
    int m_nAmount = 0;
    int m_nShortfall = 0;
};
