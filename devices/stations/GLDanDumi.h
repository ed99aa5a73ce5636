#pragma once
// CGLDanDumi: the pallet stacking machine. Empty pallets run onto its short conveyor and stop in
// the middle, under a fork that rises and lowers. In stacking mode each arriving pallet is lifted
// under the ones already held until the stack holds the set number, and the whole stack leaves
// as one load (the bottom pallet carrying the others); in unstacking mode an arriving stack is
// taken apart and its pallets leave one at a time, the carrier first; in buffer mode pallets pass
// straight on while the next device has room, and are lifted into a stack while it has none.
//
// Lists: the child list holds the pallet on the conveyor, the second load list the pallets on
// the fork (front: the one released or added next), the held load what leaves for the next
// device. Phases of the fork cycle: 0 idle, 5 a pallet has entered, 4 lowering, 1 down, 3 rising,
// 2 up.
//
// Files: GLDanDumi.cpp (acceptance, entry test, step, phases, reset), GLDanDumiRecord.cpp (record,
// settings-file defaults, parameters, sheet, menu, drawing).
#include "core/GLElement.h"
#include "core/LocalMatrixCalculator.h"
#include "core/Timer.h"

struct ProfileTarget;

class CGLDanDumi : public CGLElement {
    KX_DECLARE_SERIAL(CGLDanDumi)
public:
    static constexpr const char* kNamePrefix = "DANDUMI_";
    static constexpr const char* kDefaultsSection = "DanDumi";
    static constexpr int kDataVersion = 4;
    static constexpr int kPopup = 31;
    enum Mode : int { kStacking = 0, kUnstacking = 1, kBuffer = 2 };
    enum Phase : int { kIdle = 0, kDown = 1, kUp = 2, kRising = 3, kLowering = 4, kEntered = 5 };
    // The fork's rise per cycle, as a share of the reference pallet's height.
    static constexpr float kForkTravelShare = 0.07f;

    CGLDanDumi();
    ~CGLDanDumi() override;
    CGLDanDumi(const CGLDanDumi&) = delete;
    CGLDanDumi& operator=(const CGLDanDumi&) = delete;
    CGLElement* CreateInstance() override { return new CGLDanDumi; }

    // ---- Element operations --------------------------------------------------------------------
    void Serialize(CArchive& ar) override;
    bool GetEntryInfo(int* a, int* b) override;
    void BuildGroupedParameterList(CPtrList* list) override;
    void GetPosition(float* x, float* y, float* z) override;
    void GetExitPosition(float* x, float* y, float* z) override;
    void GetCenterPosition(float* x, float* y, float* z) override;
    BOOL GetPositionFor(int kind, float* x, float* y, float* z) override;
    int Init() override;
    BOOL Reset() override;
    void GetContextMenu(DrawingView* view, int x, int y) override;
    BOOL AcceptLoad(CGLElement* load) override;
    void Draw(DrawingView* view, int drawFlag, int solid) override;
    float GetEntrySpace(CGLElement* sender, CGLElement* load) override;
    BOOL UpdateStep(float dt, BOOL logFlag, CGLElement* source) override;
    int EditProperties() override;
    int ApplyProperties() override;
    void RemoveReference(CGLElement* element) override;
    int HasDefaultParameters() override { return 1; }
    void SyncDefaultParameters(int write) override;

    // ---- The machine's own operations ----------------------------------------------------------
    // Captures the drawing frame and stores the middle, the entry end and the exit end at the
    // machine's height as its three reference points (under an identity camera without a view).
    virtual void RecordEndPoints(DrawingView* view);
    virtual double ParseFloat(CString text);
    virtual CString FormatFloat(float value);
    virtual void WriteDefaultParameters(const char* section, const char* file);
    virtual void ReadDefaultParameters(const char* section, const char* file);
    virtual float GetSideBarLength() { return m_fSideBarLength; }
    virtual void SetSideBarLength(float v) { m_fSideBarLength = v; }
    virtual float GetSideBarHeight() { return m_fSideBarHeight; }
    virtual void SetSideBarHeight(float v) { m_fSideBarHeight = v; }
    virtual float GetSideBarWidth() { return m_fSideBarWidth; }
    virtual void SetSideBarWidth(float v) { m_fSideBarWidth = v; }
    virtual float GetForkMoveTime() { return m_fForkMoveTime; }
    virtual void SetForkMoveTime(float seconds) { m_fForkMoveTime = seconds; }
    virtual int GetArrowFlag() { return GetDisplayFlag2(); }
    virtual int GetBeltKind() { return m_nBeltKind; }
    virtual void SetBeltKind(int kind) { m_nBeltKind = kind; }

    // ---- Plain accessors -----------------------------------------------------------------------
    int GetPhase() const { return m_nPhase; }
    void SetPhase(int phase) {
        WakeUp();
        m_nPhase = phase;
    }
    int GetMode() const { return m_nMode; }
    // Sets the mode as the sheet does: a new mode starts the cycle anew.
    void SetMode(int mode);
    int GetStackCount() const { return m_nStackCount; }
    void SetStackCount(int count) {
        WakeUp();
        m_nStackCount = count;
    }
    float GetDecisionTime() const { return m_fDecisionTime; }
    void SetDecisionTime(float seconds) { m_fDecisionTime = seconds; }
    float GetForkHeight() const { return m_fForkHeight; }
    float GetForkTravel() const { return m_fForkTravel; }
    int IsForkUp() const { return m_bForkUp; }
    int IsForkDown() const { return m_bForkDown; }
    CGLElement* GetGrippedPallet() const { return m_pGrippedPallet; }
    const CTimer& GetDecisionTimer() const { return m_DecisionTimer; }
    CObList& GetStackList() { return m_lstChildren2; }
    const float* GetEndPoint(int i) const { return m_points[i]; }

private:
    void SetBuiltInDefaults();
    void PreparePallet(CGLElement* pallet);
    // The next device's entry space for the load is at least its length.
    bool Fits(CGLElement* load);
    bool PreviousHoldsLoads();
    CGLElement* FrontChild();
    CGLElement* FrontOfStack();
    // The pallet whose height gives the fork's travel, or null.
    CGLElement* ReferencePallet(bool rising);
    void MoveFork(float dt, bool rising);
    void RunPhase(float dt);
    void PhaseStacking();
    void PhaseUnstacking();
    void PhaseBuffer();
    // The front of the stack list becomes the held load (optionally carrying the rest).
    void HoldFrontOfStack(bool withRest);
    // Moves the held load toward the next device and hands it over; true when it was taken.
    // The margin is the part of the load that must fit (half its length or all of it).
    bool AdvanceHeldLoad(float dt, float margin);
    void StepConveyor(float dt);
    void StepHeldLoad(float dt);
    void RemoveAllPallets();
    void SyncKeys(const ProfileTarget& t);
    // The body (when drawBody) and the carried loads (when drawChildren) in the placed frame.
    void DrawMachine(DrawingView* view, int drawFlag, int solid, int drawBody, int drawChildren);

    // ---- Members, in declaration order ---------------------------------------------------------
    CLocalMatrixCalculator m_LocalFrame;
    int m_nPhase = kIdle;
    int m_nDataVersion = kDataVersion;
    int m_nStackCount = 5;
    int m_nBeltKind = 0;
    int m_nMode = kStacking;
    int m_nAppliedMode = kStacking;
    float m_fForkHeight = 0.0f;
    float m_fForkMoveTime = 3.0f;
    float m_fSideBarLength = 0.6f;
    float m_fSideBarHeight = 1.5f;
    float m_fSideBarWidth = 0.1f;
    float m_fForkTravel = 0.0f;
    CGLElement* m_pGrippedPallet = nullptr;
    float m_fDecisionTime = 3.0f;
    CTimer m_DecisionTimer;
    int m_bForkUp = 1;
    int m_bForkDown = 0;
    // The reference points (middle, entry end, exit end) and the decision time as the sheet
    // shows it (whole seconds).
    float m_points[3][3] = {};
    int m_nDecisionSeconds = 3;
};
