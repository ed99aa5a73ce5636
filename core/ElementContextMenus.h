#pragma once
// The element context menus (menu 130): one pop-up per element type code, shown at the cursor by
// one of four routines. The host shows the menu and answers the chosen command, which then goes
// through the frame's command routing like any menu command (the views' and the document's
// handlers act on the current element).
#include <initializer_list>
#include <vector>

#include "fw/String.h"
#include "fw/Types.h"
#include "fw/ui/CommandTable.h"

class CGLElement;
class CKorvexDoc;

// Pop-up indexes of menu 130 that several classes name.
// The plain element's pop-up: what an element without a pop-up of its own shows.
constexpr int kElementPopup = 0;
constexpr int kTimerCounterPopup = 24;
constexpr int kPositionMoverPopup = 23;
constexpr int kMessageDevicePopup = 18;
constexpr int kPartSinkPopup = 9;
constexpr int kPartStorePopup = 10;
constexpr int kPartSourcePopup = 7;
constexpr int kPalletPopup = 5;
constexpr int kCranePalletPopup = 59;
constexpr int kCompactSorterPopup = 72;
// The shipping truck and the arrival truck.
constexpr int kShippingTruckPopup = 70;
constexpr int kArrivalTruckPopup = 76;
constexpr int kAnchorPointPopup = 102;
// The work recorder's pop-up: an index of its own, clear of every type's (177 is the left/right
// merge conveyor's).
constexpr int kWorkRecorderPopup = 178;
// The stacker crane's pop-up, also an index of its own.
constexpr int kCranePopup = 179;
constexpr int kCrossConveyorPopup = 151;
// The merge conveyors with one branch, and the triple merge.
constexpr int kMergeConveyorPopup = 150;
constexpr int kLRMergeConveyorPopup = 177;
constexpr int kTripleMergeConveyorPopup = 176;
// The textured box, the sphere, and the prism and pyramid families.
constexpr int kCubePopup = 155;
constexpr int kSpherePopup = 156;
constexpr int kPrismPopup = 157;
// The intelligent point.
constexpr int kIntelligentPointPopup = 182;
// The 3D text, the camera and the camera gate.
constexpr int k3DTextPopup = 158;
constexpr int kCameraPopup = 174;
constexpr int kCameraGatePopup = 175;

// The views' connect commands that devices start: connect with a device to refer to or update,
// and connect to a device.
constexpr UINT kConnectReferenceCommand = 32906;
constexpr UINT kConnectDeviceCommand = 32970;
// The views' control-link connect commands: the first links under "ControlConnect1" (an anchor
// point's default next point), the second under "ControlConnect2" (its neighbours).
constexpr UINT kConnectDefaultAnchorCommand = 33136;
constexpr UINT kConnectAnchorCommand = 33137;
// The view's connect command that links a work recorder to its recording/playback target under
// "RecorderTargetDeviceConnect".
constexpr UINT kConnectRecorderTargetCommand = 33618;

// The job-manager link items and the target-device items of ports 1 to 8.
extern const UINT kJobManagerLinkCommands[7];
extern const UINT kTargetDeviceCommands[8];

// A copy of pop-up index of menu 130 (an empty pop-up when the menu has none of that index).
MenuItem LoadElementPopup(int index);
// Whether menu 130 has a pop-up of that index.
bool HasElementPopup(int index);
// The indexes of menu 130's pop-ups, in table order.
std::vector<int> ElementPopupIndexes();

// All four answer 1. The plain form leaves the job-manager link items out; the WithItems forms
// append one item per text, with the id at the same place; the job-manager forms then caption the
// target-device items with the manager's port names ("%sに接続").
int ShowElementContextMenu(int index);
// The plain form without the items that do nothing for the element that shows a shared pop-up.
int ShowElementContextMenuWithout(int index, std::initializer_list<UINT> leftOut);
int ShowElementContextMenuWithItems(int index, const std::vector<UINT>& ids, const std::vector<CString>& texts);
int ShowJobManagerContextMenu(int index, CGLElement* manager);
int ShowJobManagerContextMenuWithItems(int index, CGLElement* manager, const std::vector<UINT>& ids,
                                       const std::vector<CString>& texts);

// Deletes the job-manager link items of the pop-up (the plain form's change).
void RemoveJobManagerLinkItems(MenuItem& popup);

// Shows a built pop-up at the cursor (50, 50 when the cursor cannot be read) and answers the chosen
// command id (0 when dismissed), without running it.
UINT TrackElementPopup(const MenuItem& popup);

// Runs a command of the views or the document as a menu choice would (a device starting the view's
// connect mode); FALSE when nothing handles it.
BOOL RunViewCommand(CKorvexDoc* document, UINT id);
