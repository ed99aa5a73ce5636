#pragma once
// What the conveyors with several load and feeder lists do alike with them: the loads that go with
// a deleted device, selecting the carried loads, forgetting destroyed elements, the part of a list
// inside a copied set, and the undo snapshot exchange.
#include <initializer_list>

#include "core/ElementSnapshot.h"
#include "fw/List.h"

class CElementLoadTracker;
class CGLElement;
class CKorvexDoc;

// Before a device goes: each feeder of a list that is still among the document's models drops its link
// to the device of the list's kind (0 next device, 1 branch next device, 2 second branch next device;
// -1: the list's feeders are left alone) and its highlight.
struct FeederListLink {
    CObList* feeders;
    int link;
};
void ReleaseFeedersOf(CGLElement& device, const CObList& models, std::initializer_list<FeederListLink> lists);

// The undo place of a load on one of the device's lines (the first of the lines that holds it, with
// the line's code in kind) and, when queued there, in the arrival order (queuedFlag added to kind,
// the position in subIndex); false when it is on none of them.
struct LoadLineCode {
    CObList* line;
    int code;
};
bool FindLoadPlace(CGLElement* child, std::initializer_list<LoadLineCode> lines, CObList& arrivalOrder,
                   int queuedFlag, int* owner, int* kind, int* index, int* subIndex);
// The device's whole undo answer for the element: its place on the lines as above, otherwise the
// element base's answer; owner -1 (and 0) when neither knows it.
int AnswerLoadPlace(CGLElement& device, CGLElement* child, std::initializer_list<LoadLineCode> lines,
                    CObList& arrivalOrder, int queuedFlag, int* owner, int* kind, int* index, int* subIndex,
                    double* value, CElementSnapshot* snapshot);
// Undo puts a load back at its index on the line (when there is one) and at subIndex in the arrival
// order (when one is given); 1 when it went anywhere.
int PutLoadBack(CGLElement* child, CObList* line, int index, CObList* arrivalOrder, int subIndex);

// A load the device has taken: the arrival is logged when the document asks for it, and the load
// sits at the device's origin on its floor, unturned about z, carried and drawn by the device.
void TakeArrivedLoad(CGLElement& device, CKorvexDoc* document, CGLElement* load);

// Empties the load lists and deletes their loads from the document (the loads go with the device).
void RemoveLoadsWithDevice(CKorvexDoc* document, std::initializer_list<CObList*> lines);

// Selects the loads of the lists and what they hold (and in the document, when there is one).
void SelectLoadsOf(CKorvexDoc* document, std::initializer_list<CObList*> lines);

// Takes the elements the tracker saw destroyed off each list.
void DropDestroyedFrom(const CElementLoadTracker& tracker, std::initializer_list<CObList*> lists);

// The target list becomes the entries of the source that are in the subset, in the source's order.
void KeepEntriesInSubset(const CObList& source, const CObList& subset, CObList& target);

// Clears whichever of the device's links of the kind holds the element: kind 0 the four previous
// devices, 1 the previous branch device, 2 the second previous branch device.
void ClearPreviousLinkOfKind(CGLElement* element, int kind, std::initializer_list<CGLElement**> previous,
                             CGLElement*& branch, CGLElement*& branch2);

// Undo: the device takes the snapshot's links and feeders, and the snapshot keeps the device's
// state from before (the snapshot is filled by the device's own CreateSnapshot and FillSnapshot).
template <class Device>
void ExchangeFeederSnapshot(Device& device, CElementSnapshot* snapshot) {
    device.WakeUp();
    CElementSnapshot* current = device.CreateSnapshot();
    device.FillSnapshot(current);
    device.RestoreFeedersFromSnapshot(snapshot);
    snapshot->CopyFrom(*current);
    delete current;
}
