#pragma once
// Merging the cartons of a load list: cartons of one product and ticket become one, which is then
// broken into packs of a unit.
#include "fw/List.h"
#include "fw/String.h"

class CKorvexDoc;

// The cartons of the list leave it; those of the same product and ticket as an earlier one add
// their pieces to it and leave the document. Each remaining carton then breaks into packs of the
// unit text ("bara", "inner", "outer"), appended to the list, and leaves the document. Pallets in
// the list do the same with their own loads.
void ConsolidateCartons(const CString& unit, CObList& list, CKorvexDoc* document);
