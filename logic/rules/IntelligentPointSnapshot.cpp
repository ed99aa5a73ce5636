/*
 * Copies the two device maps of a point into plain vectors of key and element pairs, so that keys
 * and order survive until they are put back. CopyOf reads a map out and PutInto refills one; the
 * overrides run the base class's part first and then treat both vectors alike. The elements are
 * borrowed: nothing here deletes them.
 */
#include "logic/rules/IntelligentPointSnapshot.h"

#include "core/GLElement.h"
#include "core/OrderedStringMap.h"

CIntelligentPointSnapshot::Entries CIntelligentPointSnapshot::CopyOf(const COrderedStringMap& map) {
    Entries entries;
    for (POSITION p = map.GetHeadValuePosition(); p;) {
        auto* element = static_cast<CGLElement*>(map.GetNextValue(p));
        CString key;
        void* value = nullptr;
        // The key the element is held under (its name unless a rename is pending).
        for (POSITION k = map.GetStartPosition(); k;) {
            map.GetNextAssoc(k, key, value);
            if (value == element) break;
        }
        // If the search ran out without a hit, value is left on some other element, and the
        // element's name serves as the key.
        entries.emplace_back(value == element ? key : element->GetName(), element);
    }
    return entries;
}

void CIntelligentPointSnapshot::PutInto(const Entries& entries, COrderedStringMap& map) {
    map.RemoveAll();
    for (const auto& [key, element] : entries) map.SetAt(key, element);
}

void CIntelligentPointSnapshot::CopyFrom(const CElementSnapshot& other) {
    CElementSnapshot::CopyFrom(other);
    // A snapshot of another kind supplies the base part only; both vectors then keep their
    // contents.
    if (auto* o = dynamic_cast<const CIntelligentPointSnapshot*>(&other)) {
        m_nextDevices = o->m_nextDevices;
        m_previousDevices = o->m_previousDevices;
    }
}

void CIntelligentPointSnapshot::RemoveReferencesTo(CGLElement* element) {
    CElementSnapshot::RemoveReferencesTo(element);
    for (Entries* entries : {&m_nextDevices, &m_previousDevices})
        std::erase_if(*entries, [element](const auto& entry) { return entry.second == element; });
}

bool CIntelligentPointSnapshot::CollectReferencedElements(CObList& list) {
    CElementSnapshot::CollectReferencedElements(list);
    for (Entries* entries : {&m_nextDevices, &m_previousDevices})
        for (const auto& entry : *entries)
            if (entry.second && !list.Find(entry.second)) list.AddTail(entry.second);
    // The answer covers whatever the list now holds, not just what these two vectors added.
    return !list.IsEmpty();
}
