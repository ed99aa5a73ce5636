/*
 * Passes an element's finish on to the order schedulers linked to it under "ControlConnect1".
 */
#include "logic/GLOrderScheduler.h"

KX_IMPLEMENT_SERIAL(CGLOrderScheduler, CGLElement, VERSIONABLE_SCHEMA | 1)

void NotifyOrderScheduler(CGLElement* element) {
    if (!element) return;
    CObList schedulers;
    for (POSITION pos = element->FindControlLink2("ControlConnect1"); pos;) {
        CGLElement* linked = element->GetNextControlLinkElement("ControlConnect1", pos);
        if (linked && linked->IsKindOf(RUNTIME_CLASS(CGLOrderScheduler))) schedulers.AddTail(linked);
    }
    // Called only after the walk has ended, so a scheduler that changes the links cannot disturb
    // the position.
    for (CObject* o : schedulers) static_cast<CGLOrderScheduler*>(o)->OnSourceFinished(element);
}
