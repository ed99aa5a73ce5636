// The product source example run by the headless host: an empty customer pallet every 2 s, each
// consumed by the customer part sink it is handed to.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "common/ExampleModel.h"
#include "common/HostProgram.h"
#include "common/ProductSourceModel.h"
#include "common/ScratchDir.h"
#include "common/SourceRunModel.h"
#include "core/doc/KorvexDoc.h"
#include "custom/pradol/PradolPartSource.h"

TEST(ProductSourceRun, TheExampleIsTheModelBuiltInCode) {
    ExpectExampleIsModel("product-source.emu", ProductSourceModelBytes());
    CKorvexDoc back;
    ASSERT_TRUE(back.OnOpenDocument(CString(ExampleModelPath("product-source.emu").c_str())));
    auto* source = DynamicDownCast<CPradolPartSource>(back.FindElementByName("PRODUCT_SOURCE_00001"));
    // The checks below dereference the source, so a missing element or one of another class ends
    // the test here.
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->GetNextDevice(), back.FindElementByName("PART_SINK2_00002"));
    // Reopened, the source keeps its mode and interval.
    EXPECT_EQ(source->GetAutoMode(), 1);
    EXPECT_FLOAT_EQ(source->GetInterval(), 2.0f);
}

TEST(ProductSourceRun, APalletEveryTwoSecondsReachesTheSinkOnce) {
    ScratchDir dir;
    // Starts nonzero, so a status that was never set cannot pass for success.
    int status = -1;
    const std::string out =
        RunHostProgram(dir, ExampleModelPath("product-source.emu") + " --step 0.5 --seconds 20", status);
    ASSERT_EQ(status, 0) << out;
    std::vector<int> added;
    std::map<std::string, int> arrived;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        const std::vector<std::string> f = EventFields(line);
        // Field 6 is the highest index read below, so shorter lines are skipped first.
        if (f.size() < 7) continue;
        if (f[4] == "ADD_ELEMENT" && f[6].rfind("PALLET2_", 0) == 0) added.push_back(SecondOfDay(f[2]));
        // The load's name is the text before the first space; counting by name makes a second
        // arrival of one pallet show as 2.
        if (f[5] == "PART_SINK2_00002" && f[6].find(" arrived at here.") != std::string::npos)
            ++arrived[f[6].substr(0, f[6].find(' '))];
    }
    // The first pallet comes after a full interval, not at 0, and the one due at second 20 still
    // counts: 20 / 2 = 10 pallets.
    EXPECT_EQ(added, (std::vector<int>{2, 4, 6, 8, 10, 12, 14, 16, 18, 20})) << out;
    EXPECT_EQ(arrived.size(), 10u) << out;
    for (const auto& [name, count] : arrived) EXPECT_EQ(count, 1) << name;
    // Source and sink are linked directly, so each arrival falls in the second its pallet was
    // added.
    EXPECT_EQ(DeviceArrivalSeconds(out, "PART_SINK2_00002"), added) << out;
}
