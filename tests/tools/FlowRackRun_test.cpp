// A flow-rack stock fed by a conveyor: a pallet source (pallets 0.8 long) every 30 s, a 2 m
// conveyor at 0.5 m/s and one gravity flow rack, lanes 4 x 1.2 m deep. Each pallet enters a lane of
// its own when the conveyor hands it over and rolls at 0.3 m/s from the entry end (4.384) to rest
// at the exit end (0.416) 13.2267 s later. Checked in the program itself and through korvex-run.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "common/HostProgram.h"
#include "common/ScratchDir.h"
#include "core/ConnectElements.h"
#include "core/doc/KorvexDoc.h"
#include "devices/conveyors/straight/GLConveyer.h"
#include "devices/loads/sources/GLPalletSource.h"
#include "devices/storage/racks/GLFlowRack.h"
#include "devices/storage/stocks/GLStockOfFlowRack.h"
#include "fw/Archive.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"

namespace {

void BuildModel(CKorvexDoc& doc) {
    auto* source = new CGLPalletSource;
    source->SetDeviceNameEx("PALLET_SOURCE_00001", FALSE);
    source->SetElementNumberOnly(1);
    source->SetPosition(-1.0f, 0.0f, 0.0f);
    source->SetInterval(30.0f);
    source->SetPalletLength(0.8f);
    doc.AddElement(source, TRUE);
    auto* conveyor = new CGLConveyer(0.0f, 0.0f, 0.0f, "CONVEYER_00002", 2, &doc);
    conveyor->SetLength(2.0f);
    conveyor->SetSpeed(0.5f);
    doc.AddElement(conveyor, TRUE);
    ConnectElements(source, conveyor, 0, 0, 0);
    auto* stock = new CGLStockOfFlowRack(4.0f, 0.0f, 0.0f, "PALLET_FLOW_RACK_00003", 3, &doc);
    stock->SetRackDepthCount(4);
    stock->SetFlowRackMode(CGLFlowRack::kModeGravity);
    stock->SetRackCellWidth(1.2f);
    stock->SetRackBayCount(4);
    stock->SetRackLevelCount(2);
    stock->ValidateParameters();
    doc.AddElement(stock, TRUE);
    auto* rack = new CGLFlowRack(0.0f, 0.0f, 0.0f, "FLOW_RACK_00004", 4, &doc, stock);
    doc.AddElement(rack, TRUE);
    ASSERT_EQ(stock->AddMember(rack), 1);
    ConnectElements(conveyor, stock, 0, 0, 0);
    doc.SetRunningNumber(4);
}

CGLFlowRack* Rack(CKorvexDoc& doc) { return DynamicDownCast<CGLFlowRack>(doc.FindElementByName("FLOW_RACK_00004")); }

} // namespace

TEST(FlowRackRun, EachPalletEntersItsLaneWhenHandedOverAndRestsAtTheExitEnd) {
    ScratchDir dir;
    CHeadlessUiHost ui;
    ui.SetKeyHeld(UiKey::Control, true);
    ScopedUiHost scoped(ui);
    constexpr double step = 0.0625, travel = (4.384 - 0.416) / 0.3;
    {
        CKorvexDoc doc;
        BuildModel(doc);
        ASSERT_TRUE(fw::WriteFileBytes(dir.file("flow.emu"), doc.SaveToBytes()));
        CGLFlowRack* rack = Rack(doc);
        ASSERT_NE(rack, nullptr);
        ASSERT_EQ(rack->GetRackDepthCount(), 4);
        doc.OnFixedInterval();
        doc.SetFixedStep(step);
        doc.OnStartStop();
        std::map<int, double> entered, rested;  // by bay
        for (int i = 1; i <= int(130.0 / step); ++i) {
            doc.Tick(0.0);
            for (int bay = 1; bay <= 4; ++bay) {
                CObList* lane = rack->GetCellList(bay, 1);
                if (!lane || lane->IsEmpty()) continue;
                const double now = double(i) * step;
                if (!entered.count(bay)) {
                    entered[bay] = now;
                    // It came in at the entry end during this sub-step (the rack steps after the
                    // conveyor, so it may have rolled for that sub-step already).
                    EXPECT_NEAR(static_cast<CGLElement*>(lane->GetHead())->GetX(), 4.384f, 0.3f * step + 1e-5f)
                        << bay;
                }
                if (!rested.count(bay) && !(rack->GetCellFlags(bay, 1) & CGLRack::kCellFlowRack)) {
                    rested[bay] = now;
                    EXPECT_NEAR(static_cast<CGLElement*>(lane->GetHead())->GetX(), 0.416f, 1e-5f) << bay;
                }
            }
        }
        doc.OnStartStop();
        ASSERT_EQ(entered.size(), 4u);
        for (int bay = 1; bay <= 4; ++bay) {
            EXPECT_DOUBLE_EQ(entered[bay], 34.0 + 30.0 * (bay - 1)) << bay;
            if (bay < 4) {
                EXPECT_NEAR(rested[bay] - entered[bay], travel, step) << bay;
            }
        }
        doc.OnCloseDocument();
    }

    // korvex-run: after 70 s the first pallet rests and the second (in since 64 s) is 6 s on its way.
    int status = 0;
    const std::string out = RunHostProgram(
        dir, dir.file("flow.emu") + " --seconds 70 --step 0.0625 --quiet --save " + dir.file("after.emu"), status);
    ASSERT_EQ(status, 0) << out;
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(fw::ReadFileBytes(dir.file("after.emu"), bytes));
    CKorvexDoc after;
    ASSERT_TRUE(after.LoadFromBytes(bytes));
    CGLFlowRack* rack = Rack(after);
    ASSERT_NE(rack, nullptr);
    EXPECT_EQ(rack->GetFlowRackMode(), CGLFlowRack::kModeGravity);
    ASSERT_TRUE(rack->GetCellList(1, 1) && rack->GetCellList(2, 1));
    ASSERT_EQ(rack->GetCellList(1, 1)->GetCount(), 1);
    ASSERT_EQ(rack->GetCellList(2, 1)->GetCount(), 1);
    EXPECT_NEAR(static_cast<CGLElement*>(rack->GetCellList(1, 1)->GetHead())->GetX(), 0.416f, 1e-5f);
    EXPECT_NEAR(static_cast<CGLElement*>(rack->GetCellList(2, 1)->GetHead())->GetX(), 4.384f - 6.0f * 0.3f,
                0.3f * step + 1e-4f);
    after.OnCloseDocument();
}
