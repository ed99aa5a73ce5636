// The decision-point car track's step: the main and branch movements, the branch decision, the
// stop test, the hand-overs at either end and the free lengths it reports to its neighbours.
#include <algorithm>

#include "core/ElementUtil.h"
#include "core/doc/StateTable.h"
#include "devices/vehicles/CarTrackSupport.h"
#include "devices/vehicles/GLCar.h"
#include "devices/vehicles/GLDecisionPointCarTrack.h"
#include "fw/CrtRandom.h"
#include "fw/ui/UiHost.h"

namespace {

// The lists hold plain CObject pointers and the cast is unchecked, so nothing but cars may be put
// into the three section lists.
CGLCar* CarAt(CObject* o) { return static_cast<CGLCar*>(o); }

// The hand-over margin at either end.
constexpr float kEndMargin = 0.001f;

// A draw of the run's generator as a fraction of 32767.
double DrawFraction() { return fw::RunRandom().Next() * 3.0518509475997192e-05; }

// An empty pattern matches nothing, so a branch left without a text doesn't attract loads whose
// own text is empty. Otherwise the text is matched as a pattern or compared exactly, depending on
// the flag.
bool TextTest(const CString& text, const CString& pattern, int usePattern) {
    if (pattern.IsEmpty()) return false;
    return usePattern ? MatchNamePattern(text, pattern) != 0 : text == pattern;
}

}  // namespace

// Runs two state machines, one for the main section and one for the branches. The main one goes
// first, so a car that turns off in this step is already in a branch list when the branch state is
// read. A car coming back from a branch has to wait for the next step.
BOOL CGLDecisionPointCarTrack::UpdateStep(float dt, BOOL logFlag, CGLElement* source) {
    if (!CGLElement::UpdateStep(dt, logFlag, source) || IsPowerOff()) return 0;
    switch (GetMainStateId()) {
    case kOneForward: StepMainForward(dt); break;
    case kOneBackward: StepMainBackward(dt); break;
    case kManyForward:
    case kManyBackward:
    case kManyMixed: ShowOnlyOneCar(); break;
    default: break;
    }
    // Branch states use the same codes as main states, shifted by a base; taking the base off lets
    // both switches share the names.
    switch (GetBranchStateId() - kBranchStateBase) {
    case kOneForward: StepBranchForward(dt); break;
    case kOneBackward: StepBranchBackward(dt); break;
    case kManyForward:
    case kManyBackward:
    case kManyMixed: ShowOnlyOneCar(); break;
    default: break;
    }
    // The track sleeps once both machines are empty and no car is left; a car still present keeps
    // the steps coming.
    if (GetMainStateId() == kEmpty && GetBranchStateId() == kBranchStateBase + kEmpty && !AnyCar()) FallAsleep();
    return 0;
}

void CGLDecisionPointCarTrack::ShowOnlyOneCar() { UiMessageBox(kOnlyOneCarMessage, MB_OK); }

// ---- Main section --------------------------------------------------------------------------------

void CGLDecisionPointCarTrack::StepMainForward(float dt) {
    // G is how far the car may still go. With no neighbour it is the distance to the section's
    // end. With one, the neighbour's free length is added and 0.6 of the car's length taken off:
    // half for its front and a tenth as a gap. End 10, x 8, length 2 and free length 1 give 1 + 10
    // - 9.2 = 1.8.
    if (m_lstChildren.IsEmpty()) return;
    CGLCar* car = CarAt(m_lstChildren.GetHead());
    const float v = VelocityAlongTrack(car);
    const float E = SectionEnd(kMainSection);
    const float P = BranchPoint();
    const float length = car->GetLength();
    float G = 0.0f;
    if (!m_pNextDevice) {
        G = E - car->GetX();
        // The exact comparison works because a car without a neighbour is set on E itself further
        // down, not moved there by a sum that could be off by rounding.
        if (car->GetAutoReverse() && G == 0.0f) {
            car->SetDirection(0);
            FireMain(kReversed);
            return;
        }
    } else {
        G = m_pNextDevice->GetFreeSpaceFromHead(this, car) + E - (car->GetX() + 0.1f * length + 0.5f * length);
    }
    // A negative G means there is no room, and the car keeps its place.
    if (G >= 0.0f && car->IsMovable()) {
        const float x = car->GetX();
        if (v * dt >= G) {
            if (m_pNextDevice) car->MoveBy(G, 0.0f, 0.0f);
            else car->SetXZ(E, 0.0f);
        } else if (x <= P && P < x + v * dt) {
            // Passing the branch point: into a branch, or on along the main path without the end
            // check in this step.
            const int section = DecideBranch(car);
            // The condition around this takes x at P as not yet passed and needs the step to end
            // beyond P, so one forward pass is decided once. With P = 5 and a step of 0.2, a car
            // at 4.9 is decided now; one at 4.8 stops at 5 and is decided in the next step. Asking
            // twice could use up an extra random draw.
            if (section != kMainSection) {
                TurnIntoBranch(car, section);
                return;
            }
            car->MoveBy(v * dt, 0.0f, 0.0f);
            return;
        } else {
            car->MoveBy(v * dt, 0.0f, 0.0f);
        }
    }
    // A car that has reached its stop position isn't offered to the neighbour.
    if (StopTest(car, dt)) car->SetStopped(1);
    else HandOverAtEnd();
}

// Mirrors the forward step with the entry as the end. The velocity is negative here, so -v * dt is
// the length of the step. G is the way back to x = 0, or the previous device's free length plus x
// less 0.6 of the car's length.
void CGLDecisionPointCarTrack::StepMainBackward(float dt) {
    if (m_lstChildren.IsEmpty()) return;
    CGLCar* car = CarAt(m_lstChildren.GetHead());
    const float v = VelocityAlongTrack(car);
    const float length = car->GetLength();
    float G = 0.0f;
    if (!m_pPreviousDevice) {
        G = car->GetX();
        if (car->GetAutoReverse() && G == 0.0f) {
            car->SetDirection(1);
            FireMain(kReversed);
            return;
        }
    } else {
        G = m_pPreviousDevice->GetFreeSpaceFromTail(this, car) + car->GetX() - 0.5f * length - 0.1f * length;
    }
    if (G >= 0.0f && car->IsMovable()) {
        if (-v * dt < G) car->MoveBy(v * dt, 0.0f, 0.0f);
        else if (!m_pPreviousDevice) car->SetXZ(0.0f, 0.0f);
        else car->MoveBy(-G, 0.0f, 0.0f);
    }
    if (StopTest(car, dt)) {
        car->SetStopped(1);
        return;
    }
    if (!m_pPreviousDevice || !(car->GetX() < kEndMargin)) return;
    // The previous device must have more than half a car's length free and must then accept the
    // car. Until both hold, the car stays in this track's list and is offered again in a later
    // step.
    if (!(m_pPreviousDevice->GetFreeSpaceFromTail(this, car) > 0.5f * length)) return;
    if (!m_pPreviousDevice->AcceptLoadFromNext(car)) return;
    // The section holds a single car, so the tail removed here is the head handled above.
    m_lstChildren.RemoveTail();
    FireMain(kLeaveBackward);
    if (m_nMainCarCount == 1) FireMain(kOneLeft);
}

// ---- The branch decision -------------------------------------------------------------------------

int CGLDecisionPointCarTrack::DecideBranch(CGLCar* car) {
    // A car without a load stays on the main line. The first branch is asked before the second, so
    // a load that suits both takes the first, and the second branch's weight applies to what the
    // first has let through.
    CGLElement* load = car->GetLoad();
    if (!load) return kMainSection;
    if (BranchTest(load, 1)) return kBranchSection;
    if (m_nForm == kFormThreeWay && BranchTest(load, 2)) return kSecondBranchSection;
    return kMainSection;
}

bool CGLDecisionPointCarTrack::BranchTest(CGLElement* load, int branch) {
    if (m_nBranchMode == 0 || m_nBranchMode == 4) {
        // The result, 0 or 1, is compared with m_nBunkiKan, and a match takes the branch at once.
        // This test doesn't depend on which branch is asked about.
        const int clear = load->SetBoxText(m_nEndBitFrom, m_nEndBitTo);
        if ((m_nBunkiKan == 0 && clear == 0) || (m_nBunkiKan == 1 && clear == 1)) return true;
    }
    // The tests below run if m_nBunkiKan is 2 or the mode is 1, 2 or 3. Mode 0 allows all three of
    // them, while 1 leaves just the barcode, 2 the destination and 3 the station.
    if (!(m_nBunkiKan == 2 || (m_nBranchMode >= 1 && m_nBranchMode <= 3))) return false;
    const int station = branch == 1 ? m_nStation1 : m_nStation2;
    // A station outside the flag text (negative, or beyond it) never matches.
    auto stationTest = [&] {
        return (m_nBranchMode == 0 || m_nBranchMode == 3) && station >= 0 && load->IsBoxValue(station);
    };
    auto barcodeTest = [&] {
        return (m_nBranchMode == 0 || m_nBranchMode == 1) && BarcodeTest(load->GetBarcode(), branch);
    };
    auto destinationTest = [&] {
        return (m_nBranchMode == 0 || m_nBranchMode == 2) && DestinationTest(load->GetDestination(), branch);
    };
    // The order matters beyond speed. The first hit ends the search, and BarcodeTest may take a
    // random number, so swapping the tests would change the sequence of draws for the rest of the
    // run.
    if (branch == 1) return stationTest() || barcodeTest() || destinationTest();
    return barcodeTest() || destinationTest() || stationTest();
}

// With weights in use the barcode is ignored and a random draw decides. Weights 2 (main), 1
// (branch) and 1 (second) give the first branch 1/4. The second is then asked with 1 / (1 + 2) =
// 1/3 of the remaining 3/4, which is again 1/4.
bool CGLDecisionPointCarTrack::BarcodeTest(const CString& barcode, int branch) {
    if (m_bUseRatios) {
        if (branch == 1) {
            const bool threeWay = m_nForm == kFormThreeWay;
            const double sum = double(m_fMainRatio) + m_fBranchRatio + (threeWay ? m_fSecondRatio : 0.0f);
            const bool any = m_fMainRatio != 0.0f || m_fBranchRatio != 0.0f || (threeWay && m_fSecondRatio != 0.0f);
            // With no weight set the sum would be zero; leaving here avoids the division and takes
            // no random number.
            if (!any) return false;
            return DrawFraction() <= m_fBranchRatio / sum;
        }
        if (m_fSecondRatio == 0.0f) return false;
        return DrawFraction() <= m_fSecondRatio / (double(m_fSecondRatio) + m_fMainRatio);
    }
    return branch == 1 ? TextTest(barcode, m_strBarcode1, m_bBarcodeRegex1)
                       : TextTest(barcode, m_strBarcode2, m_bBarcodeRegex2);
}

bool CGLDecisionPointCarTrack::DestinationTest(const CString& destination, int branch) {
    return branch == 1 ? TextTest(destination, m_strDestination1, m_bDestinationRegex1)
                       : TextTest(destination, m_strDestination2, m_bDestinationRegex2);
}

// Moves the car from the main list to the branch list. On the first branch x starts again at 0,
// while on the second it carries on from the branch point. DrawCars and StepBranchBackward count
// on that difference.
void CGLDecisionPointCarTrack::TurnIntoBranch(CGLCar* car, int section) {
    CarList(section).AddTail(car);
    car->SetXZ(section == kBranchSection ? 0.0f : BranchPoint(), 0.0f);
    m_lstChildren.RemoveHead();
    // The main machine is set to empty directly, without an event, and its count is cleared to
    // match. The branch machine learns of the car through its enter event.
    SetMainStateById(kEmpty);
    m_nMainCarCount = 0;
    FireBranch(kEnterForward);
}

// ---- Stop test and hand-over ---------------------------------------------------------------------

bool CGLDecisionPointCarTrack::StopTest(CGLCar* car, float dt) {
    // Without a stop request the car runs on. Otherwise the wanted position is fitted to the step
    // length s: with length 10 and s = 0.5, a wish of 9.8 becomes 9.5, one of 0.3 becomes 0, and 4
    // stays 4. This keeps the stop within reach of a moving car.
    if (!car->GetStopRequest()) return false;
    const float s = VelocityAlongTrack(car) * dt;
    float t = car->GetUserValue1();
    if (t < m_fLength - s) {
        if (t < s) t = 0.0f;
    } else {
        t = m_fLength - s;
    }
    const float x = car->GetX();
    // Tests for at or past the position in the direction of travel, because a step seldom ends
    // exactly on it. The car stops where it is and isn't moved back.
    if (car->GetDirection() ? x >= t : x <= t) {
        car->SetStopped(1);
        return true;
    }
    return false;
}

// Serves both the main and the branch step. A car on the main section is handled first; a branch
// car is looked for when the main section is empty.
void CGLDecisionPointCarTrack::HandOverAtEnd() {
    const int section = m_lstChildren.IsEmpty() ? BranchCarSection() : kMainSection;
    if (section < 0) return;
    CGLElement* device = section == kMainSection     ? m_pNextDevice
                         : section == kBranchSection ? m_pBranchNextDevice
                                                     : m_pBranchNextDevice2;
    CObList& list = CarList(section);
    CGLCar* car = CarAt(list.GetHead());
    // Without a neighbour the car stays. The small margin accepts a car that rounding has left
    // just short of the end.
    if (!device || !(car->GetX() > SectionEnd(section) - kEndMargin)) return;
    if (!(device->GetFreeSpaceFromHead(this, car) > car->GetLength() / 2.0f)) return;
    // The neighbour has to accept the car before it leaves this list, so a refusal loses nothing
    // and the offer is repeated later.
    if (!device->AcceptLoadFromPrevious(car)) return;
    list.RemoveHead();
    if (section == kMainSection) {
        FireMain(kLeaveForward);
        if (m_nForm != kFormThreeWay && m_nMainCarCount == 1) FireMain(kOneLeft);
    } else {
        FireBranch(kLeaveForward);
        if (section == kBranchSection && m_nForm != kFormThreeWay && m_nBranchCarCount == 1) FireBranch(kOneLeft);
    }
}

// ---- Branch sections -----------------------------------------------------------------------------

// The section of the car the branch machine moves: the branch, else (three-way) the second
// branch; -1 when neither holds a car.
int CGLDecisionPointCarTrack::BranchCarSection() {
    if (!m_lstChildren2.IsEmpty()) return kBranchSection;
    if (m_nForm == kFormThreeWay && !m_lstChildren3.IsEmpty()) return kSecondBranchSection;
    return -1;
}

void CGLDecisionPointCarTrack::StepBranchForward(float dt) {
    // BranchCarSection picks the section, so one branch car is moved in a step, and a car on the
    // first branch goes before one on the second.
    const int section = BranchCarSection();
    if (section < 0) return;
    CGLCar* car = CarAt(CarList(section).GetHead());
    CGLElement* device = section == kBranchSection ? m_pBranchNextDevice : m_pBranchNextDevice2;
    const float E = SectionEnd(section);
    const float v = VelocityAlongTrack(car);
    const float F = device ? device->GetFreeSpaceFromHead(this, car) : 0.0f;
    float G = 0.0f;
    if (!m_pBranchNextDevice) {
        G = E - car->GetX();
        if (car->GetAutoReverse() && G == 0.0f) {
            car->SetDirection(0);
            FireBranch(kReversed);
            return;
        }
    } else {
        G = F + E - (car->GetX() + 0.5f * car->GetLength() + 0.1f * car->GetLength());
    }
    if (G >= 0.0f && car->IsMovable()) {
        if (v * dt < G) car->MoveBy(v * dt, 0.0f, 0.0f);
        else if (!m_pBranchNextDevice && !m_pBranchNextDevice2) car->SetXZ(E, 0.0f);
        else car->MoveBy(G, 0.0f, 0.0f);
    }
    // The order is the same as on the main section: the stop test first, and a hand-over if the
    // car hasn't stopped.
    if (StopTest(car, dt)) car->SetStopped(1);
    else HandOverAtEnd();
}

void CGLDecisionPointCarTrack::StepBranchBackward(float dt) {
    const int section = BranchCarSection();
    if (section < 0) return;
    CObList& list = CarList(section);
    CGLCar* car = CarAt(list.GetHead());
    if (!car->IsMovable()) return;
    // The distance back to the branch point. First branch cars count from there, but second branch
    // cars carry on from half the length: with length 10, x = 6.5 is 1.5 along the curve.
    const float p = section == kSecondBranchSection ? car->GetX() - m_fLength / 2.0f : car->GetX();
    if (p > 0.0f) {
        // This move may overshoot the branch point. The next step then finds p at zero or below
        // and sets the car exactly on the point in the main section.
        car->MoveBy(VelocityAlongTrack(car) * dt, 0.0f, 0.0f);
        return;
    }
    // Back at the branch point: on backward along the main section.
    car->SetXZ(BranchPoint(), 0.0f);
    m_lstChildren.AddHead(car);
    // The three-way form sets the main state and count directly, while the other forms let the
    // enter event do it.
    if (m_nForm == kFormThreeWay) {
        SetMainStateById(kOneBackward);
        m_nMainCarCount = 1;
    } else {
        FireMain(kEnterBackward);
    }
    // The branch held one car, so the tail is the car just moved. Its count and state are cleared
    // to match the empty list.
    list.RemoveTail();
    m_nBranchCarCount = 0;
    SetBranchStateById(kBranchStateBase + kEmpty);
}

// ---- Free lengths --------------------------------------------------------------------------------

float CGLDecisionPointCarTrack::GetFreeSpaceFromHead(CGLElement*, CGLElement* load) {
    // Tells the device behind how much room there is at the entry. With a car on the main section
    // it is the gap behind that car, limited to half its length. A car of length 2 at x = 5 leaves
    // 4 and answers 1; at x = 1.5 it answers 0.5.
    if (!m_lstChildren.IsEmpty()) {
        CGLCar* tail = CarAt(m_lstChildren.GetTail());
        const float half = tail->GetLength() / 2.0f;
        const float room = tail->GetX() - half;
        return room < half ? room : half;
    }
    if (!m_lstChildren2.IsEmpty()) return CarAt(m_lstChildren2.GetTail())->GetLength() / 2.0f;
    if (!m_lstChildren3.IsEmpty()) return CarAt(m_lstChildren3.GetTail())->GetLength() / 2.0f;
    const float L = m_fLength;
    float S = 0.0f;
    // An empty track offers its shortest way through, since the branch isn't decided yet. In the
    // three-way form, length 10 with arcs of 3 and 4 gives the smallest of 10, 8 and 9, which is
    // 8.
    if (m_nForm == kFormY)
        S = std::min(m_fBranchPointDistance + m_fBranchArcLength, m_fBranchPointDistance + m_fMainArcLength);
    else if (m_nForm == kFormThreeWay)
        S = std::min({L, L / 2.0f + m_fBranchArcLength, L / 2.0f + m_fMainArcLength});
    else
        S = std::min(L, L / 2.0f + m_fBranchArcLength);
    const float half = load ? load->GetLength() / 2.0f : 0.0f;
    // At least half the load's length is offered, however short the track; a null load counts as
    // length 0.
    return std::max(half, S);
}

// Tells a device at one of the exits how much room there is for a car coming back in. The load's
// parent shows which exit is meant; a null load, or a parent that is no branch neighbour, means
// the main exit.
float CGLDecisionPointCarTrack::GetFreeSpaceFromTail(CGLElement*, CGLElement* load) {
    CGLElement* from = load ? load->GetParent() : nullptr;
    int end = kMainSection;
    // A device joined to both the main exit and the first branch is taken to be at the main exit.
    if (from && from == m_pBranchNextDevice && from != m_pNextDevice) end = kBranchSection;
    else if (m_nForm == kFormThreeWay && from && from == m_pBranchNextDevice2) end = kSecondBranchSection;
    float V = 0.0f;
    int others[2] = {};
    switch (end) {
    case kBranchSection:
        V = m_nForm == kFormY ? m_fBranchArcLength : m_fBranchArcLength + m_fLength / 2.0f;
        others[0] = kMainSection, others[1] = kSecondBranchSection;
        break;
    case kSecondBranchSection:
        V = m_fLength / 2.0f + m_fMainArcLength;
        others[0] = kBranchSection, others[1] = kMainSection;
        break;
    default:
        V = SectionEnd(kMainSection);
        others[0] = kBranchSection, others[1] = kSecondBranchSection;
        break;
    }
    CObList& own = CarList(end);
    if (!own.IsEmpty()) {
        CGLCar* head = CarAt(own.GetHead());
        const float h = head->GetLength() / 2.0f;
        const float q = head->GetX() + h;
        // Here q is the front of the car on the asked section. On a main section of 10 with a car
        // of length 2, x = 8.5 puts the front at 9.5 and leaves 0.5, while x = 5 answers half a
        // car, 1. The result is negative if the front stands past the end.
        return q >= V - h ? V - q : h;
    }
    // With its own section empty, a car elsewhere on the track still limits the answer to half
    // that car's length. The whole way V is offered when all three sections are empty.
    for (int other : others)
        if (!CarList(other).IsEmpty()) return CarAt(CarList(other).GetHead())->GetLength() / 2.0f;
    return V;
}
