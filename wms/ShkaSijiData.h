#pragma once
// CShkaSijiData: one retrieval instruction of the automated-warehouse host's instruction file,
// eleven texts taken by position from a line cut to 242 characters.
#include "fw/Object.h"
#include "fw/String.h"

class CShkaSijiData : public CObject {
    KX_DECLARE_SERIAL(CShkaSijiData)
public:
    static constexpr int kLineLength = 242;

    CShkaSijiData() = default;
    // The fields of an instruction line (a short line gives short or empty fields): the product
    // code without trailing blanks; the packing count and the quantity without leading blanks,
    // left-padded with zeros to nine characters.
    void SetFromLine(const CString& line);

    // The eleven texts in order.
    void Serialize(CArchive& ar) override;

    CString m_strField1;        // 3, instruction code
    CString m_strField2;        // 15
    CString m_strProductCode;   // 15, trailing blanks removed
    CString m_strField4;        // 16
    CString m_strField5;        // 100
    CString m_strStdPackCount;  // 9 digits
    CString m_strField7;        // 24
    CString m_strQuantity;      // 9 digits, the requested quantity
    CString m_strField9;        // 2
    CString m_strKind;          // 9, the station code
    CString m_strField11;       // 40
};

// The text without leading blanks, left-padded with zeros to the width.
CString ZeroPadNumberText(CString text, int width);
