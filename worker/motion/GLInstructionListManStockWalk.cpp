// The worker's walks into stock aisles: a customer stock's aisle from its location mapper, a stock
// of racks whose aisle groups the worker may walk on in, and a movable stock whose aisle has to be
// opened first (the worker may have to leave the aisle it stands in). Every walk ends by
// remembering the stock whose aisle the worker is in.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <tuple>
#include <vector>

#include "core/Message.h"
#include "custom/pradol/PradolStock.h"
#include "devices/cranes/GLSatFCrane.h"
#include "devices/storage/stocks/GLMovableStock.h"
#include "devices/storage/racks/GLRack.h"
#include "devices/storage/stocks/GLStock.h"
#include "devices/storage/stocks/GLStockIOpoint.h"
#include "worker/GLInstructionListMan.h"

namespace {

constexpr int kWalkingState = 2;
// RunMovableStockStep sets this state once the next leg is in place and before it calls the stock,
// so nothing there overwrites a state the stock may set during that call.
constexpr int kSuspendedState = 9;
// Used by WalkInStock when both ends of the walk lie in one busy aisle group; the kinds 1 to 5
// belong to the moves between stocks.
constexpr int kGroupRouteKind = 6;

// The points a stock's route builder hands back in a pointer list: heap (x, z) points that the
// caller frees.
void TakeRoutePoints(CPtrList& list, CGotoAction::Route& route) {
    // Points are added behind whatever the route already holds, and the list ends up empty. The
    // cast is unchecked, so the list may hold nothing but RoutePoint objects made with new.
    while (!list.IsEmpty()) {
        auto* p = static_cast<CGotoAction::RoutePoint*>(list.RemoveHead());
        route.push_back(*p);
        delete p;
    }
}

// RunMovableStockStep turns this text back into a number with atoi. The longest 32-bit value,
// -2147483648, needs 11 characters and the terminator, so 16 are enough.
CString BankText(int bank) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", bank);
    return text;
}

}  // namespace

// ---- Helpers ------------------------------------------------------------------------------------

namespace {

// Names and kind are reset together, so that a plan made next does not pick up the stock and group
// names of an earlier move. Callers that want names set them after this call.
void ClearRouteNames(CGotoAction& walk) {
    for (int i = 0; i < 4; ++i) walk.SetRouteName(i, CString());
    walk.SetRouteKind(0);
}

}  // namespace

// The test is on the name passed in, not on the worker's position. An empty name or one without a
// device counts as not being in a movable stock.
bool CGLInstructionListMan::IsInMovableStockAisle(const CString& name) {
    if (name.IsEmpty()) return false;
    CGLElement* stock = FindDeviceByName(name);
    return stock && stock->IsMovableStock();
}

// Only a customer stock's aisle needs the extra leg. With no current aisle, or one of another kind
// of stock, this is a plain PlanWalkTo.
void CGLInstructionListMan::PlanWalkOutOfAisle(float x, float z) {
    auto* stock = m_strCurrentAisleStock.IsEmpty()
                      ? nullptr
                      : DynamicDownCast<CPradolStock>(FindDeviceByName(m_strCurrentAisleStock));
    if (!stock) {
        PlanWalkTo(x, z);
        return;
    }
    // Straight to the end of the customer stock's aisle on the way to the point, then on from there.
    float wx = 0, wy = 0, wz = 0;
    GetWorldPosition(&wx, &wy, &wz);
    // The end starts out as the goal itself, so if the stock leaves it unchanged the direct leg
    // already leads to the goal.
    float endX = x, endZ = z;
    stock->GetRackEndWaypoint(wx, wz, &endX, &endZ);
    m_gotoAction.StartDirectGoTo(m_fRotationY, m_fPositionX, m_fPositionZ, endX, endZ);
    PlanFloorRoute(endX, endZ, x, z, true);
}

// Splits a walk in two: the active route holds just the straight leg to the aisle end, and the
// rest waits in the backup until RunMovableStockStep restores it. The rest has to be planned and
// saved first, because the same route object is then cleared for the first leg. The points in
// "after" follow the floor route, so they should continue from the goal; an empty route is fine.
void CGLInstructionListMan::WalkToAisleEndThen(float endX, float endZ, float goalX, float goalZ,
                                               const CGotoAction::Route& after) {
    PlanFloorRoute(endX, endZ, goalX, goalZ, false);
    m_gotoAction.AppendRoutePoints(after);
    m_gotoAction.BackupRoute();
    m_gotoAction.ClearRoute();
    m_gotoAction.StartDirectGoTo(m_fRotationY, m_fPositionX, m_fPositionZ, endX, endZ);
}

// Does nothing unless the current aisle belongs to a movable stock. The goal is used for the
// route, while the face point goes into the move context.
void CGLInstructionListMan::WalkOutOfMovableStock(float x, float y, float z, float faceX, float faceY, float faceZ) {
    auto* stock = DynamicDownCast<CGLMovableStock>(FindDeviceByName(m_strCurrentAisleStock));
    if (!stock) return;
    float px = 0, py = 0, pz = 0;
    GetWorldPosition(&px, &py, &pz);
    const int aisle = stock->GetOpenBank(this);
    float endX = px, endZ = pz;
    stock->GetAisleEntryNear(px, pz, aisle, 0, &endX, &endZ);
    ClearRouteNames(m_gotoAction);
    WalkToAisleEndThen(endX, endZ, x, z, CGotoAction::Route());
    (void)y;
    SetMoveContext(faceX, faceY, faceZ);
    // On arrival at the aisle end the stock is told that the worker has left its aisle.
    m_nMovableStockMode = 1;
    // One step in mode 1 leads RunMovableStockStep to its last branch: it restores the walk to the
    // goal, empties the stock name and releases the aisle.
    m_nMovableStockSteps = 1;
    m_strMovableStockAisle = BankText(aisle);
    m_strMovableStockName = stock->GetName();
    // The aisle counts as left from the start of the walk. The arrival step therefore finds the
    // stock through m_strMovableStockName, not through this field.
    m_strCurrentAisleStock.Empty();
    m_nState = kWalkingState;
}

// Goal and face point are kept in the street fields as well as being used for this plan. The walk
// has two legs, to the exit and from there to the goal, and the second starts exactly where the
// first ends.
void CGLInstructionListMan::WalkThroughStreetExit(const CString& group, float exitX, float exitZ, float x, float y,
                                                  float z, float faceX, float faceY, float faceZ) {
    m_fStreetWalkX = x;
    m_fStreetWalkY = y;
    m_fStreetWalkZ = z;
    m_fStreetFaceX = faceX;
    m_fStreetFaceY = faceY;
    m_fStreetFaceZ = faceZ;
    // Out of the group the worker stands in: the route may use the group's own parts.
    ClearRouteNames(m_gotoAction);
    m_gotoAction.SetRouteName(0, m_strCurrentAisleStock);
    m_gotoAction.SetRouteName(1, group);
    PlanFloorRoute(m_fPositionX, m_fPositionZ, exitX, exitZ, false);
    PlanFloorRoute(exitX, exitZ, x, z, true);
    m_gotoAction.NextRoutePoint(m_fRotationY, m_fPositionX, m_fPositionZ);
    SetMoveContext(faceX, faceY, faceZ);
    m_nState = kWalkingState;
}

// Stores the location first and then starts the walk that fits the target: crane, stock or other
// device. A nonzero kind means the output side, zero the input side. Without a target nothing
// changes.
void CGLInstructionListMan::GoToStockLocation(int kind, CGLElement* target, CGLElement* load, CMessage* instruction,
                                              int bank, int bay, int level) {
    if (!target) return;
    CMessage location;
    // The local message takes the place of a missing instruction, so that RecordStockLocation can
    // put the cell in it and WalkToStockCell reads that cell instead of 0, 0. It lives only until
    // this method returns.
    if (!instruction) instruction = &location;
    if (auto* crane = DynamicDownCast<CGLSatFCrane>(target)) {
        // A satellite-fork crane: the worker walks to the output side of the element (a flow-rack
        // lane) stored at the crane's own bank, bay and level.
        CGLElement* element = crane->FindStoredLoadAt(bank - crane->GetBankStartNumber() + 1, bay, level);
        // Leaving here, before anything is recorded, keeps the worker's old location when the
        // crane's cell is empty. The bank is counted from 1 within the crane: with start number 4,
        // bank 5 becomes 5 - 4 + 1 = 2.
        if (!element) return;
        m_pTargetDevice = element;
        // No element is passed, so the stored element keeps its own bank, bay and level; only the
        // instruction and the worker receive the values.
        RecordStockLocation(nullptr, bank, bay, level, instruction);
        GoToDevicePosition(instruction, element, "OUTPOS");
        return;
    }
    RecordStockLocation(load, bank, bay, level, instruction);
    if (!DynamicDownCast<CGLStock>(target)) {
        if (kind) WalkToDeviceOutput(target, CString());
        else WalkToDevicePort(target, CString());
    } else if (kind) {
        // The side passed on must match the kind: 1 leads to the cell's exit point and 0 to its
        // entrance point, each with its own pair of arm angles and rates.
        WalkToStockCell(target, instruction, m_fArmAngle[2], m_fArmAngle[3], m_fArmRate[0], m_fArmRate[1], 1);
    } else {
        WalkToStockCell(target, instruction, m_fArmAngle[4], m_fArmAngle[5], m_fArmRate[2], m_fArmRate[3], 0);
    }
    BuildLocationTargetText(bank, bay, level);
}

// Keeps load, instruction and worker on the same cell. Load and instruction are optional, the
// worker is always updated. It has to run before the walk starts, since the walk reads the cell
// from the instruction.
void CGLInstructionListMan::RecordStockLocation(CGLElement* element, int bank, int bay, int level,
                                                CMessage* instruction) {
    if (element) element->SetBankBayLevel(bank, bay, level);
    if (instruction) {
        instruction->SetInt("Bank", bank);
        instruction->SetInt("Bay", bay);
        instruction->SetInt("Level", level);
    }
    SetBankBayLevel(bank, bay, level);
}

// A rack answers with its aisle group's name, another parent with its own name, and no element or
// parent gives an empty name. RetryStockEntranceWalk uses the result as the entrance name.
CString CGLInstructionListMan::GetParentGroupName(CGLElement* element) {
    CGLElement* parent = element ? element->GetParent() : nullptr;
    if (!parent) return CString();
    if (auto* rack = DynamicDownCast<CGLRack>(parent)) return rack->GetGroupName();
    return parent->GetName();
}

// Last step of the aisle walks, called when the route is complete because the smoothing works on
// it. The stock is entered as current aisle when the walk starts, not on arrival, so code that
// needs the old aisle name must run before this.
void CGLInstructionListMan::FinishAisleWalk(const CString& name) {
    m_gotoAction.SetPlanningEnabled(m_bSmoothing);
    m_gotoAction.PlanPathFromCurrent(m_fRotationY, m_fPositionX, m_fPositionZ, m_fSmoothingLength);
    m_strCurrentAisleStock = name;
}

// ---- Walk starts -------------------------------------------------------------------------------------

void CGLInstructionListMan::StartStockWork(CGLElement* stock, CMessage* instruction, float angleA, float angleB,
                                           float speedA, float speedB) {
    // WalkInPradolStock below is given m_strTargetName, so the target has to be set before the
    // walk is planned. Without an instruction, bank and bay are 0.
    SetTargetFromCell(stock, instruction);
    SetArmMotion(angleA, angleB, speedA, speedB);
    WalkInPradolStock(m_strTargetName, instruction ? instruction->GetInt("Bank") : 0,
                      instruction ? instruction->GetInt("Bay") : 0);
    m_nState = kWalkingState;
}

int CGLInstructionListMan::StartStreetGroupWalk(CGLElement* stock, CMessage* instruction, float angleA, float angleB,
                                                float speedA, float speedB, int side) {
    // WalkToStockCell returns early when a transfer starts and then never reaches its own
    // assignment of m_nQueueKind, so the side is stored here.
    if (m_nEnableStreetGroup) m_nQueueKind = side;
    return StartStockTransfer(stock, instruction, angleA, angleB, speedA, speedB, side);
}

// Returns 1 when a move between stocks has taken over; target and arm motion are then set later
// from m_stockMoveWalk. Returns 0 when the walk to the cell was set up here.
int CGLInstructionListMan::WalkToStockCell(CGLElement* stock, CMessage* instruction, float angleA, float angleB,
                                           float speedA, float speedB, int side) {
    if (StartStreetGroupWalk(stock, instruction, angleA, angleB, speedA, speedB, side)) return 1;
    SetTargetFromStockCell(stock, instruction, side);
    SetArmMotion(angleA, angleB, speedA, speedB);
    const int bank = instruction ? instruction->GetInt("Bank") : 0;
    const int bay = instruction ? instruction->GetInt("Bay") : 0;
    // The aisle being left counts as much as the target: a worker in a movable stock must have
    // that aisle released even when the new cell is in a stock of racks.
    if ((stock && stock->IsMovableStock()) || IsInMovableStockAisle(m_strCurrentAisleStock))
        WalkInMovableStock(m_strTargetName, bank, bay);
    else
        WalkInStock(m_strTargetName, bank, bay, side);
    m_nState = kWalkingState;
    m_nQueueKind = side;
    return 0;
}

// ---- Customer stock ----------------------------------------------------------------------------------

void CGLInstructionListMan::WalkInPradolStock(const CString& name, int bank, int bay) {
    auto* stock = DynamicDownCast<CPradolStock>(FindDeviceByName(name));
    // An unknown or different stock ends the method before FinishAisleWalk, so route and current
    // aisle stay as they were.
    if (!stock) return;
    CGotoAction::Route list;
    if (m_strCurrentAisleStock != name) {
        // From outside: to the point where the bank's aisle is entered, then along the aisle.
        float wx = m_fPositionX, wz = m_fPositionZ;
        stock->GetNextWaypoint(m_fPositionX, m_fPositionZ, bank, bay, &wx, &wz, 0);
        PlanWalkOutOfAisle(wx, wz);
        // The aisle part starts at the entry point, not at the worker, because it is appended to
        // the walk that leads there. Inside the aisle, the branch below starts at the worker and
        // sets the route anew.
        stock->BuildRoute(wx, wz, bank, bay, list, GetAisleClearance(), 0);
        m_gotoAction.AppendRoutePoints(list);
    } else {
        stock->BuildRoute(m_fPositionX, m_fPositionZ, bank, bay, list, GetAisleClearance(), 0);
        m_gotoAction.SetRouteFromPoints(m_fRotationY, m_fPositionX, m_fPositionZ, list);
    }
    FinishAisleWalk(name);
}

// ---- Stock of racks -----------------------------------------------------------------------------------

void CGLInstructionListMan::WalkInStock(const CString& name, int bank, int bay, int side) {
    auto* stock = DynamicDownCast<CGLStock>(FindDeviceByName(name));
    if (!stock) return;
    float wx = 0, wy = 0, wz = 0;
    GetWorldPosition(&wx, &wy, &wz);
    // Floor plan to the place in front of the cell, shared by the busy-group and outside cases.
    // The position is cut to whole numbers for the stock, so 12.7 is passed as 12.
    auto planToStandPoint = [&] {
        float px = wx, pz = wz;
        if (side != 0) stock->GetCellExitPoint(int(wx), int(wz), bank, bay, &px, &pz);
        else stock->GetCellEntrancePoint(int(wx), int(wz), bank, bay, &px, &pz);
        PlanFloorRoute(m_fPositionX, m_fPositionZ, px, pz, false);
        m_gotoAction.NextRoutePoint(m_fRotationY, m_fPositionX, m_fPositionZ);
    };
    // Both stock and aisle group must match. Another group of the same stock takes the outer
    // branch, with the route names cleared.
    if (m_strCurrentAisleStock == name && stock->InSameRackGroup(m_nPrevBank, m_nPrevBay, bank, bay)) {
        // On inside the aisle group the worker stands in.
        const CString group = stock->GetRackGroup(m_nPrevBank, m_nPrevBay);
        // In a free group the stock itself supplies the points along the aisle. In a busy one the
        // floor planner finds the way, with the group named for it.
        if (!stock->GroupIsBusy(group)) {
            CPtrList points{10};
            if (side != 0)
                stock->TakeFromLocation(m_fPositionX, m_fPositionZ, bank, bay, &points, GetAisleClearance());
            else
                stock->ApproachCellFace(m_fPositionX, m_fPositionZ, bank, bay, &points, GetAisleClearance());
            CGotoAction::Route list;
            TakeRoutePoints(points, list);
            m_gotoAction.SetRouteFromPoints(m_fRotationY, m_fPositionX, m_fPositionZ, list);
        } else {
            // Start and destination are the same group, so both pairs of names, 0 with 1 and 2
            // with 3, are equal.
            m_gotoAction.SetRouteName(0, m_strCurrentAisleStock);
            m_gotoAction.SetRouteName(1, group);
            m_gotoAction.SetRouteName(2, m_strCurrentAisleStock);
            m_gotoAction.SetRouteName(3, group);
            m_gotoAction.SetRouteKind(kGroupRouteKind);
            planToStandPoint();
        }
    } else {
        ClearRouteNames(m_gotoAction);
        planToStandPoint();
    }
    FinishAisleWalk(name);
}

// ---- Movable stock -----------------------------------------------------------------------------------

void CGLInstructionListMan::WalkInMovableStock(const CString& name, int bank, int bay) {
    CGLElement* target = FindDeviceByName(name);
    auto* movable = DynamicDownCast<CGLMovableStock>(target);
    const bool inside = IsInMovableStockAisle(m_strCurrentAisleStock);
    // Beyond this check a worker who is not inside a movable stock has a movable target, which
    // branch A relies on when it uses the pointer without a test.
    if (!target || (!movable && !inside)) return;
    auto* current = inside ? DynamicDownCast<CGLMovableStock>(FindDeviceByName(m_strCurrentAisleStock)) : nullptr;
    const float clearance = GetAisleClearance();
    const int vehicle = GetForm() > 0 ? 1 : 0;
    float px = 0, py = 0, pz = 0;
    GetWorldPosition(&px, &py, &pz);

    // Out of the aisle of the stock being left to its nearest end, then on into the target aisle
    // once the stock has moved its racks.
    auto leaveAisle = [&](CGLMovableStock* left) {
        // Lays out three legs: the active route to the aisle end, the first backup from there to
        // the target aisle's entry point, and the second backup along that aisle to the cell. Each
        // leg is saved before the route is cleared for the next.
        const int aisle = left->GetOpenBank(this);
        float ex = px, ez = pz;
        left->GetAisleEntryNear(px, pz, aisle, bay, &ex, &ez);
        float wx = ex, wz = ez;
        movable->GetNextWaypoint(ex, ez, bank, bay, &wx, &wz);
        ClearRouteNames(m_gotoAction);
        PlanFloorRoute(ex, ez, wx, wz, false);
        m_gotoAction.BackupRoute();
        CGotoAction::Route list;
        movable->BuildRoute(wx, wz, bank, bay, list, clearance);
        m_gotoAction.ClearRoute();
        m_gotoAction.AppendRoutePoints(list);
        m_gotoAction.BackupRouteSecond();
        m_gotoAction.ClearRoute();
        m_gotoAction.StartDirectGoTo(m_fRotationY, m_fPositionX, m_fPositionZ, ex, ez);
        // Names the stock being left, which the first step must release. This has to happen before
        // FinishAisleWalk puts the target's name into m_strCurrentAisleStock.
        m_strMovableStockName = m_strCurrentAisleStock;
    };
    // Out of the movable stock's aisle to the cell of a stock of racks.
    auto walkOutToRacks = [&] {
        const int aisle = current->GetOpenBank(this);
        float ex = px, ez = pz;
        current->GetAisleEntryNear(px, pz, aisle, 0, &ex, &ez);
        float fx = ex, fz = ez;
        target->GetLocationState(ex, ez, bank, bay, &fx, &fz);
        ClearRouteNames(m_gotoAction);
        CPtrList points{10};
        target->TakeFromLocation(fx, fz, bank, bay, &points, clearance);
        CGotoAction::Route list;
        TakeRoutePoints(points, list);
        WalkToAisleEndThen(ex, ez, fx, fz, list);
    };

    if (!inside) {  // A: into the movable stock from outside
        // Mode 2 with one step: the worker walks to the entry point, and on arrival the step
        // restores the aisle part and asks the stock to open the bank.
        m_nMovableStockMode = 2;
        m_nMovableStockSteps = 1;
        m_strMovableStockAisle = BankText(bank);
        float wx = m_fPositionX, wz = m_fPositionZ;
        movable->GetNextWaypoint(m_fPositionX, m_fPositionZ, bank, bay, &wx, &wz);
        CGotoAction::Route list;
        movable->BuildRoute(wx, wz, bank, bay, list, clearance);
        ClearRouteNames(m_gotoAction);
        m_gotoAction.ClearRoute();
        m_gotoAction.AppendRoutePoints(list);
        m_gotoAction.BackupRoute();
        m_gotoAction.ClearRoute();
        PlanWalkTo(wx, wz);
        m_strMovableStockName = name;
    } else if (movable && movable->IsBankOpenFor(this, bank)) {  // B: on in the open aisle
        // With no steps left RunMovableStockStep returns 0 at once: the aisle is already open for
        // the worker, so nothing has to be released or requested.
        m_nMovableStockSteps = 0;
        m_strMovableStockAisle = BankText(bank);
        CGotoAction::Route list;
        movable->BuildRoute(m_fPositionX, m_fPositionZ, bank, bay, list, clearance);
        ClearRouteNames(m_gotoAction);
        m_gotoAction.SetRouteFromPoints(m_fRotationY, m_fPositionX, m_fPositionZ, list);
    } else if (movable) {  // C: another aisle of the same stock; D: from another movable stock
        m_nMovableStockMode = 1;
        // Two arrivals are handled. At the aisle end the count goes from 2 to 1 and the old aisle
        // is released; at the target aisle it goes from 1 to 0 and opening is requested.
        m_nMovableStockSteps = 2;
        m_strMovableStockAisle = BankText(bank);
        // The target itself is left when it already has an aisle open for this worker (case C), or
        // when no current movable stock was found; otherwise the current stock is left (case D).
        leaveAisle(movable->HasOpenAisle(this) || !current ? movable : current);
    } else {  // E and F: out to a stock of racks
        m_nMovableStockMode = 1;
        m_nMovableStockSteps = 1;
        auto* racks = DynamicDownCast<CGLStock>(target);
        bool throughGroup = false;
        if (m_nEnableStreetGroup && racks && current && racks->GroupHasReadyRack(m_nBank, m_nBay)) {
            // E: leave through the aisle end with the shortest walk to an entrance of the group.
            const int aisle = current->GetOpenBank(this);
            int nearFlag = 0, farFlag = 0;
            float nx = 0, nz = 0, fx = 0, fz = 0;
            current->GetAisleEntrances(aisle, &nearFlag, &nx, &nz, &farFlag, &fx, &fz);
            // The vector owns the temporary end points and the list merely refers to them, so the
            // list must be emptied before the vector goes out of scope. An aisle end whose flag is
            // 0 is not offered.
            std::vector<std::unique_ptr<CGLStockIOpoint>> ends;
            CObList exits{10};
            for (auto [flag, x, z] : {std::tuple{nearFlag, nx, nz}, std::tuple{farFlag, fx, fz}}) {
                if (!flag) continue;
                ends.push_back(std::make_unique<CGLStockIOpoint>(x, 0.0f, z, CString(), 0, m_pDocument));
                exits.AddTail(ends.back().get());
            }
            const CString group = racks->GetRackGroup(m_nBank, m_nBay);
            float sx = px, sz = pz;
            if (m_nQueueKind != 0) racks->GetCellExitPoint(int(px), int(pz), m_nBank, m_nBay, &sx, &sz);
            else racks->GetCellEntrancePoint(int(px), int(pz), m_nBank, m_nBay, &sx, &sz);
            racks->GetCellPoint2(m_nBank, m_nBay, m_nLevel, &m_fStreetFaceX, &m_fStreetFaceY, &m_fStreetFaceZ);
            CGLElement* exit = nullptr;
            float entranceX = 0, entranceZ = 0;
            // Entrance and aisle end are chosen as a pair: the entrance is returned, the end comes
            // back through the last argument. Without both, the walk falls back to case F.
            CGLElement* entrance = exits.IsEmpty()
                                       ? nullptr
                                       : racks->ChooseEntranceFrom(current->GetName(), group, m_fPositionX,
                                                                   m_fPositionZ, sx, sz, m_fAvoidanceLength, vehicle,
                                                                   &entranceX, &entranceZ, &exits, &exit);
            if (entrance && exit) {
                m_pStreetEntrancePoint = entrance;
                m_fStreetEntranceX = entranceX;
                m_fStreetEntranceZ = entranceZ;
                // The coordinates are copied because the chosen end is one of the temporary points
                // and is gone after this block.
                const float xx = exit->GetX(), xz = exit->GetZ();
                m_fStreetWalkX = sx;
                m_fStreetWalkZ = sz;
                ClearRouteNames(m_gotoAction);
                m_gotoAction.ClearRoute();
                // The walk on is planned when the stock lets the worker go; no older leg is kept.
                m_gotoAction.ClearBackup();
                m_gotoAction.ClearSecondBackup();
                m_gotoAction.StartDirectGoTo(m_fRotationY, m_fPositionX, m_fPositionZ, xx, xz);
                throughGroup = true;
            }
            // No reference to the temporary aisle ends outlives this set-up.
            m_pStreetExitPoint = nullptr;
            exits.RemoveAll();
        }
        // F (and E without an aisle end or an entrance to walk to).
        if (!throughGroup) {
            // Clears an entrance that an earlier move may have left, since this walk does not pass
            // through one.
            m_pStreetEntrancePoint = nullptr;
            walkOutToRacks();
        }
        m_strMovableStockName = m_strCurrentAisleStock;
    }
    FinishAisleWalk(name);
}

// ---- Arrival ------------------------------------------------------------------------------------

int CGLInstructionListMan::RunMovableStockStep() {
    // Returns 0 when no step is due or the stock is not found, and 6 after a step was carried out.
    // Each call handles one arrival.
    if (m_nMovableStockSteps <= 0) return 0;
    auto* stock = DynamicDownCast<CGLMovableStock>(FindDeviceByName(m_strMovableStockName));
    if (!stock) return 0;
    // The next leg of the walk waits in the saved routes.
    m_gotoAction.RestoreRoute();
    if (m_nMovableStockSteps > 1) {
        // Moves the third leg up into the first backup, where the next call's RestoreRoute finds
        // it.
        m_gotoAction.ShiftSecondBackup();
        m_gotoAction.ClearSecondBackup();
    } else {
        m_gotoAction.ClearBackup();
    }
    m_nState = kSuspendedState;
    const int aisle = std::atoi(m_strMovableStockAisle.c_str());
    if (m_nMovableStockMode == 2) {
        --m_nMovableStockSteps;
        stock->RequestOpenDoor(this, aisle);
    } else if (m_nMovableStockSteps == 2) {
        --m_nMovableStockSteps;
        // m_strCurrentAisleStock already holds the target here, so the last argument is 1 when the
        // worker stays in the same stock (case C) and 0 when it goes on to another (case D).
        stock->ReleaseStock(this, aisle, stock->GetName() == m_strCurrentAisleStock ? 1 : 0);
        // From here on the steps concern the target stock: the next arrival finds it by this name,
        // and mode 2 makes that arrival request the opening.
        m_strMovableStockName = m_strTargetName;
        m_nMovableStockMode = 2;
    } else {
        --m_nMovableStockSteps;
        // The name is emptied before the release, so a walk the stock might start during that call
        // keeps the name it sets.
        m_strMovableStockName.Empty();
        stock->ReleaseStock(this, aisle, 0);
    }
    return 6;
}
