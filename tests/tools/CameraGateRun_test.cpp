// korvex-run with a line through a camera gate, a camera on a box and a 3D text: the model opens
// again, runs, and the gate's camera rides on a pallet.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>

#include "common/HostProgram.h"
#include "common/ScratchDir.h"
#include "core/ConnectElements.h"
#include "core/doc/KorvexDoc.h"
#include "devices/conveyors/straight/GLConveyer.h"
#include "devices/loads/boxes/GLBox.h"
#include "devices/loads/sources/GLPalletSource.h"
#include "devices/loads/sinks/GLPartSink.h"
#include "fw/Archive.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"
#include "view/GL3DText.h"
#include "view/GLCamera.h"
#include "view/GLCameraGate.h"

namespace {

// Source -> conveyor -> camera gate -> conveyor -> sink, a box carrying a camera and a text.
void BuildGateModel(CKorvexDoc& doc) {
    CHeadlessUiHost ui;
    ui.SetKeyHeld(UiKey::Control, true);
    ScopedUiHost scoped(ui);
    int number = 0;
    auto add = [&](CGLElement* e, const char* prefix, float x) {
        e->SetDeviceNameEx(FormatString("%s%05d", prefix, ++number), FALSE);
        e->SetElementNumberOnly(number);
        e->SetPosition(x, 0.0f, 0.0f);
        e->SetDocument(&doc);
        doc.AddElement(e, TRUE);
        doc.SetRunningNumber(number);
    };
    auto* source = new CGLPalletSource;
    source->SetInterval(10.0f);
    source->SetLength(0.4f);
    add(source, "PALLET_SOURCE_", -4.0f);
    auto conveyor = [&](float x) {
        auto* c = new CGLConveyer(x, 0.0f, 0.0f, "", 0, &doc);
        c->SetLength(2.0f);
        c->SetSpeed(0.5f);
        add(c, "STRAIGHT_CONVEYER_", x);
        return c;
    };
    CGLConveyer* a = conveyor(-2.0f);
    auto* gate = new CGLCameraGate;
    add(gate, "CAMERA_GATE_", 0.0f);
    doc.AddCameraToElement(gate);  // takes the next running number
    number = doc.GetRunningNumber();
    CGLConveyer* b = conveyor(0.5f);
    auto* sink = new CGLPartSink;
    add(sink, "PART_SINK_", 3.0f);
    ConnectElements(source, a, 0, 0, 0);
    a->SetNextDevice(gate);
    gate->SetNextDevice(b);
    ConnectElements(b, sink, 0, 0, 0);

    auto* box = new CGLBox(0.0f, 0.0f, 3.0f, "", "", 0, 0.4f, 0.5f, 0.4f, 1.0f, 0.0f, 0.0f, nullptr);
    box->SetDrawable(1);
    add(box, "BOX_", 0.0f);
    box->SetPosition(0.0f, 0.0f, 3.0f);
    doc.AddCameraToElement(box);
    number = doc.GetRunningNumber();
    auto* text = new CGL3DText;
    text->SetText("LINE 1");
    add(text, "3D_TEXT_", -1.0f);
}

}  // namespace

TEST(KorvexRunCameraGate, ModelWithCamerasAndATextOpensAndRuns) {
    ScratchDir dir;
    {
        CKorvexDoc doc;
        BuildGateModel(doc);
        ASSERT_TRUE(fw::WriteFileBytes(dir.file("gate.emu"), doc.SaveToBytes()));
        doc.OnCloseDocument();
    }
    int status = 0;
    const std::string out = RunHostProgram(
        dir, dir.file("gate.emu") + " --seconds 120 --step 0.0625 --quiet --save " + dir.file("saved.emu"), status);
    EXPECT_EQ(status, 0) << out;
    int made = 0, reached = 0;
    const size_t at = out.find("seconds, ");
    ASSERT_NE(at, std::string::npos) << out;
    ASSERT_EQ(std::sscanf(out.c_str() + at, "seconds, %d loads made, %d reached a sink", &made, &reached), 2) << out;
    EXPECT_GE(reached, 5) << out;

    // The run's saved model opens with the box's camera, the text, and the gate without camera: a
    // pallet took it and carried it into the sink.
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(fw::ReadFileBytes(dir.file("saved.emu"), bytes));
    CKorvexDoc doc;
    ASSERT_TRUE(doc.LoadFromBytes(bytes));
    auto* text = DynamicDownCast<CGL3DText>(doc.FindElementByName("3D_TEXT_00009"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetText(), "LINE 1");
    CGLElement* box = doc.FindElementByName("BOX_00007");
    ASSERT_NE(box, nullptr);
    EXPECT_NE(DynamicDownCast<CGLCamera>(box->GetAttachedChild()), nullptr);
    auto* gate = DynamicDownCast<CGLCameraGate>(doc.FindElementByName("CAMERA_GATE_00003"));
    ASSERT_NE(gate, nullptr);
    EXPECT_EQ(gate->GetAttachedChild(), nullptr);
    doc.OnCloseDocument();
}
