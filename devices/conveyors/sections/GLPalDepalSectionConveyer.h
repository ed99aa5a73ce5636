#pragma once
// CGLPalDepalSectionConveyer: the multi-function station. A section conveyor that stops each load
// in its middle and, by its mode, stacks loads delivered to its arrow onto it (palletize), hands
// its items out one per process time through its arrow with a job request per item (depalletize),
// or lets it pass; then two rule sets choose the exit, with a turn delay when the load turns.
//
// The station owns a location arrow ("EDIT_IN_ARROW_" + number), its held object: the input point
// while palletizing, the output point while depalletizing, none in pass-through mode. The pallet
// being filled is the second held object; the items still to hand out are the second load list.
//
// A rule row is a string array of five texts: name, device (empty: the load at the station), item,
// operator / attribute / switch state, value. Rules 1 select branch target 1, rules 2 target 2.
//
// Files: GLPalDepalSectionConveyer.cpp (construction, modes, arrow, reset, references, command),
// GLPalDepalSectionConveyerRules.cpp (rule evaluation, route, turn test),
// GLPalDepalSectionConveyerStep.cpp (acceptance, entry space, step, palletize and depalletize),
// GLPalDepalSectionConveyerRecord.cpp (record, defaults, parameters, sheet).
#include "devices/conveyors/sections/GLSectionConveyer.h"
#include "fw/StringArrayObject.h"

class CGLEditLocationArrow;
class CPalDepalLogicDlg;

class CGLPalDepalSectionConveyer : public CGLSectionConveyer {
    KX_DECLARE_SERIAL(CGLPalDepalSectionConveyer)
public:
    static constexpr const char* kDefaultsSection = "PalDepalSectionConveyer";
    static constexpr const char* kArrowPrefix = "EDIT_IN_ARROW_";
    static constexpr int kDataVersion = 2;
    static constexpr int kCrossPopup = 144;
    static constexpr int kMergePopup = 145;
    static constexpr int kModeCommand = 33727;
    // m_nStationFlags.
    enum : int {
        kPalletize = 0x01,
        kDepalletize = 0x02,
        kBusy = 0x04,
        kUnloadPrepared = 0x08,
        kPassThrough = 0x10,
        kExitDecided = 0x20,
        kTurnDelayRunning = 0x40,
        kDecisionPending = 0x80,
        kModeBits = kPalletize | kDepalletize | kPassThrough
    };
    // m_nRuleLogic.
    enum : int { kRules1Or = 0x01, kRules1And = 0x02, kRules2Or = 0x04, kRules2And = 0x08, kUnconditional = 0x10 };
    // Station bits of a load's flag word.
    enum : int { kBeingUnloaded = 0x1, kAtProcessPosition = 0x2, kLooseItem = 0x80 };
    // Texts of the rule rows (the rows hold the texts themselves).
    static constexpr const char* kItemLoadInfo = "托盘信息";
    static constexpr const char* kItemRemaining = "装货/卸货残留数";
    static constexpr const char* kItemBank = "托盘的排信息";
    static constexpr const char* kItemBay = "托盘的列信息";
    static constexpr const char* kItemLevel = "托盘的层信息";
    static constexpr const char* kItemSwitch = "开关";
    // The device-count item's label: string 824, absent from the string table.
    static constexpr const char* kItemDeviceCount = "";
    static constexpr const char* kAttrBarcode = "条形码";
    static constexpr const char* kAttrDestination = "目的地";
    static constexpr const char* kAttrSortCode = "分拣号码";
    static constexpr const char* kSwitchOn = "开启";
    static constexpr const char* kSwitchOff = "关闭";
    static constexpr const char* kControlPort = "ControlConnect1";

    CGLPalDepalSectionConveyer();
    ~CGLPalDepalSectionConveyer() override;
    CGLElement* CreateInstance() override { return new CGLPalDepalSectionConveyer; }

    // ---- Element operations --------------------------------------------------------------------
    void Serialize(CArchive& ar) override;
    // A failed read leaves the arrow to the reading (it may still be reading it): the station's
    // destructor drops nothing.
    void ForgetFailedRead() override;
    void RemoveHeldObject(CGLElement* element) override;
    CGLElement* ReleaseHeld(CGLElement* element) override;
    bool IsPalDepalDevice() override { return true; }
    bool GetPalDepalFlags() override { return (m_nStationFlags & kDepalletize) != 0; }
    void BuildGroupedParameterList(CPtrList* list) override;
    BOOL GetPositionFor(int kind, float* x, float* y, float* z) override;
    int Init() override;
    BOOL Reset() override;
    void RemoveReference(CGLElement* element) override;
    int OnStatusChanged(CGLElement* load, CGLElement* source) override;
    int EditProperties() override;
    int ApplyProperties() override;
    void DestroyProperties() override;
    void AfterCreate() override;
    void SetDecisionValue2(int value) override { m_nConnectionPoint = value; }
    int GetDecisionValue() override { return m_nConnectionPoint; }
    void SyncDefaultParameters(int write) override;
    void OnParametersLoaded() override { ApplyMode(); }

    // ---- Section-conveyor operations -----------------------------------------------------------
    void StepTBranch(float dt, BOOL logFlag) override { StationStep(dt); }
    void StepLeftBranch(float dt, BOOL logFlag) override { StationStep(dt); }
    void StepRightBranch(float dt, BOOL logFlag) override { StationStep(dt); }
    void StepCross1(float dt, BOOL logFlag) override { StationStep(dt); }
    void StepCross2(float dt, BOOL logFlag) override { StationStep(dt); }
    void StepRightMerge(float dt, BOOL logFlag) override { StationStep(dt); }
    void StepLeftMerge(float dt, BOOL logFlag) override { StationStep(dt); }
    void StepLeftRightMerge(float dt, BOOL logFlag) override { StationStep(dt); }
    void StepTripleMerge(float dt, BOOL logFlag) override { StationStep(dt); }
    void AcceptTBranch(CGLElement* load) override { TakeLoadFrom(load); }
    void AcceptLeftBranch(CGLElement* load) override { TakeLoadFrom(load); }
    void AcceptRightBranch(CGLElement* load) override { TakeLoadFrom(load); }
    void AcceptCross1(CGLElement* load) override { TakeLoadFrom(load); }
    void AcceptCross2(CGLElement* load) override { TakeLoadFrom(load); }
    void AcceptRightMerge(CGLElement* load) override { TakeLoadFrom(load); }
    void AcceptLeftMerge(CGLElement* load) override { TakeLoadFrom(load); }
    void AcceptLeftRightMerge(CGLElement* load) override { TakeLoadFrom(load); }
    void AcceptTripleMerge(CGLElement* load) override { TakeLoadFrom(load); }
    void EntrySpaceTBranch(CGLElement* sender, CGLElement*) override { GetEntrySpaceFor(sender); }
    void EntrySpaceLeftBranch(CGLElement* sender, CGLElement*) override { GetEntrySpaceFor(sender); }
    void EntrySpaceRightBranch(CGLElement* sender, CGLElement*) override { GetEntrySpaceFor(sender); }
    void EntrySpaceCross1(CGLElement* sender, CGLElement*) override { GetEntrySpaceFor(sender); }
    void EntrySpaceCross2(CGLElement* sender, CGLElement*) override { GetEntrySpaceFor(sender); }
    void EntrySpaceRightMerge(CGLElement* sender, CGLElement*) override { GetEntrySpaceFor(sender); }
    void EntrySpaceLeftMerge(CGLElement* sender, CGLElement*) override { GetEntrySpaceFor(sender); }
    void EntrySpaceLeftRightMerge(CGLElement* sender, CGLElement*) override { GetEntrySpaceFor(sender); }
    void EntrySpaceTripleMerge(CGLElement* sender, CGLElement*) override { GetEntrySpaceFor(sender); }
    void ShowBranchContextMenu() override;
    void ShowMergeContextMenu() override;
    void DrawExtras(DrawingView* view, int drawFlag, int solid) override;
    CString FormatFloat(float value) override;
    void WriteDefaults(const char* section, const char* file) override;
    void ReadDefaults(const char* section, const char* file) override;

    // ---- The station's own operations ----------------------------------------------------------
    int GetDePalletCount() const { return m_nDePalletCount; }
    void SetDePalletCount(int count) { m_nDePalletCount = count; }

    // Rules.
    bool EvaluateRule(const CStringArray& row);
    bool EvaluateRuleSet1();
    bool EvaluateRuleSet2();
    // Sets the exit of the load; false when no rule decides.
    bool DecideRoute();
    bool TurnDelayApplies() const;
    static bool CompareRuleValue(int value, int fact, const CString& op);
    bool MatchLoadAttribute(const CStringArray& row);
    CGLElement* FindControlDevice(const CString& name);
    // Removes (and deletes) the rows naming a device not linked on "ControlConnect1".
    void PruneRules(CObList& rules);

    // The arrow's part: its room for a load (0 while busy or without a pallet) and a delivery.
    float GetArrowEntrySpace(CGLElement* sender, CGLElement* load);
    int PutLoadOnPallet(CGLElement* load);
    void CreateArrow();
    void UpdateArrowLook();
    // With remove 1 the arrow leaves the document; outside pass-through mode a new one is made.
    void RebuildArrow(int remove);
    // Palletize -> depalletize -> pass-through -> palletize, then the arrow is rebuilt.
    void SwitchMode();

    // ---- Plain accessors -----------------------------------------------------------------------
    CGLEditLocationArrow* GetArrow() const;
    CGLElement* GetCurrentPallet() const { return m_pLoad2; }
    CObList& GetRuleList1() { return m_RuleList1; }
    CObList& GetRuleList2() { return m_RuleList2; }
    int GetRule1Enabled() const { return m_bRule1Enabled; }
    void SetRule1Enabled(int on) { m_bRule1Enabled = on; }
    int GetRule2Enabled() const { return m_bRule2Enabled; }
    void SetRule2Enabled(int on) { m_bRule2Enabled = on; }
    int GetRuleLogic() const { return m_nRuleLogic; }
    void SetRuleLogic(int bits) { m_nRuleLogic = bits; }
    int GetStationFlags() const { return m_nStationFlags; }
    void SetStationFlags(int flags) { m_nStationFlags = flags; }
    float GetProcessTime() const { return m_fProcessTime; }
    void SetProcessTime(float seconds);
    int GetDoneCount() const { return m_nDoneCount; }
    int GetBatchLastMode() const { return m_nBatchLastMode; }
    void SetBatchLastMode(int mode) { m_nBatchLastMode = mode; }
    int GetLastMarkMode() const { return m_nLastMarkMode; }
    void SetLastMarkMode(int mode) { m_nLastMarkMode = mode; }
    int GetCountFromPallet() const { return m_bCountFromPallet; }
    void SetCountFromPallet(int on) { m_bCountFromPallet = on; }
    int GetInheritFlags() const { return m_nInheritFlags; }
    void SetInheritFlags(int bits) { m_nInheritFlags = bits; }
    float GetTurnDelayTime() const { return m_fFloatMember; }
    void SetTurnDelayTime(float seconds) { m_fFloatMember = seconds; }
    const CTimer& GetProcessTimer() const { return m_ProcessTimer; }
    CObList& GetUnloadQueue() { return m_lstChildren2; }
    // A new rule row of five texts.
    static CStringArrayObject* MakeRuleRow(const CString& name, const CString& device, const CString& item,
                                           const CString& column3, const CString& value);
    static void DeleteRules(CObList& rules);
    static void CopyRules(const CObList& from, CObList& to);

protected:
    void StationStep(float dt);
    void TakeLoadFrom(CGLElement* load);
    void GetEntrySpaceFor(CGLElement* sender);
    void BeginPalletize(CGLElement* load);
    void DepalletizeTick(CGLElement* pallet);
    int GetUnloadCount(CGLElement* pallet);
    // False when a count the pallet cannot give stopped the run.
    bool PrepareUnload(CGLElement* pallet, int count);
    // The count to take of the available items (0 takes them all). A negative count, or one above
    // what is available, stops the run with a message naming the pallet's count (shown): false.
    bool CheckUnloadCount(int& n, int available, int shown);
    void RequestItemJobs();
    void ItemHandedOut(CGLElement* pallet, CGLElement* item);
    void DiscardUnloadQueue();
    void StopWithMessage(const CString& text);
    // The exit device for the decided exit; moves the load beyond the centre and hands it over.
    CGLElement* ExitDevice();
    void MoveBeyondCentre(CGLElement* load, float dt);
    void SetStationDefaults();
    void SyncOwnKeys(const char* section, const char* file, bool write);

    // ---- Members, in declaration order ---------------------------------------------------------
    CObList m_RuleList1{10};  // owned CStringArrayObject rows
    CObList m_RuleList2{10};
    int m_bRule1Enabled = 0;
    int m_bRule2Enabled = 0;
    int m_nDataVersion = kDataVersion;
    int m_nStationFlags = kPalletize | kBusy;
    CTimer m_ProcessTimer;
    float m_fProcessTime = 2.0f;
    int m_nDoneCount = 0;
    int m_nDePalletCount = 5;
    int m_nBatchLastMode = 1;
    int m_nLastMarkMode = 0;
    int m_bCountFromPallet = 0;
    int m_nInheritFlags = 0;
    int m_nRuleLogic = kRules1Or | kRules2Or;
    int m_nConnectionPoint = 0;

public:
    // ---- The rule page of the property sheet ---------------------------------------------------
    // Fills the page: the devices on "ControlConnect1", copies of both rule lists without the rows
    // naming other devices, the logic bits and the enable flags. The station's rows stay as they are.
    void AddRulePage(CPalDepalLogicDlg* page);
    // Takes copies of the page's rows, its enable flags and logic bits, then prunes both lists.
    void ReadRulePage(const CPalDepalLogicDlg* page);
};
