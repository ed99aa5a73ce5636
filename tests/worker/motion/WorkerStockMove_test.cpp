// The worker's moves between stocks: a walk inside one aisle group goes straight to the cell; from
// a group with an exit to a group with an entrance the worker walks to the exit, on to the entrance
// (which may hold it back) and then to the cell, the real keyword hidden until then.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devices/storage/racks/GLRack.h"
#include "devices/storage/stocks/GLStock.h"
#include "devices/storage/stocks/GLStockIOpoint.h"
#include "worker/GLInstructionListMan.h"
#include "worker/WorkerTestSupport.h"

namespace {

// A stock point of the real class that notes the passes it is told of and refuses admission a
// given number of times.
class CountingPoint : public CGLStockIOpoint {
public:
    using CGLStockIOpoint::CGLStockIOpoint;
    BOOL ReserveAccess(CGLElement* object, CString key, int* full, int* managed, int priority,
                       int reserved) override {
        ++asked;
        if (refusals > 0) {
            --refusals;
            return 0;
        }
        return CGLStockIOpoint::ReserveAccess(object, key, full, managed, priority, reserved);
    }
    void ReleaseAccess(CGLElement* object, CString key, int* full, int* occupied) override {
        ++passes;
        CGLStockIOpoint::ReleaseAccess(object, key, full, occupied);
    }
    int refusals = 0, asked = 0, passes = 0;
};

class StockMoveTest : public WorkerRunFixture {
protected:
    CGLStock* AddStock(const char* name, float x) {
        auto* stock = new CGLStock(x, 0.0f, 0.0f, name, ++number, &doc);
        doc.AddElement(stock, TRUE);
        return stock;
    }
    CGLRack* AddRack(CGLStock* stock, const char* name, int bank, const char* group) {
        auto* rack = new CGLRack;
        rack->SetDeviceNameEx(name, FALSE);
        rack->SetDocument(&doc);
        rack->SetBayCount(8);
        rack->SetLevelCount(3);
        rack->SetFirstBayNumber(1);
        rack->BuildCells();
        doc.AddElement(rack, TRUE);
        stock->AddMember(rack);
        rack->SetBank(bank);
        rack->SetStreetGroupText(group);
        return rack;
    }
    CountingPoint* AddPoint(CGLRack* rack, int type, float x, float z) {
        auto* point = new CountingPoint(0.0f, 0.0f, 0.0f, "P", 0, &doc);
        point->SetDrawable(0);
        point->SetParent(rack);
        rack->AddIOPoint(point);
        point->SetPosition(x, 0.0f, z);
        point->SetRotation(0.0f, 0.0f, 0.0f);
        point->SetIOPointType(type);
        doc.AddElement(point, TRUE);
        return point;
    }
    // The worker stands in the aisle of the stock's bank 1, bay 1, where it worked last, with the
    // keyword of a location pick-up.
    static void PutInAisle(CGLInstructionListMan* w, const char* stock) {
        w->m_strCurrentAisleStock = stock;
        w->m_nPrevBank = 1;
        w->m_nPrevBay = 1;
        w->m_strCommand = "PICKUP_LOCATION";
    }
    // Sub-steps while the keyword stays; the number of sub-steps taken, -1 when it never changed.
    static int StepWhile(CGLInstructionListMan* w, const char* keyword, int limit = 2000) {
        for (int i = 0; i < limit; ++i) {
            if (w->m_strCommand != keyword) return i;
            w->UpdateStep(0.0625f, FALSE, nullptr);
        }
        return -1;
    }
    void SetUpTwoStocks() {
        a = AddStock("SA", 0.0f);
        b = AddStock("SB", 20.0f);
        CGLRack* ra1 = AddRack(a, "RA1", 1, "G");
        AddRack(a, "RA2", 2, "G");
        AddRack(a, "RA3", 3, "K");
        CGLRack* rb = AddRack(b, "RB1", 1, "H");
        exit = AddPoint(ra1, CGLStockIOpoint::kExit, 3.0f, -2.0f);
        entrance = AddPoint(rb, CGLStockIOpoint::kEntrance, 2.0f, -2.0f);
    }
    CGLStock* a = nullptr;
    CGLStock* b = nullptr;
    CountingPoint* exit = nullptr;
    CountingPoint* entrance = nullptr;
};

TEST_F(StockMoveTest, TheCellIsWalkedToDirectlyUnlessAGroupHasToBeLeftOrEntered) {
    SetUpTwoStocks();
    auto* w = AddWorker("W1", 1.0f, 1.0f);
    struct Case {
        const char* what;
        CGLStock* target;
        int bank;
        const char* standsIn;  // the stock whose aisle the worker stands in
        int streets;
        const char* keyword;
        const char* walkText;  // the location, the rack and its group
    };
    const Case cases[] = {
        {"two cells of one group", a, 2, "SA", 1, "PICKUP_LOCATION", "2-2-1|RA2|G"},
        {"street groups off", b, 1, "SA", 0, "PICKUP_LOCATION", "1-2-1|RB1|H"},
        {"out of a group with an exit", b, 1, "SA", 1, "GO_TO_EXIT_OF_STOCK", "1-2-1|RB1|H"},
        {"another group of the same stock", a, 3, "SA", 1, "GO_TO_EXIT_OF_STOCK", "3-2-1|RA3|K"},
        {"from outside into a group with an entrance", b, 1, "", 1, "GO_TO_ENTRANCE_OF_STOCK", "1-2-1|RB1|H"},
        {"from outside into a group without points", a, 3, "", 1, "PICKUP_LOCATION", "3-2-1|RA3|K"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PutInAisle(w, c.standsIn);
        w->m_strSavedKeyword.Empty();
        w->m_nEnableStreetGroup = c.streets;
        w->m_strTargetName = c.target->GetName();
        CMessage instruction;
        w->GoToStockLocation(1, c.target, nullptr, &instruction, c.bank, 2, 1);
        EXPECT_EQ(w->m_strWalkTargetText, c.walkText);
        EXPECT_EQ(w->m_strCommand, c.keyword);
        EXPECT_EQ(w->m_nState, 2);
        const bool moving = std::string(c.keyword) != "PICKUP_LOCATION";
        EXPECT_EQ(w->m_strSavedKeyword, moving ? "PICKUP_LOCATION" : "");
        if (moving) {
            EXPECT_EQ(w->m_stockMoveWalk.stock, c.target->GetName());
        }
    }
}

TEST_F(StockMoveTest, AMoveWalksOutThroughTheExitInThroughTheEntranceAndOnToTheCell) {
    SetUpTwoStocks();
    auto* w = AddWorker("W1", 1.0f, 1.0f);
    StartRun(0.0625);
    PutInAisle(w, "SA");
    CMessage instruction;
    w->GoToStockLocation(1, b, nullptr, &instruction, 1, 4, 2);
    ASSERT_EQ(w->m_strCommand, "GO_TO_EXIT_OF_STOCK");
    EXPECT_EQ(w->m_pStreetExitPoint, exit);
    EXPECT_EQ(w->m_pStreetEntrancePoint, entrance);
    EXPECT_EQ(w->GetGotoAction().GetRouteKind(), 3);
    EXPECT_EQ(w->GetGotoAction().GetRouteName(0), "SA");
    EXPECT_EQ(w->GetGotoAction().GetRouteName(1), "G");
    float ex = 0, ey = 0, ez = 0;
    exit->GetExitPosition(&ex, &ey, &ez);
    EXPECT_NEAR(w->GetGotoAction().GetTargetX(), ex, 1e-4);
    EXPECT_NEAR(w->GetGotoAction().GetTargetZ(), ez, 1e-4);

    // At the exit: the pass is told, the walk goes on to the entrance.
    ASSERT_GT(StepWhile(w, "GO_TO_EXIT_OF_STOCK"), 0);
    EXPECT_EQ(w->m_strCommand, "GO_TO_ENTRANCE_OF_STOCK");
    EXPECT_EQ(exit->passes, 1);
    EXPECT_EQ(w->m_pStreetExitPoint, nullptr);
    EXPECT_EQ(w->m_strSavedKeyword, "PICKUP_LOCATION");
    EXPECT_EQ(w->m_strCurrentAisleStock, "SB");
    EXPECT_EQ(w->GetGotoAction().GetRouteKind(), 5);
    EXPECT_EQ((std::vector<CString>{w->GetGotoAction().GetRouteName(0), w->GetGotoAction().GetRouteName(1),
                                    w->GetGotoAction().GetRouteName(2), w->GetGotoAction().GetRouteName(3)}),
              (std::vector<CString>{"SA", "G", "SB", "H"}));
    float nx = 0, ny = 0, nz = 0;
    entrance->GetCenterPosition(&nx, &ny, &nz);
    EXPECT_NEAR(w->GetGotoAction().GetTargetX(), nx, 1e-4);
    EXPECT_NEAR(w->GetGotoAction().GetTargetZ(), nz, 1e-4);

    // At the entrance: held back three times, the log line written once, then on to the cell.
    entrance->refusals = 3;
    w->m_strEntranceLog = "IN,W1";
    ASSERT_GT(StepWhile(w, "GO_TO_ENTRANCE_OF_STOCK"), 0);
    EXPECT_EQ(entrance->asked, 4);
    EXPECT_EQ(w->m_strCommand, "PICKUP_LOCATION");
    EXPECT_TRUE(w->m_strSavedKeyword.IsEmpty());
    EXPECT_EQ(w->m_pStreetEntrancePoint, nullptr);
    EXPECT_EQ(w->m_nState, 2);
    EXPECT_EQ(w->GetGotoAction().GetRouteKind(), 2);
    EXPECT_EQ(w->GetGotoAction().GetRouteName(2), "SB");
    EXPECT_EQ(w->GetGotoAction().GetRouteName(3), "H");
    EXPECT_EQ(w->m_strCurrentAisleStock, "SB");
    float sx = 0, sz = 0;
    b->GetCellExitPoint(0, 0, 1, 4, &sx, &sz);
    EXPECT_NEAR(w->GetGotoAction().GetTargetX(), sx, 1e-4);
    EXPECT_NEAR(w->GetGotoAction().GetTargetZ(), sz, 1e-4);
    EXPECT_TRUE(w->m_strEntranceLog.IsEmpty());
    std::vector<std::string> lines;
    for (const WorkerEvent& e : EventsOfKind("MAN_CMD"))
        if (e.text.rfind("IN,W1", 0) == 0) lines.push_back(e.text);
    EXPECT_EQ(lines, std::vector<std::string>{"IN,W1,SB,H,G"});
}

TEST_F(StockMoveTest, AnExitWithoutAnEntranceLeadsStraightToTheCell) {
    SetUpTwoStocks();
    CGLStock* c = AddStock("SC", -20.0f);
    AddRack(c, "RC1", 1, "M");
    auto* w = AddWorker("W1", 1.0f, 1.0f);
    StartRun(0.0625);
    PutInAisle(w, "SA");
    CMessage instruction;
    w->GoToStockLocation(0, c, nullptr, &instruction, 1, 5, 1);
    ASSERT_EQ(w->m_strCommand, "GO_TO_EXIT_OF_STOCK");
    EXPECT_EQ(w->m_pStreetEntrancePoint, nullptr);
    ASSERT_GT(StepWhile(w, "GO_TO_EXIT_OF_STOCK"), 0);
    EXPECT_EQ(w->m_strCommand, "PICKUP_LOCATION");
    EXPECT_EQ(exit->passes, 1);
    EXPECT_EQ(w->GetGotoAction().GetRouteKind(), 4);
    // A target without points: the worker is in no stock's group on the way.
    EXPECT_TRUE(w->m_strCurrentAisleStock.IsEmpty());
    float sx = 0, sz = 0;
    c->GetCellEntrancePoint(0, 0, 1, 5, &sx, &sz);
    EXPECT_NEAR(w->GetGotoAction().GetTargetX(), sx, 1e-4);
    EXPECT_NEAR(w->GetGotoAction().GetTargetZ(), sz, 1e-4);
}

}  // namespace
