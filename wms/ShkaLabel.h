#pragma once
// CShkaLabel: a record of two texts that only the model file brings (nothing here creates one).
#include "fw/Object.h"
#include "fw/String.h"

class CShkaLabel : public CObject {
    KX_DECLARE_SERIAL(CShkaLabel)
public:
    CShkaLabel() = default;
    // Second text, first text.
    void Serialize(CArchive& ar) override;

    CString m_strText1, m_strText2;
};
