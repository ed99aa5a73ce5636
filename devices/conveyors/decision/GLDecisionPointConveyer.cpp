// Construction, initial values, destruction, undo places, references and the small answers of the
// decision-point conveyor.
#include "devices/conveyors/decision/GLDecisionPointConveyer.h"

#include <cmath>
#include <cstdlib>

#include "core/ElementLoadTracker.h"
#include "core/ElementRoutines.h"
#include "core/doc/KorvexDoc.h"
#include "devices/conveyors/ConveyorBodyDefaults.h"
#include "devices/conveyors/ConveyorCommon.h"
#include "devices/conveyors/ConveyorLoadLists.h"
#include "devices/conveyors/merges/MergeFeederLists.h"
#include "fw/String.h"
#include "fw/ui/UiHost.h"

// Sets the start values of a decision-point conveyor and keeps its three load lists in order
// through undo, removal of elements and destruction. Construction runs through Init, which writes
// the built-in values first and may then let the default parameters replace them. The base class
// answers for undo places and deleted references in general, while this class adds the second sub
// line's list to each of these paths. The branch geometry works from an angle held between 10 and
// 90 degrees.
KX_IMPLEMENT_SERIAL(CGLDecisionPointConveyer, CGLElement, VERSIONABLE_SCHEMA | 4)

// ---- Construction ---------------------------------------------------------------------------------

CGLDecisionPointConveyer::CGLDecisionPointConveyer() {
    // Set before Init because SetBuiltInDefaults does not itself assign the side.
    m_nRightLeft = kFormRight;
    CGLDecisionPointConveyer::Init();
}

void CGLDecisionPointConveyer::SetBuiltInDefaults() {
    m_nBranchFlag = 0;
    m_bRotateBranchElementBox = 0;
    m_bLegs = 1;
    m_nBranchCondition = 0;
    m_nStationNumber2 = 98;
    m_nBranchEndBitFrom = m_nBranchEndBitTo = 0;
    m_strBranchEndBits.Empty();
    m_fBranchLength = m_fBranchLength2 = 1.05f;
    m_fStartLength = m_fEndLength = 1.05f;
    m_nDecisionVersion = kDecisionVersion;
    m_fBranchSetupTime = 0.0f;
    m_nConveyerForm = 0;
    m_nStationNumber = 98;
    m_strBarcode = "barcode001";
    m_bBarcodeRegex = 0;
    m_strBranchDestination.Empty();
    m_bDestinationRegex = 0;
    m_fBranchAngle = 90.0f;
    m_strBarcode2.Empty();
    m_bBarcode2Regex = 0;
    m_strBranchDestination2.Empty();
    m_bDestination2Regex = 0;
    m_nInputRotation = 0;
    m_fInputRotationAngle = 0.0f;
    m_fBranchJoinOffset = 0.2f;
    m_nBunkiKan = 2;
    m_nBeltKind = 0;
    m_nSectionForm = 0;
    m_fDelayTimer = 0.0f;
    m_bDelay = 0;
    m_nSectionCapacity = 0;
    m_bSectionMode = 0;
    m_fGap = 0.03f;
    m_nJoinOffsetFlag = 0;
    // Starts equal to m_fBranchJoinOffset; a changed default has to be changed in both places.
    m_fJoinOffsetCopy = 0.2f;
    m_bBranchRotation = 0;
    m_fBranchRotationAngle = 0.0f;
    m_bRatioMode = 0;
    m_fMainLineRatio = m_fSubLineRatio = m_fSubLine2Ratio = 1.0f;
    m_nConnectionSelector = 0;
    m_bOldOrigin = 0;

    // The body length is the sum of the two main-line parts, 1.05 + 1.05 = 2.1, so those must be
    // set first. The entry space is then derived from m_fLength, and the values below are assigned
    // last so that they hold whatever this call writes.
    SetConveyorBodyDefaults(*this, m_fStartLength + m_fEndLength);
    m_fEntrySpace = m_fLength / 2.0f;
    m_nForm = 0;
    m_fFloatMember = 1.0f;  // the release delay
}

int CGLDecisionPointConveyer::Init() {
    WakeUp();
    SetBuiltInDefaults();
    // With Ctrl held the built-in values stand as they are.
    if (!GetUiHost().IsCtrlHeld()) SyncDefaultParameters(0);
    return 0;
}

CGLDecisionPointConveyer::~CGLDecisionPointConveyer() {
    DeleteMessages(m_lstReportEvents);
    // Without a document, or while it is closing, the loads are not removed here.
    if (m_pDocument && !m_pDocument->IsClosing()) {
        // The loads go with the device.
        RemoveLoadsWithDevice(m_pDocument, {&m_lstChildren, &m_lstChildren3, &m_listSubLine2Loads});
    }
    // Empties the list of pointers only; it deletes no load.
    m_listSubLine2Loads.RemoveAll();
}

// ---- Small answers --------------------------------------------------------------------------------

bool CGLDecisionPointConveyer::GetEntryInfo(int* a, int* b) {
    *a = 0;
    *b = 1;
    return true;
}

// A further load list would have to be added here as well as in the destructor and
// RemoveReference.
int CGLDecisionPointConveyer::GetLoadCount() {
    return m_lstChildren.GetCount() + m_lstChildren3.GetCount() + m_listSubLine2Loads.GetCount();
}

// Text that does not begin with a number gives 0.
float CGLDecisionPointConveyer::TextToFloat(CString text) { return float(std::atof(text)); }

// Gives six decimals, so 1.5 becomes "1.500000".
CString CGLDecisionPointConveyer::FloatToText(float value) { return FormatString("%-f", double(value)); }

// The negated test also sends a NaN to 10. The range keeps the cosine and sine that the two
// functions below divide by away from 0.
float CGLDecisionPointConveyer::LimitedBranchAngle(float angle) {
    if (!(angle >= 10.0f)) return 10.0f;
    return angle > 90.0f ? 90.0f : angle;
}

// At 90 degrees t is 0 and the result is half the width, 0.4 for a width of 0.8. At 30 degrees t
// is 60 degrees and it shrinks to about 0.107.
float CGLDecisionPointConveyer::ComputeBranchJoinOffset() const {
    const double t = (90.0 - double(LimitedBranchAngle(m_fBranchAngle))) * M_PI / 180.0;
    return float((1.0 - std::sin(t)) * m_fWidth / 2.0 / std::cos(t));
}

// The slanted path from the centre line to the body's edge: for a width of 0.8 it is 0.4 at 90
// degrees and 0.8 at 30 degrees.
float CGLDecisionPointConveyer::BranchInsideLength() const {
    const float angle = LimitedBranchAngle(m_fBranchAngle);
    return float((m_fWidth / 2.0) / std::sin(double(angle) * M_PI / 180.0));
}

// ---- Where a load sits, for undo ------------------------------------------------------------------

BOOL CGLDecisionPointConveyer::GetConnectionKind(CGLElement* child, int* owner, int* kind, int* index, int* subIndex,
                                                 double* value, CElementSnapshot* snapshot) {
    // Loads of the second sub line are reported as owner 1, kind 0, with their list index;
    // NotifyConnection uses the same numbers to put them back. Here subIndex, value and snapshot
    // are not used.
    const int i = IndexInList(m_listSubLine2Loads, child);
    if (i >= 0) {
        *owner = 1;
        *kind = 0;
        *index = i;
        return 1;
    }
    // If the base class does not know the child either, owner becomes -1, which NotifyConnection
    // refuses.
    if (CGLElement::GetConnectionKind(child, owner, kind, index, subIndex, value, snapshot)) return 1;
    *owner = -1;
    *kind = 0;
    return 0;
}

BOOL CGLDecisionPointConveyer::NotifyConnection(CGLElement* child, int owner, int kind, int index, int subIndex,
                                                double value, CElementSnapshot* snapshot) {
    if (owner == 0) return CGLElement::NotifyConnection(child, owner, kind, index, subIndex, value, snapshot);
    if (owner != 1 || kind != 0) return 0;
    WakeUp();
    InsertInListAt(m_listSubLine2Loads, child, index);
    return 1;
}

// ---- References -----------------------------------------------------------------------------------

void CGLDecisionPointConveyer::RemoveReference(CGLElement* element) {
    for (CObList* list : {&m_lstChildren, &m_lstChildren3, &m_listSubLine2Loads}) {
        POSITION at = list->Find(element);
        if (!at) continue;
        // Has to be read before RemoveAt, after which another load is the tail.
        const bool last = list->GetTail() == element;
        list->RemoveAt(at);
        // Only the last load bounds the entry space, so its removal gives back its length: 0.4 and
        // a load of 0.5 make 0.9. Removing a load farther ahead changes nothing.
        if (last) m_fEntrySpace += element->GetLength();
    }
    CGLElement::RemoveReference(element);
}

// Only the second sub line's list is cleared here; the other lists are left to the base call.
void CGLDecisionPointConveyer::DropDeletedReferences(const CElementLoadTracker& tracker) {
    CGLElement::DropDeletedReferences(tracker);
    DropDestroyedFrom(tracker, {&m_listSubLine2Loads});
}
