#pragma once
// CGLHoistCrane: an overhead hoist crane over a rectangular area. A girder runs on two rails along
// the crane's length (local x), a trolley runs along the girder across the width (local z) and a
// hook block hangs from it (local y, the hook height above the crane's base). It carries one load at
// a time from a pick-up point to a delivery point inside its area, mostly between workers.
//
// Work comes as jobs (one CMessage per load: "ElementName" and the pick-up point "InputXpos",
// "InputYpos", "InputZpos" in the crane's frame), queued first in first out. A job is made the
// first time a sender offers a load, by the worker command that sets a hoist's pick-up, or by any
// device through AddJob. The work cycle, one state at a time:
//    0 idle at home                      7 travelling to the delivery point
//    1 job started, waiting for start    8 lowering to the delivery point
//    2 travelling to the pick-up point   9 waiting for the completion command
//    3 lowering to the pick-up point    10 handing over to the next device
//    4 waiting for the conveyance cmd   11 lifting the empty hook
//    5 waiting for the load             12 returning home
//    6 lifting the load
// Four job-request ports tell a job manager of each phase: "JobRequestConnect1" a load taken (the
// manager then sets the delivery), "JobRequestConnect2" a job started, "JobRequestConnect3" the hook
// at the pick-up point, "JobRequestConnect4" the hook at the delivery point.
//
// The hold timer of states 5 and 10 is m_fHoldTime; its running flag is the element's stop flag, so
// IsStopped answers it. GetCenterPosition and GetExitPosition answer the pick-up and the delivery
// point in world coordinates, from the placement chain.
//
// Files: GLHoistCrane.cpp (points, jobs, hand-overs, the cycle, reset, references),
// GLHoistCraneProperties.cpp (sheet, parameter lists, stored defaults, menu, drawing),
// GLHoistCraneRecord.cpp (the record).
#include <memory>

#include "core/AccelMotion.h"
#include "core/GLElement.h"
#include "core/LocalMatrixCalculator.h"
#include "fw/List.h"
#include "worker/figures/GLAnimateMan2Links.h"

class CGeneralDialog;
class CMessage;
struct ProfileTarget;

class CGLHoistCrane : public CGLElement, public WorkerPointListener {
    KX_DECLARE_SERIAL(CGLHoistCrane)
public:
    static constexpr const char* kTypeText = "Hoist Crane";
    static constexpr const char* kNamePrefix = "HOIST_CRANE_";
    static constexpr int kRecordVersion = 5;
    enum HoistState {
        kIdle = 0, kWaitStart = 1, kToPickUp = 2, kLowerToPickUp = 3, kWaitConveyance = 4, kWaitLoad = 5,
        kLiftLoad = 6, kToDelivery = 7, kLowerToDelivery = 8, kWaitCompletion = 9, kHandOver = 10,
        kLiftEmpty = 11, kReturnHome = 12
    };

    CGLHoistCrane();
    ~CGLHoistCrane() override;
    CGLHoistCrane(const CGLHoistCrane&) = delete;
    CGLHoistCrane& operator=(const CGLHoistCrane&) = delete;

    // ---- Element operations -------------------------------------------------------------------
    void Serialize(CArchive& ar) override;
    int Init() override;
    CGLElement* CreateInstance() override { return new CGLHoistCrane; }
    // A pick-up at a world point: the point becomes the pick-up point; with a worker and a load not
    // yet known, a job for the load at the point plus the worker's carry offset.
    void SetHoistTarget(CGLElement* worker, CGLElement* load, float x, float y, float z) override;
    // The delivery to a target at a world point: the point becomes the delivery point; the point
    // plus the target's carry offset, raised by the load height, becomes the move's target.
    void SetHoistTarget2(CGLElement* target, float x, float y, float z) override;
    int IsAvailable() override { return 0; }
    void BuildParameterList(CPtrList* list) override;
    void BuildGroupedParameterList(CPtrList* list) override;
    void GetExitPosition(float* x, float* y, float* z) override;
    void GetCenterPosition(float* x, float* y, float* z) override;
    void AddJob(std::unique_ptr<CMessage> message) override;
    BOOL Reset() override;
    void GetContextMenu(DrawingView* view, int x, int y) override;
    BOOL AcceptLoad(CGLElement* load) override;
    void Draw(DrawingView* view, int showAll, int solid) override;
    float GetEntrySpace(CGLElement* sender, CGLElement* load) override;
    bool IsSteppable() override { return true; }
    BOOL UpdateStep(float dt, BOOL logFlag, CGLElement* source) override;
    int EditProperties() override;
    int ApplyProperties() override;
    void DestroyProperties() override;
    void RemoveReference(CGLElement* element) override;
    void DropDeletedReferences(const CElementLoadTracker& tracker) override;
    void MaskExternalConnections(CObList* subset) override;
    // The delivery target and the load of the last job are held by address: the document tells the
    // crane of every removal, so a removed one is forgotten.
    bool ForgetDevice(CGLElement* element) override;
    bool HoldsDeviceTables() const override { return true; }
    bool MayHoldAnyOf(const CRemovalRound& round) const override;
    float GetDimensionForKind(int kind, int flag) override;
    void SyncDefaultParameters(int write) override;
    int HasDefaultParameters() override { return 1; }

    // ---- What workers tell the crane ------------------------------------------------------------
    // The pick-up point from the worker's world position (a worker bringing a load).
    void SetEntryPointFromWorker(CGLElement* worker) override;
    // The delivery point from the worker's world position (a worker coming to fetch the load).
    void SetExitPointFromWorker(CGLElement* worker) override;

    // ---- The crane's own operations ---------------------------------------------------------------
    void AddAccelerationPage(CGeneralDialog* sheet);
    // A go-ahead command (its command text "SEND_STARTING_COMMAND", "SEND_CONVEYANCE_COMMAND" or
    // "SEND_COMPLETION_COMMAND") at the tail of the command queue.
    virtual void AddCommandMessage(std::unique_ptr<CMessage> message);
    // Whether the state lies in the named group: "WAKEUP" 1-3, "WAIT_PICKUP" 4-5, "GO" 6-8,
    // "WAIT_DELIVER" 9-10, "STOP" 0, 11 and 12 (exact names); -1 for any other name.
    virtual int IsInStatus(const CString& name);
    // Outputs the home girder position, trolley position and the hook's distance below the top.
    void GetHomePosition(float* x, float* z, float* y) const;
    // A home position in the crane's frame, y the hook's distance below the top (m_fHoistBase): the
    // hook height it gives is limited to the area and to the current travel height, so the travel
    // height can be lowered but not raised.
    virtual void SetHomePosition(float x, float y, float z);
    static float TextToFloat(const CString& text);
    static CString FormatFloat(float value);
    void WriteDefaults(const CString& section, const CString& path);
    void ReadDefaults(const CString& section, const CString& path);

    float GetPreviousSensorPosition() { return m_fPreviousSensorPosition; }
    void SetPreviousSensorPosition(float v) { m_fPreviousSensorPosition = v; }
    float GetCraneVerticalSpeed() { return m_fCraneVerticalSpeed; }
    void SetCraneVerticalSpeed(float v) { m_fCraneVerticalSpeed = v; }
    float GetVAcceleration() { return m_fVAcceleration; }
    void SetVAcceleration(float v) { m_fVAcceleration = v; }
    float GetVSlowLength() { return m_fVSlowLength; }
    void SetVSlowLength(float v) { m_fVSlowLength = v; }
    float GetVSlowTime() { return m_fVSlowTime; }
    void SetVSlowTime(float v) { m_fVSlowTime = v; }
    float GetCraneXAxisSpeed() { return m_fCraneXAxisSpeed; }
    void SetCraneXAxisSpeed(float v) { m_fCraneXAxisSpeed = v; }
    float GetXAcceleration() { return m_fXAcceleration; }
    void SetXAcceleration(float v) { m_fXAcceleration = v; }
    float GetXSlowLength() { return m_fXSlowLength; }
    void SetXSlowLength(float v) { m_fXSlowLength = v; }
    float GetXSlowTime() { return m_fXSlowTime; }
    void SetXSlowTime(float v) { m_fXSlowTime = v; }
    float GetCraneZAxisSpeed() { return m_fCraneZAxisSpeed; }
    void SetCraneZAxisSpeed(float v) { m_fCraneZAxisSpeed = v; }
    float GetZAcceleration() { return m_fZAcceleration; }
    void SetZAcceleration(float v) { m_fZAcceleration = v; }
    float GetZSlowLength() { return m_fZSlowLength; }
    void SetZSlowLength(float v) { m_fZSlowLength = v; }
    float GetZSlowTime() { return m_fZSlowTime; }
    void SetZSlowTime(float v) { m_fZSlowTime = v; }
    float GetHoistBase() { return m_fHoistBase; }
    void SetHoistBase(float v) { m_fHoistBase = v; }
    float GetHomeXPosn() { return m_fHomeXPosn; }
    void SetHomeXPosn(float v) { m_fHomeXPosn = v; }
    float GetHomeZPosn() { return m_fHomeZPosn; }
    void SetHomeZPosn(float v) { m_fHomeZPosn = v; }
    float GetHomeYPosn() { return m_fHomeYPosn; }
    void SetHomeYPosn(float v) { m_fHomeYPosn = v; }
    int GetHoistForm() { return m_nHoistForm; }
    void SetHoistForm(int form) { m_nHoistForm = form; }

    // ---- Read and set directly (tests, the sheet) -------------------------------------------------
    int GetState() const { return m_nHoistState; }
    void SetState(int state) {
        WakeUp();
        m_nHoistState = state;
    }
    int GetTargetSelectType() const { return m_nTargetSelectType; }
    void SetTargetSelectType(int type) { m_nTargetSelectType = type; }
    float GetHoistPickTime() const { return m_fPickTime; }
    void SetHoistPickTime(float t) { m_fPickTime = t; }
    float GetHoistDeliverTime() const { return m_fDeliverTime; }
    void SetHoistDeliverTime(float t) { m_fDeliverTime = t; }
    void SetWaitFlags(int start, int load, int unload) {
        m_bWaitStartCommand = start, m_bWaitLoadCommand = load, m_bWaitUnloadCommand = unload;
    }
    int GetWaitStartCommand() const { return m_bWaitStartCommand; }
    int GetWaitLoadCommand() const { return m_bWaitLoadCommand; }
    int GetWaitUnloadCommand() const { return m_bWaitUnloadCommand; }
    const CObList& GetJobList() const { return m_JobList; }
    const CObList& GetCommandQueue() const { return m_CommandList; }
    const CString& GetJobElementName() const { return m_strJobElementName; }
    CGLElement* GetDeliveryTarget() const { return m_pDeliveryTarget; }
    CGLElement* GetLastJobLoad() const { return m_pLastJobLoad; }
    float GetHoldTime() const { return m_fHoldTime; }
    // The pick-up and delivery points in the crane's frame (x, hook height, z).
    const float* GetEntryPoint() const { return m_EntryPoint; }
    const float* GetExitPoint() const { return m_ExitPoint; }
    void GetTarget(float* x, float* y, float* z) const { *x = m_fTargetX, *y = m_fTargetY, *z = m_fTargetZ; }
    float GetHookHeight() const { return float(m_VerticalMotion.m_dPosition); }
    float GetGirderPosition() const { return float(m_XMotion.m_dPosition); }
    float GetTrolleyPosition() const { return float(m_ZMotion.m_dPosition); }
    // The hook height at which the crane travels: m_fHoistBase - m_fHomeYPosn.
    float GetTravelHeight() const { return m_fHoistBase - m_fHomeYPosn; }
    // The height the hook keeps above the point where a load stands (see the class text).
    static float LoadHeightOf(CGLElement* load);

private:
    // ---- Points and frame ----
    void CaptureFrame();
    void WorldToLocal(float* x, float* y, float* z);
    void LocalToWorld(const float local[3], float* x, float* y, float* z);
    // x to +-length/2, z to +-width/2, the hook height to [0, travel height].
    void LimitToArea(float* x, float* y, float* z) const;
    void SetPointFromWorld(float point[3], float x, float y, float z);
    // ---- Jobs ----
    bool HasJobFor(const CString& loadName) const;
    void CreateJob(CGLElement* load, float x, float y, float z);
    void StartNextJob();
    bool CommandCheck();
    // The phase request to the manager on the port, when one is linked there.
    void SendPhaseRequest(const char* port);
    void SendDeliveryRequest(CGLElement* manager, CGLElement* load);
    bool HasManagerOn(const char* port) { return FindJobManagerLink(port) != nullptr; }
    // The element the load names by the target selection (never the crane), or the next device.
    CGLElement* SelectTarget(CGLElement* load);
    float ReadySpace(CGLElement* load);
    // ---- Motion ----
    void SetProfiles();
    void PlanHorizontal(float x, float z);
    bool AdvanceHorizontal(float* remaining);
    void PlaceAtHome();
    void UpdateGeometry();
    // ---- Lifetime ----
    void DeleteMessages(CObList& list, bool logEach);
    void SyncDefaultKeys(const ProfileTarget& target);

    int m_nHoistVersion = kRecordVersion;
    int m_nHoistForm = 0;
    int m_nHoistState = kIdle;
    int m_nTargetSelectType = 1;
    float m_fPreviousSensorPosition = -1.0f;
    float m_fTargetX = 0.0f, m_fTargetY = 0.0f, m_fTargetZ = 0.0f;
    CLocalMatrixCalculator m_LocalMatrix;
    CAccelMotion m_VerticalMotion;
    CAccelMotion m_XMotion;
    CAccelMotion m_ZMotion;
    float m_fCraneVerticalSpeed = 0.7f, m_fVAcceleration = 0.4f, m_fVSlowLength = 0.05f, m_fVSlowTime = 1.0f;
    float m_fCraneXAxisSpeed = 0.7f, m_fXAcceleration = 0.4f, m_fXSlowLength = 0.05f, m_fXSlowTime = 1.0f;
    float m_fCraneZAxisSpeed = 0.7f, m_fZAcceleration = 0.4f, m_fZSlowLength = 0.05f, m_fZSlowTime = 1.0f;
    float m_fHoistBase = 3.5f;
    float m_fHomeXPosn = 0.0f, m_fHomeZPosn = 0.0f, m_fHomeYPosn = 0.0f;
    float m_fPickTime = 5.0f;
    float m_fDeliverTime = 5.0f;
    float m_EntryPoint[3] = {-5.0f, 0.0f, 0.0f};
    float m_ExitPoint[3] = {5.0f, 0.0f, 0.0f};
    int m_bWaitStartCommand = 0;
    int m_bWaitLoadCommand = 0;
    int m_bWaitUnloadCommand = 0;
    CString m_strJobElementName;
    CObList m_JobList{10};      // CMessage, owned
    CObList m_CommandList{10};  // CMessage, owned
    CGLElement* m_pDeliveryTarget = nullptr;
    CGLElement* m_pLastJobLoad = nullptr;
    // Not stored: the hold timer, the delivery target as a copy of a subset writes it, the unused
    // value edits of the sheet's three check rows, and whether the next draw captures the frame.
    float m_fHoldTime = 0.0f;
    CGLElement* m_pCopiedDeliveryTarget = nullptr;
    float m_fUnusedCheckValue[2] = {};
    int m_nUnusedCheckValue = 0;
    int m_bCapturePending = 1;
};
