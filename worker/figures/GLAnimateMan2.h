#pragma once
// CGLAnimateMan2: the intelligent worker. It serves any device that offers it a load: it walks to
// the device, takes one load, chooses a target for it (the device connected with the mouse, or the
// element named by the load's destination, barcode or sort code), carries it there, hands it over
// and waits where it stands for the next offer. It turns on the spot at 60 x its walking speed in
// degrees per second, and its arms move at rates derived from the pick and hand-over times.
#include <cstdio>

#include "core/GLElement.h"
#include "worker/figures/SelfDirectedWorkerMotion.h"

class CElementSnapshot;
class CGL3DSGraphic;
struct ProfileTarget;

// One step of both arms at their rates toward a pose (back: away from it, toward the rest pose);
// an angle reaching or passing its goal stops there. True once both are at their goals.
bool StepWorkerArms(float& shoulder, float& elbow, float dt, float shoulderRate, float elbowRate, float shoulderGoal,
                    float elbowGoal, bool back);

// The colours, size and upright placement a self-directed worker starts with.
void InitSelfDirectedWorkerLooks(CGLElement* worker);

class CGLAnimateMan2 : public CGLElement {
    KX_DECLARE_SERIAL(CGLAnimateMan2)
public:
    // The motion states (SelfDirectedWorkerMotion.h).
    using enum SelfDirectedWorkerMotion::State;

    CGLAnimateMan2();
    // Unless the document is closing: the held load leaves the model, and the worker is cut from
    // its source, pick source and next device and forgotten by its parent.
    ~CGLAnimateMan2() override;

    static constexpr const char* kDefaultsSection = "AnimateMan2";

    // ---- Element operations -------------------------------------------------------------------
    // After the element part: version 4, form, state, scale, box offsets, velocity, state again,
    // pick source and stored target, times, arm rates, data and model files, the model, the
    // target selection. Files without the version header hold the older short record.
    void Serialize(CArchive& ar) override;
    int Init() override;
    void Draw(DrawingView* view, int showAll, int solid) override;
    int EditProperties() override;
    int ApplyProperties() override;
    void BuildParameterList(CPtrList* list) override;
    void BuildGroupedParameterList(CPtrList* list) override;
    void GetContextMenu(DrawingView* view, int x, int y) override;
    void SyncDefaultParameters(int write) override;
    int HasDefaultParameters() override { return 1; }
    int IsAnimatedMan() override { return 1; }
    // The first three by form: where a camera riding on the worker looks from.
    void GetMotionValues(double* x, double* y, double* z, double* rx, double* ry, double* rz) override;
    // The general page's 3DS row: one chosen file replaces the model.
    void ReleaseMemory(int op, CString* path) override;
    // One file loads as the model (1 and nothing changes for any other count); answers count - 1.
    int OnDataFilesSelected(int count, const CString* paths);
    CElementSnapshot* CreateSnapshot() override;
    void FillSnapshot(CElementSnapshot* snapshot) override;
    // Exchanges states with the snapshot: afterwards it holds what the worker held before.
    void RestoreSnapshot(CElementSnapshot* snapshot) override;
    CConnectionInfo* GetConnectionInfo() override;
    void MaskExternalConnections(CObList* subset) override;
    BOOL UpdateStep(float dt, BOOL logFlag, CGLElement* source) override;
    BOOL AcceptLoad(CGLElement* load) override;
    float GetEntrySpace(CGLElement* sender, CGLElement* load) override;
    BOOL Reset() override;
    void RemoveReference(CGLElement* element) override;
    BOOL RemovePreviousDevice(CGLElement* element) override;
    void DisconnectNextDevice(CGLElement* element) override;
    // The worker's place in model coordinates: its own, its group's while it leads a moving group,
    // else its own taken out of the group's frame.
    void GetPosition(float* x, float* y, float* z) override { GetExitPosition(x, y, z); }
    void GetCenterPosition(float* x, float* y, float* z) override { GetExitPosition(x, y, z); }
    void GetExitPosition(float* x, float* y, float* z) override;
    float GetPickTime() override { return m_fPickTime; }
    float GetDeliverTime() override { return m_fDeliverTime; }
    // Store the time, raised to 0.001 when smaller, and recompute that motion's arm rates.
    void SetPickTime(float t) override;
    void SetDeliverTime(float t) override;
    BOOL IsWorker() override { return 1; }

    // ---- The worker's own operations ----------------------------------------------------------
    virtual void RestoreFromSnapshot(CElementSnapshot* snapshot);
    // Offset of the held load's reference point from the worker's position, in model axes.
    virtual void GetHandPosition(float* x, float* y, float* z);
    // Get and Set of the offsets of the carried load from the worker's hands; the parameter rows
    // reach them by name.
    virtual float GetBoxXPosn() { return m_fBoxXPosn; }
    virtual void SetBoxXPosn(float v) { m_fBoxXPosn = v; }
    virtual float GetBoxYPosn() { return m_fBoxYPosn; }
    virtual void SetBoxYPosn(float v) { m_fBoxYPosn = v; }
    virtual float GetBoxZPosn() { return m_fBoxZPosn; }
    virtual void SetBoxZPosn(float v) { m_fBoxZPosn = v; }
    // One step of the script mode: the next line when no instruction is under way, then the
    // motion; 0 when the step ended without one (script missing, at its end, unknown keyword).
    virtual BOOL ScriptStep(float dt);
    virtual void CloseScript();
    // State 0, the script closed, the script's links cut.
    virtual void ResetRun();
    virtual void DetachScriptLinks();
    virtual float ParseFloat(const char* text);
    virtual CString FormatFloat(float value);
    virtual void WriteDefaults(CString section, CString file);
    virtual void ReadDefaults(CString section, CString file);

    bool IsScriptMode() const { return m_bScriptMode != 0; }
    bool IsScriptOpen() const { return m_bScriptOpen != 0; }
    // Whether the data file exists: a status query of the file, no opening.
    bool DataFileExists();
    CString GetDataFileName() const { return m_strDataFileName; }
    void SetDataFileName(const CString& name) { m_strDataFileName = name; }
    CString Get3DSFileName() const { return m_str3DSFileName; }
    CGL3DSGraphic* Get3DSGraphic() const { return m_p3DSGraphic; }
    bool Draws3DS() const { return m_bDraw3DS != 0; }
    void SetDraw3DS(int on) { m_bDraw3DS = on; }
    float Get3DSScaleZ() const { return m_f3DSScaleZ; }
    int GetMotionState() const { return m_nMotionState; }
    // Test hook: puts the worker in a state without walking it there.
    void SetMotionState(int state) { m_nMotionState = state; }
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
    float GetTargetX() const { return m_fRefPointX; }
    float GetTargetZ() const { return m_fRefPointZ; }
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
    // What walks and turns: the group while the worker leads a moving group, else the worker.
    CGLElement* Mover();
    // A device point in the frame the worker walks in: the group's while it is grouped without
    // leading, else the model's.
    void ToWalkFrame(float& x, float& z);
    // Aims the turn at the model point (px, pz), or the walk-frame point, unless a turn is under way.
    void AimAt(float px, float pz, bool inWalkFrame = false);
    CGLElement* DeliveryTarget() const { return m_pStoredTarget ? m_pStoredTarget : m_pNextDevice; }
    void StepAutomatic(float dt);
    // One line of the script carried out; false for an unknown keyword.
    bool RunScriptLine(const CString& line);
    // The walk of a GOTO or a delivery to the next device, facing it at once.
    void StartScriptWalk();
    void FaceAtOnce(float px, float pz, bool inWalkFrame = false);
    // A hoist crane as the sender or the next device is told where the worker stands.
    void NoteHoistPickPoint(CGLElement* sender);
    void NoteHoistDeliverPoint();
    void SyncDefaultKeys(const ProfileTarget& target);
    // Places, scales and turns the loaded model by the model members.
    void PlaceModel();
    // The two references the record holds: from the copy record while a selection is copied.
    void ReferencesForRecord(CGLElement** pickSource, CGLElement** storedTarget);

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
    CGL3DSGraphic* m_p3DSGraphic = nullptr;  // owned
    CString m_str3DSFileName = "man.3ds";
    float m_f3DSScaleX = 1.0f, m_f3DSScaleY = 1.0f, m_f3DSScaleZ = 1.0f;
    float m_f3DSPosnX = 0.0f, m_f3DSPosnY = 0.0f, m_f3DSPosnZ = 0.0f;
    float m_f3DSRotateX = 0.0f, m_f3DSRotateY = 0.0f, m_f3DSRotateZ = 0.0f;
    int m_bDraw3DS = 0;
    int m_bBusy = 0;
    int m_bDeliverPending = 0;
    int m_bScriptOpen = 0;
    int m_nMotionState = 0;
    FILE* m_scriptFile = nullptr;
    int m_bGotoPending = 0;
    int m_bScriptMode = 0;
    // The data file's name as last resolved, and the path it resolved to.
    CString m_strCheckedName, m_strCheckedModel, m_strCheckedPath;
    int m_nRecordVersion = 4;
    int m_nForm = 0;
    int m_nTargetSelectType = 0;
    float m_fTurnTarget = 0.0f;
    float m_fTurnAmount = 0.0f;
    int m_bTurning = 0;
    int m_bTurnClockwise = 0;
    int m_bWalkPhase = 0;
    // The end point of the current walk is the element base's target point (m_fRefPointX/Z),
    // which the base's record keeps: a model saved mid-walk walks on to it.
};
