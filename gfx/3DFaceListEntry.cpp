/*
 * Saves and loads a drawing's face with the corners it owns; loading accepts the older layout as
 * well as the current one, which is the only one written.
 */
#include "gfx/3DFaceListEntry.h"

#include "fw/Archive.h"
#include "gfx/DXFLineStyle.h"

KX_IMPLEMENT_SERIAL(C3DFaceListEntry, CObject, VERSIONABLE_SCHEMA | 1)

C3DFaceListEntry::~C3DFaceListEntry() {
    for (CVertex* v : m_listVertices) delete v;
}

void C3DFaceListEntry::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << int32_t(2) << int32_t(m_nReserved) << m_strExtra2 << m_strExtra1 << m_nColor;
    } else {
        int32_t version, reserved;
        // Extra 2 is read before the version test because both layouts have it here.
        ar >> version >> reserved >> m_strExtra2;
        m_nReserved = reserved;
        if (version < 2) {
            // In version 1 the colour comes before extra 1, in version 2 after it, so the two
            // branches read in opposite order.
            m_nColor = ReadDXFColorFloats(ar);
            ar >> m_strExtra1;
        } else {
            ar >> m_strExtra1 >> m_nColor;
        }
    }
    SerializeOwnedObList(ar, m_listVertices);
}
