// The worker's walk targets: the general walk start, the walks to a device's hand-over points with
// the stand-off of the worker's body form, cell targets, the fork side of the three-way forklift,
// jobs handed to the worker and the worker's reset.
#include <cmath>

#include "core/ElementUtil.h"
#include "core/GLElementCommands.h"
#include "core/Message.h"
#include "core/doc/KorvexDoc.h"
#include "devices/buffers/GLKarioki.h"
#include "devices/storage/stocks/GLStock.h"
#include "logic/picking/PickingPatternInfo.h"
#include "worker/GLInstructionListMan.h"
#include "worker/motion/RoutePlanner.h"

namespace {

// Back distance b and side distance s of a form, before the scale factors: (b, s) with bit 0x04
// clear and set; the scale each uses is 'x' or 'y' (0: none).
struct ApproachRow {
    int form;
    float back, side, backSide, sideSide;
    char backScale, sideScale, backScaleSide, sideScaleSide;
};
// Each listed form has exactly one row, and a form without a row gets the general distance in
// ComputeApproachPoint. A side distance with scale 0 comes out as 0 whatever its number, so a form
// that needs a sideways offset must name a scale too.
const ApproachRow kApproach[] = {
    {1, 1.1f, 0.0f, 0.7f, -0.5f, 'x', 0, 'x', 'y'},
    {2, 0.3f, 0.0f, 0.8f, 0.0f, 'x', 0, 'x', 0},
    {3, 1.5f, 0.0f, 0.75f, -0.275f, 'y', 0, 'y', 'y'},
    {4, 1.4f, 0.0f, 0.7f, -0.5f, 'x', 0, 'x', 'y'},
    {5, 1.0f, 0.0f, 0.6f, -1.0f, 'x', 0, 'x', 'y'},
    {6, 1.0f, 0.0f, 0.6f, -1.0f, 'x', 0, 'x', 'y'},
    {7, 1.5f, 0.0f, 0.9f, -0.43f, 'y', 0, 'y', 'y'},
    {8, 1.3f, 0.0f, 0.7f, -0.5f, 'x', 0, 'x', 'y'},
    {9, 1.0f, 0.0f, 0.6f, 0.2f, 'y', 0, 'x', 'y'},
    {100, 0.8f, 0.0f, 0.8f, 0.0f, 'x', 0, 'x', 0},
    {101, 1.7f, 0.0f, 1.0f, -0.52f, 'y', 0, 'x', 'y'},
    {102, 1.5f, 0.0f, 0.8f, -0.8f, 'y', 0, 'x', 'y'},
    {103, 1.6f, 0.0f, 0.8f, -0.8f, 'y', 0, 'x', 'y'},
    {104, 1.7f, 0.0f, 0.8f, -0.8f, 'x', 0, 'x', 'y'},
};

// Any scale character other than 'x' and 'y' gives 0, not the unscaled value.
float Scaled(float value, char scale, float sx, float sy) {
    return scale == 'x' ? value * sx : scale == 'y' ? value * sy : 0.0f;
}

}  // namespace

// Starts a walk to (x, y, z) with the worker turned to the face point. The place the worker stands
// in decides the route: out of a movable stock's aisle, through an exit of an aisle group, or
// straight over the floor planner.
void CGLInstructionListMan::WalkToPoint(float x, float y, float z, float faceX, float faceY, float faceZ) {
    // From a movable stock's aisle the stock has to let the worker go first.
    if (IsInMovableStockAisle(m_strCurrentAisleStock)) {
        WalkOutOfMovableStock(x, y, z, faceX, faceY, faceZ);
        return;
    }
    // From an aisle group with exits the worker leaves through the exit nearest by walk.
    CGLElement* aisleStock = m_strCurrentAisleStock.IsEmpty() ? nullptr : FindDeviceByName(m_strCurrentAisleStock);
    // Stays false when the worker is in no such group and also when ChooseExitPoint finds no exit,
    // so both cases end in the direct walk below.
    bool throughExit = false;
    if (m_nEnableStreetGroup && IsInSameStreetGroup(aisleStock, m_nPrevBank, m_nPrevBay)) {
        // The plain cast holds because IsInSameStreetGroup answers true only after its own
        // downcast to CGLStock has succeeded.
        auto* stock = static_cast<CGLStock*>(aisleStock);
        const CString group = stock->GetRackGroup(m_nPrevBank, m_nPrevBay);
        float wx = 0, wy = 0, wz = 0, exitX = 0, exitZ = 0;
        GetWorldPosition(&wx, &wy, &wz);
        // The choice gets both the worker's present world position and the goal. The result is
        // stored even when it is null, which also wipes the exit point of an earlier walk.
        m_pStreetExitPoint = stock->ChooseExitPoint(group, wx, wz, x, z, m_fAvoidanceLength, GetForm() > 0 ? 1 : 0,
                                                    &exitX, &exitZ);
        // A group whose exits no walk reaches is left like any other place.
        if (m_pStreetExitPoint) {
            WalkThroughStreetExit(group, exitX, exitZ, x, y, z, faceX, faceY, faceZ);
            throughExit = true;
        }
    }
    if (!throughExit) {
        PlanWalkTo(x, z);
        SetMoveContext(faceX, faceY, faceZ);
        m_nState = 2;
    }
    // Forgetting the aisle here makes the next WalkToPoint plan from open floor, unless the name
    // is set again before it. The movable stock branch has returned earlier and does not pass this
    // line.
    m_strCurrentAisleStock.Empty();
}

void CGLInstructionListMan::PlanWalkTo(float x, float z) {
    PlanFloorRoute(m_fPositionX, m_fPositionZ, x, z, false);
    m_gotoAction.NextRoutePoint(m_fRotationY, m_fPositionX, m_fPositionZ);
}

// Plans a floor route that ends exactly at the goal. With append false it replaces the action's
// route; with append true the new stretch is put behind the points already there.
void CGLInstructionListMan::PlanFloorRoute(float startX, float startZ, float goalX, float goalZ, bool append) {
    CGotoAction::Route before;
    // PlanPath works on the action's own route, so the points to keep have to be copied before it
    // runs.
    if (append) before = m_gotoAction.GetRoute();
    CRoutePlanner* planner = m_pDocument ? GetFloorPlanner(m_pDocument, GetFloor()) : nullptr;
    // A failed plan may not leave points behind: after the clearing only the goal is added below,
    // and the worker heads for it in a straight line.
    if (!m_gotoAction.PlanPath(planner, 1, startX, startZ, goalX, goalZ, m_fAvoidanceLength, GetForm() > 0 ? 1 : 0))
        m_gotoAction.ClearRoute();
    const CGotoAction::RoutePoint goal{double(goalX), double(goalZ)};
    // The last point is compared exactly, with the goal widened from float to double. A plan that
    // stops at a slightly different point therefore gets the goal as one more point, and one that
    // already ends there gets no duplicate.
    if (m_gotoAction.GetRoute().empty() || !(m_gotoAction.GetRoute().back() == goal))
        m_gotoAction.AddRoutePoint(goal.x, goal.z);
    if (!append) return;
    // Earlier points A, B and planned points C, D become A, B, C, D. The planned points need a
    // copy of their own since ClearRoute empties the route they come from.
    const CGotoAction::Route planned = m_gotoAction.GetRoute();
    m_gotoAction.ClearRoute();
    m_gotoAction.AppendRoutePoints(before);
    m_gotoAction.AppendRoutePoints(planned);
}

// Stores the point the worker is to turn to or act on: the face point for a walk, the cell's point
// for the cell targets below.
void CGLInstructionListMan::SetMoveContext(float x, float y, float z) {
    m_fTargetX = x;
    m_fTargetY = y;
    m_fTargetZ = z;
}

void CGLInstructionListMan::SetArmMotion(float angleA, float angleB, float speedA, float speedB) {
    m_fArmTargetA = angleA;
    m_fArmTargetB = angleB;
    m_fArmSpeedA = speedA;
    m_fArmSpeedB = speedB;
}

// Moves the base point away from the origin, along the line from origin to base, by the back
// distance of the worker's form. For form 1 with flag 0x04 clear and an x scale of 1, b is 1.1:
// origin (0, 0) and base (2, 0) give a stand at (3.1, 0).
void CGLInstructionListMan::ComputeApproachPoint(CGLElement* device, float& baseX, float& baseZ, float originX,
                                                 float originZ) {
    const float sx = GetScaleX(), sy = GetScaleY();
    const bool sideOn = (m_nExecFlags & 0x04) != 0;
    float b = 0.0f, s = 0.0f;
    bool found = false;
    const int form = GetForm();
    for (const ApproachRow& row : kApproach) {
        if (row.form != form) continue;
        found = true;
        b = sideOn ? Scaled(row.backSide, row.backScaleSide, sx, sy) : Scaled(row.back, row.backScale, sx, sy);
        s = sideOn ? Scaled(row.sideSide, row.sideScaleSide, sx, sy) : 0.0f;
        break;
    }
    // A form without a row keeps 0.2 times the x scale plus the longer side of the carried load. A
    // load of 1.2 by 0.8 at scale 1 gives 1.4. With empty hands only the LOAD command adds
    // something, the worker's z scale.
    if (!found) {
        b = 0.2f * sx;
        if (m_pLoad) {
            const float length = std::fabs(m_pLoad->GetLength()), width = std::fabs(m_pLoad->GetWidth());
            b += length > width ? length : width;
        } else if (m_strCommand == "LOAD") {
            b += GetScaleZ();
        }
    }
    // At a device that is not available the worker goes right to the base point, without any
    // stand-off.
    if (device && !device->IsAvailable()) b = s = 0.0f;
    // Coinciding points give no direction, and l would be 0 in the divisions below. The base point
    // then stays as it came in.
    if (baseX == originX && baseZ == originZ) return;
    const float dx = baseX - originX, dz = baseZ - originZ;
    const float l = std::sqrt(dx * dx + dz * dz);
    baseX += dx * b / l;
    baseZ += dz * b / l;
    // The offsets are remembered only for a non-zero side distance; otherwise this method leaves
    // the two members as they were.
    if (s != 0.0f) {
        const double sideX = double(dz * s / l), sideZ = double(dx * s / l);
        baseX += float(sideX);
        baseZ += float(sideZ);
        m_dSideOffsetX = sideX;
        m_dSideOffsetZ = sideZ;
    }
}

// Walks the worker to where it takes goods from a device (output) or hands them in. It finds the
// stand, sets the arm motion, links the worker to the device if asked, and only then starts the
// walk. Without a device nothing changes.
void CGLInstructionListMan::WalkToDeviceHandOver(CGLElement* device, const CString& port, bool output) {
    if (!device) return;
    float bx = 0, by = 0, bz = 0, ox = 0, oy = 0, oz = 0;
    auto* area = DynamicDownCast<CGLKarioki>(device);
    // The two named classes are kept out of the area branch and are approached through their entry
    // and exit points like ordinary devices.
    if (area && !IsKindOfClassNamed(device, "CGLKVTTerminal") && !IsKindOfClassNamed(device, "CGLKVTPackStation")) {
        // A temporary-placement area names the stands of the cell the instruction concerns; the
        // worker faces the cell's place point.
        float put[3] = {}, take[3] = {};
        ComputeKariokiPlacePoint(area, put[0], put[1], put[2], take[0], take[1], take[2], ox, oy, oz);
        // The area's stand is used as it is; ComputeApproachPoint is not applied to it.
        const float* stand = output ? take : put;
        bx = stand[0], by = stand[1], bz = stand[2];
    } else {
        // The origin lies at the entry, so the stand-off carries on in the direction from entry to
        // exit. With entry (0, 0), exit (4, 0) and b = 1.0 the worker stands at (5, 0) and looks
        // back at the entry.
        if (output) {
            if (port.IsEmpty()) device->GetExitPosition(&bx, &by, &bz);
            else device->GetExitPositionAt(port, &bx, &by, &bz);
            device->GetEntryPosition(0, &ox, &oy, &oz);
        } else {
            if (port.IsEmpty()) device->GetCenterPosition(&bx, &by, &bz);
            else device->GetEntryPositionAt(port, &bx, &by, &bz);
            device->GetPosition(&ox, &oy, &oz);
        }
        ComputeApproachPoint(device, bx, bz, ox, oz);
    }
    if (output) SetArmMotion(m_fArmAngle[2], m_fArmAngle[3], m_fArmRate[0], m_fArmRate[1]);
    else SetArmMotion(m_fArmAngle[4], m_fArmAngle[5], m_fArmRate[2], m_fArmRate[3]);
    // The queue link is two-sided: the worker holds link 1 to the device and the device link 2 to
    // the worker. Both halves of an old link are removed before the new pair is made, and a
    // repeated walk to the same device adds no second pair.
    if (m_bLockAtArrived) {
        if (m_pQueueDevice != device) {
            if (m_pQueueDevice) {
                RemoveControlLink1(m_pQueueDevice);
                m_pQueueDevice->RemoveControlLink2(this);
            }
            m_pQueueDevice = device;
            AddControlLink1("", device);
            device->AddControlLink2("", this);
        }
        // The key joins direction and port, such as "INPUT|A"; an empty port gives "OUTPUT|" or
        // "INPUT|".
        m_strQueueKey = CString(output ? "OUTPUT" : "INPUT") + "|" + port;
    }
    // The face point takes the stand's own height, so the worker looks level.
    WalkToPoint(bx, by, bz, ox, by, oz);
}

void CGLInstructionListMan::WalkToDeviceOutput(CGLElement* device, const CString& port) {
    WalkToDeviceHandOver(device, port, true);
}

void CGLInstructionListMan::WalkToDevicePort(CGLElement* device, const CString& port) {
    WalkToDeviceHandOver(device, port, false);
}

// Goods come from the previous device's output and go to the next device's input. A missing
// neighbour means no walk, as WalkToDeviceHandOver returns at once.
void CGLInstructionListMan::WalkToPreviousDeviceOutput() { WalkToDeviceOutput(m_pPreviousDevice, CString()); }

void CGLInstructionListMan::WalkToNextDeviceInput() { WalkToDevicePort(m_pNextDevice, CString()); }

// Without an element or an instruction the earlier target stays in force.
void CGLInstructionListMan::SetTargetFromCell(CGLElement* element, CMessage* instruction) {
    if (!element || !instruction) return;
    float x = 0, y = 0, z = 0;
    element->SetLocationLoad(instruction->GetInt("Bank"), instruction->GetInt("Bay"), instruction->GetInt("Level"), &x,
                             &y, &z);
    SetMoveContext(x, y, z);
}

void CGLInstructionListMan::SetTargetFromStockCell(CGLElement* element, CMessage* instruction, int side) {
    auto* stock = DynamicDownCast<CGLStock>(element);
    if (!stock) {
        SetTargetFromCell(element, instruction);
        return;
    }
    if (!instruction) return;
    // The racks of a stock give the same point for either side.
    (void)side;
    float x = 0, y = 0, z = 0;
    stock->GetCellPoint2(instruction->GetInt("Bank"), instruction->GetInt("Bay"), instruction->GetInt("Level"), &x, &y,
                         &z);
    SetMoveContext(x, y, z);
}

// Movable stocks are left out because WalkToPoint leaves their aisles by a way of its own.
bool CGLInstructionListMan::IsInSameStreetGroup(CGLElement* element, int bank, int bay) {
    auto* stock = DynamicDownCast<CGLStock>(element);
    return stock && !stock->IsMovableStock() && stock->GroupHasExitPoint(bank, bay);
}

int CGLInstructionListMan::ReadPositionArguments(CMessage* instruction, float* x, float* y, float* z) {
    *x = GetArgumentFloat(instruction, "XPos", 0);
    *y = GetArgumentFloat(instruction, "YPos", 0);
    *z = GetArgumentFloat(instruction, "ZPos", 0);
    return 1;
}

// Only form 7 follows the setting, where 1 and 2 are taken over and any other value means 0. The
// other forms get side 0.
void CGLInstructionListMan::ResetForkSide() {
    int side = 0;
    if (GetForm() == 7) side = m_nForkSideSetting == 2 ? 2 : m_nForkSideSetting == 1 ? 1 : 0;
    m_nForkSide = side;
    // The front side keeps the pose it has.
    if (side != 1) ApplyForkSidePose();
    m_fForkLevel = 0.0f;
}

// Recognises the three end poses by exact comparison. A pose in between, such as 45 degrees,
// matches none and the last side stays.
int CGLInstructionListMan::UpdateForkSideFromPose(float angle, float offset) {
    if (angle == 90.0f && offset == 0.6f) m_nForkSide = 0;
    else if (angle == -90.0f && offset == -0.6f) m_nForkSide = 2;
    else if (angle == 0.0f && offset == 0.0f) m_nForkSide = 1;
    return m_nForkSide;
}

// The list holds raw pointers and owns the message from here on; Reset deletes what is still
// queued. A null message is not queued.
void CGLInstructionListMan::AddJob(std::unique_ptr<CMessage> message) {
    if (message) m_listInstructions.AddTail(message.release());
}

BOOL CGLInstructionListMan::Reset() {
    SetErrorMark(0);
    if (GetForm() == 7) ResetForkSide();
    m_fForkLevel = 0.0f;
    EndInstruction();
    DeleteCommandMessages(this, m_listInstructions, TRUE);
    m_fStackHeight = 0.0f;
    while (!m_listCarriedRecords.IsEmpty()) delete m_listCarriedRecords.RemoveHead();
    if (CGLElement* load = m_pLoad) {
        // A load that a job manager made for the worker (flag 0x100) stays in the hand.
        const bool kept = (load->GetFlags() & 0x100) != 0;
        load->Reset();
        if (!kept) {
            // The pointer is cleared before the document removes the load, so nothing run by that
            // removal finds it still in the worker's hand.
            m_pLoad = nullptr;
            if (m_pDocument) m_pDocument->RemoveElement(load, 0);
        }
    }
    delete m_pPickingPatternInfo;
    m_pPickingPatternInfo = nullptr;
    InitArmPostures();
    // The targets are read after InitArmPostures so that they start from the first posture as it
    // stands then.
    m_fArmTargetA = m_fArmAngle[0];
    m_fArmTargetB = m_fArmAngle[1];
    m_parameters.Clear();
    m_listReplyVariables.RemoveAll();
    SetSelected(0);
    // Until the flag is set again, a walk to a device makes no queue link.
    m_bLockAtArrived = 0;
    m_strCurrentAisleStock.Empty();
    // No aisle operation of a movable stock is left pending from the run before.
    m_nMovableStockMode = 0;
    m_nMovableStockSteps = 0;
    m_strMovableStockName.Empty();
    m_strMovableStockAisle.Empty();
    m_pStreetExitPoint = nullptr;
    m_pStreetEntrancePoint = nullptr;
    m_strQueueKey.Empty();
    ClearWalkContext();
    m_floorMoveManager.Clear();
    m_climbAction.Clear();
    return 1;
}
