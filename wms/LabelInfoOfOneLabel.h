#pragma once
// CLabelInfoOfOneLabel: one shipping label of a product: its shipping number, carton type and
// shipping count.
#include "fw/Object.h"
#include "fw/String.h"

class CLabelInfoOfOneLabel : public CObject {
    KX_DECLARE_SERIAL(CLabelInfoOfOneLabel)
public:
    CLabelInfoOfOneLabel() = default;
    CLabelInfoOfOneLabel(const CString& shippingNo, const CString& cartonType, int count)
        : m_strShippingNo(shippingNo), m_strCartonType(cartonType), m_nCount(count) {}
    // The three values; the copy carries version 1.
    CLabelInfoOfOneLabel(const CLabelInfoOfOneLabel& other)
        : CObject(), m_strShippingNo(other.m_strShippingNo), m_strCartonType(other.m_strCartonType),
          m_nCount(other.m_nCount) {}
    CLabelInfoOfOneLabel& operator=(const CLabelInfoOfOneLabel&) = delete;

    // Version, shipping number, carton type, count; reading skips the version.
    void Serialize(CArchive& ar) override;

    CString m_strShippingNo;
    CString m_strCartonType;
    int m_nCount = 0;
    int m_nVersion = 1;
};
