/*
 * Works on the load and feeder lists a device hands in by pointer, so one routine serves devices
 * with any number of lines. The lists hold plain element pointers, which is why loads are taken
 * off their lines before deletion and destroyed elements are dropped by pointer alone. For undo,
 * the place FindLoadPlace reports is what PutLoadBack needs to insert the load again.
 */
#include "devices/conveyors/ConveyorLoadLists.h"

#include "core/ElementLoadTracker.h"
#include "core/ElementRoutines.h"
#include "core/GLElement.h"
#include "core/doc/KorvexDoc.h"
#include "devices/conveyors/merges/MergeFeederLists.h"
#include "text/LogText.h"

namespace {

// Event type of the document's event log for an arrival.
constexpr int kEventArrived = 1;

} // namespace

// The loads are gathered locally and every line is emptied first, so no line still holds a load
// when it is deleted.
void RemoveLoadsWithDevice(CKorvexDoc* document, std::initializer_list<CObList*> lines) {
    CObList loads;
    for (CObList* list : lines) {
        loads.AddTail(*list);
        list->RemoveAll();
    }
    // Detached before the removal, so no load still names the departing device as its parent.
    for (CObject* o : loads) static_cast<CGLElement*>(o)->SetParent(nullptr);
    RemoveListedElements(document, loads, TRUE);
}

void SelectLoadsOf(CKorvexDoc* document, std::initializer_list<CObList*> lines) {
    for (CObList* list : lines)
        for (CObject* o : *list) {
            auto* load = static_cast<CGLElement*>(o);
            load->SetSelected(1);
            load->SelectHeldObjects();
            if (document) document->SelectElement(load);
        }
}

void DropDestroyedFrom(const CElementLoadTracker& tracker, std::initializer_list<CObList*> lists) {
    for (CObList* list : lists)
        for (POSITION p = list->GetHeadPosition(); p;) {
            // GetNext moves p on before the entry is removed, so removing it does not break the
            // walk.
            POSITION at = p;
            if (tracker.WasDestroyed(list->GetNext(p))) list->RemoveAt(at);
        }
}

// Target must be a different list from source and subset, since it is emptied before they are
// read.
void KeepEntriesInSubset(const CObList& source, const CObList& subset, CObList& target) {
    target.RemoveAll();
    for (CObject* o : source)
        if (subset.Find(o)) target.AddTail(o);
}

void ClearPreviousLinkOfKind(CGLElement* element, int kind, std::initializer_list<CGLElement**> previous,
                             CGLElement*& branch, CGLElement*& branch2) {
    if (kind == 0) {
        for (CGLElement** f : previous)
            if (*f == element) *f = nullptr;
    } else if (kind == 1) {
        if (branch == element) branch = nullptr;
    } else if (kind == 2) {
        if (branch2 == element) branch2 = nullptr;
    }
}

void ReleaseFeedersOf(CGLElement& device, const CObList& models, std::initializer_list<FeederListLink> lists) {
    for (const FeederListLink& l : lists) {
        if (l.link < 0) continue;
        // The walk uses a copy, so a disconnect that changes the device's own list cannot upset
        // it.
        CObList feeders;
        feeders.AddTail(*l.feeders);
        for (CObject* o : feeders) {
            // Only the pointer is compared here; a feeder no longer among the models is never
            // dereferenced.
            if (!models.Find(o)) continue;
            auto* feeder = static_cast<CGLElement*>(o);
            if (l.link == 0) {
                if (feeder->GetNextDevice() == &device) feeder->DisconnectNextDevice(&device);
            } else if (l.link == 1) {
                if (feeder->GetBranchNextDevice() == &device) feeder->SetBranchNextDevice(nullptr);
            } else if (feeder->GetBranchNextDevice2() == &device) {
                feeder->SetBranchNextDevice2(nullptr);
            }
            // The highlight goes even when the feeder's link leads to another device.
            feeder->SetHighlightColor(0);
        }
    }
}

// With queuedFlag 16, a load third on a line of code 2 and first in the arrival order gives kind
// 18, index 2, subIndex 0. The flag must not share bits with the line codes. A load that is not
// queued leaves subIndex unwritten.
bool FindLoadPlace(CGLElement* child, std::initializer_list<LoadLineCode> lines, CObList& arrivalOrder,
                   int queuedFlag, int* owner, int* kind, int* index, int* subIndex) {
    for (const LoadLineCode& l : lines) {
        const int i = IndexInList(*l.line, child);
        if (i < 0) continue;
        *owner = 1;
        *kind = l.code;
        *index = i;
        const int q = IndexInList(arrivalOrder, child);
        if (q >= 0) {
            *kind |= queuedFlag;
            *subIndex = q;
        }
        return true;
    }
    return false;
}

int AnswerLoadPlace(CGLElement& device, CGLElement* child, std::initializer_list<LoadLineCode> lines,
                    CObList& arrivalOrder, int queuedFlag, int* owner, int* kind, int* index, int* subIndex,
                    double* value, CElementSnapshot* snapshot) {
    if (FindLoadPlace(child, lines, arrivalOrder, queuedFlag, owner, kind, index, subIndex)) return 1;
    // The qualified call runs the base version; a virtual call would reach the device's override
    // and recurse if that delegates here.
    if (device.CGLElement::GetConnectionKind(child, owner, kind, index, subIndex, value, snapshot)) return 1;
    *owner = -1;
    return 0;
}

int PutLoadBack(CGLElement* child, CObList* line, int index, CObList* arrivalOrder, int subIndex) {
    if (line) InsertInListAt(*line, child, index);
    if (arrivalOrder) InsertInListAt(*arrivalOrder, child, subIndex);
    return line || arrivalOrder ? 1 : 0;
}

void TakeArrivedLoad(CGLElement& device, CKorvexDoc* document, CGLElement* load) {
    if (document && document->WantsEvent(kEventArrived))
        document->LogElementEvent(0, kEventArrived, &device, LogTextArrivedAtHere(load->GetName()));
    // The position is zeroed along with the change of parent; putting the load on a line is left
    // to the caller.
    load->SetXZ(0.0f, 0.0f);
    load->SetParent(&device);
    load->SetStatusValue(0);  // drawn by the conveyor
    load->SetZRotation(0.0f);
    load->SetFloor(device.GetFloor());
}
