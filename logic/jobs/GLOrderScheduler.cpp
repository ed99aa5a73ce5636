#include "logic/jobs/GLOrderScheduler.h"

#include "core/doc/AddDeviceTable.h"

KX_IMPLEMENT_SERIAL(CGLOrderScheduler, CGLElement, VERSIONABLE_SCHEMA | 1)

// A least form: its add-device command stays disabled until the scheduler is built.
static const AddDeviceLeastForm kLeastForm("CGLOrderScheduler");

void NotifyOrderScheduler(CGLElement* element) {
    if (!element) return;
    CObList schedulers;
    for (POSITION pos = element->FindControlLink2("ControlConnect1"); pos;) {
        CGLElement* linked = element->GetNextControlLinkElement("ControlConnect1", pos);
        if (linked && linked->IsKindOf(RUNTIME_CLASS(CGLOrderScheduler))) schedulers.AddTail(linked);
    }
    for (CObject* o : schedulers) static_cast<CGLOrderScheduler*>(o)->OnSourceFinished(element);
}
