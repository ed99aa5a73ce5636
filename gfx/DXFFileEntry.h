#pragma once
// The reader's workspace of an imported drawing, one beside every drawing data record. Only its
// model-file record is kept here so far: the current record is the version alone; records of
// version 1 carry six object lists, which are read and kept unused.
#include "fw/List.h"
#include "fw/Object.h"

class CDXFFileEntry : public CObject {
    KX_DECLARE_SERIAL(CDXFFileEntry)
public:
    CDXFFileEntry() = default;
    ~CDXFFileEntry() override;
    CDXFFileEntry(const CDXFFileEntry&) = delete;
    CDXFFileEntry& operator=(const CDXFFileEntry&) = delete;

    void Serialize(CArchive& ar) override;
    // Deletes the records held in the lists and empties them.
    void ClearLists();

    int m_nVersion = 2;
    CObList m_aLegacyLists[6];
};
