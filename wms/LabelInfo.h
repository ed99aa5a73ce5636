#pragma once
// CLabelInfo: one label issued for an allocated stock row: the product code, two texts of the
// label line and the quantity on the label (nine digits).
#include "fw/Object.h"
#include "fw/String.h"

class CLabelInfo : public CObject {
    KX_DECLARE_SERIAL(CLabelInfo)
public:
    CLabelInfo() = default;
    // The four texts in order.
    void Serialize(CArchive& ar) override;

    CString m_strText1, m_strText2, m_strText3, m_strText4;
};
