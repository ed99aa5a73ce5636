// Construction, modes, the settings check, destruction, the side feeders, snapshots and copies of
// the section conveyor.
#include "devices/conveyors/sections/GLSectionConveyer.h"

#include <cstdlib>

#include "core/ConnectionInfo.h"
#include "core/ElementLoadTracker.h"
#include "core/ElementRoutines.h"
#include "core/ElementSnapshot.h"
#include "core/ElementUtil.h"
#include "core/ModelCheck.h"
#include "core/doc/KorvexDoc.h"
#include "devices/conveyors/ConveyorBodyDefaults.h"
#include "devices/conveyors/ConveyorCommon.h"
#include "devices/conveyors/ConveyorLoadLists.h"
#include "fw/ui/UiHost.h"

// Keeps a section conveyor's settings, links and feeder lists in step with its form code. The
// constructor binds one mode object per form and Init fills in the defaults. ApplyMode then points
// m_pMode at the object for m_nForm, and that object passes drawing, stepping, acceptance and
// entry-space calls to the section's operations for that form. The two side-feeder lists are the
// state most of the remaining code shares: the settings check, link removal, the destructor, undo
// snapshots and copy records all work on them. After a change of form, ApplyMode has to run before
// the mode object and the side entry counts match it.
KX_IMPLEMENT_SERIAL(CGLSectionConveyer, CGLElement, VERSIONABLE_SCHEMA | 1)

namespace {

// The undo snapshot: the common part and copies of both side-feeder lists.
class CSectionConveyerSnapshot : public CElementSnapshot {
public:
    CObList m_lstSideFeeders[2] = {CObList{10}, CObList{10}};

    // The lists hold plain pointers to elements owned elsewhere, so emptying them deletes no
    // feeder.
    ~CSectionConveyerSnapshot() override {
        for (CObList& list : m_lstSideFeeders) list.RemoveAll();
    }
    void CopyFrom(const CElementSnapshot& other) override {
        CElementSnapshot::CopyFrom(other);
        // A snapshot of another class supplies just the common part; the feeder lists here then
        // stay as they were.
        if (auto* o = dynamic_cast<const CSectionConveyerSnapshot*>(&other))
            for (int i = 0; i < 2; ++i) {
                // AddTail appends, so without emptying the list first a second copy would leave
                // the earlier feeders in front of the new ones.
                m_lstSideFeeders[i].RemoveAll();
                m_lstSideFeeders[i].AddTail(const_cast<CObList&>(o->m_lstSideFeeders[i]));
            }
    }
    // Once an element is forgotten, a later restore cannot bring back a pointer to it. Removal
    // repeats until no match is left, so duplicates go too.
    void RemoveReferencesTo(CGLElement* element) override {
        CElementSnapshot::RemoveReferencesTo(element);
        for (CObList& list : m_lstSideFeeders)
            while (list.RemoveValue(element)) {}
    }
    // Adds the feeders to what the common part has already collected, skipping elements already in
    // the list. The result says whether the list holds anything at the end, which includes entries
    // the caller put there beforehand.
    bool CollectReferencedElements(CObList& list) override {
        CElementSnapshot::CollectReferencedElements(list);
        for (CObList& feeders : m_lstSideFeeders)
            for (CObject* o : feeders)
                if (!list.Find(o)) list.AddTail(o);
        return !list.IsEmpty();
    }
};

// The copy record: the side feeders of each side that belong to the copied set.
class CSectionConveyerConnectionInfo : public CConnectionInfo {
public:
    ~CSectionConveyerConnectionInfo() override {
        for (CObList& list : m_lstSideFeeders) list.RemoveAll();
    }
    // Filled by MaskExternalConnections and handed out by FilteredSideFeeders; index 0 matches
    // m_listSideFeeders1 and index 1 matches m_listSideFeeders2.
    CObList m_lstSideFeeders[2] = {CObList{10}, CObList{10}};
};

// The cast is unchecked, so the lists passed through here must hold nothing but CGLElement
// objects.
CGLElement* AsElement(CObject* o) { return static_cast<CGLElement*>(o); }

} // namespace

// ---- Mode objects ---------------------------------------------------------------------------------

void CSectionConveyerMode::ShowContextMenu() {
    // The four merge forms, codes 2 to 5, share one menu; the crossings and the branches share the
    // other through the default case.
    switch (m_nNumber) {
    case CGLSectionConveyer::kRightMerge:
    case CGLSectionConveyer::kLeftMerge:
    case CGLSectionConveyer::kLeftRightMerge:
    case CGLSectionConveyer::kTripleMerge: m_pOwner->ShowMergeContextMenu(); break;
    default: m_pOwner->ShowBranchContextMenu(); break;
    }
}

void CSectionConveyerMode::Draw(DrawingView* view, int drawFlag, int solid) {
    // Stored before the dispatch, so an operation that looks at the mode object during the call
    // finds the arguments of this call.
    m_pView = view, m_nDrawFlag = drawFlag, m_nSolid = solid;
    CGLSectionConveyer& o = *m_pOwner;
    switch (m_nNumber) {
    case CGLSectionConveyer::kCross1: o.DrawCross1(view, drawFlag, solid); break;
    case CGLSectionConveyer::kCross2: o.DrawCross2(view, drawFlag, solid); break;
    case CGLSectionConveyer::kRightMerge: o.DrawRightMerge(view, drawFlag, solid); break;
    case CGLSectionConveyer::kLeftMerge: o.DrawLeftMerge(view, drawFlag, solid); break;
    case CGLSectionConveyer::kLeftRightMerge: o.DrawLeftRightMerge(view, drawFlag, solid); break;
    case CGLSectionConveyer::kTripleMerge: o.DrawTripleMerge(view, drawFlag, solid); break;
    case CGLSectionConveyer::kLeftBranch: o.DrawLeftBranch(view, drawFlag, solid); break;
    case CGLSectionConveyer::kRightBranch: o.DrawRightBranch(view, drawFlag, solid); break;
    // The constructor binds numbers 0 to 8 and the cases above take 0 to 7, so the default stands
    // for kTBranch. A new form code needs its own case in each of these switches, or it would
    // behave as a T branch.
    default: o.DrawTBranch(view, drawFlag, solid); break;
    }
}

void CSectionConveyerMode::Step(float dt, BOOL logFlag) {
    m_fDt = dt, m_bLogFlag = logFlag;
    CGLSectionConveyer& o = *m_pOwner;
    switch (m_nNumber) {
    case CGLSectionConveyer::kCross1: o.StepCross1(dt, logFlag); break;
    case CGLSectionConveyer::kCross2: o.StepCross2(dt, logFlag); break;
    case CGLSectionConveyer::kRightMerge: o.StepRightMerge(dt, logFlag); break;
    case CGLSectionConveyer::kLeftMerge: o.StepLeftMerge(dt, logFlag); break;
    case CGLSectionConveyer::kLeftRightMerge: o.StepLeftRightMerge(dt, logFlag); break;
    case CGLSectionConveyer::kTripleMerge: o.StepTripleMerge(dt, logFlag); break;
    case CGLSectionConveyer::kLeftBranch: o.StepLeftBranch(dt, logFlag); break;
    case CGLSectionConveyer::kRightBranch: o.StepRightBranch(dt, logFlag); break;
    default: o.StepTBranch(dt, logFlag); break;
    }
}

void CSectionConveyerMode::Accept(CGLElement* load) {
    m_pLoad = load;
    CGLSectionConveyer& o = *m_pOwner;
    switch (m_nNumber) {
    case CGLSectionConveyer::kCross1: o.AcceptCross1(load); break;
    case CGLSectionConveyer::kCross2: o.AcceptCross2(load); break;
    case CGLSectionConveyer::kRightMerge: o.AcceptRightMerge(load); break;
    case CGLSectionConveyer::kLeftMerge: o.AcceptLeftMerge(load); break;
    case CGLSectionConveyer::kLeftRightMerge: o.AcceptLeftRightMerge(load); break;
    case CGLSectionConveyer::kTripleMerge: o.AcceptTripleMerge(load); break;
    case CGLSectionConveyer::kLeftBranch: o.AcceptLeftBranch(load); break;
    case CGLSectionConveyer::kRightBranch: o.AcceptRightBranch(load); break;
    default: o.AcceptTBranch(load); break;
    }
}

// Nothing is returned here: the operation that runs leaves its answer in the section's
// m_fEntrySpaceAnswer, to be read after the call.
void CSectionConveyerMode::EntrySpace(CGLElement* sender, CGLElement* load) {
    m_pSender = sender, m_pLoad = load;
    CGLSectionConveyer& o = *m_pOwner;
    switch (m_nNumber) {
    case CGLSectionConveyer::kCross1: o.EntrySpaceCross1(sender, load); break;
    case CGLSectionConveyer::kCross2: o.EntrySpaceCross2(sender, load); break;
    case CGLSectionConveyer::kRightMerge: o.EntrySpaceRightMerge(sender, load); break;
    case CGLSectionConveyer::kLeftMerge: o.EntrySpaceLeftMerge(sender, load); break;
    case CGLSectionConveyer::kLeftRightMerge: o.EntrySpaceLeftRightMerge(sender, load); break;
    case CGLSectionConveyer::kTripleMerge: o.EntrySpaceTripleMerge(sender, load); break;
    case CGLSectionConveyer::kLeftBranch: o.EntrySpaceLeftBranch(sender, load); break;
    case CGLSectionConveyer::kRightBranch: o.EntrySpaceRightBranch(sender, load); break;
    default: o.EntrySpaceTBranch(sender, load); break;
    }
}

// ---- Construction ---------------------------------------------------------------------------------

CGLSectionConveyer::CGLSectionConveyer() {
    // Each object's number equals its index, which ApplyMode relies on when it picks
    // m_modes[m_nForm].
    for (int i = 0; i < kModeCount; ++i) m_modes[i].Bind(this, i);
    // The qualified name makes plain that an override of Init in a derived class does not run from
    // here, as that part of the object is not constructed yet.
    CGLSectionConveyer::Init();
}

void CGLSectionConveyer::SetBuiltInDefaults() {
    SetConveyorBodyDefaults(*this, 1.0f);
    SetColor3(0.4f, 0.9f, 0.4f);
    m_nForm = kCross1;
    m_fFloatMember = 1.0f;  // the turn delay time

    m_bLegs = 1;
    m_nVersion = kRecordVersion;
    m_nDrawStyle = 0;
    m_nBeltType = 0;
    m_bDelay = 0;
    m_fDelayTimer = 0.0f;
    m_Timer.Stop();
    m_Timer.ClearLimit();
    m_fGap = 0.03f;
    for (int i = 0; i < 3; ++i) m_nReservedInt[i] = 0, m_fReservedFloat[i] = 0.0f;
    m_bBranchRotation = 0;
    m_fReservedFloat2 = 0.0f;
    m_nMergePriority = 0;
    // Entries are pointers to waiting senders, so the list is emptied without deleting anything.
    m_listEntryRequests.RemoveAll();
    m_pReservedLoad = nullptr;
    m_nAvoidWait = 0;
    m_nEndEvaluation = 0;
    for (int i = 0; i < 3; ++i) {
        // kNoStation is 98, one below the displayed 99, because the index is the station number
        // minus one.
        m_nStationIndex[i] = kNoStation;
        m_strBarcodeRule[i] = "barcode001";
        m_bBarcodeRegex[i] = 0;
        m_strDestRule[i] = "";
        m_bDestRegex[i] = 0;
    }
    m_fColor4[0] = 0.4f, m_fColor4[1] = 0.4f, m_fColor4[2] = 0.9f;
    m_fColor5[0] = 0.4f, m_fColor5[1] = 0.9f, m_fColor5[2] = 0.4f;
    m_nDefaultExit = kExitFirst;
    m_nEntrySide = 0;
    m_nExit = 0;
    m_bTurned = 0;
    m_fEntrySpaceAnswer = 0.0f;
    m_nPickedPart = 0;
}

// Gives the section its starting values. The built-in defaults come first so that each member has
// a value even when the synchronisation below is skipped.
int CGLSectionConveyer::Init() {
    WakeUp();
    SetBuiltInDefaults();
    // The connection points are refreshed at the next drawing or query.
    m_bModified = 1;
    // Holding Ctrl while a section is initialised leaves it with the built-in defaults. The
    // argument 0 means the synchronisation does not write the defaults.
    if (!GetUiHost().IsCtrlHeld()) CGLSectionConveyer::SyncDefaultParameters(0);
    return 0;
}

CGLSectionConveyer::~CGLSectionConveyer() {
    // Unlike the feeder lists, the message lists own their objects, so the messages are deleted
    // and not just dropped.
    DeleteMessages(m_lstMessages1);
    DeleteMessages(m_lstMessages2);
    m_listEntryRequests.RemoveAll();
    m_pReservedLoad = nullptr;
    // Links are taken apart only while the document lives on. With no document, or one that is
    // closing, the feeders are not touched at all.
    if (m_pDocument && !m_pDocument->IsClosing()) {
        // Works on a copy of both lists, because disconnecting a feeder can take it off the
        // section's own lists while the loop is running.
        CObList feeders;
        feeders.AddTail(m_listSideFeeders1);
        feeders.AddTail(m_listSideFeeders2);
        for (CObject* o : feeders) {
            auto* feeder = AsElement(o);
            // The pointer is looked up in the model list before it is used; a feeder no longer in
            // the model may already be destroyed.
            if (!m_pDocument->GetModelList().Find(feeder)) continue;
            DisconnectLinksTo(*feeder, this);
            // Clears the highlight that ShowConnectionHighlights may have set, since the feeder
            // would otherwise stay marked for a section that no longer exists.
            feeder->SetHighlightColor(0);
        }
        // The load on the section goes with it.
        RemoveLoadsWithDevice(m_pDocument, {&m_lstChildren});
    }
    m_listSideFeeders1.RemoveAll();
    m_listSideFeeders2.RemoveAll();
    // The element base tells the enclosing group.
}

// ---- Modes ----------------------------------------------------------------------------------------

void CGLSectionConveyer::ApplyMode() {
    // These drawing sizes follow the current height and width, so ApplyMode must run again after
    // either changes. With height 1.0 and width 1.5, the arrow height is 0.1, the frame height 0.2
    // and the three thicknesses about 0.1.
    m_nRollerSegments = 6;
    m_fArrowHeight = m_fHeight * 0.1f;
    m_fRailThickness = m_fLegThickness = m_fFrameThickness = m_fWidth * 0.06666667f;
    m_fFrameHeight = m_fHeight * 0.2f;
    // One row per form code, holding the number of side entries and then of side exits.
    // kTripleMerge is code 5, so its row is {2, 0}: two side entries and no side exit.
    static const int kEntryInfo[kModeCount][2] = {{1, 1}, {1, 1}, {1, 0}, {1, 0}, {1, 0},
                                                  {2, 0}, {0, 1}, {0, 1}, {0, 1}};
    // Guards the table and the mode array against an index out of range. The previous mode object
    // and counts stay in place, though the sizes above have already been recomputed.
    if (m_nForm < 0 || m_nForm >= kModeCount) return;
    m_nSideEntries = kEntryInfo[m_nForm][0];
    m_nSideExits = kEntryInfo[m_nForm][1];
    m_pMode = &m_modes[m_nForm];
}

namespace {

// Keeps a value that is one of the two allowed codes and replaces anything else. OneOf(3, 1, 3, 1)
// gives 3, while OneOf(2, 1, 3, 1) gives 1.
int OneOf(int value, int a, int b, int otherwise) { return value == a || value == b ? value : otherwise; }

} // namespace

void CGLSectionConveyer::ValidateSettings() {
    // Turns station numbers into zero-based indexes: number 5 gives index 4. Number 99 gives 98,
    // which is kNoStation, and so does a number outside 1 to 99, such as the initial 0.
    for (int i = 0; i < 3; ++i)
        m_nStationIndex[i] = m_nStationNo[i] >= 1 && m_nStationNo[i] <= 99 ? m_nStationNo[i] - 1 : kNoStation;
    // Priorities above 2 are kept for the triple merge alone; a section switched from it to
    // another form falls back to 0.
    if (m_nForm != kTripleMerge && m_nMergePriority > 2) m_nMergePriority = 0;
    // The length is raised to the width when shorter and never reduced: length 1.0 with width 1.2
    // becomes 1.2.
    if (m_fLength < m_fWidth) m_fLength = m_fWidth;

    switch (m_nForm) {
    case kCross1:
        m_nEntrySide = OneOf(m_nEntrySide, kEntryMain, kEntryPlusZ, kEntryMain);
        // An exit still at its initial 0 becomes kExitFirst here, while kExitBranch is kept.
        m_nExit = OneOf(m_nExit, kExitFirst, kExitBranch, kExitFirst);
        m_nDefaultExit = OneOf(m_nDefaultExit, kExitFirst, kExitBranch, kExitFirst);
        break;
    case kCross2:
        // Cross 2 uses code 2 for its first exit. A 1 left from cross 1 therefore becomes 2, and a
        // 3 stays 3.
        m_nExit = OneOf(m_nExit, kExitFirstPlusZ, kExitBranch, kExitFirstPlusZ);
        m_nDefaultExit = OneOf(m_nDefaultExit, kExitFirstPlusZ, kExitBranch, kExitFirstPlusZ);
        break;
    case kRightMerge:
    case kLeftMerge:
        m_nExit = kExitFirst;
        m_nDefaultExit = kExitFirst;
        break;
    case kLeftRightMerge:
        m_nExit = kExitFirstPlusZ;
        m_nDefaultExit = kExitFirst;
        break;
    case kTripleMerge:
        if (m_nEntrySide != kEntryMain && m_nEntrySide != kEntryPlusZ && m_nEntrySide != kEntryMinusZ)
            m_nEntrySide = kEntryMain;
        m_nExit = kExitFirst;
        m_nDefaultExit = kExitFirst;
        break;
    case kLeftBranch:
    case kRightBranch:
    case kTBranch:
        // A branch has no side entry, so a side code left from a crossing or merge is reset to the
        // main entry.
        m_nEntrySide = kEntryMain;
        m_nExit = OneOf(m_nExit, kExitFirst, kExitBranch, kExitFirst);
        m_nDefaultExit = OneOf(m_nDefaultExit, kExitFirst, kExitBranch, kExitFirst);
        break;
    default: break;
    }

    if (m_nForm >= kCross1 && m_nForm <= kLeftRightMerge) {
        // No second side entry: its feeders are cut (disconnecting takes them off the list).
        CObList feeders;
        // The loop shrinks m_listSideFeeders2 as it goes, so it walks a copy.
        feeders.AddTail(m_listSideFeeders2);
        for (CObject* o : feeders) {
            auto* feeder = AsElement(o);
            DisconnectLinksTo(*feeder, this);
            feeder->SetHighlightColor(0);
            // A feeder whose link was already gone is forgotten too.
            RemoveSideFeeder(feeder);
        }
    }
    // A crossing has one side exit and loses its second branch link; a merge has none and loses
    // both. The branch forms keep whatever is linked.
    if (m_nForm == kCross1 || m_nForm == kCross2) {
        if (m_pBranchNextDevice2) DisconnectBranchNextDevice2(m_pBranchNextDevice2);
    } else if (m_nForm >= kRightMerge && m_nForm <= kTripleMerge) {
        if (m_pBranchNextDevice) DisconnectBranchNextDevice(m_pBranchNextDevice);
        if (m_pBranchNextDevice2) DisconnectBranchNextDevice2(m_pBranchNextDevice2);
    }
}

// For kinds 1 to 3, which selects between two values: 0 gives the first and any other number the
// second. Kind 2 with which 1 returns m_fLength, for example. Other kinds go to the base class.
float CGLSectionConveyer::GetDimensionForKind(int kind, int which) {
    switch (kind) {
    case 1: return which == 0 ? m_fWidth : 50.0f;
    case 2: return which == 0 ? 0.1f : m_fLength;
    case 3: return which == 0 ? 0.1f : 10.0f;
    default: return CGLElement::GetDimensionForKind(kind, which);
    }
}

// ---- Side feeders ---------------------------------------------------------------------------------

bool CGLSectionConveyer::GetEntryInfo(int* a, int* b) {
    *a = m_nSideEntries;
    *b = m_nSideExits;
    // The counts are those ApplyMode last stored, both 0 before it first succeeds, so they do not
    // follow a new form code until it has run.
    return true;
}

// Searches both lists whatever the side and removes repeated entries, so a device feeding both
// sides is dropped from both.
bool CGLSectionConveyer::RemoveSideFeeder(CGLElement* element) {
    bool listed = false;
    while (m_listSideFeeders1.RemoveValue(element)) listed = true;
    while (m_listSideFeeders2.RemoveValue(element)) listed = true;
    // Runs even when the element was on neither list. A request left behind could stay at the head
    // of the list and keep other senders waiting, because a sender is admitted only from the head.
    RemoveEntryRequest(element);
    return listed;
}

// Answers with the number of the side entry the element feeds, or 0. The second list counts for
// the triple merge alone, and the branch forms answer 0 even for an element still listed.
int CGLSectionConveyer::IsFeedingDevice(CGLElement* element) {
    if (!element) return 0;
    if (m_nForm >= kCross1 && m_nForm <= kLeftRightMerge) return m_listSideFeeders1.Find(element) ? 1 : 0;
    if (m_nForm == kTripleMerge) {
        // An element on both lists is reported as side 1, because that list is tried first.
        if (m_listSideFeeders1.Find(element)) return 1;
        if (m_listSideFeeders2.Find(element)) return 2;
    }
    return 0;
}

void CGLSectionConveyer::AddPreviousDevice(CGLElement* element, int kind, int side) {
    if (!element) return;
    // Side 1 selects the first list; every other value selects the second.
    CObList& list = side == 1 ? m_listSideFeeders1 : m_listSideFeeders2;
    // A device already on that side's list ends the call here, so its order is kept and its other
    // links are left alone.
    if (list.Find(element)) return;
    list.AddTail(element);
    ClearPreviousLinkOfKind(element, kind,
                            {&m_pPreviousDevice, &m_pPreviousDevice2, &m_pPreviousDevice3, &m_pPreviousDevice4},
                            m_pPreviousBranchDevice, m_pPreviousBranchDevice2);
}

// Clears each of the four links that points to the element. The result covers those links only:
// removing a device that was just a side feeder still returns 0.
BOOL CGLSectionConveyer::RemovePreviousDevice(CGLElement* element) {
    BOOL cleared = 0;
    for (CGLElement** f : {&m_pPreviousDevice, &m_pPreviousDevice2, &m_pPreviousDevice3, &m_pPreviousDevice4})
        if (*f == element) {
            *f = nullptr;
            cleared = 1;
        }
    RemoveSideFeeder(element);
    return cleared;
}

// As with the previous links, the result reports the branch link alone, not whether a side-list
// entry was removed.
BOOL CGLSectionConveyer::RemovePreviousBranchDevice(CGLElement* element) {
    BOOL cleared = 0;
    if (m_pPreviousBranchDevice == element) {
        m_pPreviousBranchDevice = nullptr;
        cleared = 1;
    }
    RemoveSideFeeder(element);
    return cleared;
}

BOOL CGLSectionConveyer::RemovePreviousBranchDevice2(CGLElement* element) {
    if (m_pPreviousBranchDevice2 == element) m_pPreviousBranchDevice2 = nullptr;
    RemoveSideFeeder(element);
    return 0;
}

// A device linked as the branch predecessor must not also count as a side feeder, so it leaves
// both lists and any request it had pending is withdrawn.
void CGLSectionConveyer::SetPreviousBranchDevice(CGLElement* element) {
    m_pPreviousBranchDevice = element;
    RemoveSideFeeder(element);
}

void CGLSectionConveyer::SetPreviousBranchDevice2(CGLElement* element) {
    m_pPreviousBranchDevice2 = element;
    RemoveSideFeeder(element);
}

BOOL CGLSectionConveyer::DisconnectPreviousDevices(CGLElement* element) {
    const BOOL base = CGLElement::DisconnectPreviousDevices(element);
    // The callback below removes entries from the section's own lists, so the helper is given a
    // copy to walk.
    CObList feeders;
    feeders.AddTail(m_listSideFeeders1);
    feeders.AddTail(m_listSideFeeders2);
    const bool matched = DisconnectListedFeeders(*this, m_pDocument, feeders, element,
                                                 [this](CGLElement* feeder) { RemoveSideFeeder(feeder); });
    // A matched side feeder makes the result TRUE even if the base class found nothing; otherwise
    // the base result stands.
    return matched ? TRUE : base;
}

void CGLSectionConveyer::ShowConnectionHighlights(BOOL on) {
    const int code = on ? 3 : 0;
    CGLElement::ShowConnectionHighlights(on);
    for (CObList* list : {&m_listSideFeeders1, &m_listSideFeeders2})
        for (CObject* o : *list) AsElement(o)->SetHighlightColor(code);
}

// ---- References -----------------------------------------------------------------------------------

void CGLSectionConveyer::RemoveReference(CGLElement* element) {
    // Applies when the element is the load being carried. It is taken off the section first, and
    // then the sections downstream drop the request this section made for it, which would
    // otherwise hold a place for a load that is never coming.
    if (element && m_lstChildren.Find(element)) {
        while (m_lstChildren.RemoveValue(element)) {}
        ReleaseEntryRequestDownstream(this, element);
    }
    // The element may have several roles at once, as sender, awaited load or feeder, so each place
    // that could hold the pointer is cleared without stopping at the first match.
    RemoveEntryRequest(element);
    if (m_pReservedLoad == element) m_pReservedLoad = nullptr;
    // An element forgotten here is no side feeder any more either.
    while (m_listSideFeeders1.RemoveValue(element)) {}
    while (m_listSideFeeders2.RemoveValue(element)) {}
    CGLElement::RemoveReference(element);
}

void CGLSectionConveyer::DropDeletedReferences(const CElementLoadTracker& tracker) {
    CGLElement::DropDeletedReferences(tracker);
    // The request list is covered as well as the feeders, since it too holds element pointers that
    // would dangle after a deletion.
    DropDestroyedFrom(tracker, {&m_listSideFeeders1, &m_listSideFeeders2, &m_listEntryRequests});
    if (m_pReservedLoad && tracker.WasDestroyed(m_pReservedLoad)) m_pReservedLoad = nullptr;
}

// ---- Snapshots and copies -------------------------------------------------------------------------

CElementSnapshot* CGLSectionConveyer::CreateSnapshot() { return new CSectionConveyerSnapshot; }

// Relies on the snapshot coming from CreateSnapshot. One of another class receives the common part
// and no feeders.
void CGLSectionConveyer::FillSnapshot(CElementSnapshot* snapshot) {
    CGLElement::FillSnapshot(snapshot);
    auto* s = dynamic_cast<CSectionConveyerSnapshot*>(snapshot);
    if (!s) return;
    CObList* lists[2] = {&m_listSideFeeders1, &m_listSideFeeders2};
    for (int i = 0; i < 2; ++i) {
        // Emptied first so that the same snapshot can be filled again without collecting old
        // entries.
        s->m_lstSideFeeders[i].RemoveAll();
        s->m_lstSideFeeders[i].AddTail(*lists[i]);
    }
}

// The reverse of FillSnapshot: the common links first, then both lists replaced outright, so
// feeders added since the snapshot disappear and the saved order returns. Entry requests are not
// part of the snapshot and stay as they are.
void CGLSectionConveyer::RestoreFeedersFromSnapshot(CElementSnapshot* snapshot) {
    RestoreLinksFromSnapshot(snapshot);
    auto* s = dynamic_cast<CSectionConveyerSnapshot*>(snapshot);
    if (!s) return;
    CObList* lists[2] = {&m_listSideFeeders1, &m_listSideFeeders2};
    for (int i = 0; i < 2; ++i) {
        lists[i]->RemoveAll();
        lists[i]->AddTail(s->m_lstSideFeeders[i]);
    }
}

void CGLSectionConveyer::RestoreSnapshot(CElementSnapshot* snapshot) {
    ExchangeFeederSnapshot(*this, snapshot);
}

// The record is created on first use and then reused, so repeated calls return the same object and
// the caller must not delete it.
CConnectionInfo* CGLSectionConveyer::GetConnectionInfo() {
    if (!m_pConnectionInfo) m_pConnectionInfo = new CSectionConveyerConnectionInfo;
    return m_pConnectionInfo;
}

void CGLSectionConveyer::MaskExternalConnections(CObList* subset) {
    CGLElement::MaskExternalConnections(subset);
    // The unchecked cast depends on GetConnectionInfo creating this record type. An override that
    // returned another type would break it.
    auto* info = static_cast<CSectionConveyerConnectionInfo*>(GetConnectionInfo());
    CObList* lists[2] = {&m_listSideFeeders1, &m_listSideFeeders2};
    for (int i = 0; i < 2; ++i) KeepEntriesInSubset(*lists[i], *subset, info->m_lstSideFeeders[i]);
}

// Returns a list inside the connection record, not a new one, so it must not be freed and is valid
// as long as the record. The side is used directly as an index and must be 0 or 1, unlike the 1
// and 2 that IsFeedingDevice returns.
CObList* CGLSectionConveyer::FilteredSideFeeders(int side) {
    if (!(m_nWriteMask & 0x200) || !m_pConnectionInfo) return nullptr;
    auto* info = dynamic_cast<CSectionConveyerConnectionInfo*>(m_pConnectionInfo);
    return info ? &info->m_lstSideFeeders[side] : nullptr;
}

// ---- Text and number helpers ----------------------------------------------------------------------

double CGLSectionConveyer::ParseFloat(CString text) { return std::atof(text); }

// Prints six decimals, so 1.5 becomes "1.500000". The minus sign asks for left alignment, which
// has no effect without a field width.
CString CGLSectionConveyer::FormatFloat(float value) { return FormatString("%-f", double(value)); }
