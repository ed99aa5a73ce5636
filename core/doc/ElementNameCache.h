#pragma once
// CElementNameCache: a name-to-element cache in front of the document's name look-up, kept by an
// element that looks the same names up again and again. A hit is answered only while the element
// is still in the document's model under that name; an entry whose element was deleted or renamed
// is dropped and the document asked again, so the cache never hands out a stale element.
#include <map>
#include <string>

#include "fw/String.h"

class CGLElement;
class CKorvexDoc;

class CElementNameCache {
public:
    CElementNameCache() = default;
    ~CElementNameCache() { RemoveAll(); }
    CElementNameCache(const CElementNameCache&) = delete;
    CElementNameCache& operator=(const CElementNameCache&) = delete;

    // The owner sets the document after construction and after loading (null: no look-ups).
    void SetDocument(CKorvexDoc* document) { m_pDocument = document; }
    CKorvexDoc* GetDocument() const { return m_pDocument; }

    // The element of that name: the cached one while it is still valid, else the document's
    // answer (cached when found); null when there is no document or no such element.
    CGLElement* Find(const CString& name);
    void Add(const CString& name, CGLElement* element);
    void RemoveAll() { m_map.clear(); }
    int GetCount() const { return int(m_map.size()); }

private:
    CKorvexDoc* m_pDocument = nullptr;
    std::map<std::string, CGLElement*> m_map;
};
