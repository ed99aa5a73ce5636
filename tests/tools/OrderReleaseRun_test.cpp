// korvex-run with an order release scheduler: the scheduler hands three order files to a pallet
// source at their planned date-times; the source makes one pallet per order line and reports each
// order done, which arms the next one.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "common/ExampleModel.h"
#include "common/FileBytes.h"
#include "common/HostProgram.h"
#include "common/OrderReleaseModel.h"
#include "common/ScratchDir.h"
#include "common/SourceRunModel.h"
#include "core/doc/KorvexDoc.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"
#include "logic/jobs/GLOrderScheduler.h"
#include "wms/InTrackScheduleInfo.h"

TEST(KorvexRunOrderRelease, ExampleIsTheModelBuiltInCode) {
    ExpectExampleIsModel("order-release.emu", OrderReleaseModelBytes());
}

TEST(KorvexRunOrderRelease, OrdersAreReleasedAtTheirTimesAndEachAfterThePreviousFinished) {
    ScratchDir dir;
    ASSERT_TRUE(fw::WriteFileBytes(dir.file("model.emu"), OrderReleaseModelBytes()));
    int status = 0;
    const std::string out =
        RunHostProgram(dir, dir.file("model.emu") + " --step 1 --seconds 60 --save " + dir.file("out.emu"), status);
    ASSERT_EQ(status, 0) << out;
    EXPECT_NE(out.find("6 loads made, 6 reached a sink"), std::string::npos) << out;
    // A at 08:00:05 (three pallets), B the step after A finished, C at 08:00:31.
    std::vector<int> arrivals;
    size_t from = 0;
    for (size_t end; (end = out.find('\n', from)) != std::string::npos; from = end + 1) {
        const std::vector<std::string> f = EventFields(out.substr(from, end - from));
        if (f.size() > 5 && f[4] == "ARRIVE" && f[5] == "PART_SINK_00003") arrivals.push_back(SecondOfDay(f[2]) - 8 * 3600);
    }
    EXPECT_EQ(arrivals, (std::vector<int>{8, 11, 14, 17, 33, 36})) << out;

    std::vector<uint8_t> bytes;
    ASSERT_TRUE(fw::ReadFileBytes(dir.file("out.emu"), bytes));
    CHeadlessUiHost host;
    ScopedUiHost scoped(host);
    CKorvexDoc doc;
    ASSERT_TRUE(doc.LoadFromBytes(bytes));
    auto* scheduler = DynamicDownCast<CGLOrderScheduler>(doc.FindElementByName("XML_SCHEDULER_00001"));
    ASSERT_NE(scheduler, nullptr);
    ASSERT_NE(scheduler->GetSchedule("PALLET_SOURCE_00002"), nullptr);
    ASSERT_EQ(scheduler->GetSchedule("PALLET_SOURCE_00002")->GetSize(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(scheduler->GetEntry("PALLET_SOURCE_00002", i)->m_nState, 2) << i;
    doc.OnCloseDocument();
}
