/*
 * Moves one parameter row out of a scratch list into its display order by name search; scratch
 * must hold an entry, as RemoveHead runs first.
 */
#include "devices/conveyors/merges/MergeParameterOrder.h"

#include "core/GLElementParamProperty.h"

void MoveParameterBefore(CPtrList* list, CPtrList& scratch, const CString& anchor) {
    void* entry = scratch.RemoveHead();
    for (POSITION pos = list->GetHeadPosition(); pos; list->GetNext(pos))
        if (static_cast<CGLElementParamProperty*>(list->GetAt(pos))->GetName() == anchor) {
            list->InsertBefore(pos, entry);
            return;
        }
    list->AddTail(entry);
}
