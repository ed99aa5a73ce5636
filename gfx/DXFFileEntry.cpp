/*
 * Frees and stores the reader's workspace; the code pairs are working data that storing leaves
 * out.
 */
#include "gfx/DXFFileEntry.h"

#include "fw/Archive.h"

KX_IMPLEMENT_SERIAL(CDXFFileEntry, CObject, VERSIONABLE_SCHEMA | 1)

CDXFFileEntry::~CDXFFileEntry() { ClearLists(); }

void CDXFFileEntry::ClearLists() {
    for (CListT<CDXFCodePair*>& list : m_listPairLists) {
        for (CDXFCodePair* pair : list) delete pair;
        list.RemoveAll();
    }
    for (CObList& list : m_listObjects)
        while (!list.IsEmpty()) delete list.RemoveHead();
}

void CDXFFileEntry::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << int32_t(2);
        return;
    }
    int32_t version;
    ar >> version;
    // A record of another version ends here; reading lists would eat into the data after it.
    if (version == 1)
        for (CObList& list : m_listObjects) SerializeOwnedObList(ar, list);
}
