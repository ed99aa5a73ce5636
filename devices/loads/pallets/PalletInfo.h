#pragma once
// CPalletInfo: a record of six texts whose meaning its users agree on; kept in archives.
#include "fw/Object.h"
#include "fw/String.h"

class CPalletInfo : public CObject {
    KX_DECLARE_SERIAL(CPalletInfo)
public:
    CPalletInfo() = default;

    // The six texts in order.
    void Serialize(CArchive& ar) override;

    CString m_strText1, m_strText2, m_strText3, m_strText4, m_strText5, m_strText6;
};
