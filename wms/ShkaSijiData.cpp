/*
 * Cuts an instruction line into eleven texts by position and archives them. SetFromLine slices the
 * fields and sends the two numbers through ZeroPadNumberText.
 */
#include "wms/ShkaSijiData.h"

#include "fw/Archive.h"
#include "wms/FixedFields.h"

KX_IMPLEMENT_SERIAL(CShkaSijiData, CObject, VERSIONABLE_SCHEMA | 1)

CString ZeroPadNumberText(CString text, int width) {
    // At width 9, "   12" becomes "000000012" and a blank text nine zeros; a longer text is not
    // cut.
    text.TrimLeft(' ');
    while (text.GetLength() < width) text = "0" + text;
    return text;
}

void CShkaSijiData::SetFromLine(const CString& text) {
    const CString line = MidSystemBytes(text, 0, kLineLength);
    m_strField1 = MidSystemBytes(line, 0, 3);
    m_strField2 = MidSystemBytes(line, 3, 15);
    m_strProductCode = MidSystemBytes(line, 18, 15);
    m_strProductCode.TrimRight(' ');
    m_strField4 = MidSystemBytes(line, 33, 16);
    m_strField5 = MidSystemBytes(line, 49, 100);
    m_strStdPackCount = ZeroPadNumberText(MidSystemBytes(line, 149, 9), 9);
    m_strField7 = MidSystemBytes(line, 158, 24);
    m_strQuantity = ZeroPadNumberText(MidSystemBytes(line, 182, 9), 9);
    m_strField9 = MidSystemBytes(line, 191, 2);
    m_strKind = MidSystemBytes(line, 193, 9);
    m_strField11 = MidSystemBytes(line, 202, 40);
}

void CShkaSijiData::Serialize(CArchive& ar) {
    // This order is the stored format for both directions, so moving a field would make existing
    // model files load into the wrong texts.
    CString* fields[] = {&m_strField1, &m_strField2,  &m_strProductCode, &m_strField4, &m_strField5, &m_strStdPackCount,
                         &m_strField7, &m_strQuantity, &m_strField9,     &m_strKind,   &m_strField11};
    for (CString* field : fields) {
        if (ar.IsStoring()) ar << *field;
        else ar >> *field;
    }
}
