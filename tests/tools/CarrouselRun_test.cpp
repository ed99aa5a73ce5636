// A stock holding a carrousel, fed by a conveyor: a pallet source every 30 s, a 2 m conveyor at
// 0.5 m/s, and a carrousel 5 m wide with 16 spans of two 1 m cells. The first pallet reaches the
// stock at 34 s for bay 1, level 1; the carrousel refuses it while stratum 1 turns span 1 back to
// the in-arrow, the conveyor keeps offering it, and it is stored once the span has arrived. The
// turning time is logged as utilisation after each rate interval. Checked in the program itself
// and through korvex-run.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "common/HostProgram.h"
#include "common/ScratchDir.h"
#include "core/ConnectElements.h"
#include "core/doc/KorvexDoc.h"
#include "devices/conveyors/straight/GLConveyer.h"
#include "devices/loads/sources/GLPalletSource.h"
#include "devices/storage/stores/GLCarrousel.h"
#include "devices/storage/GLEditLocationArrow.h"
#include "devices/storage/stocks/GLStock.h"
#include "fw/Archive.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"
#include "tools/StockFeedModel.h"

namespace {

void BuildModel(CKorvexDoc& doc) {
    const StockFeed feed = AddStockFeed(doc);
    CGLStock* stock = feed.stock;
    doc.SetRunningNumber(4);
    auto* carrousel = new CGLCarrousel(0.0f, 0.0f, 0.0f, "ROTATE_RACK_00004", 4, &doc, stock);
    doc.AddElement(carrousel, TRUE);
    ASSERT_EQ(stock->AddMember(carrousel), 1);
    carrousel->SetWidth(5.0f);
    carrousel->SetCellLength(1.0f), carrousel->SetCellHeight(1.0f), carrousel->SetCellWidth(1.0f);
    carrousel->SetRackBarDiameter(0.05f);
    carrousel->SetSpanCount(16), carrousel->SetSpanCellCount(2), carrousel->SetSpanPartition(0.1f);
    carrousel->ApplyProperties();
    carrousel->BuildStrata();
    ConnectElements(feed.conveyor, stock, 0, 0, 0);
}

} // namespace

TEST(CarrouselRun, TheFirstPalletWaitsForItsSpanToTurnToTheInArrow) {
    ScratchDir dir;
    CHeadlessUiHost ui;
    ui.SetKeyHeld(UiKey::Control, true);
    ScopedUiHost scoped(ui);
    {
        CKorvexDoc doc;
        BuildModel(doc);
        ASSERT_TRUE(fw::WriteFileBytes(dir.file("carrousel.emu"), doc.SaveToBytes()));
        auto* carrousel = DynamicDownCast<CGLCarrousel>(doc.FindElementByName("ROTATE_RACK_00004"));
        ASSERT_NE(carrousel, nullptr);
        doc.OnFixedInterval();
        doc.SetFixedStep(0.0625);
        doc.OnStartStop();
        const double step = 0.0625;
        double turnedAt = 0.0, storedAt = 0.0;
        float planned = 0.0f;
        for (int i = 1; i <= int(60.0 / step) && storedAt == 0.0; ++i) {
            doc.Tick(0.0);
            if (turnedAt == 0.0 && carrousel->GetStratumState(1) != 0) {
                turnedAt = double(i) * step;
                EXPECT_EQ(carrousel->GetStratumState(1), 2);  // backward
                planned = float(carrousel->GetStratumMotion(1)->m_dTarget);
            }
            if (CObList* cell = carrousel->GetCellList(1, 1))
                if (!cell->IsEmpty()) storedAt = double(i) * step;
        }
        doc.OnStartStop();
        EXPECT_NEAR(turnedAt, 34.0, 1e-9);
        EXPECT_NEAR(planned, 2.35619f, 1e-4f);
        EXPECT_NEAR(storedAt - turnedAt, 6.75, step + 1e-9);
        // The span stands at the in-arrow.
        EXPECT_NEAR(carrousel->GetSpanPosition(1, 1), carrousel->GetInArrow(1)->GetArrowValue1(), 0.01f);
        doc.OnCloseDocument();
    }

    int status = 0;
    const std::string out = RunHostProgram(
        dir, dir.file("carrousel.emu") + " --seconds 1250 --step 0.0625 --save " + dir.file("after.emu"), status);
    ASSERT_EQ(status, 0) << out;
    // One utilisation line each 600 s.
    std::vector<std::string> rates;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);)
        if (line.find("OPERATION_RATE,ROTATE_RACK_00004, Rate = ") != std::string::npos) rates.push_back(line);
    ASSERT_EQ(rates.size(), 2u) << out;
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(fw::ReadFileBytes(dir.file("after.emu"), bytes));
    CKorvexDoc after;
    ASSERT_TRUE(after.LoadFromBytes(bytes));
    auto* carrousel = DynamicDownCast<CGLCarrousel>(after.FindElementByName("ROTATE_RACK_00004"));
    ASSERT_NE(carrousel, nullptr);
    // Forty-one pallets in 1250 s, every one stored.
    EXPECT_EQ(carrousel->GetStoredLoads().GetCount(), 41);
    after.OnCloseDocument();
}
