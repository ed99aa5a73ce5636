// korvex-run with a robot between a pallet source and a sink: every pallet reaches the robot at its
// generation and the sink half a cycle later.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/HostProgram.h"
#include "common/RobotLineModel.h"
#include "common/ScratchDir.h"
#include "core/doc/KorvexDoc.h"
#include "fw/Archive.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"

TEST(KorvexRunRobot, EachPalletReachesTheSinkHalfACycleAfterTheRobotTookIt) {
    ScratchDir dir;
    {
        CHeadlessUiHost host;
        host.SetKeyHeld(UiKey::Control, true);
        ScopedUiHost scoped(host);
        CKorvexDoc doc;
        BuildRobotLineModel(doc);
        ASSERT_TRUE(fw::WriteFileBytes(dir.file("robot.emu"), doc.SaveToBytes()));
    }
    int status = 0;
    const std::string out = RunHostProgram(dir, dir.file("robot.emu") + " --step 0.0625 --seconds 600", status);
    ASSERT_EQ(status, 0) << out;
    const std::vector<int> atRobot = DeviceArrivalSeconds(out, "ROBOT");
    const std::vector<int> atSink = DeviceArrivalSeconds(out, "SINK");
    ASSERT_EQ(atRobot.size(), 59u) << out.substr(0, 2000);
    ASSERT_EQ(atSink.size(), 59u);
    for (size_t j = 0; j < atRobot.size(); ++j) {
        EXPECT_EQ(atSink[j] - atRobot[j], 2) << j;
        EXPECT_EQ(atRobot[j] % 10, atRobot[0] % 10) << j;
    }
}
