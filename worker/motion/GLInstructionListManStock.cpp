// The worker's side of the movable stock's aisle protocol, and the instructions of its own motions
// and pauses: raising a hand, lowering the fork, the work at a customer stock and the timed wait.
#include <cstdio>

#include "core/Message.h"
#include "custom/pradol/PradolPallet.h"
#include "custom/pradol/PradolStock.h"
#include "worker/GLInstructionListMan.h"

namespace {
// The states of the step machine set here.
constexpr int kWalkingState = 2;
// Together with kWalkingState these are values of m_nState shared with the rest of the worker. The
// stairway walk writes the same walking state as a plain 2, so a renumbering has to reach such
// places too.
constexpr int kReachMotionState = 3;
constexpr int kReturnMotionState = 5;
constexpr int kTimedWaitState = 6;

// Separate bits of m_nExecFlags, so they combine freely: a raised right hand sets 0x50, a left one
// 0x60.
constexpr int kFixedPosture = 0x40, kRightHand = 0x10, kLeftHand = 0x20, kNoForkLowering = 0x80;
}  // namespace

// Each answer is recorded and counted, but it changes the worker's state only while
// m_nMovableStockMode is set.
int CGLInstructionListMan::OnAisleReady(const CString& answer) {
    m_strLastAisleAnswer = answer;
    ++m_nAisleAnswerCount;
    if (m_nMovableStockMode != 0) {
        // Cleared on the first answer, so a further one is counted without forcing the worker back
        // into walking.
        m_nMovableStockMode = 0;
        m_nState = kWalkingState;
        if (m_pStreetEntrancePoint) {
            // The walk out of the aisle goes on through the entrance of the aisle group to the cell.
            m_gotoAction.AddRoutePoint(m_fStreetEntranceX, m_fStreetEntranceZ);
            // Added after the entrance point, because the worker has to pass the entrance before
            // reaching the cell.
            m_gotoAction.AddRoutePoint(m_fStreetWalkX, m_fStreetWalkZ);
            SetMoveContext(m_fStreetFaceX, m_fStreetFaceY, m_fStreetFaceZ);
            // Doubles as the mark that an onward route is pending; clearing it keeps a later
            // answer from adding the same points again.
            m_pStreetEntrancePoint = nullptr;
        }
    }
    return 1;
}

// ---- Arm and fork -------------------------------------------------------------------------------

int CGLInstructionListMan::HandleRaiseHand(CMessage* instruction, int* started) {
    m_nState = kReachMotionState;
    CString which = GetArgumentString(instruction, "which", -1);
    // Lets "Right" and "RIGHT" match as well. Any other value sets no hand bits, yet the arm
    // motion below still starts.
    which.MakeLower();
    if (which == "right") m_nExecFlags |= kFixedPosture | kRightHand;
    else if (which == "left") m_nExecFlags |= kFixedPosture | kLeftHand;
    SetArmMotion(0.0f, 10.0f, 100.0f, m_fArmRate[1]);
    *started = 1;
    return 0;
}

int CGLInstructionListMan::HandleDownFork(CMessage* /*instruction*/, int* started) {
    m_nState = kReturnMotionState;
    // Clears just this bit and keeps the others: 0xC0 becomes 0x40.
    m_nExecFlags &= ~kNoForkLowering;
    *started = 1;
    return 0;
}

// ---- Work at a customer stock ----------------------------------------------------------------------

CGLElement* CGLInstructionListMan::ResolvePradolStock(CMessage* instruction) {
    return ResolvePradolStock(instruction, "Device");
}

// Null has two causes: the named device is missing or not a CPradolStock, or a floor change has to
// come first. The callers answer 1 to both, and m_strTargetName changes only on success.
CGLElement* CGLInstructionListMan::ResolvePradolStock(CMessage* instruction, const CString& argument) {
    auto* stock = DynamicDownCast<CPradolStock>(FindDeviceByName(instruction->GetString(argument)));
    if (!stock) return nullptr;
    if (StartFloorChangeIfNeeded(stock, instruction)) return nullptr;
    m_strTargetName = stock->GetName();
    return stock;
}

int CGLInstructionListMan::HandleDoPickup(CMessage* instruction, int* started) {
    // Picking up at the stock needs a load already in hand, the opposite of DO_LOAD.
    if (!m_pLoad) return 1;
    CGLElement* stock = ResolvePradolStock(instruction);
    if (!stock) return 1;
    auto* pallet = DynamicDownCast<CPradolPallet>(FindDeviceByName(instruction->GetString("Pallet")));
    if (pallet) m_strCommandArg2 = pallet->GetName();
    m_strCommandArg4 = instruction->GetString("Code");
    m_nCount = instruction->GetInt("Count");
    // Without a matching pallet no work starts and no request is sent, though the code and count
    // are already stored and the answer is 0, not 1.
    if (pallet) {
        StartStockWork(stock, instruction, m_fArmAngle[2], m_fArmAngle[3], m_fArmRate[0], m_fArmRate[1]);
        *started = 1;
        SendAskPickup(instruction->GetString("Device"), m_strCommandArg4, m_nCount, m_fRemainingStepTime);
    }
    return 0;
}

int CGLInstructionListMan::HandleDoLoad(CMessage* instruction, int* started) {
    // The worker must be empty-handed. The arm angles and rates are those of DO_PICKUP, but no
    // pickup request is sent.
    if (m_pLoad) return 1;
    CGLElement* stock = ResolvePradolStock(instruction);
    if (!stock) return 1;
    m_strCommandArg4 = instruction->GetString("Code");
    m_nCount = instruction->GetInt("Count");
    StartStockWork(stock, instruction, m_fArmAngle[2], m_fArmAngle[3], m_fArmRate[0], m_fArmRate[1]);
    *started = 1;
    return 0;
}

int CGLInstructionListMan::HandleDoUnload(CMessage* instruction, int* started) {
    if (!m_pLoad) return 1;
    CGLElement* stock = ResolvePradolStock(instruction);
    if (!stock) return 1;
    // The load gets its stock address only after both checks have passed, so a failed lookup
    // leaves its old bank, bay and level in place.
    m_pLoad->SetBank(instruction->GetInt("Bank"));
    m_pLoad->SetBay(instruction->GetInt("Bay"));
    m_pLoad->SetLevel(instruction->GetInt("Level"));
    // Uses its own pair of arm angles and rates, apart from the pair shared by DO_PICKUP and
    // DO_LOAD.
    StartStockWork(stock, instruction, m_fArmAngle[4], m_fArmAngle[5], m_fArmRate[2], m_fArmRate[3]);
    *started = 1;
    return 0;
}

// ---- Timed wait -----------------------------------------------------------------------------------

int CGLInstructionListMan::HandleWait(CMessage* instruction, int* started) {
    const float seconds = GetArgumentFloat(instruction, "Seconds", 0);
    m_fWaitTime = seconds;
    // Reset so that time counted in an earlier wait does not shorten this one.
    m_fWaitElapsed = 0.0f;
    m_nState = kTimedWaitState;
    char secondsText[64];
    // %f writes six decimals, so 2.5 seconds appear in the log as "2.500000".
    std::snprintf(secondsText, sizeof secondsText, "%f", double(seconds));
    const CString logNum = GetArgumentString(instruction, "LogNum", -1);
    // Without LogNum the wait runs just the same and m_strTimeLogLine keeps its previous text.
    if (!logNum.IsEmpty()) {
        const CString mes2 = GetArgumentString(instruction, "LogMes2", -1);
        const CString mes3 = GetArgumentString(instruction, "LogMes3", -1);
        CString line = logNum + "," + GetArgumentString(instruction, "LogMes", -1) + "," + m_strJobManagerName;
        // When LogMes3 is given, LogMes2 is written even if empty, which keeps LogMes3 in its own
        // column. LogNum "7", LogMes "wait", manager "JM", no LogMes2, LogMes3 "x" and 2.5 seconds
        // give "7,wait,JM,,x,2.500000".
        if (!mes3.IsEmpty()) line += "," + mes2 + "," + mes3;
        else if (!mes2.IsEmpty()) line += "," + mes2;
        m_strTimeLogLine = line + "," + secondsText;
    }
    *started = 1;
    return 0;
}

// ---- Registration ------------------------------------------------------------------------------------

namespace {

using Handler = int (CGLInstructionListMan::*)(CMessage*, int*);
struct StockWorkKeyword {
    const char* keyword;
    Handler handler;
};
// DO_DELIVER runs the same handler as DO_UNLOAD. The keywords are matched as text, so "DOWN_FOLK"
// has to stay spelled as the scripts write it.
const StockWorkKeyword kStockWorkKeywords[] = {
    {"RAISE_HAND", &CGLInstructionListMan::HandleRaiseHand},
    {"DOWN_FOLK", &CGLInstructionListMan::HandleDownFork},
    {"DO_PICKUP", &CGLInstructionListMan::HandleDoPickup},
    {"DO_LOAD", &CGLInstructionListMan::HandleDoLoad},
    {"DO_UNLOAD", &CGLInstructionListMan::HandleDoUnload},
    {"DO_DELIVER", &CGLInstructionListMan::HandleDoUnload},
    {"WAIT", &CGLInstructionListMan::HandleWait},
};

// The raised hand comes down again.
int CompleteRaiseHand(CGLInstructionListMan& w, float*, int* finished) {
    // Goes to the same state that DOWN_FOLK starts.
    w.m_nState = kReturnMotionState;
    *finished = 1;
    return 0;
}

const CGLInstructionListMan::CompletionEntry kStockWorkCompletions[] = {
    {"RAISE_HAND", &CompleteRaiseHand},
};

}  // namespace

void CGLInstructionListMan::RegisterStockWorkInstructions() {
    for (const StockWorkKeyword& k : kStockWorkKeywords) RegisterInstruction(k.keyword, k.handler);
}

void CGLInstructionListMan::RegisterStockWorkCompletions() {
    // The count is taken from the array, so a new completion row needs no change here.
    RegisterCompletions(kStockWorkCompletions, int(std::size(kStockWorkCompletions)));
}
