// korvex-run with a model that holds a zone manager, a picking pattern catalogue and the two chooser
// devices linked to conveyors: the model opens, runs, and the run's saved model keeps the zones, the
// patterns, the choosers' sizes and their links.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "common/HostProgram.h"
#include "common/ScratchDir.h"
#include "core/LinkInfo.h"
#include "core/doc/KorvexDoc.h"
#include "devices/conveyors/straight/GLConveyer.h"
#include "fw/Archive.h"
#include "fw/Path.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"
#include "logic/picking/GLPickingPatternCatalogue.h"
#include "logic/GLPickupCheckDevice.h"
#include "logic/GLRoundRobinDeliveryDevice.h"
#include "logic/jobs/GLZoneManager.h"
#include "logic/picking/PickingPatternInfo.h"

namespace {

// The zone file has to exist before this is called, as it is read here. The numbers count up in
// the order of the add calls and match the digits in the names: the round robin device is third,
// the pickup check device fourth.
void BuildModel(CKorvexDoc& doc, const std::string& zoneFile) {
    CHeadlessUiHost ui;
    ui.SetKeyHeld(UiKey::Control, true);
    ScopedUiHost scoped(ui);
    int number = 0;
    auto add = [&](CGLElement* e, const char* name, float x) {
        e->SetDeviceNameEx(name, FALSE);
        e->SetElementNumberOnly(++number);
        e->SetPosition(x, 0.0f, 0.0f);
        e->SetDocument(&doc);
        doc.AddElement(e, TRUE);
        doc.SetRunningNumber(number);
    };
    auto* zones = new CGLZoneManager;
    add(zones, "ZONE_MANAGER_00001", -3.0f);
    zones->LoadZoneFile(zoneFile.c_str());
    auto* catalogue = new CGLPickingPatternCatalogue;
    add(catalogue, "CATALOGUE", -2.0f);
    auto* pattern = new CPickingPatternInfo;
    pattern->SetName("P1");
    pattern->m_nColID = 7;
    catalogue->AddPattern(pattern);
    auto* rr = new CGLRoundRobinDeliveryDevice(0.0f, 0.0f, 0.0f, "", 0, &doc);
    // Three different sizes, so that swapped values would show when the test reads width 3.0 and
    // height 4.0 back.
    rr->SetDimensions(2.0f, 3.0f, 4.0f);
    add(rr, "ROUND_ROBIN_00003", 0.0f);
    auto* pc = new CGLPickupCheckDevice(0.0f, 0.0f, 0.0f, "", 0, &doc);
    add(pc, "PICKUP_CHECK_DEVICE_00004", 1.0f);
    // The links are made in both directions, from the chooser to the conveyor and back, on the
    // chooser's own port. CV1 is linked before CV2, and the test relies on that order after
    // loading.
    for (const char* name : {"CV1", "CV2"}) {
        auto* c = new CGLConveyer(0.0f, 0.0f, 0.0f, "", 0, &doc);
        add(c, name, 3.0f);
        rr->AddControlLink1(CGLRoundRobinDeliveryDevice::kPort, c);
        c->AddControlLink2(CGLRoundRobinDeliveryDevice::kPort, rr);
        pc->AddControlLink1(CGLPickupCheckDevice::kPort, c);
        c->AddControlLink2(CGLPickupCheckDevice::kPort, pc);
    }
}

}  // namespace

TEST(KorvexRunDataDevices, TheDataDevicesAndChoosersOpenRunAndAreSavedAgain) {
    ScratchDir dir;
    {
        // The stream is a temporary that is closed at the end of this statement, so the file is
        // complete when BuildModel reads it.
        std::ofstream(dir.file("zone.dat"), std::ios::binary) << "Z:NORTH,11,12\r\nZ:HALL,Z:NORTH,14\r\n";
        CKorvexDoc doc;
        BuildModel(doc, dir.file("zone.dat"));
        ASSERT_TRUE(fw::WriteFileBytes(dir.file("data.emu"), doc.SaveToBytes()));
        doc.OnCloseDocument();
    }
    int status = 0;
    const std::string out = RunHostProgram(
        dir, dir.file("data.emu") + " --seconds 10 --step 0.0625 --quiet --save " + dir.file("saved.emu"), status);
    EXPECT_EQ(status, 0) << out;

    std::vector<uint8_t> bytes;
    ASSERT_TRUE(fw::ReadFileBytes(dir.file("saved.emu"), bytes));
    CHeadlessUiHost ui;
    ScopedUiHost scoped(ui);
    CKorvexDoc doc;
    ASSERT_TRUE(doc.LoadFromBytes(bytes));
    CStringList members;
    EXPECT_TRUE(doc.GetZoneMembers("HALL", members));
    // HALL lists NORTH and 14, and NORTH stands for 11 and 12, so the members are three and not
    // two.
    EXPECT_EQ(members.GetCount(), 3);
    // The search fills this local object; the 7 set in BuildModel shows that the pattern's
    // contents came back and not just its name.
    CPickingPatternInfo pattern;
    EXPECT_TRUE(doc.FindPickingPattern("P1", &pattern));
    EXPECT_EQ(pattern.m_nColID, 7);
    auto* rr = DynamicDownCast<CGLRoundRobinDeliveryDevice>(doc.FindElementByName("ROUND_ROBIN_00003"));
    auto* pc = DynamicDownCast<CGLPickupCheckDevice>(doc.FindElementByName("PICKUP_CHECK_DEVICE_00004"));
    ASSERT_TRUE(rr && pc);
    EXPECT_FLOAT_EQ(rr->GetHeight(), 4.0f);
    EXPECT_FLOAT_EQ(rr->GetWidth(), 3.0f);
    // The links came back in order; nothing waits on the conveyors.
    CLinkInfo* first = rr->FirstSuitablePosition(0);
    // Checked before use, since the next lines read through the pointer.
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->m_pElement, doc.FindElementByName("CV1"));
    EXPECT_EQ(rr->NextSuitablePosition(0, first)->m_pElement, doc.FindElementByName("CV2"));
    CString name;
    // The model has no load source, so both conveyors are empty and the search ends without a
    // device.
    EXPECT_FALSE(pc->FindNextLoadedDevice(name));
    doc.OnCloseDocument();
}
