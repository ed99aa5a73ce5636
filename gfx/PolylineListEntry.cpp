/*
 * Owns a polyline's vertices, deleting them with the entry, and streams them between version and
 * style; loading must read in exactly the order storing wrote.
 */
#include "gfx/PolylineListEntry.h"

#include "fw/Archive.h"
#include "gfx/DXFLineStyle.h"

KX_IMPLEMENT_SERIAL(CPolylineListEntry, CObject, VERSIONABLE_SCHEMA | 1)

CPolylineListEntry::~CPolylineListEntry() {
    for (CVertex* v : m_listVertices) delete v;
}

void CPolylineListEntry::Serialize(CArchive& ar) {
    int32_t version = 4;
    if (ar.IsStoring()) ar << version;
    else version = ReadDXFEntityVersion(ar, m_nColor);
    SerializeOwnedObList(ar, m_listVertices);
    SerializeDXFLineStyle(ar, version, m_strLineType, m_nLineType, m_nColor);
}
