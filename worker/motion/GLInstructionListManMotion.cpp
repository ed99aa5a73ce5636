// The worker's arm and fork motions: constant-speed moves of the two arm angles, the fork level and
// the fork reach; the fork positioning in front of a device with its waits at flow-rack and
// stacking stocks and its fork action codes; the reach and return motions by body form.
#include <algorithm>

#include "core/AccelMotion.h"
#include "core/doc/KorvexDoc.h"
#include "core/log/EventLog.h"
#include "devices/storage/stocks/GLDandumiStock.h"
#include "devices/storage/stocks/GLStockOfFlowRack.h"
#include "worker/GLInstructionListMan.h"
#include "worker/motion/ReachPosture.h"

namespace {

// Fork offset c below the facing point, and the extra drop b of an empty fork, by form.
struct ForkOffset {
    int form;
    float offset, emptyDrop;
};
const ForkOffset kForkOffsets[] = {
    {100, 0.345f, 0.0f}, {101, 0.046f, 0.0f}, {102, 0.0275f, 0.0f}, {103, 0.0325f, 0.0f}, {104, 0.105f, 0.0f},
};
constexpr float kDefaultForkOffset = 0.0666667f;
constexpr float kDefaultEmptyDrop = 0.05f;

// Forms whose fork rises to the facing point before the reach.
bool LiftsForkBeforeReach(int form) {
    return form == 1 || form == 4 || form == 8 || form == 100 || form == 102 || form == 103 || form == 104;
}

// Fork action codes of the three-way forklift by turn class (rows) and fork side (columns 0, 1, 2);
// -1 leaves the code unchanged.
const int kThreeWayCodes[3][3] = {
    {25, 32, 28},
    {27, 31, 26},
    {29, -1, 30},
};

}  // namespace

// ---- Primitives ------------------------------------------------------------------------------------

int CGLInstructionListMan::MoveArms(float targetA, float targetB, float& remaining) {
    float timeA = remaining, timeB = remaining;
    const int reachedA = MoveAtSpeedF(&timeA, m_fArmSpeedA, targetA, &m_fArmAngle[6]);
    const int reachedB = MoveAtSpeedF(&timeB, m_fArmSpeedB, targetB, &m_fArmAngle[7]);
    // The arm that arrived first gives no time back.
    remaining = timeA < timeB ? timeA : timeB;
    return reachedA && reachedB ? 1 : 0;
}

int CGLInstructionListMan::MoveForkLevel(int raise, float& remaining) {
    float target = 0.0f;
    if (raise) {
        float offset = kDefaultForkOffset, drop = kDefaultEmptyDrop;
        for (const ForkOffset& row : kForkOffsets)
            if (row.form == GetForm()) offset = row.offset, drop = row.emptyDrop;
        const float scaleY = GetScaleY() != 0.0f ? GetScaleY() : 1.0f;
        target = (m_fTargetY - GetY()) / scaleY - offset;
        if (!m_pLoad) target -= drop;
    }
    return MoveAtSpeedF(&remaining, m_fForkSpeed, target, &m_fForkLevel);
}

int CGLInstructionListMan::MoveForkReach(int out, float& remaining) { return MoveForkLift(out ? 0.9f : 0.0f, remaining); }

void CGLInstructionListMan::UpdateArmRates() {
    if (m_fPickTime < 0.001f) m_fPickTime = 0.001f;
    if (m_fDeliverTime < 0.001f) m_fDeliverTime = 0.001f;
    m_fArmRate[0] = (m_fArmAngle[2] - m_fArmAngle[0]) * 2.0f / m_fPickTime;
    m_fArmRate[1] = (m_fArmAngle[3] - m_fArmAngle[1]) * 2.0f / m_fPickTime;
    m_fArmRate[2] = (m_fArmAngle[4] - m_fArmAngle[0]) * 2.0f / m_fDeliverTime;
    m_fArmRate[3] = (m_fArmAngle[5] - m_fArmAngle[1]) * 2.0f / m_fDeliverTime;
}

void CGLInstructionListMan::InitArmPostures() {
    const float postures[8] = {150.0f, -70.0f, 180.0f, -20.0f, 140.0f, -20.0f, 150.0f, -70.0f};
    for (int i = 0; i < 8; ++i) m_fArmAngle[i] = postures[i];
    UpdateArmRates();
}

void CGLInstructionListMan::ApplyForkSidePose() {
    if (m_nForkSide == 0) {
        m_fForkAngle = 90.0f;
        m_fForkSideOffset = 0.6f;
    } else if (m_nForkSide == 2) {
        m_fForkAngle = -90.0f;
        m_fForkSideOffset = -0.6f;
    } else if (m_nForkSide == 1) {
        m_fForkAngle = 0.0f;
        m_fForkSideOffset = 0.0f;
    }
}

// ---- Fork positioning (state 7) ----------------------------------------------------------------------

bool CGLInstructionListMan::StepForkPositioning(float& remaining, BOOL /*logFlag*/) {
    // A flow-rack cell that holds goods is worked only when the stock lets the worker at it.
    if (auto* flowStock = DynamicDownCast<CGLStockOfFlowRack>(m_pQueueDevice)) {
        int count = 0;
        if (flowStock->GetCellLoadCount(m_nBank, m_nBay, m_nLevel, 1, &count) >= 1 &&
            !flowStock->QueryFlowRackCell(m_nQueueKind, m_strQueueKey))
            return false;
    }
    // A stacking stock's reserved cell holds every worker but the one replenishing it.
    if (m_strCommand != "REPLENISH_SUPPLY")
        if (auto* stackingStock = DynamicDownCast<CGLDandumiStock>(m_pQueueDevice))
            if (stackingStock->IsLocationReserved(m_strQueueKey)) return false;

    if (!(m_nExecFlags & 0x02)) {
        m_nState = 3;
        return true;
    }
    const int form = GetForm();
    if (form == 7) ApplyForkSidePose();
    if (LiftsForkBeforeReach(form) || form == 3 || form == 101 || form == 7) {
        if (!MoveForkLevel(1, remaining)) return true;
    } else if (form == 2) {
        if (!LiftForkHalf(remaining)) return true;
    }
    const int turnClass = m_gotoAction.ClassifyTurnAngle();
    if (form == 3 || form == 101) {
        m_nForkActionCode = turnClass == 0 ? 20 : 21;
    } else if (form == 7 && m_nForkSide >= 0 && m_nForkSide <= 2) {
        const int code = kThreeWayCodes[turnClass][m_nForkSide];
        if (code >= 0) m_nForkActionCode = code;
    }
    m_nState = 3;
    return true;
}

// ---- Timed waits and their time-log lines -----------------------------------------------------------

void CGLInstructionListMan::StartTimedWait(int bits, float duration) {
    if (m_nLogType == 1) m_nEndFlag |= 0x01;
    else if (m_nLogType == 2) m_nEndFlag |= 0x02;
    else m_nEndFlag |= bits;
    m_fWaitElapsed = 0.0f;
    m_fWaitTime = duration;
}

bool CGLInstructionListMan::SpendWaitTime(float& remaining) {
    // The step is the smaller of the whole wait and the time left, not of the wait still to go.
    const float step = m_fWaitTime < remaining ? m_fWaitTime : remaining;
    m_fWaitElapsed += step;
    remaining -= step;
    if (m_fWaitElapsed < m_fWaitTime) return false;
    remaining += m_fWaitElapsed - m_fWaitTime;
    return true;
}

void CGLInstructionListMan::WriteWaitLogLine(CString& line, float remaining) {
    if (m_pDocument)
        m_pDocument->LogElementEventAt(EVENT_LEVEL_INFO, EVENT_MAN_CMD, this, line, double(m_fLastStepTime - remaining));
    line.Empty();
}

BOOL CGLInstructionListMan::AdvanceTimedWait(float* remainingTime) {
    if (!SpendWaitTime(*remainingTime)) return FALSE;
    if (!m_strDeliverLogLine.IsEmpty()) WriteWaitLogLine(m_strDeliverLogLine, *remainingTime);
    else if (!m_strPickupLogLine.IsEmpty()) WriteWaitLogLine(m_strPickupLogLine, *remainingTime);
    return TRUE;
}

BOOL CGLInstructionListMan::WritePendingTimeLog(float* remainingTime) {
    if (!m_strPickupLogLine.IsEmpty()) WriteWaitLogLine(m_strPickupLogLine, *remainingTime);
    else if (!m_strDeliverLogLine.IsEmpty()) WriteWaitLogLine(m_strDeliverLogLine, *remainingTime);
    return SpendWaitTime(*remainingTime) ? TRUE : FALSE;
}

int CGLInstructionListMan::ContinueCompletion(float* remainingTime) {
    if (TestWaitFlag(0x02) && !AdvanceTimedWait(remainingTime)) return 0;
    m_nEndFlag &= ~0x02;
    m_nTransferStartCount = m_lstChildren.GetCount();
    // What the worker holds after the hand-over, for the end line of the work log.
    m_commonCommands.StoreContentsSummary();
    m_nSelectedLoadPieces = CountChildren(1);
    m_nState = 4;
    return 1;
}

int CGLInstructionListMan::EnterFinishState(float* remainingTime) {
    if (TestWaitFlag(0x01) && !WritePendingTimeLog(remainingTime)) return 0;
    m_nEndFlag &= ~0x01;
    m_nState = 8;
    return 1;
}

// ---- Hand-over motions (states 3 and 5) ---------------------------------------------------------------

namespace {

constexpr float kForkLiftUp = 0.9f;
constexpr float kTurretReach = 0.6f;

bool IsForkLiftForm(int form) { return form == 1 || form == 8 || form == 100 || form == 104; }
bool IsReachTruckForm(int form) { return form == 4 || form == 102 || form == 103; }
bool IsTurretForm(int form) { return form == 3 || form == 101; }

// Turns the angle toward the limit by rate times the time, without using the time; clamped.
void TurnToward(float& angle, float limit, float rate, float time) {
    if (angle < limit) angle = std::min(limit, angle + rate * time);
    else if (angle > limit) angle = std::max(limit, angle - rate * time);
}

}  // namespace

bool ReachMovesArms(int form, const CString& keyword) {
    if (IsForkLiftForm(form) || IsReachTruckForm(form) || IsTurretForm(form) || form == 2 || form == 7) return false;
    return form == 0 || (keyword != "UNLOAD" && keyword != "DO_UNLOAD");
}

int CGLInstructionListMan::MoveForkLift(float target, float& remaining) {
    return MoveAtSpeedF(&remaining, m_fForkPalletTransferSpeed, target, &m_fForkReach);
}

int CGLInstructionListMan::MoveTurretReach(float target, float& remaining) {
    return MoveAtSpeedF(&remaining, m_fForkPalletTransferSpeed, target, &m_fForkSideOffset);
}

int CGLInstructionListMan::LiftForkHalf(float& remaining) { return MoveForkLift(0.5f, remaining); }

int CGLInstructionListMan::RunTurretRow(float turnLimit, int turns, float reach, int next, float& remaining) {
    m_fTurretRate = 90.0f / (0.6f / m_fForkPalletTransferSpeed);
    if (turns) TurnToward(m_fForkAngle, turnLimit, m_fTurretRate, remaining);
    if (!MoveTurretReach(reach, remaining)) return 0;
    m_nForkActionCode = next;
    return 1;
}

int CGLInstructionListMan::RunFirstMotionStep(float& remaining) {
    const int form = GetForm();
    const bool turret = (m_nExecFlags & 0x04) != 0;
    int& step = m_nForkActionCode;
    if (IsForkLiftForm(form) || IsReachTruckForm(form)) return MoveForkLift(kForkLiftUp, remaining);
    if (form == 2) return MoveForkLevel(1, remaining);
    if (IsTurretForm(form)) {
        if (!turret) return MoveForkLift(kForkLiftUp, remaining);
        // Sequence A: out to one side, across to the other, done at 18 or 19.
        switch (step) {
        case 20: RunTurretRow(-90.0f, 1, -kTurretReach, 17, remaining); break;
        case 21: RunTurretRow(90.0f, 1, kTurretReach, 16, remaining); break;
        case 16: RunTurretRow(0.0f, 0, -kTurretReach, 19, remaining); break;
        case 17: RunTurretRow(0.0f, 0, kTurretReach, 18, remaining); break;
        default: RunTurretRow(0.0f, 0, 0.0f, step, remaining); break;
        }
        return step == 0 || step == 18 || step == 19;
    }
    if (form == 7) {
        if (turret) {
            // Sequence B: the rows 27 and 28 end the motion once their reach arrives.
            if (step == 0) return 1;
            switch (step) {
            case 25:
            case 32: RunTurretRow(-90.0f, 1, -kTurretReach, 28, remaining); return 0;
            case 26:
            case 31: RunTurretRow(90.0f, 1, kTurretReach, 27, remaining); return 0;
            case 27: return RunTurretRow(0.0f, 0, -kTurretReach, 0, remaining);
            case 28: return RunTurretRow(0.0f, 0, kTurretReach, 0, remaining);
            default: RunTurretRow(0.0f, 0, 1.2f, step, remaining); return 0;
            }
        }
        if (m_nForkSide == 1) return MoveForkLift(kForkLiftUp, remaining);
        // Sequence C: the turret back to the middle, then the fork up.
        if (step == 26) step = 30;
        else if (step == 27) step = 29;
        else if (step == 29) RunTurretRow(0.0f, m_fForkAngle > 0.0f, 0.0f, 0, remaining);
        else if (step == 30) RunTurretRow(0.0f, m_fForkAngle < 0.0f, 0.0f, 0, remaining);
        if (!MoveForkLift(kForkLiftUp, remaining)) return 0;
        MoveForkLift(0.3f, remaining);
        if (step == 0) step = m_nForkSide == 0 ? 29 : m_nForkSide == 2 ? 30 : 0;
        return step == 29 || step == 30;
    }
    if (form == 0) return MoveArms(m_fArmTargetA, m_fArmTargetB, remaining);
    if (m_strCommand == "UNLOAD" || m_strCommand == "DO_UNLOAD") return MoveForkLift(kForkLiftUp, remaining);
    return MoveArms(m_fArmTargetA, m_fArmTargetB, remaining);
}

int CGLInstructionListMan::RunSecondMotionStep(float& remaining) {
    const int form = GetForm();
    const bool turret = (m_nExecFlags & 0x04) != 0;
    int& step = m_nForkActionCode;
    if (IsForkLiftForm(form) || IsReachTruckForm(form) || form == 2) return MoveForkLift(0.0f, remaining);
    if (IsTurretForm(form)) {
        if (!turret) return MoveForkLift(0.0f, remaining);
        // Sequence D: the reach back through the middle and the turret home.
        switch (step) {
        case 18: RunTurretRow(0.0f, 0, 0.0f, 20, remaining); return 0;
        case 19: RunTurretRow(0.0f, 0, 0.0f, 21, remaining); return 0;
        case 20: RunTurretRow(0.0f, 0, -kTurretReach, 22, remaining); return 0;
        case 21: RunTurretRow(0.0f, 0, kTurretReach, 23, remaining); return 0;
        case 22: return RunTurretRow(0.0f, m_fForkAngle < 0.0f, 0.0f, 0, remaining);
        case 23: return RunTurretRow(0.0f, m_fForkAngle > 0.0f, 0.0f, 0, remaining);
        default: return 1;
        }
    }
    if (form == 7) {
        if (step == 0) step = 18;
        if (!turret) return MoveForkLift(0.0f, remaining);
        return MoveTurretReach(m_gotoAction.ClassifyTurnAngle() == 1 ? kTurretReach : -kTurretReach, remaining);
    }
    if (form == 0) return MoveArms(150.0f, -70.0f, remaining);
    if (m_strCommand == "UNLOAD" || m_strCommand == "DO_UNLOAD") return MoveForkLift(0.0f, remaining);
    return MoveArms(150.0f, -70.0f, remaining);
}

int CGLInstructionListMan::RunFirstMotion(float* remainingTime, int /*unused*/) {
    if ((m_nExecFlags & 0x02) && !RunFirstMotionStep(*remainingTime)) return 6;
    ContinueCompletion(remainingTime);
    return 6;
}

int CGLInstructionListMan::RunSecondMotion(float* remainingTime, int /*unused*/) {
    if (m_bNoWorkAtPickup && (m_strCommand.Left(7) == "DELIVER" || m_strCommand.Left(6) == "UNLOAD"))
        m_bNoWorkAtPickup = 0;
    if ((m_nExecFlags & 0x01) && !RunSecondMotionStep(*remainingTime)) return 6;
    EnterFinishState(remainingTime);
    return 6;
}
