// IP devices in a run of the headless host: a part source hands a box every 2 s to the IP device
// D1, which passes the amount on to D2 one second later; the model is built in code and saved.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "common/ExampleModel.h"
#include "common/FileBytes.h"
#include "common/ScratchDir.h"
#include "core/doc/KorvexDoc.h"
#include "devices/loads/sources/GLPartSource.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"
#include "logic/rules/GLIntelligentDevice2.h"

namespace {

// PART_SOURCE_00001 (a box every 2 s) -> D1 (defaults) -> D2 (Hold_H 100, no next device);
// maximum step 1 s.
std::vector<uint8_t> IpChainBytes() {
    CHeadlessUiHost host;
    host.SetKeyHeld(UiKey::Control, true);
    ScopedUiHost scoped(host);
    CKorvexDoc doc;
    int number = 0;
    auto* source = static_cast<CGLPartSource*>(
        AddNumberedElement(doc, number, new CGLPartSource, "PART_SOURCE_00001", 0.0f, 0.0f));
    source->SetPartInterval(2.0f);
    auto* d1 = static_cast<CGLIntelligentDevice2*>(
        AddNumberedElement(doc, number, new CGLIntelligentDevice2, "D1", 2.0f, 0.0f));
    auto* d2 = static_cast<CGLIntelligentDevice2*>(
        AddNumberedElement(doc, number, new CGLIntelligentDevice2, "D2", 4.0f, 0.0f));
    d2->SetHoldH(100.0);
    source->SetNextDevice(d1);
    d1->SetPreviousDevice(source);
    d1->SetNextDevice(d2);
    d2->SetPreviousDevice(d1);
    doc.SetRunningNumber(number);
    doc.SetMaxStep(1.0);
    doc.SetDeviceLibraryFolder("设备库\\");
    return doc.SaveToBytes();
}

} // namespace

TEST(IpDeviceFlow, BoxesBecomeAmountsThatPassDownTheChain) {
    ScratchDir dir;
    ASSERT_TRUE(fw::WriteFileBytes(dir.file("ip-chain.emu"), IpChainBytes()));
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
    const std::string host = (self.parent_path().parent_path() / "tools" / "korvex-run").string();
    const std::string command = host + " " + dir.file("ip-chain.emu") + " --step 1 --seconds 60 --save " +
                                dir.file("after.emu") + " >" + dir.file("out.txt") + " 2>" + dir.file("err.txt");
    const int raw = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << ReadBytes(dir.file("err.txt"));

    CHeadlessUiHost ui;
    ui.SetKeyHeld(UiKey::Control, true);
    ScopedUiHost scoped(ui);
    CKorvexDoc saved;
    ASSERT_TRUE(saved.OnOpenDocument(CString(dir.file("after.emu").c_str())));
    auto* d1 = DynamicDownCast<CGLIntelligentDevice2>(saved.FindElementByName("D1"));
    auto* d2 = DynamicDownCast<CGLIntelligentDevice2>(saved.FindElementByName("D2"));
    ASSERT_NE(d1, nullptr);
    ASSERT_NE(d2, nullptr);
    EXPECT_DOUBLE_EQ(d2->GetHold(), 29.0);
    EXPECT_DOUBLE_EQ(d1->GetSum(), 29.0);
    EXPECT_DOUBLE_EQ(d1->GetHold(), 0.0);
    saved.OnCloseDocument();
}
