// Construction, initial values, destruction, the feeder lists, undo snapshots, copy records and the
// small answers of the left/right merge conveyor.
#include "devices/conveyors/merges/GLLRMergeConveyer.h"

#include <cstdlib>

#include "core/ElementLoadTracker.h"
#include "core/ElementRoutines.h"
#include "core/InstanceCounters.h"
#include "core/ModelCheck.h"
#include "core/doc/AddDeviceTable.h"
#include "core/doc/KorvexDoc.h"
#include "devices/conveyors/ConveyorBodyDefaults.h"
#include "devices/conveyors/ConveyorCommon.h"
#include "devices/conveyors/ConveyorLoadLists.h"
#include "devices/conveyors/merges/MergeFeederLists.h"
#include "fw/String.h"
#include "fw/ui/UiHost.h"

// Sets up a merge conveyor, records which devices feed it and answers for its loads when they are
// counted, undone or removed. Feeders are kept in three lists, indexed 0 to 2, beside single link
// pointers, so taking a feeder off has to deal with both. Loads lie on four lists, for the right
// line, the left line, the trunk and a second branch, while m_listArrivalOrder holds a queue
// position in addition. Snapshots and connection records reach the feeder lists through
// FeederLists, whose order ties saving to restoring.
KX_IMPLEMENT_SERIAL(CGLLRMergeConveyer, CGLElement, VERSIONABLE_SCHEMA | 1)

// The Device menu's left/right merge, placed by a click.
static const AddDeviceOperation kAddLRMerge(33204, [](const AddDevicePlacement& p) -> CGLElement* {
    return new CGLLRMergeConveyer(p.x, p.y, p.z, p.name, p.number, p.document);
});

// ---- Construction ---------------------------------------------------------------------------------

// Read from a file, a library or the clipboard: the defaults (the settings file's included) stand
// for what an older record does not hold.
CGLLRMergeConveyer::CGLLRMergeConveyer() { CGLLRMergeConveyer::Init(); }

CGLLRMergeConveyer::CGLLRMergeConveyer(float x, float y, float z, CString name, int number, CKorvexDoc* document) {
    // Init must run first: it overwrites the body values with defaults, and the entry spaces below
    // are taken from the width it leaves.
    CGLLRMergeConveyer::Init();
    SetPosition(x, y, z);
    m_nNumber = number;
    m_fEntrySpace = m_fWidth;
    m_fLeftEntrySpace = m_fWidth;
    m_strName = name;
    // SetBuiltInDefaults does not set this angle; a device built here gets it after the settings
    // have been read.
    m_fMergePointRotationAngle = 90.0f;
    m_pDocument = document;
}

void CGLLRMergeConveyer::SetBuiltInDefaults() {
    // The shared body defaults come first so that the lines below can replace what differs for
    // this conveyor.
    SetConveyorBodyDefaults(*this, 2.0f);
    m_nForm = 0;
    m_fFloatMember = 1.0f;  // the delay time

    m_nRecordVersion = kRecordVersion;
    m_nConveyerForm = 0;
    m_bInputRotation = m_bBranchInputRotation = 0;
    m_fInputRotationAngle = m_fBranchInputRotationAngle = 0.0f;
    m_fLStopPosition = m_fRStopPosition = 0.0f;
    m_fRSensorPosition = m_fLSensorPosition = -0.2f;
    m_fReserved = 0.0f;
    m_bMergePointRotation = 0;
    m_bLegs = 1;
    // The length follows from the start and end parts: OnParametersLoaded adds them, here 1.0 +
    // 1.0 = 2.0.
    m_fTrunkLength = m_fStartLength = m_fEndLength = 1.0f;
    m_fBranchAngle = 90.0f;
    m_nMergePriority = 0;
    m_nForm2 = m_nForm3 = 0;
    m_fRDelayTimer = m_fLDelayTimer = 0.0f;
    m_bDelay = 0;
    m_nSectionCapacity = 0;
    m_bSectionMode = 0;
    m_fGap = 0.03f;
    m_nReserved2 = 0;
    m_nQueriedPort = 0;
}

int CGLLRMergeConveyer::Init() {
    WakeUp();
    // The built-in values go in first and the stored defaults are laid over them afterwards, so a
    // value the settings lack still has a defined start.
    SetBuiltInDefaults();
    UpdateMergeGeometry();
    // Holding Ctrl skips the stored defaults and leaves the built-in ones. The class name before
    // the call fixes which version runs, which matters because both constructors come through
    // here.
    if (!GetUiHost().IsCtrlHeld()) CGLLRMergeConveyer::SyncDefaultParameters(0);
    return 0;
}

CGLElement* CGLLRMergeConveyer::CreateInstance() {
    // Without a document the destructor releases neither feeders nor loads, and the name is set
    // only after construction.
    auto* e = new CGLLRMergeConveyer(0.0f, 0.0f, 0.0f, "", 0, nullptr);
    NameNewElementInstance(e, "LRMERGE_CONVEYER_");
    return e;
}

void CGLLRMergeConveyer::Copy(CGLElement* target) {
    CGLElement::Copy(target);
    // A target of another class receives only what the base copies. The feeder lists and loads are
    // not handed over here.
    auto* t = DynamicDownCast<CGLLRMergeConveyer>(target);
    if (!t) return;
    t->ChangeSpeed(GetCurrentSpeed());
    t->SetConveyerForm(m_nConveyerForm);
    t->SetLegs(m_bLegs);
}

void CGLLRMergeConveyer::OnParametersLoaded() {
    // The total is derived, so a length read from a record is overwritten: parts of 1.5 and 1.0
    // give 2.5. It must be set before the geometry is updated.
    m_fLength = m_fStartLength + m_fEndLength;
    UpdateMergeGeometry();
}

CGLLRMergeConveyer::~CGLLRMergeConveyer() {
    DeleteMessages(m_lstReportEvents);
    DeleteMessages(m_lstMessages2);
    // Feeders and loads are detached only while the document lives on; when it is closing, just
    // the lists are emptied below.
    if (m_pDocument && !m_pDocument->IsClosing()) {
        // Each list travels with its own index, so the helper can tell which line a feeder
        // belonged to.
        ReleaseFeedersOf(*this, m_pDocument->GetModelList(),
                         {{&m_listFeeders[0], 0}, {&m_listFeeders[1], 1}, {&m_listFeeders[2], 2}});
        // The loads go with the device.
        m_listArrivalOrder.RemoveAll();
        // The arrival order is emptied beforehand, so it holds no pointer to a load that is
        // removed here.
        RemoveLoadsWithDevice(m_pDocument,
                              {&m_lstChildren, &m_lstChildren2, &m_lstChildren3, &m_listSecondBranchLoads});
    }
    // Emptying the lists drops pointers only; the feeding devices themselves live on.
    for (CObList& list : m_listFeeders) list.RemoveAll();
    m_listArrivalOrder.RemoveAll();
    m_listSecondBranchLoads.RemoveAll();
}

// ---- Small answers --------------------------------------------------------------------------------

int CGLLRMergeConveyer::GetLoadCount() {
    // The arrival order is left out because it queues loads that also lie on a line, and adding it
    // would count them twice. The second branch's loads do not enter the sum either.
    return m_lstChildren.GetCount() + m_lstChildren2.GetCount() + m_lstChildren3.GetCount();
}

float CGLLRMergeConveyer::GetLoadPosition(CGLElement* load) {
    if (!load) return m_fLength;
    // Only the first load of m_lstChildren gets its remaining distance: with a length of 2 and x
    // at 0.5 the answer is 1.5. Other loads on a filled list get the full length, as does null,
    // while with an empty list the distance is computed for whatever load is asked about.
    if (m_lstChildren.IsEmpty() || load == m_lstChildren.GetHead()) return m_fLength - load->GetX();
    return m_fLength;
}

bool CGLLRMergeConveyer::GetEntryInfo(int* a, int* b) {
    *a = 1;
    *b = 0;
    return true;
}

int CGLLRMergeConveyer::IsFeedingDevice(CGLElement* element) {
    // Only the first list counts; a device feeding through list 1 or 2 gets 0.
    return element && m_listFeeders[0].Find(element) ? 1 : 0;
}

// ---- Feeders --------------------------------------------------------------------------------------

void CGLLRMergeConveyer::AddPreviousDevice(CGLElement* element, int kind, int side) {
    // The kind is used directly as the list index, so it has to be checked before the access
    // below. A side other than 1 is ignored.
    if (!element || kind < 0 || kind > 2 || side != 1) return;
    // A device is listed once per kind; adding it again changes nothing, not even
    // m_pPreviousBranchDevice.
    if (m_listFeeders[kind].Find(element)) return;
    m_listFeeders[kind].AddTail(element);
    m_pPreviousBranchDevice = element;
}

void CGLLRMergeConveyer::SetPreviousBranchDevice(CGLElement* element) {
    m_pPreviousBranchDevice = element;
    // The device is now held by the pointer, so it is taken off list 1. The loop runs until
    // RemoveValue finds no further entry, which also clears duplicates.
    while (m_listFeeders[1].RemoveValue(element)) {}
}

void CGLLRMergeConveyer::SetPreviousBranchDevice2(CGLElement* element) {
    m_pPreviousBranchDevice2 = element;
    while (m_listFeeders[2].RemoveValue(element)) {}
}

BOOL CGLLRMergeConveyer::RemoveMergeDevice(CGLElement* element) {
    // The base's answer is dropped on purpose of the result: the return value tells only whether
    // list 0 held the element.
    CGLElement::RemovePreviousDevice(element);
    int listed = 0;
    while (m_listFeeders[0].RemoveValue(element)) listed = 1;
    return listed;
}

BOOL CGLLRMergeConveyer::RemovePreviousDevice(CGLElement* element) {
    // When the base reports that it removed the link, the search ends and list 0 is not looked at.
    if (CGLElement::RemovePreviousDevice(element)) return 1;
    return RemoveMergeDevice(element);
}

int CGLLRMergeConveyer::RemoveFeeder1(CGLElement* element) {
    // Clearing the pointer does not count in the answer: a device held by the pointer but not by
    // list 1 still gives 0. RemoveFeeder2 works the same way for list 2.
    if (m_pPreviousBranchDevice == element) m_pPreviousBranchDevice = nullptr;
    int listed = 0;
    while (m_listFeeders[1].RemoveValue(element)) listed = 1;
    return listed;
}

int CGLLRMergeConveyer::RemoveFeeder2(CGLElement* element) {
    if (m_pPreviousBranchDevice2 == element) m_pPreviousBranchDevice2 = nullptr;
    int listed = 0;
    while (m_listFeeders[2].RemoveValue(element)) listed = 1;
    return listed;
}

BOOL CGLLRMergeConveyer::RemovePreviousBranchDevice(CGLElement* element) {
    // The base is asked first, and its success ends the call before list 1 is searched.
    if (CGLElement::RemovePreviousBranchDevice(element)) return 1;
    return RemoveFeeder1(element);
}

BOOL CGLLRMergeConveyer::RemovePreviousBranchDevice2(CGLElement* element) {
    if (CGLElement::RemovePreviousBranchDevice2(element)) return 1;
    return RemoveFeeder2(element);
}

BOOL CGLLRMergeConveyer::DisconnectPreviousDevices(CGLElement* element) {
    const BOOL base = CGLElement::DisconnectPreviousDevices(element);
    // The other element feeds none of the three lines any more.
    CObList feeders;
    // A joined copy of the three lists is handed over, so the callback can take entries out of the
    // real lists without disturbing the walk over the feeders.
    for (CObList& list : m_listFeeders) feeders.AddTail(list);
    const bool matched =
        DisconnectListedFeeders(*this, m_pDocument, feeders, element, [this](CGLElement* feeder) {
            // A device may stand on more than one list, so a matched feeder is cleared from all
            // three and from both branch pointers.
            for (CObList& list : m_listFeeders)
                while (list.RemoveValue(feeder)) {}
            if (m_pPreviousBranchDevice == feeder) m_pPreviousBranchDevice = nullptr;
            if (m_pPreviousBranchDevice2 == feeder) m_pPreviousBranchDevice2 = nullptr;
        });
    // A match among the listed feeders is a success even if the base found nothing; otherwise the
    // base's answer stands.
    return matched ? TRUE : base;
}

void CGLLRMergeConveyer::ShowConnectionHighlights(BOOL on) {
    CGLElement::ShowConnectionHighlights(on);
    // This follows the base call, so listed feeders end up with code 3 whatever colour the base
    // gave them, or 0 when switched off.
    for (CObList& list : m_listFeeders)
        for (CObject* o : list) static_cast<CGLElement*>(o)->SetHighlightColor(on ? 3 : 0);
}

// ---- References, selection, snapshots and copies --------------------------------------------------

void CGLLRMergeConveyer::RemoveReference(CGLElement* element) {
    for (CObList* list : {&m_lstChildren, &m_lstChildren2, &m_lstChildren3, &m_listArrivalOrder})
        while (list->RemoveValue(element)) {}
    CGLElement::RemoveReference(element);
}

void CGLLRMergeConveyer::DropDeletedReferences(const CElementLoadTracker& tracker) {
    CGLElement::DropDeletedReferences(tracker);
    DropDestroyedFrom(tracker, {&m_listSecondBranchLoads, &m_listArrivalOrder, &m_listFeeders[0],
                                &m_listFeeders[1], &m_listFeeders[2]});
}

void CGLLRMergeConveyer::SelectHeldObjects() {
    CGLElement::SelectHeldObjects();
    SelectLoadsOf(m_pDocument, {&m_lstChildren3, &m_listSecondBranchLoads});
}

// This type has room for the feeder lists; FillSnapshot and RestoreFeedersFromSnapshot test for it
// and handle only the base links for any other type.
CElementSnapshot* CGLLRMergeConveyer::CreateSnapshot() { return new CMergeFeedersSnapshot; }

void CGLLRMergeConveyer::FillSnapshot(CElementSnapshot* snapshot) {
    CGLElement::FillSnapshot(snapshot);
    if (auto* s = dynamic_cast<CMergeFeedersSnapshot*>(snapshot)) s->TakeFeeders(FeederLists());
}

void CGLLRMergeConveyer::RestoreFeedersFromSnapshot(CElementSnapshot* snapshot) {
    RestoreLinksFromSnapshot(snapshot);
    if (auto* s = dynamic_cast<CMergeFeedersSnapshot*>(snapshot)) s->GiveFeeders(FeederLists());
}

void CGLLRMergeConveyer::RestoreSnapshot(CElementSnapshot* snapshot) {
    ExchangeFeederSnapshot(*this, snapshot);
}

CConnectionInfo* CGLLRMergeConveyer::GetConnectionInfo() {
    // The record is created on first use with the merge type, which is what the static_casts in
    // MaskExternalConnections and FilteredList rely on.
    if (!m_pConnectionInfo) m_pConnectionInfo = new CMergeFeedersConnectionInfo;
    return m_pConnectionInfo;
}

void CGLLRMergeConveyer::MaskExternalConnections(CObList* subset) {
    CGLElement::MaskExternalConnections(subset);
    auto* info = static_cast<CMergeFeedersConnectionInfo*>(GetConnectionInfo());
    info->KeepInside(FeederLists(), m_listArrivalOrder, *subset);
}

MergeFeederListSet CGLLRMergeConveyer::FeederLists() {
    // TakeFeeders and GiveFeeders both receive the lists in this order; a change in one place only
    // would bring feeders back on the wrong line.
    return {&m_listFeeders[0], &m_listFeeders[1], &m_listFeeders[2]};
}

CObList* CGLLRMergeConveyer::FilteredList(int which) {
    // Null means there is no filtered list to use: either the mask bit is off or no record has
    // been created yet.
    if (!(m_nWriteMask & 0x200) || !m_pConnectionInfo) return nullptr;
    return static_cast<CMergeFeedersConnectionInfo*>(m_pConnectionInfo)->List(which);
}

// ---- Where a load sits, for undo ------------------------------------------------------------------

BOOL CGLLRMergeConveyer::GetConnectionKind(CGLElement* child, int* owner, int* kind, int* index, int* subIndex,
                                           double* value, CElementSnapshot* snapshot) {
    // A load on more than one of the lists counts on the first of them here.
    return AnswerLoadPlace(*this, child,
                           {{&m_lstChildren2, kUndoLeft},
                            {&m_lstChildren, kUndoRight},
                            {&m_lstChildren3, kUndoTrunk},
                            {&m_listSecondBranchLoads, kUndoSecondBranch}},
                           m_listArrivalOrder, kUndoQueued, owner, kind, index, subIndex, value, snapshot);
}

BOOL CGLLRMergeConveyer::NotifyConnection(CGLElement* child, int owner, int kind, int index, int subIndex,
                                          double value, CElementSnapshot* snapshot) {
    // Owner 0 marks a place on the base's lists and 1 a place on this class's; any other value is
    // refused.
    if (owner == 0) return CGLElement::NotifyConnection(child, owner, kind, index, subIndex, value, snapshot);
    if (owner != 1) return 0;
    // The kind is a set of bits, tested in this order with the first hit deciding the line. Trunk
    // together with queued puts the load back on m_lstChildren3 at index and into the arrival
    // order at subIndex. Without a line bit the list passed on is null.
    CObList* line = (kind & kUndoSecondBranch) ? &m_listSecondBranchLoads
                    : (kind & kUndoRight)      ? &m_lstChildren
                    : (kind & kUndoLeft)       ? &m_lstChildren2
                    : (kind & kUndoTrunk)      ? &m_lstChildren3
                                               : nullptr;
    return PutLoadBack(child, line, index, (kind & kUndoQueued) ? &m_listArrivalOrder : nullptr, subIndex);
}

// ---- Text and number helpers ----------------------------------------------------------------------

double CGLLRMergeConveyer::ParseFloat(CString text) { return std::atof(text); }

// The format gives six decimals, so 1.5 becomes 1.500000; the minus sign has no effect without a
// field width.
CString CGLLRMergeConveyer::FormatFloat(float value) { return FormatString("%-f", double(value)); }
