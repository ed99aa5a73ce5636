/*
 * Owns and streams the entities of one drawing group. The destructor deletes what the six lists
 * point to, so an entity may be in only one list, and only once.
 */
#include "gfx/PolygonListEntry.h"

#include "fw/Archive.h"

KX_IMPLEMENT_SERIAL(CPolygonListEntry, CObject, VERSIONABLE_SCHEMA | 1)

namespace {
template <class T>
void DeleteAll(CListT<T*>& list) {
    for (T* e : list) delete e;
    list.RemoveAll();
}
} // namespace

CPolygonListEntry::~CPolygonListEntry() {
    DeleteAll(m_listLines);
    DeleteAll(m_listPolylines);
    DeleteAll(m_list3DFaces);
    DeleteAll(m_listArcs);
    DeleteAll(m_listTraces);
    DeleteAll(m_listEllipses);
}

bool CPolygonListEntry::IsEmpty() const {
    return m_listLines.IsEmpty() && m_listPolylines.IsEmpty() && m_list3DFaces.IsEmpty() &&
           m_listArcs.IsEmpty() && m_listTraces.IsEmpty() && m_listEllipses.IsEmpty();
}

void CPolygonListEntry::Serialize(CArchive& ar) {
    int32_t version = 2;
    if (ar.IsStoring()) ar << version;
    else ar >> version;
    // A version 1 stream goes straight on to the 3D faces, so reading traces and ellipses there
    // would misplace everything after them. Storing writes version 2 and so always takes this
    // branch.
    if (version >= 2) {
        SerializeOwnedObList(ar, m_listTraces);
        SerializeOwnedObList(ar, m_listEllipses);
    }
    SerializeOwnedObList(ar, m_list3DFaces);
    SerializeOwnedObList(ar, m_listArcs);
    SerializeOwnedObList(ar, m_listLines);
    SerializeOwnedObList(ar, m_listPolylines);
}
