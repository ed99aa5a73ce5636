// A walking worker saved by korvex-run in the middle of a walk walks on from where it stood when
// the saved model runs: the load reaches the sink where and when it does in the run never saved.
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "common/ExampleModel.h"
#include "common/FileBytes.h"
#include "common/HostProgram.h"
#include "common/ScratchDir.h"
#include "core/ConnectElements.h"
#include "core/doc/KorvexDoc.h"
#include "devices/loads/sinks/GLPartSink.h"
#include "devices/loads/sources/GLPartSource.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"
#include "worker/figures/GLAnimateMan2.h"

namespace {

// A source at the origin makes one box after a second; the intelligent worker beside it carries
// the box 12 m to the sink.
std::string WalkModelBytes() {
    CHeadlessUiHost host;
    host.SetKeyHeld(UiKey::Control, true);
    ScopedUiHost scoped(host);
    CKorvexDoc doc;
    doc.SetMaxStep(0.25);
    int number = 0;
    auto* source = new CGLPartSource;
    source->SetPartInterval(1.0f);
    source->SetLimitCountFlag(1);
    source->SetLimitCount(1);
    AddNumberedElement(doc, number, source, "PART_SOURCE_00001", 0.0f, 0.0f);
    auto* man = new CGLAnimateMan2;
    AddNumberedElement(doc, number, man, "ANIMATE_MAN_00001", 1.0f, 1.0f);
    auto* sink = new CGLPartSink;
    AddNumberedElement(doc, number, sink, "PART_SINK_00001", 13.0f, 1.0f);
    ConnectElements(source, man, 0, 0, 0);
    ConnectElements(man, sink, 0, 0, 0);
    doc.SetRunningNumber(number);
    const std::vector<uint8_t> bytes = doc.SaveToBytes();
    doc.OnCloseDocument();
    return std::string(bytes.begin(), bytes.end());
}

// The event lines of the sink's arrivals, without their wall-clock field.
std::vector<std::string> SinkArrivals(const std::string& out) {
    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
        if (line.find(",PART_SINK_00001,") == std::string::npos || line.find("arrived at here.") == std::string::npos)
            continue;
        const size_t first = line.find(',');
        lines.push_back(line.erase(first, line.find(',', first + 1) - first));
    }
    return lines;
}

}  // namespace

TEST(WalkingWorkerSavedRun, AWorkerSavedMidWalkArrivesWhereAndWhenTheWholeRunsDoes) {
    ScratchDir dir;
    WriteBytes(dir.file("walk.emu"), WalkModelBytes());
    int status = -1;
    const std::string whole = RunHostProgram(dir, dir.file("walk.emu") + " --step 0.25 --seconds 40", status);
    ASSERT_EQ(status, 0) << ReadBytes(dir.file("err.txt"));
    const std::vector<std::string> expected = SinkArrivals(whole);
    ASSERT_EQ(expected.size(), 1u) << whole;

    // Saved while the worker carries the box to the sink.
    RunHostProgram(dir, dir.file("walk.emu") + " --step 0.25 --seconds 30 --save " + dir.file("mid.emu"), status);
    ASSERT_EQ(status, 0) << ReadBytes(dir.file("err.txt"));
    {
        CKorvexDoc saved;
        ASSERT_TRUE(saved.OnOpenDocument(CString(dir.file("mid.emu").c_str())));
        auto* man = DynamicDownCast<CGLAnimateMan2>(saved.FindElementByName("ANIMATE_MAN_00001"));
        ASSERT_NE(man, nullptr);
        ASSERT_EQ(man->GetMotionState(), CGLAnimateMan2::kWalkToTarget) << "not saved mid-walk";
        EXPECT_GT(man->GetX(), 2.0f);
        EXPECT_LT(man->GetX(), 11.0f);
        EXPECT_GT(man->GetTargetX(), 11.0f);
        saved.OnCloseDocument();
    }
    const std::string rest = RunHostProgram(dir, dir.file("mid.emu") + " --step 0.25 --seconds 10", status);
    ASSERT_EQ(status, 0) << ReadBytes(dir.file("err.txt"));
    EXPECT_EQ(SinkArrivals(rest), expected) << rest;
}
