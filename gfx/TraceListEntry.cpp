/*
 * Saves and loads a trace; an entry read with colour floats holds the converted code afterwards
 * and, as storing writes a literal 2, goes back out in the newer form.
 */
#include "gfx/TraceListEntry.h"

#include "fw/Archive.h"
#include "gfx/DXFLineStyle.h"

KX_IMPLEMENT_SERIAL(CTraceListEntry, CObject, VERSIONABLE_SCHEMA | 1)

CTraceListEntry::~CTraceListEntry() {
    for (CVertex* v : m_listVertices) delete v;
}

void CTraceListEntry::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << int32_t(2) << m_nColor;
    } else {
        int32_t version;
        ar >> version;
        if (version < 2) {
            m_nColor = ReadDXFColorFloats(ar);
        } else {
            ar >> m_nColor;
        }
    }
    SerializeOwnedObList(ar, m_listVertices);
}
