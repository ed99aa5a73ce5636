// korvex-run with a model of two pallet flows meeting head-on on a left/right merge conveyor: saved
// part-way, opened and run on with no load lost; and the merge priority deciding which line's
// pallet enters the trunk first.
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
#include "devices/conveyors/merges/GLLRMergeConveyer.h"
#include "fw/Archive.h"

namespace {

// The sink's arrival lines of the run's output.
std::vector<std::string> SinkArrivalLines(const std::string& out) {
    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
        if (line.find("PART_SINK_") != std::string::npos && line.find(" arrived at here.") != std::string::npos)
            lines.push_back(line);
    return lines;
}

CGLLRMergeConveyer* FindLRMerge(CKorvexDoc& doc) {
    for (CObject* o : doc.GetModelList())
        if (auto* m = DynamicDownCast<CGLLRMergeConveyer>(static_cast<CGLElement*>(o))) return m;
    return nullptr;
}

} // namespace

TEST(KorvexRunLRMerge, SavedPartWayAndRunOnWithNoLoadLost) {
    for (int priority : {0, 2}) {
        SCOPED_TRACE(priority);
        ScratchDir dir;
        {
            CKorvexDoc doc;
            BuildLRMergeFlowModel(doc, priority);
            ASSERT_TRUE(fw::WriteFileBytes(dir.file("lrmerge.emu"), doc.SaveToBytes()));
        }
        int status = 0;
        const std::string first = RunHostProgram(
            dir, dir.file("lrmerge.emu") + " --seconds 12 --step 0.0625 --save " + dir.file("saved.emu"), status);
        ASSERT_EQ(status, 0) << first;
        {
            // At 12 s the first line's pallet has entered the trunk; the other waits with its front
            // on its stop point.
            std::vector<uint8_t> bytes;
            ASSERT_TRUE(fw::ReadFileBytes(dir.file("saved.emu"), bytes));
            CKorvexDoc doc;
            ASSERT_TRUE(doc.LoadFromBytes(bytes));
            CGLLRMergeConveyer* m = FindLRMerge(doc);
            ASSERT_NE(m, nullptr);
            const int waitingLine = priority == 2 ? CGLLRMergeConveyer::kRightLine : CGLLRMergeConveyer::kLeftLine;
            ASSERT_EQ(m->Line(waitingLine).GetCount(), 1);
            EXPECT_EQ(m->Line(1 - waitingLine).GetCount(), 0);
            auto* waiting = static_cast<CGLElement*>(m->Line(waitingLine).GetHead());
            EXPECT_NEAR(waiting->GetX(), 0.6f, 1e-4);
            EXPECT_EQ(waiting->GetBarcode(), priority == 2 ? "A1" : "B1");
            EXPECT_EQ(m->GetArrivalOrder().GetHead(), waiting);
            ASSERT_EQ(m->GetTrunk().GetCount(), 1);
            EXPECT_EQ(static_cast<CGLElement*>(m->GetTrunk().GetHead())->GetBarcode(), priority == 2 ? "B1" : "A1");
            EXPECT_EQ(m->GetFeeders(0).GetCount(), 1);
        }
        // The first pallet of the run reaches the sink in second 14.
        const std::vector<std::string> early = SinkArrivalLines(first);
        EXPECT_TRUE(early.empty()) << early.front();
        const std::string second = RunHostProgram(dir, dir.file("saved.emu") + " --seconds 3588 --step 0.0625", status);
        ASSERT_EQ(status, 0) << second;
        const std::vector<std::string> arrivals = SinkArrivalLines(second);
        // 360 pallets a source in the hour, the last of each still on its way; none arrives twice.
        ASSERT_EQ(arrivals.size(), 718u) << second.substr(second.size() > 400 ? second.size() - 400 : 0);
        EXPECT_NE(arrivals.front().find("00:00:14"), std::string::npos) << arrivals.front();
        std::set<std::string> unique(arrivals.begin(), arrivals.end());
        EXPECT_EQ(unique.size(), arrivals.size());
    }
}

TEST(KorvexRunLRMerge, ThePriorityDecidesWhichLineEntersTheTrunkFirstInEveryCycle) {
    for (int priority : {0, 2}) {
        SCOPED_TRACE(priority);
        CKorvexDoc doc;
        LRMergeFlowParts parts = BuildLRMergeFlowModel(doc, priority);
        // The barcodes of the pallets in the order in which they enter the trunk.
        const std::vector<CString> entered = BarcodesInOrderOfEntry(doc, parts.merge->GetTrunk(), 600.0, 0.0625);
        ASSERT_GE(entered.size(), 110u);
        const CString firstCode = priority == 2 ? "B1" : "A1", secondCode = priority == 2 ? "A1" : "B1";
        for (size_t i = 0; i < entered.size(); ++i) EXPECT_EQ(entered[i], i % 2 == 0 ? firstCode : secondCode) << i;
        doc.OnCloseDocument();
    }
}
