#pragma once
// CIntelligentPointSnapshot: the undo snapshot of an intelligent point: the element's part and
// copies of its next- and previous-device maps in their order.
#include <utility>
#include <vector>

#include "core/ElementSnapshot.h"
#include "fw/String.h"

class CGLElement;
class COrderedStringMap;

class CIntelligentPointSnapshot : public CElementSnapshot {
public:
    using Entries = std::vector<std::pair<CString, CGLElement*>>;

    // The map's entries in its order, and back (the map is emptied first).
    static Entries CopyOf(const COrderedStringMap& map);
    static void PutInto(const Entries& entries, COrderedStringMap& map);

    void CopyFrom(const CElementSnapshot& other) override;
    void RemoveReferencesTo(CGLElement* element) override;
    bool CollectReferencedElements(CObList& list) override;

    Entries m_nextDevices;
    Entries m_previousDevices;
};
