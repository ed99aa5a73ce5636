// korvex-run with a model of two pallet flows crossing on a section conveyor that routes them by
// barcode: the main line's pallets go straight on, the side line's to the branch exit, one at a
// time, the side line waiting for the free section.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "common/HostProgram.h"
#include "common/MergeFlowModel.h"
#include "common/ScratchDir.h"
#include "core/ConnectElements.h"
#include "core/doc/KorvexDoc.h"
#include "devices/conveyors/sections/GLSectionConveyer.h"
#include "devices/loads/sources/GLPalletSource.h"
#include "devices/loads/sinks/GLPartSink.h"
#include "fw/Archive.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"

namespace {

// The seconds of the run in which each sink's arrivals were logged, by sink name.
std::map<std::string, std::vector<int>> SinkArrivalSeconds(const std::string& out) {
    std::map<std::string, std::vector<int>> seconds;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
        const size_t sink = line.find("PART_SINK_");
        if (sink == std::string::npos || line.find(" arrived at here.") == std::string::npos) continue;
        // The third field is the simulated date and time.
        const size_t first = line.find(','), second = line.find(',', first + 1);
        const size_t space = line.find(' ', second);
        int h = 0, m = 0, s = 0;
        if (second == std::string::npos || space == std::string::npos ||
            std::sscanf(line.c_str() + space + 1, "%d:%d:%d", &h, &m, &s) != 3)
            continue;
        seconds[line.substr(sink, 15)].push_back(h * 3600 + m * 60 + s);
    }
    return seconds;
}

} // namespace

TEST(KorvexRunSection, TheSectionRoutesBothFlowsOneAtATime) {
    ScratchDir dir;
    {
        CKorvexDoc doc;
        BuildSectionFlowModel(doc);
        ASSERT_TRUE(fw::WriteFileBytes(dir.file("section.emu"), doc.SaveToBytes()));
    }
    int status = 0;
    const std::string out = RunHostProgram(dir, dir.file("section.emu") + " --seconds 3600 --step 0.0625", status);
    ASSERT_EQ(status, 0) << out.substr(0, 2000);
    const auto seconds = SinkArrivalSeconds(out);
    ASSERT_EQ(seconds.count("PART_SINK_00004"), 1u) << out.substr(0, 2000);
    ASSERT_EQ(seconds.count("PART_SINK_00005"), 1u) << out.substr(0, 2000);
    const std::vector<int>& sink1 = seconds.at("PART_SINK_00004");
    const std::vector<int>& sink2 = seconds.at("PART_SINK_00005");
    EXPECT_EQ(sink1.size(), 359u);
    EXPECT_EQ(sink2.size(), 359u);
    for (size_t k = 0; k < sink1.size(); ++k) EXPECT_EQ(sink1[k], 10 * int(k + 1) + 2) << k;
    for (size_t k = 0; k < sink2.size(); ++k) EXPECT_EQ(sink2[k], 10 * int(k + 1) + 4) << k;
}

TEST(KorvexRunSection, SavedWithALoadOnTheSectionAndRunOn) {
    ScratchDir dir;
    {
        CKorvexDoc doc;
        BuildSectionFlowModel(doc);
        ASSERT_TRUE(fw::WriteFileBytes(dir.file("section.emu"), doc.SaveToBytes()));
    }
    int status = 0;
    const std::string first = RunHostProgram(
        dir, dir.file("section.emu") + " --seconds 13 --step 0.0625 --save " + dir.file("saved.emu"), status);
    ASSERT_EQ(status, 0) << first;
    {
        // At 13 s the side line's pallet is on the section, its request served.
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(fw::ReadFileBytes(dir.file("saved.emu"), bytes));
        CKorvexDoc doc;
        ASSERT_TRUE(doc.LoadFromBytes(bytes));
        auto* section = DynamicDownCast<CGLSectionConveyer>(doc.FindElementByName("SECTION_CONVEYER_00003"));
        ASSERT_NE(section, nullptr);
        ASSERT_NE(section->GetCarriedLoad(), nullptr);
        EXPECT_EQ(section->GetCarriedLoad()->GetBarcode(), "B1");
        EXPECT_EQ(section->GetSideFeeders1().GetCount(), 1);
        doc.OnCloseDocument();
    }
    const std::string second = RunHostProgram(dir, dir.file("saved.emu") + " --seconds 587 --step 0.0625", status);
    ASSERT_EQ(status, 0) << second;
    const auto seconds = SinkArrivalSeconds(second);
    // The pallet on the section arrives first, then one of each line every 10 s; none is lost.
    ASSERT_EQ(seconds.count("PART_SINK_00005"), 1u);
    EXPECT_EQ(seconds.at("PART_SINK_00005").size(), 59u);
    EXPECT_EQ(seconds.at("PART_SINK_00004").size(), 58u);
}
