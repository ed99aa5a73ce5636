/*
 * Collects pick lists and turns them into commands for one worker at a time. ReceiveMessage queues
 * a list and wakes the controller; the next powered step picks a worker, empties the whole queue
 * into that worker through IssuePickJob, and closes the batch with "WORK_END" and "GOTO_POS". The
 * lists stay queued until a worker is found, so nothing is lost while none is available.
 */
#include "custom/pradol/PradolWorkController.h"

#include "core/CollectionRoutines.h"
#include "core/GLElementCommands.h"
#include "core/Message.h"
#include "core/ParameterList.h"
#include "core/doc/KorvexDoc.h"
#include "core/log/EventLog.h"
#include "custom/pradol/PradolMan.h"
#include "fw/Archive.h"
#include "propsheet/ParameterSheetBuilder.h"

KX_IMPLEMENT_SERIAL(CPradolWorkController, CGLElement, VERSIONABLE_SCHEMA | 1)

namespace {
constexpr int kDevice1Row = 9;
constexpr int kDevice2Row = 10;
}  // namespace

CPradolWorkController::CPradolWorkController() { CPradolWorkController::Init(); }

// The controller base removes the held load and tells the parent.
CPradolWorkController::~CPradolWorkController() { DeleteCommandMessages(this, m_PickLists, FALSE); }

int CPradolWorkController::Init() {
    CPradolController::Init();
    m_nRecordVersion = kRecordVersion;
    m_strWorkDevice1.Empty();
    m_strWorkDevice2.Empty();
    return 0;
}

void CPradolWorkController::Serialize(CArchive& ar) {
    // Reading follows the order of writing. The version is not tested before the names are read,
    // so a record without them cannot be told apart here; a new field needs a new version number
    // and a test on it.
    SerializeElementVersionAndLinks(ar, m_nRecordVersion);
    if (ar.IsStoring()) ar << m_strWorkDevice1 << m_strWorkDevice2;
    else ar >> m_strWorkDevice1 >> m_strWorkDevice2;
}

void CPradolWorkController::BuildParameterList(CPtrList* list) {
    using C = CPradolWorkController;
    BuildTimedElementParameterList(list);
    AddStringParameter(list, "WorkDevice1", &C::GetWorkDevice1, &C::SetWorkDevice1);
    AddStringParameter(list, "WorkDevice2", &C::GetWorkDevice2, &C::SetWorkDevice2);
}

int CPradolWorkController::EditProperties() {
    return EditTimedElementSheet("Work Controller", "Work Controller", [this](CParameterSheetBuilder& b) {
        b.SetParameterText(kDevice1Row, 0, "DEVICE1", &m_strWorkDevice1);
        b.SetParameterText(kDevice2Row, 0, "DEVICE2", &m_strWorkDevice2);
    });
}

BOOL CPradolWorkController::InitializeFromFiles(CPradolController* initiator) {
    // A plain pointer that is not owned, which is why ForgetDevice passes it on when an element
    // goes away.
    m_pOrigin = initiator;
    return TRUE;
}

void CPradolWorkController::ReceiveMessage(std::unique_ptr<CMessage> message) {
    if (!message || message->GetCommand() != "PICK_LIST") return;
    // The list stores raw pointers and owns the message from here; UpdateStep puts each one back
    // into a unique_ptr as it is popped.
    m_PickLists.AddTail(message.release());
    WakeUp();
}

// ---- Worker commands ------------------------------------------------------------------------------

void CPradolWorkController::QueueLogged(CGLElement* worker, std::unique_ptr<CMessage> message) {
    // Written before the worker owns the message.
    LogWorkCommand(worker, *message);
    worker->AddJob(std::move(message));
}

void CPradolWorkController::SendSetTrackCode(CGLElement* worker, const CString& code, const CString& comment) {
    if (!worker) return;
    std::unique_ptr<CMessage> message = CreateMessage("SET_TRACKCODE");
    message->SetString("Code", code);
    message->SetString("Comment", comment);
    QueueLogged(worker, std::move(message));
}

void CPradolWorkController::IssuePickJob(CGLElement* worker, const CString& device, int count, const CString& shipTo,
                                         const CString& comment) {
    // The order is the order of work: the carrier is fetched, filled and given its ship-to code
    // before it is put down at work device 2. All four commands carry the list's comment.
    SendLoad(worker, m_strWorkDevice1, comment);
    SendPickupFromPallet(worker, device, count, comment);
    SendSetTrackCode(worker, shipTo, comment);
    SendUnload(worker, m_strWorkDevice2, comment);
}

// ---- Run ----------------------------------------------------------------------------------------------

BOOL CPradolWorkController::UpdateStep(float dt, BOOL logFlag, CGLElement* source) {
    if (!CGLElement::UpdateStep(dt, logFlag, source) || !GetPower()) return 0;
    if (m_PickLists.IsEmpty()) {
        // A pick list wakes the controller.
        FallAsleep();
        return 0;
    }
    int place = 0;
    CPradolMan* worker = FindLeastBusyWorker(place);
    if (!worker) {
        // The lists wait for a worker to be switched on or to be linked; said once per wait.
        if (!m_bWaitLogged && m_pDocument)
            m_pDocument->LogElementEvent(EVENT_LEVEL_ERROR, EVENT_SYSTEM_MSG, this,
                                         FormatString(" No worker available: %d pick lists wait.",
                                                      int(m_PickLists.GetCount())));
        // The controller stays awake and looks for a worker again in each step, so without this
        // flag the error would be logged every time. Finding a worker clears it, and a later wait
        // is reported anew.
        m_bWaitLogged = true;
        return 0;
    }
    m_bWaitLogged = false;
    CString sender;
    // The worker was chosen once, before this loop, so three waiting lists give the same worker 12
    // commands, then the two closing ones.
    while (CObject* o = PopListHead(m_PickLists)) {
        std::unique_ptr<CMessage> list(static_cast<CMessage*>(o));
        IssuePickJob(worker, list->GetString("Device"), list->GetInt("Count"), list->GetString("ShipTo"),
                     list->GetString("Comment"));
        // Overwritten in each round: with lists from A and then B, the single "WORK_END" names B.
        sender = list->GetSender();
    }
    std::unique_ptr<CMessage> workEnd = CreateMessage("WORK_END");
    workEnd->SetString("Device", sender);
    workEnd->SetString("Comment", CString());
    QueueLogged(worker, std::move(workEnd));
    // The place found along with the worker becomes the x coordinate: place 2 sends it to (2.0, 0,
    // 0).
    SendPositionCommand(worker, "GOTO_POS", float(place), 0.0f, 0.0f, CString());
    // The controller is still awake here; the next step finds the queue empty and puts it to
    // sleep.
    return 0;
}

// ---- Removal ------------------------------------------------------------------------------------------

bool CPradolWorkController::ForgetDevice(CGLElement* element) { return ForgetLinkedElement(element, m_pOrigin); }

void CPradolWorkController::RemoveReference(CGLElement* element) {
    ForgetDevice(element);
    CPradolController::RemoveReference(element);
}
