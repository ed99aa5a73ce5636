#pragma once
// COutLabel: an output label record of two texts and a list of objects (owned).
#include "fw/List.h"
#include "fw/Object.h"
#include "fw/String.h"

class COutLabel : public CObject {
    KX_DECLARE_SERIAL(COutLabel)
public:
    COutLabel() = default;
    ~COutLabel() override;
    COutLabel(const COutLabel&) = delete;
    COutLabel& operator=(const COutLabel&) = delete;

    // Text 1, text 2, then the list (count and object references); no version.
    void Serialize(CArchive& ar) override;

    CString m_strText1;
    CString m_strText2;
    CObList m_list{10};
};
