/*
 * Stores and loads six strings in one fixed order, which both branches must share for archives to
 * stay readable.
 */
#include "devices/loads/pallets/PalletInfo.h"

#include "fw/Archive.h"

KX_IMPLEMENT_SERIAL(CPalletInfo, CObject, VERSIONABLE_SCHEMA | 1)

void CPalletInfo::Serialize(CArchive& ar) {
    if (ar.IsStoring()) ar << m_strText1 << m_strText2 << m_strText3 << m_strText4 << m_strText5 << m_strText6;
    else ar >> m_strText1 >> m_strText2 >> m_strText3 >> m_strText4 >> m_strText5 >> m_strText6;
}
