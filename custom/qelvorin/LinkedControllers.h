#pragma once
// The Qelvorin controllers keep their partners (registered controllers, served cranes) in the
// element's two link lists. The document tells such holders of a removal through the device-table
// hooks; these answer them for the two lists.
#include "core/GLElement.h"
#include "core/RemovalRound.h"

// Drops the removed element from both link lists; true when one of them held it.
inline bool ForgetLinkedElement(CGLElement& holder, CGLElement* removed) {
    bool held = false;
    for (CObList* list : {&holder.GetLinkList1(), &holder.GetLinkList2()})
        while (list->RemoveValue(removed)) held = true;
    return held;
}

// Whether either link list holds an element of the removal round.
inline bool LinksHoldAnyOf(CGLElement& holder, const CRemovalRound& round) {
    for (CObList* list : {&holder.GetLinkList1(), &holder.GetLinkList2()})
        for (CObject* o : *list)
            if (round.Contains(static_cast<CGLElement*>(o))) return true;
    return false;
}
