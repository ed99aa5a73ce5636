#pragma once
// CDeliveryInfo: one delivery line of twelve values that job managers fill from their picking data
// and workers copy and keep in lists. The values are read and written directly by their users.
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
    // The twelve values by their places in the argument list: G, H, A, B, C, D, E, F, I, J, K, L.
    virtual void SetValues(const CString& g, const CString& h, const CString& a, const CString& b, int c, int d,
                           int e, const CString& f, const CString& i, const CString& j, const CString& k,
                           const CString& l);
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
