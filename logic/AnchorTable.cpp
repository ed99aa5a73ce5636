/*
 * Reads and writes destination-table entries, singly or as an owned array: SerializeAnchorTables
 * fills an array with heap objects, AppendAnchorTableCopies gives another holder its own set, and
 * DeleteAnchorTables frees either.
 */
#include "logic/AnchorTable.h"

#include "fw/Archive.h"

KX_IMPLEMENT_SERIAL(CAnchorTable, CObject, VERSIONABLE_SCHEMA | 1)

const char* const kAnchorTerminalText = "終端";

void CAnchorTable::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << int32_t(m_nVersion) << m_strDestination << m_strKey << int32_t(m_bTerminal);
        return;
    }
    int32_t version = 0, terminal = 0;
    ar >> version >> m_strDestination >> m_strKey >> terminal;
    m_bTerminal = terminal;
}

void SerializeAnchorTables(CArchive& ar, CObArray& entries) {
    if (ar.IsStoring()) {
        SerializeObArray(ar, entries);
        return;
    }
    uint32_t n = ar.ReadCount();
    ar.CheckCount(n, 2);
    while (n--) {
        auto* entry = ar.ReadObjectOf<CAnchorTable>();
        if (!entry) continue;
        // DeleteAnchorTables deletes every pointer it finds, so an object referenced twice in an
        // archive would be freed twice; it is refused before it enters the array.
        if (!ar.ClaimObject(entry)) CArchive::Throw(CArchiveException::badIndex, "object owned twice");
        entries.Add(entry);
    }
}

void AppendAnchorTableCopies(const CObArray& from, CObArray& to) {
    for (CObject* o : from) {
        auto* entry = static_cast<CAnchorTable*>(o);
        to.Add(new CAnchorTable(entry->m_strKey, entry->m_strDestination, entry->m_bTerminal));
    }
}

void DeleteAnchorTables(CObArray& entries) {
    for (CObject* o : entries) delete o;
    entries.RemoveAll();
}
