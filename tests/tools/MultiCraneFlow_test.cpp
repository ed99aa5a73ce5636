// The multi crane flow end to end: the example model is the model built in code, and the headless
// host runs it for five minutes: the queued retrieval reaches the sink, and every pallet the
// source makes is stored by the crane without its fork, cell after cell.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "common/ExampleModel.h"
#include "common/HostProgram.h"
#include "common/MultiCraneFlowModel.h"
#include "common/ScratchDir.h"
#include "common/SourceRunModel.h"
#include "core/doc/KorvexDoc.h"
#include "devices/cranes/GLMultiCrane.h"

namespace {

// The seconds of the event lines of that source whose text contains the part, in order.
std::vector<int> SecondsOf(const std::string& out, const std::string& source, const std::string& part) {
    std::vector<int> seconds;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        const std::vector<std::string> f = EventFields(line);
        if (f.size() < 7 || f[5] != source) continue;
        if (line.find(part) != std::string::npos) seconds.push_back(SecondOfDay(f[2]));
    }
    return seconds;
}

}  // namespace

TEST(MultiCraneFlow, TheExampleIsTheModelBuiltInCode) {
    ExpectExampleIsModel("multi-crane-flow.emu", MultiCraneFlowModelBytes());
}

TEST(MultiCraneFlow, FiveMinutesShipTheRetrievalAndStoreEverySourcePallet) {
    ScratchDir dir;
    int status = -1;
    const std::string out =
        RunHostProgram(dir,
                       ExampleModelPath("multi-crane-flow.emu") + " --step 0.0625 --seconds 300 --save " +
                           dir.file("after.emu"),
                       status);
    ASSERT_EQ(status, 0) << out;
    const struct {
        const char* source;
        const char* text;
        std::vector<int> seconds;
    } expected[] = {
        {"MULTI_CRANE_00001", " Put down PALLET_A", {17}},
        {"PART_SINK_00007", "PALLET_A arrived at here.", {23}},
        {"IOSECTION_00002", "PALLET_00009 arrived at here.", {64}},
        {"MULTI_CRANE_00001", " Picked Up PALLET_00009,-01-01-01", {69}},
        {"MULTI_CRANE_00001", " Put down PALLET_00009", {73}},
        {"MULTI_CRANE_00001", " Picked Up PALLET_00012,-01-04-01", {253}},
        {"MULTI_CRANE_00001", " Crane Start.", {0, 64, 124, 184, 244}},
    };
    for (const auto& e : expected) EXPECT_EQ(SecondsOf(out, e.source, e.text), e.seconds) << e.text;
    EXPECT_NE(out.find("korvex-run: 300.000 simulated seconds, 4 loads made, 1 reached a sink"), std::string::npos)
        << out;

    CKorvexDoc after;
    ASSERT_TRUE(after.OnOpenDocument(CString(dir.file("after.emu").c_str())));
    auto* crane = DynamicDownCast<CGLMultiCrane>(after.FindElementByName("MULTI_CRANE_00001"));
    ASSERT_NE(crane, nullptr);
    for (int bay = 1; bay <= 4; ++bay) {
        CGLElement* pallet = crane->GetCellLoad(1, bay, 1);
        ASSERT_NE(pallet, nullptr) << bay;
        EXPECT_EQ(pallet->GetName(), FormatString("PALLET_%05d", 8 + bay)) << bay;
    }
    EXPECT_EQ(crane->GetStoredLoadCount(1), 4);
    EXPECT_EQ(crane->GetStoredLoadCount(2), 0);
    EXPECT_EQ(crane->GetCellLoad(2, 4, 3), nullptr);
    EXPECT_TRUE(crane->GetWorkList().IsEmpty());
    EXPECT_EQ(crane->GetJobState(), 0);
    after.OnCloseDocument();
}
