/*
 * Archives four texts without a version word, so both directions must keep the same order.
 */
#include "wms/LabelInfo.h"

#include "fw/Archive.h"

KX_IMPLEMENT_SERIAL(CLabelInfo, CObject, VERSIONABLE_SCHEMA | 1)

void CLabelInfo::Serialize(CArchive& ar) {
    if (ar.IsStoring()) ar << m_strText1 << m_strText2 << m_strText3 << m_strText4;
    else ar >> m_strText1 >> m_strText2 >> m_strText3 >> m_strText4;
}
