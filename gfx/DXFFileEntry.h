#pragma once
// The DXF reader's workspace kept beside every drawing record. Only files of its version 1 carry
// anything: six object lists, read and kept (owned) but not used.
#include "fw/List.h"
#include "fw/Object.h"

class CDXFFileEntry : public CObject {
    KX_DECLARE_SERIAL(CDXFFileEntry)
public:
    CDXFFileEntry() = default;
    ~CDXFFileEntry() override;
    CDXFFileEntry(const CDXFFileEntry&) = delete;
    CDXFFileEntry& operator=(const CDXFFileEntry&) = delete;

    // int version (2) and nothing else; a version-1 record is followed by the six object lists.
    void Serialize(CArchive& ar) override;
    // Deletes the records held in the lists and empties them.
    void ClearLists();

    CObList m_listObjects[6];
    int m_nVersion = 2;
};
