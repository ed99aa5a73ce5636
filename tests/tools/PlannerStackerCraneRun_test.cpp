// The stacker crane line a planner builds with the program's commands: the example model is the
// model built in code, and the headless host runs it: the pallets the source makes are stored,
// and the shipping controller's retrievals carry stored pallets through the output section to the
// sink.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "common/ExampleModel.h"
#include "common/HostProgram.h"
#include "common/PlannerStackerCraneModel.h"
#include "common/ScratchDir.h"
#include "core/doc/KorvexDoc.h"
#include "devices/cranes/GLCrane.h"

namespace {

int CountLines(const std::string& out, const std::string& part) {
    std::istringstream lines(out);
    int count = 0;
    for (std::string line; std::getline(lines, line);)
        if (line.find(part) != std::string::npos) ++count;
    return count;
}

}  // namespace

TEST(PlannerStackerCraneRun, TheExampleIsTheModelBuiltInCode) {
    ExpectExampleIsModel("planner-stacker-crane.emu", PlannerStackerCraneModelBytes());
}

TEST(PlannerStackerCraneRun, FifteenMinutesStoreThePalletsAndShipStoredOnesToTheSink) {
    ScratchDir dir;
    int status = -1;
    const std::string out = RunHostProgram(
        dir, ExampleModelPath("planner-stacker-crane.emu") + " --step 0.0625 --seconds 900 --save " + dir.file("after.emu"),
        status);
    ASSERT_EQ(status, 0) << out;
    // Every pallet is stored first, and most leave the racks again for the sink within the run.
    const int stored = CountLines(out, "CRANE_00001, Put down PALLET_") - CountLines(out, "IOSECTION_00003,PALLET_");
    const std::vector<int> shipped = DeviceArrivalSeconds(out, "PART_SINK_00007");
    EXPECT_GE(stored, 20) << out;
    EXPECT_GE(shipped.size(), 20u) << out;
    ASSERT_FALSE(shipped.empty());
    EXPECT_LT(shipped.front(), 120);

    CKorvexDoc after;
    ASSERT_TRUE(after.OnOpenDocument(CString(dir.file("after.emu").c_str())));
    auto* crane = DynamicDownCast<CGLCrane>(after.FindElementByName("CRANE_00001"));
    ASSERT_NE(crane, nullptr);
    // The shipping controller is still in the model, linked to the crane, and no stored pallet.
    CGLElement* controller = after.FindElementByName("SHIPPING_CONTROLLER_00008");
    ASSERT_NE(controller, nullptr);
    EXPECT_TRUE(controller->GetLinkList1().Find(crane));
    for (int side = 1; side <= 2; ++side)
        EXPECT_FALSE(crane->GetRackSide(side).Find(controller)) << side;
    after.OnCloseDocument();
}
