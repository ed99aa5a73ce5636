#pragma once
// CGLRobot3: the reach-and-lift pick-and-place robot. A turning column lifts a telescopic arm with
// a fork; jobs are queued by a sensor point on the device before it, as for CGLRobot2, and each job
// also carries the reach ("XMovement") and lift ("YMovement") to the pick point. Each half cycle of
// `CycleTime` is split in three: the first sixth turns and lifts, the second stretches the arm out,
// then the robot waits for the load (or the hand-over), and the third sixth draws the arm back.
//
// States and their order: idle 0 -> 6 (turn and lift to pick) -> 7 (stretch) -> 9 (wait at pick)
// -> 8 (draw back with the load) -> 2 (turn and lift to place) -> 4 (stretch) -> 3 (wait at place)
// -> 5 (draw back empty) -> 6, 1 (return home) or 0.
//
// Element-base members with a meaning of their own: the held load, the cycle clock (the base's
// hold time), `CycleTime` (the base's float member), `Scale` (the base's second user value).
//
// Files: GLRobot3.cpp (jobs, cycle, record, parameters, sheet), GLRobot3Draw.cpp (pose, drawing).
#include "core/GLElement.h"
#include "fw/List.h"

class CMessage;

class CGLRobot3 : public CGLElement {
    KX_DECLARE_SERIAL(CGLRobot3)
public:
    enum : int {
        kIdle = 0,
        kReturning = 1,
        kTurningToPlace = 2,
        kWaitingAtPlace = 3,
        kStretchingToPlace = 4,
        kRetractingEmpty = 5,
        kTurningToPick = 6,
        kStretchingToPick = 7,
        kRetractingWithLoad = 8,
        kWaitingAtPick = 9
    };
    static constexpr int kDataVersion = 2;
    // Limits of the arm: its reach and its lift, and the fork's height above the robot at lift 0.
    static constexpr float kMaxReach = 1.5f;
    static constexpr float kMaxLift = 0.85f;
    static constexpr float kForkHeight = 0.7f;

    // The arm's drawn pose at a phase of the cycle (clock / CycleTime).
    struct Pose {
        float turn = 0, lift = 0, reach = 0;
    };

    CGLRobot3();
    ~CGLRobot3() override;

    void Serialize(CArchive& ar) override;
    BOOL NotifyConnection(CGLElement* child, int owner, int kind, int index, int subIndex, double value,
                          CElementSnapshot* snapshot) override;
    BOOL GetConnectionKind(CGLElement* child, int* owner, int* kind, int* index, int* subIndex, double* value,
                           CElementSnapshot* snapshot) override;
    void BuildParameterList(CPtrList* list) override;
    void BuildGroupedParameterList(CPtrList* list) override;
    int Init() override;
    void AddJob(std::unique_ptr<CMessage> message) override;
    BOOL Reset() override;
    BOOL AcceptLoad(CGLElement* load) override;
    void Draw(DrawingView* view, int forced, int solid) override;
    CGLElement* CreateInstance() override;
    float GetEntrySpace(CGLElement* sender, CGLElement* load) override;
    BOOL UpdateStep(float dt, BOOL logFlag, CGLElement* source) override;
    void Copy(CGLElement* target) override;
    void RemoveReference(CGLElement* element) override;
    void SyncDefaultParameters(int write) override;
    void GetContextMenu(DrawingView* view, int x, int y) override;
    int EditProperties() override;
    int ApplyProperties() override { return 1; }

    virtual float GetCycleTime() { return m_fFloatMember; }
    virtual void SetCycleTime(float seconds) { m_fFloatMember = seconds; }
    virtual float GetPreviousSensorPosition() { return m_fPreviousSensorPosition; }
    virtual void SetPreviousSensorPosition(float metres) { m_fPreviousSensorPosition = metres; }
    virtual float GetHomeRotation() { return m_fHomeRotation; }
    virtual void SetHomeRotation(float degrees) { m_fHomeRotation = degrees; }

    int GetRobotState() const { return m_nRobotState; }
    float GetCycleClock() const { return GetHoldTime(); }
    float GetArmRotation() const { return m_fArmRotation; }
    float GetTurnDelta() const { return m_fTurnDelta; }
    float GetPlaceRotation() const { return m_fPlaceRotation; }
    float GetReach() const { return m_fReach; }
    float GetLift() const { return m_fLift; }
    float GetReachDelta() const { return m_fReachDelta; }
    float GetLiftDelta() const { return m_fLiftDelta; }
    float GetTargetReach() const { return m_fTargetReach; }
    float GetTargetLift() const { return m_fTargetLift; }
    float GetLastReach() const { return m_fLastReach; }
    float GetLastLift() const { return m_fLastLift; }
    float GetPickWaitTime() const { return m_fPickWaitTime; }
    CString GetTargetName() const { return m_strTargetName; }
    int GetJobCount() const { return m_listJobs.GetCount(); }
    // The job at a queue position (0 the oldest), still owned by the robot; null past the end.
    CMessage* GetJob(int index) const;
    int GetTargetSelectType() const { return m_nTargetSelectType; }
    void SetTargetSelectType(int type) { m_nTargetSelectType = type; }
    float GetScale() { return GetUserValue2(); }
    void SetScale(float scale) { SetUserValue2(scale); }
    int GetRobotForm() { return m_nRobotForm; }
    void SetRobotForm(int form) { m_nRobotForm = form; }

    // The reach and lift to a point: its horizontal distance less 0.05, and its height above the
    // fork at lift 0, each kept within the arm's limits.
    float ReachTo(float px, float pz);
    float LiftTo(float py);
    // The pose at a phase of the cycle, in steps of 1/48.
    Pose LookUpPose(float phase) const;

private:
    void TakeNextJob(bool afterHandOver);
    void DeleteJobs(BOOL logEach);

    CString m_strTargetName;
    float m_fHomeRotation = 0.0f;
    float m_fPreviousSensorPosition = -1.0f;
    float m_fArmRotation = 0.0f;
    float m_fReach = 0.0f;
    float m_fLift = 0.0f;
    float m_fTurnDelta = -180.0f;
    float m_fPlaceRotation = 0.0f;
    float m_fReachDelta = 0.0f;
    float m_fLiftDelta = 0.0f;
    float m_fTargetReach = 0.0f;
    float m_fTargetLift = 0.0f;
    float m_fLastReach = 0.0f;
    float m_fLastLift = 0.0f;
    int m_nRobotState = kIdle;
    int m_nDataVersion = kDataVersion;
    int m_nRobotForm = 0;
    int m_nTargetSelectType = 0;
    float m_fPickWaitTime = 0.0f;
    // Owned job messages, oldest first.
    CObList m_listJobs{10};
};
