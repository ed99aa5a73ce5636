// korvex-run with a lift store carrying a pallet from its platform into its output cell, a 3 m
// straight conveyor that ends at a part sink.
#include <gtest/gtest.h>

#include <string>

#include "common/FileBytes.h"
#include "common/HostProgram.h"
#include "common/ScratchDir.h"
#include "core/ConnectElements.h"
#include "core/doc/KorvexDoc.h"
#include "devices/conveyors/straight/GLConveyer.h"
#include "devices/conveyors/sections/GLIOSection2.h"
#include "devices/loads/pallets/GLPallet.h"
#include "devices/loads/sinks/GLPartSink.h"
#include "devices/storage/stores/GLReserver.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"

namespace {

// The lift at the origin with two input sections; the conveyor stands in its first output cell and
// ends at a part sink; a 1.0 x 1.0 pallet waits on the platform for the trip to that cell.
void BuildLiftModel(CKorvexDoc& doc) {
    CHeadlessUiHost host;
    host.SetKeyHeld(UiKey::Control, true);  // built-in defaults whatever the settings file says
    ScopedUiHost scoped(host);
    int number = 0;
    auto name = [&number](const char* prefix) { return FormatString("%s%05d", prefix, ++number); };

    auto* lift = new CGLReserver;
    lift->SetDeviceNameEx(name(CGLReserver::kNamePrefix), FALSE);
    lift->SetElementNumberOnly(number);
    lift->SetDocument(&doc);
    doc.AddElement(lift, TRUE);
    for (int i = 0; i < 2; ++i) {
        auto* section = new CGLIOSection2;
        section->SetDeviceNameEx(name("IOSECTION_"), FALSE);
        section->SetElementNumberOnly(number);
        section->SetDocument(&doc);
        ASSERT_TRUE(lift->AddIOSection(section));
        doc.AddElement(section, TRUE);
    }
    auto* out = new CGLConveyer(nullptr, -1.65f, 0.25f, 0.0f, -4.65f, 0.25f, 0.0f, name("STRAIGHT_CONVEYER_"), 0, &doc);
    out->SetElementNumberOnly(number);
    // The lift asks its cell for the room of the cell's next device too; a conveyor answers with
    // its stored entry space.
    out->SetEntrySpace(3.0f);
    doc.AddElement(out, TRUE);
    ASSERT_TRUE(lift->NotifyConnection(out, CGLReserver::kCellConnection, 0, 0, 0, 0.0, nullptr));
    auto* sink = new CGLPartSink;
    sink->SetDeviceNameEx(name("PART_SINK_"), FALSE);
    sink->SetElementNumberOnly(number);
    sink->SetPosition(-5.0f, 0.0f, 0.0f);
    doc.AddElement(sink, TRUE);
    ConnectElements(out, sink, 0, 0, 0);

    auto* pallet = new CGLPallet(0.0f, 0.0f, 0.0f, name("PALLET_"), number, &doc, nullptr);
    pallet->SetLength(1.0f);
    pallet->SetWidth(1.0f);
    doc.AddElement(pallet, TRUE);
    lift->PlaceLoadOnPlatform(pallet, 0);
    doc.SetRunningNumber(number);
}

}  // namespace

TEST(KorvexRunReserver, TheLiftDeliversThePalletFromItsPlatformToTheSink) {
    ScratchDir dir;
    {
        CKorvexDoc doc;
        BuildLiftModel(doc);
        ASSERT_TRUE(fw::WriteFileBytes(dir.file("lift.emu"), doc.SaveToBytes()));
        doc.OnCloseDocument();
    }
    // Read back, the cells stand in their slots and the pallet on the platform.
    {
        CKorvexDoc back;
        ASSERT_TRUE(back.OnOpenDocument(CString(dir.file("lift.emu").c_str())));
        auto* lift = DynamicDownCast<CGLReserver>(back.FindElementByName("ELEVATOR_00001"));
        ASSERT_TRUE(lift);
        EXPECT_TRUE(lift->GetInputCell(0) && lift->GetInputCell(1));
        ASSERT_TRUE(lift->GetOutputCell(0));
        EXPECT_EQ(lift->GetOutputCell(0)->GetName(), CString("STRAIGHT_CONVEYER_00004"));
        ASSERT_TRUE(lift->GetLoad2());
        EXPECT_EQ(lift->GetLoad2()->GetName(), CString("PALLET_00006"));
        EXPECT_EQ(lift->GetLiftState(), 3);
        back.OnCloseDocument();
    }
    int status = -1;
    const std::string out =
        RunHostProgram(dir, dir.file("lift.emu") + " --seconds 60 --save " + dir.file("after.emu"), status);
    ASSERT_EQ(status, 0) << ReadBytes(dir.file("err.txt"));
    EXPECT_NE(out.find("1 reached a sink"), std::string::npos) << out;
    EXPECT_NE(out.find("PALLET_00006 arrived at here."), std::string::npos) << out;

    CKorvexDoc after;
    ASSERT_TRUE(after.OnOpenDocument(CString(dir.file("after.emu").c_str())));
    auto* lift = DynamicDownCast<CGLReserver>(after.FindElementByName("ELEVATOR_00001"));
    ASSERT_TRUE(lift);
    EXPECT_EQ(lift->GetLiftState(), 0);
    EXPECT_EQ(lift->GetLoad2(), nullptr);
    EXPECT_EQ(after.FindElementByName("PALLET_00006"), nullptr);
    after.OnCloseDocument();
}
