/*
 * Holds the values of one picking result and moves them in and out, either all at once through the
 * setter and accessor or through an archive. The kind travels only through the archive; setting
 * the values leaves it as it was.
 */
#include "wms/PickingResultInfo.h"

#include <cstdint>

#include "fw/Archive.h"

KX_IMPLEMENT_SERIAL(CPickingResultInfo, CObject, VERSIONABLE_SCHEMA | 1)

void CPickingResultInfo::Set(const CString& text1, const CString& text2, int count1, int count2, int count3,
                             int count4, const CString& text3) {
    m_strText1 = text1;
    m_strText2 = text2;
    m_nCount1 = count1;
    m_nCount2 = count2;
    m_nCount3 = count3;
    m_nCount4 = count4;
    m_strText3 = text3;
}

void CPickingResultInfo::Get(CString& text1, CString& text2, int& count1, int& count2, int& count3, int& count4,
                             CString& text3) const {
    text1 = m_strText1;
    text2 = m_strText2;
    count1 = m_nCount1;
    count2 = m_nCount2;
    count3 = m_nCount3;
    count4 = m_nCount4;
    text3 = m_strText3;
}

void CPickingResultInfo::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        // The third text is written before the counts, unlike the setter's argument order. Reading
        // must follow this same sequence.
        ar << int32_t(m_nKind) << m_strText1 << m_strText2 << m_strText3 << int32_t(m_nCount1) << int32_t(m_nCount2)
           << int32_t(m_nCount3) << int32_t(m_nCount4);
        return;
    }
    // The counts pass through 32-bit locals so that the stored width does not depend on int.
    int32_t kind = 0, count1 = 0, count2 = 0, count3 = 0, count4 = 0;
    ar >> kind >> m_strText1 >> m_strText2 >> m_strText3 >> count1 >> count2 >> count3 >> count4;
    m_nKind = kind;
    m_nCount1 = count1;
    m_nCount2 = count2;
    m_nCount3 = count3;
    m_nCount4 = count4;
}
