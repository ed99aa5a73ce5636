#pragma once
// The merge conveyors' parameter rows that stand in front of the row they follow up in the
// device-parameter file (the forms, the triple's fourth colour).
#include "fw/List.h"
#include "fw/String.h"

// Moves the first entry of the scratch list directly in front of the first entry of list named
// anchor, to the end of list when none is named so.
void MoveParameterBefore(CPtrList* list, CPtrList& scratch, const CString& anchor);
