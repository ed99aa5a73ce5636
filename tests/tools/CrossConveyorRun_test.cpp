// korvex-run with a model of two pallet flows crossing at a cross conveyor.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>

#include "common/CrossFlowModel.h"
#include "common/KorvexRunProgram.h"
#include "common/ScratchDir.h"
#include "core/doc/KorvexDoc.h"
#include "fw/Archive.h"

TEST(KorvexRunCross, CrossingFlowsReachTheirSinks) {
    ScratchDir dir;
    {
        CKorvexDoc doc;
        BuildCrossFlowModel(doc, 0, false);
        ASSERT_TRUE(fw::WriteFileBytes(dir.file("cross.emu"), doc.SaveToBytes()));
    }
    int status = 0;
    const std::string out = RunHostProgram(dir, dir.file("cross.emu") + " --seconds 3600 --step 0.0625 --quiet", status);
    EXPECT_EQ(status, 0);
    EXPECT_NE(out.find("718 reached a sink"), std::string::npos) << out;

    // Between straight conveyors, saved by the run and run on from the saved model.
    {
        CKorvexDoc doc;
        BuildCrossFlowModel(doc, 0, true);
        ASSERT_TRUE(fw::WriteFileBytes(dir.file("between.emu"), doc.SaveToBytes()));
    }
    const std::string first = RunHostProgram(
        dir, dir.file("between.emu") + " --seconds 95 --step 0.0625 --quiet --save " + dir.file("saved.emu"), status);
    EXPECT_EQ(status, 0) << first;
    const std::string second = RunHostProgram(dir, dir.file("saved.emu") + " --seconds 600 --step 0.0625 --quiet", status);
    EXPECT_EQ(status, 0) << second;
    // 60 pallets a source in the second run; the last few are still on their way.
    int made = 0, reached = 0;
    const size_t at = second.find("seconds, ");
    ASSERT_NE(at, std::string::npos) << second;
    ASSERT_EQ(std::sscanf(second.c_str() + at, "seconds, %d loads made, %d reached a sink", &made, &reached), 2) << second;
    EXPECT_GE(reached, 110) << second;
}
