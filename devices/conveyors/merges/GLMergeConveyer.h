#pragma once
// CGLMergeConveyer: a Y-shaped accumulating conveyor on which one side line (right or left) or two
// side lines (triple: right and left) join a straight main line at the merge point. Loads wait at
// stop points; the ones that have reached their line's sensor point are kept in the arrival order,
// which the merge priority arranges, and the order decides who enters the trunk next.
//
// Geometry: the element's position is the merge point. The main line runs along local x from
// -StartLength to 0, the trunk on to +EndLength. Main-line and trunk loads share one coordinate,
// 0 at the main entry to the element length at the exit (the merge point at StartLength). A branch
// load's x runs from 0 at the branch entry to BranchLength at the merge point.
//
// Lines: main line = the element's first child list, trunk = the second, branch line = the third,
// second branch line (triple only) = a list of its own.
//
// Files: GLMergeConveyer.cpp (construction, feeders, snapshots, copies, small answers),
// GLMergeConveyerRecord.cpp (model-file record), GLMergeConveyerDefaults.cpp (settings-file
// defaults, parameter lists), GLMergeConveyerStep.cpp (taking loads, the step, arrival order),
// GLMergeConveyerMessages.cpp (device messages, values), GLMergeConveyerProperties.cpp (property
// sheet, context menu), GLMergeConveyerGeometry.cpp (connection points, placement, resizing),
// GLMergeConveyerDraw.cpp (drawing).
#include <array>
#include <memory>

#include "core/GLElement.h"
#include "core/LocalMatrixCalculator.h"

struct ProfileTarget;

class CGLMergeConveyer : public CGLElement {
    KX_DECLARE_SERIAL(CGLMergeConveyer)
public:
    static constexpr int kRecordVersion = 8;
    // Layout bits: a branch on the right side, a branch on the left side.
    enum : int { kRight = 1, kLeft = 2, kTriple = 3 };
    // The input lines.
    enum : int { kMainLine = 0, kBranchLine = 1, kBranch2Line = 2 };
    // The load state bit that lets a load pass its stop point.
    static constexpr int kMergePassFlag = 0x40000;

    CGLMergeConveyer();
    CGLMergeConveyer(float x, float y, float z, CString name, int number, int layout, CKorvexDoc* document);
    ~CGLMergeConveyer() override;

    // ---- Element operations --------------------------------------------------------------------
    void Serialize(CArchive& ar) override;
    BOOL NotifyConnection(CGLElement* child, int owner, int kind, int index, int subIndex, double value,
                          CElementSnapshot* snapshot) override;
    BOOL GetConnectionKind(CGLElement* child, int* owner, int* kind, int* index, int* subIndex, double* value,
                           CElementSnapshot* snapshot) override;
    CElementSnapshot* CreateSnapshot() override;
    void FillSnapshot(CElementSnapshot* snapshot) override;
    void RestoreSnapshot(CElementSnapshot* snapshot) override;
    // Also the feeders of the branch lists.
    BOOL DisconnectPreviousDevices(CGLElement* element) override;
    BOOL QueryFlag124() override { return 1; }
    BOOL QueryFlag125() override { return 1; }
    BOOL RemoveMergeDevice(CGLElement* element) override { return RemoveBranchFeeder(element); }
    BOOL RemoveMergeBranchDevice(CGLElement* element) override { return RemoveBranch2Feeder(element); }
    void ShiftBoundingBox(float dx, float dy, float dz) override;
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
    // The entry points for the editor (0 main entry, 1 branch entry, 2 second branch entry); the
    // part asked is kept as the picked part for the alignment that follows.
    BOOL GetConnectionPoint(int kind, float* x, float* y, float* z) override;
    void GetEntryPosition(int j, float* x, float* y, float* z) override;
    CString GetReadValueSchema(int* count) override;
    CString GetWriteValueSchema(int* count) override;
    int GetValueByName(CString name, CMessageValue& value) override;
    int SetValueByName(CString name, CMessageValue& value) override;
    void SelectHeldObjects() override;
    void ReceiveMessage(std::unique_ptr<CMessage> message) override;
    int GetLoadCount() override;
    int Init() override;
    BOOL RemovePreviousBranchDevice(CGLElement* element) override;
    BOOL RemovePreviousBranchDevice2(CGLElement* element) override;
    BOOL Reset() override;
    void GetContextMenu(DrawingView* view, int x, int y) override;
    BOOL AcceptLoad(CGLElement* load) override;
    void Draw(DrawingView* view, int showAll, int solid) override;
    void SetLength(float length) override;
    void SetPreviousBranchDevice(CGLElement* element) override;
    void SetPreviousBranchDevice2(CGLElement* element) override;
    void AddPreviousDevice(CGLElement* element, int kind, int side) override;
    float GetEntrySpace(CGLElement* sender, CGLElement* load) override;
    float GetWorldX() override;
    float GetWorldY() override;
    float GetWorldZ() override;
    BOOL UpdateStep(float dt, BOOL logFlag, CGLElement* source) override;
    int EditProperties() override;
    int ApplyProperties() override;
    void RemoveReference(CGLElement* element) override;
    CGLElement* GetLastLoad(CGLElement* sender) override;
    int IsFeedingDevice(CGLElement* element) override;
    float GetDimensionForKind(int kind, int which) override;
    float GetDimensionForKind2(int which, int kind, float value) override;
    int ComputeCurve(int mode, float angle, float* x, float* z, float refX, float refZ) override;
    void SetDecisionValue(int value) override { m_nLayout = value; }
    int GetDecisionFlags() override { return m_nLayout; }
    void SetDecisionValue2(int value) override { m_nPickedPart = value; }
    int GetDecisionValue() override { return m_nPickedPart; }
    void SetMergeAngle(float angle) override { m_fBranchAngle = angle; }
    float GetMergeAngle() override { return m_fBranchAngle; }
    int IsTransportDevice() override { return 1; }
    int HasDefaultParameters() override { return 1; }
    int GetParameterPattern() override { return m_nLayout == kTriple ? 1 : 0; }
    void SyncDefaultParameters(int write) override;
    void OnParametersLoaded() override { UpdateGeometry(); }
    // Also the second branch line, the arrival order and the feeder lists.
    void DropDeletedReferences(const CElementLoadTracker& tracker) override;

    // ---- The class's own operations ------------------------------------------------------------
    // Take the device off the branch (second branch) feeder list; 1 when it was listed.
    virtual int RemoveBranchFeeder(CGLElement* element);
    virtual int RemoveBranch2Feeder(CGLElement* element);
    // The disconnect routine's removal of a feeder from every list: 1 (and the feeder's highlight
    // cleared) when it was listed anywhere.
    int DisconnectFeeder(CGLElement* element);
    virtual void FillRequestedValues(CGLElement* element, CMessage& message);
    virtual int ReportEvent(CString eventName, CGLElement* load);
    virtual void ApplyLoadParameters(CGLElement* load, CMessage& message);
    virtual void DrawLoads(DrawingView* view, int showAll, int solid);
    virtual void DrawLegs(DrawingView* view, int solid);
    virtual int GetLegs() { return m_bLegs; }
    virtual void SetLegs(int v) { m_bLegs = v; }
    // Connects the exit to the target through a new straight conveyor (one undo step).
    virtual void ConnectViaConveyor(CGLElement* target) { InsertConveyorTo(target); }
    virtual float GetBranchLength() { return m_fBranchLength; }
    virtual void SetBranchLength(float v) { m_fBranchLength = v; }
    virtual float GetBranchLength2() { return m_fBranchLength2; }
    virtual void SetBranchLength2(float v) { m_fBranchLength2 = v; }
    virtual float GetStartLength() { return m_fStartLength; }
    virtual void SetStartLength(float v) { m_fStartLength = v; }
    virtual float GetEndLength() { return m_fEndLength; }
    virtual void SetEndLength(float v) { m_fEndLength = v; }
    virtual int GetInputRotation() { return m_bInputRotation; }
    virtual void SetInputRotation(int v) { m_bInputRotation = v; }
    virtual float GetInputRotationAngle() { return m_fInputRotationAngle; }
    virtual void SetInputRotationAngle(float v) { m_fInputRotationAngle = v; }
    virtual int GetBranchInputRotation() { return m_bBranchInputRotation; }
    virtual void SetBranchInputRotation(int v) { m_bBranchInputRotation = v; }
    virtual float GetBranchInputRotationAngle() { return m_fBranchInputRotationAngle; }
    virtual void SetBranchInputRotationAngle(float v) { m_fBranchInputRotationAngle = v; }
    virtual int GetMergePointRotation() { return m_bMergePointRotation; }
    virtual void SetMergePointRotation(int v) { m_bMergePointRotation = v; }
    virtual float GetMergePointRotationAngle() { return m_fMergePointRotationAngle; }
    virtual void SetMergePointRotationAngle(float v) { m_fMergePointRotationAngle = v; }
    virtual int GetMergePriority() { return m_nMergePriority; }
    virtual void SetMergePriority(int v) { m_nMergePriority = v; }
    virtual float GetMainStopPosition() { return m_fMainStopPosition; }
    virtual void SetMainStopPosition(float v) { m_fMainStopPosition = v; }
    virtual float GetBranchStopPosition() { return m_fBranchStopPosition; }
    virtual void SetBranchStopPosition(float v) { m_fBranchStopPosition = v; }
    virtual float GetMainSensorPosition() { return m_fMainSensorPosition; }
    virtual void SetMainSensorPosition(float v) { m_fMainSensorPosition = v; }
    virtual float GetBranchSensorPosition() { return m_fBranchSensorPosition; }
    virtual void SetBranchSensorPosition(float v) { m_fBranchSensorPosition = v; }
    virtual int GetBoxCountLogFlag() { return GetChildCountLogFlag(); }
    virtual void SetBoxCountLogFlag(int v) {
        WakeUp();
        SetChildCountLogFlag(v);
    }
    virtual float GetColor4Red() { return m_fColor4[0]; }
    virtual void SetColor4Red(float v) { m_fColor4[0] = v; }
    virtual float GetColor4Green() { return m_fColor4[1]; }
    virtual void SetColor4Green(float v) { m_fColor4[1] = v; }
    virtual float GetColor4Blue() { return m_fColor4[2]; }
    virtual void SetColor4Blue(float v) { m_fColor4[2] = v; }
    virtual int GetForm2() { return m_nForm2; }
    virtual void SetForm2(int v) { m_nForm2 = v; }
    virtual int GetForm3() { return m_nForm3; }
    virtual void SetForm3(int v) { m_nForm3 = v; }
    virtual int GetArrow() { return GetDisplayFlag2(); }
    virtual int GetLegsFlag() { return m_bLegs; }
    virtual void SetLegsFlag(int v) { m_bLegs = v; }
    virtual float GetBranch2StopPosition() { return m_fBranch2StopPosition; }
    virtual void SetBranch2StopPosition(float v) { m_fBranch2StopPosition = v; }
    virtual float GetBranch2SensorPosition() { return m_fBranch2SensorPosition; }
    virtual void SetBranch2SensorPosition(float v) { m_fBranch2SensorPosition = v; }
    virtual void RestoreFeedersFromSnapshot(CElementSnapshot* snapshot);
    virtual double ParseFloat(CString text);
    virtual CString FormatFloat(float value);
    virtual void WriteDefaultParameters(const char* section, const char* file);
    virtual void ReadDefaultParameters(const char* section, const char* file);

    // The branch angle the geometry and the drawing use: within [1, 90] (files and settings may hold
    // 0 or 180, where the belt edges never meet).
    static float LimitedBranchAngle(float angle);
    // Recomputes the element length and the merge, stop and sensor points.
    void UpdateGeometry();
    // The class record after the element base record.
    void SerializeRecord(CArchive& ar);
    // The settings-file section of the layout.
    const char* GetDefaultsSection() const;

    // ---- Plain accessors used by the tests and the sheet ---------------------------------------
    int GetLayout() const { return m_nLayout; }
    // The load list of an input line (kMainLine, kBranchLine, kBranch2Line).
    CObList& Line(int line);
    CObList& GetTrunk() { return m_lstChildren2; }
    CObList& GetSecondBranchLoads() { return m_listSecondBranchLoads; }
    CObList& GetArrivalOrder() { return m_listArrivalOrder; }
    CObList& GetBranchFeeders() { return m_listBranchFeeders; }
    CObList& GetBranch2Feeders() { return m_listBranch2Feeders; }
    CObList& GetBranch3Feeders() { return m_listBranch3Feeders; }
    CObList& GetReportEvents() { return m_lstReportEvents; }
    CObList& GetSecondMessages() { return m_lstMessages2; }
    float GetClearance() const { return m_fClearance; }
    // The merge coordinate, stop point and sensor point of an input line in its own coordinate.
    float MergeCoordinate(int line) const;
    float StopPoint(int line) const { return MergeCoordinate(line) + m_fStopOffset[line]; }
    float SensorPoint(int line) const { return MergeCoordinate(line) + m_fSensorOffset[line]; }
    float GetStopOffset(int line) const { return m_fStopOffset[line]; }
    float GetSensorOffset(int line) const { return m_fSensorOffset[line]; }
    int GetDelay() const { return m_bDelay; }
    void SetDelay(int on) { m_bDelay = on; }
    int GetSectionMode() const { return m_bSectionMode; }
    void SetSectionMode(int on) { m_bSectionMode = on; }
    int GetSectionCapacity() const { return m_nSectionCapacity; }
    void SetSectionCapacity(int n) { m_nSectionCapacity = n; }
    float GetGap() const { return m_fGap; }
    float GetDelayTimer() const { return m_fDelayTimer; }
    int GetOldRecord() const { return m_bOldRecord; }
    float GetBranchEntrySpace() const { return m_fBranchEntrySpace; }
    // Computes the four connection points in world coordinates (null view: the world frame).
    void ComputeConnectionPoints(DrawingView* view);

protected:
    void SetBuiltInDefaults();
    void SyncDefaultKeys(const ProfileTarget& t);
    bool IsOneLoadMode() const { return m_bSectionMode && m_nSectionCapacity == 0; }
    bool IsCapacityMode() const { return m_bSectionMode && m_nSectionCapacity > 0; }
    int CountAllLoads();
    float ExitSpace();
    void TrunkStep(float dt);
    void MergeStep(float dt);
    void SectionStep(float dt);
    // The head to deal with next: each line's load at its cursor unless the line is done (a line
    // without one is done), chosen by the heads' distances to their merge points; the chosen line's
    // cursor moves on. Null when every line is done.
    CGLElement* NextHead(POSITION cursor[3], bool done[3], const float merge[3], int& line);
    // Moves a head of the line that reached its merge point onto the trunk; 0 when a branch load
    // waits out the delay instead.
    int TransferToTrunk(CGLElement* load, int line, float dt, bool& delayServed);
    void RegisterArrival(CGLElement* load);
    void ReleaseArrival(CGLElement* load);
    void LogBoxCount();
    // While a copied set is written: the feeder lists (0..2) or the arrival order (3) inside it.
    CObList* FilteredList(int which);
    // The three feeder lists in the order the snapshot and the copy record keep them.
    std::array<CObList*, 3> FeederLists();
    void RefreshConnectionPoints();
    // Drawing parts (GLMergeConveyerDraw.cpp).
    void DrawBelt(float length, int solid);
    void DrawBranchBody(int side, float branchLength, float belt, const float color[3], int arrows, int solid);
    void DrawSideFrames(int solid);
    void DrawStopAndSensorPoints(int solid);

    // ---- Members, in declaration order ---------------------------------------------------------
    CObList m_listSecondBranchLoads{10};
    int m_nRecordVersion = kRecordVersion;
    int m_bInputRotation = 0;
    int m_bBranchInputRotation = 0;
    float m_fInputRotationAngle = 0.0f;
    float m_fBranchInputRotationAngle = 0.0f;
    float m_fBranchStopPosition = 0.0f;
    float m_fBranch2StopPosition = 0.0f;
    float m_fMainStopPosition = 0.0f;
    float m_fMainSensorPosition = -0.2f;
    float m_fBranchSensorPosition = -0.2f;
    float m_fBranch2SensorPosition = -0.2f;
    int m_nReserved = 0;
    int m_bMergePointRotation = 0;
    float m_fMergePointRotationAngle = 90.0f;
    int m_bLegs = 1;
    float m_fBranchLength = 1.0f;
    float m_fBranchLength2 = 1.0f;
    float m_fStartLength = 1.0f;
    float m_fEndLength = 1.0f;
    float m_fBranchAngle = 90.0f;
    int m_nLayout = kRight;
    int m_nMergePriority = 0;
    CObList m_listBranchFeeders{10};
    CObList m_listBranch2Feeders{10};
    CObList m_listBranch3Feeders{10};
    CObList m_listArrivalOrder{10};
    float m_fBranchEntrySpace = 0.4f;
    int m_nForm2 = 0;
    int m_nForm3 = 0;
    float m_fDelayTimer = 0.0f;
    int m_bDelay = 0;
    int m_nSectionCapacity = 0;
    int m_bSectionMode = 0;
    float m_fGap = 0.03f;
    int m_bOldRecord = 0;
    float m_fMergeX = 1.0f, m_fBranchMergeX = 1.0f, m_fBranch2MergeX = 1.0f;
    float m_fClearance = -0.2f;
    float m_fBranchClearance = -0.2f;
    // Effective stop and sensor offsets of the main line, the branch line and the second branch
    // line, back from each line's merge point.
    float m_fStopOffset[3] = {-0.2f, -0.2f, -0.2f};
    float m_fSensorOffset[3] = {-0.4f, -0.4f, -0.4f};
    float m_fColor4[3] = {0.9f, 0.4f, 0.4f};
    int m_nPickedPart = 0;
    // Report subscriptions and the second message list of the record (owned CMessage objects).
    CObList m_lstReportEvents{10};
    CObList m_lstMessages2{10};
    // The sheet's scratch values: the rotation choices and the merge-point rotation value box.
    int m_nInputRotationChoice = 0;
    int m_nBranchRotationChoice = 0;
    float m_fMergePointValue = 0.0f;
    // The connection points in world coordinates (main entry, exit, branch entry, second branch
    // entry) and the frame they were computed in.
    float m_vPoints[4][3] = {};
    CLocalMatrixCalculator m_localFrame;
};
