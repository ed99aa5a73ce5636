#pragma once
// The general routines that connect two elements, undo their connections and ask about their
// links.
#include "fw/List.h"
#include "fw/Object.h"
#include "fw/String.h"

class CGLElement;

// Connects the sender's next field (branch 0) or its branch field of the index (0 or 1) to the
// receiver. A receiver that keeps its feeders in a list (entry argument > 0 and entry information
// answered) takes the sender as a feeder; any other receiver takes it in its first free previous
// field. 1 when connected; 0 when the receiver refuses the entry or has no free previous field
// (earlier connections between the two are cut all the same).
int ConnectElements(CGLElement* from, CGLElement* to, int branch, int entry, int branchIndex);
// Kind 0 next, 1 first branch, 2 second branch.
int ConnectElementsOfKind(CGLElement* from, CGLElement* to, int kind, int entry);
// Removes every fixed connection between the two in both directions and their named and listed
// links; non-zero when anything existed.
int DisconnectBothWays(CGLElement* a, CGLElement* b);
// Shows or hides the element's connection and link highlights.
void SetConnectionDisplay(CGLElement* element, int mode);
// from, then its next devices up to to; emptied when the chain breaks or loops.
void CollectChainBetween(CGLElement* from, CGLElement* to, CObList& list);
// An element of the class linked to the element under the name in its second control-link list.
bool HasLinkedElementOfClass(CGLElement* element, const CRuntimeClass* runtimeClass, const CString& name);
// other is linked to the element under the name in its first control-link list.
bool IsLinkedUnderName(CGLElement* element, CGLElement* other, const CString& name);
// Both sides of every first-list link of the element under the name are removed.
void RemoveControlLinksByName(CGLElement* element, const CString& name);
// The location query of the stock pallet manager of that name in the element's document.
int QueryStockPalletManager(CGLElement* element, const CString& managerName, const CString& code, CString& text);
