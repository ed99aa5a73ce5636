// A KSV line in a run of the headless host: pallets from a source ride a conveyor into the
// footprint-turning device, which hands them turned to a second conveyor ending at a part sink.
// The example model is this model saved.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "common/ExampleModel.h"
#include "common/FileBytes.h"
#include "common/HostProgram.h"
#include "common/ScratchDir.h"
#include "common/SourceRunModel.h"
#include "core/ConnectElements.h"
#include "core/doc/KorvexDoc.h"
#include "custom/ksv/GLKSVDevice1.h"
#include "devices/conveyors/straight/GLConveyer.h"
#include "devices/loads/sinks/GLPartSink.h"
#include "devices/loads/sources/GLPalletSource.h"
#include "fw/Archive.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"

namespace {

const char* const kExample = "ksv-turn-flow.emu";

// PALLET_SOURCE_00001 (a 1.2 x 0.8 pallet every 10 s) -> STRAIGHT_CONVEYER_00002 (4 m, 0.8 m/s)
// -> KSV_DEVICE1_00003 -> STRAIGHT_CONVEYER_00004 (4 m, 0.8 m/s) -> PART_SINK_00005.
std::vector<uint8_t> KSVTurnFlowBytes(bool devicePowered = true) {
    CHeadlessUiHost host;
    host.SetKeyHeld(UiKey::Control, true);
    ScopedUiHost scoped(host);
    CKorvexDoc doc;
    doc.SetDeviceLibraryFolder("设备库\\");
    int number = 0;
    auto add = [&](CGLElement* e, const char* name, float x) { return AddNumberedElement(doc, number, e, name, x, 0.0f); };
    auto* source = static_cast<CGLPalletSource*>(add(new CGLPalletSource, "PALLET_SOURCE_00001", -4.5f));
    source->SetInterval(10.0f);
    source->SetLength(1.2f);
    source->SetWidth(0.8f);
    auto conveyor = [&](const char* name, float x) {
        auto* c = static_cast<CGLConveyer*>(add(new CGLConveyer(x, 0.0f, 0.0f, "", 0, &doc), name, x));
        c->SetLength(4.0f);
        c->SetSpeed(0.8f);
        return c;
    };
    CGLConveyer* in = conveyor("STRAIGHT_CONVEYER_00002", -4.0f);
    CGLElement* device = add(new CGLKSVDevice1, "KSV_DEVICE1_00003", 0.2f);
    device->SetPower(devicePowered ? 1 : 0);
    CGLConveyer* out = conveyor("STRAIGHT_CONVEYER_00004", 0.4f);
    CGLElement* sink = add(new CGLPartSink, "PART_SINK_00005", 4.9f);
    ConnectElements(source, in, 0, 0, 0);
    in->SetNextDevice(device);
    device->SetPreviousDevice(in);
    device->SetNextDevice(out);
    out->SetPreviousDevice(device);
    ConnectElements(out, sink, 0, 0, 0);
    doc.SetRunningNumber(number);
    return doc.SaveToBytes();
}

// The arrival lines of the device and the sink (the conveyors log their arrivals too).
std::vector<std::pair<int, std::string>> Arrivals(const std::string& out) {
    std::vector<std::pair<int, std::string>> arrivals = ArrivalLines(out);
    std::erase_if(arrivals, [](const auto& a) { return a.second.rfind("STRAIGHT_CONVEYER_", 0) == 0; });
    return arrivals;
}

std::string RunLine(ScratchDir& dir, const std::string& model, int& status) {
    return RunHostProgram(dir, model + " --step 0.25 --seconds 600 --save " + dir.file("out.emu"), status);
}

}  // namespace

TEST(KSVTurnFlowRun, TheExampleIsTheModelBuiltInCode) { ExpectExampleIsModel(kExample, KSVTurnFlowBytes()); }

TEST(KSVTurnFlowRun, PalletsPassTheDeviceTurnedToTheSink) {
    ScratchDir dir;
    int status = -1;
    const std::string out = RunLine(dir, ExampleModelPath(kExample), status);
    ASSERT_EQ(status, 0) << ReadBytes(dir.file("err.txt"));
    const auto arrivals = Arrivals(out);
    ASSERT_GE(arrivals.size(), 2u) << out;
    EXPECT_EQ(arrivals[0], std::make_pair(15, std::string("KSV_DEVICE1_00003"))) << out;
    EXPECT_EQ(arrivals[1], std::make_pair(20, std::string("PART_SINK_00005"))) << out;
    // The pallet made at second 590 reaches the sink in the last step.
    EXPECT_NE(out.find("59 loads made, 59 reached a sink"), std::string::npos) << out;
    int devicePasses = 0;
    for (const auto& [second, element] : arrivals) devicePasses += element == "KSV_DEVICE1_00003";
    EXPECT_EQ(devicePasses, 59);

    // Saved while the last pallet rides the second conveyor: it is turned there.
    ScratchDir later;
    const std::string atEnd = RunHostProgram(
        later, ExampleModelPath(kExample) + " --step 0.25 --seconds 596 --quiet --save " + later.file("out.emu"), status);
    ASSERT_EQ(status, 0) << atEnd;
    CHeadlessUiHost ui;
    ui.SetKeyHeld(UiKey::Control, true);
    ScopedUiHost scoped(ui);
    CKorvexDoc saved;
    ASSERT_TRUE(saved.OnOpenDocument(CString(later.file("out.emu").c_str())));
    CGLElement* conveyor = saved.FindElementByName("STRAIGHT_CONVEYER_00004");
    ASSERT_NE(conveyor, nullptr);
    int held = 0;
    for (CObject* o : *conveyor->GetChildList()) {
        auto* pallet = static_cast<CGLElement*>(o);
        EXPECT_FLOAT_EQ(pallet->GetLength(), 0.8f) << pallet->GetName();
        EXPECT_FLOAT_EQ(pallet->GetWidth(), 1.2f) << pallet->GetName();
        ++held;
    }
    EXPECT_EQ(held, 1);
    saved.OnCloseDocument();
}

TEST(KSVTurnFlowRun, ASwitchedOffDeviceStopsTheLine) {
    ScratchDir dir;
    ASSERT_TRUE(fw::WriteFileBytes(dir.file("off.emu"), KSVTurnFlowBytes(false)));
    int status = -1;
    const std::string out = RunLine(dir, dir.file("off.emu"), status);
    ASSERT_EQ(status, 0) << ReadBytes(dir.file("err.txt"));
    EXPECT_TRUE(Arrivals(out).empty()) << out;
}
