#pragma once
// What the merge conveyors share of their three feeder lists: the undo snapshot and the copy
// record that carry them, and the list positions a load's undo record keeps.
#include <array>

#include "core/ConnectionInfo.h"
#include "core/ElementSnapshot.h"
#include "devices/conveyors/ConveyorLoadLists.h"
#include "fw/List.h"

// A merge conveyor's three feeder lists, in the order its snapshot and copy record keep them.
using MergeFeederListSet = std::array<CObList*, 3>;

// The undo snapshot: the common part and copies of the three feeder lists.
class CMergeFeedersSnapshot : public CElementSnapshot {
public:
    CObList m_lstFeeders[3] = {CObList{10}, CObList{10}, CObList{10}};

    // Copies of the device's feeder lists.
    void TakeFeeders(const MergeFeederListSet& feeders) {
        for (int i = 0; i < 3; ++i) {
            m_lstFeeders[i].RemoveAll();
            m_lstFeeders[i].AddTail(*feeders[i]);
        }
    }
    // The copies back into the device's feeder lists.
    void GiveFeeders(const MergeFeederListSet& feeders) {
        for (int i = 0; i < 3; ++i) {
            feeders[i]->RemoveAll();
            feeders[i]->AddTail(m_lstFeeders[i]);
        }
    }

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

    // The entries of the device's three feeder lists and of its arrival order that are inside the
    // copied set.
    void KeepInside(const MergeFeederListSet& feeders, const CObList& arrivalOrder, const CObList& subset) {
        for (int i = 0; i < 3; ++i) KeepEntriesInSubset(*feeders[i], subset, m_lstFeeders[i]);
        KeepEntriesInSubset(arrivalOrder, subset, m_lstQueue);
    }
    // The list a copy writes in place of the device's: feeder list 0..2, 3 the arrival order.
    CObList* List(int which) { return which < 3 ? &m_lstFeeders[which] : &m_lstQueue; }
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
