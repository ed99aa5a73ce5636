// The decision-point conveyor during a run: the main line's entry and free length, the step with
// the crossing clearance and the section modes, the branch decision at the branch point, taking
// loads into the branches, and moving the branch lines.
#include <cmath>

#include "core/ElementUtil.h"
#include "core/GeometryUtil.h"
#include "core/doc/KorvexDoc.h"
#include "devices/conveyors/decision/GLDecisionPointConveyer.h"
#include "fw/CrtRandom.h"
#include "text/LogText.h"

namespace {

// Event type of the document's event log for an arrival.
constexpr int kEventArrived = 1;
// How far a main-line load's front may stand past the crossing line and still count as held there.
constexpr float kAtLineTolerance = 1e-4f;

CGLElement* AsElement(CObject* o) { return static_cast<CGLElement*>(o); }
float RearOf(CGLElement* load) { return load->GetX() - load->GetLength() * 0.5f; }
CGLElement* TailOf(CObList& list) { return list.IsEmpty() ? nullptr : AsElement(list.GetTail()); }

// A draw of the run's generator, 0 to 1.
float DrawFraction() { return float(fw::RunRandom().Next()) / 32767.0f; }

} // namespace

// ---- The main line's entry ------------------------------------------------------------------------

BOOL CGLDecisionPointConveyer::AcceptLoad(CGLElement* load) {
    WakeUp();
    if (!load) return 0;
    if (GetEntrySpace(nullptr, load) < load->GetLength() * 0.5f) return 0;
    if (m_pDocument && m_pDocument->WantsEvent(kEventArrived))
        m_pDocument->LogElementEvent(0, kEventArrived, this, LogTextArrivedAtHere(load->GetName()));
    load->SetXZ(0.0f, 0.0f);
    load->SetParent(this);
    load->SetDrawable(0);  // drawn by the conveyor
    if (m_nInputRotation != 0) load->SetYRotation(NormalizeAngle180(load->GetYRotation() + m_fInputRotationAngle));
    m_lstChildren.AddTail(load);
    return 1;
}

float CGLDecisionPointConveyer::GetEntrySpace(CGLElement* /*sender*/, CGLElement* /*load*/) {
    const bool mainEmpty = m_lstChildren.IsEmpty();
    const float rear = mainEmpty ? 0.0f : RearOf(TailOf(m_lstChildren));
    if (!m_bSectionMode) return mainEmpty ? m_fLength : rear;
    const bool allEmpty = GetLoadCount() == 0;
    if (allEmpty) return m_fLength;
    // Room only for a load that the last one has left behind the entry.
    const float behindEntry = mainEmpty ? 0.0f : (rear <= 0.0f ? rear : 0.0f);
    if (m_nSectionCapacity == 0) return behindEntry;
    if (GetLoadCount() < m_nSectionCapacity) return mainEmpty ? m_fLength : rear;
    return behindEntry;
}

// ---- The step -------------------------------------------------------------------------------------

BOOL CGLDecisionPointConveyer::UpdateStep(float dt, BOOL logFlag, CGLElement* source) {
    if (!CGLElement::UpdateStep(dt, logFlag, source)) return 0;
    const float v = dt * GetSpeed();
    const float length = m_fLength, gap = m_fGap;
    const bool oneLoad = IsOneLoadMode();

    const double a = double(LimitedBranchAngle(m_fBranchAngle)) * M_PI / 180.0;
    const float cosA = float(std::cos(a)), sinA = float(std::sin(a));

    CGLElement* ahead = nullptr;  // the load before this one; none for a head load
    for (POSITION pos = m_lstChildren.GetHeadPosition(); pos;) {
        POSITION at = pos;
        CGLElement* load = AsElement(m_lstChildren.GetNext(pos));
        const float x = load->GetX();
        const float half = load->GetLength() * 0.5f;
        const bool head = ahead == nullptr;
        float advance;
        if (head) {
            const float space = m_pNextDevice ? m_pNextDevice->GetEntrySpace(this, load) : gap;
            advance = length + space > x + v + half + gap ? v : length + space - x - half - gap;
            if (advance > length) advance = length;
            if (advance < 0.0f) advance = 0.0f;
        } else {
            const float r = RearOf(ahead);
            advance = x + v + half + gap < r ? v : r - x - half - gap;
            if (advance < 0.0f) advance = 0.0f;
        }
        const bool frontStays = length > x + advance + half;
        // The last load that entered a branch keeps the main line closed behind it until its rear
        // edge has left the main line's half width.
        CGLElement* crossing = TailOf(m_lstChildren3);
        if (!crossing && IsCrossForm()) crossing = TailOf(m_listSubLine2Loads);
        if (crossing && (!head || (!oneLoad && frontStays))) {
            const float p = RearOf(crossing);
            const float w = m_fStartLength + p * cosA, rz = p * sinA;
            // A load held there stands at the line within rounding; it stays held.
            if (w + kAtLineTolerance > x + half + gap && rz < m_fWidth / 2.0f) {
                float limit = w - x - half - gap;
                if (limit < 0.0f) limit = 0.0f;
                if (limit < advance) advance = limit;
            }
        }
        ahead = load;
        if (!head || frontStays) {
            MoveMainLineLoad(dt, load, advance, 0);
            continue;
        }
        // A head load whose front reaches the exit.
        if (!m_pNextDevice) {
            if (!oneLoad) MoveMainLineLoad(dt, load, advance, 0);
            continue;
        }
        if (!(x + advance > length)) {
            MoveMainLineLoad(dt, load, advance, 0);
            continue;
        }
        PlaceOnNextDevice(load, m_pNextDevice, x + advance - length);
        if (m_pNextDevice->AcceptLoad(load)) {
            load->SetFlags(load->GetFlags() & ~FLAG_HANDING_OVER);
            m_lstChildren.RemoveAt(at);
            ahead = nullptr;  // the next load is a head load in this step
        } else {
            // Refused: it stays where it stood, first on the line.
            load->SetFlags(load->GetFlags() & ~FLAG_HANDING_OVER);
            load->SetX(x);
        }
    }

    MoveBranchLoads(dt, m_lstChildren3, m_pBranchNextDevice, m_fBranchLength);
    if (IsCrossForm()) MoveBranchLoads(dt, m_listSubLine2Loads, m_pBranchNextDevice2, m_fBranchLength2);
    if (GetChildCountLogFlag() && logFlag) LogBoxCount();
    return 1;
}

void CGLDecisionPointConveyer::PlaceOnNextDevice(CGLElement* load, CGLElement* next, float over) {
    load->SetFlags(load->GetFlags() | FLAG_HANDING_OVER);
    // A device that does not move carries nothing over.
    const float speed = GetSpeed();
    load->SetX(speed != 0.0f ? over * next->GetSpeed() / speed : 0.0f);
}

void CGLDecisionPointConveyer::TurnAtBranchPointIfT(CGLElement* load) {
    if (m_nRightLeft == kFormT && m_bBranchRotation) load->SetYRotation(load->GetYRotation() - 90.0f);
}

int CGLDecisionPointConveyer::MoveMainLineLoad(float dt, CGLElement* load, float advance, int force) {
    const float x = load->GetX(), start = m_fStartLength;
    if (force || x > start || x + advance <= start) {
        load->MoveBy(advance, 0.0f, 0.0f);
        return 1;
    }
    bool want1 = false, want2 = false;
    DecideBranch(load, &want1, &want2);
    const bool want = want1 || want2;
    const float len2 = m_bBranchRotation ? load->GetLengthFor(int(m_fBranchRotationAngle)) : load->GetLength();

    // The delay holds a load that wants a branch (every load in the T form) at the branch point.
    if (m_bDelay && (want || m_nRightLeft == kFormT)) {
        m_fDelayTimer += dt;
        if (!(m_fDelayTimer > m_fFloatMember)) {
            if (x < start) load->SetXZ(start, 0.0f);
            return 0;
        }
    }
    if (!IsOneLoadMode()) {
        m_fDelayTimer = 0.0f;
        int kept = 0;
        if (want1) {
            kept = TryBranchToSubLine1(load, len2);
            if (!kept && want2) kept = TryBranchToSubLine2(load, len2);
        } else if (want2) {
            kept = TryBranchToSubLine2(load, len2);
        }
        if (!kept) {
            load->MoveBy(advance, 0.0f, 0.0f);
            TurnAtBranchPointIfT(load);
        }
        return 1;
    }

    // Section mode with capacity 0: into a branch only when the branch's next device has room;
    // straight on only when the exit's next device has room.
    if (want) {
        if (want1) {
            if (!TransferToSubLine1(load, len2) && want2) TransferToSubLine2(load, len2);
        } else {
            TransferToSubLine2(load, len2);
        }
        return 1;
    }
    const float space = m_pNextDevice ? m_pNextDevice->GetEntrySpace(this, load) : 0.0f;
    if (load->GetLength() + m_fGap <= space) {
        m_fDelayTimer = 0.0f;
        load->MoveBy(advance, 0.0f, 0.0f);
        TurnAtBranchPointIfT(load);
    } else if (m_nRightLeft == kFormT) {
        m_fDelayTimer = m_fFloatMember;
    }
    return 1;
}

// ---- The decision ---------------------------------------------------------------------------------

void CGLDecisionPointConveyer::DecideBranch(CGLElement* load, bool* want1, bool* want2) {
    const int c = m_nBranchCondition;
    bool first = false;
    if (c == 0 || c == 4) {
        // The loads answer whether the flag range holds no "1" through SetBoxText.
        const bool clear = load->SetBoxText(m_nBranchEndBitFrom, m_nBranchEndBitTo) != 0;
        first = (m_nBunkiKan == 0 && !clear) || (m_nBunkiKan == 1 && clear);
    }
    if (!first && !(m_nBunkiKan != 2 && c == 4)) {
        first = ((c == 0 || c == 3) && load->IsBoxValue(m_nStationNumber)) ||
                ((c == 0 || c == 1) && MatchSubLine1Barcode(load->GetBarcode())) ||
                ((c == 0 || c == 2) && MatchSubLine1Destination(load->GetDestination()));
    }
    bool second = false;
    if (IsCrossForm()) {
        second = ((c == 0 || c == 1) && MatchSubLine2Barcode(load->GetBarcode())) ||
                 ((c == 0 || c == 2) && MatchSubLine2Destination(load->GetDestination())) ||
                 ((c == 0 || c == 3) && load->IsBoxValue(m_nStationNumber2));
    }
    *want1 = first;
    *want2 = second;
}

bool CGLDecisionPointConveyer::MatchBarcodeRule(const CString& barcode, const CString& pattern, int regex) {
    if (pattern.IsEmpty()) return false;
    if (regex) return MatchNamePattern(barcode, pattern) != 0;
    return barcode == pattern;
}

bool CGLDecisionPointConveyer::MatchDestinationRule(const CString& destination, const CString& pattern, int regex) {
    return MatchBarcodeRule(destination, pattern, regex);
}

bool CGLDecisionPointConveyer::MatchSubLine1Barcode(const CString& barcode) {
    if (!m_bRatioMode) return MatchBarcodeRule(barcode, m_strBarcode, m_bBarcodeRegex);
    float total = m_fMainLineRatio + m_fSubLineRatio;
    if (IsCrossForm()) total += m_fSubLine2Ratio;
    if (m_fMainLineRatio == 0.0f && m_fSubLineRatio == 0.0f && (!IsCrossForm() || m_fSubLine2Ratio == 0.0f))
        return false;
    const float r = DrawFraction();
    // A branch of ratio 0 takes nothing, also on a draw of 0.
    return m_fSubLineRatio > 0.0f && r <= m_fSubLineRatio / total;
}

bool CGLDecisionPointConveyer::MatchSubLine2Barcode(const CString& barcode) {
    if (!m_bRatioMode) return MatchBarcodeRule(barcode, m_strBarcode2, m_bBarcode2Regex);
    if (m_fSubLine2Ratio == 0.0f) return false;
    const float r = DrawFraction();
    return r <= m_fSubLine2Ratio / (m_fSubLine2Ratio + m_fMainLineRatio);
}

bool CGLDecisionPointConveyer::MatchSubLine1Destination(const CString& destination) {
    return MatchDestinationRule(destination, m_strBranchDestination, m_bDestinationRegex);
}

bool CGLDecisionPointConveyer::MatchSubLine2Destination(const CString& destination) {
    return MatchDestinationRule(destination, m_strBranchDestination2, m_bDestination2Regex);
}

// ---- The branches ---------------------------------------------------------------------------------

float CGLDecisionPointConveyer::BranchEntrySpace(CObList& list, CGLElement* next, float length, CGLElement* load) {
    const float inside = BranchInsideLength();
    if (!list.IsEmpty()) return RearOf(TailOf(list)) - inside;
    if (next) return next->GetEntrySpace(this, load) + length - inside;
    return length - inside;
}

float CGLDecisionPointConveyer::GetSubLine1EntrySpace(CGLElement* load) {
    return BranchEntrySpace(m_lstChildren3, m_pBranchNextDevice, m_fBranchLength, load);
}

float CGLDecisionPointConveyer::GetSubLine2EntrySpace(CGLElement* load) {
    return BranchEntrySpace(m_listSubLine2Loads, m_pBranchNextDevice2, m_fBranchLength2, load);
}

int CGLDecisionPointConveyer::TakeIntoBranch(CGLElement* load, CObList& list, float space, float turn, int station) {
    const float len2 = m_bBranchRotation ? load->GetLengthFor(int(m_fBranchRotationAngle)) : load->GetLength();
    if (space < len2) return 0;
    load->SetXZ(0.0f, 0.0f);
    load->SetParent(this);
    load->SetDrawable(0);
    if (m_bBranchRotation) load->SetYRotation(NormalizeAngle180(load->GetYRotation() + turn));
    list.AddTail(load);
    // The next decision point with the same station lets the load pass.
    if (m_nBranchCondition == 0 || m_nBranchCondition == 3) load->SetBoxValue(station);
    return 1;
}

int CGLDecisionPointConveyer::TakeLoadIntoBranch(CGLElement* load) {
    WakeUp();
    return TakeIntoBranch(load, m_lstChildren3, GetSubLine1EntrySpace(load),
                          m_nRightLeft == kFormLeft ? -90.0f : 90.0f, m_nStationNumber);
}

int CGLDecisionPointConveyer::AcceptLoadToSubLine2(CGLElement* load) {
    WakeUp();
    return TakeIntoBranch(load, m_listSubLine2Loads, GetSubLine2EntrySpace(load), -90.0f, m_nStationNumber2);
}

int CGLDecisionPointConveyer::CanAcceptLoadToSubLine2(CGLElement* load) {
    const float len2 = m_bBranchRotation ? load->GetLengthFor(int(m_fBranchRotationAngle)) : load->GetLength();
    return GetSubLine2EntrySpace(load) >= len2 ? 1 : 0;
}

int CGLDecisionPointConveyer::TryBranch(CGLElement* load, float len2, int second) {
    const float space = second ? GetSubLine2EntrySpace(load) : GetSubLine1EntrySpace(load);
    if (len2 + m_fGap <= space) {
        if (!(second ? AcceptLoadToSubLine2(load) : TakeLoadIntoBranch(load))) return 0;
        ReportBranchEvent("FinishBranch", load);
        m_lstChildren.RemoveValue(load);
        return 1;
    }
    // No room: the load waits at the branch point, or goes straight on.
    return m_nBranchFlag == 1 ? 1 : 0;
}

int CGLDecisionPointConveyer::TryBranchToSubLine1(CGLElement* load, float len2) { return TryBranch(load, len2, 0); }

int CGLDecisionPointConveyer::TryBranchToSubLine2(CGLElement* load, float len2) { return TryBranch(load, len2, 1); }

int CGLDecisionPointConveyer::TransferToBranch(CGLElement* load, float len2, int second) {
    CGLElement* next = second ? m_pBranchNextDevice2 : m_pBranchNextDevice;
    const float space = next ? next->GetEntrySpace(this, load) : 0.0f;
    if (space > len2 + m_fGap && (second ? AcceptLoadToSubLine2(load) : TakeLoadIntoBranch(load))) {
        ReportBranchEvent("FinishBranch", load);
        m_lstChildren.RemoveValue(load);
        m_fDelayTimer = 0.0f;
        return 1;
    }
    m_fDelayTimer = m_fFloatMember;  // the next step may try again at once
    return 0;
}

int CGLDecisionPointConveyer::TransferToSubLine1(CGLElement* load, float len2) {
    return TransferToBranch(load, len2, 0);
}

int CGLDecisionPointConveyer::TransferToSubLine2(CGLElement* load, float len2) {
    return TransferToBranch(load, len2, 1);
}

void CGLDecisionPointConveyer::MoveBranchLoads(float dt, CObList& list, CGLElement* next, float length) {
    if (list.IsEmpty()) return;
    const float v = dt * GetSpeed();
    float limit = (next ? next->GetEntrySpace(this, AsElement(list.GetHead())) : 0.0f) + length - m_fGap;
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        POSITION at = pos;
        CGLElement* load = AsElement(list.GetNext(pos));
        const float x = load->GetX(), half = load->GetLength() * 0.5f;
        float newX = x + v;
        if (newX + half > limit) newX = limit - half;
        if (newX < length) {
            load->SetX(newX);
            limit = newX - half - m_fGap;
            continue;
        }
        // Only a load with a next device passes the branch's end.
        PlaceOnNextDevice(load, next, newX - length);
        if (next->AcceptLoad(load)) {
            load->SetFlags(load->GetFlags() & ~FLAG_HANDING_OVER);
            list.RemoveAt(at);
            if (pos) limit = next->GetEntrySpace(this, AsElement(list.GetAt(pos))) + length - m_fGap;
        } else {
            // Refused: it stays where it stood, first on the branch, and the loads behind keep
            // their gap to it.
            load->SetFlags(load->GetFlags() & ~FLAG_HANDING_OVER);
            load->SetX(x);
            limit = x - half - m_fGap;
        }
    }
}
