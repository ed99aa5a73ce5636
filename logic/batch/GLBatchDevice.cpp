/*
 * Answers a sender's question for space and its later offer of a load with the same rule search:
 * AnswerSpace notes the asker and runs SelectByRules, and AcceptLoadFromPrevious repeats the
 * search for that asker, so the question has to come first. HandOver gives the load to the chosen
 * device, and ApplyOutcome then runs the branch's actions. UpdateStep is the other way in: it ends
 * pulses, advances counters, runs the schedule and applies the every-step rules through the same
 * ApplyOutcome. Unlinking a single neighbour goes through LeaveMap, which also clears the last
 * next device and the asker.
 */
#include "logic/batch/GLBatchDevice.h"

#include <GL/gl.h>

#include <cmath>

#include "core/ElementDrawHelpers.h"
#include "core/ElementLoadTracker.h"
#include "core/ElementRoutines.h"
#include "core/GLElementCommands.h"
#include "core/InstanceCounters.h"
#include "core/Message.h"
#include "core/MessageValue.h"
#include "core/ParameterList.h"
#include "core/ProfileDefaults.h"
#include "core/RemovalRound.h"
#include "core/doc/KorvexDoc.h"
#include "core/log/EventLog.h"
#include "fw/Archive.h"
#include "fw/DateTime.h"
#include "fw/StringArrayObject.h"
#include "fw/ui/UiHost.h"
#include "gfx/RoundPrimitives.h"
#include "logic/RoutingDeviceMaps.h"
#include "logic/batch/BatchDeviceExpr.h"
#include "logic/batch/BatchDeviceGeneralDialog.h"
#include "logic/batch/BatchDeviceExprTerm.h"
#include "logic/batch/BatchDeviceSchedInfo.h"
#include "logic/batch/BatchDeviceValues.h"
#include "logic/batch/GLBatchDeviceManager.h"
#include "logic/batch/BatchDeviceSnapshot.h"
#include "logic/rules/RuleValues.h"
#include "text/LogText.h"

KX_IMPLEMENT_SERIAL(CGLBatchDevice, CGLElement, VERSIONABLE_SCHEMA | 1)

namespace {

// The one event SelectByRules serves. It is compared with the event text of a rule exactly, so a
// changed spelling here would silence event rules that are already stored.
constexpr const char* kArrivedBox = "ArrivedBox";

// Unchecked casts: the rule list may hold only CBatchDeviceExpr objects and the schedule only
// CBatchDeviceSchedInfo objects. A null entry stays null, which is why the walks over the rules
// test for it.
CBatchDeviceExpr* RuleAt(CObject* o) { return static_cast<CBatchDeviceExpr*>(o); }
CBatchDeviceSchedInfo* EntryAt(CObject* o) { return static_cast<CBatchDeviceSchedInfo*>(o); }

// An empty map has no head position and gives null, so callers test the result before they use it.
CGLElement* FirstOf(const COrderedStringMap& map) {
    POSITION p = map.GetHeadValuePosition();
    return p ? static_cast<CGLElement*>(map.GetNextValue(p)) : nullptr;
}

// The text matches the pattern: equal, or as a regular expression over the whole text.
bool FilterMatches(const CString& text, const CString& pattern, int regExp) {
    return regExp ? MatchPattern(text, pattern) : text == pattern;
}

} // namespace

CGLBatchDevice::CGLBatchDevice() { CGLBatchDevice::Init(); }

// The device owns its rules and schedule entries and deletes them here. The devices in the two
// maps belong to others: they are only told to drop their links to this one, and not even that
// when there is no document or it is closing.
CGLBatchDevice::~CGLBatchDevice() {
    DestroyProperties();
    DeleteRules();
    DeleteSchedule();
    if (!m_pDocument || m_pDocument->IsClosing()) return;
    ForgetAsPreviousDevice(this, m_NextDeviceMap);
    DisconnectNextDevicesOf(this, m_PreviousDeviceMap);
}

int CGLBatchDevice::Init() {
    m_nVersion = 3;
    m_nDivision = 24;
    ClearVariables();
    m_nNextRuleNumber = 1;
    m_strCurrentRule = "";
    m_pLastNextDevice = nullptr;
    m_pAsker = nullptr;
    m_bPassingLoad = m_bAnsweringSpace = 0;
    m_fLength = m_fWidth = m_fHeight = 0.2f;
    m_fColor1R = 1.0f, m_fColor1G = 0.0f, m_fColor1B = 0.0f;
    m_fColor2R = 0.5f, m_fColor2G = 0.0f, m_fColor2B = 0.0f;
    // The sizes and colours above have to be set first, because the saved defaults are read over
    // them. With Ctrl held the saved defaults are not read and the built-in values stay.
    if (!GetUiHost().IsCtrlHeld()) SyncDefaultParameters(0);
    return 0;
}

CGLElement* CGLBatchDevice::CreateInstance() {
    auto* device = new CGLBatchDevice;
    NameNewInstance(device, "CGLBatchDevice", kNamePrefix);
    return device;
}

void CGLBatchDevice::DeleteRules() { DeleteAllObjects(m_Rules); }

void CGLBatchDevice::DeleteSchedule() { DeleteAllObjects(m_Schedule); }

void CGLBatchDevice::ClearVariables() {
    for (int i = 0; i < kItemCount; ++i) {
        m_Float[i] = 0.0f;
        m_Flag[i] = 0;
        m_CountUpEnabled[i] = 0;
        m_Counter[i] = 0.0f;
        m_Str[i] = "";
    }
    m_bStartStopFlag = 0;
    m_nStartStopCounter = 0;
    // The summary flag is cleared directly and not through NoteCountingUp, because all switches
    // have just been set to 0.
    m_bAnyCountingUp = false;
}

// Recomputes the summary from all 32 switches, since switching one off says nothing about the
// others. With switches 3 and 5 on, clearing 3 still leaves the flag true.
void CGLBatchDevice::NoteCountingUp() {
    m_bAnyCountingUp = false;
    for (int enabled : m_CountUpEnabled)
        if (enabled) m_bAnyCountingUp = true;
    // A counter counts in the step: a sleeping device wakes.
    if (m_bAnyCountingUp) WakeUp();
}

BOOL CGLBatchDevice::Reset() {
    ClearVariables();
    // Without a last next device the cyclic policies begin again with the first device of the map.
    // Rules, schedule and connections are not touched here.
    m_pLastNextDevice = nullptr;
    return CGLElement::Reset();
}

// ---- Rule and schedule lists ---------------------------------------------------------------------

CBatchDeviceExpr* CGLBatchDevice::FindRuleByName(CObList& rules, const CString& name) {
    for (CObject* o : rules)
        if (o && RuleAt(o)->m_strName == name) return RuleAt(o);
    return nullptr;
}

// Deletes the first rule of that name and returns 1, or returns 0 when there is none. A second
// rule with the same name would stay.
int CGLBatchDevice::DeleteRuleByName(CObList& rules, const CString& name) {
    for (POSITION pos = rules.GetHeadPosition(); pos;) {
        // GetNext moves pos on, so the position of the current entry is kept for RemoveAt.
        POSITION at = pos;
        CObject* o = rules.GetNext(pos);
        if (!o || RuleAt(o)->m_strName != name) continue;
        rules.RemoveAt(at);
        delete o;
        return 1;
    }
    return 0;
}

// The target list is emptied before the copying starts, so both arguments must be different lists.
// Each copy is a new object owned by the target, and pointers to the target's former rules are
// invalid afterwards.
void CGLBatchDevice::CopyRuleList(const CObList& from, CObList& to) {
    DeleteAllObjects(to);
    for (CObject* o : from)
        if (o) to.AddTail(new CBatchDeviceExpr(*RuleAt(o)));
}

void CGLBatchDevice::CopyScheduleList(const CObList& from, CObList& to) {
    DeleteAllObjects(to);
    for (CObject* o : from)
        if (o) to.AddTail(new CBatchDeviceSchedInfo(*EntryAt(o)));
}

// ---- Connections ---------------------------------------------------------------------------------

void CGLBatchDevice::JoinMap(COrderedStringMap& map, CGLElement*& single, CGLElement* device) {
    // A device is never linked to itself. A real device goes into the map only and leaves the
    // single link as it is; null clears the single link and leaves the map as it is.
    if (device == this) return;
    if (device) {
        map.SetAt(device->GetName(), device);
        if (m_pDocument) m_pDocument->NoteDeviceTableEntry();
    } else {
        single = nullptr;
    }
}

void CGLBatchDevice::SetNextDevice(CGLElement* device) { JoinMap(m_NextDeviceMap, m_pNextDevice, device); }

void CGLBatchDevice::SetPreviousDevice(CGLElement* device) { JoinMap(m_PreviousDeviceMap, m_pPreviousDevice, device); }

// The entry is found by its pointer and not by its name. The last next device and the asker are
// cleared even when the map did not hold the device, so no call with a device leaves either of
// them pointing at it.
BOOL CGLBatchDevice::LeaveMap(COrderedStringMap& map, CGLElement* device) {
    if (!device) return FALSE;
    const int removed = map.RemoveValue(device);
    if (m_pLastNextDevice == device) m_pLastNextDevice = nullptr;
    if (m_pAsker == device) m_pAsker = nullptr;
    return removed ? TRUE : FALSE;
}

void CGLBatchDevice::DisconnectNextDevice(CGLElement* device) { LeaveMap(m_NextDeviceMap, device); }

BOOL CGLBatchDevice::RemovePreviousDevice(CGLElement* device) { return LeaveMap(m_PreviousDeviceMap, device); }

BOOL CGLBatchDevice::DetachMapDevices(const COrderedStringMap& map, CGLElement* device, bool next) {
    // The matches are gathered in a map of their own, so the walk over the device's map has ended
    // before the other devices are told. A null device selects every entry.
    CMapStringToPtr matching;
    for (POSITION p = map.GetHeadValuePosition(); p;) {
        auto* other = static_cast<CGLElement*>(map.GetNextValue(p));
        if (!other || (device && other != device)) continue;
        other->SetHighlightColor(0);
        matching.SetAt(other->GetName(), other);
    }
    if (next) ForgetAsPreviousDevice(this, matching);
    else DisconnectNextDevicesOf(this, matching);
    return matching.IsEmpty() ? FALSE : TRUE;
}

BOOL CGLBatchDevice::DisconnectNextDevices(CGLElement* device) {
    const BOOL any = DetachMapDevices(m_NextDeviceMap, device, true);
    // The base call stands on the left of ||, so it runs even when the maps already gave a match.
    // With the operands swapped the single link would stay connected in that case.
    return CGLElement::DisconnectNextDevices(device) || any;
}

BOOL CGLBatchDevice::DisconnectPreviousDevices(CGLElement* device) {
    const BOOL any = DetachMapDevices(m_PreviousDeviceMap, device, false);
    return CGLElement::DisconnectPreviousDevices(device) || any;
}

bool CGLBatchDevice::LeaveMaps(CGLElement* element) {
    if (!element) return false;
    // Both results are taken before they are combined. A direct || would skip the second map for a
    // device that is in both.
    const BOOL next = LeaveMap(m_NextDeviceMap, element);
    const BOOL previous = LeaveMap(m_PreviousDeviceMap, element);
    if (next || previous) element->SetHighlightColor(0);
    return next || previous;
}

bool CGLBatchDevice::ForgetDevice(CGLElement* element) {
    if (!element) return false;
    const bool found = LeaveMaps(element);
    void* listed = nullptr;
    // The entry is removed only when it holds this very element, so another device listed under
    // the same name keeps its place.
    if (m_DeviceMap.Lookup(element->GetName(), listed) && listed == element) m_DeviceMap.RemoveKey(element->GetName());
    // An open sheet's copies of the rules forget it as well.
    if (auto* sheet = dynamic_cast<CBatchDeviceGeneralDialog*>(m_pPropertySheet)) sheet->RemoveReference(element);
    for (CObject* o : m_Rules) {
        CBatchDeviceExpr* rule = RuleAt(o);
        if (!rule || !rule->RemoveReference(element)) continue;
        if (m_pDocument)
            m_pDocument->LogElementEvent(EVENT_LEVEL_STATUS, EVENT_SYSTEM_MSG, this,
                                         rule->m_strName + " からデバイス " + element->GetName() + " が削除されました");
    }
    // The result tells of the two connection maps alone. A device known only to the rules or to
    // the device map is forgotten too, yet gives false.
    return found;
}

bool CGLBatchDevice::MapHoldsAnyOf(const COrderedStringMap& map, const CRemovalRound& round) {
    for (POSITION p = map.GetHeadValuePosition(); p;)
        if (round.Contains(static_cast<const CGLElement*>(map.GetNextValue(p)))) return true;
    return false;
}

// True means only that a device of the round may be held: a device with any rule, or with an open
// sheet, answers true without a search. False means that neither map, the device map, the last
// next device nor the asker holds one.
bool CGLBatchDevice::MayHoldAnyOf(const CRemovalRound& round) const {
    return MayHoldBesideDeviceMaps(round) || MapHoldsAnyOf(m_NextDeviceMap, round) ||
           MapHoldsAnyOf(m_PreviousDeviceMap, round);
}

bool CGLBatchDevice::MayHoldBesideDeviceMaps(const CRemovalRound& round) const {
    // Rules and an open sheet keep devices of their own: they hear of every removal.
    if (!m_Rules.IsEmpty() || m_pPropertySheet) return true;
    if (round.Contains(m_pLastNextDevice) || round.Contains(m_pAsker)) return true;
    CString key;
    void* value = nullptr;
    for (POSITION p = m_DeviceMap.GetStartPosition(); p;) {
        m_DeviceMap.GetNextAssoc(p, key, value);
        if (round.Contains(static_cast<const CGLElement*>(value))) return true;
    }
    return false;
}

BOOL CGLBatchDevice::RemoveLinksTo(CGLElement* element) {
    BOOL any = CGLElement::RemoveLinksTo(element);
    // Only the connections go here; this step leaves the rules and the device map alone.
    // RemoveReference is the call that clears those through ForgetDevice.
    if (LeaveMaps(element)) any = TRUE;
    return any;
}

void CGLBatchDevice::RemoveReference(CGLElement* element) {
    ForgetDevice(element);
    CGLElement::RemoveReference(element);
}

void CGLBatchDevice::DropDeletedReferences(const CElementLoadTracker& tracker) {
    CGLElement::DropDeletedReferences(tracker);
    // The searches below are made only when the tracker reports a destroyed device.
    if (!tracker.HasDestroyed()) return;
    tracker.DropDeletedFrom(m_NextDeviceMap);
    tracker.DropDeletedFrom(m_PreviousDeviceMap);
    tracker.DropDeletedFrom(m_DeviceMap);
    tracker.DropDeletedFrom(m_pLastNextDevice);
    tracker.DropDeletedFrom(m_pAsker);
    // The rules forget the deleted devices they name (compared, never called).
    for (CObject* o : m_Rules) {
        CBatchDeviceExpr* rule = RuleAt(o);
        if (!rule) continue;
        // The devices are collected into a separate list first, because RemoveReference changes
        // the rule whose devices are being examined.
        CObList devices;
        rule->CollectDevices(devices);
        for (CObject* device : devices)
            if (tracker.WasDestroyed(device)) rule->RemoveReference(device);
    }
}

// Appends to the list in map order and keeps what the caller has already put there.
void CGLBatchDevice::GetPossibleNextDevices(CObList* list) {
    if (!list) return;
    for (POSITION p = m_NextDeviceMap.GetHeadValuePosition(); p;)
        list->AddTail(static_cast<CGLElement*>(m_NextDeviceMap.GetNextValue(p)));
}

void CGLBatchDevice::ShowConnectionHighlights(BOOL on) {
    CGLElement::ShowConnectionHighlights(on);
    ShowConnections(on);
}

void CGLBatchDevice::ShowConnections(BOOL on) {
    SetHighlightForMap(on, m_NextDeviceMap, 2);
    SetHighlightForMap(on, m_PreviousDeviceMap, 3);
}

// Has to run after the element has taken its new name: the entry is found under the old name, and
// the new key is read from the element itself. Maps that do not know the old name are left alone.
void CGLBatchDevice::OnElementRenamed(const CString& oldName) {
    for (CMapStringToPtr* map : {static_cast<CMapStringToPtr*>(&m_NextDeviceMap),
                                 static_cast<CMapStringToPtr*>(&m_PreviousDeviceMap), &m_mapNamed2, &m_DeviceMap}) {
        void* value = nullptr;
        if (!map->Lookup(oldName, value) || !value) continue;
        RekeyDeviceEntry(*map, oldName, static_cast<CGLElement*>(value)->GetName());
    }
}

void CGLBatchDevice::RestrictToSet(CObList* set, CMapStringToPtr* renames, CObList* dropped, int mode) {
    // A null set means no restriction, and then only the base class acts.
    if (set) {
        // Elements of the set carry their new names; the entries follow them.
        for (COrderedStringMap* map : {&m_NextDeviceMap, &m_PreviousDeviceMap}) KeepDevicesOfSet(*map, *set);
        if (m_pLastNextDevice && !set->Find(m_pLastNextDevice)) m_pLastNextDevice = nullptr;
        if (m_pAsker && !set->Find(m_pAsker)) m_pAsker = nullptr;
        // Rules that name a device outside the set do not come along.
        for (POSITION pos = m_Rules.GetHeadPosition(); pos;) {
            POSITION at = pos;
            CObject* o = m_Rules.GetNext(pos);
            // A rule is dropped whole and not trimmed, so the rules that stay name no device
            // outside the set. Null entries are removed on the same path.
            if (o && !RuleAt(o)->NamesDeviceOutside(*set)) continue;
            m_Rules.RemoveAt(at);
            delete o;
        }
    }
    CGLElement::RestrictToSet(set, renames, dropped, mode);
}

// ---- Undo snapshots ------------------------------------------------------------------------------

CElementSnapshot* CGLBatchDevice::CreateSnapshot() { return new CBatchDeviceSnapshot; }

void CGLBatchDevice::FillSnapshot(CElementSnapshot* snapshot) {
    CGLElement::FillSnapshot(snapshot);
    if (auto* s = dynamic_cast<CIntelligentPointSnapshot*>(snapshot)) {
        s->m_nextDevices = CIntelligentPointSnapshot::CopyOf(m_NextDeviceMap);
        s->m_previousDevices = CIntelligentPointSnapshot::CopyOf(m_PreviousDeviceMap);
    }
    // The snapshot gets copies of the rules, so later edits or deletions of the device's rules
    // cannot reach it.
    if (auto* s = dynamic_cast<CBatchDeviceSnapshot*>(snapshot)) CopyRuleList(m_Rules, s->m_rules);
}

void CGLBatchDevice::RestoreSnapshot(CElementSnapshot* snapshot) {
    // The present state is captured before anything is restored, and the last line puts it into
    // the same snapshot. Restoring therefore swaps the two states, and a second call with that
    // snapshot brings the first state back. Filling it any later would save the restored state
    // instead.
    std::unique_ptr<CElementSnapshot> current(CreateSnapshot());
    FillSnapshot(current.get());
    RestoreLinksFromSnapshot(snapshot);
    if (auto* s = dynamic_cast<CIntelligentPointSnapshot*>(snapshot)) {
        CIntelligentPointSnapshot::PutInto(s->m_nextDevices, m_NextDeviceMap);
        CIntelligentPointSnapshot::PutInto(s->m_previousDevices, m_PreviousDeviceMap);
    }
    if (auto* s = dynamic_cast<CBatchDeviceSnapshot*>(snapshot)) CopyRuleList(s->m_rules, m_Rules);
    snapshot->CopyFrom(*current);
}

// ---- Rules and load passing ----------------------------------------------------------------------

CGLElement* CGLBatchDevice::ChooseNextDevice(const CBatchDeviceNextInf& outcome, CGLElement* /*load*/) {
    // A device fixed in the rule wins over mode and policy, and it need not be in the next device
    // map.
    if (outcome.m_pDevice) return outcome.m_pDevice;
    if (m_NextDeviceMap.GetOrderCount() == 0) return nullptr;
    if (outcome.m_strMode == "ANY") return FirstOf(m_NextDeviceMap);
    if (outcome.m_strMode != "SELECT_DEVICE") return nullptr;
    const CString& policy = outcome.m_strPolicy;
    if (policy == "CYCLIC_STRICT" || policy == "CYCLIC_NEXT_FREE") {
        // GetNextValue has already moved p past the last used device, so p is its successor, or
        // null at the end of the map. With A, B, C in the map, last B gives C and last C wraps to
        // A. No last device, or one no longer in the map, gives A.
        for (POSITION p = m_NextDeviceMap.GetHeadValuePosition(); p && m_pLastNextDevice;)
            if (m_NextDeviceMap.GetNextValue(p) == m_pLastNextDevice)
                return p ? static_cast<CGLElement*>(m_NextDeviceMap.GetNextValue(p)) : FirstOf(m_NextDeviceMap);
        return FirstOf(m_NextDeviceMap);
    }
    if (policy == "CYCLIC_FIRST_FREE") return FirstOf(m_NextDeviceMap);
    if (policy == "LESSER_WORK_COUNT") {
        CGLElement* best = nullptr;
        int fewest = 0;
        for (POSITION p = m_NextDeviceMap.GetHeadValuePosition(); p;) {
            auto* device = static_cast<CGLElement*>(m_NextDeviceMap.GetNextValue(p));
            if (!device) continue;
            const int count = device->GetChildList()->GetCount();
            // With <= a tie goes to the later device: child counts 2, 1, 1 choose the third.
            if (!best || count <= fewest) best = device, fewest = count;
        }
        return best;
    }
    return nullptr;
}

float CGLBatchDevice::SelectByRules(CGLElement* sender, CGLElement* load, Selection* selection) {
    // Cleared before any return, so a caller's old selection never outlives a search that finds
    // nothing.
    if (selection) *selection = {};
    if (!sender || !load) return 0.0f;
    for (CObject* o : m_Rules) {
        CBatchDeviceExpr* rule = RuleAt(o);
        if (!rule || !rule->m_bOnEvent || rule->m_strEvent != kArrivedBox) continue;
        // A rule with a source device serves that sender alone. A rule without one serves every
        // sender, but only if its source name is "ANY".
        if (rule->m_pSourceDevice ? rule->m_pSourceDevice != sender : rule->m_strSourceName != "ANY") continue;
        bool filter = true;
        if (rule->m_bBarcodeFilter)
            filter = FilterMatches(load->GetBarcode(), rule->m_strBarcodePattern, rule->m_bBarcodeRegExp);
        if (filter && rule->m_bDestFilter)
            filter = FilterMatches(load->GetDestination(), rule->m_strDestPattern, rule->m_bDestRegExp);
        // A load that fails a filter does not skip the rule: it takes the Else branch, and the
        // condition is not evaluated. A rule without a condition takes the Then branch as soon as
        // its filters pass.
        const BOOL truth = filter && (!rule->HasCondition() || rule->Evaluate()) ? TRUE : FALSE;
        const CBatchDeviceNextInf& outcome = truth ? rule->m_ThenOutcome : rule->m_ElseOutcome;
        if (!outcome.m_bNextDevice) continue;
        CGLElement* device = ChooseNextDevice(outcome, load);
        // Only a rule that yields no device passes the search on to the next rule.
        if (!device) continue;
        if (selection) *selection = {device, truth, rule};
        // The first chosen device settles the answer. If it reports space 0, later rules are not
        // tried, although one of them might lead to a device with room.
        return device->GetEntrySpace(this, load);
    }
    return 0.0f;
}

void CGLBatchDevice::NoteAsker(CGLElement* sender) {
    if (sender == m_pAsker) return;
    m_pAsker = sender;
    if (m_pDocument) m_pDocument->NoteDeviceTableEntry();
}

float CGLBatchDevice::AnswerSpace(CGLElement* sender, CGLElement* load) {
    NoteAsker(sender);
    if (m_bAnsweringSpace) return 0.0f;
    // Devices can be linked in a ring, so the chosen device's question may come back here. The
    // flag answers such a nested question with 0 and so ends the recursion; it has to be lowered
    // again before returning, or every later question would get 0.
    m_bAnsweringSpace = 1;
    const float space = SelectByRules(sender, load);
    m_bAnsweringSpace = 0;
    return space;
}

float CGLBatchDevice::GetFreeSpaceFromTail(CGLElement* sender, CGLElement* load) {
    NoteAsker(sender);
    // The backward direction uses no rules: the question goes to the first previous device, with
    // this device as the new sender.
    CGLElement* previous = FirstOf(m_PreviousDeviceMap);
    if (!previous || previous == this || m_bAnsweringSpace) return 0.0f;
    m_bAnsweringSpace = 1;
    const float space = previous->GetFreeSpaceFromTail(this, load);
    m_bAnsweringSpace = 0;
    return space;
}

void CGLBatchDevice::ApplyOutcome(CGLElement* load, BOOL truth, CBatchDeviceExpr* rule) {
    if (!rule) return;
    // The actions run before the colour and the marks, in list order, and only those of the branch
    // taken.
    for (CObject* o : truth ? rule->m_ThenTerms : rule->m_ElseTerms)
        ExecuteAction(static_cast<CBatchDeviceExprTerm*>(o));
    const CBatchDeviceNextInf& outcome = truth ? rule->m_ThenOutcome : rule->m_ElseOutcome;
    if (outcome.m_bSetColor) {
        SetColor1(outcome.m_fRed, outcome.m_fGreen, outcome.m_fBlue);
        // In a group, the other members of this class take the same colour, so the group changes
        // colour as one.
        if (auto* group = m_pGroup)
            for (CObject* o : *group->GetChildList())
                if (auto* member = DynamicDownCast<CGLBatchDevice>(o))
                    member->SetColor1(outcome.m_fRed, outcome.m_fGreen, outcome.m_fBlue);
    }
    // Every-step rules and deleted loads arrive with a null load: their actions and colour have
    // been applied, and there is nothing to mark.
    if (!load) return;
    if (outcome.m_bSetBarcode) load->SetBarcode(outcome.m_strBarcode);
    if (outcome.m_bSetDestination) load->SetDestination(outcome.m_strDestination);
}

BOOL CGLBatchDevice::HandOver(CGLElement* device, CGLElement* load, const Selection& selection) {
    if (!device || device == this) return 0;
    // The load's parent is this device while it is being offered, so the former parent is kept to
    // be put back on refusal.
    CGLElement* parent = load->GetParent();
    load->SetParent(this);
    const BOOL taken = device->AcceptLoad(load);
    // The event log shows each offer, taken or refused, as the load arriving here.
    if (m_pDocument) m_pDocument->LogElementEvent(EVENT_LEVEL_INFO, EVENT_ARRIVE, this, LogTextArrivedAtHere(load->GetName()));
    if (!taken) {
        // Refused: the load stays with its carrier and the rule's actions do not run.
        load->SetParent(parent);
        return 0;
    }
    // Only an accepted load gets this far. Since the last next device moves on here and not at the
    // offer, a cyclic policy chooses the same device again after a refusal.
    ApplyOutcome(load, selection.truth, selection.rule);
    m_pLastNextDevice = device;
    if (m_pDocument) m_pDocument->NoteDeviceTableEntry();
    return 1;
}

BOOL CGLBatchDevice::AcceptLoadFromPrevious(CGLElement* load) {
    // One flag covers both directions: while a load passes forward or backward, a second one
    // coming in, for instance through a ring of devices, is refused.
    if (!load || m_bPassingLoad) return 0;
    m_bPassingLoad = 1;
    BOOL taken = 0;
    Selection selection;
    // The rules are searched for the sender that asked last. If none has asked, the asker is null,
    // the search gives 0 and the load is refused. Space up to 0.001 counts as none, and this holds
    // for "DeleteBox" as well, which also needs a chosen device.
    if (SelectByRules(m_pAsker, load, &selection) > 0.001f && selection.rule) {
        const CBatchDeviceNextInf& outcome =
            selection.truth ? selection.rule->m_ThenOutcome : selection.rule->m_ElseOutcome;
        if (outcome.m_strAction == "AddBox") {
            taken = HandOver(selection.device, load, selection);
        } else if (outcome.m_strAction == "DeleteBox") {
            if (m_pDocument) {
                m_pDocument->ScheduleDeletion(load);
                m_pDocument->LogElementEvent(EVENT_LEVEL_STATUS, EVENT_DELETE_ELEMENT, this,
                                             " Deleted by " + load->GetName() + ".");
            }
            // Null is passed in place of the load, so a load already scheduled for deletion gets
            // no new barcode or destination. The branch's actions and colour still apply.
            ApplyOutcome(nullptr, selection.truth, selection.rule);
            taken = 1;
        }
    }
    m_bPassingLoad = 0;
    return taken;
}

BOOL CGLBatchDevice::AcceptLoadFromNext(CGLElement* load) {
    CGLElement* previous = FirstOf(m_PreviousDeviceMap);
    if (!load || !previous || previous == this || m_bPassingLoad) return 0;
    m_bPassingLoad = 1;
    const BOOL taken = previous->AcceptLoadFromNext(load);
    m_bPassingLoad = 0;
    return taken;
}

// ---- Step and schedule ---------------------------------------------------------------------------

void CGLBatchDevice::ResetPulses() {
    for (CObject* o : m_Rules) {
        CBatchDeviceExpr* rule = RuleAt(o);
        if (!rule) continue;
        for (CObList* list : {&rule->m_ThenTerms, &rule->m_ElseTerms})
            for (CObject* t : *list) {
                auto* term = static_cast<CBatchDeviceExprTerm*>(t);
                if (!term || !term->m_bValid || !term->m_bPulsePending) continue;
                // The mark is cleared before the type is checked, so a term that is no longer a
                // BOOL pulse loses it without a value being written.
                term->m_bPulsePending = 0;
                if (term->m_strType != "BOOL" || term->m_strOperator != "P" || !term->m_pDevice) continue;
                CMessageValue value;
                value.SetBool(FALSE);
                SetDeviceValue(term->m_pDevice, term->m_strVariable, term->m_strMember, &value, &term->m_leftLookup);
            }
    }
}

BOOL CGLBatchDevice::UpdateStep(float dt, BOOL logFlag, CGLElement* source) {
    // When the base step returns 0, the pulses, counters, schedule and rules all stand still for
    // this step.
    if (!CGLElement::UpdateStep(dt, logFlag, source)) return 0;
    // Without rules there are no pulses to end and no every-step rules; without a schedule its
    // step keeps the start-stop flag as it is.
    const bool rules = !m_Rules.IsEmpty();
    // Pulses end before the rules run, so one raised in a step stays up until the next step, and a
    // rule that is still true can raise it again at once.
    if (rules) ResetPulses();
    // Counters and schedule advance before the rules, which therefore see this step's values. With
    // dt 0.5 a counter at 1.75 becomes 2.25, and GetCounterItem gives 2.
    if (m_bAnyCountingUp)
        for (int i = 0; i < kItemCount; ++i)
            if (m_CountUpEnabled[i]) m_Counter[i] += dt;
    if (!m_Schedule.IsEmpty()) ScheduleStep();
    if (!rules) return 1;
    // Rules run in list order, so an action of an earlier rule can already change the condition of
    // a later one in the same step.
    for (CObject* o : m_Rules) {
        CBatchDeviceExpr* rule = RuleAt(o);
        if (!rule || rule->m_bOnEvent) continue;
        const BOOL truth = !rule->HasCondition() || rule->Evaluate() ? TRUE : FALSE;
        ApplyOutcome(nullptr, truth, rule);
    }
    return 1;
}

// The text goes down to the minute: a start at 08:15:40 is recorded as 08:15. Without a document
// it is empty.
CString CGLBatchDevice::FormatSimulatedTime() {
    return m_pDocument ? m_pDocument->GetSimulationTime().Format("%m/%d/%Y %H:%M") : CString();
}

bool CGLBatchDevice::IsScheduledTimeReached(const CString& text) {
    if (!m_pDocument) return false;
    COleDateTime planned;
    // A text that cannot be read as a time is never reached, so such an entry does not start or
    // finish by the clock.
    if (!planned.ParseDateTime(text.c_str())) return false;
    const COleDateTime clock = m_pDocument->GetSimulationTime();
    // The time left until the planned moment, in days; negative once it has passed. The text
    // "06:00" is 0.25 and so means six hours after the start of the run: with 6 h 1 s elapsed, one
    // second less than nothing is left.
    double days = 0.0;
    // A time of day alone stands on 30 Dec 1899 and counts from the start of the run.
    if (planned.m_dt >= 0.0 && planned.m_dt < 1.0)
        days = planned.m_dt - (clock - m_pDocument->GetStartDateTime()).m_span;
    else
        days = (planned - clock).m_span;
    // Rounding to whole seconds hides the small errors of times held as fractions of a day.
    // Exactly on time rounds to 0 and is not yet reached; one second later gives -1 and is.
    return std::round(days * 86400.0) < 0.0;
}

void CGLBatchDevice::StartEntry(CBatchDeviceSchedInfo* entry) {
    entry->SetState(CBatchDeviceSchedInfo::kRunning);
    entry->SetActualStart(FormatSimulatedTime());
}

void CGLBatchDevice::FinishEntry(CBatchDeviceSchedInfo* entry) {
    entry->SetState(CBatchDeviceSchedInfo::kFinished);
    entry->SetActualEnd(FormatSimulatedTime());
    // Counted before the row is looked at, so a batch without a row counts too. The actual end
    // must be set by now as well, because the manager is handed it below.
    ++m_nStartStopCounter;
    const CStringArray* row = entry->GetRow();
    if (!row) return;
    if (CGLBatchDeviceManager* manager = FindScheduleManager(this))
        manager->LogFinishedRow(row->GetSize() > 0 ? (*row)[0] : CString(), entry->GetActualStart(),
                                entry->GetActualEnd());
}

void CGLBatchDevice::ScheduleStep() {
    // Starts from the present flag, so a start by hand that had no waiting entry stays on while no
    // entry finishes.
    int running = m_bStartStopFlag;
    for (CObject* o : m_Schedule) {
        CBatchDeviceSchedInfo* entry = EntryAt(o);
        // Each entry makes at most one change in a step. One whose start and end have both passed
        // starts now and finishes in the next step.
        if (entry->GetState() == CBatchDeviceSchedInfo::kWaiting && IsScheduledTimeReached(entry->GetPlannedStart())) {
            StartEntry(entry);
        } else if (entry->GetState() == CBatchDeviceSchedInfo::kRunning &&
                   IsScheduledTimeReached(entry->GetPlannedEnd())) {
            FinishEntry(entry);
            running = 0;
        }
        if (entry->GetState() == CBatchDeviceSchedInfo::kRunning) running = 1;
    }
    m_bStartStopFlag = running;
}

void CGLBatchDevice::StartStop(int start) {
    const bool running = m_bStartStopFlag != 0;
    // Writing the state that already holds does nothing, so a rule may write the flag in every
    // step without starting or counting another batch.
    if (running == (start != 0)) return;
    // The entry of the state with the smallest planned start (or end) text.
    auto first = [this](int state, bool byEnd) {
        CBatchDeviceSchedInfo* found = nullptr;
        for (CObject* o : m_Schedule) {
            CBatchDeviceSchedInfo* entry = EntryAt(o);
            if (entry->GetState() != state) continue;
            const CString key = byEnd ? entry->GetPlannedEnd() : entry->GetPlannedStart();
            // The keys are compared as texts, and the strict < keeps the entry nearer the head of
            // the list on a tie.
            if (!found || key < (byEnd ? found->GetPlannedEnd() : found->GetPlannedStart())) found = entry;
        }
        return found;
    };
    if (running) {
        // FinishEntry raises the counter itself; the other branch does so for a run without an
        // entry. Either way one stop adds exactly one.
        if (CBatchDeviceSchedInfo* entry = first(CBatchDeviceSchedInfo::kRunning, true)) FinishEntry(entry);
        else ++m_nStartStopCounter;
        m_bStartStopFlag = 0;
        return;
    }
    if (CBatchDeviceSchedInfo* entry = first(CBatchDeviceSchedInfo::kWaiting, false)) StartEntry(entry);
    m_bStartStopFlag = 1;
}

void CGLBatchDevice::LoadSchedule(const CObList& rows) {
    // The schedule is read in the step: a sleeping device wakes.
    WakeUp();
    DeleteSchedule();
    const CString name = GetName();
    for (CObject* o : rows) {
        auto* row = dynamic_cast<CStringArrayObject*>(o);
        // Rows with fewer than two texts are passed over before column 1 is read. The start-stop
        // flag and counter keep their values when a new schedule comes in.
        if (!row || row->m_texts.GetSize() < 2 || row->m_texts[1] != name) continue;
        m_Schedule.AddTail(new CBatchDeviceSchedInfo(row->m_texts));
    }
}

// ---- Parameters, defaults, drawing ---------------------------------------------------------------

void CGLBatchDevice::BuildParameterList(CPtrList* list) {
    CGLElement::BuildParameterList(list);
    // These colours come from the base list and are taken out by name, so the base list has to be
    // built first.
    for (const char* name : {"Color2R", "Color2G", "Color2B", "Color3R", "Color3G", "Color3B"})
        RemoveParameter(list, name);
    AddScaleParameter(list, "Scale", &CGLElement::GetUniformScale, &CGLElement::SetUniformScale);
    AddIntParameter(list, "Division", &CGLBatchDevice::GetDivision, &CGLBatchDevice::SetDivision);
    AddBoolParameter(list, "StartStopFlag", &CGLBatchDevice::GetStartStopFlag, &CGLBatchDevice::SetStartStopFlagParam);
    AddIntParameter(list, "StartStopCounter", &CGLBatchDevice::GetStartStopCounter,
                    &CGLBatchDevice::SetStartStopCounter);
    AddFloatArrayParameter(list, "Float", &CGLBatchDevice::GetItemCountParam, &CGLBatchDevice::GetFloatItem,
                           &CGLBatchDevice::SetFloatItem);
    AddBoolArrayParameter(list, "Flag", &CGLBatchDevice::GetItemCountParam, &CGLBatchDevice::GetFlagItem,
                          &CGLBatchDevice::SetFlagItem);
    AddStringArrayParameter(list, "Str", &CGLBatchDevice::GetItemCountParam, &CGLBatchDevice::GetStrItem,
                            &CGLBatchDevice::SetStrItem);
    CGLElementParamPropertyGroupArray* timers =
        AddGroupArrayParameter(list, "TimerCounter", &CGLBatchDevice::GetItemCountParam);
    // The two arrays are members of the group and not of the list itself, which is why they are
    // reached through the group's name, as in "TimerCounter5" with "CountUpEnabled".
    AddBoolArrayParameter(timers->GetMembers(), "CountUpEnabled", &CGLBatchDevice::GetItemCountParam,
                          &CGLBatchDevice::GetCountUpEnabledItem, &CGLBatchDevice::SetCountUpEnabledItem);
    // This parameter works in whole seconds: a counter at 7.9 reads 7, and writing that 7 back
    // drops the fraction.
    AddIntArrayParameter(timers->GetMembers(), "Counter", &CGLBatchDevice::GetItemCountParam,
                         &CGLBatchDevice::GetCounterItem, &CGLBatchDevice::SetCounterItem);
}

float CGLBatchDevice::ParseFloat(CString text) { return float(ParseProfileNumber(text)); }

CString CGLBatchDevice::FormatFloat(float value) { return FormatProfileFloat(value); }

void CGLBatchDevice::SyncDefaultParameters(int write) {
    SyncDefaultSection(
        write, [this](const CString& path) { SaveDefaults(kIniSection, path); },
        [this](const CString& path) { LoadDefaults(kIniSection, path); });
}

// Saving and loading share this one list of keys, so they cannot drift apart; the third value of
// the target tells the direction.
void CGLBatchDevice::SyncDefaultKeys(const ProfileTarget& target) {
    ProfileSyncFloat(target, "Length", this, &CGLElement::GetLength, &CGLElement::SetLength);
    ProfileSyncFloat(target, "Height", this, &CGLElement::GetHeight, &CGLElement::SetHeight);
    ProfileSyncFloat(target, "Width", this, &CGLElement::GetWidth, &CGLElement::SetWidth);
    ProfileSyncColor1(target, this);
    ProfileSyncColor2(target, this);
}

void CGLBatchDevice::SaveDefaults(CString section, CString file) { SyncDefaultKeys({section, file, true}); }

void CGLBatchDevice::LoadDefaults(CString section, CString file) { SyncDefaultKeys({section, file, false}); }

void CGLBatchDevice::Draw(DrawingView* view, int showAll, int solid) {
    if (PushPlacementAndDrawPrologue(this, view, showAll, solid)) {
        // The element number is the name OpenGL reports when the shape is hit in selection mode.
        glLoadName(GLuint(GetElementNumber()));
        SetGLColor(m_fColor1R, m_fColor1G, m_fColor1B);
        ApplySelectionColor();
        DrawCone(m_fLength, m_fHeight, 3, solid);
        glPushMatrix();
        glRotatef(180.0f, 0.0f, 0.0f, 1.0f);
        // The shift is applied in the turned frame, where y points down, so it moves the second
        // cone up. With height 0.2 its local origin lands at y = +0.1.
        glTranslatef(0.0f, -m_fHeight / 2.0f, 0.0f);
        SetGLColor(m_fColor2R, m_fColor2G, m_fColor2B);
        ApplySelectionColor();
        DrawCone(m_fLength, m_fHeight, 3, solid);
        glPopMatrix();
    }
    // Stands outside the if because the prologue leaves its matrix pushed even when it says not to
    // draw. Without this the matrix stack would grow with each undrawn device.
    glPopMatrix();
}

// ---- Record --------------------------------------------------------------------------------------

namespace {

// The count is stored with the values, so records of another length can be read: with 10 stored
// values, items 10 to 31 become zero, and values beyond the array's size are ignored.
template <class T, size_t N>
void SerializeItems(CArchive& ar, T (&items)[N]) {
    CArrayT<T> array;
    if (ar.IsStoring()) {
        array.SetSize(int(N));
        for (size_t i = 0; i < N; ++i) array[int(i)] = items[i];
        SerializeValueArray(ar, array);
        return;
    }
    SerializeValueArray(ar, array);
    for (size_t i = 0; i < N; ++i) items[i] = i < size_t(array.GetSize()) ? array[int(i)] : T{};
}

} // namespace

void CGLBatchDevice::Serialize(CArchive& ar) {
    CGLElement::Serialize(ar);
    if (ar.IsStoring()) {
        m_nVersion = 3;
        // The order of the fields is the record's format, and fixed 32-bit integers keep it
        // independent of the size of int. A field added later needs a higher version, checked on
        // loading, because existing records do not contain it.
        ar << int32_t(m_nVersion) << int32_t(m_nDivision) << int32_t(m_bStartStopFlag) << int32_t(m_nStartStopCounter)
           << int32_t(m_nNextRuleNumber) << m_strCurrentRule;
        ar.WriteObject(m_pLastNextDevice);
    } else {
        int32_t version = 0, division = 0;
        ar >> version >> division;
        m_nVersion = version;
        m_nDivision = division;
        // The earliest records end here.
        if (version <= 1) return;
        int32_t flag = 0, counter = 0, nextRule = 0;
        ar >> flag >> counter >> nextRule >> m_strCurrentRule;
        m_bStartStopFlag = flag, m_nStartStopCounter = counter, m_nNextRuleNumber = nextRule;
        m_pLastNextDevice = ar.ReadObjectOf<CGLElement>();
        // A device that is loaded again may still own entries and rules, so they are deleted
        // before the stored ones are read.
        DeleteSchedule();
        DeleteRules();
    }
    SerializeOwnedObList(ar, m_Schedule, RUNTIME_CLASS(CBatchDeviceSchedInfo));
    SerializeNamedObjectMap(ar, m_mapNamed2, this);
    SerializeItems(ar, m_Float);
    SerializeItems(ar, m_Flag);
    SerializeItems(ar, m_CountUpEnabled);
    // The switches have just been read straight into the array, past their setter, so the summary
    // flag has to be worked out here; otherwise the step would skip loaded counters.
    NoteCountingUp();
    SerializeItems(ar, m_Counter);
    CStringArray texts;
    if (ar.IsStoring()) {
        texts.SetSize(kItemCount);
        for (int i = 0; i < kItemCount; ++i) texts[i] = m_Str[i];
    }
    SerializeStringArray(ar, texts);
    // The loop condition includes the direction, so nothing is copied back on storing. Texts
    // missing from a shorter record become empty.
    for (int i = 0; ar.IsLoading() && i < kItemCount; ++i) m_Str[i] = i < texts.GetSize() ? texts[i] : CString();
    SerializeOwnedObList(ar, m_Rules, RUNTIME_CLASS(CBatchDeviceExpr));
    m_NextDeviceMap.Serialize(ar);
    m_PreviousDeviceMap.Serialize(ar);
}

// Takes ownership of the message and drops a null one. Both callbacks name this device itself and
// pass no member name, so a host reaches the variables through the same GetDeviceValue and
// SetDeviceValue calls, the latter also used to end pulses.
void CGLBatchDevice::ReceiveMessage(std::unique_ptr<CMessage> message) {
    if (!message) return;
    HandleValueMessage(
        *this, message, GetNamedLinks1(),
        [this](const CString& name, CMessageValue& value) { return int(GetDeviceValue(this, name, CString(), &value)); },
        [this](const CString& name, CMessageValue& value) { return int(SetDeviceValue(this, name, CString(), &value)); });
}
