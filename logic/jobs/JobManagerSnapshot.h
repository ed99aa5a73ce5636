#pragma once
// The job manager's undo snapshot: the element's snapshot with copies of the manager's returning,
// idle and busy worker lists (in that order). The lists hold the workers without owning them.
#include "core/ElementSnapshot.h"
#include "fw/List.h"

class CJobManagerSnapshot : public CElementSnapshot {
public:
    CJobManagerSnapshot() = default;

    // The values are cleared once by the base part of the constructor.
    void ClearValues() override {}
    void RemoveReferencesTo(CGLElement* element) override;
    bool CollectReferencedElements(CObList& list) override;
    void CopyFrom(const CElementSnapshot& other) override;

    CObList m_listReturningWorkers{10};
    CObList m_listIdleWorkers{10};
    CObList m_listBusyWorkers{10};
};
