#pragma once
// CGLDecisionPointConveyer: a short accumulating conveyor with a branch point. The main line runs
// from the entry over the branch point to the exit; one branch line (two in the Cross form) leaves
// at the branch point at the branch angle. When a load's centre reaches the branch point the device
// decides, by the load's flag text, barcode, destination or a weighted draw, whether it goes on
// along the main line or into a branch; it may hold the load there for a delay or while its branch
// is full.
//
// Forms (m_nRightLeft): 1 R (one branch to the right), 2 L (one branch to the left), 3 Cross (a first
// branch to the right, a second to the left), 5 T (the main line itself turns at the branch point).
//
// Lines: main line = the element's first child list (head first), first branch = the element's
// third child list, second branch = m_listSubLine2Loads. A load's x is its centre: on the main line
// from 0 at the entry to the length at the exit (the branch point at m_fStartLength); on a branch
// from 0 at the branch point to the branch's length.
//
// Files: GLDecisionPointConveyer.cpp (construction, initial values, undo, references, small
// answers), GLDecisionPointConveyerStep.cpp (entry, free lengths, the step, the branch decision and
// the branch lines), GLDecisionPointConveyerMessages.cpp (messages, reports, values, log field),
// GLDecisionPointConveyerRecord.cpp (model-file record).
#include <memory>
#include <vector>

#include "core/GLElement.h"
#include "core/LocalMatrixCalculator.h"

struct ProfileTarget;

class CGLDecisionPointConveyer : public CGLElement {
    KX_DECLARE_SERIAL(CGLDecisionPointConveyer)
public:
    static constexpr int kDecisionVersion = 16;
    enum : int { kFormRight = 1, kFormLeft = 2, kFormCross = 3, kFormT = 5 };

    CGLDecisionPointConveyer();
    ~CGLDecisionPointConveyer() override;

    // ---- Element operations --------------------------------------------------------------------
    void Serialize(CArchive& ar) override;
    BOOL NotifyConnection(CGLElement* child, int owner, int kind, int index, int subIndex, double value,
                          CElementSnapshot* snapshot) override;
    BOOL GetConnectionKind(CGLElement* child, int* owner, int* kind, int* index, int* subIndex, double* value,
                           CElementSnapshot* snapshot) override;
    bool GetEntryInfo(int* a, int* b) override;
    void SetTimerValue(float value) override { m_fBranchSetupTime = value; }
    CString GetReadValueSchema(int* count) override;
    CString GetWriteValueSchema(int* count) override;
    int GetValueByName(CString name, CMessageValue& value) override;
    int SetValueByName(CString name, CMessageValue& value) override;
    void ReceiveMessage(std::unique_ptr<CMessage> message) override;
    int Init() override;
    BOOL AcceptLoad(CGLElement* load) override;
    float GetEntrySpace(CGLElement* sender, CGLElement* load) override;
    BOOL UpdateStep(float dt, BOOL logFlag, CGLElement* source) override;
    void RemoveReference(CGLElement* element) override;
    void DropDeletedReferences(const CElementLoadTracker& tracker) override;
    int GetLoadCount() override;
    void SetDecisionValue(int value) override { m_nRightLeft = value; }
    int GetDecisionFlags() override { return m_nRightLeft; }
    void SetDecisionValue2(int value) override { m_nConnectionSelector = value; }
    int GetDecisionValue() override { return m_nConnectionSelector; }
    float GetDecisionAngle() override { return LimitedBranchAngle(m_fBranchAngle); }
    int IsTransportDevice() override { return 1; }
    // S = E = half the length.
    void SetLength(float length) override;
    void OnParametersLoaded() override;
    // Entry, exit and both branch ends move by the offset.
    void ShiftBoundingBox(float dx, float dy, float dz) override;
    // The branch point, the exit and the entry at belt height, in world coordinates.
    void GetPosition(float* x, float* y, float* z) override;
    void GetExitPosition(float* x, float* y, float* z) override;
    void GetCenterPosition(float* x, float* y, float* z) override;
    float GetWorldX() override;
    float GetWorldY() override;
    float GetWorldZ() override;
    // The branch end that leads to the element, else the exit.
    void GetConnectionPosition(CGLElement* element, float* x, float* y, float* z) override;
    // Exit 0 (main), 1 (first branch), 2 (second branch, Cross form); the index is kept for the
    // placement that follows. 0 with nothing written for any other index.
    BOOL GetPositionFor(int index, float* x, float* y, float* z) override;
    // The entry (index 0); 0 for any other index.
    BOOL GetConnectionPoint(int index, float* x, float* y, float* z) override;
    // Placement from a picked point through the entry (end 0) or the exit last asked for.
    int ComputeCurve(int end, float heading, float* x, float* z, float refX, float refZ) override;
    float GetDimensionForKind(int kind, int which) override;
    float GetDimensionForKind2(int which, int kind, float value) override;
    // The per-type defaults of the form's section of the settings file.
    void SyncDefaultParameters(int write) override;
    int HasDefaultParameters() override { return 1; }
    void BuildParameterList(CPtrList* list) override;
    void BuildGroupedParameterList(CPtrList* list) override;
    // The checks of confirmed settings: the entry turn, the ratios, the section form's branch
    // lengths, the branch-end range (an unreadable one is reported and cleared), the length S + E.
    int ApplyProperties() override;
    // The sheet: general, dimension, colour-and-form and parameter pages and the branch page.
    int EditProperties() override;
    void DestroyProperties() override;
    // The belts, arrows, rails and legs of the form and the loads of the three lines.
    void Draw(DrawingView* view, int showAll, int solid) override;
    // Pop-up 30 of the element context menu for the Cross form, 163 for the others.
    void GetContextMenu(DrawingView* view, int x, int y) override;

    // ---- The class's own operations ------------------------------------------------------------
    virtual int GetLegs() { return m_bLegs; }
    virtual void SetLegs(int v) { m_bLegs = v; }
    // Serves the first subscription of the event (only "FinishBranch" is reported): a "ReportEvent"
    // copy of it to the element registered under its gateway name. 1 when one was served.
    virtual int ReportBranchEvent(CString eventName, CGLElement* load);
    // Moves one main-line load by advance; in the sub-step in which its centre reaches the branch
    // point it is decided, held, taken into a branch or sent straight on.
    virtual int MoveMainLineLoad(float dt, CGLElement* load, float advance, int force);
    virtual void LogBoxCount();
    virtual int AcceptLoadToSubLine2(CGLElement* load);
    virtual int CanAcceptLoadToSubLine2(CGLElement* load);
    virtual float GetSubLine2EntrySpace(CGLElement* load);
    virtual float GetBranchLength() { return m_fBranchLength; }
    virtual void SetBranchLength(float v) { m_fBranchLength = v; }
    virtual float GetBranchLength2() { return m_fBranchLength2; }
    virtual void SetBranchLength2(float v) { m_fBranchLength2 = v; }
    virtual float GetStartLength() { return m_fStartLength; }
    virtual void SetStartLength(float v) { m_fStartLength = v; }
    virtual float GetEndLength() { return m_fEndLength; }
    virtual void SetEndLength(float v) { m_fEndLength = v; }
    virtual int GetConveyerForm() { return m_nConveyerForm; }
    virtual void SetConveyerForm(int v) { m_nConveyerForm = v; }
    virtual int GetRotateBranchElementBox() { return m_bRotateBranchElementBox; }
    virtual void SetRotateBranchElementBox(int v) { m_bRotateBranchElementBox = v; }
    virtual float GetBranchSetupTime() { return m_fBranchSetupTime; }
    virtual int GetInputRotation() { return m_nInputRotation; }
    virtual void SetInputRotation(int v) { m_nInputRotation = v; }
    virtual float GetInputRotationAngle() { return m_fInputRotationAngle; }
    virtual void SetInputRotationAngle(float v) { m_fInputRotationAngle = v; }
    virtual int GetBranchFlag() { return m_nBranchFlag; }
    virtual void SetBranchFlag(int v) { m_nBranchFlag = v; }
    virtual int GetBunkiKan() { return m_nBunkiKan; }
    virtual void SetBunkiKan(int v) { m_nBunkiKan = v; }
    virtual int GetLogChildElementCount() { return GetChildCountLogFlag(); }
    virtual void SetLogChildElementCount(int v) { SetChildCountLogFlag(v); }
    virtual int GetStationNumber() { return m_nStationNumber; }
    virtual void SetStationNumber(int v) { m_nStationNumber = v; }
    virtual int GetStationNumber2() { return m_nStationNumber2; }
    virtual void SetStationNumber2(int v) { m_nStationNumber2 = v; }
    virtual int GetBranchCondition() { return m_nBranchCondition; }
    virtual void SetBranchCondition(int v) { m_nBranchCondition = v; }
    virtual int GetBeltKind() { return m_nBeltKind; }
    virtual void SetBeltKind(int v) { m_nBeltKind = v; }
    virtual int GetSectionForm() { return m_nSectionForm; }
    virtual void SetSectionForm(int v) { m_nSectionForm = v; }
    virtual int GetArrow() { return GetDisplayFlag2(); }
    // The number at the start of the text (as atof); the value formatted with "%-f".
    virtual float TextToFloat(CString text);
    virtual CString FloatToText(float value);
    virtual int GetRatioMode() { return m_bRatioMode; }
    virtual void SetRatioMode(int v) { m_bRatioMode = v; }
    virtual float GetMainLineRatio() { return m_fMainLineRatio; }
    virtual void SetMainLineRatio(float v) { m_fMainLineRatio = v; }
    virtual float GetSubLineRatio() { return m_fSubLineRatio; }
    virtual void SetSubLineRatio(float v) { m_fSubLineRatio = v; }
    virtual float GetSubLine2Ratio() { return m_fSubLine2Ratio; }
    virtual void SetSubLine2Ratio(float v) { m_fSubLine2Ratio = v; }
    virtual void DrawLoads(DrawingView* view, int showAll, int solid);
    virtual void DrawLegs(DrawingView* view, int solid);
    // Records the device into its twelve display lists anew (the old ones freed) and clears the
    // stale mark; a draw does it when the lists are marked stale (at first and after the sheet).
    virtual void RebuildDisplayLists(DrawingView* view, int solid);
    int GetFirstDisplayList() const { return m_nFirstDisplayList; }
    int AreDisplayListsStale() const { return m_bDisplayListsStale; }
    // Joins the exit to the element through a new straight conveyor (one undo step).
    virtual void ConnectWithStraightConveyer(CGLElement* element);
    virtual void SaveDefaults(const CString& path);
    virtual void LoadDefaults(const CString& path);
    virtual int GetBranchRotation() { return m_bBranchRotation; }
    virtual void SetBranchRotation(int v) {
        m_bBranchRotation = v;
        if (v) m_fBranchRotationAngle = 90.0f;
    }

    // Takes the load into the first branch when its free length allows (1), else 0.
    int TakeLoadIntoBranch(CGLElement* load);
    // Free length at the entry of the first or second branch for the load.
    float GetSubLine1EntrySpace(CGLElement* load);
    // Moves a branch's loads and hands its head to the branch's next device.
    void MoveBranchLoads(float dt, CObList& list, CGLElement* next, float length);
    bool MatchSubLine1Barcode(const CString& barcode);
    bool MatchSubLine2Barcode(const CString& barcode);
    bool MatchSubLine1Destination(const CString& destination);
    bool MatchSubLine2Destination(const CString& destination);
    // Into a branch when it has room; 1 also when the load waits at the branch point for room.
    int TryBranchToSubLine1(CGLElement* load, float len2);
    int TryBranchToSubLine2(CGLElement* load, float len2);
    // Section mode with capacity 0: into a branch when the branch's next device has room.
    int TransferToSubLine1(CGLElement* load, float len2);
    int TransferToSubLine2(CGLElement* load, float len2);
    // Marks the load as handed over and puts it where it has travelled into the next device.
    void PlaceOnNextDevice(CGLElement* load, CGLElement* next, float over);
    // The branch decision for a load at the branch point: the first and the second branch want it.
    void DecideBranch(CGLElement* load, bool* want1, bool* want2);
    // (W / 2) / sin a: the part of a branch that lies inside the main line's half width, with the
    // angle taken within 10..90 degrees (a stored 0 or 180 would make it infinite).
    float BranchInsideLength() const;
    void SerializeRecord(CArchive& ar);
    // The branch-end range from its text "from-to": 1 when read (an empty text keeps the range), 0
    // when from is below 1, to is 0 or to is below from.
    int ParseBranchEndBits();
    // The first (index 0) or, in the Cross form, the second (index 1) branch end in world
    // coordinates; 0 and zeros for any other index.
    int GetBranchEnd(int index, float* x, float* y, float* z);

    // ---- Plain accessors used by the tests and the sheet ---------------------------------------
    CObList& GetMainLineLoads() { return m_lstChildren; }
    CObList& GetSubLine1Loads() { return m_lstChildren3; }
    CObList& GetSubLine2Loads() { return m_listSubLine2Loads; }
    CObList& GetReportEvents() { return m_lstReportEvents; }
    int GetRightLeft() const { return m_nRightLeft; }
    bool IsCrossForm() const { return m_nRightLeft == kFormCross; }
    float GetBranchAngle() const { return m_fBranchAngle; }
    void SetBranchAngle(float angle) { m_fBranchAngle = LimitedBranchAngle(angle); }
    // The branch angle within 10 to 90 degrees (NaN as 10); 0 or 180 would make the opening endless.
    static float LimitedBranchAngle(float angle);
    CString GetBarcodePattern() const { return m_strBarcode; }
    void SetBarcodePattern(const CString& v) { m_strBarcode = v; }
    int GetBarcodeRegex() const { return m_bBarcodeRegex; }
    void SetBarcodeRegex(int v) { m_bBarcodeRegex = v; }
    CString GetBranchDestination() const { return m_strBranchDestination; }
    void SetBranchDestination(const CString& v) { m_strBranchDestination = v; }
    int GetDestinationRegex() const { return m_bDestinationRegex; }
    void SetDestinationRegex(int v) { m_bDestinationRegex = v; }
    CString GetBarcodePattern2() const { return m_strBarcode2; }
    void SetBarcodePattern2(const CString& v) { m_strBarcode2 = v; }
    int GetBarcode2Regex() const { return m_bBarcode2Regex; }
    void SetBarcode2Regex(int v) { m_bBarcode2Regex = v; }
    CString GetBranchDestination2() const { return m_strBranchDestination2; }
    void SetBranchDestination2(const CString& v) { m_strBranchDestination2 = v; }
    int GetDestination2Regex() const { return m_bDestination2Regex; }
    void SetDestination2Regex(int v) { m_bDestination2Regex = v; }
    int GetBranchEndBitFrom() const { return m_nBranchEndBitFrom; }
    int GetBranchEndBitTo() const { return m_nBranchEndBitTo; }
    void SetBranchEndBits(int from, int to) {
        m_nBranchEndBitFrom = from;
        m_nBranchEndBitTo = to;
    }
    CString GetBranchEndBitsText() const { return m_strBranchEndBits; }
    void SetBranchEndBitsText(const CString& text) { m_strBranchEndBits = text; }
    int GetDelay() const { return m_bDelay; }
    void SetDelay(int on) { m_bDelay = on; }
    int GetSectionMode() const { return m_bSectionMode; }
    void SetSectionMode(int on) { m_bSectionMode = on; }
    int GetSectionCapacity() const { return m_nSectionCapacity; }
    void SetSectionCapacity(int n) { m_nSectionCapacity = n; }
    float GetGap() const { return m_fGap; }
    void SetGap(float g) { m_fGap = g; }
    float GetDelayTime() const { return m_fFloatMember; }
    void SetDelayTime(float t) { m_fFloatMember = t; }
    float GetDelayTimer() const { return m_fDelayTimer; }
    float GetBranchRotationAngle() const { return m_fBranchRotationAngle; }
    float GetBranchJoinOffset() const { return m_fBranchJoinOffset; }
    float GetJoinOffsetCopy() const { return m_fJoinOffsetCopy; }
    int GetJoinOffsetFlag() const { return m_nJoinOffsetFlag; }
    int IsOldOrigin() const { return m_bOldOrigin; }

protected:
    enum : int { kBranchPoint = 0, kEntryPoint, kExitPoint, kBranchEnd1, kBranchEnd2, kPointCount };
    // A stored point in the element's own frame (the branch point at the origin, x along the main
    // line, +z to the right).
    void LocalPoint(int point, float out[3]) const;
    // Works the stored points out from the placement, in world coordinates.
    void UpdateConnectionPoints();
    const float* Point(int point);
    // The settings-file section of the form's defaults.
    const char* DefaultsSection() const;
    void SyncDefaultKeys(const ProfileTarget& t);
    // The defaults of the data model (the form and the element's place are kept).
    void SetBuiltInDefaults();
    bool IsOneLoadMode() const { return m_bSectionMode && m_nSectionCapacity == 0; }
    // The branch join offset of the width and angle.
    float ComputeBranchJoinOffset() const;
    // The entry test and take-in shared by both branches.
    int TakeIntoBranch(CGLElement* load, CObList& list, float space, float turn, int station);
    float BranchEntrySpace(CObList& list, CGLElement* next, float length, CGLElement* load);
    int TryBranch(CGLElement* load, float len2, int second);
    int TransferToBranch(CGLElement* load, float len2, int second);
    bool MatchBarcodeRule(const CString& barcode, const CString& pattern, int regex);
    bool MatchDestinationRule(const CString& destination, const CString& pattern, int regex);
    // The turn of a load that goes on along the main line in the T form.
    void TurnAtBranchPointIfT(CGLElement* load);
    // Delivers an answer or a report under its gateway name; without a receiver it is deleted and
    // the loss logged.
    void SendToGateway(std::unique_ptr<CMessage> message);
    void SerializeLegacyRecord(CArchive& ar);
    // The drawn pieces: the angle within 10..90, the branch opening along the main line and the
    // shift of its middle, the rails before and after it, and each branch's two side lengths.
    struct DrawPieces {
        float angle, opening, shift, beforeOpening, afterOpening;
        float branchOuter[2], branchInner[2];
    };
    DrawPieces ComputeDrawPieces() const;
    // The drawing frames of the lines: the main line, the branches turned about the branch point,
    // and the T form's main line beyond the branch point, turned to the left.
    enum : int { kMainFrame, kFirstBranchFrame, kSecondBranchFrame, kTurnedMainFrame };
    void EnterDrawFrame(int frame) const;
    // The pieces along the sides of the lines that rails and bottom braces follow: in the frame,
    // from x0 over the length at z (0 the left side, W the right side).
    struct SidePiece {
        int frame;
        float x0, length, z;
    };
    std::vector<SidePiece> ComputeSidePieces() const;
    void DrawSidePieces(float y, float sizeY, int solid);
    void DrawBody(int showAll, int solid);
    void DrawBelt(float length, int solid);
    // The ratio a sheet row shows (0 main, 1 first branch, 2 second branch).
    float* SheetRatio(int row);
    // What the open sheet holds apart from the builder's rows: the ratios and the branch page.
    void ReadSheetPages();

    int m_nBranchFlag = 0;
    int m_bRotateBranchElementBox = 0;
    int m_bLegs = 1;
    int m_nBranchCondition = 0;
    int m_nStationNumber2 = 98;
    int m_nBranchEndBitFrom = 0, m_nBranchEndBitTo = 0;
    CString m_strBranchEndBits;
    CObList m_listSubLine2Loads{10};
    float m_fBranchLength = 1.05f;
    float m_fBranchLength2 = 1.05f;
    float m_fStartLength = 1.05f;
    float m_fEndLength = 1.05f;
    int m_nDecisionVersion = kDecisionVersion;
    float m_fBranchSetupTime = 0.0f;
    int m_nConveyerForm = 0;
    // The first of the twelve display lists (0 none yet) and whether they are to be recorded anew.
    int m_nFirstDisplayList = 0;
    int m_bDisplayListsStale = 1;
    int m_nStationNumber = 98;
    CString m_strBarcode;
    int m_bBarcodeRegex = 0;
    CString m_strBranchDestination;
    int m_bDestinationRegex = 0;
    int m_nRightLeft = kFormRight;
    float m_fBranchAngle = 90.0f;
    CString m_strBarcode2;
    int m_bBarcode2Regex = 0;
    CString m_strBranchDestination2;
    int m_bDestination2Regex = 0;
    int m_nInputRotation = 0;
    float m_fInputRotationAngle = 0.0f;
    float m_fBranchJoinOffset = 0.2f;
    int m_nBunkiKan = 2;
    int m_nBeltKind = 0;
    int m_nSectionForm = 0;
    float m_fDelayTimer = 0.0f;
    int m_bDelay = 0;
    int m_nSectionCapacity = 0;
    int m_bSectionMode = 0;
    float m_fGap = 0.03f;
    int m_nJoinOffsetFlag = 0;
    float m_fJoinOffsetCopy = 0.2f;
    int m_bBranchRotation = 0;
    float m_fBranchRotationAngle = 0.0f;
    int m_bRatioMode = 0;
    float m_fMainLineRatio = 1.0f, m_fSubLineRatio = 1.0f, m_fSubLine2Ratio = 1.0f;
    int m_nConnectionSelector = 0;
    int m_bOldOrigin = 0;
    // Report subscriptions: the "SetReportEvent" messages received (owned).
    CObList m_lstReportEvents{10};
    // The sheet's scratch values: the ratios as whole numbers and the branch-rotation value box.
    int m_nSheetRatios[3] = {};
    float m_fSheetScratch = 0.0f;
    float m_vPoints[kPointCount][3] = {};
    CLocalMatrixCalculator m_localFrame;
};
