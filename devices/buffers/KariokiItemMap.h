#pragma once
// The inner maps of the temporary-placement area's request and return tables: item key to its
// CJobRequestTypeInfo, owned. In the archive it is the old framework's string-to-object map
// (class name "CMapStringToOb", schema 0): the count, then per entry the key and the record.
#include "devices/buffers/JobRequestTypeInfo.h"
#include "fw/StringMap.h"

class CKariokiItemMap : public CObject {
    KX_DECLARE_SERIAL(CKariokiItemMap)
public:
    CKariokiItemMap() = default;
    ~CKariokiItemMap() override { Clear(); }
    CKariokiItemMap(const CKariokiItemMap&) = delete;
    CKariokiItemMap& operator=(const CKariokiItemMap&) = delete;

    void Serialize(CArchive& ar) override;

    // The record of the key, or null.
    CJobRequestTypeInfo* Find(const CString& key) const;
    // The record of the key, made (with no bits and no count) when missing.
    CJobRequestTypeInfo* FindOrAdd(const CString& key);
    bool Remove(const CString& key);
    void Clear();
    CMapStringToOb& Map() { return m_map; }

private:
    CMapStringToOb m_map;
};

// Removes the entries without a value (a damaged archive may name none); the tables expect one.
void DropEmptyEntries(CMapStringToOb& map);
// Deletes every inner map of an outer map (load key to CKariokiItemMap) and empties it.
void DeleteItemMaps(CMapStringToOb& outer);
