// The chute terminal's fill level and the hand-over into it, the stopper, the chute-full cycle with
// its notices to the sorter controller and box-exchange requests, and the step.
#include "core/ElementUtil.h"
#include "core/LinkInfo.h"
#include "core/doc/KorvexDoc.h"
#include "core/log/EventLog.h"
#include "custom/kvt/GLKVTPackStation.h"
#include "custom/kvt/GLKVTSorterController.h"
#include "custom/kvt/GLKVTTerminal.h"
#include "devices/loads/boxes/GLBoxOfCarton.h"
#include "devices/loads/pallets/GLOricon.h"
#include "logic/jobs/GLJobManager.h"
#include "logic/jobs/JobInfo.h"

namespace {

bool IsSortedItem(CGLElement* load) {
    return DynamicDownCast<CGLBoxOfCarton>(load) || DynamicDownCast<CGLOricon>(load);
}

// The first element of the class among the links of the list under the name.
template <class T>
T* FirstLinkedOfClass(CObList& links, const CString& name) {
    for (CObject* o : links) {
        auto* link = static_cast<CLinkInfo*>(o);
        if (link->m_strConnectionName != name) continue;
        if (T* found = DynamicDownCast<T>(link->m_pElement)) return found;
    }
    return nullptr;
}

} // namespace

// ---- Partners ---------------------------------------------------------------------------------------

CGLKVTSorterController* CGLKVTTerminal::FindSorterController() {
    // The controller's connect command links the terminal from the controller's side.
    if (auto* own = FirstLinkedOfClass<CGLKVTSorterController>(GetControlLinks1(), "ControlConnect2")) return own;
    return FirstLinkedOfClass<CGLKVTSorterController>(GetControlLinks2(), "ControlConnect2");
}

CGLKVTPackStation* CGLKVTTerminal::FindPackStation() {
    if (auto* own = FirstLinkedOfClass<CGLKVTPackStation>(GetControlLinks1(), "ControlConnect1")) return own;
    return FirstLinkedOfClass<CGLKVTPackStation>(GetControlLinks2(), "ControlConnect1");
}

int CGLKVTTerminal::PackStationsIdle() {
    for (CObList* links : {&GetControlLinks1(), &GetControlLinks2()})
        for (CObject* o : *links) {
            auto* link = static_cast<CLinkInfo*>(o);
            if (link->m_strConnectionName != "ControlConnect1") continue;
            auto* station = DynamicDownCast<CGLKVTPackStation>(link->m_pElement);
            if (station && station->IsBusy()) return 0;
        }
    return 1;
}

int CGLKVTTerminal::PackingConditionMet() {
    if (m_nPackingCondition != 1 && m_nPackingCondition != 2) return 1;
    CGLKVTSorterController* controller = FindSorterController();
    return controller ? controller->CanStartPacking(m_strChuteNo, m_nPackingCondition) : 0;
}

CGLJobManager* CGLKVTTerminal::FindJobManager(const CString& port) {
    const CString group = m_strJobRequestGroup;
    for (CObject* o : GetControlLinks1()) {
        auto* link = static_cast<CLinkInfo*>(o);
        if (link->m_strConnectionName != port) continue;
        auto* manager = DynamicDownCast<CGLJobManager>(link->m_pElement);
        if (!manager) continue;
        const CString job = manager->GetJobText();
        if (group.IsEmpty() || job == group || job.IsEmpty() || MatchNamePattern(group, job)) return manager;
    }
    return nullptr;
}

void CGLKVTTerminal::SendTerminalJobRequest(CGLElement* manager) {
    auto* request = new CJobInfo(this, nullptr, GetName().c_str(), CString(), 1, CString(), 0, m_strJobRequestGroup);
    manager->ReceiveJobRequest(request, 0);
}

void CGLKVTTerminal::LogChuteEvent(CGLKVTSorterController* controller, int eventType) {
    if (!m_pDocument || !m_pDocument->WantsEvent(eventType)) return;
    m_pDocument->LogElementEvent(EVENT_LEVEL_INFO, eventType, controller,
                                 GetName() + ",KVT_TERMINAL," + m_strChuteNo);
}

// ---- Fill level ---------------------------------------------------------------------------------------

bool CGLKVTTerminal::IsFull() {
    switch (m_nFullCheck) {
    case kFullByCount: return m_nFullCount > 0 && m_nItemCount >= m_nFullCount;
    case kFullByArea: return m_fFullArea > 0.0f && m_fItemArea >= m_fFullArea;
    case kFullByVolume: return m_fFullVolume > 0.0f && m_fItemVolume >= m_fFullVolume;
    default: return false;
    }
}

void CGLKVTTerminal::UpdateFillLevel(CGLElement* load, int add) {
    if (!load) return;
    const bool wasFull = IsFull();
    const float sign = add ? 1.0f : -1.0f;
    switch (m_nFullCheck) {
    case kFullByCount:
        m_nItemCount += add ? 1 : -1;
        if (m_nItemCount < 0) m_nItemCount = 0;
        break;
    case kFullByArea:
        m_fItemArea += sign * (load->GetWidth() * load->GetLength());
        if (m_fItemArea < 0.0f) m_fItemArea = 0.0f;
        break;
    case kFullByVolume:
        m_fItemVolume += sign * (load->GetHeight() * load->GetWidth() * load->GetLength());
        if (m_fItemVolume < 0.0f) m_fItemVolume = 0.0f;
        break;
    default: break;
    }
    const bool full = IsFull();
    if (full != wasFull) WakeUp();
    CGLKVTSorterController* controller = FindSorterController();
    if (wasFull && !full && controller) controller->SetChuteFull(m_strChuteNo, 0);
    if (full && m_bAutoCancel && !m_bAutoCancelRunning) {
        if (controller) controller->SetChuteFull(m_strChuteNo, 1);
        StartFullAutoCancel(m_fAutoCancelTime);
        return;
    }
    if (!wasFull && full && controller) controller->SetChuteFull(m_strChuteNo, 1);
}

// ---- Hand-over ------------------------------------------------------------------------------------------

BOOL CGLKVTTerminal::AcceptLoad(CGLElement* load) {
    m_bAccepting = 1;
    if (!IsSortedItem(load)) {
        const BOOL taken = CGLKarioki::AcceptLoad(load);
        m_bAccepting = 0;
        return taken;
    }
    // The sorter controller stamped the item: it completed a product line (box-complete) and
    // whether nothing more of the batch is due at this chute (chute-last).
    if (load->GetPickState() && !load->IsBatchLast()) SetStopper(1, 0);
    if (load->IsBatchLast()) m_bBranchCompletedPending = 1;
    const BOOL taken = CGLKarioki::AcceptLoad(load);
    if (m_nFullCheck > 0 && taken) UpdateFillLevel(load, 1);
    if (m_bAutoDrop && taken) m_JobRequestTable.AddLoadRequest(load->GetBarcode(), 2);
    m_bAccepting = 0;
    return taken;
}

float CGLKVTTerminal::GetEntrySpace(CGLElement* /*sender*/, CGLElement* /*load*/) {
    return m_bStopperUp || IsFull() ? 0.0f : 10.0f;
}

CGLElement* CGLKVTTerminal::FindChildByName(CString name) {
    CGLElement* item = CGLKarioki::FindChildByName(name);
    if (item) UpdateFillLevel(item, 0);
    return item;
}

int CGLKVTTerminal::TakeNextLoad(CObject*& out) {
    const int taken = CGLKarioki::TakeNextLoad(out);
    if (taken && out) UpdateFillLevel(static_cast<CGLElement*>(out), 0);
    return taken;
}

// ---- Stopper ------------------------------------------------------------------------------------------

void CGLKVTTerminal::SetStopper(int up, int pending) {
    if (pending && m_bAutoDrop) {
        m_bPackingRequested = pending;
        return;
    }
    m_bStopperUp = up;
}

int CGLKVTTerminal::HoldIfLoaded() {
    if (HasLoad()) m_bStopperUp = 1;
    return m_bStopperUp;
}

// ---- Chute-full cycle -----------------------------------------------------------------------------------

void CGLKVTTerminal::StartFullAutoCancel(float time) {
    if (CGLKVTSorterController* controller = FindSorterController())
        LogChuteEvent(controller, EVENT_KVT_CHUTE_FULL);
    m_bAutoCancelRunning = 1;
    m_fAutoCancelRemaining = time;
    WakeUp();
}

void CGLKVTTerminal::ResetChuteFull() {
    m_nItemCount = 0;
    m_fItemArea = m_fItemVolume = 0.0f;
    m_fAutoCancelRemaining = 0.0f;
    m_bAutoCancelRunning = 0;
    m_bExchangeRequested = 0;
    if (CGLKVTSorterController* controller = FindSorterController()) {
        LogChuteEvent(controller, EVENT_KVT_CHUTE_FULL_RESET);
        controller->SetChuteFull(m_strChuteNo, 0);
    }
}

void CGLKVTTerminal::RequestBoxExchange() {
    CGLKVTSorterController* controller = FindSorterController();
    if (!controller || controller->m_nChuteFullHandling == 1) return;
    CGLJobManager* manager = FindJobManager("JobRequestConnect3");
    if (!manager) return;
    m_bExchangeRequested = 1;
    SendTerminalJobRequest(manager);
}

void CGLKVTTerminal::RequestBoxExchangeIfIdle() {
    if (m_bExchangeRequested || m_bStopperUp) return;
    CGLJobManager* manager = FindJobManager("JobRequestConnect3");
    if (!manager) return;
    m_bExchangeRequested = 1;
    SendTerminalJobRequest(manager);
}

bool CGLKVTTerminal::HasChuteWork() {
    if (m_bAutoCancel && m_bAutoCancelRunning) return true;
    // The drop watches the station's box and the items before the terminal.
    if (m_bAutoDrop && FindPackStation() && FindSorterController()) return true;
    return !m_bAutoCancel && !m_bExchangeRequested && IsFull();
}

// ---- Step -------------------------------------------------------------------------------------------------

BOOL CGLKVTTerminal::UpdateStep(float dt, BOOL logFlag, CGLElement* source) {
    if (!CGLElement::UpdateStep(dt, logFlag, source)) return 0;

    // The chute-full check: the auto-cancel countdown, then a full chute is reported and its box
    // exchange asked for (again every step until a job manager takes the request).
    if (m_bAutoCancel && m_bAutoCancelRunning) {
        m_fAutoCancelRemaining -= dt;
        if (m_fAutoCancelRemaining <= 0.0f) ResetChuteFull();
    }
    if (IsFull() && !m_bAutoCancel && !m_bExchangeRequested) {
        if (CGLKVTSorterController* controller = FindSorterController()) {
            LogChuteEvent(controller, EVENT_KVT_CHUTE_FULL);
            controller->SetChuteFull(m_strChuteNo, 1);
        }
        RequestBoxExchange();
    }

    // While an accepted item is being placed with automatic drop on, the placing's own step ends
    // here.
    if (m_bAutoDrop && m_bAccepting) return 1;
    // The area passes items on only while the pack stations are free and packing may start.
    if (PackStationsIdle() && PackingConditionMet()) CGLKarioki::UpdateStep(dt, logFlag, nullptr);
    else WakeUp();
    if (m_bBranchCompletedPending) {
        if (CGLKVTSorterController* controller = FindSorterController()) {
            controller->OnChuteBranchCompleted(m_strChuteNo);
            m_bBranchCompletedPending = 0;
        }
    }
    AutoDropStep(dt);
    // The area may have fallen asleep over its own work; the countdown, the repeated full notice
    // and the automatic drop still need the coming steps.
    if (HasChuteWork()) WakeUp();
    return 1;
}
