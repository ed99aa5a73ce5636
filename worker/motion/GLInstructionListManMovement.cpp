// The worker's movement instructions ("GOTO", "GOTOB", "GOTO_AND_TURN", "CHECK_INVENTORY",
// "GOTO_POS", "GOTO_POS_AND_TURN", "TURN_POS"), the instructions that hand control back to the job
// manager ("REQUEST_NEXT_JOB", "RETURN_HOME_POS", "REPORT_RETURN_HOME_POS",
// "DO_ANOTHER_JOB_IF_INTERRUPTED"), the Walking state with its arrival decisions and the final turn.
#include <cstdio>
#include <cstdlib>

#include "core/Message.h"
#include "core/TextHelpers.h"
#include "core/doc/KorvexDoc.h"
#include "core/log/EventLog.h"
#include "fw/ui/StringTable.h"
#include "text/LogText.h"
#include "worker/GLInstructionListMan.h"
#include "worker/script/TerminalExchange.h"

namespace {

// Maps the movement and hand-back keywords to handlers and steps a walk through to its arrival.
// BuildExecuteMap fills the dispatch table; a walking handler then resolves its target, hands a
// destination to one of the walk helpers and sets *started. From then on StepWalking advances
// m_gotoAction step by step and, on arrival, uses m_strCommand to choose between finishing the
// instruction and moving to the next state. The handlers that answer the job manager start no
// walk, and two of them behave differently while m_listSavedContexts holds a suspended job.
constexpr UINT kStrNoDestination = 618;  // "没有设定目的地。"
constexpr UINT kStrNoSuchDevice = 619;   // "指定的设备%s不存在。 " (with the trailing blank)

const StringTableEntry kMovementStrings[] = {
    {kStrNoDestination, nullptr, "没有设定目的地。"},
    {kStrNoSuchDevice, nullptr, "指定的设备%s不存在。 "},
};
// The 2 is the row count of kMovementStrings and has to change together with the table.
const StringTableRegistrar kRegisterMovementStrings(kMovementStrings, 2);

// Walks that end the instruction on arrival.
bool IsWalkOnly(const CString& keyword) {
    // Membership decides what StepWalking does on arrival: GOTO is listed and completes there,
    // while GOTO_AND_TURN is not and goes on to the final turn. A new walking keyword left out of
    // this list gets the turn.
    static const char* const kWalkOnly[] = {"GOTO",           "GOTOB",           "GOTO_POS",
                                            "GO_TO_LOCATION", "RETURN_HOME_POS", "GOTO_FLOOR_THROUGH_STAIRWAY",
                                            "GO_TO_EXIT_OF_STOCK", "GO_TO_ENTRANCE_OF_STOCK"};
    for (const char* k : kWalkOnly)
        if (keyword == k) return true;
    return false;
}

using Handler = int (CGLInstructionListMan::*)(CMessage*, int*);
struct KeywordHandler {
    const char* keyword;
    Handler handler;
};
// GOTO and GOTOB share one handler, which tells them apart by m_strCommand.
const KeywordHandler kMovementKeywords[] = {
    {"GOTO", &CGLInstructionListMan::HandleGoto},
    {"GOTOB", &CGLInstructionListMan::HandleGoto},
    {"GOTO_AND_TURN", &CGLInstructionListMan::HandleGotoAndTurn},
    {"CHECK_INVENTORY", &CGLInstructionListMan::HandleCheckInventory},
    {"GOTO_POS", &CGLInstructionListMan::HandleGotoPos},
    {"GOTO_POS_AND_TURN", &CGLInstructionListMan::HandleGotoPosAndTurn},
    {"TURN_POS", &CGLInstructionListMan::HandleTurnPos},
    {"REQUEST_NEXT_JOB", &CGLInstructionListMan::HandleRequestNextJob},
    {"RETURN_HOME_POS", &CGLInstructionListMan::HandleReturnHomePos},
    {"REPORT_RETURN_HOME_POS", &CGLInstructionListMan::HandleReportReturnHomePos},
    {"DO_ANOTHER_JOB_IF_INTERRUPTED", &CGLInstructionListMan::HandleDoAnotherJobIfInterrupted},
};

}  // namespace

void CGLInstructionListMan::BuildExecuteMap() {
    // Emptied first, so that a repeated call builds the table from nothing instead of adding to
    // the old one.
    m_mapExecute.RemoveAll();
    for (const KeywordHandler& k : kMovementKeywords) RegisterInstruction(k.keyword, k.handler);
    RegisterPickupInstructions();
    RegisterDeliverInstructions();
    RegisterLoadDataInstructions();
    RegisterLoadCheckInstructions();
    RegisterStockWorkInstructions();
    RegisterOriconCartInstructions();
    RegisterDeviceQueryInstructions();
    RegisterHandOverInstructions();
    RegisterLocationCarryInstructions();
    RegisterQueryInstructions();
    terminal::RegisterInstructions(*this);
    RegisterListedInstructions();
}

// ---- Targets ------------------------------------------------------------------------------------

void CGLInstructionListMan::GoToDevicePosition(CMessage* instruction, CGLElement* device, const CString& side) {
    // The point is the second dot field itself (a variable reference there gives its value); the
    // argument reader would answer a literal with the whole text, device name included.
    CString point;
    ResolveVariableText(GetDotField(instruction->GetString("Device"), 1), point);
    GoToDevicePositionByName(instruction, device, side, point);
}

// The Reverse argument swaps the two sides: GOTO asks for INPOS, and with Reverse set to REVERSE
// the worker walks to the output instead. A side other than these two starts no walk here.
void CGLInstructionListMan::GoToDevicePositionByName(CMessage* instruction, CGLElement* device, const CString& side,
                                                     const CString& point) {
    CString position = side;
    if (GetArgumentString(instruction, "Reverse", 0) == "REVERSE")
        position = side == "INPOS" ? CString("OUTPOS") : side == "OUTPOS" ? CString("INPOS") : CString();
    if (position == "INPOS") WalkToDevicePort(device, point);
    else if (position == "OUTPOS") WalkToDeviceOutput(device, point);
}

// ---- Movement instructions ----------------------------------------------------------------------

int CGLInstructionListMan::HandleGoto(CMessage* instruction, int* started) {
    // Only GOTOB turns the reverse flag on; StepWalking turns it off again before the final turn
    // of a working walk.
    if (m_strCommand == "GOTOB") m_gotoAction.SetReverse(1);
    CGLElement* device = ResolveTargetDevice(instruction);
    if (!device) return 1;
    AppendLogFields1(m_strTimeLogLine, m_strTimeLogLine2, device->GetName());
    GoToDevicePosition(instruction, device, "INPOS");
    *started = 1;
    return 0;
}

// Heads for the output side, where GOTO takes the input side. The keyword is not walk-only, so the
// arrival leads into the final turn.
int CGLInstructionListMan::HandleGotoAndTurn(CMessage* instruction, int* started) {
    CGLElement* device = ResolveTargetDevice(instruction);
    if (!device) return 1;
    GoToDevicePosition(instruction, device, "OUTPOS");
    *started = 1;
    return 0;
}

int CGLInstructionListMan::HandleCheckInventory(CMessage* instruction, int* started) {
    CGLElement* device = ResolveTargetDevice(instruction);
    if (!device) return 1;
    ClearStatusFlags(3);
    // Stored on the worker because the walk comes first and the instruction is still open when it
    // arrives.
    m_strProductCode = GetArgumentString(instruction, "ProductID", -1);
    AppendLogFields1(m_strTimeLogLine, m_strTimeLogLine2, device->GetName());
    GoToDevicePosition(instruction, device, "OUTPOS");
    *started = 1;
    return 0;
}

int CGLInstructionListMan::HandleGotoPos(CMessage* instruction, int* started) {
    float x = 0, y = 0, z = 0;
    ReadPositionArguments(instruction, &x, &y, &z);
    // The destination is also passed as the facing point. GOTO_POS is walk-only, so no turn toward
    // it follows on arrival.
    WalkToPoint(x, y, z, x, y, z);
    *started = 1;
    return 0;
}

int CGLInstructionListMan::HandleGotoPosAndTurn(CMessage* instruction, int* started) {
    float x = 0, y = 0, z = 0;
    ReadPositionArguments(instruction, &x, &y, &z);
    const float cx = GetArgumentFloat(instruction, "XCenter", 0);
    const float cy = GetArgumentFloat(instruction, "YCenter", 0);
    const float cz = GetArgumentFloat(instruction, "ZCenter", 0);
    // The centre is the facing point, separate from the destination. With X=5, Z=0, XCenter=5 and
    // ZCenter=3 the worker walks to (5, 0) and then turns toward (5, 3).
    WalkToPoint(x, y, z, cx, cy, cz);
    *started = 1;
    return 0;
}

int CGLInstructionListMan::HandleTurnPos(CMessage* instruction, int* /*started*/) {
    float x = 0, y = 0, z = 0;
    ReadPositionArguments(instruction, &x, &y, &z);
    // The heading is set at once, with no walk and no turning motion, which is why *started stays
    // untouched here. The y value is read but plays no part in the heading.
    SetYRotation(ComputeHeading(0.0f, 0, m_fRotationY, m_fPositionX, m_fPositionZ, x, z));
    return 0;
}

// ---- Handing control back to the job manager ----------------------------------------------------

int CGLInstructionListMan::HandleRequestNextJob(CMessage* instruction, int* started) {
    // Cleared before the check for suspended jobs, so it is emptied on both paths.
    m_strCountSummary.Empty();
    if (!m_listSavedContexts.IsEmpty()) {
        // A suspended job is resumed instead of a new one taken.
        *started = 1;
        return 0;
    }
    const CString name = GetArgumentString(instruction, "Device", -1);
    CGLElement* manager = FindDeviceByName(name);
    if (!manager) return 1;
    manager->OnJobLog(m_strName);
    const CString logNum = instruction->GetString("LogNum1");
    // The event is written only when LogNum1 is given and a document exists. LogNum1 "12", LogMes1
    // "done" and a manager named "JM1" give "12,done,JM1". The time takes off the unused part of
    // the step: 10.0 with 0.25 remaining is logged as 9.75.
    if (!logNum.IsEmpty() && m_pDocument)
        m_pDocument->LogElementEventAt(EVENT_LEVEL_INFO, EVENT_MAN_CMD, this,
                                       logNum + "," + instruction->GetString("LogMes1") + "," + manager->GetName(),
                                       double(m_fLastStepTime - m_fRemainingStepTime));
    *started = 1;
    // Differs from the 0 of the resume path, so the caller can tell a request to the manager from
    // a resumed job.
    return 4;
}

// A floor change leaves with 1 before *started is set and before the home walk begins.
int CGLInstructionListMan::HandleReturnHomePos(CMessage* instruction, int* started) {
    // Home lies on the floor of the worker's job manager; without one the worker walks home on
    // its own floor.
    if (CGLElement* manager = FindDeviceByName(m_strOwnerManagerName))
        if (StartFloorChangeIfNeeded(manager, instruction)) return 1;
    // Fills the log field where GOTO writes the device name, as home is a point and not a device.
    AppendLogFields1(m_strTimeLogLine, m_strTimeLogLine2, "HOM_POS");
    WalkToPoint(m_fHomeX, m_fHomeY, m_fHomeZ, m_fHomeX, m_fHomeY, m_fHomeZ);
    *started = 1;
    return 0;
}

int CGLInstructionListMan::HandleReportReturnHomePos(CMessage* instruction, int* started) {
    // With a suspended job the manager is neither looked up nor told, so a missing manager cannot
    // fail the instruction in that case.
    if (m_listSavedContexts.IsEmpty()) {
        CGLElement* manager = FindDeviceByName(GetArgumentString(instruction, "Device", -1));
        if (!manager) return 1;
        manager->OnJobObject(m_strName);
    }
    *started = 1;
    return 0;
}

// Starts no motion: it stores the manager name and the waiting time, and marks the worker as
// interruptible.
int CGLInstructionListMan::HandleDoAnotherJobIfInterrupted(CMessage* instruction, int* started) {
    m_strInterruptJobManager = GetArgumentString(instruction, "JobManager", -1);
    m_fResumeWaitingTime = GetArgumentFloat(instruction, "WaitingTime", 0);
    m_bInterruptible = 1;
    *started = 1;
    return 0;
}

// ---- Walking and arriving -----------------------------------------------------------------------

int CGLInstructionListMan::StepWalking(float& remaining, BOOL /*logFlag*/) {
    // Outside form 7 the fork angle is forced back to zero on every walking step, so an angle set
    // elsewhere does not survive a walk.
    if (GetForm() != 7) m_fForkAngle = 0.0f;
    // Everything below runs only after Advance reports the arrival; until then the state stays as
    // it is and the answer is 6.
    if (!m_gotoAction.Advance(remaining, m_fPositionX, m_fPositionZ, m_fRotationY, m_strJobManagerName)) return 6;
    // Arrived. A walk through a movable stock goes on once the stock has moved its racks.
    if (RunMovableStockStep()) return 6;
    // A move between stocks goes on through its exit and entrance points.
    if (!m_strSavedKeyword.IsEmpty() && m_strCommand == "GO_TO_EXIT_OF_STOCK") return OnStockExitReached() ? 6 : 5;
    // Both stock checks need a saved keyword. Without one, GO_TO_EXIT_OF_STOCK and
    // GO_TO_ENTRANCE_OF_STOCK fall through to the walk-only branch and end there like a GOTO.
    if (!m_strSavedKeyword.IsEmpty() && m_strCommand == "GO_TO_ENTRANCE_OF_STOCK")
        return OnStockEntranceReached(remaining) ? 6 : 5;
    if (IsWalkOnly(m_strCommand)) {
        if (m_strCommand == "GOTO_FLOOR_THROUGH_STAIRWAY") {
            // The instruction is not finished yet: the worker has only reached the stairway, so
            // the time log and EndInstruction are left out and state 24 carries on.
            m_nState = 24;
            return 6;
        }
        WriteTimeLogLine2(remaining);
        // When the completion does not go through, the answer is 5 and the instruction stays open,
        // because EndInstruction is reached only past this check.
        if (!ContinueCompletion(&remaining)) return 5;
        EndInstruction();
        return 6;
    }
    // A working walk: the final turn toward the facing point, then the arrival.
    m_gotoAction.SetReverse(0);
    // With this flag bit the turn is computed with the negated side offsets, and TurnAside then
    // adjusts the turn just started. It therefore has to come after StartTurnTowardsOffset.
    if (m_nExecFlags & 0x04) {
        m_gotoAction.StartTurnTowardsOffset(m_fRotationY, m_fPositionX, m_fPositionZ, float(-m_dSideOffsetX),
                                                float(-m_dSideOffsetZ), m_fTargetX, m_fTargetZ);
        m_gotoAction.GetTurnAction().TurnAside(m_fRotationY);
    } else {
        m_gotoAction.StartTurnTowards(m_fRotationY, m_fPositionX, m_fPositionZ, m_fTargetX, m_fTargetZ);
    }
    // State 10 takes over from walking; the instruction is still open and goes on from there.
    m_nState = 10;
    return 6;
}
