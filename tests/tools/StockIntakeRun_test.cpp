// A stock of one rack fed by a conveyor: a pallet source every 30 s, a 2 m conveyor at 0.5 m/s and
// a rack of 4 bays x 2 levels. Each pallet is stored the moment the conveyor hands it over, in
// cell order, until the rack is full; then the next pallet waits at the conveyor's end. Checked in
// the program itself and through korvex-run.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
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
#include "tools/StockFeedModel.h"

namespace {

void BuildModel(CKorvexDoc& doc) {
    const StockFeed feed = AddStockFeed(doc);
    CGLStock* stock = feed.stock;
    auto* rack = new CGLRack;
    rack->SetDeviceNameEx("RACK_00004", FALSE);
    rack->SetElementNumberOnly(4);
    doc.AddElement(rack, TRUE);
    ASSERT_EQ(stock->AddMember(rack), 1);
    rack->SetBayCount(4);
    rack->SetLevelCount(2);
    rack->ApplyProperties();
    ConnectElements(feed.conveyor, stock, 0, 0, 0);
    doc.SetRunningNumber(4);
}

// The cells of the rack in cell order with the names of their loads.
std::vector<std::pair<std::pair<int, int>, CString>> Stored(CGLRack* rack) {
    std::vector<std::pair<std::pair<int, int>, CString>> out;
    for (int level = 1; level <= 2; ++level)
        for (int bay = 1; bay <= 4; ++bay)
            if (CObList* list = rack->GetCellList(bay, level))
                for (CObject* o : *list) out.push_back({{bay, level}, static_cast<CGLElement*>(o)->GetName()});
    return out;
}

} // namespace

TEST(StockIntakeRun, PalletsAreStoredInCellOrderWhenTheConveyorHandsThemOver) {
    ScratchDir dir;
    CHeadlessUiHost ui;
    ui.SetKeyHeld(UiKey::Control, true);
    ScopedUiHost scoped(ui);
    {
        CKorvexDoc doc;
        BuildModel(doc);
        ASSERT_TRUE(fw::WriteFileBytes(dir.file("intake.emu"), doc.SaveToBytes()));
        auto* rack = DynamicDownCast<CGLRack>(doc.FindElementByName("RACK_00004"));
        ASSERT_NE(rack, nullptr);
        doc.OnFixedInterval();
        doc.SetFixedStep(0.0625);
        doc.OnStartStop();
        std::map<std::string, double> storedAt;
        const double step = 0.0625;
        for (int i = 1; i <= int(300.0 / step); ++i) {
            doc.Tick(0.0);
            for (const auto& [cell, name] : Stored(rack))
                storedAt.emplace(name.str(), double(i) * step);
        }
        doc.OnStartStop();
        std::vector<double> times;
        for (const auto& [cell, name] : Stored(rack)) times.push_back(storedAt[name.str()]);
        std::vector<double> expected;
        for (int k = 0; k < 8; ++k) expected.push_back(34.0 + 30.0 * k);
        EXPECT_EQ(times, expected);
        doc.OnCloseDocument();
    }

    int status = 0;
    const std::string out = RunHostProgram(
        dir, dir.file("intake.emu") + " --seconds 300 --step 0.0625 --quiet --save " + dir.file("after.emu"), status);
    ASSERT_EQ(status, 0) << out;
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(fw::ReadFileBytes(dir.file("after.emu"), bytes));
    CKorvexDoc after;
    ASSERT_TRUE(after.LoadFromBytes(bytes));
    auto* rack = DynamicDownCast<CGLRack>(after.FindElementByName("RACK_00004"));
    ASSERT_NE(rack, nullptr);
    const auto stored = Stored(rack);
    ASSERT_EQ(stored.size(), 8u);
    for (size_t k = 0; k < 8; ++k)
        EXPECT_EQ(stored[k].first, (std::pair<int, int>{int(k % 4) + 1, int(k / 4) + 1})) << k;
    // The ninth pallet waits on the conveyor.
    CGLElement* conveyor = after.FindElementByName("CONVEYER_00002");
    ASSERT_NE(conveyor, nullptr);
    EXPECT_EQ(conveyor->GetChildList()->GetCount(), 1);
    after.OnCloseDocument();
}
