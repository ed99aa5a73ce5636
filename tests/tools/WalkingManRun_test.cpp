// korvex-run on the walking-man example: a box every 2.5 s, the man takes one whenever he is back
// at his start and the sink takes it from him half a cycle later.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/ExampleModel.h"
#include "common/HostProgram.h"
#include "common/ScratchDir.h"
#include "common/WalkingManModel.h"

TEST(WalkingManRun, TheExampleIsTheModelBuiltInCode) {
    ExpectExampleIsModel("walking-man.emu", WalkingManModelBytes());
}

TEST(WalkingManRun, EachBoxReachesTheSinkOneSecondAfterTheManTookIt) {
    ScratchDir dir;
    int status = -1;
    const std::string out =
        RunHostProgram(dir, ExampleModelPath("walking-man.emu") + " --step 0.5 --seconds 20", status);
    ASSERT_EQ(status, 0) << out;
    EXPECT_EQ(DeviceArrivalSeconds(out, "MAN_00001"), (std::vector<int>{3, 6, 9, 12, 15, 18})) << out;
    EXPECT_EQ(DeviceArrivalSeconds(out, "PART_SINK_00001"), (std::vector<int>{4, 7, 10, 13, 16, 19})) << out;
    EXPECT_NE(out.find("6 reached a sink"), std::string::npos) << out;
}
