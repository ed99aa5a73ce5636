#include "devices/buffers/KariokiItemMap.h"

#include "fw/Archive.h"
#include "fw/OwnedStringMap.h"
#include "fw/StringMapObject.h"

CObject* CKariokiItemMap::CreateObject() { return new CKariokiItemMap; }
const CRuntimeClass CKariokiItemMap::classCKariokiItemMap = {
    "CMapStringToOb", int(sizeof(CKariokiItemMap)), 0, CKariokiItemMap::CreateObject, &CObject::classCObject};
const CRuntimeClass* CKariokiItemMap::GetRuntimeClass() const { return RUNTIME_CLASS(CKariokiItemMap); }
static const kx_detail::ClassRegistrar kx_registrar_CKariokiItemMap(RUNTIME_CLASS(CKariokiItemMap));

void CKariokiItemMap::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        SerializeStringToObMap(ar, m_map);
        return;
    }
    Clear();
    CMapStringToOb read;
    try {
        SerializeStringToObMap(ar, read, RUNTIME_CLASS(CJobRequestTypeInfo));
    } catch (...) {
        DeleteValuesAndRemoveAll(read);
        throw;
    }
    CString key;
    CObject* value = nullptr;
    for (POSITION p = read.GetStartPosition(); p;) {
        read.GetNextAssoc(p, key, value);
        if (value) m_map.SetAt(key, value);
    }
}

CJobRequestTypeInfo* CKariokiItemMap::Find(const CString& key) const {
    CObject* value = nullptr;
    return m_map.Lookup(key, value) ? static_cast<CJobRequestTypeInfo*>(value) : nullptr;
}

CJobRequestTypeInfo* CKariokiItemMap::FindOrAdd(const CString& key) {
    if (CJobRequestTypeInfo* info = Find(key)) return info;
    auto* info = new CJobRequestTypeInfo;
    m_map.SetAt(key, info);
    return info;
}

bool CKariokiItemMap::Remove(const CString& key) {
    CJobRequestTypeInfo* info = Find(key);
    if (!info) return false;
    m_map.RemoveKey(key);
    delete info;
    return true;
}

void CKariokiItemMap::Clear() { DeleteValuesAndRemoveAll(m_map); }

void DeleteItemMaps(CMapStringToOb& outer) { DeleteValuesAndRemoveAll(outer); }

void DropEmptyEntries(CMapStringToOb& map) {
    CStringList empty;
    CString key;
    CObject* value = nullptr;
    for (POSITION p = map.GetStartPosition(); p;) {
        map.GetNextAssoc(p, key, value);
        if (!value) empty.AddTail(key);
    }
    for (const CString& k : empty) map.RemoveKey(k);
}
