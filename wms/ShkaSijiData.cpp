#include "wms/ShkaSijiData.h"

#include "fw/Archive.h"

KX_IMPLEMENT_SERIAL(CShkaSijiData, CObject, VERSIONABLE_SCHEMA | 1)

CString ZeroPadNumberText(CString text, int width) {
    text.TrimLeft(' ');
    while (text.GetLength() < width) text = "0" + text;
    return text;
}

void CShkaSijiData::SetFromLine(const CString& text) {
    const CString line = text.Left(kLineLength);
    m_strField1 = line.Mid(0, 3);
    m_strField2 = line.Mid(3, 15);
    m_strProductCode = line.Mid(18, 15);
    m_strProductCode.TrimRight(' ');
    m_strField4 = line.Mid(33, 16);
    m_strField5 = line.Mid(49, 100);
    m_strStdPackCount = ZeroPadNumberText(line.Mid(149, 9), 9);
    m_strField7 = line.Mid(158, 24);
    m_strQuantity = ZeroPadNumberText(line.Mid(182, 9), 9);
    m_strField9 = line.Mid(191, 2);
    m_strKind = line.Mid(193, 9);
    m_strField11 = line.Mid(202, 40);
}

void CShkaSijiData::Serialize(CArchive& ar) {
    CString* fields[] = {&m_strField1, &m_strField2,  &m_strProductCode, &m_strField4, &m_strField5, &m_strStdPackCount,
                         &m_strField7, &m_strQuantity, &m_strField9,     &m_strKind,   &m_strField11};
    for (CString* field : fields) {
        if (ar.IsStoring()) ar << *field;
        else ar >> *field;
    }
}
