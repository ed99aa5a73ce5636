#pragma once
// A document with a stock at the origin, racks of the real rack class and loads stored in their
// cells, and a route planner on floor 0 that records what each plan asks of it.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "common/ScratchDir.h"
#include "core/doc/FloorPlannerData.h"
#include "core/doc/KorvexDoc.h"
#include "devices/storage/racks/GLRack.h"
#include "devices/storage/stocks/GLStock.h"
#include "devices/storage/stocks/GLStockIOpoint.h"
#include "fw/ui/HeadlessUiHost.h"
#include "logic/jobs/GLJobManager.h"
#include "worker/motion/RoutePlanner.h"

// Plans straight routes like the planner, or none at all, and keeps the route kind and the names
// of every plan.
class RecordingPlanner : public CRoutePlanner {
public:
    struct Plan {
        int kind;
        CString names[4];
    };
    void SelectNamedParts(float, float, float, float, int selectionMode, const CString& name1, const CString& name2,
                          const CString& name3, const CString& name4, int) override {
        plans.push_back({selectionMode, {name1, name2, name3, name4}});
    }
    void PlanRoute(float startX, float startZ, float goalX, float goalZ, CGotoAction::Route& out) override {
        if (routesExist) CRoutePlanner::PlanRoute(startX, startZ, goalX, goalZ, out);
    }
    std::vector<Plan> plans;
    bool routesExist = true;
};

class StockLocationFixture : public ::testing::Test {
protected:
    void SetUp() override {
        stock = new CGLStock(0.0f, 0.0f, 0.0f, "STOCK_00001", 1, &doc);
        doc.AddElement(stock, TRUE);
        planner = new RecordingPlanner;
        ASSERT_TRUE(doc.InstallRoutePlanner(0, planner));
    }
    void TearDown() override { doc.OnCloseDocument(); }

    // A job manager linked to the stock under the port name (and named after it).
    CGLJobManager* LinkManager(const char* port) {
        auto* manager = new CGLJobManager;
        manager->SetDeviceNameEx(port, FALSE);
        doc.AddElement(manager, TRUE);
        stock->AddControlLink1(port, manager);
        return manager;
    }

    CGLRack* AddRack(const char* name, int bank, int startBay, int bays = 12, int levels = 3) {
        auto* rack = new CGLRack;
        rack->SetDeviceNameEx(name, FALSE);
        rack->SetDocument(&doc);
        rack->SetBayCount(bays);
        rack->SetLevelCount(levels);
        rack->SetFirstBayNumber(startBay);
        rack->BuildCells();
        doc.AddElement(rack, TRUE);
        stock->AddMember(rack);
        rack->SetBank(bank);
        return rack;
    }

    template <class Load>
    Load* Store(CGLRack* rack, int bay, int level, const char* barcode = "") {
        auto* load = new Load;
        load->SetDocument(&doc);
        load->SetBarcode(barcode);
        doc.AddElement(load, TRUE);
        EXPECT_EQ(PlaceInCell(rack, bay, level, load), 1);
        return load;
    }

    // Files the load last in the cell as it stands, at the cell's location.
    static int PlaceInCell(CGLRack* rack, int bay, int level, CGLElement* load) {
        load->SetBankBayLevel(rack->GetBank(), bay, level);
        return rack->PlaceLoadAt(load, bay, level, INT_MAX, INT_MAX);
    }

    // A point of the type on the rack at (x, z) of the rack's frame, facing along z.
    CGLStockIOpoint* AddPoint(CGLRack* rack, int type, float x, float z) {
        auto* point = new CGLStockIOpoint(0.0f, 0.0f, 0.0f, "P", 0, &doc);
        point->SetDrawable(0);
        point->SetParent(rack);
        rack->AddIOPoint(point);
        point->SetPosition(x, 0.0f, z);
        point->SetRotation(0.0f, 0.0f, 0.0f);
        point->SetIOPointType(type);
        doc.AddElement(point, TRUE);
        return point;
    }

    ScratchDir scratch;
    CHeadlessUiHost host;
    ScopedUiHost scope{host};
    CKorvexDoc doc;
    CGLStock* stock = nullptr;
    RecordingPlanner* planner = nullptr;
};
