// A plain stock of one rack (2 bays x 2 levels) fed by a pallet source every 10 s over a 4 m
// conveyor: by 58 s four pallets fill the four cells, each knowing its cell, and the fifth waits at
// the conveyor's end. A job manager on the stock's store port hears of every stored pallet once,
// with its cell's location. Checked through the document's tick and through korvex-run.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "common/HostProgram.h"
#include "common/ScratchDir.h"
#include "core/ConnectElements.h"
#include "core/doc/KorvexDoc.h"
#include "devices/conveyors/straight/GLConveyer.h"
#include "devices/loads/sources/GLPalletSource.h"
#include "devices/storage/racks/GLRack.h"
#include "devices/storage/stocks/GLStock.h"
#include "fw/Archive.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"
#include "logic/jobs/GLJobManager.h"
#include "logic/jobs/JobInfo.h"

namespace {

constexpr const char* kStorePort = "JobRequestConnect2";

CGLStock* BuildModel(CKorvexDoc& doc) {
    auto* source = new CGLPalletSource;
    source->SetDeviceNameEx("PALLET_SOURCE_00001", FALSE);
    source->SetElementNumberOnly(1);
    source->SetPosition(-1.0f, 0.0f, 0.0f);
    source->SetInterval(10.0f);
    doc.AddElement(source, TRUE);
    auto* conveyor = new CGLConveyer(0.0f, 0.0f, 0.0f, "CONVEYER_00002", 2, &doc);
    conveyor->SetLength(4.0f);
    doc.AddElement(conveyor, TRUE);
    ConnectElements(source, conveyor, 0, 0, 0);
    auto* stock = new CGLStock(6.0f, 0.0f, 0.0f, "STOCK_00003", 3, &doc);
    doc.AddElement(stock, TRUE);
    auto* rack = new CGLRack;
    rack->SetDeviceNameEx("RACK_00004", FALSE);
    rack->SetElementNumberOnly(4);
    doc.AddElement(rack, TRUE);
    EXPECT_EQ(stock->AddMember(rack), 1);
    rack->SetBayCount(2);
    rack->SetLevelCount(2);
    rack->ApplyProperties();
    ConnectElements(conveyor, stock, 0, 0, 0);
    doc.SetRunningNumber(4);
    return stock;
}

using Cell = std::tuple<int, int, int>;

// Every cell holds one pallet that carries its bank, bay and level; their names are collected.
void CheckStored(CKorvexDoc& doc, std::set<Cell>& cells, std::set<std::string>* names = nullptr) {
    auto* rack = DynamicDownCast<CGLRack>(doc.FindElementByName("RACK_00004"));
    ASSERT_NE(rack, nullptr);
    for (int level = 1; level <= 2; ++level)
        for (int bay = 1; bay <= 2; ++bay) {
            CObList* list = rack->GetCellList(bay, level);
            ASSERT_NE(list, nullptr);
            ASSERT_EQ(list->GetCount(), 1) << bay << "-" << level;
            auto* pallet = static_cast<CGLElement*>(list->GetHead());
            EXPECT_EQ(Cell(pallet->GetBank(), pallet->GetBay(), pallet->GetLevel()), Cell(rack->GetBank(), bay, level));
            cells.insert(Cell(rack->GetBank(), bay, level));
            if (names) names->insert(pallet->GetName().str());
        }
}

} // namespace

TEST(StockRequestRun, FourPalletsFillTheFourCellsAndTheStorePortHearsOfEachOnce) {
    ScratchDir dir;
    CHeadlessUiHost ui;
    ui.SetKeyHeld(UiKey::Control, true);
    ScopedUiHost scoped(ui);
    {
        CKorvexDoc doc;
        BuildModel(doc);
        ASSERT_TRUE(fw::WriteFileBytes(dir.file("stock.emu"), doc.SaveToBytes()));
        doc.OnCloseDocument();
    }
    {
        CKorvexDoc doc;
        CGLStock* stock = BuildModel(doc);
        auto* manager = new CGLJobManager;
        manager->SetDeviceNameEx(kStorePort, FALSE);
        doc.AddElement(manager, TRUE);
        stock->AddControlLink1(kStorePort, manager);
        doc.OnFixedInterval();
        doc.SetFixedStep(0.0625);
        doc.OnStartStop();
        for (int i = 1; i <= int(58.0 / 0.0625); ++i) doc.Tick(0.0);
        doc.OnStartStop();
        std::set<Cell> cells;
        CheckStored(doc, cells);
        ASSERT_EQ(manager->m_listJobRequests.GetCount(), 4);
        std::set<std::string> locations;
        for (CObject* o : manager->m_listJobRequests)
            locations.insert(static_cast<CJobInfo*>(o)->m_strRequestLocation.str());
        EXPECT_EQ(locations, (std::set<std::string>{"01-01-01", "01-01-02", "01-02-01", "01-02-02"}));
        doc.OnCloseDocument();
    }

    int status = 0;
    const std::string out =
        RunHostProgram(dir, dir.file("stock.emu") + " --seconds 58 --quiet --save " + dir.file("after.emu"), status);
    ASSERT_EQ(status, 0) << out;
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(fw::ReadFileBytes(dir.file("after.emu"), bytes));
    CKorvexDoc after;
    ASSERT_TRUE(after.LoadFromBytes(bytes));
    std::set<Cell> cells;
    std::set<std::string> names;
    CheckStored(after, cells, &names);
    EXPECT_EQ(cells.size(), 4u);
    // The fifth pallet waits at the conveyor's end; no pallet was lost on the way.
    CGLElement* conveyor = after.FindElementByName("CONVEYER_00002");
    ASSERT_NE(conveyor, nullptr);
    ASSERT_EQ(conveyor->GetChildList()->GetCount(), 1);
    auto* waiting = static_cast<CGLElement*>(conveyor->GetChildList()->GetHead());
    EXPECT_GT(waiting->GetX(), 3.0f);
    names.insert(waiting->GetName().str());
    EXPECT_EQ(names.size(), 5u);
    after.OnCloseDocument();
}
