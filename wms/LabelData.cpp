#include "wms/LabelData.h"

#include "fw/Archive.h"
#include "wms/ShkaSijiData.h"

KX_IMPLEMENT_SERIAL(CLabelData, CObject, VERSIONABLE_SCHEMA | 1)

void CLabelData::SetFromLine(const CString& text) {
    const CString line = text.Left(kLineLength);
    m_strField1 = line.Mid(0, 3);
    m_strProductCode = line.Mid(3, 15);
    m_strProductCode.TrimRight(' ');
    m_strField3 = line.Mid(18, 16);
    m_strField4 = line.Mid(34, 100);
    m_strQuantity1 = ZeroPadNumberText(line.Mid(134, 9), 9);
    m_strQuantity2 = ZeroPadNumberText(line.Mid(143, 9), 9);
    m_strField7 = line.Mid(152, 4);
    m_strField8 = line.Mid(156, 40);
    m_strField9 = line.Mid(196, 12);
    m_strField10 = line.Mid(208, 100);
    m_strField11 = line.Mid(308, 4);
}

void CLabelData::Serialize(CArchive& ar) {
    CString* fields[] = {&m_strField1, &m_strProductCode, &m_strField3, &m_strField4,  &m_strQuantity1, &m_strQuantity2,
                         &m_strField7, &m_strField8,      &m_strField9, &m_strField10, &m_strField11};
    for (CString* field : fields) {
        if (ar.IsStoring()) ar << *field;
        else ar >> *field;
    }
}
