#pragma once
// The pending pick lists that pallets and pallets of loose goods (oricons and picking carts among
// them) keep: the rows of their picking still missing. Any other element has none.
#include "fw/List.h"

class CGLElement;

// The element's pending list, or null.
CObList* GetPendingPickList(CGLElement* element);
// Replaces the element's list pointer (the caller has dealt with the old one); nothing for an
// element that keeps no list.
void SetPendingPickList(CGLElement* element, CObList* list);
// The element's missing-picking-complete flag.
void SetMissingPickComplete(CGLElement* element, int flag);
// The rows of the list join the element's pending list (the element owns them and the list from
// then on): true. An element that keeps no pending list takes nothing: false, the caller keeps it.
bool AddPendingPickRows(CGLElement* element, CObList* list);
