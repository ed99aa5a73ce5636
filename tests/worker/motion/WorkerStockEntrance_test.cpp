// The worker's walks into a stock: again to the entrance after a refused admission, and to the
// end of a movable stock's aisle from which it approaches the stock.
#include <gtest/gtest.h>

#include "devices/loads/boxes/GLBox.h"
#include "devices/storage/stocks/GLMovableStock.h"
#include "devices/storage/racks/GLRack.h"
#include "worker/GLInstructionListMan.h"
#include "worker/WorkerTestSupport.h"

namespace {

class StockEntranceTest : public WorkerRunFixture {
protected:
    // Six single racks of cell width 1.0 with an aisle of 2.5, banks numbered from 10.
    CGLMovableStock* AddMovable(const char* name) {
        auto* stock = new CGLMovableStock(0, 0, 0, name, ++number, &doc);
        stock->SetRackCount(6.0f);
        stock->SetRackCellWidth(1.0f);
        stock->SetRackSeparation(2.5f);
        stock->SetPair(0);
        stock->SetBankStartNumber(10);
        stock->ApplyProperties();
        doc.AddElement(stock, TRUE);
        return stock;
    }
    static void ExpectTarget(CGLInstructionListMan* w, float x, float z) {
        EXPECT_NEAR(w->GetGotoAction().GetTargetX(), x, 1e-4);
        EXPECT_NEAR(w->GetGotoAction().GetTargetZ(), z, 1e-4);
    }
};

TEST_F(StockEntranceTest, AMovableStockIsApproachedFromTheNearerEndOfTheAisle) {
    CGLMovableStock* stock = AddMovable("MS");
    int nearFlag = 0, farFlag = 0;
    float nx = 0, nz = 0, fx = 0, fz = 0;
    stock->GetAisleEntrances(12, &nearFlag, &nx, &nz, &farFlag, &fx, &fz);
    ASSERT_FALSE(nx == fx && nz == fz);
    struct Case {
        const char* name;
        float x, z;  // the worker, just outside one end
        int side;
        float tx, tz;
    };
    // Each worker stands a little beyond one end, on the line through both ends.
    const float ux = (fx - nx) * 0.25f, uz = (fz - nz) * 0.25f;
    const Case cases[] = {
        {"WN", nx - ux, nz - uz, 0, nx, nz},
        {"WF", fx + ux, fz + uz, 1, fx, fz},
    };
    CGLBox target;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* w = AddWorker(c.name, c.x, c.z);
        w->SetBankBayLevel(12, 2, 1);
        w->m_strMovableStockName = "MS";
        w->StartMovableStockWalk(&target, 1, nullptr);
        EXPECT_EQ(w->m_nApproachSide, c.side);
        EXPECT_EQ(w->m_nState, 2);
        EXPECT_EQ(w->m_bFirstWalk, 1);
        EXPECT_EQ(w->m_bSecondWalk, 1);
        EXPECT_EQ(w->m_strTargetName, "MS");
        EXPECT_TRUE(w->m_strMovableStockName.IsEmpty());
        EXPECT_EQ(w->m_stockApproach.target, &target);
        EXPECT_EQ(w->m_stockApproach.mode, 1);
        ExpectTarget(w, c.tx, c.tz);
    }
}

TEST_F(StockEntranceTest, AWalkToAStockNoElementHasStartsNothing) {
    auto* w = AddWorker();
    w->m_strMovableStockName = "NO_SUCH_STOCK";
    w->StartMovableStockWalk(nullptr, 0, nullptr);
    EXPECT_EQ(w->m_nState, 0);
    EXPECT_EQ(w->m_bFirstWalk, 0);
    EXPECT_TRUE(w->m_strMovableStockName.IsEmpty());
}

TEST_F(StockEntranceTest, ARefusedEntranceIsWalkedToAgainUnderTheEntranceKeyword) {
    auto* rack = new CGLRack;
    rack->SetDeviceNameEx("R1", FALSE);
    rack->SetDocument(&doc);
    rack->SetStreetGroupText("G");
    doc.AddElement(rack, TRUE);
    CGLBox* cell = AddLoad<CGLBox>("CELL");
    cell->SetParent(rack);
    cell->SetXZ(4.0f, -3.0f);

    auto* w = AddWorker();
    w->m_strCommand = "PICKUP";
    w->m_strCurrentStockName = "STOCK_00001";
    w->m_bFirstWalk = 1;
    // Without a location element the worker only walks on.
    EXPECT_EQ(w->RetryStockEntranceWalk(), 1);
    EXPECT_EQ(w->m_nState, 2);
    EXPECT_EQ(w->m_bFirstWalk, 0);
    EXPECT_EQ(w->m_strCommand, "PICKUP");

    w->m_pStockLocationElement = cell;
    w->m_nState = 0;
    EXPECT_EQ(w->RetryStockEntranceWalk(), 1);
    EXPECT_EQ(w->m_nState, 2);
    EXPECT_EQ(w->m_strCommand, "GO_TO_ENTRANCE_OF_STOCK");
    EXPECT_EQ(w->m_strSavedKeyword, "PICKUP");
    EXPECT_EQ(w->m_strEntrancePointName, "G");
    EXPECT_EQ(w->m_nWalkPhase, 1);
    EXPECT_EQ(w->m_stockMoveWalk.stock, "STOCK_00001");
    ExpectTarget(w, 4.0f, -3.0f);
    // A second retry keeps the real keyword saved.
    w->RetryStockEntranceWalk();
    EXPECT_EQ(w->m_strSavedKeyword, "PICKUP");

    // A deleted location element is forgotten.
    w->RemoveReference(cell);
    EXPECT_EQ(w->m_pStockLocationElement, nullptr);
}

}  // namespace
