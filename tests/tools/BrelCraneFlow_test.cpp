// The double-fork crane flow end to end: the example model is the model built in code, and the
// headless host runs it for ten minutes: every pallet the source makes starts one crane cycle and
// is stored in the back bank, bay after bay, in the order it came.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "common/BrelCraneFlowModel.h"
#include "common/ExampleModel.h"
#include "common/HostProgram.h"
#include "common/ScratchDir.h"
#include "common/SourceRunModel.h"
#include "core/doc/KorvexDoc.h"
#include "devices/cranes/GLBrelMultiCrane.h"

namespace {

// The event lines of that source whose text contains the part: "level,kind,second" of each.
std::vector<std::string> LevelsOf(const std::string& out, const std::string& source, const std::string& part) {
    std::vector<std::string> found;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        const std::vector<std::string> f = EventFields(line);
        if (f.size() < 7 || f[5] != source || line.find(part) == std::string::npos) continue;
        found.push_back(f[0] + "," + f[4] + "," + std::to_string(SecondOfDay(f[2])));
    }
    return found;
}

}  // namespace

TEST(BrelCraneFlow, TheExampleIsTheModelBuiltInCode) {
    ExpectExampleIsModel("brel-crane-flow.emu", BrelCraneFlowModelBytes());
}

TEST(BrelCraneFlow, TenMinutesStoreEverySourcePalletInTheBackBankInArrivalOrder) {
    ScratchDir dir;
    int status = -1;
    const std::string out =
        RunHostProgram(dir,
                       ExampleModelPath("brel-crane-flow.emu") + " --step 0.0625 --seconds 600 --save " +
                           dir.file("after.emu"),
                       status);
    ASSERT_EQ(status, 0) << out;
    // One cycle a minute, four seconds after each pallet leaves the source.
    std::vector<std::string> starts;
    for (int second = 64; second < 600; second += 60) starts.push_back("S,CRANE_START," + std::to_string(second));
    EXPECT_EQ(LevelsOf(out, "MULTI_CRANE_00001", " Crane Start."), starts) << out;

    CKorvexDoc after;
    ASSERT_TRUE(after.OnOpenDocument(CString(dir.file("after.emu").c_str())));
    auto* crane = DynamicDownCast<CGLBrelMultiCrane>(after.FindElementByName("MULTI_CRANE_00001"));
    ASSERT_NE(crane, nullptr);
    std::vector<int> numbers;
    for (int bay = 1; bay <= 9; ++bay) {
        CGLElement* pallet = crane->GetCellLoad(3, bay, 1);
        ASSERT_NE(pallet, nullptr) << bay;
        numbers.push_back(atoi(pallet->GetName().Mid(7).c_str()));
    }
    for (size_t i = 1; i < numbers.size(); ++i) EXPECT_LT(numbers[i - 1], numbers[i]) << i;
    EXPECT_EQ(crane->GetStoredLoadCount(1), 0);
    EXPECT_EQ(crane->GetStoredLoadCount(2), 0);
    EXPECT_EQ(crane->GetRackSide(3).GetCount(), 9);
    EXPECT_EQ(crane->GetRackSide(4).GetCount(), 0);
    EXPECT_TRUE(crane->GetJobList().IsEmpty());
    EXPECT_TRUE(crane->GetActionList().IsEmpty());
    EXPECT_EQ(crane->GetJobState(), 0);
    after.OnCloseDocument();
}
