// The section conveyor's part in the load hand-over: the request list of the feeders that asked
// for space, the answers by mode, taking a load, the exit choice by station flags, destination and
// barcode, and the step that carries the load across the centre (turn, delay) to its exit device.
#include <algorithm>

#include "core/ElementUtil.h"
#include "core/GeometryUtil.h"
#include "core/doc/KorvexDoc.h"
#include "devices/conveyors/sections/GLSectionConveyer.h"
#include "text/LogText.h"

namespace {

// Event type of the document's event log for an arrival.
constexpr int kEventArrived = 1;
// How far before the centre a held load waits.
constexpr float kHoldBeforeCentre = 0.000001f;

// Gives null for a null pointer and for other kinds of device, which is what ends the downstream
// walks below.
CGLSectionConveyer* AsSection(CGLElement* e) { return e ? DynamicDownCast<CGLSectionConveyer>(e) : nullptr; }

bool Visited(std::vector<CGLSectionConveyer*>& visited, CGLSectionConveyer* s) {
    return std::find(visited.begin(), visited.end(), s) != visited.end();
}

} // namespace

// ---- Request list ---------------------------------------------------------------------------------

void CGLSectionConveyer::RemoveEntryRequest(CGLElement* sender) {
    if (!sender || m_listEntryRequests.IsEmpty()) return;
    // The head has to be looked at before the removal changes it. m_pReservedLoad goes with the
    // request at the head, so it is dropped with that one and kept when a feeder further back
    // withdraws.
    const bool head = m_listEntryRequests.GetHead() == sender;
    if (!m_listEntryRequests.RemoveValue(sender)) return;
    while (m_listEntryRequests.RemoveValue(sender)) {}
    if (head) m_pReservedLoad = nullptr;
}

void CGLSectionConveyer::ClearEntryRequests() {
    if (m_listEntryRequests.IsEmpty()) return;
    m_pReservedLoad = nullptr;
    m_listEntryRequests.RemoveAll();
}

void CGLSectionConveyer::ClearEntryRequestsDownstream(CGLSectionConveyer* origin) {
    // Each section once per call: a loop of sections that does not pass the origin ends too.
    std::vector<CGLSectionConveyer*> visited;
    // Entering the origin as visited stops the walk there, so the origin keeps its own requests.
    if (origin && origin != this) visited.push_back(origin);
    ClearDownstream(visited);
}

// Goes depth first along both exits. A device that is not a section ends that path, so sections
// beyond it keep their requests.
void CGLSectionConveyer::ClearDownstream(std::vector<CGLSectionConveyer*>& visited) {
    if (Visited(visited, this)) return;
    visited.push_back(this);
    ClearEntryRequests();
    for (CGLElement* next : {m_pNextDevice, m_pBranchNextDevice})
        if (CGLSectionConveyer* s = AsSection(next)) s->ClearDownstream(visited);
}

// Takes back the requests made ahead for this load. With sections A, B and C in a row, a call on A
// with A as origin removes A's request from B and then B's from C.
void CGLSectionConveyer::ReleaseEntryRequestDownstream(CGLSectionConveyer* origin, CGLElement* load) {
    if (!origin || !load) return;
    std::vector<CGLSectionConveyer*> visited;
    ReleaseDownstream(origin, load, visited);
}

void CGLSectionConveyer::ReleaseDownstream(CGLSectionConveyer* origin, CGLElement* load,
                                           std::vector<CGLSectionConveyer*>& visited) {
    if (Visited(visited, this)) return;
    visited.push_back(this);
    if (this != origin) {
        // The walk ends at the section that holds the load, and also when the load has no parent.
        if (!load->GetParent() || load->GetParent() == this) return;
        RemoveEntryRequest(origin);
    }
    // Passes itself on as the origin, because each section is queued in the next one under its own
    // pointer, not under that of the section where the walk began.
    for (CGLElement* next : {m_pNextDevice, m_pBranchNextDevice})
        if (CGLSectionConveyer* s = AsSection(next)) s->ReleaseDownstream(this, load, visited);
}

// Clears the requests and the reservation; a load on the section stays there.
BOOL CGLSectionConveyer::Reset() {
    WakeUp();
    ClearEntryRequests();
    return 1;
}

// Feeders are served in the order in which they first asked. A refused feeder stays queued, and
// asking again does not add it twice. If A asks before B, B gets false until A's request is gone,
// even while the section is empty. TakeLoad removes the request of the feeder whose load came in.
bool CGLSectionConveyer::RequestEntry(CGLElement* sender) {
    if (!m_listEntryRequests.Find(sender)) m_listEntryRequests.AddTail(sender);
    return m_lstChildren.IsEmpty() && m_listEntryRequests.GetHead() == sender;
}

// ---- Entry space ----------------------------------------------------------------------------------

float CGLSectionConveyer::GetEntrySpace(CGLElement* sender, CGLElement* load) {
    if (!sender || !load) return 0.0f;
    if (!m_pMode) ApplyMode();
    // The mode's handlers return nothing and leave their answer in this member. Clearing it first
    // makes a section without a mode answer that it has no room.
    m_fEntrySpaceAnswer = 0.0f;
    if (m_pMode) m_pMode->EntrySpace(sender, load);
    return m_fEntrySpaceAnswer;
}

// The answer is all or nothing: the full section length, or 0. A feeder at the head whose load
// finds no room beyond stays at the head, so the others wait behind it.
void CGLSectionConveyer::EntrySpaceRouted(CGLElement* sender, CGLElement* load, bool cross2) {
    m_fEntrySpaceAnswer = 0.0f;
    if (!RequestEntry(sender)) return;
    // The load is reserved before the room beyond is known, so the reservation can stand while the
    // answer is still 0.
    m_pReservedLoad = load;
    // The exit is chosen here to find the device to ask, and is not stored; the accept methods
    // choose again when the load arrives. Asking that device may queue this section there in turn.
    const int exit = cross2 ? ChooseExitCross2(load) : ChooseExit(load);
    CGLElement* device = exit == (cross2 ? kExitFirstPlusZ : kExitFirst) ? m_pNextDevice : m_pBranchNextDevice;
    // Admitted only when the device it leaves by has room for the whole load.
    if (device && load->GetLength() < device->GetEntrySpace(this, load)) m_fEntrySpaceAnswer = m_fLength;
}

// A merge does not ask the next device at this stage. StepShared checks the room there when the
// load reaches the centre.
void CGLSectionConveyer::EntrySpaceMerge(CGLElement* sender, CGLElement* load) {
    m_fEntrySpaceAnswer = 0.0f;
    if (!RequestEntry(sender)) return;
    m_pReservedLoad = load;
    m_fEntrySpaceAnswer = m_fLength;
}

void CGLSectionConveyer::EntrySpaceTBranch(CGLElement* sender, CGLElement* load) { EntrySpaceLeftBranch(sender, load); }
void CGLSectionConveyer::EntrySpaceLeftBranch(CGLElement* sender, CGLElement* load) {
    EntrySpaceRouted(sender, load, false);
}
void CGLSectionConveyer::EntrySpaceRightBranch(CGLElement* sender, CGLElement* load) {
    EntrySpaceRouted(sender, load, false);
}
void CGLSectionConveyer::EntrySpaceCross1(CGLElement* sender, CGLElement* load) { EntrySpaceRouted(sender, load, false); }
void CGLSectionConveyer::EntrySpaceCross2(CGLElement* sender, CGLElement* load) { EntrySpaceRouted(sender, load, true); }
void CGLSectionConveyer::EntrySpaceRightMerge(CGLElement* sender, CGLElement* load) { EntrySpaceMerge(sender, load); }
void CGLSectionConveyer::EntrySpaceLeftMerge(CGLElement* sender, CGLElement* load) { EntrySpaceMerge(sender, load); }
void CGLSectionConveyer::EntrySpaceLeftRightMerge(CGLElement* sender, CGLElement* load) {
    EntrySpaceMerge(sender, load);
}
void CGLSectionConveyer::EntrySpaceTripleMerge(CGLElement* sender, CGLElement* load) { EntrySpaceMerge(sender, load); }

// ---- Acceptance -----------------------------------------------------------------------------------

BOOL CGLSectionConveyer::AcceptLoad(CGLElement* load) {
    // The section holds one load at a time. On a return of 1 the load has become a child of this
    // section, and the caller must take it off its own list, as StepShared does.
    if (!load || !m_lstChildren.IsEmpty()) return 0;
    if (!m_pMode) ApplyMode();
    if (!m_pMode) return 0;
    m_pMode->Accept(load);
    return 1;
}

// Tells the side by the load's current parent, so it has to run before TakeLoad changes that
// parent. A side2Code of 0 means the mode has no second side entry; a feeder found in neither list
// counts as the main entry.
int CGLSectionConveyer::EntrySideOf(CGLElement* load, int side1Code, int side2Code) {
    CGLElement* from = load->GetParent();
    if (from && m_listSideFeeders1.Find(from)) return side1Code;
    if (from && side2Code && m_listSideFeeders2.Find(from)) return side2Code;
    return kEntryMain;
}

void CGLSectionConveyer::TakeLoad(CGLElement* load) {
    WakeUp();
    // Has to come before SetParent below, since the feeder is known only through the load's old
    // parent. Removing its request lets the next feeder move to the head.
    if (CGLElement* from = load->GetParent()) RemoveEntryRequest(from);
    if (m_pDocument && m_pDocument->WantsEvent(kEventArrived))
        m_pDocument->LogElementEvent(0, kEventArrived, this, LogTextArrivedAtHere(load->GetName()));
    // The load's x is measured along the section from 0 at the entry to m_fLength at the exit,
    // whichever side it came in by.
    load->SetXZ(0.0f, 0.0f);
    load->SetParent(this);
    load->SetStatusValue(0);  // drawn by the section
    load->SetZRotation(0.0f);
    load->SetPurpose(0);
    m_lstChildren.AddHead(load);
    // Allows StepShared to turn this load once at the centre.
    m_bTurned = 0;
}

void CGLSectionConveyer::AcceptCross1(CGLElement* load) {
    m_nEntrySide = EntrySideOf(load, kEntryPlusZ, 0);
    TakeLoad(load);
    m_nExit = ChooseExit(load);
}

void CGLSectionConveyer::AcceptCross2(CGLElement* load) {
    m_nEntrySide = EntrySideOf(load, kEntryPlusX, 0);
    TakeLoad(load);
    m_nExit = ChooseExitCross2(load);
}

void CGLSectionConveyer::AcceptRightMerge(CGLElement* load) {
    m_nEntrySide = EntrySideOf(load, kEntryPlusZ, 0);
    TakeLoad(load);
    // A merge has a single way out, so no rule is consulted.
    m_nExit = kExitFirst;
}

void CGLSectionConveyer::AcceptLeftMerge(CGLElement* load) {
    m_nEntrySide = EntrySideOf(load, kEntryMinusZ, 0);
    TakeLoad(load);
    m_nExit = kExitFirst;
}

void CGLSectionConveyer::AcceptLeftRightMerge(CGLElement* load) {
    m_nEntrySide = EntrySideOf(load, kEntryPlusX, 0);
    TakeLoad(load);
    m_nExit = kExitFirstPlusZ;
}

void CGLSectionConveyer::AcceptTripleMerge(CGLElement* load) {
    m_nEntrySide = EntrySideOf(load, kEntryPlusZ, kEntryMinusZ);
    TakeLoad(load);
    m_nExit = kExitFirst;
}

// The side feeder lists are not looked at, because the branch modes have one entry.
void CGLSectionConveyer::AcceptLeftBranch(CGLElement* load) {
    m_nEntrySide = kEntryMain;
    TakeLoad(load);
    m_nExit = ChooseExit(load);
}

void CGLSectionConveyer::AcceptRightBranch(CGLElement* load) { AcceptLeftBranch(load); }
void CGLSectionConveyer::AcceptTBranch(CGLElement* load) { AcceptLeftBranch(load); }

// ---- Exit choice ----------------------------------------------------------------------------------

int CGLSectionConveyer::MatchPattern(const CString& text, const CString& pattern) {
    return MatchNamePattern(text, pattern);
}

// An empty rule matches nothing, not even an empty destination or barcode, so fields left blank do
// not send loads anywhere. Without the pattern setting the text must equal the rule exactly.
bool CGLSectionConveyer::MatchRule(const CString& text, const CString& rule, int pattern) {
    if (rule.IsEmpty()) return false;
    if (!pattern) return text == rule;
    return MatchPattern(text, rule) != 0;
}

// The first test that fits decides: station flags, then destination, then barcode, and the default
// exit last. Within each pair the first exit is tested before the branch, so a load that fits both
// takes the first exit. The caller passes the first exit's code because cross 2 uses a different
// one.
int CGLSectionConveyer::RouteLoad(CGLElement* load, int firstExit) {
    // The first exit's code stands for the mode's first exit.
    const int defaultExit = m_nDefaultExit == kExitFirst ? firstExit : m_nDefaultExit;
    // With end evaluation 1 or 2 the stations, destination and barcode are not consulted at all. A
    // load with branching left goes to the first exit for 1 and to the branch for 2; a finished
    // one takes the default exit.
    if (m_nEndEvaluation == 1 || m_nEndEvaluation == 2) {
        // Branching is finished when the load's flag text holds no '1'.
        if (!load->SetBoxText(0, 0)) return defaultExit;
        return m_nEndEvaluation == 1 ? firstExit : kExitBranch;
    }
    if (load->IsBoxValue(m_nStationIndex[0])) return firstExit;
    if (load->IsBoxValue(m_nStationIndex[1])) return kExitBranch;
    const CString destination = load->GetDestination();
    if (MatchRule(destination, m_strDestRule[0], m_bDestRegex[0])) return firstExit;
    if (MatchRule(destination, m_strDestRule[1], m_bDestRegex[1])) return kExitBranch;
    const CString barcode = load->GetBarcode();
    if (MatchRule(barcode, m_strBarcodeRule[0], m_bBarcodeRegex[0])) return firstExit;
    if (MatchRule(barcode, m_strBarcodeRule[1], m_bBarcodeRegex[1])) return kExitBranch;
    return defaultExit;
}

int CGLSectionConveyer::ChooseExit(CGLElement* load) { return RouteLoad(load, kExitFirst); }

int CGLSectionConveyer::ChooseExitCross2(CGLElement* load) { return RouteLoad(load, kExitFirstPlusZ); }

// ---- The step -------------------------------------------------------------------------------------

BOOL CGLSectionConveyer::UpdateStep(float dt, BOOL logFlag, CGLElement* source) {
    if (!CGLElement::UpdateStep(dt, logFlag, nullptr)) return 0;
    if (m_lstChildren.IsEmpty()) {
        // An empty section has nothing to move: the feeders' requests are answered as they ask,
        // and a load handed over or an edit wakes it.
        if (!source) FallAsleep();
        return 1;
    }
    if (!m_pMode) ApplyMode();
    if (m_pMode) m_pMode->Step(dt, logFlag);
    return 1;
}

// Limits the delay to paths that bend at the centre. In cross 1, a load from the main entry to the
// first exit runs straight through and is not held, while one going to the branch is.
bool CGLSectionConveyer::DelayCondition() const {
    const int e = m_nEntrySide, x = m_nExit;
    switch (m_nForm) {
    case kCross1:
    case kLeftBranch:
    case kRightBranch:
    case kTBranch: return (e == kEntryMain && x == kExitBranch) || (e == kEntryPlusZ && x == kExitFirst);
    case kRightMerge: return e == kEntryPlusZ && x == kExitFirst;
    case kLeftMerge: return e == kEntryMinusZ && x == kExitFirst;
    case kTripleMerge: return (e == kEntryPlusZ || e == kEntryMinusZ) && x == kExitFirst;
    default: return true;  // cross 2, left-right merge
    }
}

// Returns false and leaves angle untouched when no row fits, which is how a straight run passes
// without turning. In a right merge a load from +z gets 90 degrees and one from the main entry
// gets none.
bool CGLSectionConveyer::TurnAngle(float* angle) const {
    struct Turn {
        int mode, entry, exit;
        float angle;
    };
    static const Turn kTurns[] = {
        {kCross1, kEntryMain, kExitBranch, -90.0f},         {kCross1, kEntryPlusZ, kExitFirst, 90.0f},
        {kCross2, kEntryMain, kExitFirstPlusZ, 90.0f},      {kCross2, kEntryMain, kExitBranch, -90.0f},
        {kCross2, kEntryPlusX, kExitFirstPlusZ, -90.0f},    {kCross2, kEntryPlusX, kExitBranch, 90.0f},
        {kRightMerge, kEntryPlusZ, kExitFirst, 90.0f},      {kLeftMerge, kEntryMinusZ, kExitFirst, -90.0f},
        {kLeftRightMerge, kEntryMain, kExitFirstPlusZ, 90.0f}, {kLeftRightMerge, kEntryPlusX, kExitFirstPlusZ, -90.0f},
        {kTripleMerge, kEntryPlusZ, kExitFirst, 90.0f},     {kTripleMerge, kEntryMinusZ, kExitFirst, -90.0f},
        {kLeftBranch, kEntryMain, kExitBranch, -90.0f},     {kRightBranch, kEntryMain, kExitBranch, 90.0f},
        {kTBranch, kEntryMain, kExitBranch, 90.0f},         {kTBranch, kEntryMain, kExitFirst, -90.0f},
    };
    for (const Turn& t : kTurns)
        if (t.mode == m_nForm && t.entry == m_nEntrySide && t.exit == m_nExit) {
            *angle = t.angle;
            return true;
        }
    return false;
}

// Moves the one load along x in three stages: up to the centre, the step that crosses it, and the
// run to the end with the hand-over. The caller must make sure there is a load, as UpdateStep
// does.
void CGLSectionConveyer::StepShared(StepKind kind, float dt) {
    auto* load = static_cast<CGLElement*>(m_lstChildren.GetHead());
    const float L = m_fLength, v = GetSpeed(), len = load->GetLength(), x = load->GetX();
    const float xNext = x + v * dt;
    const bool merge = kind == StepKind::Merge;
    const int firstExit = kind == StepKind::Cross2 ? kExitFirstPlusZ : kExitFirst;
    CGLElement* device = (merge || m_nExit == firstExit) ? m_pNextDevice : m_pBranchNextDevice;
    // Without a device the gap stands in as the space and cancels out below, so the load stops
    // with its front at the section's end. With L 4, a load of length 1 at x 3.2 and a step of
    // 0.5, move becomes 0.3 and the load rests at 3.5.
    const float space = device ? device->GetEntrySpace(this, load) : m_fGap;
    float move = v * dt;
    if (xNext + len * 0.5f + m_fGap >= space + L) move = space + L - x - len * 0.5f - m_fGap;
    // A free space ahead that shrank below what the load has used holds it; it never goes back.
    if (move < 0.0f) move = 0.0f;

    // Uses the unshortened step, so the centre counts as reached even when a lack of space ahead
    // cuts the actual move.
    if (xNext < L * 0.5f) {
        if (kind != StepKind::Through) m_fDelayTimer = 0.0f;
        load->MoveBy(move, 0.0f, 0.0f);
        return;
    }
    // The flag is set only when an angle was found, and it keeps a load held at the centre from
    // turning again on each step.
    if (!m_bTurned && m_bBranchRotation) {
        float angle = 0.0f;
        if (TurnAngle(&angle)) {
            load->SetYRotation(load->GetYRotation() + angle);
            m_bTurned = 1;
        }
    }
    if (x < L * 0.5f) {
        const bool condition = DelayCondition();
        // The held load is put just short of the centre, so the next step comes back into this
        // block. With a waiting time of 1 and dt 0.5 the timer passes the tests at 0, 0.5 and 1.0,
        // which gives three held steps; at 1.5 the load may go on.
        if (m_bDelay && condition && m_fDelayTimer <= m_fFloatMember) {
            m_fDelayTimer += dt;
            load->SetXZ(L * 0.5f - kHoldBeforeCentre, 0.0f);
            move = 0.0f;
        } else if (!m_bDelay || !condition) {
            m_fDelayTimer = 0.0f;
        } else if (!merge) {
            m_fDelayTimer = 0.0f;
        }
        // A merge waits here until the next device has more room than the load's length; an equal
        // amount is not enough. The timer is cleared only when the load really moves, so a load
        // blocked after its delay does not serve the delay a second time.
        if (merge) {
            if (!m_pNextDevice || !(m_pNextDevice->GetEntrySpace(this, load) > len)) return;
            if (move > 0.0f) m_fDelayTimer = 0.0f;
        }
        load->MoveBy(move, 0.0f, 0.0f);
        return;
    }
    // The load leaves when its centre would pass the end. It is removed here only after the device
    // has accepted it; if the device refuses or there is none, it stays where it is and the
    // hand-over is tried again on the next step.
    if (x + move > L) {
        if (device && device->AcceptLoad(load)) m_lstChildren.RemoveHead();
        return;
    }
    load->MoveBy(move, 0.0f, 0.0f);
}

void CGLSectionConveyer::StepTBranch(float dt, BOOL logFlag) { StepLeftBranch(dt, logFlag); }
void CGLSectionConveyer::StepLeftBranch(float dt, BOOL) { StepShared(StepKind::Through, dt); }
void CGLSectionConveyer::StepRightBranch(float dt, BOOL) { StepShared(StepKind::Through, dt); }
void CGLSectionConveyer::StepCross1(float dt, BOOL) { StepShared(StepKind::Through, dt); }
// Needs its own kind because its first exit has a different code; under Through, StepShared would
// send loads for the first exit to the branch device.
void CGLSectionConveyer::StepCross2(float dt, BOOL) { StepShared(StepKind::Cross2, dt); }
void CGLSectionConveyer::StepRightMerge(float dt, BOOL) { StepShared(StepKind::Merge, dt); }
void CGLSectionConveyer::StepLeftMerge(float dt, BOOL) { StepShared(StepKind::Merge, dt); }
void CGLSectionConveyer::StepLeftRightMerge(float dt, BOOL) { StepShared(StepKind::Merge, dt); }
void CGLSectionConveyer::StepTripleMerge(float dt, BOOL) { StepShared(StepKind::Merge, dt); }
