/*
 * Cuts a fixed-position label line into eleven texts and archives them in the same order.
 */
#include "wms/LabelData.h"

#include "fw/Archive.h"
#include "wms/FixedFields.h"
#include "wms/ShkaSijiData.h"

KX_IMPLEMENT_SERIAL(CLabelData, CObject, VERSIONABLE_SCHEMA | 1)

void CLabelData::SetFromLine(const CString& text) {
    // Each offset below is the sum of the widths before it: 3 + 15 = 18 for the third field, and
    // 308 + 4 = 312 at the end. Changing one width moves every later offset and this cut length.
    const CString line = MidSystemBytes(text, 0, kLineLength);
    m_strField1 = MidSystemBytes(line, 0, 3);
    m_strProductCode = MidSystemBytes(line, 3, 15);
    // CLabelDataTemp::FindByProductCode compares for equality, so padding left here would make
    // lookups miss.
    m_strProductCode.TrimRight(' ');
    m_strField3 = MidSystemBytes(line, 18, 16);
    m_strField4 = MidSystemBytes(line, 34, 100);
    // A field of seven blanks and "25" becomes "000000025".
    m_strQuantity1 = ZeroPadNumberText(MidSystemBytes(line, 134, 9), 9);
    m_strQuantity2 = ZeroPadNumberText(MidSystemBytes(line, 143, 9), 9);
    m_strField7 = MidSystemBytes(line, 152, 4);
    m_strField8 = MidSystemBytes(line, 156, 40);
    m_strField9 = MidSystemBytes(line, 196, 12);
    m_strField10 = MidSystemBytes(line, 208, 100);
    m_strField11 = MidSystemBytes(line, 308, 4);
}

void CLabelData::Serialize(CArchive& ar) {
    CString* fields[] = {&m_strField1, &m_strProductCode, &m_strField3, &m_strField4,  &m_strQuantity1, &m_strQuantity2,
                         &m_strField7, &m_strField8,      &m_strField9, &m_strField10, &m_strField11};
    for (CString* field : fields) {
        if (ar.IsStoring()) ar << *field;
        else ar >> *field;
    }
}
