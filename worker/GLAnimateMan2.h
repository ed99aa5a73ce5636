#pragma once
// CGLAnimateMan2: the intelligent worker. It serves any device that offers it a load: it walks to
// the device, takes one load, chooses a target for it (the device connected with the mouse, or the
// element named by the load's destination, barcode or sort code), carries it there, hands it over
// and waits where it stands for the next offer. It turns on the spot at 60 x its walking speed in
// degrees per second, and its arms move at rates derived from the pick and hand-over times.
#include "core/GLElement.h"

class CGLAnimateMan2 : public CGLElement {
    KX_DECLARE_SERIAL(CGLAnimateMan2)
public:
    // The motion states.
    enum MotionState {
        kIdle = 0,
        kWalkToSource = 1,
        kReadyToTake = 2,
        kArmsToPick = 3,
        kArmsBackWithLoad = 4,
        kWalkToTarget = 6,
        kPrepareDelivery = 7,
        kHandingOver = 10,
        kArmsToDeliver = 11,
        kArmsBackEmpty = 12,
    };

    CGLAnimateMan2();
    // Unless the document is closing: the held load leaves the model, and the worker is cut from
    // its source, pick source and next device and forgotten by its parent.
    ~CGLAnimateMan2() override;

    // ---- Element operations -------------------------------------------------------------------
    int Init() override;
    BOOL UpdateStep(float dt, BOOL logFlag, CGLElement* source) override;
    BOOL AcceptLoad(CGLElement* load) override;
    float GetEntrySpace(CGLElement* sender, CGLElement* load) override;
    BOOL Reset() override;
    void RemoveReference(CGLElement* element) override;
    BOOL RemovePreviousDevice(CGLElement* element) override;
    void DisconnectNextDevice(CGLElement* element) override;
    float GetPickTime() override { return m_fPickTime; }
    float GetDeliverTime() override { return m_fDeliverTime; }
    // Store the time, raised to 0.001 when smaller, and recompute that motion's arm rates.
    void SetPickTime(float t) override;
    void SetDeliverTime(float t) override;
    BOOL IsWorker() override { return 1; }

    // ---- The worker's own operations ----------------------------------------------------------
    int GetMotionState() const { return m_nMotionState; }
    int GetTargetSelectType() const { return m_nTargetSelectType; }
    void SetTargetSelectType(int type) { m_nTargetSelectType = type; }
    int GetFigureForm() const { return m_nForm; }
    void SetFigureForm(int form) { m_nForm = form; }
    CGLElement* GetPickSource() const { return m_pPickSource; }
    CGLElement* GetStoredTarget() const { return m_pStoredTarget; }
    void SetStoredTarget(CGLElement* target) { m_pStoredTarget = target; }
    bool IsDeliverPending() const { return m_bDeliverPending != 0; }
    float GetShoulderAngle() const { return m_fShoulderAngle; }
    float GetElbowAngle() const { return m_fElbowAngle; }
    float GetPickShoulderRate() const { return m_fPickShoulderRate; }
    float GetPickElbowRate() const { return m_fPickElbowRate; }
    float GetDeliverShoulderRate() const { return m_fDeliverShoulderRate; }
    float GetDeliverElbowRate() const { return m_fDeliverElbowRate; }
    float GetTargetX() const { return m_fTargetX; }
    float GetTargetZ() const { return m_fTargetZ; }
    void SetTurnTarget(float heading) { m_fTurnTarget = heading; }
    bool IsTurning() const { return m_bTurning != 0; }
    // One step of the turn toward the turn target; true when the turn is done.
    bool Turn(float dt);
    // Distance at which the worker stops beyond a device point, by form and scale.
    float StopDistance();

protected:
    void ComputePickRates();
    void ComputeDeliverRates();
    // Walk target d beyond p on the side away from r, and the velocity toward it.
    void SetUpWalkFrom(float px, float pz, float rx, float rz);
    // One step of the walk; true on arrival (the worker then stands on the target point).
    bool AdvanceWalk(float dt);
    // One step of both arms toward (or back from) a pose; true once both are at their goals.
    bool MoveArms(float dt, float shoulderRate, float elbowRate, float shoulderGoal, float elbowGoal, bool back);
    // Aims the turn at (px, pz) unless a turn is under way.
    void AimAt(float px, float pz);
    CGLElement* DeliveryTarget() const { return m_pStoredTarget ? m_pStoredTarget : m_pNextDevice; }
    void StepAutomatic(float dt);

    CGLElement* m_pStoredTarget = nullptr;
    CGLElement* m_pPickSource = nullptr;
    CString m_strDataFileName = ".\\animate_man1.dat";
    float m_fPickTime = 1.0f, m_fDeliverTime = 1.0f;
    float m_fPickShoulderRate = -20.0f, m_fPickElbowRate = 100.0f;
    float m_fDeliverShoulderRate = -20.0f, m_fDeliverElbowRate = 100.0f;
    float m_fRestShoulderAngle = 150.0f, m_fRestElbowAngle = -70.0f;
    float m_fPickShoulderAngle = 140.0f, m_fPickElbowAngle = -20.0f;
    float m_fDeliverShoulderAngle = 140.0f, m_fDeliverElbowAngle = -20.0f;
    float m_fShoulderAngle = 150.0f, m_fElbowAngle = -70.0f;
    float m_fVelocityX = 0.0f, m_fVelocityZ = 0.0f;
    float m_fBoxXPosn = 0.0f, m_fBoxYPosn = 0.0f, m_fBoxZPosn = 0.0f;
    int m_bDeliverPending = 0;
    int m_nMotionState = 0;
    int m_nRecordVersion = 4;
    int m_nForm = 0;
    int m_nTargetSelectType = 0;
    float m_fTurnTarget = 0.0f;
    float m_fTurnAmount = 0.0f;
    int m_bTurning = 0;
    int m_bTurnClockwise = 0;
    int m_bWalkPhase = 0;
    float m_fTargetX = 0.0f, m_fTargetZ = 0.0f;
};
