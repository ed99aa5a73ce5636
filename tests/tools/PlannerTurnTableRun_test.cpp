// korvex-run on the turn table line a planner builds with the program's commands: the pallets the
// source makes pass the conveyor, the table and the second conveyor to the sink, in the order they
// were made.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "common/ExampleModel.h"
#include "common/HostProgram.h"
#include "common/PlannerTurnTableModel.h"
#include "common/ScratchDir.h"
#include "core/doc/KorvexDoc.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"

namespace {

// The loads named in the device's "arrived at here." event lines, in order.
std::vector<std::string> ArrivalsAt(const std::string& out, const std::string& device) {
    std::vector<std::string> loads;
    std::istringstream in(out);
    const std::string tag = ",ARRIVE," + device + ",";
    for (std::string line; std::getline(in, line);) {
        const size_t at = line.find(tag), end = line.find(" arrived at here.");
        if (at != std::string::npos && end != std::string::npos)
            loads.push_back(line.substr(at + tag.size(), end - at - tag.size()));
    }
    return loads;
}

} // namespace

TEST(PlannerTurnTableRun, TheExampleIsTheModelBuiltWithTheAddCommandsAndReopensToItsBytes) {
    const std::vector<uint8_t> built = PlannerTurnTableModelBytes();
    ExpectExampleIsModel("planner-turn-table.emu", built);
    CHeadlessUiHost host;
    ScopedUiHost scoped(host);
    CKorvexDoc doc;
    ASSERT_TRUE(doc.LoadFromBytes(built));
    EXPECT_EQ(doc.SaveToBytes(), built);
    doc.OnCloseDocument();
}

TEST(PlannerTurnTableRun, ThePalletsPassTheTableToTheSinkInTheOrderTheyWereMade) {
    ScratchDir dir;
    int status = -1;
    const std::string out =
        RunHostProgram(dir, ExampleModelPath("planner-turn-table.emu") + " --step 0.1 --seconds 300", status);
    ASSERT_EQ(status, 0) << out;
    // One pallet on the table at a time: a cycle of about 11 s sets the pace.
    EXPECT_NE(out.find("29 loads made, 26 reached a sink"), std::string::npos) << out;
    const std::vector<std::string> first = ArrivalsAt(out, "STRAIGHT_CONVEYER_00002");
    const std::vector<std::string> table = ArrivalsAt(out, "TURNTABLE_00003");
    const std::vector<std::string> second = ArrivalsAt(out, "STRAIGHT_CONVEYER_00004");
    const std::vector<std::string> sink = ArrivalsAt(out, "PART_SINK_00005");
    ASSERT_EQ(sink.size(), 26u) << out;
    ASSERT_GE(first.size(), table.size());
    ASSERT_GE(table.size(), second.size());
    ASSERT_GE(second.size(), sink.size());
    for (size_t i = 0; i < sink.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(first[i], FormatString("PALLET_%05d", int(i) + 6).str());
        EXPECT_EQ(table[i], first[i]);
        EXPECT_EQ(second[i], first[i]);
        EXPECT_EQ(sink[i], first[i]);
    }
}
