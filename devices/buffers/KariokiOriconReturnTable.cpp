/*
 * Counts outstanding pieces per load and item, and tells when a load has none left to wait for.
 * AddCount raises a count and marks the record open, SubtractCount lowers it and marks it done at
 * zero, and IsComplete looks at the marks alone. The mark lives in m_nBits: 0 is open, 1 is done.
 */
#include "devices/buffers/KariokiOriconReturnTable.h"

#include <cstdint>

#include "devices/buffers/KariokiItemMap.h"
#include "fw/Archive.h"
#include "fw/ArchiveReads.h"
#include "fw/StringMapObject.h"

KX_IMPLEMENT_SERIAL(CKariokiOriconReturnTable, CObject, VERSIONABLE_SCHEMA | 1)

namespace {
CKariokiItemMap* FindItems(const CMapStringToOb& map, const CString& loadKey) {
    CObject* value = nullptr;
    return map.Lookup(loadKey, value) ? static_cast<CKariokiItemMap*>(value) : nullptr;
}
} // namespace

void CKariokiOriconReturnTable::AddCount(const CString& loadKey, const CString& itemKey, int n) {
    CKariokiItemMap* items = FindItems(m_ReturnMap, loadKey);
    if (!items) {
        items = new CKariokiItemMap;
        m_ReturnMap.SetAt(loadKey, items);
    }
    CJobRequestTypeInfo* info = items->FindOrAdd(itemKey);
    // Adding reopens a record that was already done, so a completed load can become incomplete
    // again.
    info->m_nBits = 0;
    info->m_nCount += n;
}

void CKariokiOriconReturnTable::SubtractCount(const CString& loadKey, const CString& itemKey, int n) {
    CKariokiItemMap* items = FindItems(m_ReturnMap, loadKey);
    CJobRequestTypeInfo* info = items ? items->Find(itemKey) : nullptr;
    if (!info) return;
    info->m_nCount -= n;
    // The count stops at zero: 5 less 3 leaves 2 and open, then less 4 gives -2, stored as 0 and
    // done. The excess is not carried over to a later AddCount.
    if (info->m_nCount <= 0) {
        info->m_nCount = 0;
        info->m_nBits = 1;
    }
}

BOOL CKariokiOriconReturnTable::IsComplete(const CString& loadKey) {
    CKariokiItemMap* items = FindItems(m_ReturnMap, loadKey);
    // An unknown load is not complete, whereas a known load with an empty item map passes the loop
    // and is.
    if (!items) return FALSE;
    CString key;
    CObject* value = nullptr;
    for (POSITION p = items->Map().GetStartPosition(); p;) {
        items->Map().GetNextAssoc(p, key, value);
        if (static_cast<CJobRequestTypeInfo*>(value)->m_nBits == 0) return FALSE;
    }
    return TRUE;
}

CString CKariokiOriconReturnTable::FindLoadOfItem(const CString& itemKey) {
    CString key;
    CObject* value = nullptr;
    for (POSITION p = m_ReturnMap.GetStartPosition(); p;) {
        m_ReturnMap.GetNextAssoc(p, key, value);
        // When several loads hold the item, the first in the map's own order is returned, whether
        // its record is open or done.
        if (static_cast<CKariokiItemMap*>(value)->Find(itemKey)) return key;
    }
    return CString();
}

bool CKariokiOriconReturnTable::GetRecord(const CString& loadKey, const CString& itemKey, int* count, int* done) const {
    CKariokiItemMap* items = FindItems(m_ReturnMap, loadKey);
    CJobRequestTypeInfo* info = items ? items->Find(itemKey) : nullptr;
    if (!info) return false;
    // Either pointer may be null, and neither target is written when the record is missing.
    if (count) *count = info->m_nCount;
    if (done) *done = info->m_nBits;
    return true;
}

void CKariokiOriconReturnTable::RemoveLoad(const CString& loadKey) {
    CKariokiItemMap* items = FindItems(m_ReturnMap, loadKey);
    if (!items) return;
    m_ReturnMap.RemoveKey(loadKey);
    delete items;
}

void CKariokiOriconReturnTable::Clear() { DeleteItemMaps(m_ReturnMap); }

void CKariokiOriconReturnTable::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << int32_t(m_nTableVersion);
        SerializeItemMaps(ar, m_ReturnMap);
        return;
    }
    ReadRecordInt(ar);
    Clear();
    // No cleanup is needed around this call, since it empties the map itself before an archive
    // error gets out.
    SerializeItemMaps(ar, m_ReturnMap);
}
