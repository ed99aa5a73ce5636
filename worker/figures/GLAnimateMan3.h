#pragma once
// CGLAnimateMan3: the returning worker. It waits at its home point, walks to a device that offers
// it a load, takes the load, carries it to the element the load's destination names (or to the
// device connected after it), hands it over and walks home again. It has no script, no turning
// animation and no class defaults; its figure is its own.
#include "core/GLElement.h"
#include "worker/figures/SelfDirectedWorkerMotion.h"

class CGLAnimateMan3 : public CGLElement {
    KX_DECLARE_SERIAL(CGLAnimateMan3)
public:
    static constexpr const char* kNamePrefix = "MAN3_";

    // The motion states (SelfDirectedWorkerMotion.h), and the walk home after a delivery.
    using enum SelfDirectedWorkerMotion::State;
    static constexpr int kWalkHome = 14;

    CGLAnimateMan3();
    CGLAnimateMan3(float x, float y, float z, const CString& name, int number, CKorvexDoc* document);
    // Unless the document is closing: the held load leaves the model and the parent forgets the
    // worker.
    ~CGLAnimateMan3() override;

    // ---- Element operations -------------------------------------------------------------------
    // After the element part: version 2, form, state, scale, box offsets, velocity, state again,
    // pick source, stored target, times and arm rates. The home point is not stored.
    void Serialize(CArchive& ar) override;
    int Init() override;
    BOOL UpdateStep(float dt, BOOL logFlag, CGLElement* source) override;
    void Draw(DrawingView* view, int showAll, int solid) override;
    BOOL AcceptLoad(CGLElement* load) override;
    float GetEntrySpace(CGLElement* sender, CGLElement* load) override;
    BOOL Reset() override;
    void RemoveReference(CGLElement* element) override;
    void Copy(CGLElement* target) override;
    CGLElement* CreateInstance() override;
    int EditProperties() override;
    int ApplyProperties() override;
    void BuildParameterList(CPtrList* list) override;
    void GetContextMenu(DrawingView* view, int x, int y) override;
    float GetPickTime() override { return m_fPickTime; }
    float GetDeliverTime() override { return m_fDeliverTime; }
    // The times only: the arm rates follow when the sheet is applied.
    void SetPickTime(float t) override { m_fPickTime = t; }
    void SetDeliverTime(float t) override { m_fDeliverTime = t; }
    BOOL IsWorker() override { return 1; }
    int IsAnimatedMan() override { return 1; }

    // ---- The worker's own operations ----------------------------------------------------------
    // Get and Set of the offsets of the carried load from the worker's hands; the parameter rows
    // reach them by name.
    virtual float GetBoxXPosn() { return m_fBoxXPosn; }
    virtual void SetBoxXPosn(float v) { m_fBoxXPosn = v; }
    virtual float GetBoxYPosn() { return m_fBoxYPosn; }
    virtual void SetBoxYPosn(float v) { m_fBoxYPosn = v; }
    virtual float GetBoxZPosn() { return m_fBoxZPosn; }
    virtual void SetBoxZPosn(float v) { m_fBoxZPosn = v; }

    int GetMotionState() const { return m_nMotionState; }
    // Test hook: puts the worker in a state without walking it there.
    void SetMotionState(int state) { m_nMotionState = state; }
    // The load the worker is on its way to fetch (offered to it and not yet taken), or null.
    CGLElement* GetFetchLoad() const { return m_pOfferedLoad; }
    int GetFigureForm() const { return m_nForm; }
    void SetFigureForm(int form) { m_nForm = form; }
    CGLElement* GetPickSource() const { return m_pPickSource; }
    CGLElement* GetStoredTarget() const { return m_pStoredTarget; }
    float GetShoulderAngle() const { return m_fShoulderAngle; }
    float GetElbowAngle() const { return m_fElbowAngle; }
    float GetPickShoulderRate() const { return m_fPickShoulderRate; }
    float GetPickElbowRate() const { return m_fPickElbowRate; }
    bool IsHomeUnset() const { return m_bHomeUnset != 0; }
    float GetHomeX() const { return m_fHomeX; }
    float GetHomeZ() const { return m_fHomeZ; }
    float GetHomeHeading() const { return m_fHomeHeading; }

protected:
    void ComputeArmRates();
    // Target point and velocity of a straight walk to (tx, tz); the velocity is 0 when the target
    // is the worker's own point.
    void SetUpWalk(float tx, float tz);
    CGLElement* DeliveryTarget() const;
    // The record words after the version, shared by both layouts.
    void SerializeFields(CArchive& ar);

    CGLElement* m_pStoredTarget = nullptr;
    CGLElement* m_pPickSource = nullptr;
    CString m_strDataFileName = ".\\animate_man1.dat";
    float m_fPickTime = 1.0f, m_fDeliverTime = 1.0f;
    float m_fPickShoulderRate = -60.0f, m_fPickElbowRate = 40.0f;
    float m_fDeliverShoulderRate = -60.0f, m_fDeliverElbowRate = 40.0f;
    float m_fRestShoulderAngle = 160.0f, m_fRestElbowAngle = -40.0f;
    float m_fPickShoulderAngle = 130.0f, m_fPickElbowAngle = -20.0f;
    float m_fDeliverShoulderAngle = 130.0f, m_fDeliverElbowAngle = -20.0f;
    float m_fShoulderAngle = 160.0f, m_fElbowAngle = -40.0f;
    float m_fVelocityX = 0.0f, m_fVelocityZ = 0.0f;
    float m_fBoxXPosn = -0.2f, m_fBoxYPosn = 0.8f, m_fBoxZPosn = 0.2f;
    float m_fHomeX = 0.0f, m_fHomeY = 0.0f, m_fHomeZ = 0.0f;
    float m_fHomeHeading = 0.0f;
    int m_bDeliverPending = 0;
    int m_bHomeUnset = 1;
    int m_bHomeTaken = 0;  // a home point was taken since the last reset
    int m_nMotionState = 0;
    CGLElement* m_pOfferedLoad = nullptr;
    int m_nRecordVersion = 2;
    int m_nForm = 0;
    // The end point of the current walk is the element base's target point (m_fRefPointX/Z),
    // which the base's record keeps: a model saved mid-walk walks on to it.
};
