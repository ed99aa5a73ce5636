/*
 * Archives two texts; storing and loading must keep the same order, second first.
 */
#include "wms/ShkaLabel.h"

#include "fw/Archive.h"

KX_IMPLEMENT_SERIAL(CShkaLabel, CObject, VERSIONABLE_SCHEMA | 1)

void CShkaLabel::Serialize(CArchive& ar) {
    if (ar.IsStoring()) ar << m_strText2 << m_strText1;
    else ar >> m_strText2 >> m_strText1;
}
