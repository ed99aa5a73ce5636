// The worker's arm and fork motions: constant-speed moves of the two arm angles, the fork level and
// the fork reach; the fork positioning in front of a device with its waits at flow-rack and
// stacking stocks and its fork action codes; the reach and return motions by body form.
#include "core/AccelMotion.h"
#include "core/doc/KorvexDoc.h"
#include "core/log/EventLog.h"
#include "devices/storage/GLDandumiStock.h"
#include "devices/storage/GLStockOfFlowRack.h"
#include "worker/GLInstructionListMan.h"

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

int CGLInstructionListMan::MoveForkReach(int out, float& remaining) {
    return MoveAtSpeedF(&remaining, m_fForkPalletTransferSpeed, out ? 0.9f : 0.0f, &m_fForkReach);
}

int CGLInstructionListMan::InPlantForkPosition(float& remaining) {
    return MoveAtSpeedF(&remaining, m_fForkPalletTransferSpeed, 0.5f, &m_fForkReach);
}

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
        if (!InPlantForkPosition(remaining)) return true;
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

// ---- Reach (state 3) and return (state 5) ----------------------------------------------------------

int CGLInstructionListMan::RunReachMotion(float& remaining) {
    if (m_nExecFlags & 0x02) {
        const int form = GetForm();
        int done = 1;
        if (form == 0) done = MoveArms(m_fArmTargetA, m_fArmTargetB, remaining);
        else if (form == 2) done = MoveForkLevel(1, remaining);
        else if (form == 1 || form == 3 || form == 4 || form == 7 || form == 8 || form >= 100)
            done = MoveForkReach(1, remaining);
        else if (m_strCommand == "UNLOAD" || m_strCommand == "DO_UNLOAD") done = MoveForkReach(1, remaining);
        if (!done) return 6;
    }
    FinishReachMotion(remaining);
    return 6;
}

int CGLInstructionListMan::RunReturnMotion(float& remaining) {
    if (m_bNoWorkAtPickup && (m_strCommand.Left(7) == "DELIVER" || m_strCommand.Left(6) == "UNLOAD"))
        m_bNoWorkAtPickup = 0;
    if (m_nExecFlags & 0x01) {
        const int form = GetForm();
        int done = 1;
        if (form == 0) done = MoveArms(m_fArmAngle[0], m_fArmAngle[1], remaining);
        else if (form == 1 || form == 2 || form == 3 || form == 4 || form == 7 || form == 8 || form >= 100)
            done = MoveForkReach(0, remaining);
        else if (m_strCommand == "UNLOAD" || m_strCommand == "DO_UNLOAD") done = MoveForkReach(0, remaining);
        if (!done) return 6;
    }
    FinishReturnMotion(remaining);
    return 6;
}

int CGLInstructionListMan::FinishReturnMotion(float& remaining) {
    if (!FinishTimedMotionWait(0x01, remaining)) return 0;
    m_nState = 8;
    return 1;
}

int CGLInstructionListMan::FinishTimedMotionWait(int bit, float& remaining) {
    if (!(m_nEndFlag & bit)) return 1;
    const float left = m_fWaitTime - m_fWaitElapsed;
    if (left > remaining) {
        m_fWaitElapsed += remaining;
        remaining = 0.0f;
        return 0;
    }
    m_fWaitElapsed = m_fWaitTime;
    remaining -= left;
    m_nEndFlag &= ~bit;
    if (!m_strTimeLogLine.IsEmpty()) {
        if (m_pDocument)
            m_pDocument->LogElementEventAt(EVENT_LEVEL_INFO, EVENT_MAN_CMD, this, m_strTimeLogLine,
                                           double(m_fLastStepTime - remaining));
        m_strTimeLogLine.Empty();
    }
    return 1;
}
