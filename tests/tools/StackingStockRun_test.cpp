// A floor-stacking stock fed by a conveyor: a pallet source every 30 s, a 2 m conveyor at 0.5 m/s
// and a stock of one area of 4 bays (first pallet alone in front, stacks of 2, 4 stacks deep).
// Each pallet is stored the moment the conveyor hands it over, into the bay that holds the fewest
// pallets. Checked in the program itself and through korvex-run.
#include <gtest/gtest.h>

#include <algorithm>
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
#include "devices/storage/stocks/GLDandumiStock.h"
#include "devices/storage/racks/GLDandumiVirtualRack.h"
#include "fw/Archive.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"

namespace {

// Numbers 1 to 4 are given by hand and match the digits in the names, which the test later uses to
// find the area. ASSERT_EQ returns from the function it stands in, so this helper has to return
// void.
void BuildModel(CKorvexDoc& doc) {
    auto* source = new CGLPalletSource;
    source->SetDeviceNameEx("PALLET_SOURCE_00001", FALSE);
    source->SetElementNumberOnly(1);
    source->SetPosition(-1.0f, 0.0f, 0.0f);
    source->SetInterval(30.0f);
    doc.AddElement(source, TRUE);
    auto* conveyor = new CGLConveyer(0.0f, 0.0f, 0.0f, "CONVEYER_00002", 2, &doc);
    conveyor->SetLength(2.0f);
    conveyor->SetSpeed(0.5f);
    doc.AddElement(conveyor, TRUE);
    ConnectElements(source, conveyor, 0, 0, 0);
    auto* stock = new CGLDandumiStock(4.0f, 0.0f, 0.0f, "DANDUMI_STOCK_00003", 3, &doc);
    doc.AddElement(stock, TRUE);
    stock->SetFrontOfLocation(1);
    // The area gets its stock in the constructor and is still added to the document and to the
    // stock's members before its bays, stack height and depth are set. BuildCells comes after
    // those three settings, as the cells are built from them.
    auto* area = new CGLDandumiVirtualRack(0.0f, 0.0f, 0.0f, "DANDUMI_VIRTUAL_RACK_00004", 4, &doc, stock);
    doc.AddElement(area, TRUE);
    ASSERT_EQ(stock->AddMember(area), 1);
    area->SetBayCount(4);
    area->SetDefaultLevelMax(2);
    area->SetDepth(4);
    area->BuildCells();
    ConnectElements(conveyor, stock, 0, 0, 0);
    // The highest element number handed out above.
    doc.SetRunningNumber(4);
}

// The pallets of the area bay by bay.
std::vector<std::pair<int, CString>> Stored(CGLDandumiVirtualRack* area) {
    // Only level 1 is asked for, although pallets stand two high: the list of a bay at level 1
    // holds its stacked pallets too, which is how a count of 5 can come out for one bay. A bay
    // without a list adds nothing.
    std::vector<std::pair<int, CString>> out;
    for (int bay = 1; bay <= 4; ++bay)
        if (CObList* list = area->GetCellList(bay, 1))
            for (CObject* o : *list) out.push_back({bay, static_cast<CGLElement*>(o)->GetName()});
    return out;
}

std::vector<int> CountsPerBay(CGLDandumiVirtualRack* area) {
    std::vector<int> counts(4, 0);
    // Bays count from 1 and the vector from 0, so bay 4 goes to index 3.
    for (const auto& [bay, name] : Stored(area)) ++counts[size_t(bay - 1)];
    return counts;
}

} // namespace

TEST(StackingStockRun, PalletsAreStoredIntoTheBayWithFewestPalletsAsTheyArrive) {
    ScratchDir dir;
    CHeadlessUiHost ui;
    ui.SetKeyHeld(UiKey::Control, true);
    ScopedUiHost scoped(ui);
    {
        CKorvexDoc doc;
        BuildModel(doc);
        // Saved before the start, so that korvex-run below begins with the same empty stock as the
        // run in this block.
        ASSERT_TRUE(fw::WriteFileBytes(dir.file("stacking.emu"), doc.SaveToBytes()));
        auto* area = DynamicDownCast<CGLDandumiVirtualRack>(doc.FindElementByName("DANDUMI_VIRTUAL_RACK_00004"));
        ASSERT_NE(area, nullptr);
        doc.OnFixedInterval();
        doc.SetFixedStep(0.0625);
        doc.OnStartStop();
        // Name -> (time stored, bay).
        std::map<std::string, std::pair<double, int>> storedAt;
        const double step = 0.0625;
        // 600 / 0.0625 gives 9600 ticks. Tick gets 0.0 because the fixed step moves the time, and
        // tick i ends at i * 0.0625 s.
        for (int i = 1; i <= int(600.0 / step); ++i) {
            doc.Tick(0.0);
            // Every tick lists all stored pallets again, but emplace leaves an existing key alone,
            // so each name keeps the time and bay of its first sighting.
            for (const auto& [bay, name] : Stored(area)) storedAt.emplace(name.str(), std::make_pair(double(i) * step, bay));
        }
        doc.OnStartStop();
        std::vector<std::pair<double, int>> order;
        for (const auto& [name, when] : storedAt) order.push_back(when);
        // The map is ordered by name; sorting the pairs puts them in order of time.
        std::sort(order.begin(), order.end());
        // The first pallet leaves the source at 30 s and rides 2 m at 0.5 m/s, so it is stored at
        // 34 s. The last one within 600 s is k = 18, at 34 + 540 = 574 s, which makes 19.
        ASSERT_EQ(order.size(), 19u);
        for (size_t k = 0; k < order.size(); ++k) {
            // A step of 1/16 s is exact in binary, so the times can be compared without a
            // tolerance of their own.
            EXPECT_DOUBLE_EQ(order[k].first, 34.0 + 30.0 * double(k)) << k;
            // Among equally filled bays the lowest number wins, so the pallets go round 1, 2, 3,
            // 4, 1 and so on. Nineteen pallets are four full rounds and three more, hence 5, 5, 5,
            // 4 below.
            EXPECT_EQ(order[k].second, int(k % 4) + 1) << k;
        }
        EXPECT_EQ(CountsPerBay(area), (std::vector<int>{5, 5, 5, 4}));
        doc.OnCloseDocument();
    }

    int status = 0;
    const std::string out = RunHostProgram(
        dir, dir.file("stacking.emu") + " --seconds 600 --step 0.0625 --quiet --save " + dir.file("after.emu"), status);
    ASSERT_EQ(status, 0) << out;
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(fw::ReadFileBytes(dir.file("after.emu"), bytes));
    CKorvexDoc after;
    ASSERT_TRUE(after.LoadFromBytes(bytes));
    auto* area = DynamicDownCast<CGLDandumiVirtualRack>(after.FindElementByName("DANDUMI_VIRTUAL_RACK_00004"));
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(CountsPerBay(area), (std::vector<int>{5, 5, 5, 4}));
    // Depth and stack height were set only in BuildModel, so here they must have come through two
    // saves and loads.
    EXPECT_EQ(area->GetDepth(), 4);
    EXPECT_EQ(area->GetLevelMax(1), 2);
    after.OnCloseDocument();
}
