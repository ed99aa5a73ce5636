// The crane flow end to end: the example model is the model built in code, and the headless host
// runs it for ten minutes: the two queued retrievals reach the sink, and every pallet the source
// makes is stored by the crane, cell after cell.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "common/CraneFlowModel.h"
#include "common/ExampleModel.h"
#include "common/FileBytes.h"
#include "common/FirstFlowModel.h"
#include "common/HostProgram.h"
#include "common/ScratchDir.h"
#include "common/SourceRunModel.h"
#include "core/doc/KorvexDoc.h"
#include "devices/cranes/GLCrane.h"
#include "devices/loads/sinks/GLPartSink.h"
#include "fw/Archive.h"

namespace {

// The second of the first event line of that source whose text contains the part (-1: none).
int SecondOf(const std::string& out, const std::string& source, const std::string& part) {
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        const std::vector<std::string> f = EventFields(line);
        if (f.size() < 7 || f[5] != source) continue;
        if (line.find(part) != std::string::npos) return SecondOfDay(f[2]);
    }
    return -1;
}

}  // namespace

TEST(CraneFlow, TheExampleIsTheModelBuiltInCode) { ExpectExampleIsModel("crane-flow.emu", CraneFlowModelBytes()); }

TEST(CraneFlow, TenMinutesStoreEverySourcePalletAndShipBothRetrievals) {
    ScratchDir dir;
    int status = -1;
    const std::string out = RunHostProgram(
        dir, ExampleModelPath("crane-flow.emu") + " --step 0.0625 --seconds 600 --save " + dir.file("after.emu"), status);
    ASSERT_EQ(status, 0) << out;
    const struct {
        const char* source;
        const char* text;
        int second;
    } expected[] = {
        {"CRANE_00001", " Picked Up PALLET_A,-01-03-02", 8},
        {"PART_SINK_00006", "PALLET_A arrived at here.", 22},
        {"CRANE_00001", " Picked Up PALLET_B,-02-05-01", 31},
        {"CRANE_00001", " Put down PALLET_B", 47},
        {"PART_SINK_00006", "PALLET_B arrived at here.", 53},
        {"IOSECTION_00002", "PALLET_00011 arrived at here.", 64},
        {"CRANE_00001", " Picked Up PALLET_00011,-01-01-01", 71},
        {"CRANE_00001", " Put down PALLET_00011", 80},
    };
    for (const auto& e : expected) EXPECT_EQ(SecondOf(out, e.source, e.text), e.second) << e.text;
    // The third crane start is the first source pallet's.
    std::istringstream lines(out);
    std::vector<int> starts;
    for (std::string line; std::getline(lines, line);)
        if (line.find(" Crane Start.") != std::string::npos) starts.push_back(SecondOfDay(EventFields(line)[2]));
    ASSERT_GE(starts.size(), 3u);
    EXPECT_EQ(starts[2], 64);
    EXPECT_NE(out.find("korvex-run: 600.000 simulated seconds, 9 loads made, 2 reached a sink"), std::string::npos);

    CKorvexDoc after;
    ASSERT_TRUE(after.OnOpenDocument(CString(dir.file("after.emu").c_str())));
    auto* crane = DynamicDownCast<CGLCrane>(after.FindElementByName("CRANE_00001"));
    ASSERT_NE(crane, nullptr);
    for (int bay = 1; bay <= 9; ++bay) {
        CGLElement* pallet = crane->GetCellLoad(1, bay, 1);
        ASSERT_NE(pallet, nullptr) << bay;
        EXPECT_EQ(pallet->GetName(), FormatString("PALLET_%05d", 10 + bay)) << bay;
    }
    EXPECT_EQ(crane->GetStoredLoadCount(1) + crane->GetStoredLoadCount(2), 9);
    EXPECT_TRUE(crane->GetWorkList().IsEmpty());
    EXPECT_EQ(crane->GetJobState(), 0);
    for (const char* section : {"IOSECTION_00002", "IOSECTION_00007"})
        EXPECT_EQ(after.FindElementByName(section)->GetLoadCount(), 0) << section;
    after.OnCloseDocument();
}

TEST(CraneFlow, TheFirstOperatingRateIsLoggedAfterTenMinutesOfRun) {
    ScratchDir dir;
    int status = -1;
    const std::string out =
        RunHostProgram(dir, ExampleModelPath("crane-flow.emu") + " --step 0.0625 --seconds 660", status);
    ASSERT_EQ(status, 0) << out;
    std::istringstream lines(out);
    std::vector<std::string> rates;
    for (std::string line; std::getline(lines, line);)
        if (line.find("CRANE_00001, Rate = ") != std::string::npos) rates.push_back(line);
    ASSERT_EQ(rates.size(), 1u) << out;
    const std::vector<std::string> fields = EventFields(rates[0]);
    EXPECT_EQ(SecondOfDay(fields[2]), 600) << rates[0];
    // The busy share of the ten minutes: well above nothing, below the whole.
    const double rate = std::stod(rates[0].substr(rates[0].find("Rate = ") + 7));
    EXPECT_GT(rate, 0.0);
    EXPECT_LT(rate, 1.0);
}
