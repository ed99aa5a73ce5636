#pragma once
// CDeliveryInfo: one delivery line of twelve values that job managers fill from their picking data
// and workers copy and keep in lists, read and written in their argument order or directly by their users.
#include "fw/Object.h"
#include "fw/String.h"

class CDeliveryInfo : public CObject {
    KX_DECLARE_SERIAL(CDeliveryInfo)
public:
    CDeliveryInfo() { Clear(); }
    // All twelve values; the copy has format version 3.
    CDeliveryInfo(const CDeliveryInfo& other);
    CDeliveryInfo& operator=(const CDeliveryInfo&) = delete;

    // Format version 3, every text empty, the three numbers 0.
    virtual void Clear();
    // The eleven values of the second format (all but the syuukei kubun), in their argument order;
    // the syuukei kubun keeps what it had.
    virtual void SetValuesV2(const CString& locationA, const CString& locationB, const CString& third,
                             const CString& productCode, int baraCount, int handled, int outerCount,
                             const CString& id, const CString& kubun1, const CString& kubun2,
                             const CString& kubun3);
    // All twelve values in their argument order: location A, location B, a third text, the product
    // code, the bara count, the pieces handled, the outer count, the ID, the three kubun texts and
    // the syuukei kubun.
    virtual void SetValues(const CString& locationA, const CString& locationB, const CString& third,
                           const CString& productCode, int baraCount, int handled, int outerCount, const CString& id,
                           const CString& kubun1, const CString& kubun2, const CString& kubun3,
                           const CString& syuukeiKubun);
    virtual void GetValuesV2(CString& locationA, CString& locationB, CString& third, CString& productCode,
                             int& baraCount, int& handled, int& outerCount, CString& id, CString& kubun1,
                             CString& kubun2, CString& kubun3) const;
    virtual void GetValues(CString& locationA, CString& locationB, CString& third, CString& productCode,
                           int& baraCount, int& handled, int& outerCount, CString& id, CString& kubun1,
                           CString& kubun2, CString& kubun3, CString& syuukeiKubun) const;
    // Version, A, B, C, D, E, F, G, H, I, J, K, L. Reading takes I to K only from version 2 and
    // L only from version 3; a value not read keeps what it had.
    void Serialize(CArchive& ar) override;

    CString m_strTextA, m_strTextB;
    int m_nValueC = 0;
    int m_nValueD = 0;
    int m_nValueE = 0;
    CString m_strTextF, m_strTextG, m_strTextH, m_strTextI, m_strTextJ, m_strTextK, m_strTextL;
    int m_nVersion = 3;
};
