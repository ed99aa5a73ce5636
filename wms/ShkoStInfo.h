#pragma once
// CShkoStInfo: a record of an integer and two texts that only the model file brings.
#include "fw/Object.h"
#include "fw/String.h"

class CShkoStInfo : public CObject {
    KX_DECLARE_SERIAL(CShkoStInfo)
public:
    CShkoStInfo() = default;
    // The integer, second text, first text.
    void Serialize(CArchive& ar) override;

    int m_nValue = 0;
    CString m_strText1, m_strText2;
};
