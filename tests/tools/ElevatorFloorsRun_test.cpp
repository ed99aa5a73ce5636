// The elevator floors example: the example model is the model built in code; the headless host runs
// it for ten minutes (every pallet carried from floor 1 to floor 2 and on to the sink, the operation
// rate logged at the end), and a run in process shows the elevator's states sub-step by sub-step.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "common/ElevatorFloorsModel.h"
#include "common/ExampleModel.h"
#include "common/HostProgram.h"
#include "common/ScratchDir.h"
#include "common/SourceRunModel.h"
#include "core/doc/KorvexDoc.h"
#include "devices/lifting/GLElevator2.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"

TEST(ElevatorFloorsRun, TheExampleIsTheModelBuiltInCode) {
    ExpectExampleIsModel("elevator-floors.emu", ElevatorFloorsModelBytes());
}

TEST(ElevatorFloorsRun, TenMinutesCarryEveryPalletUpToTheSinkAndLogTheRate) {
    ScratchDir dir;
    int status = -1;
    const std::string out =
        RunHostProgram(dir, ExampleModelPath("elevator-floors.emu") + " --step 0.0625 --seconds 600", status);
    ASSERT_EQ(status, 0) << out;
    // Pallet n reaches the sink at 36.9375 s (n = 1), then at 30n + 7.9375 s; the log rounds.
    std::vector<int> atSink{37};
    for (int n = 2; n <= 19; ++n) atSink.push_back(30 * n + 8);
    EXPECT_EQ(DeviceArrivalSeconds(out, "PART_SINK_00005"), atSink) << out;
    EXPECT_NE(out.find("19 loads made, 19 reached a sink"), std::string::npos) << out;
    std::istringstream lines(out);
    std::vector<std::string> rates;
    for (std::string line; std::getline(lines, line);)
        if (line.find("ELEVATOR_00002, Rate = ") != std::string::npos) rates.push_back(line);
    ASSERT_EQ(rates.size(), 1u) << out;
    EXPECT_NE(rates[0].find(" Rate = 0.181458, Count = 19"), std::string::npos) << rates[0];
    const std::vector<std::string> fields = EventFields(rates[0]);
    ASSERT_GE(fields.size(), 3u);
    EXPECT_EQ(SecondOfDay(fields[2]), 600) << rates[0];
}

TEST(ElevatorFloorsRun, TheElevatorFetchesEachPalletAndCarriesItUpOneFloor) {
    ScratchDir dir;
    CHeadlessUiHost host;
    ScopedUiHost scoped(host);
    CKorvexDoc doc;
    ASSERT_TRUE(doc.LoadFromBytes(ElevatorFloorsModelBytes()));
    auto* elevator = dynamic_cast<CGLElevator2*>(doc.FindElementByName("ELEVATOR_00002"));
    ASSERT_NE(elevator, nullptr);
    doc.OnFixedInterval();
    doc.SetFixedStep(0.0625);
    doc.OnStartStop();
    // State and platform level at the end of each sub-step, for the first three pallets.
    std::vector<int> state;
    std::vector<float> level;
    for (int i = 1; i <= 100 * 16; ++i) {
        doc.Tick(0.0);
        state.push_back(elevator->GetState());
        level.push_back(elevator->GetPlatformLevel());
    }
    auto at = [&](double seconds) { return size_t(seconds * 16.0 + 0.5) - 1; };
    EXPECT_EQ(state[at(30.0)], 0);
    EXPECT_EQ(state[at(30.0625)], 1);  // the job taken in the sub-step the pallet arrived
    EXPECT_EQ(state[at(30.1875)], 1);
    EXPECT_EQ(state[at(30.25)], 2);  // at section A's top, less the platform
    EXPECT_FLOAT_EQ(level[at(30.25)], 0.25f);
    EXPECT_EQ(state[at(31.9375)], 2);
    EXPECT_EQ(state[at(32.0)], 3);  // the section's 2 s are up
    EXPECT_EQ(state[at(34.9375)], 3);
    EXPECT_EQ(state[at(35.0)], 0);  // arrived at B and handed over in one sub-step
    EXPECT_FLOAT_EQ(level[at(35.0)], 3.25f);
    for (int n = 2; n <= 3; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(state[at(30.0 * n)], 0);
        EXPECT_EQ(state[at(30.0 * n + 0.0625)], 1);
        EXPECT_EQ(state[at(30.0 * n + 2.9375)], 1);  // down from B
        EXPECT_EQ(state[at(30.0 * n + 3.0)], 3);     // taken as soon as it stands at A
        EXPECT_EQ(state[at(30.0 * n + 5.9375)], 3);
        EXPECT_EQ(state[at(30.0 * n + 6.0)], 0);
    }
    doc.OnCloseDocument();
}
