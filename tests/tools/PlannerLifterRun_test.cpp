// korvex-run on the lifter a planner connects through workers' job commands: a pallet made on
// floor 1 is put on the lift by JM1's worker, sent up, taken off on floor 2 by the worker of JM2
// (the job manager the lift tells of its arrival) and carried to the sink there.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/ExampleModel.h"
#include "common/HostProgram.h"
#include "common/PlannerLifterModel.h"
#include "common/ScratchDir.h"

TEST(PlannerLifterRun, TheExampleIsTheModelBuiltInCode) {
    ExpectExampleIsModel("planner-lifter.emu", PlannerLifterModelBytes());
}

TEST(PlannerLifterRun, EveryPalletRidesTheLiftToTheSinkOnTheFloorAbove) {
    ScratchDir dir;
    int status = -1;
    const std::string out = RunHostProgram(dir, ExampleModelPath("planner-lifter.emu") + " --step 0.25 --seconds 600", status);
    ASSERT_EQ(status, 0) << out;
    const std::vector<int> atC1 = DeviceArrivalSeconds(out, "C1");
    const std::vector<int> atSink = DeviceArrivalSeconds(out, "SINK");
    ASSERT_GE(atC1.size(), 9u) << out;
    // Each pallet reaches the sink before the next one is on C1.
    ASSERT_GE(atSink.size(), atC1.size() - 1) << out;
    for (size_t i = 0; i + 1 < atC1.size(); ++i) {
        EXPECT_GT(atSink[i], atC1[i]) << i;
        EXPECT_LT(atSink[i], atC1[i + 1]) << i;
    }
}
