/*
 * Remembers request bits in two maps: one record per load, and per load an item map with one
 * record per item. The add methods create what is missing and set bits, the query methods test
 * them, and the remove methods delete records. The two maps are independent, so dropping a load's
 * own record leaves its item records in place until RemoveLoadItems or Clear.
 */
#include "devices/buffers/KariokiJobRequestTable.h"

#include <cstdint>

#include "devices/buffers/KariokiItemMap.h"
#include "fw/Archive.h"
#include "fw/ArchiveReads.h"
#include "fw/StringMapObject.h"

KX_IMPLEMENT_SERIAL(CKariokiJobRequestTable, CObject, VERSIONABLE_SCHEMA | 1)

namespace {
CKariokiItemMap* FindItems(const CMapStringToOb& map, const CString& loadKey) {
    CObject* value = nullptr;
    return map.Lookup(loadKey, value) ? static_cast<CKariokiItemMap*>(value) : nullptr;
}

// Reads a map of objects of the class; on an archive error the objects read so far are deleted.
void ReadOwnedMap(CArchive& ar, CMapStringToOb& map, const CRuntimeClass* cls) {
    // DeleteItemMaps deletes the values as plain objects, so it serves the load map too, whose
    // values are records and not item maps.
    DeleteItemMaps(map);
    try {
        SerializeStringToObMap(ar, map, cls);
        DropEmptyEntries(map);
    } catch (...) {
        DeleteItemMaps(map);
        throw;
    }
}
} // namespace

CJobRequestTypeInfo* CKariokiJobRequestTable::FindLoad(const CString& loadKey) const {
    CObject* value = nullptr;
    return m_LoadRequests.Lookup(loadKey, value) ? static_cast<CJobRequestTypeInfo*>(value) : nullptr;
}

int CKariokiJobRequestTable::GetLoadBits(const CString& loadKey) const {
    CJobRequestTypeInfo* info = FindLoad(loadKey);
    return info ? info->m_nBits : 0;
}

int CKariokiJobRequestTable::AddLoadRequest(const CString& loadKey, int bits) {
    CJobRequestTypeInfo* info = FindLoad(loadKey);
    // One shared bit blocks the whole call: with 0x20 recorded, adding 0x30 changes nothing, while
    // adding 0x08 gives 0x28.
    if (!info) m_LoadRequests.SetAt(loadKey, new CJobRequestTypeInfo(bits));
    else if ((info->m_nBits & bits) == 0) info->m_nBits |= bits;
    return 0;
}

int CKariokiJobRequestTable::ClearLoadRequest(const CString& loadKey, int bits) {
    CJobRequestTypeInfo* info = FindLoad(loadKey);
    if (!info) return 0;
    // The record stays even when no bits are left, so the load still counts in GetLoadCount; 1
    // tells that a record exists, not that a bit was set.
    info->m_nBits &= ~bits;
    return 1;
}

BOOL CKariokiJobRequestTable::HasLoadRequest(const CString& loadKey, int bits) {
    CJobRequestTypeInfo* info = FindLoad(loadKey);
    return info && (info->m_nBits & bits) != 0 ? TRUE : FALSE;
}

int CKariokiJobRequestTable::AddItemRequest(const CString& itemKey, const CString& loadKey, int bits) {
    CKariokiItemMap* items = FindItems(m_ItemRequests, loadKey);
    if (!items) {
        items = new CKariokiItemMap;
        m_ItemRequests.SetAt(loadKey, items);
    }
    // The item map and the record are made before the test, so a new pair starts with no bits and
    // takes the request.
    CJobRequestTypeInfo* info = items->FindOrAdd(itemKey);
    if (info->m_nBits & bits) return 0;
    info->m_nBits |= bits;
    return 1;
}

BOOL CKariokiJobRequestTable::HasItemRequest(const CString& itemKey, const CString& loadKey, int bits) {
    CKariokiItemMap* items = FindItems(m_ItemRequests, loadKey);
    CJobRequestTypeInfo* info = items ? items->Find(itemKey) : nullptr;
    return info && (info->m_nBits & bits) != 0 ? TRUE : FALSE;
}

int CKariokiJobRequestTable::RemoveLoad(const CString& loadKey) {
    CJobRequestTypeInfo* info = FindLoad(loadKey);
    if (!info) return 0;
    m_LoadRequests.RemoveKey(loadKey);
    delete info;
    return 1;
}

int CKariokiJobRequestTable::RemoveItem(const CString& itemKey, const CString& loadKey) {
    CKariokiItemMap* items = FindItems(m_ItemRequests, loadKey);
    // Taking out the last item leaves an empty item map under the load key, which GetItemLoadCount
    // still counts.
    return items && items->Remove(itemKey) ? 1 : 0;
}

int CKariokiJobRequestTable::RemoveLoadItems(const CString& loadKey) {
    CKariokiItemMap* items = FindItems(m_ItemRequests, loadKey);
    if (!items) return 0;
    m_ItemRequests.RemoveKey(loadKey);
    delete items;
    return 1;
}

void CKariokiJobRequestTable::Clear() {
    DeleteItemMaps(m_LoadRequests);
    DeleteItemMaps(m_ItemRequests);
}

void CKariokiJobRequestTable::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << int32_t(m_nTableVersion);
        SerializeStringToObMap(ar, m_LoadRequests);
        SerializeItemMaps(ar, m_ItemRequests);
        return;
    }
    // The version is read to move past it; its value is not used.
    ReadRecordInt(ar);
    Clear();
    ReadOwnedMap(ar, m_LoadRequests, RUNTIME_CLASS(CJobRequestTypeInfo));
    try {
        SerializeItemMaps(ar, m_ItemRequests);
    } catch (...) {
        // The load map is complete by now, so it is emptied as well: a failed read leaves no loads
        // without their items.
        Clear();
        throw;
    }
}
