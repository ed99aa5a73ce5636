// korvex-run on the area-chain example: boxes from a part source fill a temporary-placement area,
// which hands each one on to a second area while that one has room; when both are full the source
// holds its next box back.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "common/ExampleModel.h"
#include "common/FileBytes.h"
#include "common/HostProgram.h"
#include "common/ScratchDir.h"
#include "common/SourceRunModel.h"
#include "core/doc/KorvexDoc.h"
#include "devices/buffers/GLKarioki.h"
#include "devices/loads/sources/GLPartSource.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"

namespace {

const char* const kExample = "area-chain.emu";

// PART_SOURCE_00001 (a box of 0.5 x 0.3 x 0.2 m every 2 s) -> KARIOKI_00002 (2.0 x 1.0 m, MaxCount
// 2, filled from its near corner) -> KARIOKI_00003 (2.0 x 1.0 m, MaxCount 3, filled from its far
// corner); maximum step 1 s.
std::vector<uint8_t> AreaChainBytes() {
    CHeadlessUiHost host;
    host.SetKeyHeld(UiKey::Control, true);
    ScopedUiHost scoped(host);
    CKorvexDoc doc;
    int number = 0;
    auto* source = static_cast<CGLPartSource*>(AddNumberedElement(doc, number, new CGLPartSource, "PART_SOURCE_00001", -3.0f, 0.0f));
    source->SetPartInterval(2.0f);
    source->SetBoxLength(0.5f);
    source->SetBoxWidth(0.3f);
    source->SetBoxHeight(0.2f);
    auto area = [&](const char* name, float x, int maxCount, int direction) {
        auto* a = new CGLKarioki(x, 0.0f, 0.0f, name, ++number, &doc);
        doc.AddElement(a, TRUE);
        a->SetDimensions(2.0f, 1.0f, 1.0f);
        a->SetLimit(maxCount);
        a->m_nArrangeDirection = direction;
        a->SetupArrange();
        return a;
    };
    CGLKarioki* a = area("KARIOKI_00002", 0.0f, 2, 0);
    CGLKarioki* b = area("KARIOKI_00003", 3.0f, 3, 4);
    CGLElement* chain[] = {source, a, b};
    for (int i = 0; i + 1 < 3; ++i) {
        chain[i]->SetNextDevice(chain[i + 1]);
        chain[i + 1]->SetPreviousDevice(chain[i]);
    }
    doc.SetRunningNumber(number);
    doc.SetMaxStep(1.0);
    doc.SetDeviceLibraryFolder("设备库\\");
    return doc.SaveToBytes();
}

std::vector<int> BoxesAdded(const std::string& out) {
    std::vector<int> seconds;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        const std::vector<std::string> f = EventFields(line);
        if (f.size() >= 7 && f[4] == "ADD_ELEMENT" && f[6].rfind("BOX_", 0) == 0) seconds.push_back(SecondOfDay(f[2]));
    }
    return seconds;
}

} // namespace

TEST(AreaChainRun, TheExampleIsTheModelBuiltInCode) { ExpectExampleIsModel(kExample, AreaChainBytes()); }

TEST(AreaChainRun, TheSecondAreaFillsFirstAndTheSourceWaitsWhenBothAreFull) {
    ScratchDir dir;
    int status = -1;
    const std::string out = RunHostProgram(
        dir, ExampleModelPath(kExample) + " --step 1 --seconds 30 --save " + dir.file("out.emu"), status);
    ASSERT_EQ(status, 0) << ReadBytes(dir.file("err.txt"));
    EXPECT_EQ(BoxesAdded(out), (std::vector<int>{3, 5, 7, 9, 11})) << out;
    EXPECT_NE(out.find("6 loads made, 0 reached a sink"), std::string::npos) << out;

    CHeadlessUiHost ui;
    ui.SetKeyHeld(UiKey::Control, true);
    ScopedUiHost scoped(ui);
    CKorvexDoc saved;
    ASSERT_TRUE(saved.OnOpenDocument(CString(dir.file("out.emu").c_str())));
    struct Held {
        const char* area;
        std::vector<float> x;
        float z;
    };
    for (const Held& h : {Held{"KARIOKI_00003", {0.6833f, 0.1633f, -0.3567f}, 0.3167f},
                          Held{"KARIOKI_00002", {-0.6833f, -0.1633f}, -0.3167f}}) {
        SCOPED_TRACE(h.area);
        CGLElement* area = saved.FindElementByName(h.area);
        ASSERT_NE(area, nullptr);
        std::vector<CGLElement*> boxes;
        for (CObject* o : *area->GetChildList()) boxes.push_back(static_cast<CGLElement*>(o));
        ASSERT_EQ(boxes.size(), h.x.size());
        for (size_t i = 0; i < boxes.size(); ++i) {
            EXPECT_NEAR(boxes[i]->GetX(), h.x[i], 1e-4) << boxes[i]->GetName();
            EXPECT_NEAR(boxes[i]->GetY(), 0.0f, 1e-4);
            EXPECT_NEAR(boxes[i]->GetZ(), h.z, 1e-4);
            EXPECT_EQ(boxes[i]->GetParent(), area);
        }
    }
    saved.OnCloseDocument();
}
