#pragma once
// What the car tracks share: the six-state occupancy table that counts their cars, the input and
// output sections attached to them, and the preparing and routing of a car that enters.
#include <initializer_list>
#include <memory>

#include "core/doc/StateTable.h"
#include "fw/List.h"
#include "fw/String.h"

class CArchive;
class CGLAGVcontroller;
class CGLCar;
class CGLElement;
class CGLInputSection;
class CGLOutputSection;
class CKorvexDoc;

// One occupancy state: its id is what the model file stores.
class CarOccupancyState : public CStateTable {
public:
    explicit CarOccupancyState(int id) : m_nId(id) {}
    int m_nId;
};

// Makes six occupancy states, ids first .. first + 5, into states[0..5] and adds their
// transitions. Events: 0 enter forward, 1 enter backward, 2-4 leave (start, end, middle), 5 one
// car left, 6 the single car or a convoy reversed, 7 and 8 a forward or backward convoy reversed
// into mixed traffic, 9 and 10 mixed traffic reduced to forward or backward cars. Entries and
// departures count the machine's cars through the event's argument (an int).
void BuildCarOccupancyStates(std::unique_ptr<CStateTable>* states, int first);
inline int CarOccupancyId(const CStateTable* state) { return static_cast<const CarOccupancyState*>(state)->m_nId; }

// The car's velocity along its track (toward the track's end when positive). A car's speed carries
// the sign of its direction; a tray's speed carries none, so its direction gives it one.
float VelocityAlongTrack(CGLCar* car);

// The attached section of that name (the input section first), or null.
CGLElement* FindAttachedSection(const CString& name, CGLInputSection* input, CGLOutputSection* output);
// Attaches a section when the slot is free and the element is one (an output section's process
// time becomes 0): 1, else 0.
int AttachInputSectionTo(CGLInputSection*& slot, CGLElement* section);
int AttachOutputSectionTo(CGLOutputSection*& slot, CGLElement* section);
// The output section a track reads back from a model file runs as its attachment set it, with
// process time 0 (the section's record does not hold its process time); answers the section.
CGLOutputSection* ReadAttachedOutputSection(CArchive& ar);
// The AGV controller that serves an input section (the first one that linked itself to the section
// under "ControlConnect1"), or null.
CGLAGVcontroller* FindAGVControllerOf(CGLInputSection* section);
// An empty car coming home: when the AGV controller that serves the section takes the load waiting
// there as the start of one of its works, the car gets the head of the queue as its destination
// and the load is marked as claimed.
void HandOutAGVDestination(CGLInputSection* section, CStringList& queue, CGLCar* car);

// Sets an entering car at x on the track: running, a child of the track at the track's speed
// when it imposes one, else at the car's own.
void PrepareEnteringCar(CGLCar* car, CGLElement* track, float x, int obeyTrackSpeed, float trackSpeed);
// Sends a car to the section its destination names (none when that is a busy output section):
// true when a section is named.
bool RouteCarToNamedSection(CGLCar* car, CGLElement* section, CGLOutputSection* output);

// A track being deleted takes its cars, its sections and its held load out of the model.
void RemoveCarsAndSections(CKorvexDoc* doc, std::initializer_list<CObList*> cars, CGLElement* input,
                           CGLElement* output, CGLElement* load);
void SelectCarsAndSections(CKorvexDoc* doc, std::initializer_list<CObList*> cars, CGLElement* load,
                           CGLElement* input, CGLElement* output);
// Forgets sections that are not in the model.
void DropStaleSections(CKorvexDoc* doc, CGLInputSection*& input, CGLOutputSection*& output);
