/*
 * Stores and loads an ellipse entry, with one field order serving both directions.
 */
#include "gfx/EllipseListEntry.h"

#include "fw/Archive.h"
#include "gfx/DXFLineStyle.h"

KX_IMPLEMENT_SERIAL(CEllipseListEntry, CObject, VERSIONABLE_SCHEMA | 1)

void CEllipseListEntry::Serialize(CArchive& ar) {
    int32_t version = 4;
    if (ar.IsStoring()) {
        ar << version << m_fStartAngle << m_fEndAngle << m_fRatio;
    } else {
        // The version read is handed on to SerializeDXFLineStyle; m_nVersion takes no part in
        // either direction.
        version = ReadDXFEntityVersion(ar, m_nColor);
        ar >> m_fStartAngle >> m_fEndAngle >> m_fRatio;
    }
    m_vCenter.Serialize(ar);
    m_vMajorAxis.Serialize(ar);
    SerializeDXFLineStyle(ar, version, m_strLineType, m_nLineType, m_nColor);
}
