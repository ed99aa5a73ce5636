/*
 * Speeds up the removal of many children from the same carrier by remembering their list
 * positions. The constructor selects the carriers and loads worth indexing and makes the round
 * active; Take then looks up a position, walking the list first when it has none or the list has
 * changed. Rounds form a stack through m_pPrevious, so they must be destroyed in the reverse order
 * of their construction.
 */
#include "core/ChildRemovalIndex.h"

#include <algorithm>

#include "core/GLElement.h"

CChildRemovalIndex* CChildRemovalIndex::s_pActive = nullptr;

CChildRemovalIndex::CChildRemovalIndex(const std::vector<CGLElement*>& leaving) {
    // Fewer than 16 elements in total cannot include 16 of one carrier.
    if (int(leaving.size()) < kIndexedFrom) return;
    // The carriers that lose many: their loads' carriers sorted, runs of one carrier counted.
    std::vector<const CGLElement*> carriers;
    carriers.reserve(leaving.size());
    for (CGLElement* element : leaving)
        if (element)
            if (const CGLElement* carrier = element->GetParent()) carriers.push_back(carrier);
    // Sorting brings equal carriers together for counting and leaves m_carriers in the order that
    // the binary searches need.
    std::sort(carriers.begin(), carriers.end());
    for (size_t i = 0; i < carriers.size();) {
        size_t j = i;
        while (j < carriers.size() && carriers[j] == carriers[i]) ++j;
        if (j - i >= size_t(kIndexedFrom)) m_carriers.push_back(carriers[i]);
        i = j;
    }
    if (m_carriers.empty()) return;
    for (CGLElement* element : leaving)
        if (element && std::binary_search(m_carriers.begin(), m_carriers.end(), element->GetParent()))
            m_leaving.Insert(element, true);
    m_pPrevious = s_pActive;
    s_pActive = this;
}

CChildRemovalIndex::~CChildRemovalIndex() {
    // Only a round that keeps places was made the active one.
    if (!m_carriers.empty()) s_pActive = m_pPrevious;
}

// The reference points into a vector, so it holds only until a call for another list adds an
// entry.
CChildRemovalIndex::Places& CChildRemovalIndex::PlacesOn(const CGLElement* carrier, CObList& list) {
    auto found = std::find_if(m_places.begin(), m_places.end(), [&](const Places& p) { return p.list == &list; });
    Places& places = found != m_places.end() ? *found : m_places.emplace_back();
    if (places.carrier == carrier && places.changes == list.GetChangeCount()) return places;
    places.carrier = carrier;
    places.list = &list;
    places.at.Clear();
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        // GetNext moves pos on, so the node's own position is saved first.
        const POSITION here = pos;
        const CObject* value = list.GetNext(pos);
        if (m_leaving.Contains(value)) places.at.Insert(value, here);
    }
    places.changes = list.GetChangeCount();
    return places;
}

bool CChildRemovalIndex::Take(const CGLElement* carrier, CObList& list, const CGLElement* element) {
    if (!m_leaving.Contains(element) || !std::binary_search(m_carriers.begin(), m_carriers.end(), carrier))
        return false;
    Places& places = PlacesOn(carrier, list);
    POSITION* found = places.at.Find(element);
    // Not among the list's leaving loads as they stand: not on the list.
    if (!found) return true;
    const POSITION pos = *found;
    places.at.Erase(element);
    // A value written over through a reference: the caller searches.
    if (list.GetAt(pos) != element) return false;
    list.RemoveAt(pos);
    // Records the change count after the round's own removal, so the next Take need not walk the
    // list again.
    places.changes = list.GetChangeCount();
    return true;
}

void CChildRemovalIndex::NoteDestroyed(const CGLElement* carrier) {
    // Outer rounds are cleared as well, since stale entries could otherwise match a new list at
    // the same address.
    for (CChildRemovalIndex* round = s_pActive; round; round = round->m_pPrevious)
        std::erase_if(round->m_places, [carrier](const Places& p) { return p.carrier == carrier; });
}
