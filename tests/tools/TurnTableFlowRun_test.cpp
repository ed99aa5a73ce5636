// korvex-run on the turn-table example: a pallet every 12 s is drawn onto the table, turned, handed
// to the sink 7 s after it arrived, and the table is back before the next pallet.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/ExampleModel.h"
#include "common/HostProgram.h"
#include "common/ScratchDir.h"
#include "common/TurnTableFlowModel.h"
#include "core/doc/KorvexDoc.h"
#include "devices/conveyors/turns/GLTurnTable.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"

TEST(TurnTableFlowRun, TheExampleIsTheModelBuiltInCode) {
    ExpectExampleIsModel("turn-table-flow.emu", TurnTableFlowModelBytes());
}

TEST(TurnTableFlowRun, EveryPalletIsTurnedAndHandedOnInSevenSeconds) {
    ScratchDir dir;
    int status = -1;
    const std::string out =
        RunHostProgram(dir, ExampleModelPath("turn-table-flow.emu") + " --step 0.0625 --seconds 600", status);
    ASSERT_EQ(status, 0) << out;
    // The log shows whole seconds: arrivals at 12n + 0.0625 and 12n + 7.0.
    std::vector<int> onTable, atSink;
    for (int n = 1; n <= 49; ++n) {
        onTable.push_back(12 * n);
        atSink.push_back(12 * n + 7);
    }
    EXPECT_EQ(DeviceArrivalSeconds(out, "TURNTABLE_00002"), onTable) << out;
    EXPECT_EQ(DeviceArrivalSeconds(out, "PART_SINK_00003"), atSink) << out;
    EXPECT_NE(out.find("49 loads made, 49 reached a sink"), std::string::npos) << out;
}

TEST(TurnTableFlowRun, TheTableIsIdleAgainElevenSecondsAfterEachPallet) {
    ScratchDir dir;
    CHeadlessUiHost host;
    ScopedUiHost scoped(host);
    CKorvexDoc doc;
    ASSERT_TRUE(doc.LoadFromBytes(TurnTableFlowModelBytes()));
    auto* table = dynamic_cast<CGLTurnTable*>(doc.FindElementByName("TURNTABLE_00002"));
    ASSERT_NE(table, nullptr);
    doc.OnFixedInterval();
    doc.SetFixedStep(0.0625);
    doc.OnStartStop();
    // State at the end of each sub-step, for the first three pallets.
    std::vector<int> state;
    for (int i = 1; i <= 48 * 16; ++i) {
        doc.Tick(0.0);
        state.push_back(table->GetTurnState());
    }
    auto at = [&](double seconds) { return state[size_t(seconds * 16.0 + 0.5) - 1]; };
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(at(12.0 * n), 0);
        EXPECT_EQ(at(12.0 * n + 0.0625), 1);  // drawn on in the sub-step it arrived
        EXPECT_EQ(at(12.0 * n + 6.9375), 4);
        EXPECT_EQ(at(12.0 * n + 7.0), 5);     // handed on, turning back
        EXPECT_EQ(at(12.0 * n + 10.9375), 5);
        EXPECT_EQ(at(12.0 * n + 11.0), 0);
    }
    doc.OnCloseDocument();
}
