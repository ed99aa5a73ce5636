#include "gfx/DXFDataEntry.h"

#include "fw/Archive.h"

KX_IMPLEMENT_SERIAL(CDXFDataEntry, CObject, VERSIONABLE_SCHEMA | 1)

CDXFDataEntry::~CDXFDataEntry() {
    for (CObject* o : m_listGroups) delete o;
    m_listGroups.RemoveAll();
}

void CDXFDataEntry::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << int32_t(m_nVersion) << int32_t(m_bShow) << m_fScale1 << m_fScale2 << m_fScale3 << m_fScale4
           << m_strFileName;
    } else {
        int32_t version = 0, show = 0;
        ar >> version >> show >> m_fScale1 >> m_fScale2 >> m_fScale3 >> m_fScale4 >> m_strFileName;
        m_bShow = show;
    }
    SerializeObList(ar, m_listGroups);
}
