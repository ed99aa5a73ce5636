#pragma once
// What the two cage stations share: making, sizing and naming their input and output parts, the
// removal of the parts and the cage with the station, the selection of what it holds, and its
// context menu.
#include "fw/List.h"
#include "fw/String.h"
#include "fw/Types.h"

class CArchive;
class CElementLoadTracker;
class CGLElement;
class DrawingView;
class CGLCageInput;
class CGLCageOutput;

// The pop-up of the cage stations in the element context menus.
constexpr int kCageStationPopup = 40;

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

// Moves a cage part by (dx, dy, dz): plainly when its status value is set, otherwise with (dx, dz)
// turned by its station's y rotation.
int MoveCagePart(CGLElement* part, float dx, float dy, float dz);
// Draws a cage part: its colour 1 floor box at its place.
void DrawCagePart(CGLElement* part, DrawingView* view, int showAll, int solid);
