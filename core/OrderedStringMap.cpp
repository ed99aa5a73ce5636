#include "core/OrderedStringMap.h"

#include "core/GLElement.h"
#include "fw/Archive.h"

COrderedStringMap::COrderedStringMap() : CMapStringToPtr(10) {}

COrderedStringMap::~COrderedStringMap() { RemoveAll(); }

POSITION COrderedStringMap::SetAt(const char* key, void* value) {
    void* old = nullptr;
    if (Lookup(key, old)) m_lstOrder.RemoveValue(old);
    CMapStringToPtr::SetAt(key, value);
    ++m_nRevision;
    return m_lstOrder.AddTail(value);
}

bool COrderedStringMap::RemoveKey(const char* key) {
    void* old = nullptr;
    if (!Lookup(key, old)) return false;
    CMapStringToPtr::RemoveKey(key);
    m_lstOrder.RemoveValue(old);
    ++m_nRevision;
    return true;
}

int COrderedStringMap::RemoveValue(const void* value) {
    CStringList keys;
    CString key;
    void* held = nullptr;
    for (POSITION pos = GetStartPosition(); pos;) {
        GetNextAssoc(pos, key, held);
        if (held == value) keys.AddTail(key);
    }
    for (const CString& k : keys) RemoveKey(k);
    return keys.GetCount();
}

void COrderedStringMap::RemoveAll() {
    CMapStringToPtr::RemoveAll();
    m_lstOrder.RemoveAll();
    ++m_nRevision;
}

void COrderedStringMap::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        if (ar.m_bVersionHeader) ar << int32_t(m_nFormat);
        ar << int32_t(m_lstOrder.GetCount());
        for (POSITION p = m_lstOrder.GetHeadPosition(); p;) {
            auto* element = static_cast<CGLElement*>(m_lstOrder.GetNext(p));
            ar << (element ? element->GetName() : CString());
            ar.WriteObject(element);
        }
        return;
    }
    int32_t format = 0, count = 0;
    if (ar.m_bVersionHeader) ar >> format;
    ar >> count;
    if (count < 0) CArchive::Throw(CArchiveException::badCount, "negative count in a name map");
    ar.CheckCount(uint64_t(count), 3);
    for (int32_t i = 0; i < count; ++i) {
        CString key;
        ar >> key;
        CGLElement* element = ar.ReadObjectOf<CGLElement>();
        SetAt(key, element);
    }
}
