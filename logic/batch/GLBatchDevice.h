#pragma once
// CGLBatchDevice: a rule device between carrying devices. A load a previous device offers is, by
// the device's rules, handed at once to one of its next devices (fixed, first, cyclic or least
// busy), or deleted; the rules mark the load and set variables of other devices. Every step the
// device also runs its every-step rules, its timer counters and its batch schedule, whose rows a
// schedule manager supplies and to which it reports finished batches. It keeps 32 floats, flags,
// texts and timer counters that rules and other devices reach as its parameters ("Float3",
// "Flag1", "Str2", ("TimerCounter5", "Counter")).
//
// A sender first asks for the entry space (the rules choose a device and answer its space) and
// then offers the load; the rules are evaluated again for the offer.
#include <memory>

#include "core/GLElement.h"
#include "core/OrderedStringMap.h"
#include "fw/List.h"

class CBatchDeviceExpr;
class CBatchDeviceGeneralDialog;
class CBatchDeviceNextInf;
class CBatchDeviceSchedInfo;
class CParameterSheetBuilder;
struct ProfileTarget;

class CGLBatchDevice : public CGLElement {
    KX_DECLARE_SERIAL(CGLBatchDevice)
public:
    static constexpr int kItemCount = 32;
    static constexpr const char* kIniSection = "IntelligentPoint2";
    static constexpr const char* kNamePrefix = "IP2_";

    CGLBatchDevice();
    ~CGLBatchDevice() override;

    // ---- Element operations -------------------------------------------------------------------
    int Init() override;
    void Serialize(CArchive& ar) override;
    BOOL Reset() override;
    BOOL UpdateStep(float dt, BOOL logFlag, CGLElement* source) override;
    BOOL AcceptLoad(CGLElement* load) override { return AcceptLoadFromPrevious(load); }
    BOOL AcceptLoadFromPrevious(CGLElement* load) override;
    BOOL AcceptLoadFromNext(CGLElement* load) override;
    float GetEntrySpace(CGLElement* sender, CGLElement* load) override { return AnswerSpace(sender, load); }
    float GetFreeSpaceFromHead(CGLElement* sender, CGLElement* load) override { return AnswerSpace(sender, load); }
    float GetFreeSpaceFromTail(CGLElement* sender, CGLElement* load) override;
    // A deleted element: it leaves the maps and every rule (each rule that changed is logged).
    void RemoveReference(CGLElement* element) override;
    // A host's or another device's "GetValue" and "SetValue" reach the device's variables as its
    // rules read and write them; any other message is dropped.
    void ReceiveMessage(std::unique_ptr<CMessage> message) override;
    void DropDeletedReferences(const CElementLoadTracker& tracker) override;

    void SetNextDevice(CGLElement* device) override;
    void SetPreviousDevice(CGLElement* device) override;
    void DisconnectNextDevice(CGLElement* device) override;
    BOOL RemovePreviousDevice(CGLElement* device) override;
    BOOL DisconnectNextDevices(CGLElement* device) override;
    BOOL DisconnectPreviousDevices(CGLElement* device) override;
    BOOL RemoveLinksTo(CGLElement* element) override;
    // The document removes the element: as RemoveReference.
    bool ForgetDevice(CGLElement* element) override;
    bool HoldsDeviceTables() const override { return true; }
    bool MayHoldAnyOf(const CRemovalRound& round) const override;
    void GetPossibleNextDevices(CObList* list) override;
    void RestrictToSet(CObList* set, CMapStringToPtr* renames, CObList* dropped, int mode) override;
    void OnElementRenamed(const CString& oldName) override;
    CElementSnapshot* CreateSnapshot() override;
    void FillSnapshot(CElementSnapshot* snapshot) override;
    void RestoreSnapshot(CElementSnapshot* snapshot) override;

    void BuildParameterList(CPtrList* list) override;
    void SyncDefaultParameters(int write) override;
    int HasDefaultParameters() override { return 1; }
    void Draw(DrawingView* view, int showAll, int solid) override;
    CGLElement* CreateInstance() override;

    // ---- The device's own operations ----------------------------------------------------------
    // The entries for the rows whose column 1 is this device's name, in row order (CStringArray
    // objects); the schedule held before is deleted.
    virtual void LoadSchedule(const CObList& rows);
    virtual int GetDivision() { return m_nDivision; }
    virtual void SetDivision(int division) { m_nDivision = division; }
    virtual int GetStartStopCounter() { return m_nStartStopCounter; }
    virtual void SetStartStopCounter(int count) { m_nStartStopCounter = count; }
    virtual int GetStartStopFlag() { return m_bStartStopFlag; }
    // Writing "StartStopFlag": starts the waiting entry planned first, or finishes the running
    // entry planned to end first.
    virtual void StartStop(int start);
    // Highlights the next devices with code 2 and the previous devices with code 3, or clears both.
    virtual void ShowConnections(BOOL on);
    // The connection display of a selection: the fixed connections, then the rule's devices.
    void ShowConnectionHighlights(BOOL on) override;
    virtual float ParseFloat(CString text);
    virtual CString FormatFloat(float value);
    virtual void SaveDefaults(CString section, CString file);
    virtual void LoadDefaults(CString section, CString file);

    // ---- Variables (the "Float", "Flag", "Str" and "TimerCounter" parameters) ----------------
    // Items are 0-based here; an index outside 0..31 reads 0 or an empty text and writes nothing.
    float GetFloatItem(int i) { return InRange(i) ? m_Float[i] : 0.0f; }
    void SetFloatItem(int i, float v) { if (InRange(i)) m_Float[i] = v; }
    int GetFlagItem(int i) { return InRange(i) ? m_Flag[i] : 0; }
    void SetFlagItem(int i, int v) { if (InRange(i)) m_Flag[i] = v; }
    CString GetStrItem(int i) { return InRange(i) ? m_Str[i] : CString(); }
    void SetStrItem(int i, CString v) { if (InRange(i)) m_Str[i] = v; }
    int GetCountUpEnabledItem(int i) { return InRange(i) ? m_CountUpEnabled[i] : 0; }
    void SetCountUpEnabledItem(int i, int v) {
        if (!InRange(i)) return;
        m_CountUpEnabled[i] = v;
        NoteCountingUp();
    }
    // The counter in whole seconds (truncated); writing converts.
    int GetCounterItem(int i) { return InRange(i) ? int(m_Counter[i]) : 0; }
    void SetCounterItem(int i, int v) { if (InRange(i)) m_Counter[i] = float(v); }
    float GetCounterSeconds(int i) { return InRange(i) ? m_Counter[i] : 0.0f; }
    void SetCounterSeconds(int i, float v) { if (InRange(i)) m_Counter[i] = v; }
    int GetItemCountParam() { return kItemCount; }
    void SetStartStopFlagParam(int start) { StartStop(start); }

    // ---- Rules --------------------------------------------------------------------------------
    // What the rules chose for a load: the device, the branch taken and the rule.
    struct Selection {
        CGLElement* device = nullptr;
        BOOL truth = FALSE;
        CBatchDeviceExpr* rule = nullptr;
    };
    // The entry space of the device the first applicable event rule chooses (0 when none does).
    float SelectByRules(CGLElement* sender, CGLElement* load, Selection* selection = nullptr);
    CGLElement* ChooseNextDevice(const CBatchDeviceNextInf& outcome, CGLElement* load);
    // The branch's actions, the colour and (with a load) the load's marks.
    void ApplyOutcome(CGLElement* load, BOOL truth, CBatchDeviceExpr* rule);
    bool IsScheduledTimeReached(const CString& text);
    CString FormatSimulatedTime();

    CObList& GetRules() { return m_Rules; }
    CObList& GetSchedule() { return m_Schedule; }
    COrderedStringMap& GetNextDeviceMap() { return m_NextDeviceMap; }
    COrderedStringMap& GetPreviousDeviceMap() { return m_PreviousDeviceMap; }
    CGLElement* GetLastNextDevice() const { return m_pLastNextDevice; }
    CGLElement* GetAsker() const { return m_pAsker; }
    int GetNextRuleNumber() const { return m_nNextRuleNumber; }
    void SetNextRuleNumber(int n) { m_nNextRuleNumber = n; }
    CString GetCurrentRule() const { return m_strCurrentRule; }
    void SetCurrentRule(const CString& name) { m_strCurrentRule = name; }

    static CBatchDeviceExpr* FindRuleByName(CObList& rules, const CString& name);
    static int DeleteRuleByName(CObList& rules, const CString& name);
    static void CopyRuleList(const CObList& from, CObList& to);
    static void CopyScheduleList(const CObList& from, CObList& to);

protected:
    static bool InRange(int i) { return i >= 0 && i < kItemCount; }
    float AnswerSpace(CGLElement* sender, CGLElement* load);
    // The device asking for space now: it is held until another asks or it is removed.
    void NoteAsker(CGLElement* sender);
    // A device other than this one joins the map under its name; null clears the single link.
    void JoinMap(COrderedStringMap& map, CGLElement*& single, CGLElement* device);
    // The device leaves the map and is no longer the last next device or the asker; TRUE when it
    // was in the map.
    BOOL LeaveMap(COrderedStringMap& map, CGLElement* device);
    // The element leaves both device maps (its highlight switched off); true when it was in one.
    bool LeaveMaps(CGLElement* element);
    // Whether a device of the map is one of the round's.
    static bool MapHoldsAnyOf(const COrderedStringMap& map, const CRemovalRound& round);
    // MayHoldAnyOf without the next and previous device maps: rules, sheet, asker, last next
    // device and the rules' device map.
    bool MayHoldBesideDeviceMaps(const CRemovalRound& round) const;
    // Each device of the map (or only the given one) switches its highlight off and forgets this
    // device as its previous (next: false, as its next) device; TRUE when there was one.
    BOOL DetachMapDevices(const COrderedStringMap& map, CGLElement* device, bool next);
    BOOL HandOver(CGLElement* device, CGLElement* load, const Selection& selection);
    // Zero variables and counters, empty texts, no schedule entry running.
    void ClearVariables();
    void ResetPulses();
    void ScheduleStep();
    void StartEntry(CBatchDeviceSchedInfo* entry);
    void FinishEntry(CBatchDeviceSchedInfo* entry);
    void SyncDefaultKeys(const ProfileTarget& target);
    void DeleteRules();
    void DeleteSchedule();

    int m_nVersion = 3;
    int m_nDivision = 24;
    int m_bStartStopFlag = 0;
    int m_nStartStopCounter = 0;
    float m_Float[kItemCount] = {};
    int m_Flag[kItemCount] = {};
    int m_CountUpEnabled[kItemCount] = {};
    float m_Counter[kItemCount] = {};
    CString m_Str[kItemCount];
    int m_nNextRuleNumber = 1;
    CString m_strCurrentRule;
    // The device maps, the last next device and the asker are declared last, below.

    // ---- The rule editor sheet ("IP2 Parameters") -----------------------------------------------
public:
    // Rebuilds the device map, then opens the sheet modeless on copies of the rules, the next rule
    // number, the current rule name, the schedule with its flag and counter, and the variables
    // (timer counters in whole seconds). An open sheet comes to the front.
    int EditProperties() override;
    // Takes the sheet's rules, next rule number, current rule name, schedule and variables.
    int ApplyProperties() override;
    // The devices the rule editor offers: every device reachable through the second named links,
    // followed from device to device, each once, this device not among them. Devices found that
    // this device does not link to itself are linked to it both ways.
    void RebuildDeviceMap();
    CMapStringToPtr& GetDeviceMap() { return m_DeviceMap; }

protected:
    // A new sheet of that title with its general page, on a device map rebuilt first, and its
    // builder; null when the sheet is open already (it comes to the front).
    CBatchDeviceGeneralDialog* OpenNewSheet(const char* title, const char* generalPage);
    // The general page's shape choice: cube, sphere, cone and column.
    void AddShapeRows(CParameterSheetBuilder& b);
    // The sheet's rule pages on copies of the rules, the next rule number and the current rule
    // name, and on the device maps the conditions and actions choose from.
    void FillRulePages(CBatchDeviceGeneralDialog& sheet);

    CMapStringToPtr m_DeviceMap{10};

    // ---- Timer counters in the step ---------------------------------------------------------------
protected:
    // Whether any timer counter counts up, so that the step reads the switches only then; set
    // again wherever they are written.
    void NoteCountingUp();
    // What a removal round asks about, then what every step reads, last, beside what the
    // devices made from this one read first: the schedule and rules checks, and the two maps,
    // whose revisions (at their ends) the step compares. The record's order is Serialize's.
    CGLElement* m_pLastNextDevice = nullptr;
    CGLElement* m_pAsker = nullptr;
    int m_bPassingLoad = 0;
    int m_bAnsweringSpace = 0;
    CObList m_Schedule{10};
    CObList m_Rules{10};
    bool m_bAnyCountingUp = false;
    COrderedStringMap m_NextDeviceMap;
    COrderedStringMap m_PreviousDeviceMap;
};
