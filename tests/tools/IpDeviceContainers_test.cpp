// korvex-run with an IP device that turns the boxes of a part source into folding containers for
// an ordinary next device: the example model examples/ip-device-containers.emu.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/ExampleModel.h"
#include "common/HostProgram.h"
#include "common/ScratchDir.h"
#include "core/doc/KorvexDoc.h"
#include "devices/loads/boxes/GLBoxOfCarton.h"
#include "devices/loads/pallets/GLOricon.h"
#include "devices/loads/sinks/GLPartSink.h"
#include "devices/loads/sources/GLPartSource.h"
#include "fw/Archive.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"
#include "logic/rules/GLIntelligentDevice2.h"

namespace {

// PART_SOURCE_00001 (a box of barcode B1 every 2 s) -> IP device D (Prop_Convert_out 2) -> part
// sink PART_SINK_00003 (interval 1000 s, so that it keeps what arrives); maximum step 1 s.
std::vector<uint8_t> IpContainersBytes() {
    CHeadlessUiHost host;
    host.SetKeyHeld(UiKey::Control, true);
    ScopedUiHost scoped(host);
    CKorvexDoc doc;
    int number = 0;
    auto* source = static_cast<CGLPartSource*>(
        AddNumberedElement(doc, number, new CGLPartSource, "PART_SOURCE_00001", 0.0f, 0.0f));
    source->SetPartInterval(2.0f);
    // The containers are expected to take over this barcode from the boxes they are made of.
    source->SetBarcode("B1");
    auto* d = static_cast<CGLIntelligentDevice2*>(
        AddNumberedElement(doc, number, new CGLIntelligentDevice2, "D", 2.0f, 0.0f));
    // Two boxes go into one container, and the arrival times, the sum and the item counts in the
    // test all follow from this 2.
    d->SetPropConvertOut(2.0);
    d->SetConvertOut(2.0);
    auto* sink = static_cast<CGLPartSink*>(
        AddNumberedElement(doc, number, new CGLPartSink, "PART_SINK_00003", 4.0f, 0.0f));
    sink->SetInterval(1000.0f);
    source->SetNextDevice(d);
    d->SetPreviousDevice(source);
    d->SetNextDevice(sink);
    sink->SetPreviousDevice(d);
    doc.SetRunningNumber(number);
    doc.SetMaxStep(1.0);
    doc.SetDeviceLibraryFolder("设备库\\");
    return doc.SaveToBytes();
}

} // namespace

TEST(IpDeviceContainers, TheExampleIsTheModelBuiltHere) { ExpectExampleIsModel("ip-device-containers.emu", IpContainersBytes()); }

// The run is checked twice: the printed arrivals show when the containers reach the sink, and the
// saved model shows what they hold and what is left in D.
TEST(IpDeviceContainers, EveryTwoBoxesBecomeAContainerThatReachesTheSink) {
    ScratchDir dir;
    int status = 0;
    const std::string out = RunHostProgram(dir,
                                           ExampleModelPath("ip-device-containers.emu") +
                                               " --step 1 --seconds 60 --save " + dir.file("after.emu"),
                                           status);
    ASSERT_EQ(status, 0) << out.substr(0, 2000);
    const std::vector<int> atSink = DeviceArrivalSeconds(out, "PART_SINK_00003");
    std::vector<int> expected;
    // Container n is full with box 2n at 4n s and is at the sink 2 s later: 6 s for the first, 58
    // s for the fourteenth.
    for (int s = 6; s <= 58; s += 4) expected.push_back(s);
    // The run starts at midnight.
    EXPECT_EQ(atSink, expected) << out.substr(0, 6000);

    std::vector<uint8_t> bytes;
    ASSERT_TRUE(fw::ReadFileBytes(dir.file("after.emu"), bytes));
    CHeadlessUiHost host;
    host.SetKeyHeld(UiKey::Control, true);
    ScopedUiHost scoped(host);
    CKorvexDoc saved;
    ASSERT_TRUE(saved.LoadFromBytes(bytes));
    auto* d = DynamicDownCast<CGLIntelligentDevice2>(saved.FindElementByName("D"));
    ASSERT_NE(d, nullptr);
    // Of the 29 boxes made by 58 s, 28 went into the 14 containers. The odd last one is the 1.0
    // that still waits for a partner below.
    EXPECT_DOUBLE_EQ(d->GetSum(), 28.0);
    EXPECT_DOUBLE_EQ(d->GetUngenWork(), 1.0);
    int containers = 0;
    // GetNext returns the current element and moves pos on; pos becomes null after the last one,
    // which ends the loop.
    for (POSITION pos = saved.GetModelList().GetHeadPosition(); pos;) {
        auto* oricon = DynamicDownCast<CGLOricon>(static_cast<CGLElement*>(saved.GetModelList().GetNext(pos)));
        if (!oricon) continue;
        ++containers;
        const CString name = oricon->GetName();
        EXPECT_EQ(name.Left(7), "ORICON_");
        // The 7 characters of "ORICON_" and a number of 5 digits make 12.
        EXPECT_EQ(name.GetLength(), 12) << name.c_str();
        EXPECT_EQ(oricon->GetBarcode(), "B1");
        EXPECT_FLOAT_EQ(oricon->GetLength(), 0.3f);
        EXPECT_FLOAT_EQ(oricon->GetWidth(), 0.3f);
        EXPECT_FLOAT_EQ(oricon->GetHeight(), 0.3f);
        int items = 0;
        oricon->CountProduct("", items);
        EXPECT_EQ(items, 2);
        // The two items counted above sit in a single child, so the amount is carried by one
        // object and not by one child per box. Adding both lists leaves open which of them holds
        // it.
        EXPECT_EQ(oricon->GetChildList()->GetCount() + oricon->GetChildList2()->GetCount(), 1);
    }
    // This equals the number of arrivals only because the sink's long interval keeps the
    // containers in the model until the end of the run.
    EXPECT_EQ(containers, 14);
    saved.OnCloseDocument();
}
