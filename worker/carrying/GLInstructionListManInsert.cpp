// Insertion beside a straight conveyor ("DELIVER_INSERT", "UNLOAD_INSERT"): the worker walks to the
// point beside the conveyor nearest to where it stands and puts its loads onto the conveyor at
// that position, between the loads already there, when the gap is wide enough.
#include <algorithm>
#include <cmath>

#include "core/Message.h"
#include "core/TextHelpers.h"
#include "custom/kvt/GLKVTPackStation.h"
#include "custom/kvt/GLKVTTerminal.h"
#include "devices/buffers/GLKarioki.h"
#include "devices/conveyors/straight/GLConveyer.h"
#include "fw/ui/StringTable.h"
#include "worker/GLInstructionListMan.h"

namespace {

// This id must match the entry in kInsertStrings, because ComputeInsertStand loads the text by
// this number.
constexpr UINT kStrStraightConveyorOnly = 617;  // "命令(%s)不支持直线传送带以外的设备。"
const StringTableEntry kInsertStrings[] = {
    {kStrStraightConveyorOnly, nullptr, "命令(%s)不支持直线传送带以外的设备。"},
};
// The registrar's constructor enters the table during static initialisation. The count is passed
// by hand, so an entry added to kInsertStrings needs a higher count here too.
const StringTableRegistrar kRegisterInsertStrings(kInsertStrings, 1);

// CompleteInsertDelivery sets kDone to end the hand-over. It has the same value as kReturnMotion,
// which the location completions set when they finish.
constexpr int kTransferState = 4, kDone = 5;
constexpr double kPi = 3.14159265358979323846;

using Pair = CGLInstructionListMan::PlanePair;
// These helpers work on x and z only; heights are carried separately, so no distance or side below
// depends on y.
Pair Difference(Pair a, Pair b) { return {a.x - b.x, a.z - b.z}; }
Pair Sum(Pair a, Pair b) { return {a.x + b.x, a.z + b.z}; }
Pair Scaled(Pair a, double k) { return {a.x * k, a.z * k}; }
double Dot(Pair a, Pair b) { return a.x * b.x + a.z * b.z; }
double Length(Pair a) { return std::sqrt(Dot(a, a)); }

// The loads the worker carries go onto the conveyor at the insertion position, one per sub-step:
// the load in hand when its width is no more than the gap there, a stacked load (the bottom one)
// when its width is less than the gap.
int CompleteInsertDelivery(CGLInstructionListMan& w, float* /*remaining*/, int* flag) {
    *flag = 1;
    CGLElement* device = w.m_pTargetDevice;
    // Without a target the instruction ends at once and the loads stay with the worker.
    if (!device) {
        w.m_nState = kDone;
        return 0;
    }
    auto* conveyor = DynamicDownCast<CGLConveyer>(device);
    // The position was fixed by ComputeInsertStand when the instruction started and is not
    // measured again on arrival.
    const float position = float(w.m_dInsertPosition);
    if (CGLElement* load = w.GetLoad()) {
        // A refusal returns with the state unchanged, so the same load is tried again on the next
        // call. Equality passes here but not for a stacked load: with a gap of 1.2, a load 1.2
        // wide goes in from the hand and waits on the stack.
        if (!(load->GetWidth() <= device->GetHandOverOffset(&w, load, position))) return 0;
        if (!conveyor || !conveyor->InsertLoadAt(load, position)) return 0;
        // The hand is emptied only after the conveyor has taken the load; clearing it earlier
        // would lose a refused load.
        w.SetLoad(nullptr);
        // With loads still stacked the state stays as it is, and the next call finds the hand
        // empty and goes on to the stack.
        if (w.GetChildList()->IsEmpty()) w.m_nState = kDone;
        return 0;
    }
    CObList& carried = *w.GetChildList();
    if (!carried.IsEmpty()) {
        auto* head = static_cast<CGLElement*>(carried.GetHead());
        head->SetY(0.0f);
        if (!(head->GetWidth() < device->GetHandOverOffset(&w, nullptr, position))) return 0;
        if (!conveyor || !conveyor->InsertLoadAt(head, position)) return 0;
        // The head leaves the list only after a successful insertion, so a refused load stays at
        // the bottom and keeps its turn.
        carried.RemoveHead();
        if (!carried.IsEmpty()) return 0;
    }
    // Reached when the last stacked load has gone or nothing was carried. The height must return
    // to zero because the next pick-up places its load at m_fStackHeight.
    w.m_fStackHeight = 0.0f;
    w.m_nState = kDone;
    return 0;
}

const char* const kInsertKeywords[] = {"DELIVER_INSERT", "DELIVER_INSERT_WITH_TIME_LOG", "UNLOAD_INSERT",
                                       "UNLOAD_INSERT_WITH_TIME_LOG"};

}  // namespace

// ---- Plane geometry -------------------------------------------------------------------------------

double CGLInstructionListMan::DistanceToSegment(PlanePair p, PlanePair a, PlanePair b, PlanePair* foot) {
    const Pair ab = Difference(b, a);
    const double squared = Dot(ab, ab);
    // A segment without length would make the division below divide by zero. The result -1 cannot
    // be a real distance, so callers test for >= 0; foot is then left unwritten.
    if (squared <= 0.0) return -1.0;
    // t is the share of the way from a to b. For a (0,0), b (10,0) and p (4,3) it is 40 / 100 =
    // 0.4, so the foot is (4,0) and the distance 3. For p (12,3) it is 1.2, past the end, and the
    // result is -1.
    const double t = Dot(Difference(p, a), ab) / squared;
    if (t < 0.0 || t > 1.0) return -1.0;
    const Pair f = Sum(a, Scaled(ab, t));
    if (foot) *foot = f;
    return PlaneDistance(p, f);
}

int CGLInstructionListMan::SideOfLine(PlanePair p, PlanePair a, PlanePair b) {
    const Pair u = Difference(b, a), v = Difference(p, a);
    // The sign of the cross product gives the side: a (0,0), b (10,0), p (4,3) give 10 * 3 - 0 * 4
    // = 30, so 1. There is no tolerance; only an exact zero counts as on the line.
    const double cross = u.x * v.z - u.z * v.x;
    return cross > 0.0 ? 1 : cross < 0.0 ? -1 : 0;
}

double CGLInstructionListMan::PlaneDistance(PlanePair a, PlanePair b) { return Length(Difference(a, b)); }

// ---- The execute half -----------------------------------------------------------------------------

int CGLInstructionListMan::HandleInsertDelivery(CMessage* instruction, int* started) {
    // A return of 1 leaves started unset. On success m_pTargetDevice is set, which both the walk
    // below and CompleteInsertDelivery use.
    if (!ResolveTargetDevice(instruction)) return 1;
    if (HasTimeLogSuffix(m_strCommand)) StartInstructionTimeLog(instruction, 2, {});
    StartInsertDelivery(instruction, m_pTargetDevice);
    *started = 1;
    return 0;
}

void CGLInstructionListMan::StartInsertDelivery(CMessage* instruction, CGLElement* target) {
    // The input is the second dot part itself (a variable reference there gives its value).
    CString input;
    ResolveVariableText(GetDotField(instruction->GetString("Device"), 1), input);
    ComputeInsertStand(target, input);
}

void CGLInstructionListMan::ComputeInsertStand(CGLElement* target, const CString& inputName) {
    if (!target) return;
    if (!target->IsStraightConveyer()) {
        CString text = LoadUiString(kStrStraightConveyorOnly);
        text.Replace("%s", m_strCommand);
        // The finished text is passed as an argument, not as the format, so a percent sign in the
        // command is not interpreted.
        ReportDeviceError(this, "%s", text.c_str());
    }
    // Cleared for each start, so no position of an earlier instruction remains. Zero is also the
    // final value when the worker stands before the near end.
    m_dInsertPosition = 0.0;
    const double halfWidth = GetWidth() * 0.5;
    float wx = 0, wy = 0, wz = 0;
    GetWorldPosition(&wx, &wy, &wz);
    float standX = wx, standY = wy, standZ = wz;
    float reachX = wx, reachY = wy, reachZ = wz;
    auto* karioki = DynamicDownCast<CGLKarioki>(target);
    if (karioki && !DynamicDownCast<CGLKVTPackStation>(target) && !DynamicDownCast<CGLKVTTerminal>(target)) {
        float takeX = 0, takeY = 0, takeZ = 0;
        // The put point becomes the stand and the place point the reach; the take point is
        // dropped. The insert keywords match no named case there and get the points of
        // m_strBarcode.
        ComputeKariokiPlacePoint(karioki, standX, standY, standZ, takeX, takeY, takeZ, reachX, reachY, reachZ);
    } else {
        float tx = 0, ty = 0, tz = 0;
        if (inputName.IsEmpty()) target->GetPosition(&tx, &ty, &tz);
        else target->GetPositionAt(inputName, &tx, &ty, &tz);
        // Only the height of the queried point is used; x and z come from the geometry below.
        standY = reachY = ty;
        float q1x = 0, q1y = 0, q1z = 0, q2x = 0, q2y = 0, q2z = 0;
        target->GetCenterPosition(&q1x, &q1y, &q1z);
        target->GetExitPosition(&q2x, &q2y, &q2z);
        // q1 counts as position 0 and q2 as position GetLength().
        const Pair p{wx, wz}, q1{q1x, q1z}, q2{q2x, q2z};
        Pair foot;
        const bool hasFoot = DistanceToSegment(p, q1, q2, &foot) >= 0.0;
        const int side = SideOfLine(p, q1, q2);
        const double d1 = PlaneDistance(p, q1), d2 = PlaneDistance(p, q2);
        const double a = (target->GetYRotation() - 90.0) * kPi / 180.0;
        // The stand is moved by half the worker's width towards its own side. At a rotation of 90
        // degrees a is 0, so a width of 0.6 gives (0.3, 0) on side 1 and (-0.3, 0) on side -1.
        const Pair offset = side > 0   ? Pair{halfWidth * std::cos(a), -halfWidth * std::sin(a)}
                            : side < 0 ? Pair{-halfWidth * std::cos(a), halfWidth * std::sin(a)}
                                       : Pair{};
        Pair stand;
        if (hasFoot) {
            stand = foot;
            reachX = float(foot.x), reachZ = float(foot.z);
            // Measured from the nearer end: on a length of 10, a foot 3 before q2 gives 7, and a
            // foot 4 after q1 gives 4.
            m_dInsertPosition = d1 > d2 ? target->GetLength() - PlaneDistance(foot, q2) : PlaneDistance(foot, q1);
        } else {
            float sx = 0, sy = 0, sz = 0;
            if (d1 <= d2) {
                target->GetEntryPositionAt(inputName, &sx, &sy, &sz);
                target->GetPositionAt(inputName, &reachX, &reachY, &reachZ);
            } else {
                // Beyond the exit end, on the axis too: the load goes in at the far end.
                m_dInsertPosition = target->GetLength();
                target->GetExitPositionAt(inputName, &sx, &sy, &sz);
                target->GetEntryPosition(0, &reachX, &reachY, &reachZ);
            }
            stand = Pair{sx, sz};
        }
        stand = Sum(stand, offset);
        standX = float(stand.x), standZ = float(stand.z);
    }
    // Clearance from the target: the worker's own size and what it carries.
    double clearance = 0.2 * GetScaleX();
    // The first matching case applies: a form other than 0 ignores the load in hand. With scales
    // of 1, form 0 and a load of 0.6 by 0.4, the clearance is 0.2 + 0.6 = 0.8.
    if (GetForm() != 0) clearance += 1.7 * GetScaleY();
    else if (CGLElement* load = GetLoad()) clearance += std::max(load->GetWidth(), load->GetLength());
    else if (m_strCommand == "LOAD") clearance += GetScaleZ();
    if (target->IsAvailable()) {
        const Pair from{reachX, reachZ};
        const Pair along = Difference(Pair{standX, standZ}, from);
        const double length = Length(along);
        // A stand equal to the reach gives no direction and would divide by zero. This happens to
        // a worker exactly on the axis between the ends, which therefore gets no clearance.
        if (length > 0.0) {
            // The stand moves further away from the reach point: reach (0,0), stand (0.3,0) and
            // clearance 0.8 give (1.1,0).
            const Pair moved = Sum(Pair{standX, standZ}, Scaled(along, clearance / length));
            standX = float(moved.x), standZ = float(moved.z);
        }
    }
    // The walk ends in a delivery: the arms take the delivery posture, as on every walk to an input.
    SetArmMotion(m_fArmAngle[4], m_fArmAngle[5], m_fArmRate[2], m_fArmRate[3]);
    BuildPairTargetText("INPUT", inputName);
    WalkToPoint(standX, standY, standZ, reachX, reachY, reachZ);
}

// ---- Registration ---------------------------------------------------------------------------------

void CGLInstructionListMan::RegisterHandOverInstructions() {
    for (const char* k : kInsertKeywords) RegisterInstruction(k, &CGLInstructionListMan::HandleInsertDelivery);
    for (const char* k : {"PICKUP_THE_PRODUCTS_FROM_PALLET", "PICKUP_THE_PRODUCTS_FROM_PALLET_WITH_TIME_LOG"})
        RegisterInstruction(k, &CGLInstructionListMan::HandleProductsFromPallet);
}

void CGLInstructionListMan::RegisterInsertCompletions() {
    // Start and completion are registered from the same array, so a keyword added there gets both
    // halves.
    for (const char* k : kInsertKeywords) RegisterCompletion(k, &CompleteInsertDelivery);
}
