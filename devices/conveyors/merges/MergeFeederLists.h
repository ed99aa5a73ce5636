#pragma once
// What the merge conveyors share of their three feeder lists: the undo snapshot and the copy
// record that carry them, and the list positions a load's undo record keeps.
#include "core/ConnectionInfo.h"
#include "core/ElementSnapshot.h"
#include "fw/List.h"

// The undo snapshot: the common part and copies of the three feeder lists.
class CMergeFeedersSnapshot : public CElementSnapshot {
public:
    CObList m_lstFeeders[3] = {CObList{10}, CObList{10}, CObList{10}};

    void CopyFrom(const CElementSnapshot& other) override {
        CElementSnapshot::CopyFrom(other);
        if (auto* o = dynamic_cast<const CMergeFeedersSnapshot*>(&other))
            for (int i = 0; i < 3; ++i) {
                m_lstFeeders[i].RemoveAll();
                m_lstFeeders[i].AddTail(const_cast<CObList&>(o->m_lstFeeders[i]));
            }
    }
    void RemoveReferencesTo(CGLElement* element) override {
        CElementSnapshot::RemoveReferencesTo(element);
        for (CObList& list : m_lstFeeders)
            while (list.RemoveValue(element)) {}
    }
    bool CollectReferencedElements(CObList& list) override {
        CElementSnapshot::CollectReferencedElements(list);
        for (CObList& feeders : m_lstFeeders)
            for (CObject* o : feeders)
                if (!list.Find(o)) list.AddTail(o);
        return !list.IsEmpty();
    }
};

// The copy record: the feeders inside the copied set and the queued loads inside it.
class CMergeFeedersConnectionInfo : public CConnectionInfo {
public:
    CObList m_lstFeeders[3] = {CObList{10}, CObList{10}, CObList{10}};
    CObList m_lstQueue{10};
};

// The position of an object in a list, -1 when it is not there.
inline int IndexInList(CObList& list, CObject* o) {
    int i = 0;
    for (CObject* e : list) {
        if (e == o) return i;
        ++i;
    }
    return -1;
}

// Puts the object at the position (at the end when the list is shorter).
inline void InsertInListAt(CObList& list, CObject* o, int index) {
    POSITION at = index >= 0 ? list.FindIndex(index) : nullptr;
    if (at) list.InsertBefore(at, o);
    else list.AddTail(o);
}
