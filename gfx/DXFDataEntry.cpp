/*
 * Keeps one imported drawing's record: its fixed fields and the entity groups it owns. The
 * destructor, Reset and DeleteGroups free the groups; Serialize handles them last, after the
 * fields.
 */
#include "gfx/DXFDataEntry.h"

#include "fw/Archive.h"

KX_IMPLEMENT_SERIAL(CDXFDataEntry, CObject, VERSIONABLE_SCHEMA | 1)

CDXFDataEntry::~CDXFDataEntry() { DeleteGroups(); }

void CDXFDataEntry::DeleteGroups() {
    for (CPolygonListEntry* group : m_listGroups) delete group;
    m_listGroups.RemoveAll();
}

void CDXFDataEntry::Reset() {
    m_nVersion = 1;
    m_strFileName = "";
    m_bShow = 0;
    m_bShowBefore = 0;
    m_fScale1 = m_fScale2 = m_fScale3 = m_fScale4 = 1.0f;
    DeleteGroups();
}

void CDXFDataEntry::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << int32_t(1) << int32_t(m_bShow) << m_fScale1 << m_fScale2 << m_fScale3 << m_fScale4 << m_strFileName;
    } else {
        int32_t version;
        // The version goes to a local, so m_nVersion keeps its value.
        ar >> version >> m_bShow >> m_fScale1 >> m_fScale2 >> m_fScale3 >> m_fScale4 >> m_strFileName;
    }
    SerializeOwnedObList(ar, m_listGroups);
}
