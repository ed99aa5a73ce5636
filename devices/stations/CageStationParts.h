#pragma once
// What the two cage stations share: their start size, the head of their record, taking and
// drawing the cage they hold, making, sizing and naming their input and output parts, the removal
// of the parts and the cage with the station, the selection of what it holds, and its context
// menu; and what the two parts share: their placement, parameters, record, moves and drawing.
#include "fw/List.h"
#include "fw/String.h"
#include "fw/Types.h"

class CArchive;
class CElementLoadTracker;
class CGLElement;
class CKorvexDoc;
class DrawingView;
class CGLCageInput;
class CGLCageOutput;

// The pop-up of the cage stations in the element context menus.
constexpr int kCageStationPopup = 40;

// A cage station's start: the element's, then 1.2 long, 1.2 wide and 0.05 high with an entry
// space of 1.2 (the colours are the station's own).
void InitCageStationSize(CGLElement* station);
// The head of a cage station's record after the element's (the station wakes first): the data
// version (written as currentVersion), the input and output parts, the target count and the count;
// a read record gives the station its document.
void SerializeCageStationHead(CArchive& ar, CGLElement* station, int currentVersion, int& version,
                              CGLCageInput*& input, CGLCageOutput*& output, int& targetCount, int& count);
// A cage arrives: the arrival is logged and the cage held at the station's centre as its child
// (its status value cleared).
void TakeCageOnStation(CGLElement* station, CGLElement* cage);
// An element going away: the base forgets it, the held cage leaves with the count cleared, and a
// part is forgotten.
void DropCageStationReference(CGLElement* station, CGLElement* element, int& count, CGLCageInput*& input,
                              CGLCageOutput*& output);
// A point of the station's frame in world coordinates.
void CageStationPoint(CGLElement* station, float x, float y, float z, float* ox, float* oy, float* oz);
// The held cage drawn on the station's top, a quarter turned; nothing without one.
void DrawCageOnStation(CGLElement* station, DrawingView* view, int showAll, int solid);
// The station's plate: 0.6 of its length, its height and width, in colour 1, named for picking.
void DrawCageStationPlate(CGLElement* station, int solid);

// Makes the station's input part (named inPrefix + number) at (-0.4 L, 0, 0) and output part
// (outPrefix + number) at (+0.4 L, 0, 0), both 0.2 L long with the station's width and height, in
// the station's colours 2 and 3, and adds them to the station's document.
void MakeCageParts(CGLElement* station, const char* inPrefix, const char* outPrefix, CGLCageInput** input,
                   CGLCageOutput** output);
// The sheet was applied: the parts are named station + "In" / "Out" (a name another element has is
// refused and logged, the old name stays), sized and coloured again; the input part offset (-0.4 L).
void ApplyCagePartsSheet(CGLElement* station, CGLCageInput* input, CGLCageOutput* output);
// Selects the cage and both parts with what each holds.
void SelectCageStationHeld(CGLElement* station, CGLElement* input, CGLElement* output);
// The station is being deleted: unless its document is closing, the cage and both parts leave the
// document (the parts no longer report back to the station).
void RemoveCageStationHeld(CGLElement* station, CGLElement* input, CGLElement* output);
// The part of that name, or null.
CGLElement* FindCagePartByName(const CString& name, CGLElement* input, CGLElement* output);
// Forgets the element when it is one of the parts.
void ForgetCagePart(CGLElement* element, CGLCageInput*& input, CGLCageOutput*& output);
// Forgets the parts that a damaged read deleted.
void DropDeletedCageParts(const CElementLoadTracker& tracker, CGLCageInput*& input, CGLCageOutput*& output);
// A station's reset: the count restarts; the held cage's reset answers, or without a cage the
// queued messages are deleted and the answer is 1.
BOOL ResetCageStation(CGLElement* cage, int& count, CObList& queue);
void DeleteQueuedMessages(CObList& queue);
// A cage station cannot be made by its creation operation: says so and answers null.
CGLElement* RefuseCageStationInstance();
// A part's record: the element's, then the part's data version (read and dropped).
void SerializeCagePart(CGLElement* part, CArchive& ar);

// A part made by its station: placed at (x, y, z) in the station with its width as entry space,
// numbered, named, in the document and the station's child (the offsets are the part's own).
void PlaceCagePart(CGLElement* part, float x, float y, float z, const CString& name, int number,
                   CKorvexDoc* document, CGLElement* station);
// A part's parameters: the element's less the second and third colours, the form, the power and
// the size.
void BuildCagePartParameters(CGLElement* part, CPtrList* list);

// Moves a cage part by (dx, dy, dz): plainly when its status value is set, otherwise with (dx, dz)
// turned by its station's y rotation.
int MoveCagePart(CGLElement* part, float dx, float dy, float dz);
// Draws a cage part: its colour 1 floor box at its place; a hidden part only when the view draws
// hidden parts (a picking pass does not make it clickable).
void DrawCagePart(CGLElement* part, DrawingView* view, int showAll, int solid);
