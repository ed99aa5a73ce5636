/*
 * Streams one line entity as version, start, end and style; on loading, ReadDXFEntityVersion
 * supplies the version that the style call then receives.
 */
#include "gfx/LineListEntry.h"

#include "fw/Archive.h"
#include "gfx/DXFLineStyle.h"

KX_IMPLEMENT_SERIAL(CLineListEntry, CObject, VERSIONABLE_SCHEMA | 1)

void CLineListEntry::Serialize(CArchive& ar) {
    int32_t version = 4;
    if (ar.IsStoring()) ar << version;
    else version = ReadDXFEntityVersion(ar, m_nColor);
    m_vStart.Serialize(ar);
    m_vEnd.Serialize(ar);
    SerializeDXFLineStyle(ar, version, m_strLineType, m_nLineType, m_nColor);
}
