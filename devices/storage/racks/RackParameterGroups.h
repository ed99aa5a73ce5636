#pragma once
// The grouped parameters that the rack and the racks built on it (flow rack, carrousel) name alike.
#include "fw/List.h"

// The cell's size group ("Dimention-RackCell": Length, Height, Width), placed after "Dimention".
void InsertRackCellGroup(CPtrList* list);
// The "Location" group with the span counts (SpanCount, SpanCellCount); answers its member list.
CPtrList* AddSpanLocationGroup(CPtrList* list);
// The "Location" group of a rack of levels and bays: the span counts, LevelCount and BayCount.
void AddRackLocationGroup(CPtrList* list);
