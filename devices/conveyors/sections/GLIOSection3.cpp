/*
 * Runs a row of loads between a neighbouring device and the parent's carriage, in either
 * direction. A sender asks GetEntrySpace for room, the accept methods put the load into the row
 * and raise numbered events, and the state steps then convey the loads and hand them on, cutting
 * the time they were given down to what is left. All of them share m_lstChildren, whose order is
 * the order of the loads along the section, so head and tail must not be swapped. The work count
 * fixes the places and is taken as at least 1 wherever a length is divided by it.
 */
#include "devices/conveyors/sections/GLIOSection3.h"

#include <algorithm>
#include <cstdint>
#include <memory>

#include "core/Message.h"
#include "core/doc/KorvexDoc.h"
#include "custom/pradol/PradolAutoWHController.h"
#include "devices/cranes/GLCrane.h"
#include "devices/cranes/GLMultiCrane.h"
#include "devices/vehicles/GLLinearTrackSystem.h"
#include "fw/Archive.h"
#include "fw/ArchiveReads.h"
#include "fw/ui/UiHost.h"
#include "logic/jobs/JobRequests.h"

KX_IMPLEMENT_SERIAL(CGLIOSection3, CGLIOSection2, VERSIONABLE_SCHEMA | 1)

namespace {
// These are values of m_nAction. Under any other value the accept methods still join a load to the
// row, but give it no place and raise none of their events.
constexpr int kPlain = 0, kConveyor = 3;
// A load this close to its place stands there.
constexpr float kPlaceTolerance = 0.00001f;
}  // namespace

// Inside a constructor a virtual call would not reach a further derived class, and the qualified
// name makes that plain. Such a class has to initialise its own fields.
CGLIOSection3::CGLIOSection3() { CGLIOSection3::Init(); }

CGLIOSection3::CGLIOSection3(float x, float y, float z, CString name, int number, CKorvexDoc* document)
    : CGLIOSection2(x, y, z, std::move(name), number, document) {
    CGLIOSection3::Init();
}

// Sets only fields of this class. The base part is not initialised again by calling it, and the
// record of the missing-queue message is cleared in Reset instead.
int CGLIOSection3::Init() {
    m_nSection3Version = kSection3Version;
    m_pStationQueueOwner = nullptr;
    return 1;
}

void CGLIOSection3::Serialize(CArchive& ar) {
    CGLIOSection2::Serialize(ar);
    // The number read back is discarded, but the read must stay: without it the next item in the
    // archive would start four bytes too early.
    if (ar.IsStoring()) ar << int32_t(m_nSection3Version);
    else ReadRecordInt(ar);
}

void CGLIOSection3::RefreshForm() {
    UpdateSectionKind();
    m_bModified = 1;
}

// With a length of 4 and 2 places, place 0 is centred at 4 - 0.5 * 2 = 3 and place 1 at 4 - 1.5 *
// 2 = 1. Raising the count to at least 1 avoids a division by zero.
float CGLIOSection3::GetPlaceX(int place) {
    const float length = GetLength();
    const float n = float(std::max(m_nWorkCount, 1));
    return length - (float(place) + 0.5f) * length / n;
}

float CGLIOSection3::GetWorkSlotZ(int flag) {
    const float n = float(std::max(m_nWorkCount, 1));
    // With a length of 4 and 2 places, d is 2 * (1 - 0.5) = 1. With a single place it is 0, so
    // both flags give the section's own z. BuildWorkMessage works out the same distance, and the
    // two must keep agreeing.
    const float d = GetLength() / n * (n / 2.0f - 0.5f);
    return flag == 0 ? GetZ() - d : GetZ() + d;
}

// ---- Loads handed out -----------------------------------------------------------------------------

bool CGLIOSection3::TakeChildByBarcode(CGLElement** out, CString barcode) {
    *out = nullptr;
    // The state is tested before the base call, so a refusal here leaves the row untouched.
    if (m_nState != Idle && m_nState != HandToCrane && m_nState != HandToNext && m_nState != ReadyAtCrane)
        return false;
    if (!CGLElement::TakeChildByBarcode(out, barcode)) {
        *out = nullptr;
        // The pointer was cleared again just above, so false comes with null whatever the base
        // call left in it.
        return false;
    }
    // The elapsed time starts afresh with each load that leaves, as it does in StepHandToCrane and
    // HandOver.
    m_fTimerElapsed = 0.0f;
    RaiseEvent(27);
    if (!m_lstChildren.IsEmpty()) RaiseEvent(10);
    return true;
}

void* CGLIOSection3::GetConnectionName(CString name) {
    for (CObject* o : m_lstChildren)
        if (static_cast<CGLElement*>(o)->GetName() == name) return o;
    return nullptr;
}

// ---- Room -----------------------------------------------------------------------------------------

bool CGLIOSection3::IsParentOrItsCarriage(CGLElement* sender) {
    CGLElement* parent = GetParent();
    // Looks up one level only. Testing both pointers first keeps a missing sender from matching a
    // section without a parent.
    return parent && sender && (sender == parent || sender->GetParent() == parent);
}

float CGLIOSection3::GetEntrySpace(CGLElement* sender, CGLElement* /*load*/) {
    const int count = m_lstChildren.GetCount();
    // The checks for a full row come before the timer below, so a query to a full section does not
    // start it.
    if (count >= m_nWorkCount) return 0.0f;
    CGLElement* next = GetNextDevice();
    // One place is held back while the next device is occupied: with 2 places, a single load
    // already closes the section.
    if (next && next->HasLoad() && count >= m_nWorkCount - 1) return 0.0f;
    // In mode 2 the query itself has an effect: a request from anyone but the parent, while the
    // crane's job state is 0, starts the time-out. The test of m_bRunning keeps repeated queries
    // from starting it over and over.
    if (m_nMode == 2 && sender != GetParent()) {
        auto* crane = dynamic_cast<CGLCrane*>(GetParent());
        if (crane && crane->GetJobState() == 0 && !m_TimeoutTimer.m_bRunning) {
            WakeUp();
            m_TimeoutTimer.Start();
        }
    }
    return m_nDirection == 0 ? GetInputEntrySpace(sender) : GetOutputEntrySpace(sender);
}

float CGLIOSection3::GetInputEntrySpace(CGLElement* sender) {
    // The state is read again on the next line, so if the event changes it, the new state decides
    // about the room.
    if (m_nState == ReadyAtCrane) RaiseEvent(17);
    if (m_nState != Idle && m_nState != ConveyIn && m_nState != WaitCrane && m_nState != HandToCrane) return 0.0f;
    CGLElement* parent = GetParent();
    // The parent and its carriages are turned away here, as they deliver only in the output
    // direction.
    if (parent && (IsParentOrItsCarriage(sender) || (parent->GetFlags() & 0x10))) return 0.0f;
    if (m_lstChildren.IsEmpty()) return GetLength();
    return static_cast<CGLElement*>(m_lstChildren.GetTail())->GetX();
}

float CGLIOSection3::GetOutputEntrySpace(CGLElement* sender) {
    if (!IsParentOrItsCarriage(sender)) return 0.0f;
    if (m_nState != Idle && m_nState != HandToNext && m_nState != ConveyOut) return 0.0f;
    if (m_lstChildren.IsEmpty()) return GetLength();
    auto* head = static_cast<CGLElement*>(m_lstChildren.GetHead());
    // The free stretch runs from the head's forward edge to the far end: with a length of 4 and a
    // head 1 long centred at 1, it is 4 - 1 - 0.5 = 2.5.
    return GetLength() - head->GetX() - head->GetLength() * 0.5f;
}

// ---- Loads taken in -------------------------------------------------------------------------------

BOOL CGLIOSection3::AcceptInputLoad(CGLElement* load) {
    WakeUp();
    JoinLoad(load, m_nInputRotateFrom, true);
    // Counted after JoinLoad, so the new load is included and the first one gives 1.
    const int count = m_lstChildren.GetCount();
    const int n = std::max(m_nWorkCount, 1);
    if (m_nAction == kPlain) {
        // The first of n loads stands n - 1 places from the far end; the n-th at the far end.
        load->SetPosition(GetPlaceX(n - count), 0.0f, 0.0f);
        if (count >= n) {
            // A plain section sends its work once the row is full, and before event 28 is raised.
            SendWorkToCrane();
            RaiseEvent(28);
        }
    } else if (m_nAction == kConveyor) {
        // On a conveyor the load starts at the place nearest x = 0. StepConveyIn carries it onward
        // and sends the work when the head arrives, so none is sent here.
        load->SetPosition(GetPlaceX(n - 1), 0.0f, 0.0f);
        if (count == 1) RaiseEvent(10);
    }
    return 1;
}

BOOL CGLIOSection3::AcceptOutputLoad(CGLElement* load) {
    WakeUp();
    // Filled in before the job request at the end, so that the request does not go out for a load
    // with an empty barcode.
    if (load->GetBarcode().IsEmpty()) load->SetBarcode("UnKnown");
    JoinLoad(load, m_nOutputRotateFrom, false);
    const int count = m_lstChildren.GetCount();
    const int n = std::max(m_nWorkCount, 1);
    if (m_nAction == kPlain) {
        load->SetPosition(GetPlaceX(n - count), 0.0f, 0.0f);
        // Under a multi crane with 2 places the first load already completes the delivery; under
        // another parent event 25 waits for the second.
        const bool complete = (DynamicDownCast<CGLMultiCrane>(GetParent()) && n > 1) || count >= n;
        if (complete) RaiseEvent(25);
    } else if (m_nAction == kConveyor) {
        load->SetPosition(GetPlaceX(0), 0.0f, 0.0f);
        RaiseEvent(11);
    }
    // Comes last, when the load has joined the row, has been given its place and the events have
    // been raised.
    SendJobRequestToManagers("JobRequestConnect1", this, load, 0, CString(), FALSE);
    return 1;
}

// ---- State steps ----------------------------------------------------------------------------------

void CGLIOSection3::StepHandToCrane(float& time) {
    if (EmptyGuard()) return;
    CGLElement* parent = GetParent();
    if (parent && IsCraneHere()) {
        // A linear track system never takes an offered load; its carriage takes them by barcode.
        auto* tail = static_cast<CGLElement*>(m_lstChildren.GetTail());
        if (parent->NotifyStatusChanged(tail, this)) {
            // The load leaves the row only after the parent has reported taking it; on a refusal
            // it stays and is offered again in a later step.
            m_lstChildren.RemoveValue(tail);
            m_fTimerElapsed = 0.0f;
            RaiseEvent(27);
            // In automatic mode a load handed to the crane turns the section to output and ends
            // the running time-out.
            if (m_nMode == 2) {
                SetDirection(1);
                m_TimeoutTimer.Stop();
            }
        }
    }
    if (m_nAction == kConveyor && !m_lstChildren.IsEmpty()) {
        // The conveyor works on a copy, because this step uses up the whole time whatever the
        // conveying leaves over.
        float conveyTime = time;
        StepConveyIn(conveyTime);
    }
    time = 0.0f;
}

void CGLIOSection3::StepWaitCrane(float& time) {
    if (EmptyGuard()) return;
    if (m_nAction == kConveyor) {
        float conveyTime = time;
        StepConveyIn(conveyTime);
    }
    // When the carriage is already here the remaining time is kept for the state that follows;
    // otherwise the wait consumes it.
    if (IsCraneHere()) RaiseEvent(0);
    else time = 0.0f;
}

// At speed 2 and time 1 a load can travel 2. If the only one to move is 1 away, it arrives after
// 0.5 and 0.5 of the time is left. One load that falls short uses up all the time, and so does a
// row in which nothing had to move.
bool CGLIOSection3::ConveyTowards(float& time, bool fromTail, int firstPlace, int step) {
    const float speed = GetSpeed();
    const float travel = time * speed;
    float longest = 0.0f;
    bool moved = false, usedAll = false, firstPlaced = false;
    int place = firstPlace;
    POSITION pos = fromTail ? m_lstChildren.GetTailPosition() : m_lstChildren.GetHeadPosition();
    for (bool first = true; pos; first = false, place += step) {
        auto* load = static_cast<CGLElement*>(fromTail ? m_lstChildren.GetPrev(pos) : m_lstChildren.GetNext(pos));
        const float target = GetPlaceX(place);
        float distance = std::abs(target - load->GetX());
        // A rounding remainder counts as arrived, so it is not reported as a movement.
        if (!(distance > kPlaceTolerance)) distance = 0.0f;
        if (distance > travel) {
            load->SetX(load->GetX() + (target > load->GetX() ? travel : -travel));
            moved = usedAll = true;
            continue;
        }
        load->SetX(target);
        if (distance > 0.0f) moved = true;
        // At speed 0 a load already in place still reaches this line, and the test avoids dividing
        // by zero.
        if (speed > 0.0f) longest = std::max(longest, distance / speed);
        if (first) firstPlaced = true;
    }
    time = moved && !usedAll ? std::max(time - longest, 0.0f) : 0.0f;
    return firstPlaced;
}

void CGLIOSection3::StepConveyIn(float& time) {
    if (m_lstChildren.IsEmpty()) {
        RaiseEvent(6);
        return;
    }
    // Head first to the far end (place 0), each following load one place behind.
    const bool inConveyIn = m_nState == ConveyIn;
    // StepHandToCrane and StepWaitCrane also call this to keep the row moving. The state test
    // keeps an arrival there from sending the work again or raising event 9.
    if (!ConveyTowards(time, false, 0, 1) || !inConveyIn) return;
    if (m_nDirection == 0) SendWorkToCrane();
    RaiseEvent(9);
}

void CGLIOSection3::StepConveyOut(float& time) {
    if (m_lstChildren.IsEmpty()) {
        RaiseEvent(6);
        return;
    }
    // Tail first to the place nearest x = 0 (one further while the next device holds a load).
    CGLElement* next = GetNextDevice();
    const bool nextHolds = next && next->HasLoad();
    const int n = std::max(m_nWorkCount, 1);
    // With 3 places the tail goes to place 2, or to place 1 while the next device is occupied. In
    // the second case event 9 is held back, so arriving there does not count as ready to hand
    // over.
    if (ConveyTowards(time, true, n - 1 - (nextHolds ? 1 : 0), -1) && !nextHolds) RaiseEvent(9);
}

bool CGLIOSection3::HandOver(CGLElement* load, CGLElement* next) {
    // The load leaves the list only when the next device has taken it.
    if (!next->AcceptLoad(load)) return false;
    m_lstChildren.RemoveValue(load);
    m_fTimerElapsed = 0.0f;
    // Once a load has left, a queue missing for the next one may be shown again.
    m_bQueueMissingShown = 0;
    return true;
}

void CGLIOSection3::AfterRelease() {
    // A plain section with loads left raises nothing and can release the next one in a later step.
    if (m_lstChildren.IsEmpty()) RaiseEvent(26);
    else if (m_nAction == kConveyor) RaiseEvent(29);
}

void CGLIOSection3::StepHandToNext(float& time) {
    if (EmptyGuard()) return;
    // The time is saved for conveying and then set to 0, so every way out of this step uses it up.
    float rest = time;
    time = 0.0f;
    const bool conveyor = m_nAction == kConveyor;
    CGLElement* next = GetNextDevice();
    if (!next) {
        if (conveyor) StepConveyOut(rest);
        return;
    }
    const bool output = m_nDirection != 0;
    // Output loads leave from the tail, which stands nearest x = 0; input loads leave from the
    // head.
    auto* load = static_cast<CGLElement*>(output ? m_lstChildren.GetTail() : m_lstChildren.GetHead());
    // The comparison is strict: a load 1 long facing a space of exactly 1 waits, while a conveyor
    // goes on closing up the row.
    if (!(load->GetLength() < next->GetEntrySpace(this, load))) {
        if (conveyor) StepConveyOut(rest);
        return;
    }
    // A station queue replaces the system's own exit order: with an owner set, MayLeaveExit is not
    // asked, even when the queue holds the load back.
    if (output && m_pStationQueueOwner) {
        if (ReleaseByStationQueue()) AfterRelease();
        return;
    }
    if (output) {
        // The system lets its exits go in the order the pallets were asked for.
        if (auto* system = DynamicDownCast<CGLLinearTrackSystem>(GetParent()); system && !system->MayLeaveExit(load))
            return;
    }
    if (HandOver(load, next)) AfterRelease();
}

int CGLIOSection3::ReleaseByStationQueue() {
    CGLElement* next = GetNextDevice();
    if (!m_pStationQueueOwner || !next || m_lstChildren.IsEmpty()) return 0;
    auto* tail = static_cast<CGLElement*>(m_lstChildren.GetTail());
    CGLElement* parent = GetParent();
    CObList* queue = m_pStationQueueOwner->FindStationQueue(parent ? parent->GetName() : CString());
    // An empty queue is treated like a missing one and is reported in the same way.
    if (!queue || queue->IsEmpty()) {
        // Every attempt is logged; the box is shown once for each held load, so a run goes on.
        if (CKorvexDoc* doc = GetDocument()) doc->LogElementEvent(1, 1, this, kQueueMissingText);
        if (!m_bQueueMissingShown || m_strQueueMissingLoad != tail->GetName()) {
            m_bQueueMissingShown = 1;
            m_strQueueMissingLoad = tail->GetName();
            UiMessageBox(kQueueMissingText, MB_OK);
        }
        return 0;
    }
    auto* first = static_cast<CGLElement*>(queue->GetHead());
    // Matched by name, not by address. A different pallet at the head of the queue makes this load
    // wait without a message.
    if (!first || first->GetName() != tail->GetName()) return 0;
    if (!HandOver(tail, next)) return 0;
    // The entry goes only after the next device has taken the load, so a refusal leaves the queue
    // intact for another try.
    queue->RemoveHead();
    return 1;
}

// ---- The system's side ----------------------------------------------------------------------------

bool CGLIOSection3::IsCraneHere() {
    auto* system = DynamicDownCast<CGLLinearTrackSystem>(GetParent());
    // Under a parent of any other type the answer is false, so StepWaitCrane goes on waiting.
    return system && system->IsShuttleTakingFrom(GetName());
}

std::unique_ptr<CMessage> CGLIOSection3::BuildWorkMessage(CGLElement* /*load*/) {
    auto message = std::make_unique<CMessage>();
    const float n = float(std::max(m_nWorkCount, 1));
    const float d = GetLength() / n * (n - 1.0f) * 0.5f;
    auto* system = DynamicDownCast<CGLLinearTrackSystem>(GetParent());
    // Without a linear track system as parent the front side is assumed, which gives z - d.
    const bool front = !system || system->IsFrontPortStation(this);
    message->SetFloat("m_fZDestination", front ? GetZ() - d : GetZ() + d);
    message->SetString("m_strDestinationElementName", GetName());
    message->SetInt("m_nMessageType", 2);
    // With an empty row the message still carries the position, the section's name and its type,
    // but no pallet fields.
    if (!m_lstChildren.IsEmpty()) {
        auto* head = static_cast<CGLElement*>(m_lstChildren.GetHead());
        message->SetString("m_strPalletName", head->GetName());
        message->SetFloat("PalletSize", GetPalletSize(head));
        message->SetString("m_strWorkDestination", head->GetDestination());
        message->SetInt("m_nBank", head->GetBank());
        message->SetInt("m_nBay", head->GetBay());
        message->SetInt("m_nLevel", head->GetLevel());
    }
    message->SetString("SectionType", "IOSection3");
    return message;
}

// ---- Element operations ---------------------------------------------------------------------------

BOOL CGLIOSection3::Reset() {
    // Clears the message record so that a new run shows the box again. The queue's owner is kept,
    // as it is a setting and not run state.
    m_bQueueMissingShown = 0;
    m_strQueueMissingLoad.Empty();
    return CGLIOSection2::Reset();
}

void CGLIOSection3::RemoveReference(CGLElement* element) {
    // The pointer is dropped as soon as its target is removed, since ReleaseByStationQueue would
    // otherwise call through a dangling one.
    if (element && element == static_cast<CGLElement*>(m_pStationQueueOwner)) m_pStationQueueOwner = nullptr;
    CGLIOSection2::RemoveReference(element);
}

bool CGLIOSection3::ForgetDevice(CGLElement* element) {
    // True is returned only when the element really was the owner; null never matches, even with
    // no owner set.
    if (!element || element != static_cast<CGLElement*>(m_pStationQueueOwner)) return false;
    m_pStationQueueOwner = nullptr;
    return true;
}

void CGLIOSection3::OnParametersLoaded() {
    // Half a turn about the second axis makes the section's x axis point the other way. Equal
    // directions leave it as it stands.
    if (m_nDirection != m_nPrevDirection) RotateBy(0.0f, 180.0f, 0.0f);
}
