// The worker's step machine: every sub-step it spends the time on the current instruction state
// by state, and fetches the next instruction as soon as one ends, until the time is used up, the
// worker has to wait or it is suspended. Also the timed wait, the climb, the finishing state, the
// failure path and the interruption of a job by another job.
#include "core/Message.h"
#include "core/doc/KorvexDoc.h"
#include "core/log/EventLog.h"
#include "worker/GLInstructionListMan.h"
#include "worker/SavedJobContext.h"

namespace {

enum : int {
    kIdle = 0,
    kPalletHandOver = 1,
    kWalking = 2,
    kReachMotion = 3,
    kTransfer = 4,
    kReturnMotion = 5,
    kTimedWait = 6,
    kForkPositioning = 7,
    kFinishing = 8,
    kSuspended = 9,
    kArriving = 10,
    kClimbing = 24,
    kCarrierGeneration = 33,
    kProductTransfer = 34,
};

// Results of the per-state operations.
enum : int { kFailed = 3, kStop = 5, kGoOn = 6, kInterruptible = 7 };

// The pallet hand-over serves only these keywords; any other leaves the state behind unused.
bool ServesPalletHandOver(const CString& keyword) {
    return keyword == "DELIVER_ON_PALLET" || keyword == "PICKUP_FROM_PALLET";
}

}  // namespace

BOOL CGLInstructionListMan::UpdateStep(float dt, BOOL logFlag, CGLElement* source) {
    m_fLastStepTime = dt;
    if (m_fCountdown > 0.0f) m_fCountdown -= dt;
    if (!CGLElement::UpdateStep(dt, logFlag, source)) return 0;
    if (m_nState == kSuspended) return 0;

    m_nStepInstructions = 0;
    float remaining = dt;
    for (;;) {
        const float remainingBefore = remaining;
        const int stateBefore = m_nState;
        const unsigned progressBefore = m_nProgressCount;

        if (m_strCommand.IsEmpty() && FetchNextInstruction(remaining) == kStop) return 0;
        // A hand-over state left behind by an instruction it does not serve is idle.
        if (m_nState == kPalletHandOver && !ServesPalletHandOver(m_strCommand)) m_nState = kIdle;
        if (m_nState == kIdle) {
            ResetExecutionState();
            return 0;
        }

        // Each test reads the state as it is now: a state set by an earlier one runs in this pass.
        if (m_nState == kTimedWait) StepTimedWait(remaining);
        if (m_nState == kPalletHandOver) {
            const int r = StepPalletHandOver(remaining, logFlag);
            if (r == kStop) return 0;
            if (r == kFailed) return FailCurrentInstruction(), 0;
        }
        if (m_nState == kWalking) {
            const int r = StepWalking(remaining, logFlag);
            if (r == kStop) return 0;
            if (r == kFailed) return FailCurrentInstruction(), 0;
        }
        if (m_nState == kClimbing && m_climbAction.Advance(this, remaining)) {
            SetFloor(m_nClimbFloor);
            EndInstruction();
        }
        if (m_nState == kArriving) {
            const int r = StepArriving(remaining, logFlag);
            if (r == kStop) return 0;
            if (r == kFailed) return FailCurrentInstruction(), 0;
        }
        if (m_nState == kCarrierGeneration) {
            const int r = StepCarrierGeneration(remaining, logFlag);
            if (r == kStop) return 0;
            if (r == kFailed) return FailCurrentInstruction(), 0;
        }
        if (m_nState == kProductTransfer) {
            const int r = StepProductTransfer(remaining, logFlag);
            if (r == kStop) return 0;
            if (r == kFailed) return FailCurrentInstruction(), 0;
        }
        if (m_nState == kForkPositioning && !StepForkPositioning(remaining, logFlag)) return 0;
        if (m_nState == kReachMotion) {
            const int r = RunFirstMotion(&remaining, 0);
            if (r == kStop) return 0;
            if (r == kFailed) return FailCurrentInstruction(), 0;
        }
        if (m_nState == kTransfer) {
            const int r = StepTransfer(remaining, logFlag);
            if (r == kStop) return 0;
            if (r == kFailed) return FailCurrentInstruction(), 0;
            if (r == kInterruptible) {
                if (!m_bInterruptible) return 0;
                InterruptForAnotherJob();
                m_nState = kReturnMotion;
            }
            m_bInterruptible = 0;
        }
        if (m_nState == kReturnMotion) {
            const int r = RunSecondMotion(&remaining, 0);
            if (r == kStop) return 0;
            if (r == kFailed) return FailCurrentInstruction(), 0;
        }
        if (m_nState == kFinishing) RunFinishing(remaining);

        if (remaining <= 0.0f || m_nState == kSuspended) return 0;
        // A pass that used no time, changed no state and neither started nor ended an instruction
        // would repeat without end: the step ends and the next sub-step tries again.
        if (remaining == remainingBefore && m_nState == stateBefore && m_nProgressCount == progressBefore) return 0;
    }
}

int CGLInstructionListMan::FetchNextInstruction(float remaining) {
    if (m_listInstructions.IsEmpty() && !m_listSavedContexts.IsEmpty()) {
        if (m_fResumeWaitingTime > 0.0f) {
            m_fResumeWaitingTime -= remaining;
            return kStop;
        }
        RestoreContext();
        if (m_pCurrentInstruction) m_listInstructions.AddHead(m_pCurrentInstruction);
        m_pCurrentInstruction = nullptr;
        m_bInterruptible = 1;
    }
    ResetExecutionState();
    if (DispatchNextInstruction(remaining)) return 0;
    ResetExecutionState();
    return kStop;
}

int CGLInstructionListMan::StepTimedWait(float& remaining) {
    if (SpendWaitTime(remaining)) EndInstruction();
    return kGoOn;
}

void CGLInstructionListMan::EndInstruction() {
    m_nState = kIdle;
    m_nExecFlags = 3;
    m_nEndFlag = 0;
    DetachFromPreviousDevice();
    DisconnectNextDevice(m_pNextDevice);
    KeepPreviousLocation();
    ++m_nProgressCount;
    ResetExecutionState();
}

void CGLInstructionListMan::KeepPreviousLocation() {
    if (m_nBank != 0) m_nPrevBank = m_nBank;
    if (m_nBay != 0) m_nPrevBay = m_nBay;
    if (m_nLevel != 0) m_nPrevLevel = m_nLevel;
}

void CGLInstructionListMan::FailCurrentInstruction() {
    const CString keyword = m_strCommand;
    if (m_pDocument) m_pDocument->LogElementEvent(EVENT_LEVEL_ERROR, EVENT_SYSTEM_MSG, this, keyword + " Process Error. ");
    SetErrorMark(1);
    EndInstruction();
    ReportInstructionFailure(keyword);
}

void CGLInstructionListMan::RunFinishing(float& remaining) {
    // Vehicle forms lower the fork first; while it is above 0 the time is used up.
    if (GetForm() > 0 && !(m_nExecFlags & 0x80) && !MoveForkLevel(0, remaining)) return;
    if (m_pQueueDevice) {
        // The worker gives up its place in the device's worker queue.
        LeaveWorkerQueue();
        m_bQueueEntered = 0;
        m_bLockAtArrived = 0;
    }
    if (!GoToNextStockLocation()) EndInstruction();
}

// ---- Interrupted jobs ----------------------------------------------------------------------------

void CGLInstructionListMan::SaveContext() {
    auto* context = new CSavedJobContext;
    context->m_pLoad = m_pLoad;
    for (CObject* o : m_lstChildren) context->m_listCarried1.AddTail(o);
    for (CObject* o : m_lstChildren2) context->m_listCarried2.AddTail(o);
    context->m_pInstruction = m_pCurrentInstruction;
    m_pCurrentInstruction = nullptr;
    while (!m_listInstructions.IsEmpty()) context->m_listInstructions.AddTail(m_listInstructions.RemoveHead());
    context->m_strInterruptJobManager = m_strInterruptJobManager;
    context->m_fResumeWaitingTime = m_fResumeWaitingTime;
    m_listSavedContexts.AddTail(context);
}

void CGLInstructionListMan::InterruptForAnotherJob() {
    SaveContext();
    // The loads stay in the model as the worker's children; only the hand and the lists let go.
    m_pLoad = nullptr;
    m_lstChildren.RemoveAll();
    m_lstChildren2.RemoveAll();
    m_bInterruptible = 0;
    CGLElement* manager = FindDeviceByName(m_strInterruptJobManager);
    if (manager) manager->OnJobObject(m_strName);
}

void CGLInstructionListMan::RestoreContext() {
    if (m_listSavedContexts.IsEmpty()) return;
    CSavedJobContext* context = m_listSavedContexts.RemoveTail();
    // Only loads still in the model come back.
    auto inModel = [this](CObject* o) {
        return o && (!m_pDocument || m_pDocument->IsInModel(static_cast<CGLElement*>(o)));
    };
    if (inModel(context->m_pLoad)) m_pLoad = context->m_pLoad;
    for (CObject* o : context->m_listCarried1)
        if (inModel(o)) m_lstChildren.AddTail(o);
    for (CObject* o : context->m_listCarried2)
        if (inModel(o)) m_lstChildren2.AddTail(o);
    delete m_pCurrentInstruction;
    m_pCurrentInstruction = context->m_pInstruction;
    context->m_pInstruction = nullptr;
    while (!context->m_listInstructions.IsEmpty()) m_listInstructions.AddTail(context->m_listInstructions.RemoveHead());
    m_strInterruptJobManager = context->m_strInterruptJobManager;
    m_fResumeWaitingTime = context->m_fResumeWaitingTime;
    FreeSavedContext(context);
}

void CGLInstructionListMan::FreeSavedContext(CSavedJobContext* context) {
    if (!context) return;
    context->m_pLoad = nullptr;
    context->m_listCarried1.RemoveAll();
    context->m_listCarried2.RemoveAll();
    context->m_strInterruptJobManager.Empty();
    delete context;
}

int CGLInstructionListMan::CancelInstruction() {
    m_nState = kIdle;
    ResetExecutionState();
    return 1;
}

int CGLInstructionListMan::CancelInstruction(const CString& /*reason*/) { return CancelInstruction(); }

CSavedJobContext* CGLInstructionListMan::GetLastSavedContext() const {
    return m_listSavedContexts.IsEmpty() ? nullptr : m_listSavedContexts.GetTail();
}

void CGLInstructionListMan::ClearSavedContexts() {
    while (!m_listSavedContexts.IsEmpty()) delete m_listSavedContexts.RemoveHead();
}
