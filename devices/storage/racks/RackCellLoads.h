#pragma once
// What the racks do alike with the loads of a cell: the pallet made for an empty cell, the load
// chosen by the product it holds, and the cartons taken from a cell's loads made one.
#include "fw/List.h"
#include "fw/String.h"

class CGLElement;
class CKorvexDoc;

// A new pallet for an empty cell, owned by parent: kind 1 a pallet ("PALLET_"), kind 2 a
// loose-goods pallet ("PALLETOFBARA_") of the form given. Named uniquely in the document; without
// one it is named by its prefix alone and numbered 0.
CGLElement* MakeCellPallet(int kind, int looseForm, CKorvexDoc* doc, CGLElement* parent);

// The place of the load that holds the fewest pieces of the product while holding at least
// minimum, walking the list from its tail or from its head; the first found wins a tie. With
// zeroYields a best that holds none gives way to the next load that qualifies. Null when none does.
POSITION FindLeastHoldingLoad(CObList& list, const CString& code, int minimum, bool fromTail, bool zeroYields);

// The cartons taken from a cell's loads become the first of them, with the quantity taken; the
// others leave the document (deleted when there is none). Null when no carton was taken.
CGLElement* KeepFirstCarton(CObList& cartons, int taken, CKorvexDoc* doc);
