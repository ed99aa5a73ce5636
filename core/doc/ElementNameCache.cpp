#include "core/doc/ElementNameCache.h"

#include "core/GLElement.h"
#include "core/doc/KorvexDoc.h"

CGLElement* CElementNameCache::Find(const CString& name) {
    auto it = m_map.find(name.str());
    if (it != m_map.end()) {
        CGLElement* element = it->second;
        // Without a document nothing can have been deleted through it: the entry stands. With one,
        // the membership test looks only at the pointer, so the element is read only once it is
        // known to be alive.
        if (!m_pDocument) return element;
        if (element && m_pDocument->IsInModel(element) && element->GetName() == name) return element;
        m_map.erase(it);
    }
    if (!m_pDocument) return nullptr;
    CGLElement* found = m_pDocument->FindElementByName(name);
    if (found) m_map[name.str()] = found;
    return found;
}

void CElementNameCache::Add(const CString& name, CGLElement* element) { m_map[name.str()] = element; }
