// The worker's walks into a stock: to the entrance of the next stock (again after a refused
// admission) and around a movable stock to the end of the aisle it approaches from.
#include "devices/storage/stocks/GLMovableStock.h"
#include "worker/GLInstructionListMan.h"

void CGLInstructionListMan::GoToStockEntrance(const CString& entranceName, const CString& nextStock, float x,
                                              float z) {
    if (m_strCommand != "GO_TO_ENTRANCE_OF_STOCK") m_strSavedKeyword = m_strCommand;
    m_strCommand = "GO_TO_ENTRANCE_OF_STOCK";
    m_strEntrancePointName = entranceName;
    // Straight on from an exit the route keeps the names of both groups (phase 5).
    if (m_nWalkPhase != 5) {
        m_nWalkPhase = 1;
        m_gotoAction.SetRouteKind(1);
        m_gotoAction.SetRouteName(0, nextStock);
        m_gotoAction.SetRouteName(1, entranceName);
        m_gotoAction.SetRouteName(2, CString());
        m_gotoAction.SetRouteName(3, CString());
    }
    PlanWalkTo(x, z);
    SetMoveContext(x, GetY(), z);
    m_nState = 2;  // walking
    m_strCurrentStockName = nextStock;
    m_strCurrentAisleStock = nextStock;
}

int CGLInstructionListMan::RetryStockEntranceWalk() {
    m_bFirstWalk = 0;
    m_nState = 2;  // walking
    if (CGLElement* element = m_pStockLocationElement) {
        const CString stockName = element->GetParent() && element->GetParent()->GetParent()
                                      ? element->GetParent()->GetParent()->GetName()
                                      : m_strCurrentStockName;
        // Once admitted, the worker goes on to the cell of its stock location.
        m_stockMoveWalk = StockMoveWalk{stockName,     m_nQueueKind,  GetBank(),     GetBay(),    GetLevel(),
                                        m_fArmTargetA, m_fArmTargetB, m_fArmSpeedA, m_fArmSpeedB};
        GoToStockEntrance(GetParentGroupName(element), stockName, element->GetX(), element->GetZ());
    }
    return 1;
}

void CGLInstructionListMan::StartMovableStockWalk(CGLElement* target, int mode, CPickingPatternInfo* pattern) {
    auto* stock = DynamicDownCast<CGLMovableStock>(FindDeviceByName(m_strMovableStockName));
    if (!stock) {
        m_strMovableStockName.Empty();
        return;
    }
    float x = 0.0f, z = 0.0f;
    int side = 0;
    stock->GetApproachPoint(this, GetBank(), &x, &z, &side);
    float preparedX = x, preparedZ = z;
    stock->PutToLocation(x, z, GetBank(), GetBay(), &preparedX, &preparedZ);
    m_nApproachSide = side;
    m_bFirstWalk = 1;
    m_bSecondWalk = 1;
    PlanWalkTo(x, z);
    m_strTargetName = stock->GetName();
    m_stockApproach = StockApproach{target, mode, pattern};
    SetMoveContext(x, GetY(), z);
    m_nState = 2;  // walking
    m_strMovableStockName.Empty();
}
