// The crane's two axes (travel along the aisle, lift along the mast), their targets at cells and
// stations, and the fork's own motions.
#include <algorithm>
#include <cmath>

#include "core/Message.h"
#include "devices/conveyors/sections/GLIOSection2.h"
#include "devices/cranes/GLCrane.h"

// Plans and advances the crane's travel and lift, and works out where they must go. A target
// method fills m_fLiftTarget and m_fTravelTarget, StartAxes plans both moves from them, and
// AdvanceAxes then consumes the time step until both arrived flags are set. The fork's stroke,
// lift and clamp use a simpler constant-speed move that shares the same convention: dt comes back
// as the time left over. Targets depend on m_nArmMode, where modes 0 and 1 measure from the
// platform and mode 2 from the load.
void CGLCrane::StartAxes() {
    SetStopped(0);
    SetDestinationForLift(m_fLiftTarget);
    m_LiftMotion.PlanMove(m_fLiftTarget);
    m_TravelMotion.PlanMove(m_fTravelTarget);
    m_bLiftUp = m_fLiftPosition < m_fLiftTarget;
    m_bLiftArrived = 0;
    m_bTravelForward = m_fTravelPosition < m_fTravelTarget;
    m_bTravelArrived = 0;
}

// Each axis works on its own copy of the step, as both move at the same time. What is left is the
// smaller remainder: 0.3 from the lift and 0.1 from travel leave 0.1. An axis that arrived earlier
// keeps the full step and so does not limit the other.
void CGLCrane::AdvanceAxes(float& dt) {
    float liftTime = dt, travelTime = dt;
    if (!m_bLiftArrived && m_LiftMotion.Advance(&liftTime)) m_bLiftArrived = 1;
    if (!m_bTravelArrived && m_TravelMotion.Advance(&travelTime)) m_bTravelArrived = 1;
    m_fLiftPosition = float(m_LiftMotion.m_dPosition);
    m_fTravelPosition = float(m_TravelMotion.m_dPosition);
    dt = std::min(liftTime, travelTime);
}

float CGLCrane::GetCellTravelTarget() {
    if (m_nArmMode < 0 || m_nArmMode > 2) return 0.0f;
    // Aims at the middle of the bay plus half the platform: bay 3, cell length 1.2 and platform
    // 1.0 give 2.5 * 1.2 + 0.5 = 3.5.
    return (float(m_nTargetBay) - 0.5f) * m_fRackCellLength + m_fCranePlatformLength / 2;
}

bool CGLCrane::SendPalletToTargetCell(CGLElement* pallet) {
    // Zero in one of the three means that no cell is set; the pallet and the axes then stay
    // untouched.
    if (m_nTargetBank == 0 || m_nTargetBay == 0 || m_nTargetLevel == 0) return false;
    pallet->SetBankBayLevel(m_nTargetBank, m_nTargetBay, m_nTargetLevel);
    m_fLiftTarget = GetLevelBase(m_nTargetLevel) - m_fCraneBaseHeight;
    SetStopped(0);
    // Both targets have to be set before StartAxes, which plans from them.
    m_fTravelTarget = GetCellTravelTarget();
    StartAxes();
    m_pJobPallet = nullptr;
    return true;
}

float CGLCrane::GetCellTravelTargetForLoad(CGLElement* load) {
    if (m_nArmMode == 0 || m_nArmMode == 1) return GetCellTravelTarget();
    // Mode 2 replaces half the platform by half the load's span, so without a load there is no
    // target and 0 is returned.
    if (m_nArmMode == 2 && load) return (float(m_nTargetBay) - 0.5f) * m_fRackCellLength + GetLoadSpan2(load) / 2;
    return 0.0f;
}

float CGLCrane::ComputeTransferOffset(CGLElement* station, int mode, float loadLength) {
    const float z = station ? station->GetZ() : 0.0f;
    // This section type supplies its own offset and is handled before the arm mode; only here do
    // mode and loadLength count.
    if (auto* section = dynamic_cast<CGLIOSection2*>(station))
        return section->GetTransferOffset(mode, loadLength) + m_fCranePlatformLength / 2 - z;
    if (m_nArmMode == 0 || m_nArmMode == 1) return m_fCranePlatformLength / 2 - z;
    if (m_nArmMode == 2) return GetLoad2() ? GetLoadSpan(GetLoad2()) / 2 - z : -z;
    return 0.0f;
}

float CGLCrane::GetMessageTravelTarget(const CMessage& message, bool first) {
    if (message.GetString("SectionType") == "IOSection2")
        return float(message.GetFloat(first ? "m_fZDestination" : "m_fZDestination2")) - m_fCranePlatformLength / 2;
    const float z = float(message.GetFloat("m_fZDestination"));
    // With platform 2.0, z 5.0 and load length 1.2 this is 1.0 - 5.0 - 0.6 - 0.1 = -4.7.
    if (m_nArmMode == 0 || m_nArmMode == 1) return m_fCranePlatformLength / 2 - z - m_fArmLoadLength / 2 - 0.1f;
    if (m_nArmMode == 2) return 0.04f - (z + 0.1f);
    return 0.0f;
}

namespace {

// Constant-speed motion of pos towards target: true with dt the time left on arrival, false with
// dt 0 while under way.
bool MoveToward(float& pos, float target, float speed, float& dt) {
    const float distance = std::fabs(target - pos);
    // Without speed the target is reached only if pos is already there, and dt then stays whole;
    // otherwise the step is used up.
    if (speed <= 0.0f) {
        if (distance > 0.0f) return dt = 0.0f, false;
        return true;
    }
    if (distance > speed * dt) {
        pos += target > pos ? speed * dt : -speed * dt;
        dt = 0.0f;
        return false;
    }
    // Set exactly to the target, so no rounding error builds up. The time left is kept from going
    // below zero.
    pos = target;
    dt = std::max(0.0f, dt - CGLCrane::GetTravelTime(distance, speed));
    return true;
}

}  // namespace

bool CGLCrane::MoveTowardAtSpeed(float& pos, float target, float speed, float& dt) {
    return MoveToward(pos, target, speed, dt);
}

bool CGLCrane::MoveArmStroke(int out, int side, float& dt, float& stroke) {
    // Half the rack separation to either side: 3.0 gives +1.5, or -1.5 for side 0. Pulling in aims
    // at 0 whatever the side.
    float target = out ? m_fRackSeperation / 2 : 0.0f;
    if (out && side == 0) target = -target;
    return MoveToward(stroke, target, m_fArmSpeed, dt);
}

bool CGLCrane::MoveForkLift(float& lift, float& dt, int up) {
    return MoveToward(lift, up ? 0.04f : 0.0f, m_fArmMotionSpeed, dt);
}

bool CGLCrane::MoveForkClamp(float& travel, float& dt, int open) {
    // A load longer than the platform leaves no room to clamp, so travel jumps to the platform
    // length and no time is used, opening or closing.
    if (m_fArmLoadLength > m_fCranePlatformLength) {
        travel = m_fCranePlatformLength;
        return true;
    }
    // Platform 1.5, arm depth 0.1 and load 1.0 leave 1.5 - 0.2 - 1.0 = 0.3 to close.
    const float limit = m_fCranePlatformLength - 2 * m_fCraneArmDepth - m_fArmLoadLength;
    return MoveToward(travel, open ? 0.0f : limit, m_fArmMotionSpeed, dt);
}

namespace {

// Extent of the turned rectangle along one axis: for length 1.2 and width 1.0, 0 degrees gives
// 1.0, 90 gives 1.2 and 45 about 1.56.
float SpanAt(CGLElement* load, float degrees) {
    const double a = double(degrees) * M_PI / 180.0;
    return float(std::fabs(load->GetLength() * std::sin(a)) + std::fabs(load->GetWidth() * std::cos(a)));
}

}  // namespace

float CGLCrane::GetLoadSpan(CGLElement* load) {
    return load ? SpanAt(load, load->GetYRotation() + GetYRotation()) : 0.0f;
}

float CGLCrane::GetLoadTurnAngle(CGLElement* load) {
    return m_fArmLoadLength != GetLoadSpan(load) ? 90.0f : 0.0f;
}

// The quarter turn swaps the roles of length and width: if a 1.2 by 1.0 load spans 1.0 but the arm
// length is 1.2, the turned span is 1.2.
float CGLCrane::GetLoadSpanTurned(CGLElement* load) {
    return load ? SpanAt(load, load->GetYRotation() + GetYRotation() + GetLoadTurnAngle(load)) : 0.0f;
}
