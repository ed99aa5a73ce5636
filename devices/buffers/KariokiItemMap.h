#pragma once
// The inner maps of the temporary-placement area's request and return tables: item key to its
// CJobRequestTypeInfo, owned. In the archive each is the old framework's string-to-object map
// (class name "CMapStringToOb", schema 0: the count, then per entry the key and the record), the
// one map class the program reads under that name; the item map owns the record object it writes
// and reads, so its address stays the same for the archive.
#include <memory>

#include "devices/buffers/JobRequestTypeInfo.h"
#include "fw/StringMap.h"
#include "fw/StringToObMapObject.h"

class CArchive;

class CKariokiItemMap : public CObject {
    KX_DECLARE_DYNAMIC(CKariokiItemMap)
public:
    CKariokiItemMap();
    // Takes over a map object read from an archive, whose values are the item records.
    explicit CKariokiItemMap(std::unique_ptr<CStringToObMapObject> read);
    ~CKariokiItemMap() override { Clear(); }
    CKariokiItemMap(const CKariokiItemMap&) = delete;
    CKariokiItemMap& operator=(const CKariokiItemMap&) = delete;

    // The record of the key, or null.
    CJobRequestTypeInfo* Find(const CString& key) const;
    // The record of the key, made (with no bits and no count) when missing.
    CJobRequestTypeInfo* FindOrAdd(const CString& key);
    bool Remove(const CString& key);
    void Clear();
    CMapStringToOb& Map() { return m_record->m_map; }
    // The object the archive writes for this map.
    CStringToObMapObject* Record() const { return m_record.get(); }

private:
    std::unique_ptr<CStringToObMapObject> m_record;
};

// A table's map of load key to item map in the archive: the count, then per entry the key and the
// item map as a string-to-object map object. Writing keeps the map; reading replaces it (the item
// maps read are owned by it) and refuses a record whose entries are no item records or are held
// twice; on an archive error nothing read is kept.
void SerializeItemMaps(CArchive& ar, CMapStringToOb& outer);
// Removes the entries without a value (a damaged archive may name none); the tables expect one.
void DropEmptyEntries(CMapStringToOb& map);
// Deletes every inner map of an outer map (load key to CKariokiItemMap) and empties it.
void DeleteItemMaps(CMapStringToOb& outer);
