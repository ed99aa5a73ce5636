#pragma once
// CMissingProductInfo: a product code with the quantity missing at a rack location.
#include "fw/Object.h"
#include "fw/String.h"

class CArchive;

class CMissingProductInfo : public CObject {
    KX_DECLARE_SERIAL(CMissingProductInfo)
public:
    CMissingProductInfo() = default;

    // Version (always 1), product code, quantity; reading skips the version.
    void Serialize(CArchive& ar) override;
    virtual void SetVersion() { m_nVersion = 1; }
    virtual void Set(const CString& code, int quantity) {
        m_strProductCode = code;
        m_nQuantity = quantity;
    }
    virtual void Get(CString& code, int& quantity) const {
        code = m_strProductCode;
        quantity = m_nQuantity;
    }

    CString m_strProductCode;
    int m_nQuantity = 0;
    int m_nVersion = 1;
};
