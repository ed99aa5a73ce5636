#pragma once
// CGLRobot: an articulated three-link arm on a turning base that carries one load at a time from
// the device before it to its next device. Its motion is one cycle of `CycleTime` seconds: the
// first half carries the load through the turn `MovementRotation` to the place pose, where it
// waits until the next device takes the load; the second half swings back empty. The arm's pose is
// looked up in a key-frame table by the phase of the cycle (clock / CycleTime).
//
// Element-base members with a meaning of their own: the held load (`GetLoad`), the cycle clock
// (the base's hold time), `CycleTime` (the base's float member), `Scale` (the base's second user
// value). The base record saves all of them.
//
// Files: GLRobot.cpp (defaults, transport, references, undo snapshots, record, parameters, sheet),
// GLRobotDraw.cpp (the pose table and the drawing).
#include "core/GLElement.h"

class CGLRobot : public CGLElement {
    KX_DECLARE_SERIAL(CGLRobot)
public:
    enum : int { kIdle = 0, kReturning = 1, kCarrying = 2, kWaiting = 3 };
    // Data version of the current record layout.
    static constexpr int kDataVersion = 2;

    // The arm's pose at a phase of the cycle: shoulder, elbow, turn of the upper body and wrist
    // (degrees); the wrist keeps the third link hanging straight down.
    struct Pose {
        float shoulder = 0, elbow = 0, turn = 0, wrist = 0;
    };
    static Pose LookUpPose(float phase, float movementRotation);
    // Whether the phase lies past the cycle's key frames, where the table gives fixed turns.
    static bool IsFixedTurnPhase(float phase);
    // The turret, motor, three links and hand of a robot in the current frame (the turret's foot),
    // in the robot's colours 1 and 2, and the held load under the hand. Without drawBody only the
    // frames are moved (the load still hangs where the hand is).
    static void DrawArm(CGLElement* robot, DrawingView* view, int forced, int solid, const Pose& pose, bool drawBody,
                        bool drawLoad);

    CGLRobot();
    ~CGLRobot() override;

    // ---- Element operations --------------------------------------------------------------------
    void Serialize(CArchive& ar) override;
    BOOL NotifyConnection(CGLElement* child, int owner, int kind, int index, int subIndex, double value,
                          CElementSnapshot* snapshot) override;
    BOOL GetConnectionKind(CGLElement* child, int* owner, int* kind, int* index, int* subIndex, double* value,
                           CElementSnapshot* snapshot) override;
    void BuildParameterList(CPtrList* list) override;
    int Init() override;
    void GetContextMenu(DrawingView* view, int x, int y) override;
    BOOL AcceptLoad(CGLElement* load) override;
    void Draw(DrawingView* view, int forced, int solid) override;
    float GetEntrySpace(CGLElement* sender, CGLElement* load) override;
    BOOL UpdateStep(float dt, BOOL logFlag, CGLElement* source) override;
    int EditProperties() override;
    int ApplyProperties() override { return 1; }
    void Copy(CGLElement* target) override;
    void RemoveReference(CGLElement* element) override;

    // ---- The robot's own operations ------------------------------------------------------------
    virtual float GetCycleTime() { return m_fFloatMember; }
    virtual void SetCycleTime(float seconds) { m_fFloatMember = seconds; }
    virtual float GetMovementRotation() { return m_fMovementRotation; }
    virtual void SetMovementRotation(float degrees) { m_fMovementRotation = degrees; }

    int GetRobotState() const { return m_nRobotState; }
    float GetCycleClock() const { return GetHoldTime(); }
    float GetScale() { return GetUserValue2(); }
    void SetScale(float scale) { SetUserValue2(scale); }
    int GetRobotForm() { return m_nRobotForm; }
    void SetRobotForm(int form) { m_nRobotForm = form; }

private:
    float m_fMovementRotation = -180.0f;
    int m_nRobotState = kIdle;
    int m_nDataVersion = kDataVersion;
    int m_nRobotForm = 0;
};
