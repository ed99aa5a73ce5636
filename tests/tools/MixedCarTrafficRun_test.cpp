// Mixed traffic through korvex-run: two cars run forward and a tray backward on one track between
// two others; each leaves at its own end, and the saved model holds every track's count and state.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "common/DocTestSupport.h"
#include "common/FileBytes.h"
#include "common/HostProgram.h"
#include "common/ScratchDir.h"
#include "core/ConnectElements.h"
#include "core/doc/KorvexDoc.h"
#include "devices/vehicles/GLCar.h"
#include "devices/vehicles/GLCarTrackBase.h"
#include "devices/vehicles/GLTray.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"

namespace {

// WEST (4 m) -> MID (6 m) -> EAST (4 m); on MID the tray at 1.5 going backward, car C2 at 3.5
// and car C1 at 5.0 going forward.
std::vector<uint8_t> MixedTrafficModelBytes() {
    // With Control reported as held, elements start from their built-in defaults and not from the
    // settings file, so the saved bytes do not depend on local settings. The scoped host must be
    // in place before the first device is constructed.
    CHeadlessUiHost ui;
    ui.SetKeyHeld(UiKey::Control, true);
    ScopedUiHost scoped(ui);
    RecordingHost host;
    CKorvexDoc doc;
    doc.SetHost(&host);
    // One counter numbers every element in order of creation: tracks 1 to 3, tray 4, C2 5, C1 6.
    // The tray's name carries its number, so adding an element ahead of it would break the match.
    int number = 0;
    auto track = [&](const char* name, float length) {
        auto* t = new CGLCarTrackBase;
        t->SetDeviceNameEx(name, FALSE);
        t->SetElementNumberOnly(++number);
        t->SetDocument(&doc);
        t->SetLength(length);
        doc.AddElement(t, TRUE);
        return t;
    };
    CGLCarTrackBase* west = track("WEST", 4.0f);
    CGLCarTrackBase* mid = track("MID", 6.0f);
    CGLCarTrackBase* east = track("EAST", 4.0f);
    ConnectElements(west, mid, 0, 0, 0);
    ConnectElements(mid, east, 0, 0, 0);
    auto* tray = new CGLTray(0.0f, 0.0f, 0.0f, "Tray_00004", ++number, &doc, mid, CGLTray::kDefaultWidth);
    tray->SetAutoReverse(0);
    doc.AddElement(tray, TRUE);
    // The tray enters from the side of the next device, which is what makes it run backward on
    // MID. Only then is it moved to 1.5.
    EXPECT_TRUE(mid->AcceptLoadFromNext(tray));
    tray->SetPosition(1.5f, 0.0f, 0.0f);
    // Each car is inserted at one place and then moved to its final one. C2 goes in at 3.0, ahead
    // of the tray at 1.5, and moves to 3.5; C1 goes in at 4.0, ahead of C2, and moves to 5.0.
    for (auto [name, before, at] : {std::tuple{"C2", 3.0f, 3.5f}, std::tuple{"C1", 4.0f, 5.0f}}) {
        auto* car = new CGLCar(before, 0.0f, 0.0f, name, ++number, &doc, nullptr);
        car->SetAutoReverse(0);
        doc.AddElement(car, TRUE);
        EXPECT_TRUE(mid->InsertCar(car));
        car->SetPosition(at, 0.0f, 0.0f);
    }
    doc.SetRunningNumber(number);
    // EXPECT is used here because the function returns a value, and a failing ASSERT would need a
    // plain return.
    EXPECT_EQ(mid->GetOccupancyId(), CGLCarTrackBase::kMixed);
    std::vector<uint8_t> bytes = doc.SaveToBytes();
    doc.OnCloseDocument();
    return bytes;
}

}  // namespace

TEST(MixedCarTrafficRun, KorvexRunSendsEachVehicleOutAtItsOwnEndAndSavesExactCounts) {
    ScratchDir dir;
    ASSERT_TRUE(fw::WriteFileBytes(dir.file("mixed.emu"), MixedTrafficModelBytes()));
    int status = -1;
    const std::string out = RunHostProgram(
        dir, dir.file("mixed.emu") + " --step 0.0625 --seconds 10 --save " + dir.file("after.emu"), status);
    ASSERT_EQ(status, 0) << ReadBytes(dir.file("err.txt"));
    // Who arrived where, in the order of the log.
    std::vector<std::string> arrivals;
    for (size_t at = out.find(",ARRIVE,"); at != std::string::npos; at = out.find(",ARRIVE,", at + 1)) {
        // The marker ",ARRIVE," is 8 characters long, so the rest of the line from here holds the
        // track and the text of the event.
        const size_t name = at + 8;
        const size_t end = out.find('\n', name);
        arrivals.push_back(out.substr(name, end - name));
    }
    // With exactly three arrivals and three different pairs looked up below, no vehicle can have
    // arrived a second time.
    ASSERT_EQ(arrivals.size(), 3u) << out;
    auto arrived = [&arrivals](const std::string& track, const std::string& vehicle) {
        for (const std::string& line : arrivals)
            if (line.rfind(track + ",", 0) == 0 && line.find(vehicle + " arrived at here.") != std::string::npos)
                return true;
        return false;
    };
    EXPECT_TRUE(arrived("EAST", "C1")) << out;
    EXPECT_TRUE(arrived("EAST", "C2")) << out;
    EXPECT_TRUE(arrived("WEST", "Tray_00004")) << out;

    CHeadlessUiHost ui;
    ScopedUiHost scoped(ui);
    CKorvexDoc after;
    ASSERT_TRUE(after.OnOpenDocument(CString(dir.file("after.emu").c_str())));
    const std::vector<std::tuple<const char*, int, int>> expected = {
        {"WEST", 1, CGLCarTrackBase::kOneBackward},
        {"MID", 0, CGLCarTrackBase::kEmpty},
        {"EAST", 2, CGLCarTrackBase::kAllForward},
    };
    for (const auto& [name, count, state] : expected) {
        SCOPED_TRACE(name);
        auto* t = DynamicDownCast<CGLCarTrackBase>(after.FindElementByName(name));
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->GetCarCount(), count);
        // The track's own count and its child list are compared separately, so a count that
        // drifted from the list would show.
        EXPECT_EQ(t->GetChildList()->GetCount(), count);
        EXPECT_EQ(t->GetOccupancyId(), state);
    }
    auto* tray = DynamicDownCast<CGLTray>(after.FindElementByName("Tray_00004"));
    ASSERT_NE(tray, nullptr);
    EXPECT_EQ(tray->GetParent(), after.FindElementByName("WEST"));
    // A backward run ends at the start of the track, hence 0 and not WEST's length of 4.
    EXPECT_FLOAT_EQ(tray->GetX(), 0.0f);
    after.OnCloseDocument();
}
