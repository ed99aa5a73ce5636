// The hoist crane: construction, its points and frame, jobs, the hand-over of loads, the thirteen-
// state cycle, reset, references and destruction.
#include "devices/lifting/GLHoistCrane.h"

#include "core/ElementLoadTracker.h"
#include "core/ElementRoutines.h"
#include "core/Message.h"
#include "core/PlacementMatrix.h"
#include "core/RemovalRound.h"
#include "core/doc/KorvexDoc.h"
#include "devices/loads/pallets/GLOricon.h"
#include "devices/loads/pallets/GLPallet.h"
#include "devices/loads/pallets/GLPalletOfBara.h"
#include "fw/ui/UiHost.h"
#include "logic/jobs/JobInfo.h"
#include "worker/GLInstructionListMan.h"
#include "worker/figures/GLAnimateMan.h"
#include "worker/figures/GLAnimateMan2.h"
#include "worker/figures/GLMan.h"

// Runs a hoist crane that fetches loads from a sender and sets them down at a target, one job at a
// time. A sender's GetEntrySpace call or SetHoistTarget queues a job; UpdateStep takes it through
// travel, lowering, hold, lift, delivery and return. The load itself comes in through AcceptLoad
// and leaves through the next device's AcceptLoad. Positions are kept in the crane's own frame and
// limited to its area. With nothing to do the crane sleeps, so each call that brings it work has
// to wake it.
KX_IMPLEMENT_SERIAL(CGLHoistCrane, CGLElement, VERSIONABLE_SCHEMA | 1)

namespace {

// The requests go out at four moments: Connect1 when a load has been accepted, Connect2 when a job
// leaves the queue, Connect3 with the hook down at the pick-up and Connect4 with it down at the
// delivery.
constexpr const char* kArrivalPort = "JobRequestConnect1";
constexpr const char* kStartPort = "JobRequestConnect2";
constexpr const char* kPickUpPort = "JobRequestConnect3";
constexpr const char* kDeliveryPort = "JobRequestConnect4";

// The offset, in world axes, of the load a worker carries from the worker's position, added to the
// point; any other element adds nothing. The instruction-list worker takes the point's height above
// its floor as input.
void AddCarryOffset(CGLElement* element, float* x, float* y, float* z) {
    float ox = 0.0f, oy = 0.0f, oz = 0.0f;
    if (auto* ilm = DynamicDownCast<CGLInstructionListMan>(element)) {
        const CKorvexDoc* doc = ilm->GetDocument();
        oy = *y - (doc ? float(doc->GetFloorElevation(ilm->GetFloor())) : 0.0f);
        ilm->GetCarryPoint(&ox, &oy, &oz);
    } else if (auto* man2 = DynamicDownCast<CGLAnimateMan2>(element)) {
        man2->GetHandPosition(&ox, &oy, &oz);
    } else if (auto* man = DynamicDownCast<CGLMan>(element)) {
        man->GetCarryPosition(&ox, &oy, &oz);
    } else if (auto* animated = DynamicDownCast<CGLAnimateMan>(element)) {
        animated->GetHandPosition(&ox, &oy, &oz);
    } else {
        return;
    }
    *x += ox, *y += oy, *z += oz;
}

}  // namespace

CGLHoistCrane::CGLHoistCrane() { CGLHoistCrane::Init(); }

// The queued messages belong to the crane and go in any case. The carried load and the parent's
// reference are dealt with only while the document stays open.
CGLHoistCrane::~CGLHoistCrane() {
    DeleteMessages(m_JobList, false);
    DeleteMessages(m_CommandList, false);
    CKorvexDoc* doc = GetDocument();
    if (!doc || doc->IsClosing()) return;
    if (CGLElement* load = m_pLoad) {
        // Cleared before the removal, so that a RemoveReference call for this load finds nothing
        // held.
        m_pLoad = nullptr;
        if (load != this && doc->IsInModel(load)) doc->RemoveElement(load, FALSE);
    }
    if (CGLElement* parent = GetParent()) parent->RemoveReference(this);
}

int CGLHoistCrane::Init() {
    CGLElement::Init();
    m_fLength = 10.0f;
    m_fWidth = 6.0f;
    m_fHeight = 4.0f;
    SetColor1(0.5f, 0.25f, 0.25f);
    SetColor2(0.1f, 0.5f, 0.0f);
    m_bStopped = 0;
    m_fHoldTime = 0.0f;
    m_nHoistVersion = kRecordVersion;
    m_nHoistForm = 0;
    m_nHoistState = kIdle;
    m_nTargetSelectType = 1;
    // A negative position switches off the sensor test in GetEntrySpace.
    m_fPreviousSensorPosition = -1.0f;
    m_fTargetX = m_fTargetY = m_fTargetZ = 0.0f;
    m_fCraneVerticalSpeed = m_fCraneXAxisSpeed = m_fCraneZAxisSpeed = 0.7f;
    m_fVAcceleration = m_fXAcceleration = m_fZAcceleration = 0.4f;
    m_fVSlowLength = m_fXSlowLength = m_fZSlowLength = 0.05f;
    m_fVSlowTime = m_fXSlowTime = m_fZSlowTime = 1.0f;
    m_fHoistBase = 3.5f;
    m_fHomeXPosn = m_fHomeZPosn = m_fHomeYPosn = 0.0f;
    m_fPickTime = m_fDeliverTime = 5.0f;
    m_EntryPoint[0] = -5.0f, m_EntryPoint[1] = 0.0f, m_EntryPoint[2] = 0.0f;
    m_ExitPoint[0] = 5.0f, m_ExitPoint[1] = 0.0f, m_ExitPoint[2] = 0.0f;
    m_bWaitStartCommand = m_bWaitLoadCommand = m_bWaitUnloadCommand = 0;
    m_strJobElementName.Empty();
    // The hook starts at the hoist base set above, 3.5, which is the height of 4.0 less the 0.5
    // that UpdateGeometry also takes off.
    m_VerticalMotion.m_dPosition = 3.5;
    m_XMotion.m_dPosition = 0.0;
    m_ZMotion.m_dPosition = 0.0;
    // Hands the speeds and accelerations set above to the three motions, which do not read these
    // members themselves.
    SetProfiles();
    // With Ctrl held the stored defaults are skipped and the values above stay.
    if (!GetUiHost().IsCtrlHeld()) SyncDefaultParameters(0);
    return 1;
}

// ---- Frame and points ----------------------------------------------------------------------------

void CGLHoistCrane::CaptureFrame() { CaptureElementWorldFrame(m_LocalMatrix, this); }

// Converts in place. The frame is captured anew on each call, so a crane that was moved or turned
// since the last one still gives right results.
void CGLHoistCrane::WorldToLocal(float* x, float* y, float* z) {
    CaptureFrame();
    m_LocalMatrix.WorldToLocalF(*x, *y, *z, *x, *y, *z);
}

void CGLHoistCrane::LocalToWorld(const float local[3], float* x, float* y, float* z) {
    CaptureFrame();
    m_LocalMatrix.LocalToWorldF(local[0], local[1], local[2], *x, *y, *z);
}

// The area is centred on the crane's origin and its height runs from the floor to the travel
// height. With length 10 and width 6, x = 7 becomes 5 and z = -4 becomes -3. The values must
// already be in the crane's frame.
void CGLHoistCrane::LimitToArea(float* x, float* y, float* z) const {
    const float halfLength = m_fLength / 2.0f, halfWidth = m_fWidth / 2.0f, travel = GetTravelHeight();
    if (*x < -halfLength) *x = -halfLength;
    if (*x > halfLength) *x = halfLength;
    if (*z < -halfWidth) *z = -halfWidth;
    if (*z > halfWidth) *z = halfWidth;
    if (*y < 0.0f) *y = 0.0f;
    else if (*y > travel) *y = travel;
}

// Points are stored in the crane's frame and so move with it; one outside the area lands on its
// edge.
void CGLHoistCrane::SetPointFromWorld(float point[3], float x, float y, float z) {
    WorldToLocal(&x, &y, &z);
    LimitToArea(&x, &y, &z);
    point[0] = x, point[1] = y, point[2] = z;
}

void CGLHoistCrane::GetCenterPosition(float* x, float* y, float* z) { LocalToWorld(m_EntryPoint, x, y, z); }

void CGLHoistCrane::GetExitPosition(float* x, float* y, float* z) { LocalToWorld(m_ExitPoint, x, y, z); }

void CGLHoistCrane::SetEntryPointFromWorker(CGLElement* worker) {
    if (!worker) return;
    float x = 0.0f, y = 0.0f, z = 0.0f;
    worker->GetWorldPosition(&x, &y, &z);
    SetPointFromWorld(m_EntryPoint, x, y, z);
}

void CGLHoistCrane::SetExitPointFromWorker(CGLElement* worker) {
    if (!worker) return;
    float x = 0.0f, y = 0.0f, z = 0.0f;
    worker->GetWorldPosition(&x, &y, &z);
    SetPointFromWorld(m_ExitPoint, x, y, z);
}

// Gives how far above a load's base the hook has to stop. Pallets answer with their own measures
// instead of the full height, and no load counts as 0.
float CGLHoistCrane::LoadHeightOf(CGLElement* load) {
    if (!load) return 0.0f;
    if (auto* pallet = DynamicDownCast<CGLPallet>(load)) return pallet->GetChildBaseHeight();
    if (auto* bara = DynamicDownCast<CGLPalletOfBara>(load); bara && !DynamicDownCast<CGLOricon>(load))
        return bara->GetTopHeight();
    return load->GetHeight();
}

void CGLHoistCrane::SetHoistTarget(CGLElement* worker, CGLElement* load, float x, float y, float z) {
    // The entry point follows the worker even when no job is made, and it leaves out the carry
    // offset that the job's pick-up point includes.
    SetPointFromWorld(m_EntryPoint, x, y, z);
    if (!worker || !load || HasJobFor(load->GetName())) return;
    AddCarryOffset(worker, &x, &y, &z);
    WorldToLocal(&x, &y, &z);
    CreateJob(load, x, y, z);
}

void CGLHoistCrane::SetHoistTarget2(CGLElement* target, float x, float y, float z) {
    // The crane may be asleep with its load lifted, waiting for just this target.
    WakeUp();
    SetPointFromWorld(m_ExitPoint, x, y, z);
    AddCarryOffset(target, &x, &y, &z);
    WorldToLocal(&x, &y, &z);
    LimitToArea(&x, &y, &z);
    m_fTargetX = x, m_fTargetY = y, m_fTargetZ = z;
    // A target set here is what lets the step leave kLiftLoad.
    m_pDeliveryTarget = target;
    // Added after the limit, because the hook holds the load from above: a target at 0.5 and a
    // load of 0.3 put the hook at 0.8. Before the load is aboard, the load of the last job created
    // stands in for it.
    m_fTargetY += LoadHeightOf(m_pLoad ? m_pLoad : m_pLastJobLoad);
}

// ---- Jobs ------------------------------------------------------------------------------------------

void CGLHoistCrane::AddJob(std::unique_ptr<CMessage> message) {
    if (!message) return;
    WakeUp();
    m_JobList.AddTail(message.release());
}

void CGLHoistCrane::AddCommandMessage(std::unique_ptr<CMessage> message) {
    if (!message) return;
    WakeUp();
    m_CommandList.AddTail(message.release());
}

bool CGLHoistCrane::HasJobFor(const CString& loadName) const {
    // The name of the last job's load counts only while that job runs: an idle crane (after a
    // reset, or in a model saved after one) takes a load of that name as a new job.
    if (m_nHoistState != kIdle && loadName == m_strJobElementName) return true;
    for (CObject* o : m_JobList)
        if (static_cast<CMessage*>(o)->GetString("ElementName") == loadName) return true;
    return false;
}

// Takes the pick-up point in the crane's frame and a load that is not null. The limit comes before
// the load's height: y = 0.8 with a load height of 0.25 is stored as 1.05.
void CGLHoistCrane::CreateJob(CGLElement* load, float x, float y, float z) {
    m_pLastJobLoad = load;
    auto job = std::make_unique<CMessage>();
    job->SetString("ElementName", load->GetName());
    LimitToArea(&x, &y, &z);
    y += LoadHeightOf(load);
    job->SetFloat("InputXpos", x);
    job->SetFloat("InputYpos", y);
    job->SetFloat("InputZpos", z);
    AddJob(std::move(job));
}

// The queue must not be empty; both calls in UpdateStep test that first. The job's data is copied
// out, since the message is freed here.
void CGLHoistCrane::StartNextJob() {
    std::unique_ptr<CMessage> job(static_cast<CMessage*>(m_JobList.RemoveHead()));
    m_strJobElementName = job->GetString("ElementName");
    m_fTargetX = float(job->GetFloat("InputXpos"));
    m_fTargetY = float(job->GetFloat("InputYpos"));
    m_fTargetZ = float(job->GetFloat("InputZpos"));
    job.reset();
    SendPhaseRequest(kStartPort);
    if (m_bWaitStartCommand) {
        m_nHoistState = kWaitStart;
    } else {
        m_nHoistState = kToPickUp;
        PlanHorizontal(m_fTargetX, m_fTargetZ);
    }
}

bool CGLHoistCrane::CommandCheck() {
    if (m_CommandList.IsEmpty()) return false;
    // The front command is taken off even when it does not fit the state. A completion command
    // that arrives during kWaitStart is used up there and will not count later.
    std::unique_ptr<CMessage> command(static_cast<CMessage*>(m_CommandList.RemoveHead()));
    const CString text = command->GetCommand();
    switch (m_nHoistState) {
    case kWaitStart: return text == "SEND_STARTING_COMMAND";
    case kWaitConveyance: return text == "SEND_CONVEYANCE_COMMAND";
    case kWaitCompletion: return text == "SEND_COMPLETION_COMMAND";
    default: return false;
    }
}

void CGLHoistCrane::SendPhaseRequest(const char* port) {
    CGLElement* manager = FindJobManagerLink(port);
    // Without a manager on the port nothing is sent, but a wait for a command that was asked for
    // still applies.
    if (!manager) return;
    manager->ReceiveJobRequest(new CJobInfo(this, this, GetName(), CString(), 1, GetName(), 0, CString()), 0);
}

void CGLHoistCrane::SendDeliveryRequest(CGLElement* manager, CGLElement* load) {
    auto* request = new CJobInfo(this, load, GetName(), CString(), 1, load->GetName(), 0, CString());
    // Unlike a phase request, this one carries the load itself and its sequence id, so that the
    // manager can choose a target for it.
    request->m_strBatchID = load->GetSequenceId();
    manager->ReceiveJobRequest(request, 0);
}

int CGLHoistCrane::IsInStatus(const CString& name) {
    // The tests use the states' numbers, and the five names together cover 0 to 12 once each, so
    // renumbering the states would change the answers. An unknown name gives -1, distinct from a
    // plain no.
    const int s = m_nHoistState;
    if (name == "WAKEUP") return s >= 1 && s <= 3;
    if (name == "WAIT_PICKUP") return s == 4 || s == 5;
    if (name == "WAIT_DELIVER") return s == 9 || s == 10;
    if (name == "STOP") return s == 0 || s == 11 || s == 12;
    if (name == "GO") return s >= 6 && s <= 8;
    return -1;
}

// ---- Targets and hand-overs --------------------------------------------------------------------

CGLElement* CGLHoistCrane::SelectTarget(CGLElement* load) {
    // Types 1 to 3 look a device up by a text the load carries; any other value takes the next
    // device as it is.
    CString name;
    switch (m_nTargetSelectType) {
    case 1: name = load->GetDestination(); break;
    case 2: name = load->GetBarcode(); break;
    case 3: name = load->GetShiwakeCode(); break;
    default: return m_pNextDevice;
    }
    // An empty text gives no target, and neither does one that names the crane itself, which could
    // otherwise be told to deliver to itself.
    CGLElement* found = m_pDocument && !name.IsEmpty() ? m_pDocument->FindElementByName(name) : nullptr;
    return found == this ? nullptr : found;
}

float CGLHoistCrane::ReadySpace(CGLElement* load) {
    // With a manager in charge the target is not known yet, so the answer is simply more than the
    // load needs: 1.3 for a length of 1.2.
    if (HasManagerOn(kArrivalPort) || HasManagerOn(kPickUpPort)) return load->GetLength() + 0.1f;
    CGLElement* target = SelectTarget(load);
    return target ? target->GetEntrySpace(this, load) : 0.0f;
}

// More than a query: the first call for a load queues its job, and the first one with the crane
// waiting there starts the pick timer. The sender has to keep asking, as space is given only once
// the timer has run out.
float CGLHoistCrane::GetEntrySpace(CGLElement* sender, CGLElement* load) {
    if (!sender || !load) return 0.0f;
    const float d = sender->GetLoadPosition(load);
    // A load still farther away than the sensor position is refused before a job is made for it.
    if (m_fPreviousSensorPosition >= 0.0f && d > m_fPreviousSensorPosition) return 0.0f;
    if (!HasJobFor(load->GetName())) {
        float x = 0.0f, y = 0.0f, z = 0.0f;
        sender->GetConnectionPosition(this, &x, &y, &z);
        AddCarryOffset(sender, &x, &y, &z);
        WorldToLocal(&x, &y, &z);
        CreateJob(load, x, y, z);
    }
    if (m_pLoad || m_nHoistState != kWaitLoad || IsPowerOff() || load->GetName() != m_strJobElementName ||
        load->GetLength() < d)
        return 0.0f;
    if (!m_bStopped) {
        // The pick timer starts now; the step adds its time from here on.
        WakeUp();
        // Here the flag means that the pick timer runs; approach clears it each time a hold
        // begins.
        m_bStopped = 1;
        return 0.0f;
    }
    return m_fHoldTime >= m_fPickTime ? ReadySpace(load) : 0.0f;
}

BOOL CGLHoistCrane::AcceptLoad(CGLElement* load) {
    // A refused load stays with the sender, as nothing has been changed yet.
    if (!load || m_pLoad || IsPowerOff() || m_nHoistState != kWaitLoad) return 0;
    WakeUp();
    if (m_pDocument) m_pDocument->LogElementEvent(0, 1, this, load->GetName() + " arrived at here.");
    m_pLoad = load;
    load->SetParent(this);
    load->SetPosition(0.0f, 0.0f, 0.0f);
    load->SetStatusValue(0);
    // The load is aboard, so m_pLoad now gives the height in SetHoistTarget2.
    m_pLastJobLoad = nullptr;
    if (CGLElement* manager = FindJobManagerLink(kArrivalPort)) {
        // No target is set in this branch; the crane lifts the load and waits until
        // SetHoistTarget2 names one.
        SendDeliveryRequest(manager, load);
    } else {
        if (CGLElement* target = SelectTarget(load)) {
            m_pDeliveryTarget = target;
            // The hand-over in UpdateStep works on the next device, not on the delivery target, so
            // the chosen target has to become the next device too.
            SetNextDevice(target);
            target->SetPreviousDevice(this);
        } else {
            m_pDeliveryTarget = m_pNextDevice;
        }
        if (CGLElement* target = m_pDeliveryTarget) {
            float x = 0.0f, y = 0.0f, z = 0.0f;
            if (DynamicDownCast<CGLAnimateMan2>(target)) target->GetWorldPosition(&x, &y, &z);
            else target->GetCenterPosition(&x, &y, &z);
            SetHoistTarget2(target, x, y, z);
        }
    }
    m_nHoistState = kLiftLoad;
    // The load is first raised to travel height; horizontal travel starts only when the lift is
    // done.
    m_VerticalMotion.PlanMove(GetTravelHeight());
    return 1;
}

// ---- Motion and the cycle -----------------------------------------------------------------------

void CGLHoistCrane::SetProfiles() {
    m_VerticalMotion.SetProfile(m_fCraneVerticalSpeed, m_fVAcceleration, m_fVSlowLength, m_fVSlowTime);
    m_XMotion.SetProfile(m_fCraneXAxisSpeed, m_fXAcceleration, m_fXSlowLength, m_fXSlowTime);
    m_ZMotion.SetProfile(m_fCraneZAxisSpeed, m_fZAcceleration, m_fZSlowLength, m_fZSlowTime);
}

void CGLHoistCrane::PlanHorizontal(float x, float z) {
    m_XMotion.PlanMove(x);
    m_ZMotion.PlanMove(z);
}

bool CGLHoistCrane::AdvanceHorizontal(float* remaining) {
    // The girder uses the step's time itself, so what it leaves on arrival carries on into later
    // phases; the trolley a copy.
    float trolleyTime = *remaining;
    const bool girder = m_XMotion.Advance(remaining) != 0;
    // Both motions are advanced before the results are joined, so one that is still under way does
    // not hold up the other.
    const bool trolley = m_ZMotion.Advance(&trolleyTime) != 0;
    return girder && trolley;
}

BOOL CGLHoistCrane::UpdateStep(float dt, BOOL logFlag, CGLElement* source) {
    if (!CGLElement::UpdateStep(dt, logFlag, source) || IsPowerOff()) return 0;
    // The time left for this step. The phases stand in cycle order, so what remains after one ends
    // goes to the next within the same step: of 0.10, a travel that needs 0.04 leaves 0.06 for
    // lowering.
    float t = dt;
    // A reference, so that a state set by StartNextJob is seen by the tests that follow.
    int& s = m_nHoistState;
    bool waitingForTarget = false;
    // Over the target and down onto it; there the phase request, then the wait for the command when
    // one is asked for, else the hold whose timer starts at once.
    auto approach = [&](int travel, int lower, const char* port, int waitCommand, int commandState, int holdState) {
        if (s == travel && AdvanceHorizontal(&t)) {
            s = lower;
            m_VerticalMotion.PlanMove(m_fTargetY);
        }
        if (s == lower && m_VerticalMotion.Advance(&t)) {
            SendPhaseRequest(port);
            if (waitCommand) {
                s = commandState;
            } else {
                s = holdState;
                m_fHoldTime = 0.0f;
                m_bStopped = 0;
            }
        }
    };
    // A crane on its way home takes a new job from where it stands, without reaching home first.
    if ((s == kIdle || s == kReturnHome) && !m_JobList.IsEmpty()) StartNextJob();
    if (s == kWaitStart && CommandCheck()) {
        s = kToPickUp;
        PlanHorizontal(m_fTargetX, m_fTargetZ);
    }
    approach(kToPickUp, kLowerToPickUp, kPickUpPort, m_bWaitLoadCommand, kWaitConveyance, kWaitLoad);
    if (s == kWaitConveyance && CommandCheck()) {
        s = kWaitLoad;
        // The command takes the place of the hold: the timer counts as run out, and the sender's
        // next GetEntrySpace call can be given space at once.
        m_fHoldTime = m_fPickTime;
        m_bStopped = 1;
    }
    // Time counts only after a sender has asked. With a pick time of 5.0 and steps of 0.5 the hold
    // is over after ten steps.
    if (s == kWaitLoad && m_bStopped) m_fHoldTime += t;
    if (s == kLiftLoad && m_VerticalMotion.Advance(&t)) {
        if (m_pDeliveryTarget) {
            s = kToDelivery;
            PlanHorizontal(m_fTargetX, m_fTargetZ);
        } else {
            waitingForTarget = true;
        }
    }
    approach(kToDelivery, kLowerToDelivery, kDeliveryPort, m_bWaitUnloadCommand, kWaitCompletion, kHandOver);
    if (s == kWaitCompletion && CommandCheck()) {
        s = kHandOver;
        m_fHoldTime = m_fDeliverTime;
    }
    // The hold advances only while the next device has room for the whole load. With a deliver
    // time of 5.0 and steps of 0.5, ten steps fill it and the eleventh offers the load.
    if (s == kHandOver && m_pLoad && m_pNextDevice) {
        CGLElement* load = m_pLoad;
        if (m_pNextDevice->GetEntrySpace(this, load) >= load->GetLength()) {
            if (m_fHoldTime < m_fDeliverTime) {
                m_fHoldTime += t;
            } else if (m_pNextDevice->AcceptLoad(load)) {
                // Let go only after the device has accepted; on a refusal everything stays in
                // place and the next step offers the load again.
                m_pLoad = nullptr;
                m_pDeliveryTarget = nullptr;
                m_fTargetY = GetTravelHeight();
                m_VerticalMotion.PlanMove(m_fTargetY);
                s = kLiftEmpty;
            }
        }
    }
    if (s == kLiftEmpty && m_VerticalMotion.Advance(&t)) {
        if (!m_JobList.IsEmpty()) {
            // Starts straight from the delivery point. The travel phases stand earlier in this
            // method, so movement begins with the next step.
            StartNextJob();
        } else {
            s = kReturnHome;
            PlanHorizontal(m_fHomeXPosn, m_fHomeZPosn);
        }
    }
    if (s == kReturnHome && AdvanceHorizontal(&t)) s = kIdle;

    // Nothing to do until a job, a command, a load's offer or a delivery target comes.
    const bool idle = (s == kIdle && m_JobList.IsEmpty()) ||
                      ((s == kWaitStart || s == kWaitConveyance || s == kWaitCompletion) && m_CommandList.IsEmpty()) ||
                      (s == kWaitLoad && !m_bStopped) || (s == kLiftLoad && waitingForTarget);
    // AddJob, AddCommandMessage, GetEntrySpace and SetHoistTarget2 call WakeUp to end these waits.
    // kHandOver is not among them, since the crane itself has to keep asking the next device for
    // room.
    if (idle) FallAsleep();
    return 1;
}

// ---- Home, reset, references -------------------------------------------------------------------

void CGLHoistCrane::GetHomePosition(float* x, float* z, float* y) const {
    *x = m_fHomeXPosn;
    *z = m_fHomeZPosn;
    *y = m_fHomeYPosn;
}

void CGLHoistCrane::SetHomePosition(float x, float y, float z) {
    // y is a distance down from the hoist base, so it is turned into a height for the limit and
    // back again. With a base of 3.5, y = 4.0 gives -0.5, which is limited to 0 and stored as 3.5.
    float height = m_fHoistBase - y;
    LimitToArea(&x, &height, &z);
    m_fHomeXPosn = x;
    m_fHomeZPosn = z;
    m_fHomeYPosn = m_fHoistBase - height;
}

// Sets the positions directly, with no travel and no time spent.
void CGLHoistCrane::PlaceAtHome() {
    m_VerticalMotion.m_dPosition = GetTravelHeight();
    m_XMotion.m_dPosition = m_fHomeXPosn;
    m_ZMotion.m_dPosition = m_fHomeZPosn;
}

void CGLHoistCrane::UpdateGeometry() {
    // Comes first, because the limits below depend on the hoist base.
    m_fHoistBase = m_fHeight - 0.5f;
    float x = m_fHomeXPosn, height = GetTravelHeight(), z = m_fHomeZPosn;
    LimitToArea(&x, &height, &z);
    m_fHomeXPosn = x;
    m_fHomeZPosn = z;
    m_fHomeYPosn = m_fHoistBase - height;
    // Entry and exit go back to the middle of the two ends, replacing points taken from a worker
    // or a target.
    m_EntryPoint[0] = -m_fLength / 2.0f, m_EntryPoint[1] = 0.0f, m_EntryPoint[2] = 0.0f;
    m_ExitPoint[0] = m_fLength / 2.0f, m_ExitPoint[1] = 0.0f, m_ExitPoint[2] = 0.0f;
    // The motions hold doubles and LimitToArea takes floats, hence the copies. When the length
    // shrinks from 10 to 8, a girder at 4.6 is brought back to 4.0.
    float gx = float(m_XMotion.m_dPosition), hook = float(m_VerticalMotion.m_dPosition),
          tz = float(m_ZMotion.m_dPosition);
    LimitToArea(&gx, &hook, &tz);
    m_XMotion.m_dPosition = gx;
    m_VerticalMotion.m_dPosition = hook;
    m_ZMotion.m_dPosition = tz;
    SetProfiles();
}

// Frees the messages as well as emptying the list, and logs one event for each when asked to.
void CGLHoistCrane::DeleteMessages(CObList& list, bool logEach) {
    while (!list.IsEmpty()) {
        delete static_cast<CMessage*>(list.RemoveHead());
        if (logEach && m_pDocument) m_pDocument->LogElementEvent(3, 11, this, " This Device Reset. ");
    }
}

BOOL CGLHoistCrane::Reset() {
    WakeUp();
    m_nHoistState = kIdle;
    DeleteMessages(m_JobList, true);
    DeleteMessages(m_CommandList, true);
    if (CGLElement* load = m_pLoad) {
        // As in the destructor, the pointer is cleared before the load is removed from the model.
        m_pLoad = nullptr;
        if (m_pDocument && load != this && m_pDocument->IsInModel(load)) m_pDocument->RemoveElement(load, FALSE);
    }
    m_pDeliveryTarget = nullptr;
    m_pLastJobLoad = nullptr;
    // The job in progress is gone with its messages; the next run starts with the same load names.
    m_strJobElementName.Empty();
    // Needs the idle state and the empty queues set above, or the next step would carry on an old
    // job from the home position.
    PlaceAtHome();
    SetProfiles();
    return 1;
}

void CGLHoistCrane::RemoveReference(CGLElement* element) {
    if (element) {
        if (element == m_pLoad) {
            WakeUp();
            m_pLoad = nullptr;
            // Without its load the cycle cannot go on. The hook stays where it is, and the next
            // job starts from there.
            m_nHoistState = kIdle;
        }
        ForgetDevice(element);
    }
    CGLElement::RemoveReference(element);
}

bool CGLHoistCrane::ForgetDevice(CGLElement* element) {
    // A removed target or load is forgotten: the crane waits as when no target was chosen.
    bool forgotten = false;
    // MayHoldAnyOf and DropDeletedReferences go through the same three pointers; a further one has
    // to be added in all three places.
    for (CGLElement** held : {&m_pDeliveryTarget, &m_pLastJobLoad, &m_pCopiedDeliveryTarget})
        if (element && *held == element) {
            *held = nullptr;
            forgotten = true;
        }
    return forgotten;
}

bool CGLHoistCrane::MayHoldAnyOf(const CRemovalRound& round) const {
    return round.Contains(m_pDeliveryTarget) || round.Contains(m_pLastJobLoad) || round.Contains(m_pCopiedDeliveryTarget);
}

void CGLHoistCrane::DropDeletedReferences(const CElementLoadTracker& tracker) {
    CGLElement::DropDeletedReferences(tracker);
    tracker.DropDeletedFrom(m_pDeliveryTarget);
    tracker.DropDeletedFrom(m_pLastJobLoad);
    tracker.DropDeletedFrom(m_pCopiedDeliveryTarget);
}

void CGLHoistCrane::MaskExternalConnections(CObList* subset) {
    CGLElement::MaskExternalConnections(subset);
    // The copy may keep the delivery target only if that is in the copied subset too; otherwise it
    // would point at an element outside it. The crane's own target is left unchanged.
    m_pCopiedDeliveryTarget = m_pDeliveryTarget && subset && subset->Find(m_pDeliveryTarget) ? m_pDeliveryTarget : nullptr;
}
