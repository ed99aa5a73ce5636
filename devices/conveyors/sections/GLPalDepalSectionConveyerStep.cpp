// The multi-function station's part in the hand-over and its step: entry sides, the waiting
// senders, the stop at the centre, the palletize and depalletize cycles, the decision, the turn
// delay and the run to the exit device.
#include <algorithm>

#include "core/ElementUtil.h"
#include "core/doc/KorvexDoc.h"
#include "devices/conveyors/sections/GLPalDepalSectionConveyer.h"
#include "devices/loads/boxes/GLBoxOfCarton.h"
#include "devices/loads/pallets/GLPallet.h"
#include "devices/loads/pallets/GLPalletOfBara.h"
#include "devices/stations/GLDePalletizingStation.h"
#include "devices/storage/GLEditLocationArrow.h"
#include "logic/jobs/GLJobManager.h"
#include "logic/jobs/JobInfo.h"
#include "logic/jobs/JobRequests.h"

namespace {

// Drives one load at a time through the station. TakeLoadFrom records the entry side and clears
// the former load's decision; StationStep then runs the load to the centre, works the current mode
// until the load's purpose is set, decides the exit, waits out a turn delay and lets it run on.
// While palletizing, the work is shared with the arrow: the step opens the pallet by clearing
// kBusy, and each delivery through PutLoadOnPallet sets it again until the process timer expires.
// While depalletizing, the step itself hands out the queued items.
void SetMark(CGLElement* e, int bit, bool on) { e->SetFlags(on ? (e->GetFlags() | bit) : (e->GetFlags() & ~bit)); }

} // namespace

// ---- Entry ------------------------------------------------------------------------------------------

void CGLPalDepalSectionConveyer::GetEntrySpaceFor(CGLElement* sender) {
    m_fEntrySpaceAnswer = 0.0f;
    // A question without a sender (a value query) joins no queue.
    if (!sender || !m_lstChildren.IsEmpty()) return;
    if (!m_listEntryRequests.Find(sender)) m_listEntryRequests.AddTail(sender);
    // Senders are served in the order they first asked. With a length of 4 the head gets 2, the
    // way to the centre, and the others get 0.
    if (m_listEntryRequests.GetHead() == sender) m_fEntrySpaceAnswer = m_fLength * 0.5f;
}

void CGLPalDepalSectionConveyer::TakeLoadFrom(CGLElement* load) {
    switch (m_nForm) {
    case kCross1:
    case kRightMerge: m_nEntrySide = EntrySideOf(load, kEntryPlusZ, 0); break;
    case kCross2:
    case kLeftRightMerge: m_nEntrySide = EntrySideOf(load, kEntryPlusX, 0); break;
    case kLeftMerge: m_nEntrySide = EntrySideOf(load, kEntryMinusZ, 0); break;
    case kTripleMerge: m_nEntrySide = EntrySideOf(load, kEntryPlusZ, kEntryMinusZ); break;
    default: m_nEntrySide = kEntryMain; break;
    }
    // The entry side is worked out before the load is taken over; TurnDelayApplies needs it later.
    TakeLoad(load);
    SetMark(load, kAtProcessPosition, false);
    // With kExitDecided left over, this load would take the former load's exit without asking the
    // rules.
    m_nStationFlags &= ~(kExitDecided | kTurnDelayRunning | kDecisionPending);
}

// ---- Step -------------------------------------------------------------------------------------------

CGLElement* CGLPalDepalSectionConveyer::ExitDevice() {
    switch (m_nForm) {
    case kCross1:
    case kLeftBranch:
    case kRightBranch:
    case kTBranch: return m_nExit == 1 ? m_pNextDevice : m_pBranchNextDevice;
    // On kCross2 exit 2 leads straight on and exit 3 to the branch, whereas on kCross1 and the
    // branches exit 1 leads straight on.
    case kCross2: return m_nExit == 2 ? m_pNextDevice : m_pBranchNextDevice;
    default: return m_pNextDevice;
    }
}

void CGLPalDepalSectionConveyer::MoveBeyondCentre(CGLElement* load, float dt) {
    const float L = m_fLength, x = load->GetX(), half = load->GetLength() * 0.5f;
    CGLElement* device = ExitDevice();
    // Without an exit device the load's front stops at the end: length 4 and load length 1 give
    // 3.5.
    float limit = L - half;
    bool handOver = false;
    if (device) {
        // With the same sizes and a gap of 0.1, entry space 0 stops the load at 3.4, and space of
        // 0.6 or more brings the limit to the end at 4 and allows the hand-over.
        limit = device->GetEntrySpace(this, load) + L - half - m_fGap;
        if (limit >= L) {
            limit = L;
            handOver = true;
        }
    }
    const float xNext = std::min(x + GetSpeed() * dt, limit);
    // The limit can lie behind the load when the device's space shrinks; the load then stands
    // still instead of jumping back.
    if (xNext > x) load->SetXZ(xNext, 0.0f);
    // The load is removed after it has been accepted, so a refused one stays here and is offered
    // again on the next step.
    if (handOver && xNext >= L && device->AcceptLoad(load)) m_lstChildren.RemoveValue(load);
}

void CGLPalDepalSectionConveyer::StationStep(float dt) {
    // The list must hold a load; an empty one is not checked for here.
    auto* load = static_cast<CGLElement*>(m_lstChildren.GetHead());
    const float centre = m_fLength * 0.5f;
    if (!(load->GetFlags() & kAtProcessPosition)) {
        const float x = load->GetX();
        // An unmarked load at or past the centre has already been released, because arriving at
        // the centre sets the mark in the same step.
        if (x >= centre) {
            MoveBeyondCentre(load, dt);
            return;
        }
        const float v = GetSpeed();
        if (x + v * dt < centre) {
            load->SetXZ(x + v * dt, 0.0f);
            return;
        }
        // Keeps the time left after reaching the centre: from 1.8 to 2 at speed 0.5 takes 0.4, so
        // a step of 1 leaves 0.6 for the process timer.
        dt -= v > 0.0f ? (centre - x) / v : 0.0f;
        load->SetXZ(centre, 0.0f);
        SetMark(load, kAtProcessPosition, true);
    }
    if ((m_nStationFlags & kPalletize) && !(m_nStationFlags & kDecisionPending)) {
        m_ProcessTimer.Advance(dt);
        if (m_ProcessTimer.IsExpired()) {
            // Repeated on each step after expiry while the pallet waits for a load, which just
            // sets the same state again.
            BeginPalletize(load);
            dt = m_ProcessTimer.GetOverrun();
        } else {
            // No time is left over while the process timer runs, so the turn delay below does not
            // advance either.
            dt = 0.0f;
        }
    } else if ((m_nStationFlags & kDepalletize) && !(m_nStationFlags & (kDecisionPending | kTurnDelayRunning))) {
        // Skipped while a decision or turn delay is pending: kUnloadPrepared is already cleared by
        // then, and another tick would start unloading the same pallet again.
        m_ProcessTimer.Advance(dt);
        if (m_ProcessTimer.IsExpired()) {
            DepalletizeTick(load);
            dt = m_ProcessTimer.GetOverrun();
        } else {
            dt = 0.0f;
        }
    } else if (m_nStationFlags & kPassThrough) {
        // The load has nothing to wait for, so it goes to the exit decision in this same step.
        load->SetPurpose(1);
    }
    // A nonzero purpose means the station's work on the load is finished.
    if (!load->GetPurpose() || m_lstChildren.IsEmpty()) return;
    // Closes the arrow, which offers no room without a pallet, even if BeginPalletize has just set
    // it again.
    m_pLoad2 = nullptr;
    if (!(m_nStationFlags & kExitDecided)) {
        m_nStationFlags |= kDecisionPending | kBusy;
        // kDecisionPending stays set, so the next step skips the palletize or depalletize cycle
        // and asks the rules again until one decides.
        if (!DecideRoute()) return;
        m_nStationFlags = (m_nStationFlags & ~kDecisionPending) | kExitDecided;
        if (TurnDelayApplies()) {
            m_nStationFlags |= kTurnDelayRunning;
            m_Timer.SetLimit(m_fFloatMember);
            m_Timer.Start();
        }
    }
    // With m_bDelay off the running flag has no effect and the load is released at once.
    if (m_bDelay && (m_nStationFlags & kTurnDelayRunning)) {
        m_Timer.Advance(dt);
        if (!m_Timer.IsExpired()) return;
    }
    // Standing unmarked at the centre, the load is carried on by MoveBeyondCentre from the next
    // step.
    SetMark(load, kAtProcessPosition, false);
    m_nStationFlags &= ~(kExitDecided | kTurnDelayRunning);
}

// ---- Palletize ----------------------------------------------------------------------------------------

void CGLPalDepalSectionConveyer::BeginPalletize(CGLElement* load) {
    // A pallet together with a cleared kBusy is what GetArrowEntrySpace and PutLoadOnPallet
    // require before they let a load in.
    m_pLoad2 = load;
    m_nStationFlags &= ~kBusy;
}

float CGLPalDepalSectionConveyer::GetArrowEntrySpace(CGLElement* sender, CGLElement* load) {
    if (!(m_nStationFlags & kPalletize) || (m_nStationFlags & kBusy) || !m_pLoad2 || m_nDePalletCount < 0) return 0.0f;
    // The pallet answers for itself, so its own limits decide whether the load fits.
    return m_pLoad2->GetEntrySpace(sender, load);
}

int CGLPalDepalSectionConveyer::OnStatusChanged(CGLElement* load, CGLElement* /*source*/) {
    return PutLoadOnPallet(load);
}

int CGLPalDepalSectionConveyer::PutLoadOnPallet(CGLElement* load) {
    CGLElement* pallet = m_pLoad2;
    if (!load || !pallet || !(m_nStationFlags & kPalletize) || (m_nStationFlags & kBusy)) return 0;
    const int n = m_nDePalletCount;
    if (n < 0) return 0;
    bool finished = false, batchEnd = false;
    // A positive count fills the pallet up to that number; 0 fills it until the pallet reports its
    // limit.
    if (n > 0) {
        // Read ahead of the hand-over; this mark on a delivered load closes the pallet early.
        const bool palletEnd = load->GetPickState() != 0;
        // On refusal nothing has been changed yet, so the same load can be delivered again.
        if (!pallet->AcceptLoad(load)) return 0;
        m_ProcessTimer.Start();
        ++m_nDoneCount;
        m_nStationFlags |= kBusy;
        batchEnd = m_nBatchLastMode != 0 && load->IsBatchLast();
        // With a count of 5 the fifth load closes the pallet, and a batch end or pick state closes
        // it sooner.
        if (m_nDoneCount >= n || batchEnd || palletEnd) {
            finished = true;
            // The marks have done their work here and must not travel on with the stacked load.
            load->SetBatchLast(0);
            load->SetPickState(0);
        }
    } else {
        if (!pallet->AcceptLoad(load)) return 0;
        m_nStationFlags |= kBusy;
        m_ProcessTimer.Start();
        batchEnd = m_nBatchLastMode != 0 && load->IsBatchLast();
        // The limit is asked after the load is on the pallet; a load's pick state plays no part in
        // this mode.
        if (pallet->IsOverLimit() || batchEnd) {
            finished = true;
            load->SetBatchLast(0);
        }
    }
    if (finished) {
        // This is what lets StationStep go on to the exit decision.
        pallet->SetPurpose(1);
        // Mode 1 uses the batch end just to close the pallet, mode 2 also passes the mark on to
        // it, and mode 0 ignores it.
        if (m_nBatchLastMode == 2 && batchEnd) pallet->SetBatchLast(1);
        m_nDoneCount = 0;
    }
    WakeUp();
    return 1;
}

// ---- Depalletize --------------------------------------------------------------------------------------

int CGLPalDepalSectionConveyer::GetUnloadCount(CGLElement* pallet) {
    if (m_bCountFromPallet) {
        if (auto* bara = DynamicDownCast<CGLPalletOfBara>(pallet)) return bara->GetUnloadCount();
        if (auto* p = DynamicDownCast<CGLPallet>(pallet)) return p->GetUnloadCount();
    }
    // Also the answer for a pallet of neither class above, even when the count should come from
    // the pallet.
    return m_nDePalletCount;
}

void CGLPalDepalSectionConveyer::StopWithMessage(const CString& text) {
    SetSelected(1);
    // Without a document the station is still selected, but there is no message and no stop.
    if (!m_pDocument) return;
    m_pDocument->ShowMessageBox(text);
    m_pDocument->StopWithError(0);
}

bool CGLPalDepalSectionConveyer::CheckUnloadCount(int& n, int available, int shown) {
    CString text;
    if (n < 0) {
        text.Format("%s 指定的卸货数(%d)异常。", GetName().c_str(), n);
        StopWithMessage(text);
        return false;
    }
    // Changes the caller's count: 0 with 12 items available becomes 12, while 5 with 3 available
    // stops the run below.
    if (n == 0) n = available;
    if (n > available) {
        text.Format("%s 指定的卸货数(%d)不存在于托盘(%d)上。", GetName().c_str(), n, shown);
        StopWithMessage(text);
        return false;
    }
    return true;
}

bool CGLPalDepalSectionConveyer::PrepareUnload(CGLElement* pallet, int n) {
    m_lstChildren2.RemoveAll();
    if (auto* bara = DynamicDownCast<CGLPalletOfBara>(pallet)) {
        const int stock = bara->CountChildren(0);
        // A count of -1 stands for unlimited stock, which has no upper bound to check and cannot
        // be unloaded completely.
        if (stock != -1) {
            if (!CheckUnloadCount(n, stock, bara->GetLoadCount())) return false;
        } else if (n == 0) {
            CString text;
            text.Format("[%s]无限库存不能全部卸货。", GetName().c_str());
            StopWithMessage(text);
            return false;
        } else if (n < 0) {
            // The queue stays empty here, so DepalletizeTick finishes the pallet in the same call.
            m_nDoneCount = n;
            return true;
        }
        // Counts down while unloading, whereas palletizing counts the same member up.
        m_nDoneCount = n;
        const CString sequence = bara->GetSequenceId();
        for (int i = 0; i < n; ++i) {
            // These items leave the pallet now, the last one first; items of an ordinary pallet
            // stay on it until they are handed out.
            CGLElement* item = bara->TakeLastLoad();
            if (!item) break;
            m_lstChildren2.AddTail(item);
            if (!sequence.IsEmpty()) item->SetSequenceId(sequence);
            SetMark(item, kLooseItem, true);
            if (auto* carton = DynamicDownCast<CGLBoxOfCarton>(item)) bara->TransferToCarton(carton, 0);
        }
        return true;
    }
    CObList* children = pallet->GetChildList();
    const int k = children->GetCount();
    if (!CheckUnloadCount(n, k, k)) return false;
    m_nDoneCount = n;
    int i = 0;
    // Queued from the head of the child list, so the first children go out first.
    for (POSITION pos = children->GetHeadPosition(); pos && i < n; ++i) m_lstChildren2.AddTail(children->GetNext(pos));
    return true;
}

void CGLPalDepalSectionConveyer::RequestItemJobs() {
    CGLElement* arrow = m_pLoad;
    if (!arrow) return;
    const CString port = "JobRequestConnect1";
    const CString jobText = GetArrow() ? arrow->GetJobText() : CString();
    for (POSITION pos = arrow->FindControlLink1(port); pos;) {
        CGLElement* manager = arrow->GetNextControlLinkElement(port, pos);
        if (!DynamicDownCast<CGLJobManager>(manager)) continue;
        // Each linked job manager gets a request for each queued item, all before the first item
        // is handed out.
        for (CObject* o : m_lstChildren2) {
            auto* item = static_cast<CGLElement*>(o);
            auto* request = new CJobInfo(arrow, item, arrow->GetName(), CString(), 1, item->GetName(), 0, jobText);
            request->m_strBatchID = item->GetSequenceId();
            manager->ReceiveJobRequest(request, 0);
        }
    }
}

void CGLPalDepalSectionConveyer::ItemHandedOut(CGLElement* pallet, CGLElement* item) {
    m_lstChildren2.RemoveValue(item);
    if (auto* bara = DynamicDownCast<CGLPalletOfBara>(pallet)) {
        if (bara->CountChildren(0) != -1)
            if (auto* carton = DynamicDownCast<CGLBoxOfCarton>(item)) bara->TransferToCarton(carton, -carton->GetItemCount());
    } else {
        // The item was queued while still a child of the pallet, so it must leave that list as
        // well.
        pallet->GetChildList()->RemoveValue(item);
    }
    --m_nDoneCount;
    // With 3 items the count reaches 0 at the third. Mode 1 marks that last item in any case, mode
    // 2 if the pallet itself carries a pick state.
    if (m_nDoneCount == 0 && (m_nLastMarkMode == 1 || (m_nLastMarkMode == 2 && pallet->GetPickState())))
        item->SetPickState(1);
}

void CGLPalDepalSectionConveyer::DepalletizeTick(CGLElement* pallet) {
    if (!(m_nStationFlags & kUnloadPrepared)) {
        // Marked before the counts are checked: after a stop the pallet stays with its unload prepared.
        m_nStationFlags |= kUnloadPrepared;
        SetMark(pallet, kBeingUnloaded, true);
        if (!PrepareUnload(pallet, GetUnloadCount(pallet))) return;
        RequestItemJobs();
    }
    CGLElement* next = m_pLoad ? m_pLoad->GetNextDevice() : nullptr;
    CGLElement* item = m_lstChildren2.IsEmpty() ? nullptr : static_cast<CGLElement*>(m_lstChildren2.GetHead());
    // Without an arrow or a device behind it the items stay queued and the pallet waits.
    if (next && item) {
        CGLDePalletizingStation::CopyPalletAttributes(m_nInheritFlags, item, pallet);
        // The whole item must fit. If it does not, the timer is not restarted and the next step
        // tries again.
        if (item->GetLength() <= next->GetEntrySpace(this, item) && next->AcceptLoad(item)) {
            ItemHandedOut(pallet, item);
            // Restarted after a successful hand-over, which spaces the items one process time
            // apart.
            m_ProcessTimer.Start();
        }
    }
    // Reached in the same call as the last hand-over, so the pallet does not wait another process
    // time.
    if (m_lstChildren2.IsEmpty()) {
        pallet->SetPurpose(1);
        // Cleared so that the next pallet gets an unload queue and job requests of its own.
        m_nStationFlags &= ~kUnloadPrepared;
        SetMark(pallet, kBeingUnloaded, false);
        SendJobRequestToManagers("JobRequestConnect1", this, pallet, 0, CString(), 0);
    }
}
