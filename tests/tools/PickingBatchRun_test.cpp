// A picking batch in a run of the headless host: the operator starts the batch of the file beside
// the model, the manager hands the worker one job per group and a WAIT logs each, and the
// operator's end report comes once, after them; a second batch follows at its start time. The
// example model is this model saved.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "common/ExampleModel.h"
#include "common/FileBytes.h"
#include "common/PickingBatchModel.h"
#include "common/ScratchDir.h"
#include "core/doc/KorvexDoc.h"
#include "logic/batch/GLBatchOperator.h"
#include "logic/batch/GLBatchOperatorInfo.h"
#include "logic/jobs/GLPickingHojyuuJM.h"
#include "tools/CleanWorkerRun.h"

namespace {

const char* const kExample = "picking-batch.emu";

// The batch's start and end lines and the worker's commands of the run's output, each as kind,
// simulated time, element and text.
std::vector<std::string> BatchOrder(const std::string& out) {
    // Each event line: level, wall clock, simulated date-time, its day number, kind, element, text.
    struct Event {
        std::string time, kind, element, text;
    };
    std::vector<Event> events;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        std::vector<std::string> f;
        size_t start = 0;
        for (int i = 0; i < 6; ++i) {
            const size_t comma = line.find(',', start);
            if (comma == std::string::npos) break;
            f.push_back(line.substr(start, comma - start));
            start = comma + 1;
        }
        if (f.size() == 6) events.push_back({f[2], f[4], f[5], line.substr(start)});
    }
    std::vector<std::string> order;
    for (const Event& e : events)
        if (e.kind == "BATCH_START" || e.kind == "BATCH_END" || e.kind == "MAN_CMD")
            order.push_back(e.kind + " " + e.time + " " + e.element + " " + e.text);
    return order;
}

}  // namespace

TEST(PickingBatchRun, TheExampleIsTheModelBuiltInCode) {
    ExpectExampleIsModel(kExample, PickingBatchModelBytes());
    for (const auto& [file, text] : {std::pair{kPickingBatchFile, kPickingBatchFileText},
                                     std::pair{kPickingBatchFile2, kPickingBatchFileText2}}) {
        if (std::getenv("KORVEX_WRITE_EXAMPLES")) WriteBytes(SourceTreeFolder() + "/examples/" + file, text);
        EXPECT_EQ(ReadBytes(SourceTreeFolder() + "/examples/" + file), std::string(text));
    }
}

TEST(PickingBatchRun, TheBatchRunsFromTheOperatorsStartToOneEndReport) {
    ScratchDir dir;
    for (const char* name : {kExample, kPickingBatchFile})
        std::filesystem::copy_file(SourceTreeFolder() + "/examples/" + name, dir.file(name));
    const std::string out = RunWorkerModelCleanly(
        dir, dir.file(kExample) + " --step 0.25 --seconds 20 --save " + dir.file("after.emu"));
    const std::vector<std::string> order = BatchOrder(out);
    EXPECT_EQ(order, (std::vector<std::string>{
                         "BATCH_START 01/01/1998 00:00:00 PM ,E1AAF2T1.csv,BO,",
                         "MAN_CMD 01/01/1998 00:00:00 W1 N,pick,PM,2.000000",
                         "MAN_CMD 01/01/1998 00:00:02 W1 N,pick,PM,2.000000",
                         "MAN_CMD 01/01/1998 00:00:04 W1 N,pick,PM,2.000000",
                         "BATCH_END 01/01/1998 00:00:06 PM ,E1AAF2T1.csv,BO,01/01/1998 00:00",
                     }))
        << out;

    CKorvexDoc after;
    ASSERT_TRUE(after.OnOpenDocument(CString(dir.file("after.emu").c_str())));
    auto* manager = DynamicDownCast<CGLPickingHojyuuJM>(after.FindElementByName("PM"));
    ASSERT_NE(manager, nullptr);
    EXPECT_TRUE(manager->m_strCurrentBatchFile.IsEmpty());
    EXPECT_TRUE(manager->m_listGroupKeys.IsEmpty());
    EXPECT_TRUE(manager->m_listIDKeys.IsEmpty());
    EXPECT_TRUE(manager->m_listJobRequests.IsEmpty());
    auto* op = DynamicDownCast<CGLBatchOperator>(after.FindElementByName("BO"));
    ASSERT_NE(op, nullptr);
    // The second batch waits for its time.
    ASSERT_EQ(op->GetBatchList().GetCount(), 2);
    EXPECT_EQ(static_cast<CGLBatchOperatorInfo*>(op->GetBatchList().GetHead())->m_nStatus,
              CGLBatchOperatorInfo::kFinished);
    EXPECT_EQ(static_cast<CGLBatchOperatorInfo*>(op->GetBatchList().GetTail())->m_nStatus,
              CGLBatchOperatorInfo::kWaiting);
    after.OnCloseDocument();
}

// At 00:01 the operator starts the second batch, which the manager runs as it ran the first.
TEST(PickingBatchRun, TheSecondBatchStartsAtItsTimeAndRunsToItsOwnEndReport) {
    ScratchDir dir;
    for (const char* name : {kExample, kPickingBatchFile, kPickingBatchFile2})
        std::filesystem::copy_file(SourceTreeFolder() + "/examples/" + name, dir.file(name));
    const std::string out = RunWorkerModelCleanly(dir, dir.file(kExample) + " --step 0.25 --seconds 90");
    const std::vector<std::string> order = BatchOrder(out);
    ASSERT_EQ(order.size(), 11u) << out;
    EXPECT_EQ(std::vector<std::string>(order.begin() + 5, order.end()),
              (std::vector<std::string>{
                  "BATCH_START 01/01/1998 00:01:01 PM ,E2AAF2T1.csv,BO,01/01/1998 00:01",
                  "MAN_CMD 01/01/1998 00:01:00 W1 N,pick,PM,2.000000",
                  "MAN_CMD 01/01/1998 00:01:02 W1 N,pick,PM,2.000000",
                  "MAN_CMD 01/01/1998 00:01:04 W1 N,pick,PM,2.000000",
                  "MAN_CMD 01/01/1998 00:01:06 W1 N,pick,PM,2.000000",
                  "BATCH_END 01/01/1998 00:01:09 PM ,E2AAF2T1.csv,BO,01/01/1998 00:01",
              }))
        << out;
}
