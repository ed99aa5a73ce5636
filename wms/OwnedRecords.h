#pragma once
// Records that a data store owns, read from the model file: the first time a store meets an
// object it must be free to take (not an element, not a record that another owner holds).
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "fw/Archive.h"
#include "fw/StringMap.h"

inline CObject* ReadStoreRecord(CArchive& ar, std::unordered_set<const CObject*>& mine) {
    CObject* obj = ar.ReadObject(nullptr);
    if (obj && !mine.count(obj)) {
        if (!ar.ClaimObject(obj)) CArchive::Throw(CArchiveException::badIndex, "data record owned twice");
        mine.insert(obj);
    }
    return obj;
}

// Count, then per entry the key and the record; a key stored twice is an archive error. The
// entries are entered last first: each bucket then lists them in the order they were written (the
// newest first), so the map saves again into the same bytes. Entries read before a damaged one
// stay in the map.
inline void ReadStoreMap(CArchive& ar, CMapStringToOb& map, std::unordered_set<const CObject*>& mine) {
    std::vector<std::pair<CString, CObject*>> read;
    std::unordered_set<std::string> keys;
    auto enter = [&map, &read] {
        for (auto it = read.rbegin(); it != read.rend(); ++it) map.SetAt(it->first, it->second);
    };
    try {
        uint32_t n = ar.ReadCount();
        ar.CheckCount(n, 3);
        while (n--) {
            CString key = ar.ReadString();
            if (map.Contains(key) || !keys.insert(key.str()).second)
                CArchive::Throw(CArchiveException::badCount, "key stored twice");
            CObject* record = ReadStoreRecord(ar, mine);
            read.emplace_back(key, record);
        }
    } catch (...) {
        enter();
        throw;
    }
    enter();
}

// Deletes the map's records once each (deleted collects them) and empties the map.
inline void DeleteStoreMap(CMapStringToOb& map, std::unordered_set<const CObject*>& deleted) {
    CString key;
    CObject* value = nullptr;
    for (POSITION p = map.GetStartPosition(); p;) {
        map.GetNextAssoc(p, key, value);
        if (value && deleted.insert(value).second) delete value;
    }
    map.RemoveAll();
}

// Count, then per entry the key and a record of class expected (or derived) that the map takes
// over. A missing record, one of another class, one that another owner holds already or a key
// stored twice is an archive error; what was read before stays in the map.
inline void ReadOwnedRecordMap(CArchive& ar, CMapStringToOb& map, const CRuntimeClass* expected) {
    uint32_t n = ar.ReadCount();
    ar.CheckCount(n, 3);
    while (n--) {
        CString key = ar.ReadString();
        CObject* obj = ar.ReadObject(expected);
        if (!obj) CArchive::Throw(CArchiveException::badIndex, "missing data record");
        if (!ar.ClaimObject(obj)) CArchive::Throw(CArchiveException::badIndex, "data record owned twice");
        if (map.Contains(key)) {
            delete obj;
            CArchive::Throw(CArchiveException::badCount, "key stored twice");
        }
        map.SetAt(key, obj);
    }
}
