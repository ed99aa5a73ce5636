#include "devices/stations/RobotHeldLoad.h"

#include <GL/gl.h>

#include <cmath>
#include <memory>

#include "core/ElementDrawHelpers.h"
#include "core/ElementRoutines.h"
#include "core/GLElement.h"
#include "core/Message.h"
#include "core/doc/KorvexDoc.h"
#include "core/log/EventLog.h"
#include "fw/List.h"
#include "text/LogText.h"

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

BOOL DescribeRobotChild(CGLElement* robot, CGLElement* child, int state, int* owner, int* kind, int* index,
                        int* subIndex, double* value, CElementSnapshot* snapshot) {
    if (DescribeHeldLoad(robot, child, state, owner, kind, index, value)) return 1;
    if (robot->CGLElement::GetConnectionKind(child, owner, kind, index, subIndex, value, snapshot)) return 1;
    *owner = -1;
    return 0;
}

BOOL RestoreRobotChild(CGLElement* robot, CGLElement* child, int owner, int kind, int index, int subIndex,
                       double value, CElementSnapshot* snapshot, int& state) {
    if (owner == 0) return robot->CGLElement::NotifyConnection(child, owner, kind, index, subIndex, value, snapshot);
    if (!RestoreHeldLoad(robot, child, owner, kind, value)) return 0;
    state = index;
    return 1;
}

void DropRobotReference(CGLElement* robot, CGLElement* element, int& state) {
    if (element && element == robot->GetLoad()) {
        robot->SetLoad(nullptr);
        robot->SetHoldTime(0.0f);
        state = 0;
    }
    robot->CGLElement::RemoveReference(element);
}

bool BeginScaledRobotDrawing(CGLElement* robot, DrawingView* view, int forced, int solid, float scale, int* drawBody,
                             int* drawChildren) {
    *drawBody = PushPlacementAndDrawPrologue(robot, view, forced, solid, drawChildren);
    if (!*drawBody && !*drawChildren) return false;
    glScalef(scale, scale, scale);
    glLoadName(GLuint(robot->GetElementNumber()));
    return true;
}

float RobotRelativeBearing(CGLElement* robot, float px, float pz) {
    constexpr double kPi = 3.14159265358979323846;
    const float x = robot->GetX(), z = robot->GetZ();
    double bearing;
    if (px != x) {
        bearing = -std::atan(double(pz - z) / double(px - x)) * 180.0 / kPi;
        if (px > x) bearing += 180.0;
    } else {
        bearing = pz > z ? 90.0 : (pz == z ? 0.0 : -90.0);
    }
    double relative = bearing - robot->GetYRotation();
    relative -= 360.0 * double(int(relative) / 360);
    if (relative > 180.0) relative -= 360.0;
    else if (relative < -180.0) relative += 360.0;
    return float(relative);
}

CGLElement* FindRobotTarget(CGLElement* robot, int selectType, CGLElement* load) {
    CString name;
    switch (selectType) {
    case 1: name = load->GetDestination(); break;
    case 2: name = load->GetBarcode(); break;
    case 3: name = load->GetShiwakeCode(); break;
    default: return robot->GetNextDevice();
    }
    CKorvexDoc* document = robot->GetDocument();
    return document ? document->FindElementByName(name) : nullptr;
}

CMessage* RobotJobAt(const CObList& jobs, int index) {
    POSITION pos = jobs.GetHeadPosition();
    for (int i = 0; pos; ++i) {
        auto* job = static_cast<CMessage*>(jobs.GetNext(pos));
        if (i == index) return job;
    }
    return nullptr;
}

bool IsLoadQueued(const CObList& jobs, const CString& loadName) {
    for (POSITION pos = jobs.GetHeadPosition(); pos;) {
        const CMessageValue* name = static_cast<CMessage*>(jobs.GetNext(pos))->GetValueObject("ElementName");
        if (name && name->GetText() == loadName) return true;
    }
    return false;
}

void DeleteRobotJobs(CObList& jobs, CGLElement* robot, BOOL logEach) {
    while (!jobs.IsEmpty()) {
        std::unique_ptr<CMessage> job(static_cast<CMessage*>(jobs.RemoveHead()));
        CKorvexDoc* document = robot->GetDocument();
        if (logEach && document) document->LogElementEvent(EVENT_LEVEL_STATUS, EVENT_RESET, robot, LogTextDeviceReset());
    }
}
