/*
 * Routes loads at a branching point: rules test an arriving load and the point's counters, pick a
 * next device or the point itself, and leave a decision that the hand-over then carries out.
 * EvaluateRules stores that decision in the selected next device, the command and the action list;
 * CarryOutDecision and PassLoad read these, run the actions and offer the load on, so evaluation
 * has to come before acceptance. A load of the point's own that no device took waits in a retry
 * list, whose head is tried again at update steps and arrivals. The remaining code keeps
 * connection maps, rules and subscriptions consistent through renaming, pasting, undo, deletion
 * and the archive record.
 */
#include "logic/rules/GLIntelligentPoint.h"

#include <GL/gl.h>

#include <cmath>
#include <cstring>

#include "core/CommonParameters.h"
#include "core/ElementContextMenus.h"
#include "core/ElementDrawHelpers.h"
#include "core/ElementLoadTracker.h"
#include "core/ElementRoutines.h"
#include "core/ElementUtil.h"
#include "core/GLElementCommands.h"
#include "core/InstanceCounters.h"
#include "core/Message.h"
#include "core/MessageValue.h"
#include "core/ParameterList.h"
#include "core/ProfileDefaults.h"
#include "core/doc/KorvexDoc.h"
#include "core/log/EventLog.h"
#include "devices/buffers/GLAutoWareHouseSIM.h"
#include "devices/loads/RecordLayout.h"
#include "fw/Archive.h"
#include "fw/CrtRandom.h"
#include "fw/ui/UiHost.h"
#include "gfx/RoundPrimitives.h"
#include "logic/RoutingDeviceMaps.h"
#include "logic/rules/GLIntellPointRule.h"
#include "logic/rules/GLIntellPointRuleTerm.h"
#include "logic/rules/IntelligentPointSnapshot.h"
#include "logic/rules/RuleValues.h"
#include "text/LogText.h"

// Schema 6 is the newest form that SerializeLegacy tells apart. The versionable flag lets a record
// with an older schema reach the reading code, which then branches on GetObjectSchema.
KX_IMPLEMENT_SERIAL(CGLIntelligentPoint, CGLElement, VERSIONABLE_SCHEMA | 6)

namespace {

// This one event name is used for the report, for both subscription checks and for the rule
// filter. EvaluateRules skips a rule stored with another event.
constexpr const char* kArrivedBox = "ArrivedBox";
// A reference entry under this key stands for a device that could not be named; it is not saved.
constexpr const char* kUnknownLink = "UNKNOWN";

using Term = CGLIntellPointRuleTerm;

// The cast is unchecked, so the condition and action lists passed here must hold nothing but rule
// terms.
Term* TermAt(CObject* o) { return static_cast<Term*>(o); }

// A stored count of items of at least minBytesEach bytes; a negative count (what names the items)
// or one the rest of the record cannot hold is a damaged record.
int32_t ReadItemCount(CArchive& ar, const char* negativeCountText, size_t minBytesEach) {
    int32_t count = 0;
    ar >> count;
    // The sign is tested before the conversion below, which would turn -1 into a huge unsigned
    // count and lose the caller's wording of the error.
    if (count < 0) CArchive::Throw(CArchiveException::badCount, negativeCountText);
    ar.CheckCount(uint64_t(count), minBytesEach);
    return count;
}

// The map's keys whose value is the element.
CStringList KeysOf(const CMapStringToPtr& map, const CGLElement* element) {
    // The keys are collected first and removed later by the caller, because removing entries
    // during the walk would disturb the position it depends on.
    CStringList keys;
    CString key;
    void* value = nullptr;
    for (POSITION pos = map.GetStartPosition(); pos;) {
        map.GetNextAssoc(pos, key, value);
        if (value == element) keys.AddTail(key);
    }
    return keys;
}

// Each rule of the map with its name, in the map's order.
template <class Visit>
void ForEachRule(const CMapStringToPtr& rules, Visit visit) {
    CString name;
    void* rule = nullptr;
    for (POSITION pos = rules.GetStartPosition(); pos;) {
        rules.GetNextAssoc(pos, name, rule);
        // The visitor may delete the rule object, as DeleteRules does, but must leave the map's
        // entries alone, since the walk continues through them.
        visit(name, static_cast<CGLIntellPointRule*>(rule));
    }
}

// The point leaves the devices of one of its maps (every one, or only `only`), in connection
// order: a next device forgets it as a previous device, a previous device as a next device.
// True when any device was there.
bool UnlinkMapDevices(const COrderedStringMap& map, CGLElement* point, CGLElement* only, bool next,
                      bool clearHighlight) {
    // Nothing here removes an entry from the point's own map; the devices on the far side are
    // told, and their calls back into the point are what edit it.
    bool any = false;
    for (POSITION p = map.GetHeadValuePosition(); p;) {
        auto* device = static_cast<CGLElement*>(map.GetNextValue(p));
        if (!device || (only && device != only)) continue;
        if (clearHighlight) device->SetHighlightColor(0);
        if (next) {
            // The point may be recorded as the main or as either branch predecessor of the device,
            // so all three links are asked to let go of it.
            device->RemovePreviousDevice(point);
            device->RemovePreviousBranchDevice(point);
            device->RemovePreviousBranchDevice2(point);
        } else {
            device->DisconnectNextDevice(point);
            device->DisconnectBranchNextDevice(point);
            device->DisconnectBranchNextDevice2(point);
        }
        any = true;
    }
    return any;
}

} // namespace

// No derived part exists during construction, so a virtual call could not reach an override; the
// qualified name makes plain which Init runs.
CGLIntelligentPoint::CGLIntelligentPoint() { CGLIntelligentPoint::Init(); }

CGLIntelligentPoint::~CGLIntelligentPoint() {
    DestroyProperties();
    DeleteRules();
    DeleteMessages();
    // Without a document, or with one that is closing, the waiting loads are only detached: they
    // are not scheduled for deletion, and the connected devices are not visited.
    const bool closing = !m_pDocument || m_pDocument->IsClosing();
    // Loads waiting for a device leave with the point.
    for (CObject* o : m_RetryLoadList) {
        auto* load = static_cast<CGLElement*>(o);
        // A load whose parent has changed in the meantime keeps its new parent; only a pointer to
        // the dying point is cleared.
        if (load->GetParent() == this) load->SetParent(nullptr);
        if (!closing) m_pDocument->ScheduleDeletion(load);
    }
    m_RetryLoadList.RemoveAll();
    if (closing) return;
    // The connected devices hold pointers back to this point, which have to go before its memory
    // does. A null filter means each entry of the map is visited.
    UnlinkMapDevices(m_NextDeviceMap, this, nullptr, true, false);
    UnlinkMapDevices(m_PreviousDeviceMap, this, nullptr, false, false);
}

// Sets the plain fields only. The connection maps, rules, messages and retry list are not emptied
// here, which matters because SerializeLegacy calls this again on an existing object.
int CGLIntelligentPoint::Init() {
    WakeUp();
    m_strLastNextDevice = "";
    m_nVersion = 2;
    m_pActionList = nullptr;
    m_strCommand = "";
    m_pSelectedNextDevice = nullptr;
    m_pSelectedPreviousDevice = nullptr;
    m_nNextRuleNumber = 1;
    for (int& c : m_nCounter) c = 0;
    m_strCurrentRule = "";
    m_fLength = 0.2f, m_fWidth = 0.2f, m_fHeight = 0.3f;
    m_fColor1R = 0.7f, m_fColor1G = 0.6f, m_fColor1B = 0.5f;
    // With Ctrl held the values set above stay as they are; otherwise the stored defaults are
    // consulted, and these cover no more than the first colour.
    if (!GetUiHost().IsCtrlHeld()) SyncDefaultParameters(0);
    return 0;
}

CGLElement* CGLIntelligentPoint::CreateInstance() {
    auto* point = new CGLIntelligentPoint;
    NameNewInstance(point, "CGLIntelligentPoint", kNamePrefix);
    return point;
}

void CGLIntelligentPoint::DeleteRules() {
    ForEachRule(m_RuleMap, [](const CString&, CGLIntellPointRule* rule) { delete rule; });
    m_RuleMap.RemoveAll();
    m_RuleNameList.RemoveAll();
    // The action list points at the then- or else-list inside a rule, so it must not outlive the
    // rules deleted above.
    m_pActionList = nullptr;
}

void CGLIntelligentPoint::DeleteMessages() {
    // The messages in these two lists and in the execution map belong to the point and are deleted
    // once each. SerializeMessages refuses a record in which an execution entry shares its message
    // with another owner, because these loops would then delete it twice.
    for (CObList* list : {&m_ReportEventList, &m_UpdateEventList}) {
        for (CObject* o : *list) delete o;
        list->RemoveAll();
    }
    // The reported loads only refer to update subscriptions, deleted above.
    m_ReportedLoadMap.RemoveAll();
    CString key;
    CObject* o = nullptr;
    for (POSITION pos = m_ExecUpdateMap.GetStartPosition(); pos;) {
        m_ExecUpdateMap.GetNextAssoc(pos, key, o);
        delete o;
    }
    m_ExecUpdateMap.RemoveAll();
}

void CGLIntelligentPoint::AddRule(const CString& name, std::unique_ptr<CGLIntellPointRule> rule) {
    void* old = nullptr;
    if (m_RuleMap.Lookup(name, old)) {
        if (m_pActionList) m_pActionList = nullptr;  // the decision may name the old rule's list
        delete static_cast<CGLIntellPointRule*>(old);
    }
    // Ownership passes to the map here. From now on the rule is freed by DeleteRules or by a later
    // AddRule under the same name.
    m_RuleMap.SetAt(name, rule.release());
    // A replaced rule keeps its old place in the name list, as a name already listed is not added
    // again.
    if (!m_RuleNameList.Find(name)) m_RuleNameList.AddTail(name);
}

CGLIntellPointRule* CGLIntelligentPoint::FindRule(const CString& name) const {
    void* rule = nullptr;
    // The map keeps ownership of the rule that is returned, and the pointer is valid only until
    // that rule is replaced or deleted. An unknown name gives null.
    return m_RuleMap.Lookup(name, rule) ? static_cast<CGLIntellPointRule*>(rule) : nullptr;
}

BOOL CGLIntelligentPoint::Reset() {
    WakeUp();
    // Counters return to zero and the last used device is forgotten, while these lines leave the
    // rules, the connections and the waiting loads as they are.
    for (int& c : m_nCounter) c = 0;
    m_strLastNextDevice = "";
    return CGLElement::Reset();
}

// ---- Connections ---------------------------------------------------------------------------------

void CGLIntelligentPoint::JoinMap(COrderedStringMap& map, CGLElement*& link, CGLElement*& selected,
                                  CGLElement* device, bool clearSelected) {
    WakeUp();
    // A point is never entered into its own maps. Rules reach the point itself through the targets
    // THIS and NO_DEVICE instead.
    if (device == this) return;
    if (!device) {
        if (clearSelected) selected = nullptr;
        // The base link is cleared here but not set for a real device; for a point the map is the
        // place where connections are kept.
        link = nullptr;
        return;
    }
    // The key is the device's present name, so connecting the same device twice leaves one entry,
    // and OnElementRenamed has to move the entry when the name changes.
    map.SetAt(device->GetName(), device);
    // The newest connection becomes the selected one. On the next side EvaluateRules replaces it,
    // but on the previous side it decides where a returning load goes.
    selected = device;
}

void CGLIntelligentPoint::SetNextDevice(CGLElement* device) {
    JoinMap(m_NextDeviceMap, m_pNextDevice, m_pSelectedNextDevice, device, true);
}

void CGLIntelligentPoint::SetPreviousDevice(CGLElement* device) {
    // With a null device the selected previous device stays as it was; only the next side clears
    // its selection.
    JoinMap(m_PreviousDeviceMap, m_pPreviousDevice, m_pSelectedPreviousDevice, device, false);
}

BOOL CGLIntelligentPoint::LeaveMap(COrderedStringMap& map, CGLElement*& selected, CGLElement* device) {
    BOOL underOtherKey = FALSE;
    // The name is tried first because it is the usual key. If the entry sits under another key,
    // the map is searched by pointer, and only that case makes the result TRUE.
    if (device && !map.RemoveKey(device->GetName())) {
        for (const CString& key : KeysOf(map, device)) {
            map.RemoveKey(key);
            underOtherKey = TRUE;
        }
    }
    // Cleared whichever device leaves, and also for a null device, so the selection cannot name a
    // device that has just left the map.
    selected = nullptr;
    return underOtherKey;
}

void CGLIntelligentPoint::DisconnectNextDevice(CGLElement* device) {
    LeaveMap(m_NextDeviceMap, m_pSelectedNextDevice, device);
}

BOOL CGLIntelligentPoint::RemovePreviousDevice(CGLElement* device) {
    return LeaveMap(m_PreviousDeviceMap, m_pSelectedPreviousDevice, device);
}

BOOL CGLIntelligentPoint::DisconnectNextDevices(CGLElement* device) {
    // Called ahead of the || below, whose short circuit could otherwise skip it. A null device
    // unlinks the whole map.
    const bool any = UnlinkMapDevices(m_NextDeviceMap, this, device, true, true);
    // || binds tighter than ?:, so the two results are joined first and then turned into TRUE or
    // FALSE.
    return CGLElement::DisconnectNextDevices(device) || any ? TRUE : FALSE;
}

BOOL CGLIntelligentPoint::DisconnectPreviousDevices(CGLElement* device) {
    const bool any = UnlinkMapDevices(m_PreviousDeviceMap, this, device, false, true);
    return CGLElement::DisconnectPreviousDevices(device) || any ? TRUE : FALSE;
}

bool CGLIntelligentPoint::ForgetDevice(CGLElement* element) {
    if (!element) return false;
    const int next = m_NextDeviceMap.RemoveValue(element);
    // Both removals run whatever the first one yields, and the sum is formed before the
    // comparison: a device known only as a previous one gives 1 + 0 > 0, which is true.
    const bool found = m_PreviousDeviceMap.RemoveValue(element) + next > 0;
    if (found) element->SetHighlightColor(0);
    // Unlike LeaveMap, which drops the selection in any case, this clears it only when it is the
    // element being forgotten.
    if (m_pSelectedNextDevice == element) m_pSelectedNextDevice = nullptr;
    if (m_pSelectedPreviousDevice == element) m_pSelectedPreviousDevice = nullptr;
    return found;
}

BOOL CGLIntelligentPoint::RemoveLinksTo(CGLElement* element) {
    BOOL any = CGLElement::RemoveLinksTo(element);
    if (ForgetDevice(element)) any = TRUE;
    return any;
}

void CGLIntelligentPoint::OnModelLoaded() {
    // The record keeps no retry list: the loads the point holds outside its child lists are the
    // loads that wait for a device, in the order of the model.
    if (!m_pDocument) return;
    for (CObject* o : m_pDocument->GetModelList()) {
        auto* load = static_cast<CGLElement*>(o);
        // Loads in the point's own slots are not waiting ones. The search in the retry list keeps
        // a second call from listing a load twice.
        if (load->GetParent() != this || load == m_pLoad || load == m_pLoad2 || m_RetryLoadList.Find(load)) continue;
        if (m_lstChildren.Find(load) || m_lstChildren2.Find(load) || m_lstChildren3.Find(load)) continue;
        m_RetryLoadList.AddTail(load);
    }
}

void CGLIntelligentPoint::RemoveReference(CGLElement* element) {
    CGLElement::RemoveReference(element);
    // Repeated until nothing more is found, so that a load listed more than once leaves no stale
    // pointer behind.
    while (m_RetryLoadList.RemoveValue(element)) {}
}

void CGLIntelligentPoint::DropDeletedReferences(const CElementLoadTracker& tracker) {
    CGLElement::DropDeletedReferences(tracker);
    if (!tracker.HasDestroyed()) return;
    tracker.DropDeletedFrom(m_NextDeviceMap);
    tracker.DropDeletedFrom(m_PreviousDeviceMap);
    // The selections are separate pointers beside the maps. Cleaning the maps alone would leave
    // the next hand-over following a deleted device.
    tracker.DropDeletedFrom(m_pSelectedNextDevice);
    tracker.DropDeletedFrom(m_pSelectedPreviousDevice);
    tracker.DropDeletedFrom(m_RetryLoadList);
}

void CGLIntelligentPoint::GetPossibleNextDevices(CObList* list) {
    // Entries are appended to what the list already holds. The selection plays no part: each
    // connection counts as possible.
    if (!list) return;
    CString key;
    void* value = nullptr;
    for (POSITION pos = m_NextDeviceMap.GetStartPosition(); pos;) {
        m_NextDeviceMap.GetNextAssoc(pos, key, value);
        list->AddTail(static_cast<CGLElement*>(value));
    }
}

void CGLIntelligentPoint::ShowConnectionHighlights(BOOL on) {
    CGLElement::ShowConnectionHighlights(on);
    ShowConnections(on);
}

void CGLIntelligentPoint::ShowConnections(BOOL on) {
    // Next devices get colour code 2 and previous ones 3. The previous map is walked second, so a
    // device in both maps ends with 3; switching off sets 0 for both.
    for (auto [map, code] : {std::pair{&m_NextDeviceMap, 2}, std::pair{&m_PreviousDeviceMap, 3}})
        for (POSITION p = map->GetHeadValuePosition(); p;)
            if (auto* device = static_cast<CGLElement*>(map->GetNextValue(p))) device->SetHighlightColor(on ? code : 0);
}

void CGLIntelligentPoint::OnElementRenamed(const CString& oldName) {
    CMapStringToPtr renamed;
    for (CMapStringToPtr* map : {static_cast<CMapStringToPtr*>(&m_NextDeviceMap),
                                 static_cast<CMapStringToPtr*>(&m_PreviousDeviceMap), &m_mapNamed2}) {
        void* value = nullptr;
        if (!map->Lookup(oldName, value) || !value) continue;
        // Old name and element are collected for the rules, which refer to devices by text and
        // cannot follow a pointer. If no map knows the old name, the rules receive an empty map.
        renamed.SetAt(oldName, value);
        // The new key is taken from the element, so this must run after the element has received
        // its new name.
        RekeyDeviceEntry(*map, oldName, static_cast<CGLElement*>(value)->GetName());
    }
    ForEachRule(m_RuleMap, [&](const CString&, CGLIntellPointRule* rule) { rule->RenameDevices(renamed); });
}

void CGLIntelligentPoint::RestrictToSet(CObList* set, CMapStringToPtr* renames, CObList* dropped, int mode) {
    // The point's own connections and rule texts are adjusted before the base class restricts the
    // links it keeps itself.
    FixAfterPaste(set, renames, dropped);
    CGLElement::RestrictToSet(set, renames, dropped, mode);
}

void CGLIntelligentPoint::FixAfterPaste(CObList* pasted, CMapStringToPtr* renames, CObList* dropped) {
    if (!pasted) return;
    // Pasted elements carry their new names; the entries follow them.
    for (COrderedStringMap* map : {&m_NextDeviceMap, &m_PreviousDeviceMap})
        KeepDevicesOfSet(*map, *pasted, [this](CGLElement* device) {
            // A selection must not stay behind for a device whose connection is given up, since
            // later hand-overs would still follow it.
            if (device == m_pSelectedNextDevice) m_pSelectedNextDevice = nullptr;
            if (device == m_pSelectedPreviousDevice) m_pSelectedPreviousDevice = nullptr;
        });
    // The reference map is restricted (strays dropped) and re-keyed by the element's own step.
    if (!renames) return;
    // Rule terms hold device names as text. Without this step a pasted point's rules would go on
    // naming the devices it was copied from.
    ForEachRule(m_RuleMap, [&](const CString&, CGLIntellPointRule* rule) { rule->RenameDevices(*renames); });
    (void)dropped;
}

// ---- Undo snapshots ------------------------------------------------------------------------------

CElementSnapshot* CGLIntelligentPoint::CreateSnapshot() { return new CIntelligentPointSnapshot; }

void CGLIntelligentPoint::FillSnapshot(CElementSnapshot* snapshot) {
    CGLElement::FillSnapshot(snapshot);
    // For a snapshot of another type the cast gives null, and only the base part is recorded.
    if (auto* s = dynamic_cast<CIntelligentPointSnapshot*>(snapshot)) {
        s->m_nextDevices = CIntelligentPointSnapshot::CopyOf(m_NextDeviceMap);
        s->m_previousDevices = CIntelligentPointSnapshot::CopyOf(m_PreviousDeviceMap);
    }
}

void CGLIntelligentPoint::RestoreSnapshotMaps(CElementSnapshot* snapshot) {
    RestoreLinksFromSnapshot(snapshot);
    if (auto* s = dynamic_cast<CIntelligentPointSnapshot*>(snapshot)) {
        CIntelligentPointSnapshot::PutInto(s->m_nextDevices, m_NextDeviceMap);
        CIntelligentPointSnapshot::PutInto(s->m_previousDevices, m_PreviousDeviceMap);
    }
}

void CGLIntelligentPoint::RestoreSnapshot(CElementSnapshot* snapshot) {
    // The present state is captured before anything is put back, because it is handed to the
    // snapshot at the end. The two states change places, so the same snapshot object can serve
    // undo and then redo.
    std::unique_ptr<CElementSnapshot> current(CreateSnapshot());
    FillSnapshot(current.get());
    RestoreSnapshotMaps(snapshot);
    snapshot->CopyFrom(*current);
}

// ---- Hand-over -----------------------------------------------------------------------------------

void CGLIntelligentPoint::LogArrived(CGLElement* load) {
    if (!m_pDocument || !m_pDocument->WantsEvent(EVENT_ARRIVE)) return;
    m_pDocument->LogElementEvent(EVENT_LEVEL_INFO, EVENT_ARRIVE, this, LogTextArrivedAtHere(load->GetName()));
}

void CGLIntelligentPoint::QueueForRetry(CGLElement* load, bool atHead) {
    if (!load) return;
    // Held by the point while it waits, so that a removal of the load reaches the list.
    load->SetParent(this);
    // Taken out before it is put in, so a load that already waits is moved instead of listed
    // twice.
    m_RetryLoadList.RemoveValue(load);
    // A load that was just tried goes back to the head and a new one to the tail, which keeps the
    // order of arrival: with A and B waiting, a refused A gives A, B again, and a new C gives A,
    // B, C.
    if (atHead) m_RetryLoadList.AddHead(load);
    else m_RetryLoadList.AddTail(load);
}

void CGLIntelligentPoint::RetryFirstLoad() {
    if (m_RetryLoadList.IsEmpty()) return;
    // The load leaves the list before the attempt, and PassLoad puts it back at the head on
    // failure. Its rules are not evaluated anew: the decision now stored in the point applies.
    auto* load = static_cast<CGLElement*>(m_RetryLoadList.RemoveHead());
    PassLoad(load);
}

BOOL CGLIntelligentPoint::AcceptLoadFromPrevious(CGLElement* load) { return CarryOutDecision(load, false); }

BOOL CGLIntelligentPoint::AcceptLoadFromNext(CGLElement* load) { return CarryOutDecision(load, true); }

BOOL CGLIntelligentPoint::CarryOutDecision(CGLElement* load, bool backwards) {
    // A result of 1 means the load is dealt with: passed on, kept by the point, scheduled for
    // deletion or handled by an outside decision. With 0 it stays with the sender.
    if (!load) return 0;
    WakeUp();
    // One waiting load is tried ahead of the arriving one, so that newcomers do not simply
    // overtake it.
    if (!m_RetryLoadList.IsEmpty()) RetryFirstLoad();
    DispatchReportEvent(kArrivedBox, load);
    if (HandleExecUpdate(load)) return 1;
    // Backwards, the load comes from the next side and goes to the selected previous device, which
    // no rule chooses.
    CGLElement* device = backwards ? m_pSelectedPreviousDevice : m_pSelectedNextDevice;
    if (!device) return 0;
    if (device != this) {
        // AddBox is the one command under which a load can go to another device; DeleteBox and
        // NO_OPERATION take effect only when the point itself is the target.
        if (m_strCommand != "AddBox") return 0;
        // The actions run before the offer, so the receiving device sees the barcode and
        // destination that the rule assigns.
        ExecuteActions(load);
        // The point becomes the parent during the offer. The former parent is remembered because a
        // refusal has to give the load back as it was.
        CGLElement* parent = load->GetParent();
        load->SetParent(this);
        const BOOL taken = backwards ? device->AcceptLoadFromNext(load) : device->AcceptLoad(load);
        LogArrived(load);
        if (!taken) {
            load->SetParent(parent);
            return 0;
        }
        // Recorded only after a device has accepted, so a refused offer does not move the cyclic
        // selection on.
        m_strLastNextDevice = device->GetName();
        DispatchReportEvent(backwards ? "AddBoxToPrevDevice" : "AddBoxToNextDevice", load);
        return 1;
    }
    if (m_strCommand == "AddBox") {
        load->SetParent(this);
        // A load coming back from the next side enters at the front of the children and one from
        // the previous side at the end, which keeps the order along the line.
        if (backwards) m_lstChildren.AddHead(load);
        else m_lstChildren.AddTail(load);
        ExecuteActions(load);
        LogArrived(load);
        return 1;
    }
    if (m_strCommand == "DeleteBox") {
        if (m_pDocument) {
            m_pDocument->ScheduleDeletion(load);
            if (m_pDocument->WantsEvent(EVENT_DELETE_ELEMENT))
                m_pDocument->LogElementEvent(EVENT_LEVEL_STATUS, EVENT_DELETE_ELEMENT, this,
                                             " Deleted by " + load->GetName() + ".");
        }
        // The load is on its way out, so null is passed: barcode and destination assignments are
        // skipped, while counter and device assignments still run.
        ExecuteActions(nullptr);
        return 1;
    }
    // The actions run, yet the result stays 0 so that the sender keeps its load. EvaluateRules
    // relies on this when a rule names NO_DEVICE.
    if (!backwards && m_strCommand == "NO_OPERATION") ExecuteActions(load);
    return 0;
}

BOOL CGLIntelligentPoint::PassLoad(CGLElement* load) {
    if (!load) return 0;
    // Works like the forward branch of CarryOutDecision, but neither reports the arrival again nor
    // retries a waiting load, so one retry does not start another by itself.
    CGLElement* device = m_pSelectedNextDevice;
    if (!device || device == this || m_strCommand != "AddBox") {
        // Nobody else holds the load: it keeps its place until a device takes it.
        QueueForRetry(load, true);
        return 0;
    }
    ExecuteActions(load);
    CGLElement* parent = load->GetParent();
    load->SetParent(this);
    const BOOL taken = device->AcceptLoad(load);
    LogArrived(load);
    if (!taken) {
        load->SetParent(parent);
        QueueForRetry(load, true);
        return 0;
    }
    m_strLastNextDevice = device->GetName();
    DispatchReportEvent("AddBoxToNextDevice", load);
    return 1;
}

void CGLIntelligentPoint::HandleOwnLoad(CGLElement* load, bool forceAddBox) {
    // EvaluateRules sets the command only when a rule yields a device. This preset keeps a command
    // left from an earlier load from being applied to the new one.
    m_strCommand = "AddBox";
    EvaluateRules(this, load);
    // Overrides the command a rule chose. If a rule targets THIS with DeleteBox, a load from
    // AddPallet is kept as a child of the point instead of being deleted.
    if (forceAddBox) m_strCommand = "AddBox";
    // A load that no device took waits for one: nobody else holds it.
    if (!AcceptLoad(load)) QueueForRetry(load, false);
}

BOOL CGLIntelligentPoint::UpdateStep(float dt, BOOL logFlag, CGLElement* source) {
    // If the base step returns 0, the step ends here, with no condition report and no retry.
    if (!CGLElement::UpdateStep(dt, logFlag, source)) return 0;
    DispatchReportEvent("ConditionChange", nullptr);
    // One load is tried in each step. If the head is refused, the loads behind it wait too, which
    // preserves their order.
    if (!m_RetryLoadList.IsEmpty()) RetryFirstLoad();
    return 1;
}

// ---- Messages ------------------------------------------------------------------------------------

void CGLIntelligentPoint::ReceiveMessage(std::unique_ptr<CMessage> message) {
    if (!message) return;
    WakeUp();
    const CString command = message->GetCommand();
    if (command == "AddBox" || command == "AddPallet" || command == "AddPartStore") {
        if (!m_pDocument) return;
        CGLElement* load = nullptr;
        if (command == "AddBox") {
            load = m_pDocument->CreateBox();
        } else if (command == "AddPallet") {
            load = m_pDocument->CreatePallet();
        } else if (const CRuntimeClass* cls = CRuntimeClass::FromName("CGLPartStore")) {
            CString name;
            const int number = m_pDocument->MakeUniqueName("PART_STORE_", name);
            load = CreateElementOfClass(cls, 0.0f, 0.0f, 0.0f, name, number, m_pDocument);
            // This load was created directly from its class and not by a create call on the
            // document, so it has to be added to the model here.
            if (load) m_pDocument->AddElement(load, TRUE);
        }
        if (!load) return;
        load->SetStatusValue(0);
        // Applied before the rules are evaluated, so that their conditions see what the message
        // has set on the load.
        ApplyMessageToLoad(load, *message);
        HandleOwnLoad(load, command == "AddPallet");
        return;
    }
    if (command == "SetNextDevice" || command == "SetPreviousDevice") {
        const bool next = command == "SetNextDevice";
        CGLElement* device =
            m_pDocument ? m_pDocument->FindElementByName(message->GetString(next ? "NextDeviceName" : "PreviousDeviceName"))
                        : nullptr;
        if (!device) return;
        if (next) {
            // Both sides are linked in one go, because disconnecting and deleting expect each
            // device to know the other.
            SetNextDevice(device);
            device->SetPreviousDevice(this);
        } else {
            SetPreviousDevice(device);
            device->SetNextDevice(this);
        }
        return;
    }
    // The smart pointer is handed over by reference, so the callee may take the message; whatever
    // it leaves is deleted on return.
    ReceiveSubscription(message);
}

void CGLIntelligentPoint::ApplyMessageToLoad(CGLElement* load, const CMessage& message) {
    ApplyMessageToElement(m_pDocument, load, message);
}

// ---- Evaluation ----------------------------------------------------------------------------------

bool CGLIntelligentPoint::IsFree(CGLElement* device, CGLElement* load) {
    // The comparison is strict: a load of length 1.0 does not fit an entry space of exactly 1.0,
    // and a space of 0 refuses a load of any positive length.
    return load->GetLength() < device->GetEntrySpace(this, load);
}

float CGLIntelligentPoint::EvaluateRules(CGLElement* sender, CGLElement* load) {
    // The result is the free space reported for the load, and 0.0 reports none. The decision left
    // in the point's fields is the other half of the answer.
    if (!sender || !load) return 0.0f;
    float outside = 0.0f;
    // Outside decisions come before the rules: an execution update supplies the space itself, and
    // an update subscription makes the answer 0.0 for now.
    if (CheckExecUpdate(kArrivedBox, sender, load, &outside)) return outside;
    if (CheckUpdateEvent(kArrivedBox, sender, load)) return 0.0f;
    // The old decision is dropped before the search. If no rule yields a device, a hand-over that
    // follows finds none and leaves the load with its sender.
    m_pSelectedNextDevice = nullptr;
    m_pActionList = nullptr;
    const CString senderName = sender->GetName();
    const CString barcode = load->GetBarcode();
    const CString destination = load->GetDestination();
    CString name;
    void* value = nullptr;
    for (POSITION pos = m_RuleMap.GetStartPosition(); pos;) {
        m_RuleMap.GetNextAssoc(pos, name, value);
        auto* rule = static_cast<CGLIntellPointRule*>(value);
        // HandleOwnLoad passes the point itself as sender, so loads created by a message are
        // matched by rules naming the point or ANY.
        if (rule->m_strSourceDevice != senderName && rule->m_strSourceDevice != "ANY") continue;
        if (rule->m_strEvent != kArrivedBox) continue;
        CObList* chosen = TestCondition(destination, barcode, rule->GetIfList(), load) ? rule->GetThenList()
                                                                                         : rule->GetElseList();
        // A rule whose chosen side is empty does not decide, and the search goes on. The first
        // rule that yields a device ends it.
        if (chosen->IsEmpty()) continue;
        const CString method = rule->m_bUseMethod == 1 ? rule->m_strMethod : CString();
        // The rewrite below is only a trial. With destination A and a rule that assigns B, the
        // device is asked about a load bound for B, and the load then shows A again until the
        // hand-over runs the actions.
        const CString savedBarcode = load->GetBarcode();
        const CString savedDestination = load->GetDestination();
        // The next device answers for the load as the actions will leave it.
        ApplyLoadRewrite(chosen, load);
        CString deviceText, command;
        CGLElement* device = SelectNextDevice(chosen, deviceText, command, load, rule->m_bUseMethod, method);
        auto restore = [&] {
            load->SetBarcode(savedBarcode);
            load->SetDestination(savedDestination);
        };
        if (!device) {
            restore();
            continue;
        }
        m_strCommand = command;
        m_pActionList = chosen;
        m_pSelectedNextDevice = device;
        if (device != this) {
            // The space is asked for while the trial values are still on the load; restoring first
            // could give the answer for a different destination.
            const float space = device->GetEntrySpace(this, load);
            restore();
            return space;
        }
        if (command != "NO_OPERATION") {
            restore();
            // The point itself takes the load, so the reported space must exceed its length to
            // pass the strict comparison: a length of 0.8 reports 10.8.
            return load->GetLength() + 10.0f;
        }
        // Nothing to take: the actions run at once and the sender keeps the load.
        AcceptLoad(load);
        return 0.0f;
    }
    return 0.0f;
}

float CGLIntelligentPoint::EvaluateBackward(CGLElement* sender, CGLElement* load) {
    if (!sender || !load) return 0.0f;
    float outside = 0.0f;
    if (CheckExecUpdate(kArrivedBox, sender, load, &outside)) return outside;
    if (CheckUpdateEvent(kArrivedBox, sender, load)) return 0.0f;
    // No rules apply on the way back. Clearing the list keeps the actions of an earlier forward
    // decision from running on a returning load.
    m_pActionList = nullptr;
    return m_pSelectedPreviousDevice ? m_pSelectedPreviousDevice->GetFreeSpaceFromTail(sender, load) : 0.0f;
}

bool CGLIntelligentPoint::TestCondition(const CString& destination, const CString& barcode, CObList* ifList,
                                        CGLElement* load) {
    // The conditions are joined by "and": the first that fails ends the test. A missing or empty
    // list holds, so such a rule takes its then-list.
    if (!ifList) return true;
    for (CObject* o : *ifList) {
        const Term* term = TermAt(o);
        if (term->m_nKind == Term::kLoadCondition) {
            const CString& name = term->m_strName;
            if (name == "BARCODE" || name == "DEST") {
                const CString& text = name == "BARCODE" ? barcode : destination;
                bool holds = false;
                if (term->m_strOperator == "==") holds = text == term->m_strValue;
                else if (term->m_strOperator == "RegularExpression") holds = MatchPattern(text, term->m_strValue);
                // Text conditions know two operators, and with a different one the condition
                // counts as not met.
                if (!holds) return false;
            } else if (name == "childcount") {
                // Without a load the count is taken as 0 and still compared, so a condition such
                // as childcount == 0 holds.
                const int count = load ? load->GetLoadCount() : 0;
                if (!CompareInt(term->m_strOperator, count, RuleTextToInt(term->m_strValue.c_str()))) return false;
            } else {
                // Counter numbers start at 1 and 0 means that the name is no counter, which fails
                // the condition. Counter3 is read from index 2.
                const int number = term->GetCounterNumber();
                if (number == 0) return false;
                if (!CompareInt(term->m_strOperator, m_nCounter[number - 1], RuleTextToInt(term->m_strValue.c_str())))
                    return false;
            }
        } else if (term->m_nKind == Term::kDeviceCondition) {
            void* found = nullptr;
            // A reference device that is not linked fails the condition, in contrast to
            // ExecuteActions, which merely skips such a term.
            if (!m_mapNamed2.Lookup(term->m_strReferenceDevice, found) || !found) return false;
            auto* device = static_cast<CGLElement*>(found);
            CMessageValue value;
            device->GetValueByName(term->m_strName, value);
            if (!CompareValue(term->m_strOperator, value, term->m_nValueType, term->m_strValue)) return false;
            // Testing has an effect here: when the condition holds for a simulated warehouse, a
            // storage slot is assigned to the load at once. Calling the test more often than
            // needed is therefore not harmless.
            if (load && device->IsKindOf(RUNTIME_CLASS(CGLAutoWareHouseSIM)))
                static_cast<CGLAutoWareHouseSIM*>(device)->AssignStorageSlot(load);
        }
    }
    return true;
}

CGLElement* CGLIntelligentPoint::SelectNextDevice(CObList* termList, CString& deviceText, CString& command,
                                                  CGLElement* load, int /*useMethod*/, const CString& method) {
    if (!termList || !load) return nullptr;
    // The candidates in connection order.
    std::vector<CGLElement*> candidates;
    candidates.reserve(size_t(m_NextDeviceMap.GetOrderCount()));
    for (POSITION p = m_NextDeviceMap.GetHeadValuePosition(); p;)
        candidates.push_back(static_cast<CGLElement*>(m_NextDeviceMap.GetNextValue(p)));
    const int n = int(candidates.size());
    auto lastIndex = [&]() {
        // The position is found by name on each call, so it stays right when connections are added
        // or removed. If the last used device is no longer connected, the result is -1.
        for (int i = 0; i < n; ++i) {
            deviceText = candidates[size_t(i)]->GetName();
            if (deviceText == m_strLastNextDevice) return i;
        }
        return -1;
    };
    auto firstFree = [&](int from, int to) -> CGLElement* {  // [from, to)
        // The upper bound is excluded, and an empty range gives null. Without a free device,
        // deviceText is left with the last name looked at.
        for (int i = from; i < to; ++i) {
            CGLElement* c = candidates[size_t(i)];
            deviceText = c->GetName();
            if (IsFree(c, load)) return c;
        }
        return nullptr;
    };
    for (CObject* o : *termList) {
        const Term* term = TermAt(o);
        // The first next-device term normally decides alone. Only SELECT_DEVICE without a known
        // method lets the loop reach a further one.
        if (term->m_nKind != Term::kNextDevice) continue;
        deviceText = term->m_strNextDevice;
        command = term->m_strCommand;
        const CString& target = term->m_strNextDevice;
        if (target == "THIS") return this;
        if (target == "NO_DEVICE") {
            // The term's own command is overridden. Returning the point, not null, makes
            // EvaluateRules stop at this rule instead of trying the next.
            command = "NO_OPERATION";
            return this;
        }
        if (target == "ANY") {
            // A single connection is returned without asking for room, so the caller reports its
            // real space. With several, none being free gives null and the search moves on to the
            // next rule.
            if (n == 1) return candidates[0];
            return firstFree(0, n);
        }
        if (target != "SELECT_DEVICE") {
            void* found = nullptr;
            // A named target must be a connected next device. Its free space is not tested here;
            // EvaluateRules reports it to the sender.
            return m_NextDeviceMap.Lookup(target, found) ? static_cast<CGLElement*>(found) : nullptr;
        }
        if (method == "CYCLIC_STRICT") {
            if (n == 0) return nullptr;
            const int last = lastIndex();
            // With A, B and C connected, last A gives B, last C wraps round to A, and an unknown
            // last device also gives A.
            CGLElement* considered = (last >= 0 && last < n - 1) ? candidates[size_t(last + 1)] : candidates[0];
            deviceText = considered->GetName();
            // A full device is not passed over: the answer is null and the turn stays with it,
            // because the last used device does not change.
            return IsFree(considered, load) ? considered : nullptr;
        }
        if (method == "CYCLIC_FIRST_FREE") return firstFree(0, n);
        if (method == "CYCLIC_NEXT_FREE") {
            if (n == 0) return nullptr;
            const int last = lastIndex();
            if (last >= 0 && last < n - 1) {
                // With A, B, C and D connected and B used last, C and D are asked first, then A
                // and finally B itself.
                if (CGLElement* c = firstFree(last + 1, n)) return c;
                return firstFree(0, last + 1);
            }
            // Reached when the last used device is the final one or unknown; a single pass from
            // the start then covers all candidates.
            return firstFree(0, n);
        }
        if (method == "LESSER_WORK_COUNT") {
            CGLElement* best = nullptr;
            int fewest = 0;
            for (CGLElement* c : candidates) {
                const int count = c->GetChildList()->GetCount();
                // The <= lets a tie go to the later connection: child counts of 2, 1 and 1 choose
                // the third device. Free space is not considered.
                if (!best || count <= fewest) best = c, fewest = count;
            }
            if (best) deviceText = best->GetName();
            return best;
        }
        // No method (or an unknown one): the next next-device term decides.
    }
    return nullptr;
}

void CGLIntelligentPoint::ApplyLoadRewrite(CObList* termList, CGLElement* load) {
    if (!termList || !load) return;
    for (CObject* o : *termList) {
        const Term* term = TermAt(o);
        // Only barcode and destination are touched, the two values EvaluateRules can put back.
        // Counter and device assignments must wait for ExecuteActions, as a trial run would change
        // them for good.
        if (term->m_nKind != Term::kLoadAssignment) continue;
        if (term->m_strName == "BARCODE") load->SetBarcode(term->m_strValue);
        else if (term->m_strName == "DEST") load->SetDestination(term->m_strValue);
    }
}

bool CGLIntelligentPoint::ExecuteActions(CGLElement* load) {
    if (!m_pActionList) return false;
    // The terms run in list order, so a later assignment to the same counter works on the result
    // of an earlier one.
    for (CObject* o : *m_pActionList) {
        const Term* term = TermAt(o);
        if (term->m_nKind == Term::kLoadAssignment) {
            if (term->m_strName == "BARCODE" || term->m_strName == "DEST") {
                if (!load) continue;
                if (term->m_strName == "BARCODE") load->SetBarcode(term->m_strValue);
                else load->SetDestination(term->m_strValue);
                continue;
            }
            const int number = term->GetCounterNumber();
            if (number == 0) continue;
            // For value type 6 the text is a range from which a number is drawn; otherwise it is
            // read as one integer.
            if (term->m_nValueType == 6) AssignRandomCounter(number - 1, term->m_strOperator, term->m_strValue);
            else ApplyCounterOperation(m_nCounter[number - 1], term->m_strOperator, RuleTextToInt(term->m_strValue.c_str()));
        } else if (term->m_nKind == Term::kDeviceAssignment) {
            void* found = nullptr;
            if (!m_mapNamed2.Lookup(term->m_strTargetDevice, found) || !found) continue;
            auto* device = static_cast<CGLElement*>(found);
            CMessageValue value;
            // The current value is read first because the operator may combine it with the term's
            // text; the result is then written back under the same name.
            device->GetValueByName(term->m_strName, value);
            ApplyValueOperation(term->m_strOperator, value, term->m_nValueType, term->m_strValue);
            device->SetValueByName(term->m_strName, value);
        }
    }
    return true;
}

void CGLIntelligentPoint::ApplyCounterOperation(int& counter, const CString& op, int value) {
    ApplyIntValue(op, counter, value);
}

void CGLIntelligentPoint::AssignRandomCounter(int index, const CString& op, const CString& range) {
    // The index counts from 0 here, whereas counter names count from 1, so the caller subtracts
    // one.
    if (index < 0 || index >= kCounterCount) return;
    const int colon = range.Find(':');
    // The temporary string made by Left lives until the conversion returns, so the pointer into it
    // stays valid for the call.
    const int low = RuleTextToInt(colon < 0 ? range.c_str() : range.Left(colon).c_str());
    const int high = colon < 0 ? 0 : RuleTextToInt(range.c_str() + colon + 1);
    // The draw scaled by the float nearest to 1/32767, in extended precision, truncated.
    const long double scale = static_cast<long double>(3.0518509e-05f);
    const int draw = fw::RunRandom().Next();
    const long double span = static_cast<long double>(high) - static_cast<long double>(low) + 1.0L;
    // Both ends of the range can be drawn. For "2:5" the span is 4: a draw of 0 gives 2, and a
    // draw of 32767 gives just under 1 * 4 + 2, which truncates to 5 and not 6.
    const int value = int(static_cast<long long>(draw * scale * span + static_cast<long double>(low)));
    ApplyCounterOperation(m_nCounter[index], op, value);
}

bool CGLIntelligentPoint::CompareValue(const CString& op, const CMessageValue& value, int valueType,
                                       const CString& valueText) {
    return CompareTypedValue(op, value, valueType, valueText);
}

bool CGLIntelligentPoint::ApplyValueOperation(const CString& op, CMessageValue& value, int valueType,
                                              const CString& valueText) {
    return ApplyTypedValueOperation(op, value, valueType, valueText);
}

// ---- Values --------------------------------------------------------------------------------------

namespace {
CString CounterSchema(int* count) {
    CString schema;
    // Yields "Counter1,INTEGER,Counter2,INTEGER," and so on, with a comma after the last entry
    // too. The names start at 1 to agree with CounterNumberOfName.
    for (int i = 1; i <= CGLIntelligentPoint::kCounterCount; ++i) schema += FormatString("Counter%d,INTEGER,", i);
    if (count) *count = CGLIntelligentPoint::kCounterCount;
    return schema;
}
} // namespace

CString CGLIntelligentPoint::GetReadValueSchema(int* count) { return CounterSchema(count); }
CString CGLIntelligentPoint::GetWriteValueSchema(int* count) { return CounterSchema(count); }

int CGLIntelligentPoint::GetValueByName(CString name, CMessageValue& value) {
    const int number = CounterNumberOfName(name);
    // Only counters are answered here. Another name gives 0 and leaves the caller's value
    // untouched, without asking the base class.
    if (number == 0) return 0;
    value.SetInt(m_nCounter[number - 1]);
    return 1;
}

int CGLIntelligentPoint::SetValueByName(CString name, CMessageValue& value) {
    const int number = CounterNumberOfName(name);
    if (number == 0) return 0;
    m_nCounter[number - 1] = value.GetInt();
    return 1;
}

// ---- Parameters, defaults, drawing ---------------------------------------------------------------

void CGLIntelligentPoint::BuildParameterList(CPtrList* list) {
    CGLElement::BuildParameterList(list);
    // Length and Height are removed although Draw uses them, so this list offers no way to change
    // the size of the drawn cone.
    for (const char* name : {"Length", "Height", "Width", "Power", "Form", "Color2R", "Color2G", "Color2B", "Color3R",
                             "Color3G", "Color3B"})
        RemoveParameter(list, name);
}

void CGLIntelligentPoint::BuildGroupedParameterList(CPtrList* list) {
    AddCommonParameters(list);
    // Entries are removed by name, so the spelling here has to agree with that of the list.
    for (const char* name : {"Dimention", "Power", "Speed", "BarCode", "Form", "Color2", "Color3"})
        RemoveParameter(list, name);
}

float CGLIntelligentPoint::ParseFloat(CString text) { return float(ParseProfileNumber(text)); }

CString CGLIntelligentPoint::FormatFloat(float value) { return FormatProfileFloat(value); }

void CGLIntelligentPoint::SyncDefaultParameters(int write) {
    SyncDefaultSection(
        write, [this](const CString& path) { WriteIniDefaults(kIniSection, path); },
        [this](const CString& path) { ReadIniDefaults(kIniSection, path); });
}

// One function serves both directions, with the flag in the target choosing between writing and
// reading, so the keys written and read cannot drift apart.
void CGLIntelligentPoint::SyncDefaultKeys(const ProfileTarget& target) { ProfileSyncColor1(target, this); }

void CGLIntelligentPoint::WriteIniDefaults(CString section, CString file) { SyncDefaultKeys({section, file, true}); }

void CGLIntelligentPoint::ReadIniDefaults(CString section, CString file) { SyncDefaultKeys({section, file, false}); }

void CGLIntelligentPoint::GetContextMenu(DrawingView* /*view*/, int /*x*/, int /*y*/) {
    ShowElementContextMenu(kIntelligentPointPopup);
}

void CGLIntelligentPoint::Draw(DrawingView* view, int showAll, int solid) {
    if (PushPlacementAndDrawPrologue(this, view, showAll, solid)) {
        // In OpenGL selection mode this name identifies the element in the hit records; in normal
        // rendering the call has no effect.
        glLoadName(GLuint(GetElementNumber()));
        SetGLColor(m_fColor1R, m_fColor1G, m_fColor1B);
        // Comes after the element's own colour, so that the selection colour can replace it.
        ApplySelectionColor();
        DrawCone(m_fLength, m_fHeight, 3, solid);
    }
    // Stands outside the condition because the matrix is pushed even when nothing is drawn; moving
    // it inside would unbalance the matrix stack.
    glPopMatrix();
}

// ---- Record --------------------------------------------------------------------------------------

void CGLIntelligentPoint::SerializeMessages(CArchive& ar) {
    // The order of the four groups is part of the format: the update subscriptions must be read
    // before the reported loads that point to them.
    for (CObList* list : {&m_ReportEventList, &m_UpdateEventList}) {
        if (ar.IsStoring()) {
            ar << int32_t(list->GetCount());
            for (CObject* o : *list) ar.WriteObject(o);
            continue;
        }
        const int32_t count = ReadItemCount(ar, "negative count of report messages", 2);
        for (int32_t i = 0; i < count; ++i)
            if (CMessage* m = ar.ReadObjectOf<CMessage>()) list->AddTail(m);
    }
    for (CMapStringToOb* map : {&m_ReportedLoadMap, &m_ExecUpdateMap}) {
        if (ar.IsStoring()) {
            ar << int32_t(map->GetCount());
            CString key;
            CObject* o = nullptr;
            for (POSITION pos = map->GetStartPosition(); pos;) {
                map->GetNextAssoc(pos, key, o);
                ar << key;
                ar.WriteObject(o);
            }
            continue;
        }
        // An entry takes at least 3 bytes: one for the length of its key and two for the object
        // tag.
        const int32_t count = ReadItemCount(ar, "negative count of report messages", 3);
        for (int32_t i = 0; i < count; ++i) {
            CString key;
            ar >> key;
            CMessage* m = ar.ReadObjectOf<CMessage>();
            if (map == &m_ReportedLoadMap) {
                // A reported load refers to one of the update subscriptions read just before.
                if (m && !m_UpdateEventList.Find(m)) {
                    delete m;
                    CArchive::Throw(CArchiveException::badIndex, "reported load without its subscription");
                }
                // A null message is stored under its key, whereas the two lists above drop nulls.
                map->SetAt(key, m);
                continue;
            }
            // A decision is owned once: a reference to a subscription or to another decision is a
            // damaged record.
            bool shared = m && (m_UpdateEventList.Find(m) || m_ReportEventList.Find(m));
            CString otherKey;
            CObject* other = nullptr;
            for (POSITION pos = map->GetStartPosition(); m && pos && !shared;) {
                map->GetNextAssoc(pos, otherKey, other);
                // The same message under the same key is a harmless repeat and is let through;
                // under a different key it would have two owners.
                shared = other == m && otherKey != key;
            }
            // The message is not deleted before the throw, because the list or map entry that
            // already holds it still owns it.
            if (shared) CArchive::Throw(CArchiveException::badIndex, "a decision read twice");
            CObject* old = nullptr;
            // A repeated key replaces the earlier message. The comparison with m keeps the object
            // that is about to be stored from being deleted.
            if (map->Lookup(key, old) && old != m) delete old;
            map->SetAt(key, m);
        }
    }
}

namespace {

void WriteCounters(CArchive& ar, const int* counters) {
    // The number of counters is not written, so changing kCounterCount would shift every field
    // that follows in existing records.
    for (int i = 0; i < CGLIntelligentPoint::kCounterCount; ++i) ar << int32_t(counters[i]);
}

void ReadCounters(CArchive& ar, int* counters) {
    for (int i = 0; i < CGLIntelligentPoint::kCounterCount; ++i) {
        int32_t v = 0;
        ar >> v;
        counters[i] = v;
    }
}

void ReadStringList(CArchive& ar, CStringList& list) {
    list.RemoveAll();
    const int32_t count = ReadItemCount(ar, "negative count of rule names", 1);
    for (int32_t i = 0; i < count; ++i) {
        CString s;
        ar >> s;
        list.AddTail(s);
    }
}

void WriteStringList(CArchive& ar, const CStringList& list) {
    ar << int32_t(list.GetCount());
    for (const CString& s : list) ar << s;
}

} // namespace

void CGLIntelligentPoint::Serialize(CArchive& ar) {
    WakeUp();
    if (!UsesCurrentRecordLayout(ar)) {
        SerializeLegacy(ar);
        return;
    }
    CGLElement::Serialize(ar);
    if (ar.IsStoring()) {
        m_nVersion = 2;
        ar << int32_t(m_nVersion) << int32_t(m_nNextRuleNumber);
        StoreRulesAndLinks(ar);
        // Selections are saved by name, not as objects, and in the order previous, next, in which
        // the reading branch expects them.
        ar << (m_pSelectedPreviousDevice ? m_pSelectedPreviousDevice->GetName() : CString());
        ar << (m_pSelectedNextDevice ? m_pSelectedNextDevice->GetName() : CString());
        return;
    }
    if (auto* document = RecordDocument(ar)) SetDocument(document);
    int32_t version = 0, nextRule = 0;
    ar >> version >> nextRule;
    m_nNextRuleNumber = nextRule;
    LoadRulesAndDeviceMaps(ar, false);
    ReadReferenceDevices(ar);
    SerializeMessages(ar);
    // Cleared first, so that a record without names, or with a name missing from the maps, leaves
    // no selection.
    m_pSelectedPreviousDevice = m_pSelectedNextDevice = nullptr;
    // The loads waiting for a device are listed again once the whole model is read.
    if (auto* document = RecordDocument(ar)) document->AddPostLoadFixup(this);
    // Records below version 2 end before the two names, and reading on would run into the data of
    // the next element. The lookups need the device maps, which are loaded by now.
    if (version >= 2) {
        CString previous, next;
        ar >> previous >> next;
        void* found = nullptr;
        if (m_PreviousDeviceMap.Lookup(previous, found)) m_pSelectedPreviousDevice = static_cast<CGLElement*>(found);
        found = nullptr;
        if (m_NextDeviceMap.Lookup(next, found)) m_pSelectedNextDevice = static_cast<CGLElement*>(found);
    }
}

void CGLIntelligentPoint::StoreRulesAndLinks(CArchive& ar) {
    // The fields must be written in the order in which LoadRulesAndDeviceMaps,
    // ReadReferenceDevices and SerializeMessages read them; both record layouts share this part.
    WriteCounters(ar, m_nCounter);
    WriteStringList(ar, m_RuleNameList);
    ar << int32_t(m_RuleMap.GetCount());
    ForEachRule(m_RuleMap, [&](const CString& name, CGLIntellPointRule* rule) {
        ar << name;
        ar.WriteObject(rule);
    });
    m_NextDeviceMap.Serialize(ar);
    m_PreviousDeviceMap.Serialize(ar);
    m_mapNamed2.RemoveKey(kUnknownLink);
    WriteNamedElementMap(ar, m_mapNamed2);
    SerializeMessages(ar);
}

void CGLIntelligentPoint::LoadRulesAndDeviceMaps(CArchive& ar, bool inlineRules) {
    ReadCounters(ar, m_nCounter);
    ReadStringList(ar, m_RuleNameList);
    // DeleteRules would also empty the name list that was read on the line above, so the variant
    // that saves the names is needed.
    DeleteRulesKeepNames();
    const int32_t count = ReadItemCount(ar, "negative count of rules", 2);
    for (int32_t i = 0; i < count; ++i) {
        CString name;
        ar >> name;
        CGLIntellPointRule* rule = nullptr;
        if (!inlineRules) {
            rule = ar.ReadObjectOf<CGLIntellPointRule>();
        } else {
            // Inline rules stand in the record without an object tag, so the rule is created here.
            // The smart pointer frees it if reading throws.
            auto inlineRule = std::make_unique<CGLIntellPointRule>();
            inlineRule->SerializeLegacy(ar, 1);
            rule = inlineRule.release();
        }
        StoreReadRule(name, rule);
    }
    m_NextDeviceMap.Serialize(ar);
    m_PreviousDeviceMap.Serialize(ar);
}

void CGLIntelligentPoint::DeleteRulesKeepNames() {
    CStringList names;
    // The names are copied aside and put back in the same order, since DeleteRules clears the list
    // together with the map.
    names.AddTail(m_RuleNameList);
    DeleteRules();
    m_RuleNameList.AddTail(names);
}

void CGLIntelligentPoint::StoreReadRule(const CString& name, CGLIntellPointRule* rule) {
    void* old = nullptr;
    if (m_RuleMap.Lookup(name, old)) delete static_cast<CGLIntellPointRule*>(old);
    // Unlike AddRule, this leaves the name list alone, as it comes from the record. A null rule
    // must remove the entry, whose old rule has just been deleted.
    if (rule) m_RuleMap.SetAt(name, rule);
    else m_RuleMap.RemoveKey(name);
}

void CGLIntelligentPoint::ReadReferenceDevices(CArchive& ar) {
    const int32_t count = ReadItemCount(ar, "negative count of reference devices", 3);
    for (int32_t i = 0; i < count; ++i) {
        CString key;
        ar >> key;
        CGLElement* element = ar.ReadObjectOf<CGLElement>();
        // A null reference is skipped but has already been consumed, so the entries after it are
        // still read at the right place.
        if (!element) continue;
        m_mapNamed2.SetAt(key, element);
        // The element is told about the point as well, so the link is known from both ends.
        element->AddNamedLink2(this);
    }
}

void CGLIntelligentPoint::SerializeLegacy(CArchive& ar) {
    if (ar.IsStoring()) {
        CGLElement::Serialize(ar);
        ar << int32_t(m_nNextRuleNumber);
        StoreRulesAndLinks(ar);
        return;
    }
    const unsigned schema = ar.GetObjectSchema();
    // Older records lack some fields, and Init gives these their starting values before the
    // reading begins.
    Init();
    if (auto* document = RecordDocument(ar)) SetDocument(document);
    // The base part stands first from schema 5 on and last before that. A schema 3 record thus
    // holds the rule number, counters, names, rules as objects and device maps, then the base
    // part, with neither reference devices nor messages.
    if (schema > 4) CGLElement::Serialize(ar);
    int32_t nextRule = 0;
    ar >> nextRule;
    m_nNextRuleNumber = nextRule;
    LoadRulesAndDeviceMaps(ar, schema <= 2);
    if (schema > 3) ReadReferenceDevices(ar);
    if (schema > 5) SerializeMessages(ar);
    if (schema <= 4) CGLElement::Serialize(ar);
}
