#pragma once
// While a round of removals runs (the end of a tick removing every load its sub-steps took out),
// a carrier many of whose loads leave finds each one's place in its child lists without a search:
// the list is walked once, at the first of them, and the place of every leaving load on it kept.
// A list that anything else changed in between is walked again, so a removal takes off the same
// node a search would have found. A round whose carriers each lose only a few loads keeps nothing.
#include <vector>

#include "fw/List.h"
#include "fw/PointerMap.h"

class CGLElement;

class CChildRemovalIndex {
public:
    // A carrier losing fewer loads than this in a round has them searched for.
    static constexpr int kIndexedFrom = 16;

    // The elements about to leave, as the round has them queued.
    explicit CChildRemovalIndex(const std::vector<CGLElement*>& leaving);
    ~CChildRemovalIndex();
    CChildRemovalIndex(const CChildRemovalIndex&) = delete;
    CChildRemovalIndex& operator=(const CChildRemovalIndex&) = delete;

    // The innermost round open that keeps places, if any.
    static CChildRemovalIndex* Active() { return s_pActive; }

    // Takes element off list, one of the carrier's child lists. True: taken off, or known not to be
    // on it; false: the round knows nothing of it there, and the caller searches.
    bool Take(const CGLElement* carrier, CObList& list, const CGLElement* element);
    // The carrier is being destroyed: no round open keeps places on its lists.
    static void NoteDestroyed(const CGLElement* carrier);

private:
    struct Places {
        const CGLElement* carrier = nullptr;
        const CObList* list = nullptr;
        unsigned changes = 0;
        fw::FlatKeyMap<const CObject*, POSITION> at;
    };
    Places& PlacesOn(const CGLElement* carrier, CObList& list);

    // The carriers losing many loads, and those loads (whose carrier they were when the round began).
    std::vector<const CGLElement*> m_carriers;
    fw::FlatKeyMap<const CObject*, bool> m_leaving;
    std::vector<Places> m_places;
    CChildRemovalIndex* m_pPrevious = nullptr;
    static CChildRemovalIndex* s_pActive;
};
