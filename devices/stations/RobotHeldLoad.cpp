#include "devices/stations/RobotHeldLoad.h"

#include "core/ElementRoutines.h"
#include "core/doc/KorvexDoc.h"

void ReleaseRobotOnDelete(CGLElement* robot, CKorvexDoc* document) {
    if (!document || document->IsClosing()) return;
    if (CGLElement* load = robot->GetLoad()) {
        CObList held{10};
        held.AddTail(load);
        robot->SetLoad(nullptr);
        RemoveListedElements(document, held, TRUE);
    }
    if (CGLElement* parent = robot->GetParent()) parent->RemoveReference(robot);
}

BOOL DescribeHeldLoad(CGLElement* robot, CGLElement* child, int state, int* owner, int* kind, int* index,
                      double* value) {
    if (!child || child != robot->GetLoad()) return 0;
    *owner = 1;
    *kind = 0;
    *index = state;
    *value = double(robot->GetHoldTime());
    return 1;
}

BOOL RestoreHeldLoad(CGLElement* robot, CGLElement* child, int owner, int kind, double value) {
    if (owner != 1 || kind != 0) return 0;
    robot->WakeUp();
    robot->SetLoad(child);
    robot->SetHoldTime(float(value));
    return 1;
}
