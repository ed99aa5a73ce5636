#include "wms/TrackInfoDB.h"

#include "core/doc/KorvexDoc.h"

#include "fw/Archive.h"

KX_IMPLEMENT_SERIAL(CTrackInfoDB, CDocumentData, VERSIONABLE_SCHEMA | 1)

void CTrackInfoDB::Clear() {
    while (!m_listEntries.IsEmpty()) delete m_listEntries.RemoveHead();
}

void CTrackInfoDB::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << int32_t(1);
    } else {
        int32_t version;
        ar >> version;
    }
    SerializeOwnedObList(ar, m_listEntries);
}

CTrackInfoDB* CKorvexDoc::GetTrackInfoDB() const { return static_cast<CTrackInfoDB*>(m_pTrackInfoDB); }
