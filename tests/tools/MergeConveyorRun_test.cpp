// korvex-run with a model of two pallet flows joined by a right merge conveyor: saved part-way,
// opened and run on with no load lost; and the merge priority deciding who enters the trunk first.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "common/HostProgram.h"
#include "common/MergeFlowModel.h"
#include "common/ScratchDir.h"
#include "core/doc/KorvexDoc.h"
#include "devices/conveyors/merges/GLMergeConveyer.h"
#include "fw/Archive.h"

namespace {

// The sink's arrival lines of the run's output: the names of the loads, in order.
std::vector<std::string> SinkArrivals(const std::string& out) {
    std::vector<std::string> names;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        if (line.find("PART_SINK_") == std::string::npos || line.find(" arrived at here.") == std::string::npos)
            continue;
        const size_t end = line.find(" arrived at here.");
        const size_t start = line.rfind("PALLET_", end);
        if (start != std::string::npos) names.push_back(line.substr(start, end - start));
    }
    return names;
}

CGLMergeConveyer* FindMerge(CKorvexDoc& doc) {
    for (CObject* o : doc.GetModelList())
        if (auto* m = DynamicDownCast<CGLMergeConveyer>(static_cast<CGLElement*>(o))) return m;
    return nullptr;
}

} // namespace

TEST(KorvexRunMerge, SavedPartWayAndRunOnWithNoLoadLost) {
    ScratchDir dir;
    {
        CKorvexDoc doc;
        BuildMergeFlowModel(doc, 0);
        ASSERT_TRUE(fw::WriteFileBytes(dir.file("merge.emu"), doc.SaveToBytes()));
    }
    int status = 0;
    const std::string first = RunHostProgram(
        dir, dir.file("merge.emu") + " --seconds 12 --step 0.0625 --quiet --save " + dir.file("saved.emu"), status);
    ASSERT_EQ(status, 0) << first;
    {
        // At 12 s A's first pallet has just entered the trunk; B's waits with its front on the
        // branch's stop point.
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(fw::ReadFileBytes(dir.file("saved.emu"), bytes));
        CKorvexDoc doc;
        ASSERT_TRUE(doc.LoadFromBytes(bytes));
        CGLMergeConveyer* m = FindMerge(doc);
        ASSERT_NE(m, nullptr);
        ASSERT_EQ(m->Line(CGLMergeConveyer::kBranchLine).GetCount(), 1);
        auto* waiting = static_cast<CGLElement*>(m->Line(CGLMergeConveyer::kBranchLine).GetHead());
        EXPECT_NEAR(waiting->GetX(), 0.6f, 1e-4);
        EXPECT_EQ(waiting->GetBarcode(), "B1");
        EXPECT_EQ(m->GetArrivalOrder().GetHead(), waiting);
        EXPECT_EQ(m->GetTrunk().GetCount(), 1);
    }
    const std::string second = RunHostProgram(dir, dir.file("saved.emu") + " --seconds 3588 --step 0.0625", status);
    ASSERT_EQ(status, 0) << second;
    const std::vector<std::string> arrivals = SinkArrivals(second);
    // 360 pallets a source in the hour, the last two still on their way; none arrives twice.
    EXPECT_EQ(arrivals.size(), 718u) << second.substr(second.size() > 400 ? second.size() - 400 : 0);
    EXPECT_EQ(std::set<std::string>(arrivals.begin(), arrivals.end()).size(), arrivals.size());
    int made = 0, reached = 0;
    const size_t at = second.find("seconds, ");
    ASSERT_NE(at, std::string::npos) << second;
    ASSERT_EQ(std::sscanf(second.c_str() + at, "seconds, %d loads made, %d reached a sink", &made, &reached), 2);
    EXPECT_EQ(reached, 718);
}

TEST(KorvexRunMerge, ThePriorityDecidesWhoEntersTheTrunkFirstInEveryCycle) {
    for (int priority : {0, 2}) {
        SCOPED_TRACE(priority);
        ScratchDir dir;
        CKorvexDoc doc;
        MergeFlowParts parts = BuildMergeFlowModel(doc, priority);
        // The barcodes of the pallets in the order in which they enter the trunk.
        const std::vector<CString> entered = BarcodesInOrderOfEntry(doc, parts.merge->GetTrunk(), 600.0, 0.0625);
        ASSERT_GE(entered.size(), 110u);
        const CString firstCode = priority == 2 ? "B1" : "A1", secondCode = priority == 2 ? "A1" : "B1";
        for (size_t i = 0; i < entered.size(); ++i) EXPECT_EQ(entered[i], i % 2 == 0 ? firstCode : secondCode) << i;
        doc.OnCloseDocument();
    }
}
