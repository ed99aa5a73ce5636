/*
 * Saves and loads a point as a version and three floats, in the same order both ways.
 */
#include "gfx/Vertex.h"

#include "fw/Archive.h"

KX_IMPLEMENT_SERIAL(CVertex, CObject, VERSIONABLE_SCHEMA | 1)

void CVertex::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << int32_t(1) << m_fX << m_fY << m_fZ;
    } else {
        int32_t version;
        ar >> version >> m_fX >> m_fY >> m_fZ;
    }
}
