/*
 * Runs a car's handover of loads as a small state machine and puts the car back at its start on
 * reset. A step does the base element's work first, then only what the current transfer state asks
 * for; an idle car goes to sleep and a fired event wakes it. The destination name is resolved
 * through the parent track at each step, so a section that is no longer linked is noticed. The
 * stopped flag ties the machine to the car's motion: an arrival counts only once it is set, and
 * clearing it ends a wait for a load.
 */
#include "devices/vehicles/GLCar.h"

#include "core/ElementContextMenus.h"
#include "core/ElementRoutines.h"
#include "core/GeometryUtil.h"
#include "core/doc/AddDeviceTable.h"
#include "core/doc/DeviceCommandRegistry.h"
#include "core/doc/KorvexDoc.h"
#include "core/doc/StateTable.h"
#include "devices/conveyors/sections/GLInputSection.h"
#include "devices/conveyors/sections/GLOutputSection.h"
#include "devices/vehicles/GLCarTrackBase.h"
#include "devices/vehicles/GLDecisionPointCarTrack.h"
#include "fw/ui/UiHost.h"

KX_IMPLEMENT_SERIAL(CGLCar, CGLElement, VERSIONABLE_SCHEMA | 1)

namespace {

// One transfer state: its id is what the model file stores.
class TransferState : public CStateTable {
public:
    explicit TransferState(int id) : m_nId(id) {}
    int m_nId;
};

// Command 32847: a car on the current track, remembered there as its start. A car the track does
// not take leaves the model again and nothing is recorded.
const AddDeviceImmediateCommand kAddCar(32847, [](CKorvexDoc& doc) {
    CGLElement* track = doc.GetCurrentElement();
    if (!track) return;
    CString name;
    const int number = doc.MakeUniqueName(CGLCar::kNamePrefix, name);
    auto* car = new CGLCar(0.0f, 0.0f, 0.0f, name, number, &doc, nullptr);
    // The car joins the document before the track is asked, so a refusal has to take it out again.
    doc.AddNewElement(car);
    if (!track->AcceptLoad(car)) {
        doc.RemoveElement(car, FALSE);
        return;
    }
    // This has to follow AcceptLoad, because RememberStartPosition does nothing while the car has
    // no parent track.
    car->RememberStartPosition();
    doc.RecordCreation(car);
});

// Command 33152 on a car: its present track and place become its start.
const DocumentDeviceCommand kSetCarStart(33152, "设置初始位置(&H)", [](CKorvexDoc& doc) {
    if (auto* car = DynamicDownCast<CGLCar>(doc.GetCurrentElement())) car->RememberStartPosition();
});

}  // namespace

CGLCar::CGLCar() {
    // m_pTransferState is null until the states are built, so this comes before anything that
    // could use the machine.
    BuildTransferStates();
    CGLCar::Init();
}

CGLCar::CGLCar(float x, float y, float z, CString name, int number, CKorvexDoc* document, CGLElement* parent)
    : CGLCar() {
    SetPosition(x, y, z);
    m_strName = name;
    m_nNumber = number;
    m_pDocument = document;
    m_pParent = parent;
    // Copied after Init has run, because the type defaults read there may change the width.
    m_fEntrySpace = m_fWidth;
}

CGLCar::~CGLCar() {
    // While the document closes, the car leaves its load and its parent alone; otherwise its load
    // leaves the model with it.
    if (!m_pDocument || m_pDocument->IsClosing()) return;
    if (m_pLoad) RemoveElementFromDocument(m_pDocument, m_pLoad);
    if (m_pParent) m_pParent->RemoveReference(this);
}

// The index of a state in m_states is also its stored id. The tables hold plain pointers to states
// owned by m_states, so no state may be replaced once the transitions are added.
void CGLCar::BuildTransferStates() {
    for (int i = 0; i < kTransferCount; ++i) m_states[i] = std::make_unique<TransferState>(i);
    auto on = [this](int from, int event, int to) { m_states[from]->m_table.Add(event, m_states[to].get(), nullptr); };
    on(kIdle, kGoToSection, kTravelling);
    on(kTravelling, kRelease, kIdle);
    on(kTravelling, kStartPutDown, kPuttingDown);
    on(kTravelling, kStartWaiting, kWaitingForLoad);
    on(kPuttingDown, kDone, kIdle);
    on(kWaitingForLoad, kDone, kIdle);
    m_pTransferState = m_states[kIdle].get();
}

int CGLCar::GetTransferId() const { return static_cast<TransferState*>(m_pTransferState)->m_nId; }

void CGLCar::SetTransferById(int id) {
    if (id >= 0 && id < kTransferCount) m_pTransferState = m_states[id].get();
}

void CGLCar::FireTransfer(int event) {
    // The idle step puts the car to sleep, so it must be awake for the new state to be stepped.
    WakeUp();
    m_pTransferState = m_pTransferState->ChangeState(event, nullptr);
}

bool CGLCar::IsMovable() const {
    const int id = GetTransferId();
    return id == kIdle || id == kTravelling;
}

int CGLCar::Init() {
    m_fOwnSpeed = m_fSpeed;
    m_fLength = 1.2f;
    m_fWidth = 1.2f;
    m_fHeight = 0.3f;
    m_fColor1R = 0.4f, m_fColor1G = 0.4f, m_fColor1B = 0.9f;
    m_fColor2R = 0.7f, m_fColor2G = 0.5f, m_fColor2B = 0.5f;
    m_fColor3R = 0.2f, m_fColor3G = 0.3f, m_fColor3B = 0.3f;
    m_strDestination = "BASE";
    SetUniformScale(1.0f);
    SetStatusValue(0);
    // Holding Ctrl while a car is created keeps the built-in values above instead of the stored
    // type defaults.
    if (!GetUiHost().IsCtrlHeld()) SyncDefaultParameters(0);
    // Equal forms tell ApplyProperties that there is no change of form to resize for.
    m_nLastForm = m_nCarForm;
    return 0;
}

float CGLCar::GetSpeed() {
    if (!m_bPower) return 0.0f;
    return m_nDirection ? m_fSpeed : -m_fSpeed;
}

// ---- The transfer machine ------------------------------------------------------------------------

BOOL CGLCar::UpdateStep(float dt, BOOL logFlag, CGLElement* source) {
    if (!CGLElement::UpdateStep(dt, logFlag, source)) return 0;
    switch (GetTransferId()) {
    case kTravelling: StepArrivalCheck(); break;
    case kPuttingDown: StepPutDown(dt); break;
    case kWaitingForLoad: StepWait(); break;
    default: FallAsleep(); break;
    }
    return 1;
}

void CGLCar::ReleaseToBase() {
    m_strDestination = "BASE";
    m_bStopped = 0;
    m_nTransferring = 0;
    m_fTransferTime = 0.0f;
    FireTransfer(kRelease);
    m_nStopRequest = 0;
}

void CGLCar::StepArrivalCheck() {
    CGLElement* section =
        m_pParent ? static_cast<CGLElement*>(m_pParent->GetConnectionName(m_strDestination)) : nullptr;
    if (!section) {
        m_strDestination = "BASE";
        m_bStopped = 0;
        FireTransfer(kRelease);
        return;
    }
    // Until the car has stopped, it is still on its way and the check is repeated at the next
    // step.
    if (!m_bStopped) return;
    auto* output = DynamicDownCast<CGLOutputSection>(section);
    if (m_pLoad && output) {
        // The car stays stopped in the travelling state and tries again at each step until the
        // output section is free.
        if (output->IsOccupied()) return;
        m_nTransferring = 1;
        m_fTransferTime = 0.0f;
        // The rates spread the whole offset over the put time. With an offset of 2 and a put time
        // of 4 the load moves 0.5 per second. The flat car swaps x and z, and the LGV reverses z;
        // the man and the space fork keep zero rates.
        const float T = m_fPutTime;
        const float dx = section->GetX() - m_fPositionX, dy = section->GetY() - m_fPositionY,
                    dz = section->GetZ() - m_fPositionZ;
        m_fLoadRateX = m_fLoadRateY = m_fLoadRateZ = 0.0f;
        switch (m_nCarForm) {
        case kFormCar: m_fLoadRateX = dz / T, m_fLoadRateY = dy / T, m_fLoadRateZ = dx / T; break;
        case kFormForkMan: m_fLoadRateX = dx / T, m_fLoadRateY = dy / T, m_fLoadRateZ = dz / T; break;
        case kFormLGV: m_fLoadRateX = dx / T, m_fLoadRateY = dy / T, m_fLoadRateZ = -dz / T; break;
        default: break;
        }
        FireTransfer(kStartPutDown);
        return;
    }
    if (!m_pLoad && DynamicDownCast<CGLInputSection>(section)) {
        FireTransfer(kStartWaiting);
        return;
    }
    // Reached by a loaded car at something other than an output section, or an empty one at
    // something other than an input section: there is nothing to hand over.
    ReleaseToBase();
}

void CGLCar::StepPutDown(float dt) {
    CGLElement* section =
        m_pParent ? static_cast<CGLElement*>(m_pParent->GetConnectionName(m_strDestination)) : nullptr;
    if (!section) {
        FireTransfer(kRelease);
        m_nStopRequest = 0;
        return;
    }
    // The load slides until the put time is used up, and the handover follows in a later step.
    // With a put time of 1 and steps of 0.25, four steps move the load and the fifth offers it to
    // the section.
    if (m_fTransferTime < m_fPutTime) {
        m_fTransferTime += dt;
        if (m_nCarForm != kFormSpaceFork && m_pLoad)
            m_pLoad->MoveBy(m_fLoadRateX * dt, m_fLoadRateY * dt, m_fLoadRateZ * dt);
        return;
    }
    CGLElement* load = m_pLoad;
    // A refused load stays on the car and is offered again at the next step.
    if (!load || !section->AcceptLoad(load)) return;
    // The load's angle is turned into the section's frame: a load at 180 on a section at 0 ends at
    // 90.
    load->SetYRotation(NormalizeAngle180(load->GetYRotation() - section->GetYRotation() - 90.0f));
    m_pLoad = nullptr;
    m_strDestination = "BASE";
    FireTransfer(kDone);
    m_bStopped = 0;
    m_nTransferring = 0;
    m_fTransferTime = 0.0f;
    m_nStopRequest = 0;
}

void CGLCar::StepWait() {
    if (m_bStopped) return;
    FireTransfer(kDone);
    m_nStopRequest = 0;
}

// Takes a load only when the car is empty, and adopts the load's destination. A travelling car is
// released to idle; a waiting car has no release transition, so the cleared stopped flag lets
// StepWait finish the wait.
BOOL CGLCar::AcceptLoad(CGLElement* load) {
    if (!load || m_pLoad) return 0;
    WakeUp();
    if (m_pDocument) m_pDocument->LogElementEvent(0, 1, this, load->GetName() + " arrived at here.");
    m_pLoad = load;
    load->SetParent(this);
    load->SetStatusValue(0);
    load->SetPosition(0.0f, 0.0f, 0.0f);
    m_strDestination = load->GetDestination();
    FireTransfer(kRelease);
    m_nStopRequest = 0;
    SetUserValue1(1000.0f);
    m_bStopped = 0;
    return 1;
}

// ---- Start position and reset --------------------------------------------------------------------

void CGLCar::RememberStartPosition() {
    if (!m_pParent) return;
    m_strStartTrack = m_pParent->GetName();
    m_fStartX = m_fPositionX, m_fStartY = m_fPositionY, m_fStartZ = m_fPositionZ;
    m_nStartList = 1;
    if (auto* branching = DynamicDownCast<CGLDecisionPointCarTrack>(m_pParent)) {
        // On a branching track the list must be known as well; -1 stays if the car is found in
        // none of them.
        m_nStartList = -1;
        for (int list = CGLDecisionPointCarTrack::kMainSection; list <= CGLDecisionPointCarTrack::kSecondBranchSection;
             ++list) {
            if (branching->CarList(list).Find(this)) {
                m_nStartList = list;
                break;
            }
        }
    }
}

void CGLCar::ReturnToStartPosition() {
    if (!m_pDocument) return;
    CGLElement* found = m_pDocument->FindElementByName(m_strStartTrack);
    auto* start = DynamicDownCast<CGLCarTrackBase>(found);
    auto* branching = DynamicDownCast<CGLDecisionPointCarTrack>(found);
    if (!start && !branching) return;
    if (m_pParent == found) {
        if (start) m_nDirection = 1;
        else branching->MoveCarToSection(this, m_nStartList);
    } else {
        CGLElement* current = m_pParent;
        // The new track must accept the car before the old one lets go, so a refusal leaves the
        // car where it was.
        if (start ? !start->InsertCar(this) : !branching->InsertCar(this, m_nStartList)) return;
        if (auto* track = DynamicDownCast<CGLCarTrackBase>(current)) track->RemoveCar(this);
        else if (auto* other = DynamicDownCast<CGLDecisionPointCarTrack>(current)) other->RemoveCar(this);
        m_pParent = found;
    }
    SetPosition(m_fStartX, m_fStartY, m_fStartZ);
    SetPosition(m_fStartX, m_fPositionY, 0.0f);
}

BOOL CGLCar::Reset() {
    WakeUp();
    if (m_pLoad) {
        if (m_pDocument) RemoveElementFromDocument(m_pDocument, m_pLoad);
        m_pLoad = nullptr;
    }
    m_nStopRequest = 0;
    m_bStopped = 0;
    m_nTransferring = 0;
    m_fTransferTime = 0.0f;
    // Set directly because no single event leads to idle from every state: kRelease serves
    // travelling, kDone the other two.
    SetTransferById(kIdle);
    m_strDestination = "BASE";
    ReturnToStartPosition();
    return 1;
}

void CGLCar::RemoveReference(CGLElement* element) {
    if (element && element == m_pLoad) {
        // If the load vanishes during a put-down, StepPutDown would wait forever with nothing to
        // hand over, so the machine returns to idle.
        SetTransferById(kIdle);
        m_pLoad = nullptr;
        m_bStopped = 0;
        m_nStopRequest = 0;
    }
    CGLElement::RemoveReference(element);
}

void CGLCar::GetContextMenu(DrawingView*, int, int) { ShowElementContextMenu(kCarPopup); }
