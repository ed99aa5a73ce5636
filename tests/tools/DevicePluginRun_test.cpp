// korvex-run with a plug-in device: the test plug-in "TestDevice" lies beside the headless host as
// beside the test programs; the run steps it, and the saved model carries its count.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "comm/DLLLoadDevice.h"
#include "comm/DevicePlugin.h"
#include "common/HostProgram.h"
#include "common/ScratchDir.h"
#include "core/MessageValue.h"
#include "core/doc/KorvexDoc.h"
#include "fw/Archive.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"

namespace {

TEST(KorvexRunDevicePlugin, TheRunStepsThePluginAndTheSavedModelKeepsItsCount) {
    ScratchDir dir;
    CHeadlessUiHost ui;
    ui.SetKeyHeld(UiKey::Control, true);
    ScopedUiHost scoped(ui);
    {
        CKorvexDoc doc;
        auto* device = new CDLLLoadDevice;
        device->SetDeviceNameEx("DLL_TestDevice_00001", FALSE);
        device->SetElementNumberOnly(1);
        device->SetDocument(&doc);
        doc.AddElement(device, TRUE);
        doc.SetRunningNumber(1);
        // One device step per tick of the run.
        doc.SetMaxStep(0.5);
        ASSERT_TRUE(device->LoadPlugin("TestDevice"));
        device->PushStateToPlugin();
        ASSERT_TRUE(fw::WriteFileBytes(dir.file("plugin.emu"), doc.SaveToBytes()));
        doc.OnCloseDocument();
    }
    int status = 0;
    const std::string out = RunHostProgram(
        dir, dir.file("plugin.emu") + " --step 0.5 --seconds 10 --quiet --save " + dir.file("out.emu"), status);
    ASSERT_EQ(status, 0) << out;

    std::vector<uint8_t> bytes;
    ASSERT_TRUE(fw::ReadFileBytes(dir.file("out.emu"), bytes));
    CKorvexDoc doc;
    ASSERT_TRUE(doc.LoadFromBytes(bytes)) << doc.GetLoadError().str();
    auto* device = dynamic_cast<CDLLLoadDevice*>(doc.FindElementByName("DLL_TestDevice_00001"));
    ASSERT_NE(device, nullptr);
    ASSERT_NE(device->GetPlugin(), nullptr);
    CMessageValue steps;
    ASSERT_EQ(device->GetPlugin()->GetValueByName("Steps", steps), 1);
    EXPECT_EQ(steps.GetInt(), 20);
    doc.OnCloseDocument();
}

}  // namespace
