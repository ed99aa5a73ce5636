#pragma once
// CGLTrackRobot: a two-joint arm on a carriage that runs along the z axis of its parent's frame.
// When the device before it asks for room, the carriage drives to the level of that device's exit,
// the arm swings to its pick pose and waits; a load handed to it is swung home, its target is
// chosen as the pick-and-place robot chooses it, the carriage drives to the target's level, the
// arm swings to its place pose, hands the load over and swings home. Nothing depends on a cycle
// time: the arm turns at `ArmSpeed` degrees per second and the carriage runs at the element speed.
//
// States: idle 0 -> 1 (travel to pick) -> 3 (swing to pick) -> 2 (wait at pick) -> 4 (swing home
// with the load) -> 7 (home with the load) -> 6 (travel to place) -> 11 (swing to place) -> 10
// (wait to hand over) -> 12 (swing home empty) -> 0.
//
// Element-base members with a meaning of their own: the held load, the speed (the track speed),
// `Scale` (the base's second user value), the base form, the cycle clock (the base's hold time).
//
// Files: GLTrackRobot.cpp (travel, swing, loads, record, parameters, sheet), GLTrackRobotDraw.cpp.
#include "core/GLElement.h"

struct ProfileTarget;

class CGLTrackRobot : public CGLElement {
    KX_DECLARE_SERIAL(CGLTrackRobot)
public:
    enum : int {
        kIdle = 0,
        kTravellingToPick = 1,
        kWaitingAtPick = 2,
        kSwingingToPick = 3,
        kSwingingHomeLoaded = 4,
        kTravellingToPlace = 6,
        kHomeLoaded = 7,
        kWaitingToHandOver = 10,
        kSwingingToPlace = 11,
        kSwingingHomeEmpty = 12
    };
    static constexpr int kDataVersion = 3;

    CGLTrackRobot();
    ~CGLTrackRobot() override;

    void Serialize(CArchive& ar) override;
    BOOL NotifyConnection(CGLElement* child, int owner, int kind, int index, int subIndex, double value,
                          CElementSnapshot* snapshot) override;
    BOOL GetConnectionKind(CGLElement* child, int* owner, int* kind, int* index, int* subIndex, double* value,
                           CElementSnapshot* snapshot) override;
    void BuildParameterList(CPtrList* list) override;
    void BuildGroupedParameterList(CPtrList* list) override;
    void SetAnimationValue(int value) override { m_nAnimationValue = value; }
    int Init() override;
    void GetContextMenu(DrawingView* view, int x, int y) override;
    BOOL AcceptLoad(CGLElement* load) override;
    void Draw(DrawingView* view, int forced, int solid) override;
    float GetEntrySpace(CGLElement* sender, CGLElement* load) override;
    BOOL UpdateStep(float dt, BOOL logFlag, CGLElement* source) override;
    int EditProperties() override;
    int ApplyProperties() override { return 1; }
    void RemoveReference(CGLElement* element) override;
    void SyncDefaultParameters(int write) override;
    int HasDefaultParameters() override { return 1; }

    virtual float GetBoxXPosn() { return m_fBoxXPosn; }
    virtual void SetBoxXPosn(float metres) { m_fBoxXPosn = metres; }
    virtual float GetBoxYPosn() { return m_fBoxYPosn; }
    virtual void SetBoxYPosn(float metres) { m_fBoxYPosn = metres; }
    virtual float GetBoxZPosn() { return m_fBoxZPosn; }
    virtual void SetBoxZPosn(float metres) { m_fBoxZPosn = metres; }
    virtual float GetArmSpeed() { return m_fArmSpeed; }
    virtual void SetArmSpeed(float degreesPerSecond) { m_fArmSpeed = degreesPerSecond; }

    int GetRobotState() const { return m_nRobotState; }
    float GetElbowAngle() const { return m_fElbowAngle; }
    float GetShoulderAngle() const { return m_fShoulderAngle; }
    float GetElbowRate() const { return m_fElbowRate; }
    float GetShoulderRate() const { return m_fShoulderRate; }
    float GetTrackSpeedZ() const { return m_fTrackSpeedZ; }
    bool IsDeliverPending() const { return m_bDeliverPending != 0; }
    int GetAnimationValue() const { return m_nAnimationValue; }
    float GetStoredValue() const { return m_fStoredValue; }
    int GetTargetSelectType() const { return m_nTargetSelectType; }
    void SetTargetSelectType(int type) { m_nTargetSelectType = type; }
    float GetScale() { return GetUserValue2(); }
    void SetScale(float scale) { SetUserValue2(scale); }

private:
    // Starts a swing towards the pose (elbow, shoulder): both joints arrive together.
    void SetUpSwing(float elbow, float shoulder);
    // One swing step towards the pose; true (with the pose set exactly) on arrival.
    bool SwingStep(float dt, float elbow, float shoulder);
    // Starts a travel to the point (x, z) of the parent's frame; only z changes.
    void SetUpTravel(float x, float z);
    // One travel step; true (with z set exactly to the target's) on arrival.
    bool TravelStep(float dt);
    void SyncDefaultKeys(const ProfileTarget& target);

    int m_bDeliverPending = 0;
    float m_fHomeElbow = 50.0f, m_fHomeShoulder = 10.0f;
    float m_fPickElbow = 130.0f, m_fPickShoulder = 10.0f;
    float m_fPlaceElbow = 80.0f, m_fPlaceShoulder = 50.0f;
    float m_fElbowAngle = 50.0f, m_fShoulderAngle = 10.0f;
    float m_fElbowRate = 0.0f, m_fShoulderRate = 0.0f;
    float m_fArmSpeed = 10.0f;
    float m_fTrackSpeedZ = 0.0f;
    float m_fBoxXPosn = 0.0f, m_fBoxYPosn = -0.05f, m_fBoxZPosn = 0.0f;
    int m_nAnimationValue = 0;
    int m_nRobotState = kIdle;
    int m_nDataVersion = kDataVersion;
    float m_fStoredValue = 0.0f;
    int m_nTargetSelectType = 0;
    // The point the carriage travels to (x kept for the direction only) and whether the next swing
    // step ends the swing at once (a swing set up with the elbow already within a degree).
    float m_fTargetX = 0.0f, m_fTargetZ = 0.0f;
    bool m_bSwingEndsNextStep = false;
};
