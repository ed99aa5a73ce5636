// Construction, initial values, destruction, the feeders of the second entry and the small answers
// of the cross conveyor.
#include "devices/conveyors/cross/GLCrossConveyer.h"

#include <cstdlib>

#include "core/ConnectionInfo.h"
#include "core/doc/KorvexDoc.h"
#include "devices/conveyors/ConveyorBodyDefaults.h"
#include "devices/conveyors/ConveyorCommon.h"
#include "devices/conveyors/ConveyorLoadLists.h"
#include "core/ElementLoadTracker.h"
#include "core/ElementRoutines.h"
#include "core/ModelCheck.h"
#include "fw/ui/UiHost.h"

KX_IMPLEMENT_SERIAL(CGLCrossConveyer, CGLElement, VERSIONABLE_SCHEMA | 1)

namespace {

// The connection-info record of a cross conveyor: the common part and the merge-2 feeders and the
// branch-2 lane's loads that lie inside the copied set.
class CCrossConnectionInfo : public CConnectionInfo {
public:
    // Both lists are filled by MaskExternalConnections and handed out by FilteredList; they only
    // point at elements and own none.
    CObList m_lstSecondEntryFeeders{10};
    CObList m_lstLane3{10};
};

} // namespace

// Virtual calls do not reach a derived class from here, so a derived conveyor's own Init has to be
// called by that class.
CGLCrossConveyer::CGLCrossConveyer() { CGLCrossConveyer::Init(); }

// Must run before ComputeGeometry, which reads the branch length, section mode and section
// capacity set here as well as the body's dimensions.
void CGLCrossConveyer::SetBuiltInDefaults() {
    SetConveyorBodyDefaults(*this, 2.0f);
    SetColor3(0.4f, 0.9f, 0.4f);
    m_nForm = 0;
    m_fFloatMember = 1.0f;  // the turn delay time

    m_bLegs = 1;
    m_nRecordVersion = kRecordVersion;
    m_fBranchLength = 2.0f;
    m_nForm2 = m_nForm3 = 0;
    m_bTurnDelay = 0;
    m_fTurnDelayTimer = 0.0f;
    m_bSectionMode = 0;
    m_nSectionCapacity = 0;
    m_fGap = 0.03f;
    m_bInputRotation = 0;
    m_fInputRotationAngle = 0.0f;
    m_bBranchInputRotation = 0;
    m_fBranchInputRotationAngle = 0.0f;
    m_bBranchRotation = 0;
    m_fBranchRotationAngle = 0.0f;
    m_nMergePriority = 0;
    m_nAvoidWait = 0;
    m_nBranchEndCheck = 0;
    // Both station numbers start at the kNoStation marker, as does m_nReserved.
    m_nStationNo1 = kNoStation;
    m_strBranch2BarCode = "barcode001";
    m_bBarCodeFlag = 0;
    m_strBranch2Purpose = "";
    m_bPurposeFlag = 0;
    m_nStationNo2 = kNoStation;
    m_nReserved = kNoStation;
    m_fColor4[0] = 0.4f, m_fColor4[1] = 0.4f, m_fColor4[2] = 0.9f;
    m_fColor5[0] = 0.4f, m_fColor5[1] = 0.9f, m_fColor5[2] = 0.4f;
    m_nQueriedPort = 0;
}

int CGLCrossConveyer::Init() {
    WakeUp();
    SetBuiltInDefaults();
    ComputeGeometry();
    // With Ctrl held the shared default parameters are skipped and the built-in values stay.
    if (!GetUiHost().IsCtrlHeld()) CGLCrossConveyer::SyncDefaultParameters(0);
    return 0;
}

// Feeders and loads are released only while the document stays open; during closing the destructor
// just drops its own lists. The messages are deleted in either case.
CGLCrossConveyer::~CGLCrossConveyer() {
    DeleteMessages(m_lstMessages1);
    DeleteMessages(m_lstMessages2);
    if (m_pDocument && !m_pDocument->IsClosing()) {
        ReleaseFeedersOf(*this, m_pDocument->GetModelList(), {{&m_BranchPreviousList, 0}});
        // The loads go with the device.
        m_listMergeQueue.RemoveAll();
        // The merge queue is emptied first so that it names no load while the loads are being
        // removed.
        RemoveLoadsWithDevice(m_pDocument, {&Lane(0), &Lane(1), &Lane(2), &Lane(3)});
    }
    // These lists hold plain pointers, so clearing them deletes no element.
    m_BranchPreviousList.RemoveAll();
    m_listMergeQueue.RemoveAll();
    m_listLane3.RemoveAll();
    // The element base tells the enclosing group.
}

// ---- Lanes ----------------------------------------------------------------------------------------

CObList& CGLCrossConveyer::Lane(int lane) {
    // Lanes 0 to 2 are lists of the element base and lane 3 is this class's own, which is why base
    // routines have to be supplemented for it. Any index outside 0 to 2 yields lane 3.
    switch (lane) {
    case 0: return m_lstChildren;
    case 1: return m_lstChildren2;
    case 2: return m_lstChildren3;
    default: return m_listLane3;
    }
}

// Counts the four lanes only; entries of the merge queue are not added.
int CGLCrossConveyer::CountLaneLoads() {
    int n = 0;
    for (int lane = 0; lane < 4; ++lane) n += Lane(lane).GetCount();
    return n;
}

// Derives the frame sizes and lane limits from height, width and the two lengths, so it has to run
// again after one of them or the section mode changes. With length 2.0 and width 0.6 the main
// lanes get threshold (2.0 - 0.6) * 0.5 = 0.7 and lane end 1.0, measured from the middle.
void CGLCrossConveyer::ComputeGeometry() {
    m_nRollerSegments = 6;
    m_fBeamHeight = m_fHeight * 0.1f;
    m_fRailThickness = m_fLegThickness = m_fBeamThickness = m_fWidth * 0.06666667f;
    m_fFrameHeight = m_fHeight * 0.2f;
    // Section mode with capacity 0 halves the factor: the same conveyor then has threshold 1.4 *
    // 0.25 = 0.35.
    const float d = (m_bSectionMode && m_nSectionCapacity == 0) ? 0.25f : 0.5f;
    m_fThreshold[0] = m_fThreshold[1] = (m_fLength - m_fWidth) * d;
    m_fThreshold[2] = m_fThreshold[3] = (m_fBranchLength - m_fWidth) * d;
    m_fLaneEnd[0] = m_fLaneEnd[1] = m_fLength * 0.5f;
    m_fLaneEnd[2] = m_fLaneEnd[3] = m_fBranchLength * 0.5f;
}

// ---- Feeders of the second entry ------------------------------------------------------------------

bool CGLCrossConveyer::GetEntryInfo(int* a, int* b) {
    *a = 1;
    *b = 1;
    return true;
}

// Removes every occurrence, and returns 1 if there was at least one, 0 if the element was not
// listed.
int CGLCrossConveyer::RemoveSecondEntryFeeder(CGLElement* element) {
    int any = 0;
    while (m_BranchPreviousList.RemoveValue(element)) any = 1;
    return any;
}

int CGLCrossConveyer::IsFeedingDevice(CGLElement* element) {
    return element && m_BranchPreviousList.Find(element) ? 1 : 0;
}

void CGLCrossConveyer::AddPreviousDevice(CGLElement* element, int kind, int /*side*/) {
    // Null and already listed feeders are ignored, which keeps the list free of duplicates.
    if (!element || m_BranchPreviousList.Find(element)) return;
    m_BranchPreviousList.AddTail(element);
    // The feeder now belongs to the second entry, so the single link it held under this kind is
    // given up; otherwise one device would count for both entries.
    ClearPreviousLinkOfKind(element, kind,
                            {&m_pPreviousDevice, &m_pPreviousDevice2, &m_pPreviousDevice3, &m_pPreviousDevice4},
                            m_pPreviousBranchDevice, m_pPreviousBranchDevice2);
}

// The element may be known through a base link or through the feeder list, so both are cleared.
// The result is 1 whether or not anything was found.
BOOL CGLCrossConveyer::RemovePreviousDevice(CGLElement* element) {
    CGLElement::RemovePreviousDevice(element);
    RemoveSecondEntryFeeder(element);
    return 1;
}

BOOL CGLCrossConveyer::RemovePreviousBranchDevice(CGLElement* element) {
    CGLElement::RemovePreviousBranchDevice(element);
    RemoveSecondEntryFeeder(element);
    return 1;
}

BOOL CGLCrossConveyer::RemovePreviousBranchDevice2(CGLElement* element) {
    CGLElement::RemovePreviousBranchDevice2(element);
    RemoveSecondEntryFeeder(element);
    return 1;
}

// The reverse of AddPreviousDevice: a device that becomes the branch link leaves the feeder list,
// so it is held in one place.
void CGLCrossConveyer::SetPreviousBranchDevice(CGLElement* element) {
    m_pPreviousBranchDevice = element;
    RemoveSecondEntryFeeder(element);
}

void CGLCrossConveyer::SetPreviousBranchDevice2(CGLElement* element) {
    m_pPreviousBranchDevice2 = element;
    RemoveSecondEntryFeeder(element);
}

BOOL CGLCrossConveyer::DisconnectPreviousDevices(CGLElement* element) {
    const BOOL base = CGLElement::DisconnectPreviousDevices(element);
    CObList feeders;
    // Works on a copy because the callback removes feeders from m_BranchPreviousList during the
    // walk.
    feeders.AddTail(m_BranchPreviousList);
    const bool matched = DisconnectListedFeeders(*this, m_pDocument, feeders, element,
                                                 [this](CGLElement* feeder) { RemoveSecondEntryFeeder(feeder); });
    // A match in the feeder list reports TRUE even when the base found nothing; without one the
    // base's answer stands.
    return matched ? TRUE : base;
}

void CGLCrossConveyer::ShowConnectionHighlights(BOOL on) {
    CGLElement::ShowConnectionHighlights(on);
    for (CObject* o : m_BranchPreviousList) static_cast<CGLElement*>(o)->SetHighlightColor(on ? 3 : 0);
}

// ---- References, selection and copies -------------------------------------------------------------

void CGLCrossConveyer::RemoveReference(CGLElement* element) {
    // Each list is emptied of the element completely, since a pointer left behind would dangle
    // once the element is deleted.
    for (int lane = 0; lane < 4; ++lane)
        while (Lane(lane).RemoveValue(element)) {}
    while (m_listMergeQueue.RemoveValue(element)) {}
    // An element forgotten here is no feeder any more either.
    RemoveSecondEntryFeeder(element);
    CGLElement::RemoveReference(element);
}

void CGLCrossConveyer::SelectHeldObjects() {
    CGLElement::SelectHeldObjects();
    // The merge-2 lane's loads too (the element base selects those of the first two lists).
    SelectLoadsOf(m_pDocument, {&m_lstChildren3});
}

void CGLCrossConveyer::DropDeletedReferences(const CElementLoadTracker& tracker) {
    CGLElement::DropDeletedReferences(tracker);
    // Covers the lists the element base does not know; a new list of element pointers in this
    // class has to be added here and in RemoveReference.
    DropDestroyedFrom(tracker, {&m_listLane3, &m_listMergeQueue, &m_BranchPreviousList});
}

CConnectionInfo* CGLCrossConveyer::GetConnectionInfo() {
    // Created on first request and with the derived type. The static_casts in
    // MaskExternalConnections and FilteredList depend on that, so the record must not be created
    // as a plain CConnectionInfo.
    if (!m_pConnectionInfo) m_pConnectionInfo = new CCrossConnectionInfo;
    return m_pConnectionInfo;
}

void CGLCrossConveyer::MaskExternalConnections(CObList* subset) {
    CGLElement::MaskExternalConnections(subset);
    auto* info = static_cast<CCrossConnectionInfo*>(GetConnectionInfo());
    // The filtered entries go into the record, where FilteredList finds them.
    KeepEntriesInSubset(m_BranchPreviousList, *subset, info->m_lstSecondEntryFeeders);
    KeepEntriesInSubset(m_listLane3, *subset, info->m_lstLane3);
}

CObList* CGLCrossConveyer::FilteredList(int which) {
    // Null means that no filtered list applies: either bit 0x200 of the write mask is clear or no
    // record exists yet.
    if (!(m_nWriteMask & 0x200) || !m_pConnectionInfo) return nullptr;
    auto* info = static_cast<CCrossConnectionInfo*>(m_pConnectionInfo);
    // 0 selects the second entry's feeders, any other value the loads of lane 3.
    return which == 0 ? &info->m_lstSecondEntryFeeders : &info->m_lstLane3;
}

CGLElement* CGLCrossConveyer::GetLastLoad(CGLElement* asker) {
    // A listed feeder is answered from the second entry's lane; any other asker, null included,
    // from the first entry's. The lane roles supply the index, so it is not fixed here.
    CObList& lane = Lane(asker && m_BranchPreviousList.Find(asker) ? GetLaneRoles().entry2 : GetLaneRoles().entry1);
    // The tail is the load added last; an empty lane gives null.
    return lane.IsEmpty() ? nullptr : static_cast<CGLElement*>(lane.GetTail());
}

// ---- Text and number helpers ----------------------------------------------------------------------

double CGLCrossConveyer::ParseFloat(CString text) { return std::atof(text); }

// Gives six decimals, so 1.5 becomes "1.500000"; the minus sign has no effect without a field
// width.
CString CGLCrossConveyer::FormatFloat(float value) { return FormatString("%-f", double(value)); }
