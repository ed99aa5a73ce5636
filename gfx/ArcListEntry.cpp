/*
 * Saves and loads an arc, with the centre and line style handled by shared calls for both
 * directions.
 */
#include "gfx/ArcListEntry.h"

#include "fw/Archive.h"
#include "gfx/DXFLineStyle.h"

KX_IMPLEMENT_SERIAL(CArcListEntry, CObject, VERSIONABLE_SCHEMA | 1)

void CArcListEntry::Serialize(CArchive& ar) {
    int32_t version = 4;
    if (ar.IsStoring()) {
        ar << version << m_fStartAngle << m_fEndAngle << m_fRadius;
    } else {
        // The archive's version replaces 4, because SerializeDXFLineStyle below is told which
        // layout it is reading.
        version = ReadDXFEntityVersion(ar, m_nColor);
        ar >> m_fStartAngle >> m_fEndAngle >> m_fRadius;
    }
    m_vCenter.Serialize(ar);
    SerializeDXFLineStyle(ar, version, m_strLineType, m_nLineType, m_nColor);
}
