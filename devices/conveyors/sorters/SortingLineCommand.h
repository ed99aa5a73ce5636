#pragma once
// Command 33801 "自动制作分类传送带": the sorting-line wizard, the values the document keeps from it
// and the one click that lays the line out (CCombinationConveyer).
#include "fw/Types.h"

class CKorvexDoc;

constexpr UINT ID_MAKE_SORTING_CONVEYORS = 33801;

// Runs the wizard; on OK keeps three integers (branch count, branch type, connection count) and
// twelve doubles (branch interval, width, first length, last length, speed, branch length, the
// three segment lengths, the three segment angles) and arms the placement. Cancel changes nothing.
void OnMakeSortingConveyors(CKorvexDoc& doc);
// The next left click in a view runs PlaceSortingConveyors once.
void ArmSortingConveyorPlacement(CKorvexDoc& doc);
// Takes the kept values (clearing them) and builds the line at the placement point; nothing
// without kept values.
void PlaceSortingConveyors(CKorvexDoc& doc);
