// The worker's moves between stocks: out of the aisle group it stands in through one of the group's
// exits, into the target's aisle group through one of its entrances, and on to the cell. While a
// move runs the keyword shows the walk ("GO_TO_EXIT_OF_STOCK", "GO_TO_ENTRANCE_OF_STOCK"), so the
// real keyword's completion does not run before the worker stands at the cell.
#include "core/Message.h"
#include "core/doc/KorvexDoc.h"
#include "core/log/EventLog.h"
#include "devices/storage/stocks/GLStock.h"
#include "worker/GLInstructionListMan.h"

namespace {

constexpr int kWalkingState = 2;
// The route kinds of the move's walks; the planner picks the named parts of each by them.
enum : int { kToEntrance = 1, kEntranceToCell = 2, kToExit = 3, kExitToCell = 4, kExitToEntrance = 5 };

const char* const kExitKeyword = "GO_TO_EXIT_OF_STOCK";
const char* const kEntranceKeyword = "GO_TO_ENTRANCE_OF_STOCK";

bool IsStockMoveKeyword(const CString& keyword) { return keyword == kExitKeyword || keyword == kEntranceKeyword; }

void SetRouteNames(CGotoAction& walk, int kind, const CString& n0, const CString& n1, const CString& n2,
                   const CString& n3) {
    walk.SetRouteKind(kind);
    walk.SetRouteName(0, n0);
    walk.SetRouteName(1, n1);
    walk.SetRouteName(2, n2);
    walk.SetRouteName(3, n3);
}

}  // namespace

int CGLInstructionListMan::StartStockTransfer(CGLElement* target, CMessage* instruction, float angleA, float angleB,
                                              float speedA, float speedB, int exitSide) {
    m_pStreetExitPoint = nullptr;
    m_pStreetEntrancePoint = nullptr;
    auto* next = DynamicDownCast<CGLStock>(target);
    if (!m_nEnableStreetGroup || !next) return 0;
    auto* current =
        m_strCurrentAisleStock.IsEmpty() ? nullptr : DynamicDownCast<CGLStock>(FindDeviceByName(m_strCurrentAisleStock));
    const int bank = instruction ? instruction->GetInt("Bank") : GetBank();
    const int bay = instruction ? instruction->GetInt("Bay") : GetBay();
    const int level = instruction ? instruction->GetInt("Level") : GetLevel();
    // Inside one aisle group, and out of a movable stock (whose own aisle protocol lets the worker
    // go), the cell is walked to directly.
    if (current == next && next->InSameRackGroup(m_nPrevBank, m_nPrevBay, bank, bay)) return 0;
    if (current && current->IsMovableStock()) return 0;
    const bool hasExit = current && current->GroupHasExitPoint(m_nPrevBank, m_nPrevBay);
    CObList entrances{10};
    const bool hasEntrance = !next->IsMovableStock() && next->CollectGroupEntrancePoints(bank, bay, &entrances);
    if (!hasExit && !hasEntrance) return 0;

    float px = 0, py = 0, pz = 0;
    GetWorldPosition(&px, &py, &pz);
    float sx = px, sz = pz;
    if (exitSide) next->GetCellExitPoint(int(px), int(pz), bank, bay, &sx, &sz);
    else next->GetCellEntrancePoint(int(px), int(pz), bank, bay, &sx, &sz);
    m_stockMoveWalk = StockMoveWalk{next->GetName(), exitSide, bank, bay, level, angleA, angleB, speedA, speedB};
    const int vehicle = GetForm() > 0 ? 1 : 0;
    const CString nextGroup = next->GetRackGroup(bank, bay);

    if (hasExit) {
        const CString group = current->GetRackGroup(m_nPrevBank, m_nPrevBay);
        float ex = px, ez = pz;
        CGLElement* entrance = nullptr;
        CGLElement* exit = hasEntrance ? current->ChooseExitTowards(next->GetName(), group, px, pz, sx, sz,
                                                                    m_fAvoidanceLength, vehicle, &ex, &ez, &entrances,
                                                                    &entrance)
                                       : nullptr;
        if (!exit) {
            entrance = nullptr;
            exit = current->ChooseExitPoint(group, px, pz, sx, sz, m_fAvoidanceLength, vehicle, &ex, &ez);
        }
        if (exit) {
            m_strEntrancePointName = entrance ? nextGroup : CString();
            GoToStockExit(group, ex, ez);
            m_pStreetExitPoint = exit;
            m_pStreetEntrancePoint = entrance;
            return 1;
        }
        // No exit any walk reaches: the group is left like any other place.
        if (!hasEntrance) return 0;
    }
    float nx = px, nz = pz;
    CGLElement* entrance =
        next->ChooseEntrancePoint(nextGroup, px, pz, sx, sz, m_fAvoidanceLength, vehicle, &nx, &nz);
    if (!entrance) return 0;
    GoToStockEntrance(nextGroup, next->GetName(), nx, nz);
    m_pStreetEntrancePoint = entrance;
    return 1;
}

void CGLInstructionListMan::GoToStockExit(const CString& exitGroup, float x, float z) {
    if (!IsStockMoveKeyword(m_strCommand)) m_strSavedKeyword = m_strCommand;
    m_strCommand = kExitKeyword;
    m_strExitGroupName = exitGroup;
    m_nWalkPhase = kToExit;
    SetRouteNames(m_gotoAction, kToExit, m_strCurrentAisleStock, exitGroup, CString(), CString());
    PlanWalkTo(x, z);
    SetMoveContext(x, GetY(), z);
    m_nState = kWalkingState;
}

int CGLInstructionListMan::OnStockExitReached() {
    if (CGLElement* exit = m_pStreetExitPoint) {
        int full = 0, occupied = 0;
        exit->ReleaseAccess(this, m_strExitGroupName, &full, &occupied);
    }
    m_pStreetExitPoint = nullptr;
    m_strCommand = m_strSavedKeyword;
    const CString left = m_strCurrentAisleStock;
    CGLElement* next = FindDeviceByName(m_stockMoveWalk.stock);
    if (CGLElement* entrance = m_pStreetEntrancePoint) {
        float x = 0, y = 0, z = 0;
        entrance->GetCenterPosition(&x, &y, &z);
        // From the exit straight on to the entrance: the route may use both groups' parts.
        m_nWalkPhase = kExitToEntrance;
        SetRouteNames(m_gotoAction, kExitToEntrance, left, m_strExitGroupName, m_stockMoveWalk.stock,
                      m_strEntrancePointName);
        GoToStockEntrance(m_strEntrancePointName, m_stockMoveWalk.stock, x, z);
        m_pStreetEntrancePoint = entrance;
        return 1;
    }
    m_strSavedKeyword.Empty();
    m_nWalkPhase = kExitToCell;
    if (next && next->IsMovableStock()) {
        // The movable stock opens the aisle when the worker arrives in front of it.
        CMessage location;
        location.SetInt("Bank", m_stockMoveWalk.bank);
        location.SetInt("Bay", m_stockMoveWalk.bay);
        location.SetInt("Level", m_stockMoveWalk.level);
        SetTargetFromStockCell(next, &location, m_stockMoveWalk.side);
        SetArmMotion(m_stockMoveWalk.angleA, m_stockMoveWalk.angleB, m_stockMoveWalk.speedA, m_stockMoveWalk.speedB);
        m_strCurrentAisleStock.Empty();
        WalkInMovableStock(m_stockMoveWalk.stock, m_stockMoveWalk.bank, m_stockMoveWalk.bay);
        m_nState = kWalkingState;
        m_nQueueKind = m_stockMoveWalk.side;
        return 1;
    }
    StartStockCellWalk(kExitToCell, CString(), CString(), CString(), CString());
    return 1;
}

int CGLInstructionListMan::OnStockEntranceReached(float remaining) {
    const auto writeLine = [&](CString& line) {
        if (line.IsEmpty()) return;
        line += "," + m_strCurrentAisleStock + "," + m_strEntrancePointName + "," + m_gotoAction.GetRouteName(1);
        if (m_pDocument)
            m_pDocument->LogElementEventAt(EVENT_LEVEL_INFO, EVENT_MAN_CMD, this, line,
                                           double(m_fLastStepTime - remaining));
        line.Empty();
    };
    writeLine(m_strEntranceLog);
    if (CGLElement* entrance = m_pStreetEntrancePoint) {
        int full = 0, managed = 0;
        if (!entrance->ReserveAccess(this, m_strEntrancePointName, &full, &managed, m_nLockMode, 0)) return 0;
    }
    writeLine(m_strEntranceLog2);
    m_strCommand = m_strSavedKeyword;
    m_strSavedKeyword.Empty();
    m_pStreetEntrancePoint = nullptr;
    m_nWalkPhase = kEntranceToCell;
    StartStockCellWalk(kEntranceToCell, CString(), CString(), m_stockMoveWalk.stock, m_strEntrancePointName);
    return 1;
}

void CGLInstructionListMan::StartStockCellWalk(int routeKind, const CString& names0, const CString& names1,
                                               const CString& names2, const CString& names3) {
    auto* stock = DynamicDownCast<CGLStock>(FindDeviceByName(m_stockMoveWalk.stock));
    CMessage location;
    location.SetInt("Bank", m_stockMoveWalk.bank);
    location.SetInt("Bay", m_stockMoveWalk.bay);
    location.SetInt("Level", m_stockMoveWalk.level);
    SetTargetFromStockCell(stock, &location, m_stockMoveWalk.side);
    SetArmMotion(m_stockMoveWalk.angleA, m_stockMoveWalk.angleB, m_stockMoveWalk.speedA, m_stockMoveWalk.speedB);
    float px = 0, py = 0, pz = 0;
    GetWorldPosition(&px, &py, &pz);
    float sx = px, sz = pz;
    if (stock) {
        if (m_stockMoveWalk.side) stock->GetCellExitPoint(int(px), int(pz), m_stockMoveWalk.bank, m_stockMoveWalk.bay,
                                                          &sx, &sz);
        else stock->GetCellEntrancePoint(int(px), int(pz), m_stockMoveWalk.bank, m_stockMoveWalk.bay, &sx, &sz);
    }
    SetRouteNames(m_gotoAction, routeKind, names0, names1, names2, names3);
    PlanWalkTo(sx, sz);
    // The worker is now in the target's aisle group when it came in through an entrance, or when
    // the target has entrances of its own; otherwise in no stock.
    const bool usesPoints = stock && stock->GroupHasReadyRack(m_stockMoveWalk.bank, m_stockMoveWalk.bay);
    m_strCurrentAisleStock = routeKind == kEntranceToCell || usesPoints ? m_stockMoveWalk.stock : CString();
    m_strCurrentStockName = m_strCurrentAisleStock;
    m_nState = kWalkingState;
    m_nQueueKind = m_stockMoveWalk.side;
}
