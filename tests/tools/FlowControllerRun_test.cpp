// A flow controller between a part source and a sink, in a model file run by the headless host:
// three boxes pass, the controller closes at its upper limit and the fourth box waits at the
// source; the saved model holds the closed controller with its count.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "common/FileBytes.h"
#include "common/ScratchDir.h"
#include "common/SourceRunModel.h"
#include "core/ConnectElements.h"
#include "core/doc/KorvexDoc.h"
#include "devices/general/GLFlowController.h"
#include "devices/loads/sinks/GLPartSink.h"
#include "devices/loads/sources/GLPartSource.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"

namespace {

// Part source (a box every second) -> flow controller (upper limit 3, lower 1) -> part sink, in
// that step order; maximum step 1 s.
void BuildModel(CKorvexDoc& doc) {
    CHeadlessUiHost host;
    host.SetKeyHeld(UiKey::Control, true);  // the built-in defaults, not the settings file's
    ScopedUiHost scoped(host);
    doc.SetMaxStep(1.0);
    int number = 0;
    auto add = [&](CGLElement* e, const char* prefix, float x) {
        e->SetDeviceNameEx(FormatString("%s%05d", prefix, ++number), FALSE);
        e->SetElementNumberOnly(number);
        e->SetPosition(x, 0.0f, 0.0f);
        e->SetDocument(&doc);
        doc.AddElement(e, TRUE);
        doc.SetRunningNumber(number);
    };
    auto* source = new CGLPartSource;
    source->SetPartInterval(1.0f);
    add(source, "PART_SOURCE_", 0.0f);
    auto* controller = new CGLFlowController;
    controller->SetHighFlow(3);
    controller->SetLowFlow(1);
    add(controller, "FLOW_CONTROLLER_", 1.0f);
    auto* sink = new CGLPartSink;
    add(sink, "PART_SINK_", 2.0f);
    source->SetNextDevice(controller);
    controller->SetNextDevice(sink);
}

} // namespace

TEST(FlowControllerRun, ThreeBoxesPassAndTheControllerClosesAtItsUpperLimit) {
    ScratchDir dir;
    {
        CKorvexDoc doc;
        BuildModel(doc);
        ASSERT_TRUE(doc.OnSaveDocument(CString(dir.file("m.emu").c_str())));
        CKorvexDoc back;
        ASSERT_TRUE(back.OnOpenDocument(CString(dir.file("m.emu").c_str())));
        EXPECT_EQ(back.SaveToBytes(), doc.SaveToBytes());
        back.OnCloseDocument();
        doc.OnCloseDocument();
    }
    const std::string command = "cd " + dir.file("") + " && " + KorvexRunProgram() +
                                " m.emu --step 1 --seconds 30 --save out.emu >out.txt 2>err.txt";
    const int raw = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << ReadBytes(dir.file("err.txt"));
    const std::string out = ReadBytes(dir.file("out.txt"));
    std::vector<int> arrivals;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        const std::vector<std::string> f = EventFields(line);
        if (f.size() >= 7 && f[4] == "ARRIVE" && f[5] == "PART_SINK_00003") arrivals.push_back(SecondOfDay(f[2]));
    }
    EXPECT_EQ(arrivals, (std::vector<int>{2, 3, 4})) << out;
    EXPECT_NE(out.find(", 3 reached a sink,"), std::string::npos) << out;

    CKorvexDoc saved;
    ASSERT_TRUE(saved.OnOpenDocument(CString(dir.file("out.emu").c_str())));
    auto* controller = DynamicDownCast<CGLFlowController>(saved.FindElementByName("FLOW_CONTROLLER_00002"));
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->GetFlowCounter(), 3);
    EXPECT_FALSE(controller->IsOpen());
    saved.OnCloseDocument();
}

TEST(FlowControllerRun, TheFourthBoxWaitsAtTheSource) {
    ScratchDir dir;
    CHeadlessUiHost host;
    ScopedUiHost scoped(host);
    CKorvexDoc doc;
    BuildModel(doc);
    auto* source = DynamicDownCast<CGLPartSource>(doc.FindElementByName("PART_SOURCE_00001"));
    auto* sink = DynamicDownCast<CGLPartSink>(doc.FindElementByName("PART_SINK_00003"));
    ASSERT_TRUE(source && sink);
    sink->SetInterval(100.0f);  // keeps what it takes
    doc.OnFixedInterval();
    doc.SetFixedStep(1.0);
    doc.OnStartStop();
    std::vector<int> counts;
    for (int second = 1; second <= 30; ++second) {
        doc.Tick(0.0);
        counts.push_back(sink->GetChildList()->GetCount());
    }
    EXPECT_EQ(std::vector<int>(counts.begin(), counts.begin() + 5), (std::vector<int>{0, 1, 2, 3, 3}));
    EXPECT_EQ(counts.back(), 3);
    EXPECT_NE(source->GetPendingLoad(), nullptr);
    doc.OnStartStop();
    doc.OnCloseDocument();
}
