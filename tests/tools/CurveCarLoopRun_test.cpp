// An oval of two straight car tracks and two half-circle curves: the car runs round it as on
// straight tracks (korvex-run logs its arrivals at the exact sub-steps) and the saved model keeps
// it where it stopped.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "common/DocTestSupport.h"
#include "common/ExampleModel.h"
#include "common/FileBytes.h"
#include "common/HostProgram.h"
#include "common/ScratchDir.h"
#include "core/ConnectElements.h"
#include "core/doc/KorvexDoc.h"
#include "devices/vehicles/GLCar.h"
#include "devices/vehicles/GLLeftCurveCarTrackBase.h"
#include "fw/Archive.h"
#include "fw/ui/CommandTable.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"

namespace {

// T1 (4.0 m), C2 (left, 180 degrees, radius 1.0), T3 (4.0 m), C4 (as C2), made in that order and
// linked in a ring, one car (1.2 m, 1.0 m/s) put on T1 by the add-car command.
std::vector<uint8_t> OvalModelBytes() {
    // The host is declared before the document, so it is still in place while the document is
    // being destroyed.
    CHeadlessUiHost host;
    host.SetKeyHeld(UiKey::Control, true);
    ScopedUiHost scoped(host);
    CKorvexDoc doc;
    int number = 0;
    CGLElement* parts[4] = {};
    // T1 runs from x 0 to 4 along z 0, and the half circle of radius 1.0 brings the way back to z
    // -2.0, so T3 and C4 are placed there and turned by 180 degrees. Another radius needs other z
    // values, or the ring no longer meets.
    const float x[4] = {0.0f, 4.0f, 4.0f, 0.0f}, z[4] = {0.0f, 0.0f, -2.0f, -2.0f};
    const char* names[4] = {"T1", "C2", "T3", "C4"};
    for (int i = 0; i < 4; ++i) {
        if (i % 2 == 0) {
            parts[i] = new CGLCarTrackBase;
            parts[i]->SetLength(4.0f);
        } else {
            auto* curve = new CGLLeftCurveCarTrackBase;
            // Half a circle of radius 1.0 has an arc of pi, the length the first test reads back
            // from C2 after loading.
            curve->SetCurveAngle(180.0f);
            curve->SetRadius(1.0f);
            curve->ApplyProperties();
            parts[i] = curve;
        }
        AddNumberedElement(doc, number, parts[i], names[i], x[i], z[i]);
        parts[i]->SetYRotation(i < 2 ? 0.0f : 180.0f);
    }
    // The modulo links C4 back to T1 and so closes the ring; without that link the car could not
    // begin a second lap.
    for (int i = 0; i < 4; ++i) ConnectElements(parts[i], parts[(i + 1) % 4], 0, 0, 0);
    doc.SetRunningNumber(number);
    CCommandTable commands;
    doc.AddDocumentCommands(commands);
    // The command works on the selection, so T1 has to be selected before it is executed.
    doc.SelectElement(parts[0]);
    commands.Execute(32847);
    doc.SetDeviceLibraryFolder("设备库\\");
    return doc.SaveToBytes();
}

// The arrivals of one minute: a lap is 227 sub-steps.
const std::vector<std::pair<std::string, double>> kArrivals = {
    {"C2", 4.0},     {"T3", 7.125},   {"C4", 11.0625}, {"T1", 14.1875}, {"C2", 18.1875}, {"T3", 21.3125},
    {"C4", 25.25},   {"T1", 28.375},  {"C2", 32.375},  {"T3", 35.5},    {"C4", 39.4375}, {"T1", 42.5625},
    {"C2", 46.5625}, {"T3", 49.6875}, {"C4", 53.625},  {"T1", 56.75},
};

TEST(CurveCarLoopRun, TheCarRoundsTheCurvesAtTheExactSubSteps) {
    ScratchDir dir;
    CHeadlessUiHost ui;
    ScopedUiHost scoped(ui);
    ASSERT_TRUE(fw::WriteFileBytes(dir.file("oval.emu"), OvalModelBytes()));
    CKorvexDoc doc;
    RecordingHost host;
    doc.SetHost(&host);
    ASSERT_TRUE(doc.OnOpenDocument(CString(dir.file("oval.emu").c_str())));
    auto* c2 = DynamicDownCast<CGLLeftCurveCarTrackBase>(doc.FindElementByName("C2"));
    ASSERT_TRUE(c2);
    EXPECT_EQ(c2->GetLength(), 3.1415927f);
    EXPECT_FLOAT_EQ(c2->GetCurveAngle(), 180.0f);
    // The fixed step is set before the run is started. Tick is then given 0.0, and the time of an
    // arrival is counted here as the step number times 0.0625; 960 steps make the minute.
    doc.OnFixedInterval();
    doc.SetFixedStep(0.0625);
    doc.OnStartStop();
    std::vector<std::pair<std::string, double>> seen;
    for (int step = 1; step <= 960; ++step) {
        // Remembering the message count before the tick ties new messages to this step: the first
        // arrival at T3 comes in step 114, which gives 7.125.
        const size_t before = host.messages.size();
        doc.Tick(0.0);
        for (size_t i = before; i < host.messages.size(); ++i) {
            const std::string& m = host.messages[i];
            if (m.find(" arrived at here.") == std::string::npos) continue;
            seen.emplace_back(m.substr(0, m.find(',')), step * 0.0625);
        }
    }
    // The car starts on T1, so the first entry is C2. The gaps of a lap are 64, 50, 63 and 50
    // sub-steps, 227 together.
    EXPECT_EQ(seen, kArrivals);
    doc.OnCloseDocument();
}

TEST(CurveCarLoopRun, KorvexRunLogsTheLapsAndSavesTheCarOnT1) {
    ScratchDir dir;
    ASSERT_TRUE(fw::WriteFileBytes(dir.file("oval.emu"), OvalModelBytes()));
    int status = -1;
    const std::string out = RunHostProgram(
        dir, dir.file("oval.emu") + " --step 0.0625 --seconds 60 --save " + dir.file("after.emu"), status);
    ASSERT_EQ(status, 0) << ReadBytes(dir.file("err.txt"));
    std::vector<std::string> tracks;
    for (size_t at = out.find(",ARRIVE,"); at != std::string::npos; at = out.find(",ARRIVE,", at + 1)) {
        // ",ARRIVE," is 8 characters long, so the track's name starts 8 further on and ends before
        // the next comma.
        const size_t name = at + 8;
        tracks.push_back(out.substr(name, out.find(',', name) - name));
    }
    std::vector<std::string> expected;
    // Only the order of the tracks is compared here; the exact times are checked by the test
    // above.
    for (const auto& a : kArrivals) expected.push_back(a.first);
    EXPECT_EQ(tracks, expected) << out;

    CHeadlessUiHost ui;
    ScopedUiHost scoped(ui);
    CKorvexDoc after;
    ASSERT_TRUE(after.OnOpenDocument(CString(dir.file("after.emu").c_str())));
    auto* t1 = DynamicDownCast<CGLCarTrackBase>(after.FindElementByName("T1"));
    ASSERT_TRUE(t1);
    ASSERT_EQ(t1->GetChildList()->GetCount(), 1);
    auto* car = DynamicDownCast<CGLCar>(static_cast<CGLElement*>(t1->GetChildList()->GetHead()));
    ASSERT_TRUE(car);
    // The last arrival on T1 is at 56.75 s, so at 60 s the car has run on for 3.25 s at 1.0 m/s.
    EXPECT_FLOAT_EQ(car->GetX(), 3.25f);
    auto* c4 = DynamicDownCast<CGLLeftCurveCarTrackBase>(after.FindElementByName("C4"));
    ASSERT_TRUE(c4);
    EXPECT_FLOAT_EQ(c4->GetRadius(), 1.0f);
    after.OnCloseDocument();
}

}  // namespace
