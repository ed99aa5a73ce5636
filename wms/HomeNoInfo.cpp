/*
 * Builds, archives and frees the number records of sorter chutes. A record owns its entries and
 * deletes them with itself, while MakeSorterTable appends new records to the caller's list without
 * emptying it first.
 */
#include "wms/HomeNoInfo.h"

#include <cstdint>

#include "fw/Archive.h"
#include "wms/HomeNo.h"

KX_IMPLEMENT_SERIAL(CHomeNoInfo, CObject, VERSIONABLE_SCHEMA | 2)

CHomeNoInfo::~CHomeNoInfo() { DeleteEntries(); }

void CHomeNoInfo::DeleteEntries() {
    while (!m_entries.IsEmpty()) delete m_entries.RemoveHead();
}

void CHomeNoInfo::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << int32_t(m_nVersion) << int32_t(m_nCount) << m_strHomeNo << m_strText;
        SerializeOwnedObList(ar, m_entries, RUNTIME_CLASS(CHomeNo));
        return;
    }
    if (ar.GetObjectSchema() < 2) return;
    int32_t version = 0;
    ar >> version;
    if (version > 1) {
        int32_t count = 0;
        ar >> count >> m_strHomeNo >> m_strText;
        m_nCount = count;
    }
    // This stands outside the version test because a schema 2 record of version 1 still carries
    // its entries, directly after the version word.
    SerializeOwnedObList(ar, m_entries, RUNTIME_CLASS(CHomeNo));
}

void CHomeNoInfo::MakeSorterTable(CObList& table) {
    for (int chute = 1; chute <= kSorterChutes; ++chute) {
        auto* info = new CHomeNoInfo;
        // Pads to two digits, so chute 7 becomes "07".
        info->m_strHomeNo = FormatString("%02d", chute);
        for (int i = 0; i < kEntriesPerChute; ++i) info->m_entries.AddTail(new CHomeNo("0000", 0));
        table.AddTail(info);
    }
}
