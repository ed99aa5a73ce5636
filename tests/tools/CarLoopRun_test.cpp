// The car loop: the tracks move one car round the ring, log its arrivals at the exact sub-steps
// (in the document and through korvex-run), and the saved model keeps the car where it stopped.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "common/CarLoopModel.h"
#include "common/DocTestSupport.h"
#include "common/ExampleModel.h"
#include "common/FileBytes.h"
#include "common/HostProgram.h"
#include "common/ScratchDir.h"
#include "core/doc/KorvexDoc.h"
#include "devices/vehicles/GLCar.h"
#include "devices/vehicles/GLCarTrackBase.h"
#include "fw/Archive.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"

namespace {

// The arrivals of one minute: track and simulated second.
const std::vector<std::pair<std::string, double>> kArrivals = {
    {"T2", 4.0},     {"T3", 7.9375},  {"T4", 11.875},  {"T1", 15.8125}, {"T2", 19.8125},
    {"T3", 23.75},   {"T4", 27.6875}, {"T1", 31.625},  {"T2", 35.625},  {"T3", 39.5625},
    {"T4", 43.5},    {"T1", 47.4375}, {"T2", 51.4375}, {"T3", 55.375},  {"T4", 59.3125},
};

}  // namespace

TEST(CarLoopRun, ExampleIsTheModelBuiltInCode) { ExpectExampleIsModel("car-loop.emu", CarLoopModelBytes()); }

// Runs the loop inside the test program: the document opens the written model, the recording host
// collects its messages, and after each tick only the messages added by that tick are scanned, so
// an arrival is dated by the step that produced it.
TEST(CarLoopRun, ArrivalsComeAtTheExactSubSteps) {
    ScratchDir dir;
    CHeadlessUiHost ui;
    ScopedUiHost scoped(ui);
    ASSERT_TRUE(fw::WriteFileBytes(dir.file("loop.emu"), CarLoopModelBytes()));
    CKorvexDoc doc;
    RecordingHost host;
    doc.SetHost(&host);
    ASSERT_TRUE(doc.OnOpenDocument(CString(dir.file("loop.emu").c_str())));
    doc.OnFixedInterval();
    // A sixteenth of a second is exact in binary, as are its multiples, so the times can be
    // compared with the table by plain equality.
    doc.SetFixedStep(0.0625);
    doc.OnStartStop();
    std::vector<std::pair<std::string, double>> seen;
    // 960 steps of 0.0625 s make the minute the table covers: an arrival in step 64 is dated 4.0,
    // one in step 127 is dated 7.9375.
    for (int step = 1; step <= 960; ++step) {
        const size_t before = host.messages.size();
        doc.Tick(0.0);
        for (size_t i = before; i < host.messages.size(); ++i) {
            const std::string& m = host.messages[i];
            if (m.find(" arrived at here.") == std::string::npos) continue;
            seen.emplace_back(m.substr(0, m.find(',')), step * 0.0625);
        }
    }
    EXPECT_EQ(seen, kArrivals);
    auto* t4 = DynamicDownCast<CGLCarTrackBase>(doc.FindElementByName("T4"));
    ASSERT_TRUE(t4);
    ASSERT_EQ(t4->GetChildList()->GetCount(), 1);
    auto* car = static_cast<CGLCar*>(t4->GetChildList()->GetHead());
    // The last arrival is at 59.3125, so the run stops 11 steps after the car came onto T4. The
    // run through the host program must leave it at the same place.
    EXPECT_FLOAT_EQ(car->GetX(), 0.75f);
    doc.OnCloseDocument();
}

TEST(CarLoopRun, KorvexRunLogsTheLapsAndSavesTheCarOnT4) {
    ScratchDir dir;
    ASSERT_TRUE(fw::WriteFileBytes(dir.file("loop.emu"), CarLoopModelBytes()));
    int status = -1;
    const std::string out = RunHostProgram(
        dir, dir.file("loop.emu") + " --step 0.0625 --seconds 60 --save " + dir.file("after.emu"), status);
    ASSERT_EQ(status, 0) << ReadBytes(dir.file("err.txt"));
    std::vector<std::string> tracks;
    for (size_t at = out.find(",ARRIVE,"); at != std::string::npos; at = out.find(",ARRIVE,", at + 1)) {
        // The search text is 8 characters long, so in ",ARRIVE,T2," the name starts at at + 8 and
        // ends before the next comma. The times are not read here; only the order of the tracks is
        // compared.
        const size_t name = at + 8;
        tracks.push_back(out.substr(name, out.find(',', name) - name));
    }
    std::vector<std::string> expected;
    for (const auto& a : kArrivals) expected.push_back(a.first);
    EXPECT_EQ(tracks, expected) << out;

    CHeadlessUiHost ui;
    ScopedUiHost scoped(ui);
    CKorvexDoc after;
    ASSERT_TRUE(after.OnOpenDocument(CString(dir.file("after.emu").c_str())));
    auto* t4 = DynamicDownCast<CGLCarTrackBase>(after.FindElementByName("T4"));
    ASSERT_TRUE(t4);
    ASSERT_EQ(t4->GetChildList()->GetCount(), 1);
    auto* car = DynamicDownCast<CGLCar>(static_cast<CGLElement*>(t4->GetChildList()->GetHead()));
    ASSERT_TRUE(car);
    EXPECT_FLOAT_EQ(car->GetX(), 0.75f);
    // The position alone would not show that the track's own state came back: direction, car count
    // and occupancy must agree with the one car in the child list.
    EXPECT_EQ(car->GetDirection(), 1);
    EXPECT_EQ(t4->GetCarCount(), 1);
    EXPECT_EQ(t4->GetOccupancyId(), CGLCarTrackBase::kOneForward);
    after.OnCloseDocument();
}
