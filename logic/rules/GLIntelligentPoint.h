#pragma once
// CGLIntelligentPoint: a small routing element between carrying devices. A load that a previous
// device offers is, by the point's rules, passed on at once to one of its next devices within the
// sender's hand-over, kept at the point, deleted, or left with the sender; the rules also count
// with 32 counters, rewrite a load's barcode and destination and set other devices' variables.
//
// The decision is made when the sender asks for the entry space (EvaluateRules) and carried out
// when the sender hands the load over (AcceptLoad). Rules are tried in the rule map's hash order.
#include <memory>

#include "core/GLElement.h"
#include "core/OrderedStringMap.h"
#include "fw/List.h"
#include "fw/StringMap.h"

class CGLIntellPointRule;
class CGLIntelligentPointDialog2;
class CMessageValue;
struct ProfileTarget;

class CGLIntelligentPoint : public CGLElement {
    KX_DECLARE_SERIAL(CGLIntelligentPoint)
public:
    static constexpr int kCounterCount = 32;
    static constexpr const char* kIniSection = "IntelligentPoint";
    static constexpr const char* kNamePrefix = "INTELLIGENT_POINT_";

    CGLIntelligentPoint();
    ~CGLIntelligentPoint() override;

    // ---- Element operations -------------------------------------------------------------------
    int Init() override;
    void Serialize(CArchive& ar) override;
    BOOL Reset() override;
    BOOL UpdateStep(float dt, BOOL logFlag, CGLElement* source) override;
    void ReceiveMessage(std::unique_ptr<CMessage> message) override;
    float GetEntrySpace(CGLElement* sender, CGLElement* load) override { return EvaluateRules(sender, load); }
    float GetFreeSpaceFromHead(CGLElement* sender, CGLElement* load) override { return EvaluateRules(sender, load); }
    float GetFreeSpaceFromTail(CGLElement* sender, CGLElement* load) override { return EvaluateBackward(sender, load); }
    BOOL AcceptLoad(CGLElement* load) override { return AcceptLoadFromPrevious(load); }
    BOOL AcceptLoadFromPrevious(CGLElement* load) override;
    BOOL AcceptLoadFromNext(CGLElement* load) override;
    void RemoveReference(CGLElement* element) override;
    void DropDeletedReferences(const CElementLoadTracker& tracker) override;

    void SetNextDevice(CGLElement* device) override;
    void SetPreviousDevice(CGLElement* device) override;
    void DisconnectNextDevice(CGLElement* device) override;
    BOOL RemovePreviousDevice(CGLElement* device) override;
    BOOL DisconnectNextDevices(CGLElement* device) override;
    BOOL DisconnectPreviousDevices(CGLElement* device) override;
    BOOL RemoveLinksTo(CGLElement* element) override;
    void GetPossibleNextDevices(CObList* list) override;
    void RestrictToSet(CObList* set, CMapStringToPtr* renames, CObList* dropped, int mode) override;
    void OnElementRenamed(const CString& oldName) override;
    // Undo snapshots carry copies of both device maps.
    CElementSnapshot* CreateSnapshot() override;
    void FillSnapshot(CElementSnapshot* snapshot) override;
    void RestoreSnapshot(CElementSnapshot* snapshot) override;

    CString GetReadValueSchema(int* count) override;
    CString GetWriteValueSchema(int* count) override;
    int GetValueByName(CString name, CMessageValue& value) override;
    int SetValueByName(CString name, CMessageValue& value) override;

    void BuildParameterList(CPtrList* list) override;
    void BuildGroupedParameterList(CPtrList* list) override;
    void SyncDefaultParameters(int write) override;
    int HasDefaultParameters() override { return 1; }
    void GetContextMenu(DrawingView* view, int x, int y) override;
    void Draw(DrawingView* view, int showAll, int solid) override;
    CGLElement* CreateInstance() override;

    // ---- The point's own operations -----------------------------------------------------------
    // Element links from the snapshot, then both device maps from its copies.
    virtual void RestoreSnapshotMaps(CElementSnapshot* snapshot);
    virtual void SerializeLegacy(CArchive& ar);
    // Offers a load to the selected next device by the latest decision; a refused load goes back
    // to the head of the retry list.
    virtual BOOL PassLoad(CGLElement* load);
    // The message's load parameters applied to a load the point made.
    virtual void ApplyMessageToLoad(CGLElement* load, const CMessage& message);
    // Highlights the next devices with code 2 and the previous devices with code 3, or clears both.
    virtual void ShowConnections(BOOL on);
    // The connection display of a selection: the fixed connections, then the rule's devices.
    void ShowConnectionHighlights(BOOL on) override;
    // Removes the element from both device maps; true when it was found.
    bool ForgetDevice(CGLElement* element) override;
    bool HoldsDeviceTables() const override { return true; }
    virtual float ParseFloat(CString text);
    virtual CString FormatFloat(float value);
    virtual void WriteIniDefaults(CString section, CString file);
    virtual void ReadIniDefaults(CString section, CString file);
    // After a paste: entries whose element was not pasted leave the maps, the others are re-keyed
    // by the paste's map from old names; the rules rename their device texts with that map.
    virtual void FixAfterPaste(CObList* pasted, CMapStringToPtr* renames, CObList* dropped);

    // ---- Evaluation ---------------------------------------------------------------------------
    float EvaluateRules(CGLElement* sender, CGLElement* load);
    float EvaluateBackward(CGLElement* sender, CGLElement* load);
    bool TestCondition(const CString& destination, const CString& barcode, CObList* ifList, CGLElement* load);
    CGLElement* SelectNextDevice(CObList* termList, CString& deviceText, CString& command, CGLElement* load,
                                 int useMethod, const CString& method);
    void ApplyLoadRewrite(CObList* termList, CGLElement* load);
    bool ExecuteActions(CGLElement* load);
    void ApplyCounterOperation(int& counter, const CString& op, int value);
    void AssignRandomCounter(int index, const CString& op, const CString& range);
    bool CompareValue(const CString& op, const CMessageValue& value, int valueType, const CString& valueText);
    bool ApplyValueOperation(const CString& op, CMessageValue& value, int valueType, const CString& valueText);

    // ---- Outside reporting and routing (GLIntelligentPointReports.cpp) -----------------------
    // Reports the event to the subscribers: for a load event the first qualifying subscription
    // only, for "ConditionChange" every condition subscription whose report is due. 1 when a load
    // report was sent.
    int DispatchReportEvent(const CString& event, CGLElement* load);
    // True while the load waits for an outside decision: reported now (to the first matching
    // update subscription without a decision for it) or earlier.
    bool CheckUpdateEvent(const CString& event, CGLElement* sender, CGLElement* load);
    // True when an outside decision is stored for the load; space is what the sender may offer.
    bool CheckExecUpdate(const CString& event, CGLElement* sender, CGLElement* load, float* space);
    // Carries out the load's stored decision; true when the load was dealt with.
    bool HandleExecUpdate(CGLElement* load);
    // The fixed values of a "PassReturn" or "FinishBranch" report, among those it carries.
    void FillPassReturnValues(const CString& event, CGLElement* load, CMessage& report);
    const CObList& GetReportEventList() const { return m_ReportEventList; }
    const CObList& GetUpdateEventList() const { return m_UpdateEventList; }
    CMapStringToOb& GetReportedLoadMap() { return m_ReportedLoadMap; }
    CMapStringToOb& GetExecUpdateMap() { return m_ExecUpdateMap; }

    // ---- Rules and state ----------------------------------------------------------------------
    // Stores the rule under the name (a rule of that name is deleted) and lists the name once.
    void AddRule(const CString& name, std::unique_ptr<CGLIntellPointRule> rule);
    CGLIntellPointRule* FindRule(const CString& name) const;
    CMapStringToPtr& GetRuleMap() { return m_RuleMap; }
    CStringList& GetRuleNameList() { return m_RuleNameList; }
    COrderedStringMap& GetNextDeviceMap() { return m_NextDeviceMap; }
    COrderedStringMap& GetPreviousDeviceMap() { return m_PreviousDeviceMap; }
    const CObList& GetRetryLoadList() const { return m_RetryLoadList; }
    // After the model is read: the loads the point holds outside its child lists wait again.
    void OnModelLoaded() override;
    int GetCounter(int number) const { return (number >= 1 && number <= kCounterCount) ? m_nCounter[number - 1] : 0; }
    void SetCounter(int number, int value) {
        if (number >= 1 && number <= kCounterCount) m_nCounter[number - 1] = value;
    }
    CString GetLastNextDevice() const { return m_strLastNextDevice; }
    void SetLastNextDevice(const CString& name) { m_strLastNextDevice = name; }
    CString GetCommand() const { return m_strCommand; }
    CGLElement* GetSelectedNextDevice() const { return m_pSelectedNextDevice; }
    CGLElement* GetSelectedPreviousDevice() const { return m_pSelectedPreviousDevice; }
    int GetNextRuleNumber() const { return m_nNextRuleNumber; }
    void SetNextRuleNumber(int n) { m_nNextRuleNumber = n; }

protected:
    void SyncDefaultKeys(const ProfileTarget& target);
    void LogArrived(CGLElement* load);
    // The latest decision carried out for a handed-over load (backwards: to the previous device).
    BOOL CarryOutDecision(CGLElement* load, bool backwards);
    // A load that the point's own message made: handed to the point itself as sender.
    void HandleOwnLoad(CGLElement* load, bool forceAddBox);
    // The load waits for a device: at the head of the retry list, held by the point.
    void QueueForRetry(CGLElement* load, bool atHead);
    void RetryFirstLoad();
    bool IsFree(CGLElement* device, CGLElement* load);
    void DeleteRules();
    void DeleteMessages();
    // The device joins one of the maps and becomes its selection; null clears the element's own
    // link (link) and, with clearSelected, the selection.
    void JoinMap(COrderedStringMap& map, CGLElement*& link, CGLElement*& selected, CGLElement* device,
                 bool clearSelected);
    // The device leaves one of the maps (under its name, or else under every key that holds it)
    // and the selection is cleared: TRUE when it stood under another key.
    BOOL LeaveMap(COrderedStringMap& map, CGLElement*& selected, CGLElement* device);
    void SerializeMessages(CArchive& ar);
    // The subscriptions and decisions of "SetReportEvent", "SetUpdateEvent", "ExecUpdateEvent"
    // and "ResetMessage"; false for any other message (left to the caller).
    bool ReceiveSubscription(std::unique_ptr<CMessage>& message);
    // A copy of the subscription as a report (filled from the load, its name under nameKey, the
    // pass-return values), handed to the element of the first named-link map that its gateway
    // header names; false when there is none.
    bool SendReport(const CMessage& subscription, const CString& command, CGLElement* load, const CString& nameKey,
                    bool passReturn = false);
    // The decision's target is a next device, the point itself, "No Device" or another text.
    CGLElement* FindNextDeviceNamed(const CString& name);
    void DeleteRulesKeepNames();
    // The part of the record both layouts share: counters, rule names and rules, both device
    // maps, the reference devices and the outside reporting.
    void StoreRulesAndLinks(CArchive& ar);
    // Read back up to the device maps; rules of the oldest layout stand inline in the record.
    void LoadRulesAndDeviceMaps(CArchive& ar, bool inlineRules);
    void StoreReadRule(const CString& name, CGLIntellPointRule* rule);
    // The reference devices' pairs; each element links the point back in its own map.
    void ReadReferenceDevices(CArchive& ar);

    CString m_strLastNextDevice;
    int m_nVersion = 2;
    CObList* m_pActionList = nullptr;
    CString m_strCommand;
    CGLElement* m_pSelectedNextDevice = nullptr;
    CGLElement* m_pSelectedPreviousDevice = nullptr;
    COrderedStringMap m_NextDeviceMap;
    COrderedStringMap m_PreviousDeviceMap;
    CMapStringToPtr m_RuleMap{10};
    CStringList m_RuleNameList{10};
    CObList m_RetryLoadList{10};
    int m_nNextRuleNumber = 1;
    int m_nCounter[kCounterCount] = {};
    CString m_strCurrentRule;
    // Subscriptions of outside reporting (owned messages); the reported-load map only refers to
    // subscriptions of the update list; the decisions are owned.
    CObList m_ReportEventList{10};
    CObList m_UpdateEventList{10};
    CMapStringToOb m_ReportedLoadMap{10};
    CMapStringToOb m_ExecUpdateMap{10};

    // ---- The rule editor sheet (GLIntelligentPointSheet.cpp) -------------------------------------
public:
    // Opens the rule editor modeless (or brings the open one to the front); 1.
    int EditProperties() override;
    // Takes the general pages and the rule shown from the sheet; 1.
    int ApplyProperties() override;
    // The open rule editor, or null.
    CGLIntelligentPointDialog2* GetRuleDialog() const;
    // Removes the rule and every listing of its name; false when there is no rule of that name.
    bool RemoveRule(const CString& name);
    // The 32 counters, for a window that shows and sets them.
    int* GetCounterLinks() { return m_nCounter; }
    CString GetCurrentRule() const { return m_strCurrentRule; }
    void SetCurrentRule(const CString& name) { m_strCurrentRule = name; }
};
