/*
 * Keeps a list of texts for each key and owns the list objects behind the map. Add and Serialize
 * are the two places that put lists in, and both store CStringListObject, which is what lets Find
 * cast without a check. The map holds bare pointers, so each path that drops an entry also deletes
 * its list.
 */
#include "logic/jobs/StringToStringListJMTable.h"

#include <cstdint>

#include "fw/Archive.h"
#include "fw/OwnedStringMap.h"
#include "fw/StringMapObject.h"

KX_IMPLEMENT_SERIAL(CStringToStringListJMTable, CObject, VERSIONABLE_SCHEMA | 1)

CStringToStringListJMTable::~CStringToStringListJMTable() { RemoveAll(); }

CStringListObject* CStringToStringListJMTable::Find(const char* key) const {
    CObject* list = nullptr;
    return m_map.Lookup(key, list) ? static_cast<CStringListObject*>(list) : nullptr;
}

// The pointer handed out leads into the table's own list and is good only until that key is
// removed or the table is cleared. For an absent key, list is left untouched.
BOOL CStringToStringListJMTable::Lookup(const char* key, CStringList*& list) {
    CStringListObject* found = Find(key);
    if (!found) return FALSE;
    list = &found->m_texts;
    return TRUE;
}

BOOL CStringToStringListJMTable::RemoveKey(const char* key) {
    CStringListObject* found = Find(key);
    if (!found) return FALSE;
    // The entry goes first so that the map never holds a pointer to a deleted list.
    m_map.RemoveKey(key);
    delete found;
    return TRUE;
}

BOOL CStringToStringListJMTable::RemoveValue(const char* key, CString value) {
    CStringListObject* found = Find(key);
    if (!found || !found->m_texts.RemoveValue(value)) return FALSE;
    // With "x" as the only text under "A", removing "x" also removes "A", so a later Lookup of "A"
    // answers FALSE.
    if (found->m_texts.IsEmpty()) RemoveKey(key);
    return TRUE;
}

void CStringToStringListJMTable::Add(const char* key, CString value) {
    CStringListObject* found = Find(key);
    if (!found) {
        found = new CStringListObject;
        m_map.SetAt(key, found);
    }
    found->m_texts.AddTail(value);
}

BOOL CStringToStringListJMTable::AddUnique(const char* key, CString value) {
    CStringListObject* found = Find(key);
    if (found && found->m_texts.Find(value)) return FALSE;
    Add(key, value);
    return TRUE;
}

void CStringToStringListJMTable::RemoveAll() { DeleteValuesAndRemoveAll(m_map); }

void CStringToStringListJMTable::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << int32_t(m_nVersion);
        SerializeStringToObMap(ar, m_map);
        return;
    }
    // The version is read to keep the archive in step; it selects nothing and is not stored.
    int32_t version = 0;
    ar >> version;
    // Emptying the table first means that a key found during the loop below was loaded from this
    // same archive.
    RemoveAll();
    uint32_t n = ar.ReadCount();
    ar.CheckCount(n, 3);
    while (n--) {
        const CString key = ar.ReadString();
        CObject* list = ar.ReadObject(RUNTIME_CLASS(CStringListObject));
        // A null entry or a list another owner took already is a damaged archive; a key met twice
        // keeps its last list.
        if (!list || !ar.ClaimObject(list))
            CArchive::Throw(CArchiveException::badIndex, "text table entry without a list of its own");
        // SetAt replaces only the pointer, so the earlier list must be deleted here or it would be
        // lost.
        if (CStringListObject* old = Find(key)) delete old;
        m_map.SetAt(key, list);
    }
}
