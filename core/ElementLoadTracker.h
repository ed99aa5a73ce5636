#pragma once
// Keeps account of the elements a model load creates and of those deleted again before the load
// ends (an element whose record fails is deleted by the archive). After a failed or damaged load
// the document keeps every element that was read and removes references to the deleted ones.
// While a tracker lives it is the active one; trackers nest.
#include <functional>
#include <unordered_set>
#include <vector>

#include "fw/List.h"
#include "fw/PointerMap.h"
#include "fw/StringMap.h"

class CArchive;
class CGL3DSGraphic;
class CObject;
class COrderedStringMap;
class CGLElement;
struct CRuntimeClass;

class CElementLoadTracker {
public:
    CElementLoadTracker();
    // A tracker that never becomes the active one and notes nothing by itself: the caller names
    // the elements it counts as deleted with NoteGone.
    struct Detached {};
    explicit CElementLoadTracker(Detached);
    ~CElementLoadTracker();
    CElementLoadTracker(const CElementLoadTracker&) = delete;
    CElementLoadTracker& operator=(const CElementLoadTracker&) = delete;

    static CElementLoadTracker* Active() { return s_pActive; }

    void NoteCreated(CGLElement* element);
    void NoteDestroyed(CGLElement* element);
    // Counts the element as deleted, whether this tracker saw it made or not. (Given every element
    // an element may point at, DropDeletedReferences makes that element let go of all of them.)
    void NoteGone(const CGLElement* element) { m_destroyed.insert(element); }

    // The elements read and still alive, in the order their records began.
    std::vector<CGLElement*> GetLiveElements() const;
    bool IsLive(const CGLElement* element) const { return m_live.Contains(element); }
    bool WasDestroyed(const void* element) const { return m_destroyed.count(element) != 0; }
    bool HasDestroyed() const { return !m_destroyed.empty(); }
    // For DropDeletedReferences: a list loses every deleted element it names, a field naming a
    // deleted element is cleared.
    void DropDeletedFrom(CObList& list) const {
        for (POSITION p = list.GetHeadPosition(); p;) {
            POSITION at = p;
            if (WasDestroyed(list.GetNext(p))) list.RemoveAt(at);
        }
    }
    void DropDeletedFrom(CGLElement*& field) const {
        if (field && WasDestroyed(field)) field = nullptr;
    }
    // A map of elements loses every key naming a deleted element.
    void DropDeletedFrom(CMapStringToPtr& map) const;
    void DropDeletedFrom(COrderedStringMap& map) const;

    // Every element read keeps its group only where that group is alive, is a group and lists the
    // element among its members; otherwise it is read as ungrouped. (A group deleted before such an
    // element would be called by the element's destructor.)
    void DropUnlistedGroups() const;

    // Once the read is settled (`stays` answers which elements read the model keeps): a load that
    // shows a drawing lent by no element that stays (its lender was left out of a copy, or is a stray
    // about to be deleted) shows its own drawing again, and the lent records that no element read
    // holds as its own are freed. Every element read forgets the records it no longer shows as
    // another's.
    void SettleBorrowedDrawings(const std::function<bool(CGLElement*)>& stays) const;

    // A drawing record that a load let go of when its own record failed: the load had given it up
    // for the lender that would take it over later in the read, which is never read now. The
    // active tracker's SettleBorrowedDrawings frees it unless an element read holds it as its own;
    // with no tracker active it is freed at once.
    static void NoteLetGoRecord(CObject* record);

    // Passes what this tracker noted on to the tracker that was active before it, all but `part`:
    // an element read as a part of another (a figure it owns), which neither the document nor a
    // paste may take as an element of the model.
    void HandOverToPrevious(const CGLElement* part);

private:
    static CElementLoadTracker* s_pActive;
    CElementLoadTracker* m_pPrevious;
    bool m_bDetached = false;
    std::vector<CGLElement*> m_order;
    fw::PointerSet m_live;
    std::unordered_set<const void*> m_destroyed;
    // Records let go by failed reads, until SettleBorrowedDrawings frees them.
    mutable std::vector<CObject*> m_letGo;
};

// Reads an element that another object owns as a part of it (a figure or a model it holds): the
// record must be read here for the first time (a reference to an element read before is refused
// with an archive error naming `what`), and the elements of the model being read do not count it
// as theirs. Null for the null reference.
CGLElement* ReadOwnedElementPart(CArchive& ar, const CRuntimeClass* expected, const char* what);
// A 3DS figure that its holder owns, read as such a part and marked as held by its holder.
CGL3DSGraphic* Read3dsFigure(CArchive& ar);
