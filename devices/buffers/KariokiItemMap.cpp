/*
 * Keeps owned item records by key inside a separate record object, and moves whole tables of such
 * maps through an archive. Writing sends out each map's record object. Reading fills a local map
 * first, claims each map and item record found in it, and only then wraps the maps and hands them
 * to the outer map, so an archive error leaves the outer map empty.
 */
#include "devices/buffers/KariokiItemMap.h"

#include <utility>
#include <vector>

#include "fw/Archive.h"
#include "fw/OwnedStringMap.h"
#include "fw/StringMapObject.h"

const CRuntimeClass CKariokiItemMap::classCKariokiItemMap = {"CKariokiItemMap", int(sizeof(CKariokiItemMap)), 0xFFFFu,
                                                             nullptr, &CObject::classCObject};
const CRuntimeClass* CKariokiItemMap::GetRuntimeClass() const { return RUNTIME_CLASS(CKariokiItemMap); }

CKariokiItemMap::CKariokiItemMap() : m_record(std::make_unique<CStringToObMapObject>()) {}

CKariokiItemMap::CKariokiItemMap(std::unique_ptr<CStringToObMapObject> read) : m_record(std::move(read)) {
    // A null argument gets a fresh record object, because the other methods use m_record without a
    // test.
    if (!m_record) m_record = std::make_unique<CStringToObMapObject>();
}

void SerializeItemMaps(CArchive& ar, CMapStringToOb& outer) {
    if (ar.IsStoring()) {
        // The outer map's own order, each item map as its record object.
        ar.WriteCount(uint32_t(outer.GetCount()));
        CString key;
        CObject* value = nullptr;
        for (POSITION p = outer.GetStartPosition(); p;) {
            outer.GetNextAssoc(p, key, value);
            ar << key;
            ar.WriteObject(value ? static_cast<CKariokiItemMap*>(value)->Record() : nullptr);
        }
        return;
    }
    // Emptied before the read starts, so old entries are gone even when the read throws.
    DeleteItemMaps(outer);
    CMapStringToOb read;
    // What this reader claimed: held nowhere else, so on an error it goes (maps do not own their
    // records, so each is deleted once).
    std::vector<CObject*> mine;
    // Only a successful claim enters the list, so an object reached twice is refused and the
    // cleanup below deletes it once.
    auto claim = [&ar, &mine](CObject* object) {
        if (!ar.ClaimObject(object)) return false;
        mine.push_back(object);
        return true;
    };
    try {
        SerializeStringToObMap(ar, read, &CStringToObMapObject::classCStringToObMapObject);
        CString key;
        CObject* value = nullptr;
        for (POSITION p = read.GetStartPosition(); p;) {
            read.GetNextAssoc(p, key, value);
            if (!value) continue;
            if (!claim(value)) CArchive::Throw(CArchiveException::badIndex, "an item map held twice");
            CMapStringToOb& items = static_cast<CStringToObMapObject*>(value)->m_map;
            CString item;
            CObject* record = nullptr;
            for (POSITION q = items.GetStartPosition(); q;) {
                items.GetNextAssoc(q, item, record);
                if (!record) continue;
                // Find casts to CJobRequestTypeInfo without a test, so the class has to be settled
                // here.
                if (!record->IsKindOf(RUNTIME_CLASS(CJobRequestTypeInfo)))
                    CArchive::Throw(CArchiveException::badClass, "an item map holds no item record");
                if (!claim(record)) CArchive::Throw(CArchiveException::badIndex, "an item record held twice");
            }
        }
    } catch (...) {
        for (CObject* object : mine) {
            ar.ReleaseClaim(object);
            delete object;
        }
        throw;
    }
    // From here the new item maps take over the records. This stays outside the try block, as the
    // cleanup there would delete objects that already have an owner.
    CString key;
    CObject* value = nullptr;
    for (POSITION p = read.GetStartPosition(); p;) {
        read.GetNextAssoc(p, key, value);
        if (value)
            outer.SetAt(key, new CKariokiItemMap(std::unique_ptr<CStringToObMapObject>(
                                 static_cast<CStringToObMapObject*>(value))));
    }
}

CJobRequestTypeInfo* CKariokiItemMap::Find(const CString& key) const {
    CObject* value = nullptr;
    return m_record->m_map.Lookup(key, value) ? static_cast<CJobRequestTypeInfo*>(value) : nullptr;
}

CJobRequestTypeInfo* CKariokiItemMap::FindOrAdd(const CString& key) {
    // A key held with a null value counts as missing, and SetAt then gives it a record.
    if (CJobRequestTypeInfo* info = Find(key)) return info;
    auto* info = new CJobRequestTypeInfo;
    m_record->m_map.SetAt(key, info);
    return info;
}

bool CKariokiItemMap::Remove(const CString& key) {
    CJobRequestTypeInfo* info = Find(key);
    if (!info) return false;
    m_record->m_map.RemoveKey(key);
    delete info;
    return true;
}

void CKariokiItemMap::Clear() { DeleteValuesAndRemoveAll(m_record->m_map); }

void DeleteItemMaps(CMapStringToOb& outer) { DeleteValuesAndRemoveAll(outer); }

void DropEmptyEntries(CMapStringToOb& map) {
    // The keys are gathered first and removed after the walk, since removing an entry could upset
    // the position the walk stands on.
    CStringList empty;
    CString key;
    CObject* value = nullptr;
    for (POSITION p = map.GetStartPosition(); p;) {
        map.GetNextAssoc(p, key, value);
        if (!value) empty.AddTail(key);
    }
    for (const CString& k : empty) map.RemoveKey(k);
}
