/*
 * Gives a slot to its first claimant and keeps others out until that one releases it.
 */
#include "custom/pradol/OwnerSlot.h"

int ClaimOwnerSlot(CGLElement*& slot, CGLElement* candidate) {
    if (!candidate) return 0;
    if (slot) return slot == candidate ? 1 : 0;
    slot = candidate;
    return 1;
}

void ReleaseOwnerSlot(CGLElement*& slot, CGLElement* candidate) {
    if (candidate && slot == candidate) slot = nullptr;
}
