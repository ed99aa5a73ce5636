// Construction, initial values, destruction, the feeder lists, undo snapshots, copy records and the
// small answers of the merge conveyor.
#include "devices/conveyors/merges/GLMergeConveyer.h"

#include <cstdlib>

#include "core/ElementLoadTracker.h"
#include "core/ElementRoutines.h"
#include "core/ModelCheck.h"
#include "core/doc/AddDeviceTable.h"
#include "core/doc/KorvexDoc.h"
#include "devices/conveyors/ConveyorBodyDefaults.h"
#include "devices/conveyors/ConveyorCommon.h"
#include "devices/conveyors/ConveyorLoadLists.h"
#include "devices/conveyors/merges/MergeFeederLists.h"
#include "fw/String.h"
#include "fw/ui/UiHost.h"

// Creates merge conveyors and tears them down, and keeps track of the loads and feeder devices
// they hold. Loads sit in four lists (main line, trunk, branch, second branch), while the arrival
// order is a further list naming loads that already sit on a line. Devices feeding the branches
// are held in feeder lists, which connecting, disconnecting, undo and copying have to keep in step
// with the links of the element base. Code that changes the defaults calls UpdateGeometry
// afterwards, since the merge coordinates are derived values.
KX_IMPLEMENT_SERIAL(CGLMergeConveyer, CGLElement, VERSIONABLE_SCHEMA | 1)

// The Device menu's right, left and triple merges, placed by a click.
static const AddDeviceOperation kAddRightMerge(33020, [](const AddDevicePlacement& p) -> CGLElement* {
    return new CGLMergeConveyer(p.x, p.y, p.z, p.name, p.number, CGLMergeConveyer::kRight, p.document);
});
static const AddDeviceOperation kAddLeftMerge(33021, [](const AddDevicePlacement& p) -> CGLElement* {
    return new CGLMergeConveyer(p.x, p.y, p.z, p.name, p.number, CGLMergeConveyer::kLeft, p.document);
});
static const AddDeviceOperation kAddTripleMerge(33655, [](const AddDevicePlacement& p) -> CGLElement* {
    return new CGLMergeConveyer(p.x, p.y, p.z, p.name, p.number, CGLMergeConveyer::kTriple, p.document);
});

// ---- Construction ---------------------------------------------------------------------------------

CGLMergeConveyer::CGLMergeConveyer() {
    // Read from a file or a library: the record brings every value, the settings file is not read.
    SetBuiltInDefaults();
    UpdateGeometry();
}

CGLMergeConveyer::CGLMergeConveyer(float x, float y, float z, CString name, int number, int layout,
                                   CKorvexDoc* document) {
    // The layout goes in before Init, because GetDefaultsSection picks the settings section by it
    // and SetBuiltInDefaults leaves it alone.
    m_nLayout = layout;
    CGLMergeConveyer::Init();
    SetPosition(x, y, z);
    m_nNumber = number;
    m_strName = name;
    m_pDocument = document;
    // Set after Init so that it has the last word on the angle: -90 for a left merge, 90 for a
    // right or triple one.
    m_fMergePointRotationAngle = layout == kLeft ? -90.0f : 90.0f;
}

// Leaves the layout, the merge point rotation angle, the lists and the derived merge coordinates
// untouched, so a device keeps its kind when Init runs again.
void CGLMergeConveyer::SetBuiltInDefaults() {
    SetConveyorBodyDefaults(*this, 2.0f);
    m_fEntrySpace = 0.4f;
    SetColor3(0.4f, 0.9f, 0.4f);
    m_nForm = 0;
    m_fFloatMember = 1.0f;  // the delay time

    m_nRecordVersion = kRecordVersion;
    m_bInputRotation = m_bBranchInputRotation = 0;
    m_fInputRotationAngle = m_fBranchInputRotationAngle = 0.0f;
    m_fBranchStopPosition = m_fBranch2StopPosition = m_fMainStopPosition = 0.0f;
    m_fMainSensorPosition = m_fBranchSensorPosition = m_fBranch2SensorPosition = -0.2f;
    m_bMergePointRotation = 0;
    m_bLegs = 1;
    m_fBranchLength = m_fBranchLength2 = 1.0f;
    m_fStartLength = m_fEndLength = 1.0f;
    m_fBranchAngle = 90.0f;
    m_nMergePriority = 0;
    m_fBranchEntrySpace = 0.4f;
    m_nForm2 = m_nForm3 = 0;
    m_fDelayTimer = 0.0f;
    m_bDelay = 0;
    m_nSectionCapacity = 0;
    m_bSectionMode = 0;
    m_fGap = 0.03f;
    m_bOldRecord = 0;
    m_fColor4[0] = 0.9f, m_fColor4[1] = 0.4f, m_fColor4[2] = 0.4f;
    m_nPickedPart = 0;
}

// The order matters: built-in values first, so that every setting has a value, then the settings
// file over them, then the geometry from the final lengths. Holding Ctrl skips the settings file
// and leaves the built-in values.
int CGLMergeConveyer::Init() {
    WakeUp();
    SetBuiltInDefaults();
    if (!GetUiHost().IsCtrlHeld()) CGLMergeConveyer::SyncDefaultParameters(0);
    UpdateGeometry();
    return 0;
}

CGLMergeConveyer::~CGLMergeConveyer() {
    DeleteMessages(m_lstReportEvents);
    DeleteMessages(m_lstMessages2);
    // With no document, or one that is closing, the feeders' links and the loads are left alone
    // and only this device's own lists are emptied.
    if (m_pDocument && !m_pDocument->IsClosing()) {
        // A triple merge's second branch is fed through the feeders' next-device links.
        const bool triple = m_nLayout == kTriple;
        ReleaseFeedersOf(*this, m_pDocument->GetModelList(),
                         {{&m_listBranchFeeders, 0}, {&m_listBranch2Feeders, triple ? 0 : 1},
                          {&m_listBranch3Feeders, triple ? -1 : 2}});
        // The loads go with the device.
        m_listArrivalOrder.RemoveAll();
        // The arrival order has to be empty by now, as it names loads that are about to go.
        RemoveLoadsWithDevice(m_pDocument,
                              {&m_lstChildren, &m_lstChildren2, &m_lstChildren3, &m_listSecondBranchLoads});
    }
    // These lists hold plain pointers to devices and loads, so emptying them deletes nothing,
    // unlike the two message lists above, whose messages the conveyor owns.
    m_listBranchFeeders.RemoveAll();
    m_listBranch2Feeders.RemoveAll();
    m_listBranch3Feeders.RemoveAll();
    m_listArrivalOrder.RemoveAll();
    m_listSecondBranchLoads.RemoveAll();
    // The element base tells the enclosing group.
}

const char* CGLMergeConveyer::GetDefaultsSection() const {
    if (m_nLayout == kTriple) return "MergeConveyer";
    if (m_nLayout == kLeft) return "L_MergeConveyer";
    return "R_MergeConveyer";
}

// ---- Lines ----------------------------------------------------------------------------------------

CObList& CGLMergeConveyer::Line(int line) {
    switch (line) {
    case kBranchLine: return m_lstChildren3;
    case kBranch2Line: return m_listSecondBranchLoads;
    // Any number other than the two branch lines ends here. The trunk has no line number and is
    // reached through GetTrunk.
    default: return m_lstChildren;
    }
}

float CGLMergeConveyer::MergeCoordinate(int line) const {
    switch (line) {
    case kBranchLine: return m_fBranchMergeX;
    case kBranch2Line: return m_fBranch2MergeX;
    default: return m_fMergeX;
    }
}

// The arrival order is left out because its loads are already counted on their lines.
int CGLMergeConveyer::CountAllLoads() {
    return m_lstChildren.GetCount() + m_lstChildren2.GetCount() + m_lstChildren3.GetCount() +
           m_listSecondBranchLoads.GetCount();
}

int CGLMergeConveyer::GetLoadCount() { return CountAllLoads(); }

float CGLMergeConveyer::GetLoadPosition(CGLElement* load) {
    if (!load) return m_fLength;
    // Gives the distance left to the exit: length 2.0 and x 0.5 give 1.5. Only the main line's
    // first load is measured, or whichever load is passed while that line is empty; others get the
    // full length. The empty test must come first, since an empty list has no head.
    if (m_lstChildren.IsEmpty() || load == m_lstChildren.GetHead()) return m_fLength - load->GetX();
    return m_fLength;
}

void CGLMergeConveyer::SetLength(float length) {
    // Puts the merge point in the middle: 3.0 becomes 1.5 before it and 1.5 after. The merge, stop
    // and sensor points are recomputed by UpdateGeometry, not here.
    m_fStartLength = m_fEndLength = length / 2.0f;
    m_fLength = length;
}

// ---- Feeders --------------------------------------------------------------------------------------

bool CGLMergeConveyer::GetEntryInfo(int* a, int* b) {
    *a = 2;
    *b = 0;
    return true;
}

// Answers with a line number, not yes or no. Main line (0) is also the answer for null and for a
// device on neither list, so it does not prove that the device feeds this one.
int CGLMergeConveyer::IsFeedingDevice(CGLElement* element) {
    if (!element) return kMainLine;
    if (m_listBranchFeeders.Find(element)) return kBranchLine;
    if (m_listBranch2Feeders.Find(element)) return kBranch2Line;
    return kMainLine;
}

void CGLMergeConveyer::AddPreviousDevice(CGLElement* element, int kind, int side) {
    if (!element) return;
    // On a triple merge the side alone decides and the kind is ignored: 1 is the first branch, any
    // other value the second.
    if (m_nLayout == kTriple) {
        if (side == 1) SetPreviousBranchDevice(element);
        else SetPreviousBranchDevice2(element);
        return;
    }
    // With a single branch, side 0 means the main line, which needs no entry in the branch lists.
    if (kind >= 0 && kind <= 2 && side != 0) SetPreviousBranchDevice(element);
}

// The pointer holds the latest feeder and the list holds them all, each once. Passing null clears
// the pointer but leaves the list as it is.
void CGLMergeConveyer::SetPreviousBranchDevice(CGLElement* element) {
    m_pPreviousBranchDevice = element;
    if (element && !m_listBranchFeeders.Find(element)) m_listBranchFeeders.AddTail(element);
}

void CGLMergeConveyer::SetPreviousBranchDevice2(CGLElement* element) {
    m_pPreviousBranchDevice2 = element;
    if (element && !m_listBranch2Feeders.Find(element)) m_listBranch2Feeders.AddTail(element);
}

int CGLMergeConveyer::RemoveBranchFeeder(CGLElement* element) {
    // The base version must be named here. This class's override leads back to RemoveBranchFeeder
    // through RemoveMergeDevice, so an unqualified call would never end. The same holds for
    // RemoveBranch2Feeder.
    CGLElement::RemovePreviousBranchDevice(element);
    int listed = 0;
    while (m_listBranchFeeders.RemoveValue(element)) listed = 1;
    return listed;
}

int CGLMergeConveyer::RemoveBranch2Feeder(CGLElement* element) {
    CGLElement::RemovePreviousBranchDevice2(element);
    int listed = 0;
    while (m_listBranch2Feeders.RemoveValue(element)) listed = 1;
    return listed;
}

// Takes the device off both branch lists and answers 1 even if it was on neither; DisconnectFeeder
// is the one that reports whether it was listed.
BOOL CGLMergeConveyer::RemovePreviousBranchDevice(CGLElement* element) {
    RemoveMergeDevice(element);
    RemoveMergeBranchDevice(element);
    return 1;
}

BOOL CGLMergeConveyer::RemovePreviousBranchDevice2(CGLElement* element) { return RemovePreviousBranchDevice(element); }

int CGLMergeConveyer::DisconnectFeeder(CGLElement* element) {
    int listed = RemoveMergeDevice(element);
    // RemoveMergeDevice has already emptied the branch list of this device, so this call normally
    // returns 0. Gathering with |= keeps the earlier 1, where a plain assignment would lose it and
    // the highlight would stay on.
    listed |= RemoveBranchFeeder(element);
    listed |= RemoveBranch2Feeder(element);
    if (!listed) return 0;
    if (element) element->SetHighlightColor(0);
    return 1;
}

BOOL CGLMergeConveyer::DisconnectPreviousDevices(CGLElement* element) {
    BOOL handled = CGLElement::DisconnectPreviousDevices(element);
    // A feeder connected again elsewhere (or to the main line) feeds its branch no more.
    CObList feeders;
    // Works on a copy, because DisconnectFeeder removes entries from the very lists being walked.
    for (CObList* list : {&m_listBranchFeeders, &m_listBranch2Feeders, &m_listBranch3Feeders}) feeders.AddTail(*list);
    for (CObject* o : feeders) {
        auto* feeder = static_cast<CGLElement*>(o);
        // A null element stands for all feeders.
        if (element && feeder != element) continue;
        CGLElement* check = feeder;
        // Membership is checked before the feeder is used, since a listed pointer may have
        // outlived its device. One that is not in the document is only compared by address and
        // dropped from the lists.
        if (m_pDocument && IsElementInDocument(m_pDocument, check)) {
            // Only the links that lead here: the element base drops a link of a kind whatever it
            // points at.
            DisconnectLinksTo(*feeder, this);
            if (DisconnectFeeder(feeder)) handled = TRUE;
        } else {
            for (CObList* list : {&m_listBranchFeeders, &m_listBranch2Feeders, &m_listBranch3Feeders})
                while (list->RemoveValue(feeder)) {}
            handled = TRUE;
        }
    }
    return handled;
}

void CGLMergeConveyer::ShowConnectionHighlights(BOOL on) {
    CGLElement::ShowConnectionHighlights(on);
    for (CObList* list : {&m_listBranchFeeders, &m_listBranch2Feeders, &m_listBranch3Feeders})
        for (CObject* o : *list) static_cast<CGLElement*>(o)->SetHighlightColor(on ? 3 : 0);
}

// ---- References, selection, snapshots and copies --------------------------------------------------

void CGLMergeConveyer::RemoveReference(CGLElement* element) {
    // A load can be on a line and in the arrival order at once, so every list is searched, and
    // each loop runs until nothing is found, which also clears repeated entries.
    for (CObList* list :
         {&m_lstChildren, &m_lstChildren3, &m_listSecondBranchLoads, &m_lstChildren2, &m_listArrivalOrder})
        while (list->RemoveValue(element)) {}
    // An element forgotten here feeds nothing any more either.
    for (CObList* list : {&m_listBranchFeeders, &m_listBranch2Feeders, &m_listBranch3Feeders})
        while (list->RemoveValue(element)) {}
    CGLElement::RemoveReference(element);
}

void CGLMergeConveyer::DropDeletedReferences(const CElementLoadTracker& tracker) {
    CGLElement::DropDeletedReferences(tracker);
    DropDestroyedFrom(tracker, {&m_listSecondBranchLoads, &m_listArrivalOrder, &m_listBranchFeeders,
                                &m_listBranch2Feeders, &m_listBranch3Feeders});
}

void CGLMergeConveyer::SelectHeldObjects() {
    CGLElement::SelectHeldObjects();
    SelectLoadsOf(m_pDocument, {&m_lstChildren3, &m_listSecondBranchLoads});
}

CElementSnapshot* CGLMergeConveyer::CreateSnapshot() { return new CMergeFeedersSnapshot; }

void CGLMergeConveyer::FillSnapshot(CElementSnapshot* snapshot) {
    CGLElement::FillSnapshot(snapshot);
    // CreateSnapshot supplies the type looked for here. A snapshot of another type gets only the
    // base part, without an error.
    if (auto* s = dynamic_cast<CMergeFeedersSnapshot*>(snapshot)) s->TakeFeeders(FeederLists());
}

void CGLMergeConveyer::RestoreFeedersFromSnapshot(CElementSnapshot* snapshot) {
    RestoreLinksFromSnapshot(snapshot);
    if (auto* s = dynamic_cast<CMergeFeedersSnapshot*>(snapshot)) s->GiveFeeders(FeederLists());
}

void CGLMergeConveyer::RestoreSnapshot(CElementSnapshot* snapshot) {
    ExchangeFeederSnapshot(*this, snapshot);
}

CConnectionInfo* CGLMergeConveyer::GetConnectionInfo() {
    // Made on first use and then kept. MaskExternalConnections and FilteredList cast the pointer
    // to this type without checking, so nothing else may be stored there.
    if (!m_pConnectionInfo) m_pConnectionInfo = new CMergeFeedersConnectionInfo;
    return m_pConnectionInfo;
}

void CGLMergeConveyer::MaskExternalConnections(CObList* subset) {
    CGLElement::MaskExternalConnections(subset);
    auto* info = static_cast<CMergeFeedersConnectionInfo*>(GetConnectionInfo());
    info->KeepInside(FeederLists(), m_listArrivalOrder, *subset);
}

MergeFeederListSet CGLMergeConveyer::FeederLists() {
    return {&m_listBranchFeeders, &m_listBranch2Feeders, &m_listBranch3Feeders};
}

CObList* CGLMergeConveyer::FilteredList(int which) {
    // Reads the member directly, so asking for a list never creates the record; null tells the
    // caller that no filtered list applies.
    if (!(m_nWriteMask & 0x200) || !m_pConnectionInfo) return nullptr;
    return static_cast<CMergeFeedersConnectionInfo*>(m_pConnectionInfo)->List(which);
}

// ---- Where a load sits, for undo ------------------------------------------------------------------

BOOL CGLMergeConveyer::GetConnectionKind(CGLElement* child, int* owner, int* kind, int* index, int* subIndex,
                                         double* value, CElementSnapshot* snapshot) {
    // The numbers paired with the lists, and 0x10 for the arrival order, must match the bits
    // NotifyConnection tests, or undo would put a load on the wrong line.
    return AnswerLoadPlace(*this, child,
                           {{&m_lstChildren, 1}, {&m_lstChildren2, 2}, {&m_lstChildren3, 4},
                            {&m_listSecondBranchLoads, 8}},
                           m_listArrivalOrder, 0x10, owner, kind, index, subIndex, value, snapshot);
}

BOOL CGLMergeConveyer::NotifyConnection(CGLElement* child, int owner, int kind, int index, int subIndex,
                                        double value, CElementSnapshot* snapshot) {
    // Owner 0 belongs to the element base and 1 to the lists of this class; anything else is
    // refused.
    if (owner < 0 || owner > 1) return 0;
    if (owner == 0) return CGLElement::NotifyConnection(child, owner, kind, index, subIndex, value, snapshot);
    // Kind 0x14, for example, puts the load back on the branch line (4) at index and into the
    // arrival order (0x10) at subIndex. If several line bits are set, the first one tested wins,
    // starting with 8.
    CObList* line = (kind & 8)   ? &m_listSecondBranchLoads
                    : (kind & 1) ? &m_lstChildren
                    : (kind & 2) ? &m_lstChildren2
                    : (kind & 4) ? &m_lstChildren3
                                 : nullptr;
    return PutLoadBack(child, line, index, (kind & 0x10) ? &m_listArrivalOrder : nullptr, subIndex);
}

// ---- Text and number helpers ----------------------------------------------------------------------

double CGLMergeConveyer::ParseFloat(CString text) { return std::atof(text); }

// Writes six decimals, so 1.5 becomes 1.500000; the minus sign has no effect without a field
// width.
CString CGLMergeConveyer::FormatFloat(float value) { return FormatString("%-f", double(value)); }
