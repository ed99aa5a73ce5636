#pragma once
// The merge conveyors' parameter rows that stand in front of the row they follow up in the
// device-parameter file (the forms, the triple's fourth colour).
#include "core/ParameterList.h"
#include "fw/List.h"
#include "fw/String.h"

// Moves the first entry of the scratch list directly in front of the first entry of list named
// anchor, to the end of list when none is named so.
void MoveParameterBefore(CPtrList* list, CPtrList& scratch, const CString& anchor);

// "Form2" in front of "Form" and "Form3" in front of "Form2", then "Arrow" and "Legs" at the end.
template <class C>
void AddMergeFormAndLookRows(CPtrList* list) {
    CPtrList scratch;
    AddIntParameter(&scratch, "Form2", &C::GetForm2, &C::SetForm2);
    MoveParameterBefore(list, scratch, "Form");
    AddIntParameter(&scratch, "Form3", &C::GetForm3, &C::SetForm3);
    MoveParameterBefore(list, scratch, "Form2");
    AddBoolParameter(list, "Arrow", &C::GetArrow, &C::SetDisplayFlag2);
    AddBoolParameter(list, "Legs", &C::GetLegs, &C::SetLegs);
}
