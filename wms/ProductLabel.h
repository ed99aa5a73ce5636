#pragma once
// CProductLabel: a label the host of the automated warehouse issues for an allocated stock row:
// eight texts (1 the product code, 3 the stacked quantity, 5 and 6 set when labels are issued)
// and its detail records (owned). Its users read and write the fields directly.
#include "fw/List.h"
#include "fw/Object.h"
#include "fw/String.h"

class CProductLabel : public CObject {
    KX_DECLARE_SERIAL(CProductLabel)
public:
    CProductLabel() = default;
    CProductLabel(const CProductLabel&) = delete;
    CProductLabel& operator=(const CProductLabel&) = delete;
    ~CProductLabel() override { DeleteDetails(); }

    // Texts 1 to 6, then the detail list with each record's class. Texts 7 and 8 are not kept:
    // after reading they are empty.
    void Serialize(CArchive& ar) override;
    void DeleteDetails();

    CString m_strText1, m_strText2, m_strText3, m_strText4, m_strText5, m_strText6, m_strText7, m_strText8;
    CObList m_details{10};  // label detail records, owned
};
