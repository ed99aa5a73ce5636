#pragma once
// CShkoDataInfo: the automated-warehouse host's retrieval entries (CShkoDataListEntry, owned),
// each in exactly one of three lists: pending (allocated, waiting for its crane work), transient
// (while its crane work is issued) and sent (its crane work was issued).
#include "fw/List.h"
#include "fw/Object.h"

class CShkoDataInfo : public CObject {
    KX_DECLARE_SERIAL(CShkoDataInfo)
public:
    CShkoDataInfo() = default;
    ~CShkoDataInfo() override { DeleteAll(); }
    CShkoDataInfo(const CShkoDataInfo&) = delete;
    CShkoDataInfo& operator=(const CShkoDataInfo&) = delete;

    // Transient list, sent list, pending list.
    void Serialize(CArchive& ar) override;
    void DeleteAll();

    CObList m_pending{10};
    CObList m_transient{10};
    CObList m_sent{10};
};
