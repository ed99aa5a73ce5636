#pragma once
// CLabelData: one label line of the automated-warehouse host's label file, eleven texts taken by
// position from a line cut to 312 characters.
#include "fw/Object.h"
#include "fw/String.h"

class CLabelData : public CObject {
    KX_DECLARE_SERIAL(CLabelData)
public:
    static constexpr int kLineLength = 312;

    CLabelData() = default;
    // The fields of a label line: the product code without trailing blanks, both quantities
    // without leading blanks and left-padded with zeros to nine characters.
    void SetFromLine(const CString& line);

    // The eleven texts in order.
    void Serialize(CArchive& ar) override;

    CString m_strField1;       // 3
    CString m_strProductCode;  // 15, trailing blanks removed
    CString m_strField3;       // 16
    CString m_strField4;       // 100
    CString m_strQuantity1;    // 9 digits
    CString m_strQuantity2;    // 9 digits, counted down as allocation labels
    CString m_strField7;       // 4
    CString m_strField8;       // 40
    CString m_strField9;       // 12
    CString m_strField10;      // 100
    CString m_strField11;      // 4
};
