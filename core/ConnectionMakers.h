#pragma once
// Connections that create a device in between belong to the device families that build it: the
// straight conveyor that the element base builds to link two elements (InsertConveyorTo) and the
// compact-sorter piece that joins two sorters. Each family hands its maker over when it is linked
// in.
#include "fw/String.h"

class CGLElement;
class CKorvexDoc;

// A new straight conveyor whose carrying surface runs from (sx, sy, sz) to (ex, ey, ez), sized
// after the source element, with that name and running number; not yet in the document.
using StraightConveyorMaker = CGLElement* (*)(CGLElement* source, float sx, float sy, float sz, float ex, float ey,
                                               float ez, const CString& name, int number, CKorvexDoc* document);
// Joins two compact sorters with a new piece from the first one's end to the second one's start;
// 1 when joined, 0 when either is no compact sorter.
using CompactSorterJoiner = int (*)(CGLElement* from, CGLElement* to);

// Each answers the maker given before (null when none).
StraightConveyorMaker SetStraightConveyorMaker(StraightConveyorMaker maker);
StraightConveyorMaker GetStraightConveyorMaker();
CompactSorterJoiner SetCompactSorterJoiner(CompactSorterJoiner joiner);
CompactSorterJoiner GetCompactSorterJoiner();
