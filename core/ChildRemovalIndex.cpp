#include "core/ChildRemovalIndex.h"

#include "core/GLElement.h"

CChildRemovalIndex* CChildRemovalIndex::s_pActive = nullptr;

CChildRemovalIndex::CChildRemovalIndex(const std::vector<CGLElement*>& leaving) {
    if (int(leaving.size()) < kIndexedFrom) return;
    m_leaving.reserve(leaving.size());
    for (CGLElement* element : leaving) {
        if (!element || !m_leaving.insert(element).second) continue;
        if (const CGLElement* carrier = element->GetParent()) ++m_leavingOf[carrier];
    }
    std::erase_if(m_leavingOf, [](const auto& entry) { return entry.second < kIndexedFrom; });
    if (m_leavingOf.empty()) return;
    m_bActive = true;
    m_pPrevious = s_pActive;
    s_pActive = this;
}

CChildRemovalIndex::~CChildRemovalIndex() {
    if (m_bActive) s_pActive = m_pPrevious;
}

CChildRemovalIndex::Places& CChildRemovalIndex::PlacesOn(const CGLElement* carrier, CObList& list) {
    Places& places = m_places[&list];
    if (places.carrier == carrier && places.changes == list.GetChangeCount()) return places;
    places.carrier = carrier;
    places.at.clear();
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        const POSITION here = pos;
        const CObject* value = list.GetNext(pos);
        if (m_leaving.count(value)) places.at.emplace(value, here);
    }
    places.changes = list.GetChangeCount();
    return places;
}

bool CChildRemovalIndex::Take(const CGLElement* carrier, CObList& list, const CGLElement* element) {
    if (!m_leaving.count(element) || !m_leavingOf.count(carrier)) return false;
    Places& places = PlacesOn(carrier, list);
    const auto found = places.at.find(element);
    // Not among the list's leaving loads as they stand: not on the list.
    if (found == places.at.end()) return true;
    const POSITION pos = found->second;
    places.at.erase(found);
    // A value written over through a reference: the caller searches.
    if (list.GetAt(pos) != element) return false;
    list.RemoveAt(pos);
    places.changes = list.GetChangeCount();
    return true;
}

void CChildRemovalIndex::NoteDestroyed(const CGLElement* carrier) {
    for (CChildRemovalIndex* round = s_pActive; round; round = round->m_pPrevious)
        std::erase_if(round->m_places, [carrier](const auto& entry) { return entry.second.carrier == carrier; });
}
