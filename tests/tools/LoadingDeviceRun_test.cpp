// korvex-run with a loading-device model: the model holds a batch operator linked to the device,
// the headless host reads and runs it, the containers pass the device to the sink and the saved
// result still has the operator and its link.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "common/HostProgram.h"
#include "common/LoadingDeviceModel.h"
#include "common/ScratchDir.h"
#include "common/SourceRunModel.h"
#include "core/ConnectElements.h"
#include "core/doc/KorvexDoc.h"
#include "devices/loads/sources/GLNizumiDevice.h"
#include "devices/loads/sources/GLOriconSource.h"
#include "devices/loads/sinks/GLPartSink.h"
#include "fw/Archive.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"
#include "logic/batch/GLBatchOperator.h"

TEST(KorvexRunLoadingDevice, TheModelWithItsBatchOperatorRunsAndContainersReachTheSink) {
    ScratchDir dir;
    {
        CHeadlessUiHost host;
        host.SetKeyHeld(UiKey::Control, true);  // the built-in defaults, not the settings file's
        ScopedUiHost scoped(host);
        CKorvexDoc doc;
        doc.SetPathName(dir.file("loading.emu").c_str());  // its batch file is written beside it
        auto* source = new CGLOriconSource;
        source->SetPartInterval(5.0f);
        LoadingDeviceModel model = BuildLoadingDeviceModel(doc, source);
        ASSERT_NE(model.sink, nullptr);
        ASSERT_TRUE(fw::WriteFileBytes(dir.file("loading.emu"), doc.SaveToBytes()));
        doc.OnCloseDocument();
    }
    int status = 0;
    const std::string out = RunHostProgram(
        dir, dir.file("loading.emu") + " --step 1 --seconds 30 --save " + dir.file("out.emu"), status);
    ASSERT_EQ(status, 0) << out.substr(0, 2000);

    int arrivals = 0;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        const std::vector<std::string> f = EventFields(line);
        if (f.size() >= 7 && f[4] == "ARRIVE" && f[5] == "PART_SINK_00005") ++arrivals;
    }
    EXPECT_GE(arrivals, 2) << out.substr(0, 4000);

    std::vector<uint8_t> bytes;
    ASSERT_TRUE(fw::ReadFileBytes(dir.file("out.emu"), bytes));
    CHeadlessUiHost host;
    ScopedUiHost scoped(host);
    CKorvexDoc back;
    ASSERT_TRUE(back.LoadFromBytes(bytes));
    auto* sink = static_cast<CGLPartSink*>(back.FindElementByName("PART_SINK_00005"));
    ASSERT_NE(sink, nullptr);
    EXPECT_EQ(sink->GetChildList()->GetCount(), arrivals);
    EXPECT_EQ(static_cast<CGLElement*>(sink->GetChildList()->GetHead())->GetBarcode(), "OC000001");
    auto* device = DynamicDownCast<CGLNizumiDevice>(back.FindElementByName("NIZUMI_DEVICE_00003"));
    ASSERT_NE(device, nullptr);
    auto* op = DynamicDownCast<CGLBatchOperator>(back.FindElementByName("BATCH_OPERATOR_00006"));
    ASSERT_NE(op, nullptr);
    EXPECT_EQ(device->FindBatchOperator(), op);
    back.OnCloseDocument();
}
