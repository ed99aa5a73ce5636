#pragma once
// CGLSectionConveyer: a square transfer section placed where conveyor lines cross, merge or
// branch. It carries one load at a time from one of its entries to its centre, turns it there when
// its path turns, and hands it over at one of its exits. Which entries and exits it has is its mode
// (the form code): two crossings, four merges, three branches.
//
// Geometry: the position is the centre; local x is the main line (main entry at -L/2, straight exit
// at +L/2), y up (top surface at the height), +z to the right of a load travelling along +x. Every
// connection point lies on the top surface at the middle of one side. Whatever entry a load came
// through, its x on the section runs from 0 at the entry to L at the exit and its z stays 0; the
// drawing turns the load's frame onto its path.
//
// Modes and their operations: each public operation that depends on the mode stores its arguments
// in the current mode object, which calls this class's own virtual operation for that mode, so a
// derived class can replace one mode's behaviour by overriding that operation.
//
// Files: GLSectionConveyer.cpp (construction, modes, settings check, feeders, snapshots, copies),
// GLSectionConveyerRecord.cpp (model-file record), GLSectionConveyerDefaults.cpp (settings-file
// defaults, parameter list), GLSectionConveyerStep.cpp (requests, acceptance, exit choice, step),
// GLSectionConveyerGeometry.cpp (connection points, placement, resizing),
// GLSectionConveyerProperties.cpp (property sheet, context menus), GLSectionConveyerDraw.cpp.
#include <vector>

#include "core/GLElement.h"
#include "core/LocalMatrixCalculator.h"
#include "core/Timer.h"

struct ProfileTarget;
class CGeneralDialogPage9;
class CParameterSheetBuilder;
class CGLSectionConveyer;

// One mode of a section: forwards the mode-dependent operations, with the arguments of the call, to
// the owner's operations for that mode.
class CSectionConveyerMode {
public:
    CSectionConveyerMode() = default;
    void Bind(CGLSectionConveyer* owner, int number) {
        m_pOwner = owner;
        m_nNumber = number;
    }
    int GetNumber() const { return m_nNumber; }
    void ShowContextMenu();
    void Draw(DrawingView* view, int drawFlag, int solid);
    void Step(float dt, BOOL logFlag);
    void Accept(CGLElement* load);
    void EntrySpace(CGLElement* sender, CGLElement* load);

    // The arguments of the call being forwarded.
    DrawingView* m_pView = nullptr;
    int m_nDrawFlag = 0;
    int m_nSolid = 0;
    float m_fDt = 0.0f;
    BOOL m_bLogFlag = 0;
    CGLElement* m_pLoad = nullptr;
    CGLElement* m_pSender = nullptr;

private:
    CGLSectionConveyer* m_pOwner = nullptr;
    int m_nNumber = 0;
};

class CGLSectionConveyer : public CGLElement {
    KX_DECLARE_SERIAL(CGLSectionConveyer)
public:
    static constexpr int kRecordVersion = 5;
    static constexpr const char* kDefaultsSection = "SectionConveyer";
    // Station index meaning "no station" (shown as 99).
    static constexpr int kNoStation = 98;
    // The modes (form codes).
    enum : int {
        kCross1 = 0,
        kCross2 = 1,
        kRightMerge = 2,
        kLeftMerge = 3,
        kLeftRightMerge = 4,
        kTripleMerge = 5,
        kLeftBranch = 6,
        kRightBranch = 7,
        kTBranch = 8,
        kModeCount = 9
    };
    // Entry sides of a load in transit: main entry (-x), +x, +z, -z.
    enum : int { kEntryMain = 0, kEntryPlusX = 1, kEntryPlusZ = 2, kEntryMinusZ = 3 };
    // Exits: the first exit, the first exit at +z (cross 2, left-right merge), the branch exit.
    enum : int { kExitFirst = 1, kExitFirstPlusZ = 2, kExitBranch = 3 };
    // Pop-ups of menu 130: the crossings and branches, the merges.
    static constexpr int kBranchPopup = 166;
    static constexpr int kMergePopup = 167;
    // The stored connection points.
    enum : int { kPointMainEntry, kPointFirstExit, kPointSideEntry1, kPointSideEntry2, kPointSideExit1, kPointSideExit2 };

    CGLSectionConveyer();
    ~CGLSectionConveyer() override;

    // ---- Element operations --------------------------------------------------------------------
    void Serialize(CArchive& ar) override;
    CElementSnapshot* CreateSnapshot() override;
    void FillSnapshot(CElementSnapshot* snapshot) override;
    void RestoreSnapshot(CElementSnapshot* snapshot) override;
    BOOL QueryFlag124() override { return 1; }
    BOOL QueryFlag125() override { return 1; }
    // The general disconnect routine's removal of a feeder: RemoveSideFeeder.
    BOOL RemoveMergeDevice(CGLElement* element) override { return RemoveSideFeeder(element) ? 1 : 0; }
    // Also the side feeders (every incoming link, or the one element's).
    BOOL DisconnectPreviousDevices(CGLElement* element) override;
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
    int Init() override;
    BOOL RemovePreviousDevice(CGLElement* element) override;
    BOOL RemovePreviousBranchDevice(CGLElement* element) override;
    BOOL RemovePreviousBranchDevice2(CGLElement* element) override;
    BOOL Reset() override;
    void GetContextMenu(DrawingView* view, int x, int y) override;
    BOOL AcceptLoad(CGLElement* load) override;
    void Draw(DrawingView* view, int drawFlag, int solid) override;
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
    void DestroyProperties() override;
    void RemoveReference(CGLElement* element) override;
    void AfterCreate() override { ApplyMode(); }
    int IsFeedingDevice(CGLElement* element) override;
    float GetDimensionForKind(int kind, int which) override;
    int ComputeCurve(int flag, float heading, float* a, float* b, float refA, float refB) override;
    void SetDecisionValue2(int value) override { m_nPickedPart = value; }
    int GetDecisionValue() override { return m_nPickedPart; }
    int IsTransportDevice() override { return 1; }
    int HasDefaultParameters() override { return 1; }
    void SyncDefaultParameters(int write) override;
    void OnParametersLoaded() override { ApplyMode(); }
    // Also the side lists, the request list and the load awaited.
    void DropDeletedReferences(const CElementLoadTracker& tracker) override;

    // ---- The class's own operations ------------------------------------------------------------
    virtual void RestoreFeedersFromSnapshot(CElementSnapshot* snapshot);
    // Forgets a feeder of a side entry (both lists and the request list); true when it was listed.
    virtual bool RemoveSideFeeder(CGLElement* element);
    virtual void ClearEntryRequests();
    // Empties the request lists of this section and of every section downstream of it (through
    // the next and branch-next devices), each once; a null origin is this section.
    virtual void ClearEntryRequestsDownstream(CGLSectionConveyer* origin);
    virtual void RemoveEntryRequest(CGLElement* sender);
    // The origin section's load is gone: the sections downstream of it forget the request that
    // section made for it.
    virtual void ReleaseEntryRequestDownstream(CGLSectionConveyer* origin, CGLElement* load);
    // Selects the mode object and the entry-information pair for the form code and recomputes the
    // derived drawing values; a form code outside the modes changes neither.
    virtual void ApplyMode();
    // Brings the settings and the codes of a load in transit into line with the mode.
    virtual void ValidateSettings();

    virtual void DrawTBranch(DrawingView* view, int drawFlag, int solid);
    virtual void DrawCross1(DrawingView* view, int drawFlag, int solid);
    virtual void DrawCross2(DrawingView* view, int drawFlag, int solid);
    virtual void DrawRightMerge(DrawingView* view, int drawFlag, int solid);
    virtual void DrawLeftMerge(DrawingView* view, int drawFlag, int solid);
    virtual void DrawLeftRightMerge(DrawingView* view, int drawFlag, int solid);
    virtual void DrawTripleMerge(DrawingView* view, int drawFlag, int solid);
    virtual void DrawLeftBranch(DrawingView* view, int drawFlag, int solid);
    virtual void DrawRightBranch(DrawingView* view, int drawFlag, int solid);

    virtual void UpdatePointsTBranch(DrawingView* view);
    virtual void UpdatePointsLeftBranch(DrawingView* view);
    virtual void UpdatePointsRightBranch(DrawingView* view);
    virtual void UpdatePointsCross1(DrawingView* view);
    virtual void UpdatePointsCross2(DrawingView* view);
    virtual void UpdatePointsRightMerge(DrawingView* view);
    virtual void UpdatePointsLeftMerge(DrawingView* view);
    virtual void UpdatePointsLeftRightMerge(DrawingView* view);
    virtual void UpdatePointsTripleMerge(DrawingView* view);

    virtual void DrawLoadTBranch(DrawingView* view, int drawFlag, int solid);
    virtual void DrawLoadLeftBranch(DrawingView* view, int drawFlag, int solid);
    virtual void DrawLoadRightBranch(DrawingView* view, int drawFlag, int solid);
    virtual void DrawLoadCross1(DrawingView* view, int drawFlag, int solid);
    virtual void DrawLoadCross2(DrawingView* view, int drawFlag, int solid);
    virtual void DrawLoadRightMerge(DrawingView* view, int drawFlag, int solid);
    virtual void DrawLoadLeftMerge(DrawingView* view, int drawFlag, int solid);
    virtual void DrawLoadLeftRightMerge(DrawingView* view, int drawFlag, int solid);
    virtual void DrawLoadTripleMerge(DrawingView* view, int drawFlag, int solid);

    virtual void StepTBranch(float dt, BOOL logFlag);
    virtual void StepLeftBranch(float dt, BOOL logFlag);
    virtual void StepRightBranch(float dt, BOOL logFlag);
    virtual void StepCross1(float dt, BOOL logFlag);
    virtual void StepCross2(float dt, BOOL logFlag);
    virtual void StepRightMerge(float dt, BOOL logFlag);
    virtual void StepLeftMerge(float dt, BOOL logFlag);
    virtual void StepLeftRightMerge(float dt, BOOL logFlag);
    virtual void StepTripleMerge(float dt, BOOL logFlag);

    virtual void AcceptTBranch(CGLElement* load);
    virtual void AcceptLeftBranch(CGLElement* load);
    virtual void AcceptRightBranch(CGLElement* load);
    virtual void AcceptCross1(CGLElement* load);
    virtual void AcceptCross2(CGLElement* load);
    virtual void AcceptRightMerge(CGLElement* load);
    virtual void AcceptLeftMerge(CGLElement* load);
    virtual void AcceptLeftRightMerge(CGLElement* load);
    virtual void AcceptTripleMerge(CGLElement* load);

    // The exit code of a load: 1 (ChooseExitCross2: 2), 3 or the default exit.
    virtual int ChooseExit(CGLElement* load);
    virtual int ChooseExitCross2(CGLElement* load);

    // Each stores its answer (the length, or 0) in m_fEntrySpaceAnswer.
    virtual void EntrySpaceTBranch(CGLElement* sender, CGLElement* load);
    virtual void EntrySpaceLeftBranch(CGLElement* sender, CGLElement* load);
    virtual void EntrySpaceRightBranch(CGLElement* sender, CGLElement* load);
    virtual void EntrySpaceCross1(CGLElement* sender, CGLElement* load);
    virtual void EntrySpaceCross2(CGLElement* sender, CGLElement* load);
    virtual void EntrySpaceRightMerge(CGLElement* sender, CGLElement* load);
    virtual void EntrySpaceLeftMerge(CGLElement* sender, CGLElement* load);
    virtual void EntrySpaceLeftRightMerge(CGLElement* sender, CGLElement* load);
    virtual void EntrySpaceTripleMerge(CGLElement* sender, CGLElement* load);

    virtual void ShowBranchContextMenu();
    virtual void ShowMergeContextMenu();
    // A hook drawn after the body; nothing here.
    virtual void DrawExtras(DrawingView* view, int drawFlag, int solid) {}
    virtual void SetBranchPageEnables(CGeneralDialogPage9* page, int flag);

    virtual void DrawCentrePlate(int solid);
    virtual void DrawArmPlate(int solid);
    virtual void DrawArrow(int drawFlag, float length);
    virtual void DrawArmRails(int solid);
    virtual void DrawCentreLegs(int solid);
    virtual void DrawArmLegs(int solid);
    virtual void DrawCentreFrame(int solid);
    virtual void DrawArmFrame(int solid);

    virtual int MatchPattern(const CString& text, const CString& pattern);
    virtual double ParseFloat(CString text);
    virtual CString FormatFloat(float value);
    virtual void WriteDefaults(const char* section, const char* file);
    virtual void ReadDefaults(const char* section, const char* file);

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
    virtual int GetDrawStyle() { return m_nDrawStyle; }
    virtual void SetDrawStyle(int v) { m_nDrawStyle = v; }
    virtual int GetBeltType() { return m_nBeltType; }
    virtual void SetBeltType(int v) { m_nBeltType = v; }
    virtual int GetArrow() { return GetDisplayFlag2(); }
    virtual int GetLegs() { return m_bLegs; }
    virtual void SetLegs(int v) { m_bLegs = v; }
    virtual int GetBranchRotation() { return m_bBranchRotation; }
    virtual void SetBranchRotation(int v) { m_bBranchRotation = v; }

    // Takes a load into the section (the acceptances call it).
    void TakeLoad(CGLElement* load);
    // Binds the sheet's three form lists: mode, drawing style, carrying surface.
    void AddModeLists(CParameterSheetBuilder& b);
    // The sheet rows the section conveyors open with: length, height and width, the form lists,
    // colours 1 to 5 (4 and 5 as copies on the colour-and-form page) and the legs, visible and arrow
    // checks. The sheet is open.
    void AddSectionSheetRows(CParameterSheetBuilder& b);
    // Colours 4 and 5 back from the open sheet's colour-and-form page.
    void TakeSheetColors4And5();

    // ---- Plain accessors used by the tests and the sheet ---------------------------------------
    CSectionConveyerMode* GetMode() const { return m_pMode; }
    CObList& GetSideFeeders1() { return m_listSideFeeders1; }
    CObList& GetSideFeeders2() { return m_listSideFeeders2; }
    CObList& GetEntryRequests() { return m_listEntryRequests; }
    CGLElement* GetReservedLoad() const { return m_pReservedLoad; }
    CGLElement* GetCarriedLoad() { return m_lstChildren.IsEmpty() ? nullptr : static_cast<CGLElement*>(m_lstChildren.GetHead()); }
    int GetEntrySide() const { return m_nEntrySide; }
    void SetEntrySide(int side) { m_nEntrySide = side; }
    int GetExit() const { return m_nExit; }
    void SetExit(int exit) { m_nExit = exit; }
    int GetTurned() const { return m_bTurned; }
    int GetDelay() const { return m_bDelay; }
    void SetDelay(int on) { m_bDelay = on; }
    float GetDelayTimer() const { return m_fDelayTimer; }
    float GetGap() const { return m_fGap; }
    int GetMergePriority() const { return m_nMergePriority; }
    void SetMergePriority(int p) { m_nMergePriority = p; }
    int GetAvoidWait() const { return m_nAvoidWait; }
    void SetAvoidWait(int v) { m_nAvoidWait = v; }
    int GetEndEvaluation() const { return m_nEndEvaluation; }
    void SetEndEvaluation(int v) { m_nEndEvaluation = v; }
    int GetStationIndex(int branch) const { return m_nStationIndex[branch - 1]; }
    void SetStationIndex(int branch, int index) { m_nStationIndex[branch - 1] = index; }
    int GetStationNo(int branch) const { return m_nStationNo[branch - 1]; }
    void SetStationNo(int branch, int number) { m_nStationNo[branch - 1] = number; }
    CString GetBarcodeRule(int branch) const { return m_strBarcodeRule[branch - 1]; }
    void SetBarcodeRule(int branch, const CString& rule, int pattern) {
        m_strBarcodeRule[branch - 1] = rule;
        m_bBarcodeRegex[branch - 1] = pattern;
    }
    int GetBarcodeRegex(int branch) const { return m_bBarcodeRegex[branch - 1]; }
    CString GetDestRule(int branch) const { return m_strDestRule[branch - 1]; }
    void SetDestRule(int branch, const CString& rule, int pattern) {
        m_strDestRule[branch - 1] = rule;
        m_bDestRegex[branch - 1] = pattern;
    }
    int GetDestRegex(int branch) const { return m_bDestRegex[branch - 1]; }
    int GetDefaultExit() const { return m_nDefaultExit; }
    void SetDefaultExit(int exit) { m_nDefaultExit = exit; }
    int GetSideEntries() const { return m_nSideEntries; }
    int GetSideExits() const { return m_nSideExits; }
    float GetArrowHeight() const { return m_fArrowHeight; }
    float GetRailThickness() const { return m_fRailThickness; }
    float GetFrameHeight() const { return m_fFrameHeight; }
    int GetPickedPart() const { return m_nPickedPart; }
    const float* GetStoredPoint(int i) const { return m_vPoints[i]; }
    // The local (x, z) of each stored point of the mode at height H; false for a point the mode
    // does not have.
    bool GetLocalPoint(int mode, int point, float* x, float* z) const;
    CTimer& GetTimer() { return m_Timer; }
    // The class record (after the element base record); ends with ApplyMode in both directions.
    void SerializeRecord(CArchive& ar);

protected:
    // Sets every member to its built-in default.
    void SetBuiltInDefaults();
    void SyncDefaultKeys(const ProfileTarget& target);
    // The shared behaviours of the mode operations.
    enum class StepKind { Through, Cross2, Merge };
    void StepShared(StepKind kind, float dt);
    void EntrySpaceRouted(CGLElement* sender, CGLElement* load, bool cross2);
    void EntrySpaceMerge(CGLElement* sender, CGLElement* load);
    // Appends the sender to the request list when absent; true when the section is free and the
    // sender heads the list.
    bool RequestEntry(CGLElement* sender);
    // The entry side a load comes through: the code of its previous holder's side list, else 0.
    int EntrySideOf(CGLElement* load, int side1Code, int side2Code);
    bool DelayCondition() const;
    // The turn of the load at the centre for its entry side and exit; false for a pair that
    // does not turn.
    bool TurnAngle(float* angle) const;
    int RouteLoad(CGLElement* load, int firstExit);
    bool MatchRule(const CString& text, const CString& rule, int pattern);
    void ClearDownstream(std::vector<CGLSectionConveyer*>& visited);
    void ReleaseDownstream(CGLSectionConveyer* origin, CGLElement* load, std::vector<CGLSectionConveyer*>& visited);
    // Recomputes the connection points while the refresh flag is set, and clears it.
    void RefreshConnectionPoints();
    void UpdatePoints(int mode, DrawingView* view);
    void UpdatePointsForMode(DrawingView* view);
    // The drawing of one mode: arms as turns about y from the -x arm.
    struct Arm {
        float turn;       // degrees about y from the -x arm
        int color;        // 2 to 5
        int subName;      // picking sub-name, 0 for none
        int entry;        // arrows point to the centre
    };
    void DrawMode(DrawingView* view, int drawFlag, int solid, const Arm* arms, int count, float closingTurn,
                  bool prologue);
    void DrawLoadTurned(DrawingView* view, int drawFlag, int solid, float firstHalf, float secondHalf);
    void SetArmColor(int color);
    // While a copy is written: the side feeders (side 0 or 1) inside the copied set; else null.
    CObList* FilteredSideFeeders(int side);

    // ---- Members, in declaration order ---------------------------------------------------------
    // The two message lists of the record (owned CMessage objects); the section never fills them.
    CObList m_lstMessages1{10};
    CObList m_lstMessages2{10};
    int m_bLegs = 1;
    int m_nVersion = kRecordVersion;
    int m_nDrawStyle = 0;
    int m_nBeltType = 0;
    int m_bDelay = 0;
    float m_fDelayTimer = 0.0f;
    CTimer m_Timer;
    float m_fGap = 0.03f;
    int m_nReservedInt[3] = {};
    float m_fReservedFloat[3] = {};
    int m_bBranchRotation = 0;
    float m_fReservedFloat2 = 0.0f;
    int m_nMergePriority = 0;
    CObList m_listEntryRequests{10};
    CGLElement* m_pReservedLoad = nullptr;
    int m_nAvoidWait = 0;
    int m_nEndEvaluation = 0;
    int m_nStationIndex[3] = {kNoStation, kNoStation, kNoStation};
    int m_nStationNo[3] = {0, 0, 0};
    CString m_strBarcodeRule[3];
    int m_bBarcodeRegex[3] = {};
    CString m_strDestRule[3];
    int m_bDestRegex[3] = {};
    CObList m_listSideFeeders1{10};
    CObList m_listSideFeeders2{10};
    float m_fColor4[3] = {0.4f, 0.4f, 0.9f};
    float m_fColor5[3] = {0.4f, 0.9f, 0.4f};
    int m_nSideEntries = 0;
    int m_nSideExits = 0;
    int m_nDefaultExit = kExitFirst;
    float m_fArrowHeight = 0.0f;
    int m_nRollerSegments = 6;
    float m_fRailThickness = 0.0f, m_fLegThickness = 0.0f, m_fFrameThickness = 0.0f;
    float m_fFrameHeight = 0.0f;
    int m_nEntrySide = 0;
    int m_nExit = 0;
    int m_bTurned = 0;
    CSectionConveyerMode m_modes[kModeCount];
    CSectionConveyerMode* m_pMode = nullptr;
    float m_fEntrySpaceAnswer = 0.0f;
    int m_nPickedPart = 0;
    // The turn row's unused value.
    float m_fTurnValue = 0.0f;
    // The six connection points in world coordinates and the frame they were computed in.
    float m_vPoints[6][3] = {};
    CLocalMatrixCalculator m_localFrame;
};
