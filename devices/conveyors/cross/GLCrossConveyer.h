#pragma once
// CGLCrossConveyer: a conveyor crossing with two entries (merge 1, merge 2) and two exits (branch 1
// to the next device, branch 2 to the branch-next device). Loads move on four lanes, one load at a
// time passes the crossing square, and each load chooses its exit by its station flags, barcode
// and destination. The main line runs along x (length), the crossing line along z (branch length),
// both with the element width; the origin is the crossing centre.
//
// Lanes: 0 merge 1 (-x end inwards), 1 branch 1 (centre to +x), 2 merge 2 (+z end inwards), 3
// branch 2 (centre to -z). Lanes 0, 1 and 2 are the element's three child lists, lane 3 a list of
// its own. A load's x is its place on its lane: 0 at the outer end of an entry lane, or at the
// centre on an exit lane.
//
// Files: GLCrossConveyer.cpp (construction, feeders, small answers), GLCrossConveyerRecord.cpp
// (model-file record), GLCrossConveyerDefaults.cpp (settings-file defaults, parameter list),
// GLCrossConveyerStep.cpp (the step, crossing control, exit choice, acceptance),
// GLCrossConveyerProperties.cpp (property sheet, context menu), GLCrossConveyerGeometry.cpp
// (connection points, placement, resizing), GLCrossConveyerDraw.cpp (drawing).
#include "core/GLElement.h"
#include "core/LocalMatrixCalculator.h"

struct ProfileTarget;

class CGLCrossConveyer : public CGLElement {
    KX_DECLARE_SERIAL(CGLCrossConveyer)
public:
    static constexpr int kRecordVersion = 4;
    static constexpr const char* kDefaultsSection = "CrossConveyer";
    // Station index meaning "no station" (shown as 99).
    static constexpr int kNoStation = 98;

    // The lanes that play each role.
    struct LaneRoles {
        int entry1, entry2, branch1, branch2;
    };

    CGLCrossConveyer();
    ~CGLCrossConveyer() override;

    // ---- Element operations --------------------------------------------------------------------
    void Serialize(CArchive& ar) override;
    BOOL DisconnectPreviousDevices(CGLElement* element) override;
    // The general disconnect routine's removal of a feeder: RemoveSecondEntryFeeder.
    BOOL RemoveMergeDevice(CGLElement* element) override { return RemoveSecondEntryFeeder(element); }
    void ShiftBoundingBox(float dx, float dy, float dz) override;
    bool GetEntryInfo(int* a, int* b) override;
    CConnectionInfo* GetConnectionInfo() override;
    void MaskExternalConnections(CObList* subset) override;
    void BuildGroupedParameterList(CPtrList* list) override;
    void ShowConnectionHighlights(BOOL on) override;
    void GetExitPosition(float* x, float* y, float* z) override;
    void GetCenterPosition(float* x, float* y, float* z) override;
    BOOL GetPositionFor(int kind, float* x, float* y, float* z) override;
    BOOL GetConnectionPoint(int kind, float* x, float* y, float* z) override;
    void SelectHeldObjects() override;
    int Init() override;
    BOOL RemovePreviousDevice(CGLElement* element) override;
    BOOL RemovePreviousBranchDevice(CGLElement* element) override;
    BOOL RemovePreviousBranchDevice2(CGLElement* element) override;
    void GetContextMenu(DrawingView* view, int x, int y) override;
    BOOL AcceptLoad(CGLElement* load) override;
    void Draw(DrawingView* view, int showAll, int solid) override;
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
    CGLElement* GetLastLoad(CGLElement* asker) override;
    int IsFeedingDevice(CGLElement* element) override;
    float GetDimensionForKind(int kind, int which) override;
    float GetDimensionForKind2(int which, int kind, float value) override;
    int ComputeCurve(int end, float angle, float* x, float* z, float px, float pz) override;
    void SetDecisionValue2(int value) override { m_nQueriedPort = value; }
    int GetDecisionValue() override { return m_nQueriedPort; }
    int IsTransportDevice() override { return 1; }
    int HasDefaultParameters() override { return 1; }
    void SyncDefaultParameters(int write) override;
    void OnParametersLoaded() override { ComputeGeometry(); }
    void OnModelLoaded() override;
    // Also the lanes' own list, the merge queue and the merge-2 feeders.
    void DropDeletedReferences(const CElementLoadTracker& tracker) override;

    // ---- The class's own operations ------------------------------------------------------------
    virtual LaneRoles GetLaneRoles() const { return {0, 2, 1, 3}; }
    // Connects the device's exit to the other element's entry through a new straight conveyor.
    virtual CGLElement* ConnectThroughStraightConveyor(CGLElement* other);
    // Takes the device off the merge-2 feeder list; nonzero when it was listed.
    virtual int RemoveSecondEntryFeeder(CGLElement* element);
    virtual float GetBranchLength() { return m_fBranchLength; }
    virtual void SetBranchLength(float v) { m_fBranchLength = v; }
    virtual float GetColor4Red() { return m_fColor4[0]; }
    virtual void SetColor4Red(float v) { m_fColor4[0] = v; }
    virtual float GetColor4Green() { return m_fColor4[1]; }
    virtual void SetColor4Green(float v) { m_fColor4[1] = v; }
    virtual float GetColor4Blue() { return m_fColor4[2]; }
    virtual void SetColor4Blue(float v) { m_fColor4[2] = v; }
    virtual float GetColor5Red() { return m_fColor5[0]; }
    virtual void SetColor5Red(float v) { m_fColor5[0] = v; }
    virtual float GetColor5Green() { return m_fColor5[1]; }
    virtual void SetColor5Green(float v) { m_fColor5[1] = v; }
    virtual float GetColor5Blue() { return m_fColor5[2]; }
    virtual void SetColor5Blue(float v) { m_fColor5[2] = v; }
    virtual int GetForm2() { return m_nForm2; }
    virtual void SetForm2(int v) { m_nForm2 = v; }
    virtual int GetForm3() { return m_nForm3; }
    virtual void SetForm3(int v) { m_nForm3 = v; }
    virtual int GetArrow() { return GetDisplayFlag2(); }
    virtual int GetLegs() { return m_bLegs; }
    virtual void SetLegs(int v) { m_bLegs = v; }
    virtual int GetBarCodeFlag() { return m_bBarCodeFlag; }
    virtual void SetBarCodeFlag(int v) { m_bBarCodeFlag = v; }
    virtual void ComputeGeometry();
    // Recomputes the six connection points in world coordinates (null view: the world frame).
    virtual void ComputeConnectionPoints(DrawingView* view);
    virtual void MoveEntryLoad(int lane, CGLElement* load, CGLElement* ahead, float dt);
    virtual void MoveExitLoad(int lane, CGLElement* load, CGLElement* ahead, float dt);
    virtual int MayTakeMergeTurn(int lane, CGLElement* load);
    virtual int GetOtherHeadInCrossing(int lane, float* distance);
    virtual float GetEntryLimit(CGLElement* ahead, int exit, int lane);
    virtual int MayEnterCrossing(CGLElement* load, CGLElement* ahead, int lane, int exit);
    // The exit lane number of the load (the branch-1 or the branch-2 lane).
    virtual int ChooseExit(CGLElement* load);
    virtual int MatchBranch2BarCode(const CString& text);
    virtual int MatchBranch2Purpose(const CString& text);
    virtual int MatchPattern(const CString& text, const CString& pattern);
    virtual int HoldForTurnDelay(int lane, int exit, float dt);
    virtual void TransferToExit(CGLElement* load, int lane, int exit);
    virtual float GetExitLimit(CGLElement* load, CGLElement* ahead, int lane);
    virtual CGLElement* HandOverLoad(CGLElement* load, int lane);
    virtual int IsFromSecondEntry(CGLElement* sender, CGLElement* load);
    virtual double ParseFloat(CString text);
    virtual CString FormatFloat(float value);
    virtual void WriteDefaultParameters(const char* section, const char* file);
    virtual void ReadDefaultParameters(const char* section, const char* file);
    virtual int GetBranchRotation() { return m_bBranchRotation; }
    virtual void SetBranchRotation(int v) { m_bBranchRotation = v; }
    virtual CString GetBranch2BarCode() { return m_strBranch2BarCode; }
    virtual void SetBranch2BarCode(CString v) { m_strBranch2BarCode = v; }

    // ---- Plain accessors used by the tests and the sheet ---------------------------------------
    CObList& Lane(int lane);
    int CountLaneLoads();
    float GetThreshold(int lane) const { return m_fThreshold[lane]; }
    float GetLaneEnd(int lane) const { return m_fLaneEnd[lane]; }
    CObList& GetMergeQueue() { return m_listMergeQueue; }
    CObList& GetSecondEntryFeeders() { return m_BranchPreviousList; }
    int GetTurnDelay() const { return m_bTurnDelay; }
    void SetTurnDelay(int on) { m_bTurnDelay = on; }
    float GetTurnDelayTimer() const { return m_fTurnDelayTimer; }
    int GetSectionMode() const { return m_bSectionMode; }
    void SetSectionMode(int on) { m_bSectionMode = on; }
    int GetSectionCapacity() const { return m_nSectionCapacity; }
    void SetSectionCapacity(int n) { m_nSectionCapacity = n; }
    float GetGap() const { return m_fGap; }
    int GetMergePriority() const { return m_nMergePriority; }
    void SetMergePriority(int p) { m_nMergePriority = p; }
    int GetAvoidWait() const { return m_nAvoidWait; }
    void SetAvoidWait(int v) { m_nAvoidWait = v; }
    int GetBranchEndCheck() const { return m_nBranchEndCheck; }
    void SetBranchEndCheck(int v) { m_nBranchEndCheck = v; }
    int GetStationNo1() const { return m_nStationNo1; }
    void SetStationNo1(int n) { m_nStationNo1 = n; }
    int GetStationNo2() const { return m_nStationNo2; }
    void SetStationNo2(int n) { m_nStationNo2 = n; }
    CString GetBranch2Purpose() const { return m_strBranch2Purpose; }
    void SetBranch2Purpose(const CString& p) { m_strBranch2Purpose = p; }
    int GetPurposeFlag() const { return m_bPurposeFlag; }
    void SetPurposeFlag(int f) { m_bPurposeFlag = f; }
    float GetBranchRotationAngle() const { return m_fBranchRotationAngle; }
    int GetQueriedPort() const { return m_nQueriedPort; }
    // The class record (after the element base record); the head-on crossing writes its own
    // version and leaves lane 3 out.
    void SerializeRecord(CArchive& ar, bool headOn);
    // Point i of the six (0 entry, 1 exit, 2 second entry, 3 second exit, 4 and 5 spare).
    const float* GetConnectionPointAt(int i) const { return m_vPoints[i]; }

protected:
    // Sets every member to its built-in default (both classes' Init).
    void SetBuiltInDefaults();
    // The section's keys in their order, read or written.
    void SyncDefaultKeys(const ProfileTarget& target);
    // Whether an exit lane has room for the load, and whether its last load has left the square.
    bool HasRoom(int lane, CGLElement* load);
    bool IsClear(int lane);
    float LaneRear(int lane);
    // The entry lane that a sender (or, with none, the load's carrier) feeds.
    int EntryLaneFor(CGLElement* sender, CGLElement* load);
    bool CapacityReached();
    // Whether a load passing from the entry lane to the exit turns at the crossing.
    virtual bool TurnsAtCrossing(int lane, int exit);
    // Puts every load carried here but on no lane onto the branch-2 lane, front first.
    void AdoptOrphanLoads();
    // While a subset is written: the merge-2 feeders (0) or the lane-3 loads (1) inside it; else null.
    CObList* FilteredList(int which);
    // Stores the kind as the port asked last and answers point points[kind] (kinds 0 to 2; else 0).
    BOOL AnswerPointOfKind(int kind, const int points[3], float* x, float* y, float* z);
    // Recomputes the connection points while the update flag is set, and clears it.
    void RefreshConnectionPoints();
    // Drawing parts (GLCrossConveyerDraw.cpp); the arms are given by their turn about y.
    struct ArmDrawing {
        float turn;        // degrees about y from the -x arm
        float lineLength;  // length of the line the arm belongs to
        float color[3];
        int entry;         // arrows point to the centre
        int secondName;    // drawn under picking name 1
    };
    virtual int GetArms(ArmDrawing arms[4]);
    virtual void DrawLoads(DrawingView* view, int showAll, int solid);
    virtual void DrawSurfaces(int arrows, int solid);
    virtual void DrawSideRails(int solid);
    virtual void DrawLegs(int solid);
    virtual void DrawLowerFrame(int solid);
    virtual void DrawLoadList(CObList& list, DrawingView* view, int showAll, int solid);
    virtual void DrawCentreSurface(int solid);
    virtual void DrawArmSurface(const ArmDrawing& arm, int arrows, int solid);
    virtual void DrawArmRails(const ArmDrawing& arm, int solid);
    virtual void DrawCentreLegs(int solid);
    virtual void DrawArmLegs(const ArmDrawing& arm, int solid);
    virtual void DrawCentreFrame(int solid);
    virtual void DrawArmFrame(const ArmDrawing& arm, int solid);
    void PushArm(const ArmDrawing& arm);
    // Places the device by one arm end (ComputeCurve): the end's position for the angle passed in
    // and half the arm line, then the device at (px, pz) turned by the adjusted angle.
    int PlaceByEnd(int end, float angle, float adjusted, float half, float* x, float* z, float px, float pz);
    void PopArm(const ArmDrawing& arm);

    // ---- Members, in declaration order ---------------------------------------------------------
    // The two message lists of the record (owned CMessage objects); the device never fills them.
    CObList m_lstMessages1{10};
    CObList m_lstMessages2{10};
    int m_bLegs = 1;
    int m_nRecordVersion = kRecordVersion;
    float m_fBranchLength = 2.0f;
    int m_nForm2 = 0;
    int m_nForm3 = 0;
    int m_bTurnDelay = 0;
    float m_fTurnDelayTimer = 0.0f;
    int m_bSectionMode = 0;
    int m_nSectionCapacity = 0;
    float m_fGap = 0.03f;
    int m_bInputRotation = 0;
    float m_fInputRotationAngle = 0.0f;
    int m_bBranchInputRotation = 0;
    float m_fBranchInputRotationAngle = 0.0f;
    int m_bBranchRotation = 0;
    float m_fBranchRotationAngle = 0.0f;
    int m_nMergePriority = 0;
    CObList m_listMergeQueue{10};
    int m_nAvoidWait = 0;
    int m_nBranchEndCheck = 0;
    int m_nStationNo1 = kNoStation;
    CString m_strBranch2BarCode;
    int m_bBarCodeFlag = 0;
    CString m_strBranch2Purpose;
    int m_bPurposeFlag = 0;
    CObList m_BranchPreviousList{10};
    int m_nStationNo2 = kNoStation;
    int m_nReserved = kNoStation;
    float m_fColor4[3] = {0.4f, 0.4f, 0.9f};
    float m_fColor5[3] = {0.4f, 0.9f, 0.4f};
    float m_fBeamHeight = 0.0f;
    int m_nRollerSegments = 6;
    float m_fRailThickness = 0.0f, m_fLegThickness = 0.0f, m_fBeamThickness = 0.0f;
    float m_fFrameHeight = 0.0f;
    float m_fThreshold[4] = {};
    float m_fLaneEnd[4] = {};
    CObList m_listLane3{10};
    int m_nQueriedPort = 0;
    // Sheet scratch values: the station numbers as shown and the unused turn value.
    int m_nShownStation1 = 0;
    int m_nShownStation2 = 0;
    float m_fTurnValue = 0.0f;
    // The entry heads (first, second) and their distances to the centre at the start of the
    // sub-step's entry moves (no head: null).
    CGLElement* m_pStartHead[2] = {nullptr, nullptr};
    float m_fStartDistance[2] = {0.0f, 0.0f};
    // The six connection points in world coordinates and the frame they were computed in.
    float m_vPoints[6][3] = {};
    CLocalMatrixCalculator m_localFrame;
};
