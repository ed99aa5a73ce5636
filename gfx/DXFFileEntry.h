#pragma once
// The DXF reader's workspace kept beside every drawing record: six lists of group-code pairs, the
// fifth of which (m_listPairs) receives the pairs of the last read until ClearLists, and six
// object lists that only records of version 1 fill (read and kept, owned, not used).
#include "fw/BlockPool.h"
#include "fw/List.h"
#include "fw/Object.h"
#include "gfx/DXFCodePair.h"

class CDXFFileEntry : public CObject {
    KX_DECLARE_SERIAL(CDXFFileEntry)
public:
    // Every element holds one: they are kept together with the elements (fw/BlockPool.h), so that
    // reading a large model does not make each one on the ordinary heap.
    KX_POOLED_ALLOCATION()

    CDXFFileEntry() = default;
    ~CDXFFileEntry() override;
    CDXFFileEntry(const CDXFFileEntry&) = delete;
    CDXFFileEntry& operator=(const CDXFFileEntry&) = delete;

    // int version (2) and nothing else; a version-1 record is followed by the six object lists.
    void Serialize(CArchive& ar) override;
    // Deletes the records held in all twelve lists and empties them.
    void ClearLists();

    CListT<CDXFCodePair*> m_listPairLists[6];
    CListT<CDXFCodePair*>& m_listPairs = m_listPairLists[4];
    CObList m_listObjects[6];
    int m_nVersion = 2;
};
