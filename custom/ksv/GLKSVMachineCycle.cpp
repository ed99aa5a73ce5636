// The processing machine's work cycle: delivery notices and acceptance, loading, processing with
// the output parts, unloading to the output section, change-over and break, and the display
// status that follows from them.
#include <cmath>
#include <vector>

#include "core/ElementRoutines.h"
#include "core/Message.h"
#include "core/PlacementMatrix.h"
#include "core/doc/KorvexDoc.h"
#include "core/log/EventLog.h"
#include "custom/ksv/GLKSVMachine.h"
#include "devices/loads/boxes/GLBox.h"
#include "logic/MachineProcess.h"
#include "text/LogText.h"

namespace {

// The machines whose power switch stands for a failure.
bool FailsWhenSwitchedOff(const CString& name) { return name == "L1_M3" || name == "L2_M3"; }

// Copies the list into a vector, so a loop over the result may take parts out of the list, as
// StepLoading and HandOver do, without losing its place.
std::vector<CGLElement*> Elements(CObList& list) {
    std::vector<CGLElement*> out;
    for (CObject* o : list) out.push_back(static_cast<CGLElement*>(o));
    return out;
}

}  // namespace

// The new status is stored before the report goes out, because FireReportEvent reads it back from
// m_nStatus. An unchanged status ends here, so calling this in every step gives one report per
// change and not one per step.
void CGLKSVMachine::ChangeStatus(int status, bool mark) {
    if (m_nStatus == status) return;
    m_nStatus = status;
    FireReportEvent("StatusChanged", nullptr);
    if (mark) SetDisplayList(1);
}

// One linked element with a load is enough for WORK. Null entries in the map are passed over, and
// an empty map gives IDLE.
int CGLKSVMachine::LinkedStatus() {
    CString name;
    void* linked = nullptr;
    for (POSITION pos = m_mapNamed2.GetStartPosition(); pos;) {
        m_mapNamed2.GetNextAssoc(pos, name, linked);
        if (linked && static_cast<CGLElement*>(linked)->GetLoadCount() > 0) return kWork;
    }
    return kIdle;
}

void CGLKSVMachine::SetPower(int power) {
    WakeUp();
    CGLElement::SetPower(power);
}

// ---- Acceptance ----------------------------------------------------------------------------------

bool CGLKSVMachine::CanAcceptPart(CGLElement* sender) {
    // Parts are taken only while waiting (0) or loading (1). The sender's name must stand in the
    // input map, and the part type found there must have a free place in the current process: with
    // requiredCount 2 a sender is accepted at currentCount 1 and refused at 2.
    if (m_nState != 0 && m_nState != 1) return false;
    CMachineProcess* process = FindCurrentProcess();
    if (!process || !sender) return false;
    const CString part = MapSectionToPart(sender->GetName(), false);
    if (part.IsEmpty()) return false;
    MachinePartEntry* record = process->FindPartByName(part);
    return record && record->requiredCount > record->currentCount;
}

float CGLKSVMachine::GetEntrySpace(CGLElement* sender, CGLElement* /*load*/) {
    // HandOver of a sending machine compares this with half the part's length plus its own cut
    // length. With a cut length of 0, a machine 2 long therefore takes a part 3 long, as 1.5 is
    // less than 2.
    return CanAcceptPart(sender) ? m_fLength : 0.0f;
}

BOOL CGLKSVMachine::AcceptLoad(CGLElement* load) { return OnStatusChanged(load, nullptr) ? 1 : 0; }

int CGLKSVMachine::OnStatusChanged(CGLElement* part, CGLElement* /*source*/) {
    if (!part || (m_nState != 0 && m_nState != 1)) return 0;
    // A part is counted into the input record of its type: with no current process or no input
    // record there is nothing to count it in, and the machine does not take it.
    CMachineProcess* process = FindCurrentProcess();
    // The part type follows from the destination name that TakeDeliveryNotice stored, not from the
    // part itself. The record is looked up before anything is changed, so a refusal leaves the
    // machine and the part as they were.
    MachinePartEntry* record = process ? process->FindPartByName(MapSectionToPart(GetDestination(), false)) : nullptr;
    if (!record) return 0;
    WakeUp();
    if (m_pDocument)
        m_pDocument->LogElementEvent(EVENT_LEVEL_INFO, EVENT_ARRIVE, this, LogTextArrivedAtHere(part->GetName()));
    // Ends the wait for the announced part; from now on TakeDeliveryNotice may serve the next
    // notice.
    SetStopped(0);
    ++record->currentCount;
    part->SetParent(this);
    part->SetStatusValue(0);
    // The rates are distance per second from the entry point to the process position: from x -2 to
    // x 0 in 5 seconds gives 0.4. Without the Z option the part starts at process height, because
    // StepLoading moves it in x and z only. A load time of 0 skips the division and puts the part
    // straight at the process position.
    if (m_fLoadTime > 0.0f) {
        part->SetPosition(m_fEntryX, m_fProcessY, m_fEntryZ);
        record->xRate = (m_fProcessX - m_fEntryX) / m_fLoadTime;
        record->zRate = (m_fProcessZ - m_fEntryZ) / m_fLoadTime;
        if (m_bZLoadUnload) {
            record->yRate = (m_fProcessY - m_fEntryY) / m_fLoadTime;
            part->SetPosition(m_fEntryX, m_fEntryY, m_fEntryZ);
        }
    } else {
        record->xRate = record->yRate = record->zRate = 0.0f;
        part->SetPosition(m_fProcessX, m_fProcessY, m_fProcessZ);
    }
    m_lstChildren.AddTail(part);
    m_nState = 1;
    ChangeStatus(kWork, true);
    return 1;
}

void CGLKSVMachine::TakeDeliveryNotice() {
    // One delivery is served at a time. The entry point and the destination name hold the data of
    // a single delivery, so the stop flag set at the end blocks further notices until
    // OnStatusChanged clears it.
    if ((m_nState != 0 && m_nState != 1) || m_jobs.IsEmpty() || IsStopped()) return;
    std::unique_ptr<CMessage> notice(static_cast<CMessage*>(m_jobs.RemoveHead()));
    // The frame from the machine's placement, the same with or without a view.
    CaptureElementWorldFrame(m_frame, this);
    // The notice gives a world point, while parts stand in machine coordinates. The frame has to
    // be captured first, or the conversion would use an earlier placement of the machine.
    m_frame.WorldToLocalF(notice->GetFloat("m_fXDestination"), notice->GetFloat("m_fYDestination"),
                          notice->GetFloat("m_fZDestination"), m_fEntryX, m_fEntryY, m_fEntryZ);
    SetDestination(notice->GetString("m_strDestinationElementName"));
    SetStopped(1);
}

// ---- Step ----------------------------------------------------------------------------------------

BOOL CGLKSVMachine::UpdateStep(float dt, BOOL logFlag, CGLElement* source) {
    CGLElement::UpdateStep(dt, logFlag, source);
    const int linked = m_mapNamed2.GetCount();
    // Without power the status is still kept up to date, but the return comes before the usage
    // clock, the notices and the states. Their timers stand still, and the cycle goes on from the
    // same state when power returns.
    if (!m_bPower) {
        if (FailsWhenSwitchedOff(GetName())) ChangeStatus(kFail, true);
        else ChangeStatus(linked == 0 ? kLock : LinkedStatus(), true);
        return 0;
    }
    CMachineProcess* process = FindCurrentProcess();
    if (m_nState >= 1 && m_nState <= 3) {
        // Busy time; the counters are kept for the failure settings.
        m_fUsageSlice += dt;
        // Usage is gathered in slices of 300 seconds; twelve of them reach 3600 and count as one
        // hour.
        if (m_fUsageSlice >= 300.0f) {
            m_fUsageSlice = 0.0f;
            m_fUsageSeconds += 300.0f;
            if (m_fUsageSeconds >= 3600.0f) {
                m_fUsageSeconds = 0.0f;
                ++m_nUsageHours;
            }
        }
    }
    // Taking the last notice empties m_jobs but sets the stop flag, which keeps state 0 below from
    // falling asleep while the part is on its way.
    TakeDeliveryNotice();
    switch (m_nState) {
    case 0:
        m_fToolOffsetX = m_fToolOffsetY = m_fToolOffsetZ = 0.0f;
        // Replaces a status left over from the state before, such as SETUP or BREAK. Without a
        // current process the status is left as it is.
        if (m_nProcessNo > 0 && m_nStatus != kIdle) {
            if (linked == 0) ChangeStatus(kIdle, false);
            else ChangeStatus(LinkedStatus(), true);
        }
        // A requested change-over waits for this state. The machine sleeps only when no notice,
        // announced part or arriving part is pending, and linked elements keep it awake.
        if (!m_strNextProcessName.IsEmpty()) StartNextProcess();
        else if (linked == 0 && m_jobs.IsEmpty() && !IsStopped() && m_lstChildren.IsEmpty()) FallAsleep();
        break;
    case 1:
        if (process) StepLoading(dt, process);
        break;
    case 2:
        if (process) StepProcessing(dt, process);
        break;
    case 3:
        if (process) StepUnloading(dt, process);
        break;
    // StartNextProcess sets this state, so the timer first runs in the step after it. The
    // comparison is strict: a setup time of 0 ends with the first dt above 0. SETUP stays on
    // display until state 0 sets another status.
    case 4:
        m_fTimer += dt;
        if (m_fTimer > m_fSetupTime) {
            m_nState = 0;
            m_fTimer = 0.0f;
            m_fSetupTime = 0.0f;
        }
        break;
    case 5:
        ChangeStatus(kLock, true);
        break;
    // With a recovery time of 1800 a timer at 1799.9 still waits and one at 1800.0 ends the state.
    // The negated comparison also ends it when the timer is not a number.
    case 6:
        m_fTimer += dt;
        // The whole seconds, compared without a cast (a timer from a damaged record may be no int).
        if (!(std::trunc(double(m_fTimer)) < double(m_nRecoveryTime))) {
            m_nState = 0;
            m_fTimer = 0.0f;
        }
        break;
    case 7:
        ChangeStatus(kBreak, true);
        m_fTimer += dt;
        if (m_fTimer > m_fBreakPeriod) {
            m_nState = 0;
            m_fTimer = 0.0f;
            m_fBreakPeriod = 0.0f;
        }
        break;
    default:
        break;
    }
    return 1;
}

void CGLKSVMachine::StepLoading(float dt, CMachineProcess* process) {
    MachinePartEntry* first = process->m_listInput.IsEmpty() ? nullptr
                                                             : static_cast<MachinePartEntry*>(process->m_listInput.GetHead());
    for (CGLElement* part : Elements(m_lstChildren)) {
        bool arrived = true;
        if (m_fLoadTime > 0.0f && first) {
            const float dx = dt * first->xRate, dz = dt * first->zRate;
            // The test looks one step ahead in x: a part that would come within 0.01 of the
            // process position is set exactly on it instead of being moved.
            const float rest = m_fProcessX - (part->GetX() + dx);
            if (rest > 0.01f || rest < -0.01f) {
                part->MoveBy(dx, 0.0f, dz);
                arrived = false;
            } else {
                part->SetPosition(m_fProcessX, m_fProcessY, m_fProcessZ);
            }
        }
        if (!arrived) continue;
        if (POSITION pos = m_lstChildren.Find(part)) m_lstChildren.RemoveAt(pos);
        m_lstChildren2.AddTail(part);
    }
    // State 1 still accepts parts, so processing starts only when none is left on its way. The
    // counts are cleared for the next load; until then CanAcceptPart refuses by the state.
    if (m_lstChildren.IsEmpty()) {
        m_nState = 2;
        m_fTimer = 0.0f;
        process->ClearPartCounts();
    }
}

void CGLKSVMachine::StepProcessing(float dt, CMachineProcess* process) {
    const float total = process->m_fProcessingTime;
    m_fTimer += dt;
    if (!m_tools.IsEmpty() && total > 0.0f) {
        if (m_nToolAnimation == 2) {
            // The tool crosses the table and comes back within the process time. With width 2 and
            // total 10 the raw offset grows by 0.4 per second: 2 at 5 seconds, then 3 at 7.5
            // seconds, folded back to 1, and 0 at the end. The clamp catches a timer that runs
            // past the total.
            float offset = m_fWidth / (total * 0.5f) * m_fTimer;
            if (offset > m_fWidth) offset -= 2.0f * (offset - m_fWidth);
            m_fToolOffsetZ = offset < 0.0f ? 0.0f : offset;
        } else if (m_nToolAnimation == 3) {
            // The tool sinks by its height above the table in 3 seconds, stays down and rises in
            // the last 3. With h 0.6 and total 20 the offset is -0.4 at 2 seconds, -0.6 at 10 and
            // -0.2 at 19.
            const float h = static_cast<CGLElement*>(m_tools.GetHead())->GetY() - m_fHeight;
            const float s = h / 3.0f;
            if (m_fTimer < 3.0f) {
                m_fToolOffsetY = -(s * m_fTimer);
            } else {
                const float rest = total - m_fTimer;
                if (rest > 3.0f) m_fToolOffsetY = -h;
                else m_fToolOffsetY = m_fTimer < total ? -(rest * s) : 0.0f;
            }
        }
    }
    // The change of parts happens once, in the first step past half time; the flag stops a repeat.
    // The return puts the end of processing in a later step, even if one large dt jumps over the
    // whole time.
    if (m_fTimer > total / 2 && !m_bOutputsMade) {
        if (!process->IsSameInAndOut()) MakeOutputParts(process);
        m_bOutputsMade = 1;
        return;
    }
    if (m_fTimer <= total) return;
    m_nState = 3;
    m_bOutputsMade = 0;
    m_fTimer = 0.0f;
    m_fToolOffsetX = m_fToolOffsetY = m_fToolOffsetZ = 0.0f;
    // The first output record decides the section for all parts, and its rates carry them there:
    // from process x 1 to section x 3 in 5 seconds gives 0.4 per second.
    auto* first = process->m_listOutput.IsEmpty() ? nullptr : static_cast<MachinePartEntry*>(process->m_listOutput.GetHead());
    CGLElement* section = first ? FindSectionForPart(first->name, true) : nullptr;
    // Without a mapped and attached output section the parts stay where they are.
    if (section) {
        const float sx = section->GetX(), sz = section->GetZ();
        if (m_fUnloadTime <= 0.0f) {
            first->xRate = first->zRate = 0.0f;
            for (CGLElement* part : Elements(m_lstChildren2)) part->SetPosition(sx, m_fProcessY, sz);
        } else {
            first->xRate = (sx - m_fProcessX) / m_fUnloadTime;
            first->zRate = (sz - m_fProcessZ) / m_fUnloadTime;
        }
    }
    // StepUnloading uses a part's stop flag to mark that it has reached the section, so each part
    // must start with it cleared.
    for (CGLElement* part : Elements(m_lstChildren2)) part->SetStopped(0);
}

void CGLKSVMachine::MakeOutputParts(CMachineProcess* process) {
    if (m_lstChildren2.IsEmpty()) return;
    // The name is read while the old part still exists, since the new parts are named after it.
    // The machine's own list is emptied before the removal, so it keeps no pointers to the removed
    // parts.
    const CString base = static_cast<CGLElement*>(m_lstChildren2.GetHead())->GetName();
    CObList removed{10};
    removed.AddTail(m_lstChildren2);
    m_lstChildren2.RemoveAll();
    if (m_pDocument) RemoveListedElements(m_pDocument, removed, TRUE);
    if (!m_pDocument) return;
    for (void* p : process->m_listOutput) {
        auto* output = static_cast<MachinePartEntry*>(p);
        CGLElement* model = nullptr;
        for (CObject* o : m_pDocument->GetPartList())
            if (static_cast<CGLElement*>(o)->GetName() == output->name) {
                model = static_cast<CGLElement*>(o);
                break;
            }
        // An output type without a part of that name in the document's part list yields no parts.
        if (!model) continue;
        // The name joins the old part's name, the running index and the document's number: with
        // base "A", index 1 and number 17 it is "A_1_17". Size, colour and barcode come from the
        // model part.
        for (int i = 1; i <= output->requiredCount; ++i) {
            CString unique;
            const int number = m_pDocument->MakeUniqueName("BOX_", unique);
            auto* box = new CGLBox(m_fProcessX, m_fProcessY, m_fProcessZ,
                                   FormatString("%s_%d_%d", base.c_str(), i, number), model->GetBarcode(), number,
                                   model->GetLength(), model->GetHeight(), model->GetWidth(), model->GetColor1Red(),
                                   model->GetColor1Green(), model->GetColor1Blue(), this);
            box->SetDocument(m_pDocument);
            box->SetParent(this);
            box->SetBankBayLevel(0, 0, 0);
            box->SetStatusValue(0);
            box->SetPosition(m_fProcessX, m_fProcessY, m_fProcessZ);
            m_pDocument->AddElement(box, FALSE);
            m_lstChildren2.AddTail(box);
        }
    }
}

bool CGLKSVMachine::HandOver(CGLElement* part, CGLElement* section, int linked, bool timed) {
    // A part of length 1 with a cut length of 0.2 needs more than 0.7 of free space.
    if (part->GetLength() / 2 + m_fCutLength < section->GetEntrySpace(this, part)) {
        // The section must accept before the part leaves the machine's list. A refused part stays
        // there and is offered again in the next step.
        if (!section->AcceptLoad(part)) return false;
        if (POSITION pos = m_lstChildren2.Find(part)) m_lstChildren2.RemoveAt(pos);
        FireReportEvent("UnloadPart", part);
        SetDisplayList(1);
        if (m_lstChildren2.IsEmpty()) {
            m_nState = 0;
            m_fTimer = 0.0f;
        }
        return true;
    }
    // Once LOCK is shown it stays until the unloading is over. With linked elements the status
    // follows their loads instead, and the timed flag decides whether the change marks the model.
    if (m_nStatus == kLock) return false;
    if (linked == 0) ChangeStatus(kLock, true);
    else ChangeStatus(LinkedStatus(), timed);
    return false;
}

void CGLKSVMachine::StepUnloading(float dt, CMachineProcess* process) {
    auto* first = process->m_listOutput.IsEmpty() ? nullptr : static_cast<MachinePartEntry*>(process->m_listOutput.GetHead());
    CGLElement* section = first ? FindSectionForPart(first->name, true) : nullptr;
    if (!section) return;
    const int linked = m_mapNamed2.GetCount();
    const float sx = section->GetX(), sz = section->GetZ();
    for (CGLElement* part : Elements(m_lstChildren2)) {
        if (m_fUnloadTime <= 0.0f) {
            HandOver(part, section, linked, false);
            continue;
        }
        const float dx = dt * first->xRate, dz = dt * first->zRate;
        const float rest = sx - (part->GetX() + dx);
        // A part already stopped at the section is not moved again, only offered anew, until the
        // section takes it.
        if (!part->IsStopped() && (rest > 0.01f || rest < -0.01f)) {
            part->MoveBy(dx, 0.0f, dz);
            continue;
        }
        part->SetPosition(sx, m_fProcessY, sz);
        part->SetStopped(1);
        HandOver(part, section, linked, true);
    }
}

void CGLKSVMachine::StartNextProcess() {
    CMachineProcess* next = FindProcessByName(m_strNextProcessName);
    // The request is cleared before the result is checked, so an unknown name is dropped and not
    // looked up again in every step.
    m_strNextProcessName.Empty();
    if (!next) return;
    CMachineProcess* current = FindCurrentProcess();
    // With no current process the change time is looked up from the new process to itself, which
    // gives 0 unless such a record exists.
    const int from = current ? current->m_nProcessNumber : next->m_nProcessNumber;
    m_fSetupTime = GetChangeTimeByNumbers(from, next->m_nProcessNumber);
    m_fTimer = 0.0f;
    m_nProcessNo = next->m_nProcessNumber;
    m_nState = 4;
    // Set directly and not through ChangeStatus, so the report goes out even if SETUP was already
    // shown.
    m_nStatus = kSetup;
    FireReportEvent("StatusChanged", nullptr);
    SetDisplayList(1);
}

// ---- Messages and reports ------------------------------------------------------------------------

void CGLKSVMachine::ReceiveMessage(std::unique_ptr<CMessage> message) {
    if (!message) return;
    WakeUp();
    const CString command = message->GetCommand();
    // The request is only stored; UpdateStep serves it in state 0. A second request before that
    // replaces the first.
    if (command == "SetUpNextProcess") {
        m_strNextProcessName = message->GetString("NextProcessName");
        m_strLotName = message->GetString("LotName");
    } else if (command == "SetBreakPeriod") {
        m_fBreakPeriod = float(message->GetInt("BreakPeriod"));
        m_nState = 7;
    } else if (command == "SetReportEvent") {
        const CString event = message->GetReportEventName();
        if (event != "StatusChanged" && event != "UnloadPart") return;
        // The first subscription to an event stays; a later one for the same event is dropped and
        // deleted with the message. An accepted one passes into the ownership of m_reports.
        for (CObject* o : m_reports)
            if (static_cast<CMessage*>(o)->GetReportEventName() == event) return;
        m_reports.AddTail(message.release());
    }
}

void CGLKSVMachine::FireReportEvent(const CString& event, CGLElement* /*subject*/) {
    CMessage* subscription = nullptr;
    for (CObject* o : m_reports)
        if (static_cast<CMessage*>(o)->GetReportEventName() == event) {
            subscription = static_cast<CMessage*>(o);
            break;
        }
    if (!subscription) return;
    const CString clock = m_pDocument ? m_pDocument->GetTimeText() : CString();
    // Only values the subscriber put into the message are filled; a missing one is skipped.
    auto setString = [&](const char* name, const CString& text) {
        if (CMessageValue* value = subscription->GetValueObject(name)) value->SetString(text);
    };
    if (event == "StatusChanged") {
        setString("ChangeTime", clock);
        if (CMessageValue* value = subscription->GetValueObject("Status")) value->SetInt(m_nStatus);
        setString("LotName", m_strLotName);
    } else {
        setString("UnloadTime", clock);
        setString("LotName", m_strLotName);
    }
    // The subscription itself is filled and stays in the list as a template, while a copy is sent.
    // If the gateway name finds no element in map 1, the copy is deleted unsent.
    std::unique_ptr<CMessage> report = subscription->Copy();
    report->SetCommand("ReportEvent");
    report->SetSender(GetName());
    void* gateway = nullptr;
    if (m_mapNamed1.Lookup(subscription->GetGateway(), gateway) && gateway)
        static_cast<CGLElement*>(gateway)->ReceiveMessage(std::move(report));
}
