/*
 * Holds the routines that robots share for the load they carry and for their queue of jobs. A job
 * is a message with the load's name under "ElementName" and its bearing under "YRotation";
 * NewRobotJob builds it, and TakeRobotJob later turns it into the current target and the arm's
 * turn. The robot keeps the held load and the hold time, which serves as its cycle clock, while
 * its state number and job list belong to the caller and are passed in. The list holds plain
 * pointers that own their messages, so jobs must leave it through TakeRobotJob or DeleteRobotJobs.
 */
#include "devices/stations/RobotHeldLoad.h"

#include <GL/gl.h>

#include <cmath>
#include <memory>

#include "core/ElementDrawHelpers.h"
#include "core/ElementRoutines.h"
#include "core/GeometryUtil.h"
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
        // The robot lets go of the load before the document removes it, so the removal does not
        // meet a robot still holding it.
        robot->SetLoad(nullptr);
        RemoveListedElements(document, held, TRUE);
    }
    if (CGLElement* parent = robot->GetParent()) parent->RemoveReference(robot);
}

// Packs the robot's state into the index and its clock into the value; RestoreRobotChild unpacks
// the same two, so both sides must change together.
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
    // The held load is tried before the base class, so it is reported with owner 1 and the robot's
    // state even if the base also knows it as a child.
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

// The state and clock are reset only when the element is the held load; the base class is told in
// every case.
void DropRobotReference(CGLElement* robot, CGLElement* element, int& state) {
    if (element && element == robot->GetLoad()) {
        robot->SetLoad(nullptr);
        robot->SetHoldTime(0.0f);
        state = 0;
    }
    robot->CGLElement::RemoveReference(element);
}

void LogRobotArrival(CKorvexDoc* document, CGLElement* robot, CGLElement* load) {
    if (document && document->WantsEvent(EVENT_ARRIVE))
        document->LogElementEvent(EVENT_LEVEL_INFO, EVENT_ARRIVE, robot, LogTextArrivedAtHere(load->GetName()));
}

void HangLoadOnRobot(CGLElement* robot, CGLElement* load) {
    load->SetParent(robot);
    load->SetDrawable(0);
    load->SetX(0.0f);
    load->SetY(0.0f);
    load->SetZ(0.0f);
}

CGLElement* ReceiveRobotLoad(CKorvexDoc* document, CGLElement* robot, int selectType, CGLElement* load) {
    LogRobotArrival(document, robot, load);
    CGLElement* device = FindRobotTarget(robot, selectType, load);
    if (device) {
        robot->SetNextDevice(device);
        device->SetPreviousDevice(robot);
        return device;
    }
    // When no target is found, the load goes to the device already linked, and that link stays
    // unchanged. The result is null if there is none, so the caller must check it.
    device = robot->GetNextDevice();
    if (!device && document) document->LogElementEvent(EVENT_LEVEL_ERROR, EVENT_ARRIVE, robot, LogTextDeviceError());
    return device;
}

bool HandOverRobotLoad(CGLElement* robot, CGLElement* next, CGLElement* load) {
    // The whole length must fit, not half of it: a load of 1.2 facing a room of 1.0 is refused
    // without AcceptLoad being called.
    const float room = next->GetEntrySpace(robot, load);
    return !(load->GetLength() > room) && next->AcceptLoad(load);
}

bool BeginScaledRobotDrawing(CGLElement* robot, DrawingView* view, int forced, int solid, float scale, int* drawBody,
                             int* drawChildren) {
    *drawBody = PushPlacementAndDrawPrologue(robot, view, forced, solid, drawChildren);
    // The matrix is not popped here even when the answer is false; that is left to the caller.
    if (!*drawBody && !*drawChildren) return false;
    glScalef(scale, scale, scale);
    glLoadName(GLuint(robot->GetElementNumber()));
    return true;
}

float RobotRelativeBearing(CGLElement* robot, float px, float pz) {
    constexpr double kPi = 3.14159265358979323846;
    const float x = robot->GetX(), z = robot->GetZ();
    double bearing;
    // Bearing 0 points toward negative x and 90 toward positive z. From a robot at the origin, the
    // point (1, 1) gives -45 + 180 = 135; equal x is handled apart to avoid dividing by zero.
    if (px != x) {
        bearing = -std::atan(double(pz - z) / double(px - x)) * 180.0 / kPi;
        if (px > x) bearing += 180.0;
    } else {
        bearing = pz > z ? 90.0 : (pz == z ? 0.0 : -90.0);
    }
    double relative = bearing - robot->GetYRotation();
    // Whole turns go first, then at most one more correction: 725.5 becomes 5.5, and 225 becomes
    // -135.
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
    // Selection by name needs a document; without one the answer is null, not the next device.
    CKorvexDoc* document = robot->GetDocument();
    return document ? document->FindElementByName(name) : nullptr;
}

// An index that is negative or past the end yields null. The list keeps the job.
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
        // The unique_ptr deletes each job as it leaves the list.
        std::unique_ptr<CMessage> job(static_cast<CMessage*>(jobs.RemoveHead()));
        CKorvexDoc* document = robot->GetDocument();
        if (logEach && document) document->LogElementEvent(EVENT_LEVEL_STATUS, EVENT_RESET, robot, LogTextDeviceReset());
    }
}

void ClearRobotJobsAndLoad(CGLElement* robot, CObList& jobs, CGLElement*& load) {
    DeleteRobotJobs(jobs, robot, TRUE);
    if (!load) return;
    // `load` refers to the caller's own pointer, so it is cleared before the document removes the
    // element.
    CGLElement* held = load;
    load = nullptr;
    if (CKorvexDoc* document = robot->GetDocument()) document->RemoveElement(held, 0);
}

bool IsLoadAtRobotSensor(CGLElement* sender, CGLElement* load, float sensorPosition) {
    const float distance = sender->GetLoadPosition(load);
    // A negative sensor position switches the check off and every load counts as arrived. With the
    // sensor at 0.5, a load at 0.4 passes and one at 0.7 does not.
    return !(distance > sensorPosition && sensorPosition >= 0.0f);
}

bool IsNewRobotLoad(const CObList& jobs, const CString& targetName, const CString& loadName) {
    // The current target is compared separately because TakeRobotJob has already removed its job
    // from the queue.
    return !IsLoadQueued(jobs, loadName) && targetName != loadName;
}

std::unique_ptr<CMessage> NewRobotJob(const CString& loadName, float bearing) {
    auto job = std::make_unique<CMessage>();
    auto nameValue = std::make_unique<CMessageValue>();
    nameValue->SetString(loadName);
    job->SetValueObject("ElementName", std::move(nameValue));
    SetRobotJobFloat(*job, "YRotation", bearing);
    return job;
}

float RobotJobFloat(const CMessage& job, const char* key) {
    const CMessageValue* value = job.GetValueObject(key);
    // A missing key reads as 0 and cannot be told from a stored 0.
    return value ? float(value->GetFloat()) : 0.0f;
}

void SetRobotJobFloat(CMessage& job, const char* key, float number) {
    auto value = std::make_unique<CMessageValue>();
    value->SetFloat(number);
    job.SetValueObject(key, std::move(value));
}

std::unique_ptr<CMessage> TakeRobotJob(CGLElement* robot, CObList& jobs, CString& targetName, float armRotation,
                                       float& turnDelta) {
    // The queue must not be empty. The job leaves it here and belongs to the caller from then on.
    std::unique_ptr<CMessage> job(static_cast<CMessage*>(jobs.RemoveHead()));
    const CMessageValue* name = job->GetValueObject("ElementName");
    targetName = name ? name->GetText() : CString();
    robot->SetHoldTime(0.0f);
    // Normalising picks the shorter way round: from an arm at -170 to a bearing of 170 the
    // difference is 340, which becomes a turn of -20.
    turnDelta = NormalizeAngle180(RobotJobFloat(*job, "YRotation") - armRotation);
    return job;
}
