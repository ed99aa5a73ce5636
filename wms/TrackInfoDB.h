#pragma once
// The model's ship schedule: entries in ascending ship time (owned). Written into the model file.
#include "fw/List.h"
#include "core/doc/DocumentData.h"
#include "fw/Object.h"

class CKorvexDoc;

class CTrackInfoDB : public CDocumentData {
    KX_DECLARE_SERIAL(CTrackInfoDB)
public:
    CTrackInfoDB() = default;
    ~CTrackInfoDB() override { Clear(); }
    CTrackInfoDB(const CTrackInfoDB&) = delete;
    CTrackInfoDB& operator=(const CTrackInfoDB&) = delete;

    // Format version (1), then the entry list; reading skips the version and appends the entries.
    void Serialize(CArchive& ar) override;

    void SetDocument(CKorvexDoc* doc) override { m_pDocument = doc; }
    void OnModelReset() override { Clear(); }
    // Deletes every entry.
    void Clear();
    int GetEntryCount() const { return m_listEntries.GetCount(); }

private:
    CKorvexDoc* m_pDocument = nullptr;
    CObList m_listEntries{10};
    int m_nVersion = 1;
};
