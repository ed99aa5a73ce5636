#pragma once
// CGLRobot2: the pick-and-place arm. It learns of each coming load at a sensor point on the device
// before it (GetEntrySpace queues a job naming the load and the pick bearing), turns to the pick
// point, takes exactly that load, re-links its next device to the load's target (chosen by
// destination, barcode or sort code, or the device connected by mouse), turns there, hands over
// and goes on with the next queued job. Each movement is half a cycle of `CycleTime`.
//
// Element-base members with a meaning of their own: the held load, the cycle clock (the base's
// hold time), `CycleTime` (the base's float member), `Scale` (the base's second user value).
//
// Files: GLRobot2.cpp (jobs, transport, references, undo snapshots, record, parameters, sheet),
// GLRobot2Draw.cpp (the pose and the drawing, with the arm of CGLRobot).
#include "core/GLElement.h"
#include "fw/List.h"

class CMessage;

class CGLRobot2 : public CGLElement {
    KX_DECLARE_SERIAL(CGLRobot2)
public:
    enum : int { kIdle = 0, kReturning = 1, kCarrying = 2, kWaitingAtPlace = 3, kMovingToPick = 4, kWaitingAtPick = 5 };
    static constexpr int kDataVersion = 2;

    CGLRobot2();
    ~CGLRobot2() override;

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

    // The bearing of a point seen from the robot, less the robot's own turn, within -180..180.
    float RelativeBearing(float px, float pz);
    // The device a load is to go to by the target select type; null when none.
    CGLElement* FindTarget(CGLElement* load);
    // The drawn turn of the upper body at a phase of the cycle (clock / CycleTime), in the frame
    // of the base plate.
    float GetDrawnTurn(float phase);

private:
    void TakeNextJob();
    void DeleteJobs(BOOL logEach);

    CString m_strTargetName;
    float m_fHomeRotation = 0.0f;
    float m_fPreviousSensorPosition = -1.0f;
    float m_fArmRotation = 0.0f;
    float m_fTurnDelta = -180.0f;
    int m_nRobotState = kIdle;
    int m_nDataVersion = kDataVersion;
    int m_nRobotForm = 0;
    int m_nTargetSelectType = 0;
    // Owned job messages, oldest first.
    CObList m_listJobs{10};
};
