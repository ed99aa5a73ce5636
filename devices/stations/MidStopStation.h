#pragma once
// What the second palletizing and depalletizing stations share: a conveyor on which loads run at
// the station's speed, the first unfinished one stopping in the middle of its length while it is
// worked, and a location arrow that the station owns (where cases enter or items leave).
//
// A load's x is its centre measured from the station's entry end; the station's origin is its
// entry end. Loads follow each other 0.03 apart.
#include <functional>

#include "fw/List.h"
#include "fw/String.h"
#include "fw/Types.h"

class CGLElement;
class CGLEditLocationArrow;

namespace midstop {

constexpr float kGap = 0.03f;

// How a station makes its arrow: name prefix, z of its place (x 0, y height + 0.03), rotation
// about y, context menu, and the flags it sets.
struct ArrowStyle {
    const char* prefix;
    float z;
    float rotation;
    int menu;
    bool highlight;
    bool connectOnOpen;
    bool flag3;
};

// A new arrow of 0.5 x 0.3 x 0.06 in colour 1 (0, 0.2, 0.8), parent the station, not drawn by the
// document (its parent draws it), unlocked and visible, added to the station's document quietly.
CGLEditLocationArrow* CreateArrow(CGLElement* station, const ArrowStyle& style);
// Turns the arrow to point from the station's middle line toward where it stands (reversed: the
// other way, for an arrow that points into the station) and puts it on the station's top. An
// arrow standing on the station's origin keeps its rotation.
void AimArrow(CGLElement* station, CGLElement* arrow, bool reversed);
// Without an arrow, makes one (CreateArrow) and aims it (AimArrow); answers whether it made one.
bool CreateArrowIfMissing(CGLElement* station, CGLElement*& arrow, const ArrowStyle& style, bool reversed);
// Takes the arrow out of the document (deleted at once when the station has no document).
void DropArrow(CGLElement* station, CGLElement*& arrow);

// Empties the station's item list; the items that carry the mark (bits of their flag word) and are
// still in the model leave the station's document. Without a document the list is only emptied.
void RemoveMarkedItems(CGLElement* station, CObList& items, int mark);

// Room for a load arriving at the entry (see GetEntrySpace) and the arrival itself: the load goes
// to the entry, unfinished and drawn by the station, turned by the input turn when there is one,
// and joins the child list; refused (0) when half its length exceeds the room.
BOOL AcceptLoad(CGLElement* station, CGLElement* load, bool turn, float turnAngle, bool normalize);
// The entry space: with loads the rear end of the last one (0 when a section is attached); empty,
// the length for a load that fits (or without a next device), else the length plus the next
// device's room for the overhang.
float EntrySpace(CGLElement* station, CGLElement* load, bool sectionAttached);

// One step of the loads, front first: the first unfinished load that reaches the middle stands
// there and held(load, dt) runs for it; the others run to the end and go to the next device
// (left(load) runs for one that went).
void Step(CGLElement* station, float dt, const std::function<void(CGLElement*, float)>& held,
          const std::function<void(CGLElement*)>& left = nullptr);

}  // namespace midstop
