// korvex-run on the traverser line a planner builds: the sections the traverser's commands add
// stand apart beside its rail, and the carriage carries every pallet from the input section to the
// output section its destination names, on to the sink.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/ExampleModel.h"
#include "common/HostProgram.h"
#include "common/PlannerTraverserModel.h"
#include "common/ScratchDir.h"

TEST(PlannerTraverserRun, TheExampleIsTheModelBuiltInCode) {
    ExpectExampleIsModel("planner-traverser.emu", PlannerTraverserModelBytes());
}

TEST(PlannerTraverserRun, EveryPalletCrossesOnTheCarriageToTheSink) {
    ScratchDir dir;
    int status = -1;
    const std::string out =
        RunHostProgram(dir, ExampleModelPath("planner-traverser.emu") + " --step 0.0625 --seconds 600", status);
    ASSERT_EQ(status, 0) << out;
    const std::vector<int> atInput = DeviceArrivalSeconds(out, "INPUT_00004");
    const std::vector<int> atSink = DeviceArrivalSeconds(out, "PART_SINK_00007");
    ASSERT_GE(atInput.size(), 9u) << out;
    // Each pallet reaches the sink before the next one is on the input section.
    ASSERT_GE(atSink.size(), atInput.size() - 1) << out;
    for (size_t i = 0; i + 1 < atInput.size(); ++i) {
        EXPECT_GT(atSink[i], atInput[i]) << i;
        EXPECT_LT(atSink[i], atInput[i + 1]) << i;
    }
}
