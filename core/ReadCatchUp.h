#pragma once
// What a sleeping device shows is what it would show awake: before anything reads the state of an
// element from outside its step (a value by name, a message's values, a property sheet), the
// element and every carrier under it (a pallet's conveyor, a box's pallet and that pallet's
// conveyor) are woken, which replays the sub-steps they slept through. One test per element while
// all are awake.
#include "core/GLElement.h"

inline void CatchUpForRead(CGLElement* element) {
    for (CGLElement* e = element; e; e = e->GetParent()) e->WakeUp();
}
