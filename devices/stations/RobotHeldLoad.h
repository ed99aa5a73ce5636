#pragma once
// What the arm robots share: their context pop-up and sheet text, the bearing of a point and the
// choice of a load's target, their job queues, and about the one load they hold, releasing it when
// the robot is deleted and recording it in undo snapshots with the robot's state and cycle clock.
#include <memory>

#include "fw/List.h"
#include "fw/Types.h"

class CElementSnapshot;
class CGLElement;
class CKorvexDoc;

class CMessage;
class DrawingView;

// The robots' pop-up of the element context menus.
constexpr int kRobotPopup = 31;
// Seconds, shown beside the cycle time.
constexpr UINT kRobotSecondsText = 380;

// A robot being deleted: unless its document is closing, the held load leaves the document and
// the robot's parent forgets the robot.
void ReleaseRobotOnDelete(CGLElement* robot, CKorvexDoc* document);
// Undo snapshot of the held load: kind 1, relation 0, index the state, value the cycle clock.
// Answers 0 (touching nothing) when the child is not the held load.
BOOL DescribeHeldLoad(CGLElement* robot, CGLElement* child, int state, int* owner, int* kind, int* index,
                      double* value);
// Puts back a load recorded by DescribeHeldLoad; answers 0 for another record kind.
BOOL RestoreHeldLoad(CGLElement* robot, CGLElement* child, int owner, int kind, double value);
// A robot's undo record of a child: the held load as DescribeHeldLoad, else the base's record;
// owner -1 when neither knows the child.
BOOL DescribeRobotChild(CGLElement* robot, CGLElement* child, int state, int* owner, int* kind, int* index,
                        int* subIndex, double* value, CElementSnapshot* snapshot);
// Puts back a child so recorded: owner 0 through the base; else the held load, whose record gives
// the robot its state (index).
BOOL RestoreRobotChild(CGLElement* robot, CGLElement* child, int owner, int kind, int index, int subIndex,
                       double value, CElementSnapshot* snapshot, int& state);
// An element going away: when it is the held load, the robot holds nothing, its cycle clock is
// reset and its state idle (0); then the base forgets the element.
void DropRobotReference(CGLElement* robot, CGLElement* element, int& state);

// A load handed to a robot: the arrival is logged when the document asks for it.
void LogRobotArrival(CKorvexDoc* document, CGLElement* robot, CGLElement* load);
// The held load hangs at the robot's origin, a child of the robot that does not draw itself.
void HangLoadOnRobot(CGLElement* robot, CGLElement* load);
// A load handed to a pick-and-place robot: its arrival is logged and the robot linked both ways
// to the load's target by the select type. Answers the device the load goes to, the next device
// when no target is found; when there is none either, a device error is logged.
CGLElement* ReceiveRobotLoad(CKorvexDoc* document, CGLElement* robot, int selectType, CGLElement* load);
// The held load offered to the next device: a load no longer than the device's room; answers
// whether the device took it.
bool HandOverRobotLoad(CGLElement* robot, CGLElement* next, CGLElement* load);

// A robot's drawing begins: its placement is pushed (the caller pops it) and the drawing prologue
// run; when it draws its body or its children, the drawing is scaled and the robot's name loaded
// for picking. Answers whether it draws either.
bool BeginScaledRobotDrawing(CGLElement* robot, DrawingView* view, int forced, int solid, float scale, int* drawBody,
                             int* drawChildren);

// The bearing of a point seen from the robot, less the robot's own turn, within -180..180.
float RobotRelativeBearing(CGLElement* robot, float px, float pz);
// The device a load is to go to by a target select type (0 the next device, 1 destination,
// 2 barcode, 3 sort code); null when none.
CGLElement* FindRobotTarget(CGLElement* robot, int selectType, CGLElement* load);

// A queue of job messages (owned, oldest first): the job at a position, null past the end; whether
// a job names a load; deleting them all, logging a reset line for each when asked.
CMessage* RobotJobAt(const CObList& jobs, int index);
bool IsLoadQueued(const CObList& jobs, const CString& loadName);
void DeleteRobotJobs(CObList& jobs, CGLElement* robot, BOOL logEach);
// A reset: the jobs deleted (a reset line logged for each) and the held load removed from the
// document.
void ClearRobotJobsAndLoad(CGLElement* robot, CObList& jobs, CGLElement*& load);

// Whether a load on the sender has come up to the robot's sensor point; a negative sensor
// position sees every load.
bool IsLoadAtRobotSensor(CGLElement* sender, CGLElement* load, float sensorPosition);
// Whether a load asks for a new job: neither queued nor the load the current job names.
bool IsNewRobotLoad(const CObList& jobs, const CString& targetName, const CString& loadName);
// A job for a load: "ElementName" the load's name and "YRotation" the pick bearing.
std::unique_ptr<CMessage> NewRobotJob(const CString& loadName, float bearing);
// A float value of a job, 0 when the job has none, and setting one.
float RobotJobFloat(const CMessage& job, const char* key);
void SetRobotJobFloat(CMessage& job, const char* key, float number);
// The oldest job taken off the queue: the robot's target name becomes the job's load, its cycle
// clock restarts and the turn is the one from the arm's rotation to the job's bearing. Answers the
// job for the robot to read the rest of it.
std::unique_ptr<CMessage> TakeRobotJob(CGLElement* robot, CObList& jobs, CString& targetName, float armRotation,
                                       float& turnDelta);
