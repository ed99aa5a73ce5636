#pragma once
// CGLLRMergeConveyer: a T-shaped merging conveyor. A right line and a left line lie on one axis and
// run towards each other; where they meet (the merge point, the element's position) a trunk leaves
// at an adjustable angle and carries every load on to the next device. Loads wait at each input
// line's stop point until the arrival order lets them pass.
//
// Geometry: local x is the input axis; the right line covers x from -StartLength to 0, the left line
// 0 to +EndLength. The trunk points along +x turned by (180 - trunk angle) degrees about -y. A load's
// x on an input line runs from 0 at the line's entry to the line length at the merge point; on the
// trunk from 0 at the merge point to the trunk length at the exit.
//
// Lines: right line = the element's first child list, left line = the second, trunk = the third.
//
// Files: GLLRMergeConveyer.cpp (construction, feeders, snapshots, copies, small answers),
// GLLRMergeConveyerRecord.cpp (model-file record), GLLRMergeConveyerDefaults.cpp (settings-file
// defaults, parameter lists), GLLRMergeConveyerStep.cpp (geometry, taking loads, the step),
// GLLRMergeConveyerMessages.cpp (device messages, values), GLLRMergeConveyerDraw.cpp (drawing).
#include <array>
#include <memory>

#include "core/GLElement.h"
#include "core/LocalMatrixCalculator.h"

struct ProfileTarget;

class CGLLRMergeConveyer : public CGLElement {
    KX_DECLARE_SERIAL(CGLLRMergeConveyer)
public:
    static constexpr int kRecordVersion = 5;
    enum : int { kRightLine = 0, kLeftLine = 1 };
    // The load state bit that lets a load pass its stop point.
    static constexpr int kMergePassFlag = 0x40000;
    // Where a load sits, for undo: right line, left line, trunk, second branch list, queued.
    enum : int { kUndoRight = 1, kUndoLeft = 2, kUndoTrunk = 4, kUndoSecondBranch = 8, kUndoQueued = 0x10 };

    CGLLRMergeConveyer();
    CGLLRMergeConveyer(float x, float y, float z, CString name, int number, CKorvexDoc* document);
    ~CGLLRMergeConveyer() override;

    // ---- Element operations --------------------------------------------------------------------
    void Serialize(CArchive& ar) override;
    BOOL NotifyConnection(CGLElement* child, int owner, int kind, int index, int subIndex, double value,
                          CElementSnapshot* snapshot) override;
    BOOL GetConnectionKind(CGLElement* child, int* owner, int* kind, int* index, int* subIndex, double* value,
                           CElementSnapshot* snapshot) override;
    CElementSnapshot* CreateSnapshot() override;
    void FillSnapshot(CElementSnapshot* snapshot) override;
    void RestoreSnapshot(CElementSnapshot* snapshot) override;
    BOOL DisconnectPreviousDevices(CGLElement* element) override;
    BOOL RemoveMergeDevice(CGLElement* element) override;
    // Takes the device off feeder lists 1 and 2; 1 when it was listed.
    BOOL RemoveMergeBranchDevice(CGLElement* element) override { return RemoveFeeder1(element) | RemoveFeeder2(element); }
    BOOL QueryFlag124() override { return 1; }
    BOOL QueryFlag125() override { return 1; }
    bool GetEntryInfo(int* a, int* b) override;
    CConnectionInfo* GetConnectionInfo() override;
    void MaskExternalConnections(CObList* subset) override;
    void BuildParameterList(CPtrList* list) override;
    void BuildGroupedParameterList(CPtrList* list) override;
    void ShowConnectionHighlights(BOOL on) override;
    float GetLoadPosition(CGLElement* load) override;
    void GetExitPosition(float* x, float* y, float* z) override;
    void GetCenterPosition(float* x, float* y, float* z) override;
    BOOL GetPositionFor(int kind, float* x, float* y, float* z) override;
    float GetWorldX() override;
    float GetWorldY() override;
    float GetWorldZ() override;
    void ShiftBoundingBox(float dx, float dy, float dz) override;
    float GetDimensionForKind(int kind, int which) override;
    float GetDimensionForKind2(int which, int kind, float value) override;
    // The entry points for the editor (0 right entry, 1 left entry); the port asked is remembered
    // for the placement that follows.
    BOOL GetConnectionPoint(int kind, float* x, float* y, float* z) override;
    CString GetReadValueSchema(int* count) override;
    CString GetWriteValueSchema(int* count) override;
    int GetValueByName(CString name, CMessageValue& value) override;
    int SetValueByName(CString name, CMessageValue& value) override;
    void SelectHeldObjects() override;
    void ReceiveMessage(std::unique_ptr<CMessage> message) override;
    int GetLoadCount() override;
    int Init() override;
    BOOL RemovePreviousDevice(CGLElement* element) override;
    BOOL RemovePreviousBranchDevice(CGLElement* element) override;
    BOOL RemovePreviousBranchDevice2(CGLElement* element) override;
    BOOL Reset() override;
    void GetContextMenu(DrawingView* view, int x, int y) override;
    int EditProperties() override;
    int ApplyProperties() override;
    BOOL AcceptLoad(CGLElement* load) override;
    void Draw(DrawingView* view, int showAll, int solid) override;
    void SetPreviousBranchDevice(CGLElement* element) override;
    void SetPreviousBranchDevice2(CGLElement* element) override;
    void AddPreviousDevice(CGLElement* element, int kind, int side) override;
    CGLElement* CreateInstance() override;
    float GetEntrySpace(CGLElement* sender, CGLElement* load) override;
    BOOL UpdateStep(float dt, BOOL logFlag, CGLElement* source) override;
    void RemoveReference(CGLElement* element) override;
    CObList* GetBranchLoadList() { return &m_listSecondBranchLoads; }
    CGLElement* GetLastLoad(CGLElement* sender) override;
    int IsFeedingDevice(CGLElement* element) override;
    int ComputeCurve(int mode, float angle, float* x, float* z, float refX, float refZ) override;
    void SetDecisionValue2(int value) override { m_nQueriedPort = value; }
    int GetDecisionValue() override { return m_nQueriedPort; }
    void SetMergeAngle(float angle) override { m_fBranchAngle = angle; }
    float GetMergeAngle() override { return m_fBranchAngle; }
    int IsTransportDevice() override { return 1; }
    int HasDefaultParameters() override { return 1; }
    void SyncDefaultParameters(int write) override;
    void OnParametersLoaded() override;
    void DropDeletedReferences(const CElementLoadTracker& tracker) override;
    void Copy(CGLElement* target) override;

    // ---- The class's own operations ------------------------------------------------------------
    virtual void RestoreFeedersFromSnapshot(CElementSnapshot* snapshot);
    // Clear the previous-branch pointer (1 or 2) and take the device off feeder list 1 or 2; 1 when
    // it was listed.
    virtual int RemoveFeeder1(CGLElement* element);
    virtual int RemoveFeeder2(CGLElement* element);
    virtual int ReportEvent(CString eventName, CGLElement* load);
    virtual void ApplyLoadParameters(CGLElement* load, CMessage& message);
    virtual void DrawLoads(DrawingView* view, int showAll, int solid);
    virtual void DrawLegs(DrawingView* view, int solid);
    virtual int GetLegs() { return m_bLegs; }
    virtual void SetLegs(int v) { m_bLegs = v; }
    virtual int GetConveyerForm() { return m_nConveyerForm; }
    virtual void SetConveyerForm(int v) { m_nConveyerForm = v; }
    virtual float GetTrunkLength() { return m_fTrunkLength; }
    virtual void SetTrunkLength(float v) { m_fTrunkLength = v; }
    virtual float GetStartLength() { return m_fStartLength; }
    virtual void SetStartLength(float v) { m_fStartLength = v; }
    virtual float GetEndLength() { return m_fEndLength; }
    virtual void SetEndLength(float v) { m_fEndLength = v; }
    virtual int GetInputRotation() { return m_bInputRotation; }
    virtual void SetInputRotation(int v) { m_bInputRotation = v; }
    virtual int GetBranchInputRotation() { return m_bBranchInputRotation; }
    virtual void SetBranchInputRotation(int v) { m_bBranchInputRotation = v; }
    virtual int GetMergePriority() { return m_nMergePriority; }
    virtual void SetMergePriority(int v) { m_nMergePriority = v; }
    virtual float GetRStopPosition() { return m_fRStopPosition; }
    virtual void SetRStopPosition(float v) { m_fRStopPosition = v; }
    virtual float GetLStopPosition() { return m_fLStopPosition; }
    virtual void SetLStopPosition(float v) { m_fLStopPosition = v; }
    virtual float GetRSensorPosition() { return m_fRSensorPosition; }
    virtual void SetRSensorPosition(float v) { m_fRSensorPosition = v; }
    virtual float GetLSensorPosition() { return m_fLSensorPosition; }
    virtual void SetLSensorPosition(float v) { m_fLSensorPosition = v; }
    virtual int GetMergePointRotation() { return m_bMergePointRotation; }
    virtual void SetMergePointRotation(int v) { m_bMergePointRotation = v; }
    virtual int GetBoxCountLogFlag() { return GetChildCountLogFlag(); }
    virtual void SetBoxCountLogFlag(int v) {
        WakeUp();
        SetChildCountLogFlag(v);
    }
    virtual int GetForm2() { return m_nForm2; }
    virtual void SetForm2(int v) { m_nForm2 = v; }
    virtual int GetForm3() { return m_nForm3; }
    virtual void SetForm3(int v) { m_nForm3 = v; }
    virtual int GetArrow() { return GetDisplayFlag2(); }
    virtual double ParseFloat(CString text);
    virtual CString FormatFloat(float value);
    virtual void WriteDefaultParameters(const char* section, const char* file);
    virtual void ReadDefaultParameters(const char* section, const char* file);

    // The trunk angle the geometry and the drawing use: within [1, 179] (files and settings may hold
    // 0 or 180, where the merge offsets are infinite).
    static float LimitedBranchAngle(float angle);
    // Takes the three line lengths and works out the merge, stop and sensor offsets.
    void UpdateMergeGeometry();
    void SerializeRecord(CArchive& ar);

    // ---- Plain accessors used by the tests and the sheet ---------------------------------------
    CObList& Line(int line) { return line == kLeftLine ? m_lstChildren2 : m_lstChildren; }
    CObList& GetTrunk() { return m_lstChildren3; }
    CObList& GetSecondBranchLoads() { return m_listSecondBranchLoads; }
    CObList& GetArrivalOrder() { return m_listArrivalOrder; }
    CObList& GetFeeders(int i) { return m_listFeeders[i]; }
    CObList& GetReportEvents() { return m_lstReportEvents; }
    CObList& GetSecondMessages() { return m_lstMessages2; }
    float LineLength(int line) const { return line == kLeftLine ? m_fLeftLength : m_fRightLength; }
    float MergeOffset(int line) const { return line == kLeftLine ? m_fLeftMergeOffset : m_fRightMergeOffset; }
    float StopPoint(int line) const { return line == kLeftLine ? m_fLeftStopPoint : m_fRightStopPoint; }
    float SensorPoint(int line) const { return line == kLeftLine ? m_fLeftSensorPoint : m_fRightSensorPoint; }
    float DelayTimer(int line) const { return line == kLeftLine ? m_fLDelayTimer : m_fRDelayTimer; }
    int GetDelay() const { return m_bDelay; }
    void SetDelay(int on) { m_bDelay = on; }
    int GetSectionMode() const { return m_bSectionMode; }
    void SetSectionMode(int on) { m_bSectionMode = on; }
    int GetSectionCapacity() const { return m_nSectionCapacity; }
    void SetSectionCapacity(int n) { m_nSectionCapacity = n; }
    float GetGap() const { return m_fGap; }
    float GetReserved() const { return m_fReserved; }
    void SetReserved(float v) { m_fReserved = v; }
    int GetReserved2() const { return m_nReserved2; }
    float GetLeftEntrySpace() const { return m_fLeftEntrySpace; }
    // Computes the three ports in world coordinates (right entry, trunk exit, left entry; null view:
    // the world frame).
    void ComputeConnectionPoints(DrawingView* view);
    const float* Port(int i) const { return m_vPoints[i]; }
    // The trunk's direction in the local frame (unit vector in x and z).
    void TrunkDirection(float* dx, float* dz) const;

protected:
    void SetBuiltInDefaults();
    void SyncDefaultKeys(const ProfileTarget& t);
    bool IsOneLoadMode() const { return m_bSectionMode && m_nSectionCapacity == 0; }
    bool IsCapacityMode() const { return m_bSectionMode && m_nSectionCapacity > 0; }
    int LineOf(CGLElement* sender, CGLElement* load);
    float TrunkReference();
    void TrunkStep(float dt);
    void NormalStep(float dt);
    void SectionStep(float dt);
    // The line whose head goes next: -1 when both are done.
    int ChooseLine(const bool done[2]);
    // The head at the merge point enters the trunk, unless it waits out the delay (answers 0).
    int EnterTrunk(CGLElement* load, int line, float dt);
    void RegisterArrival(CGLElement* load);
    void ReleaseArrival(CGLElement* load);
    // The filtered lists of a copy (0..2 feeders, 3 arrival order), null when writing normally.
    CObList* FilteredList(int which);
    // The three feeder lists in the order the snapshot and the copy record keep them.
    std::array<CObList*, 3> FeederLists();
    void RefreshConnectionPoints();
    void DrawSurface(float length, int solid);
    void DrawRails(int solid);
    void DrawStopAndSensorPoints(int solid);

    CObList m_listSecondBranchLoads{10};
    int m_nRecordVersion = kRecordVersion;
    int m_nConveyerForm = 0;
    int m_bInputRotation = 0;
    int m_bBranchInputRotation = 0;
    float m_fInputRotationAngle = 0.0f;
    float m_fBranchInputRotationAngle = 0.0f;
    float m_fLStopPosition = 0.0f;
    float m_fRStopPosition = 0.0f;
    float m_fRSensorPosition = -0.2f;
    float m_fLSensorPosition = -0.2f;
    float m_fReserved = 0.0f;
    int m_bMergePointRotation = 0;
    float m_fMergePointRotationAngle = 90.0f;
    int m_bLegs = 1;
    float m_fTrunkLength = 1.0f;
    float m_fStartLength = 1.0f;
    float m_fEndLength = 1.0f;
    float m_fBranchAngle = 90.0f;
    int m_nMergePriority = 0;
    CObList m_listFeeders[3] = {CObList{10}, CObList{10}, CObList{10}};
    CObList m_listArrivalOrder{10};
    float m_fLeftEntrySpace = 0.4f;
    int m_nForm2 = 0;
    int m_nForm3 = 0;
    float m_fRDelayTimer = 0.0f;
    float m_fLDelayTimer = 0.0f;
    int m_bDelay = 0;
    int m_nSectionCapacity = 0;
    int m_bSectionMode = 0;
    float m_fGap = 0.03f;
    int m_nReserved2 = 0;
    float m_fRightLength = 1.0f, m_fLeftLength = 1.0f, m_fTrunkLengthUsed = 1.0f;
    float m_fRightMergeOffset = -0.2f, m_fRightStopPoint = -0.2f, m_fRightSensorPoint = -0.4f;
    float m_fLeftMergeOffset = -0.2f, m_fLeftStopPoint = -0.2f, m_fLeftSensorPoint = -0.4f;
    int m_nQueriedPort = 0;
    // Report subscriptions and the second message list of the record (owned CMessage objects).
    CObList m_lstReportEvents{10};
    CObList m_lstMessages2{10};
    // The sheet's scratch values: the rotation choices and the merge-point rotation value box.
    int m_nInputRotationChoice = 0;
    int m_nBranchRotationChoice = 0;
    float m_fMergePointValue = 0.0f;
    float m_vPoints[3][3] = {};
    CLocalMatrixCalculator m_localFrame;
};
