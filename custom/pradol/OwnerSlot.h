#pragma once
// The claim and release of an owner slot (one element pointer the caller holds), with which a
// conveyor section is owned by one controller at a time.
class CGLElement;

// 0 for a null candidate; on an empty slot the candidate is stored and 1 answered; on a held slot
// 1 when it holds the candidate, 0 otherwise.
int ClaimOwnerSlot(CGLElement*& slot, CGLElement* candidate);
// Empties the slot when it holds exactly the (non-null) candidate; otherwise nothing changes.
void ReleaseOwnerSlot(CGLElement*& slot, CGLElement* candidate);
