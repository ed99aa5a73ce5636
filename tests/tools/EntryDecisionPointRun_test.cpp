// korvex-run with an entry decision point between a conveyor and a sink and no warehouse host to
// place the loads: the first load waits at the gate for ever, nothing reaches the sink.
#include <gtest/gtest.h>

#include <string>

#include "common/HostProgram.h"
#include "common/ScratchDir.h"
#include "core/ConnectElements.h"
#include "core/doc/KorvexDoc.h"
#include "devices/conveyors/straight/GLConveyer.h"
#include "devices/conveyors/decision/GLEntryDecisionPoint.h"
#include "devices/loads/sources/GLPalletSource.h"
#include "devices/loads/sinks/GLPartSink.h"
#include "fw/Archive.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"

// The devices are built in code and saved. korvex-run then runs that file as its own process, and
// both its event log and the model it saves are checked.
TEST(KorvexRunEntryDecisionPoint, WithoutAHostNoLoadPassesTheGate) {
    ScratchDir dir;
    {
        CHeadlessUiHost host;
        // Control held while the devices are built gives them the built-in defaults, not the
        // settings file's, so it is set before the first one is created.
        host.SetKeyHeld(UiKey::Control, true);
        ScopedUiHost scoped(host);
        CKorvexDoc doc;
        auto* source = new CGLPalletSource;
        source->SetDeviceNameEx("PALLET_SOURCE_00001", FALSE);
        source->SetElementNumberOnly(1);
        source->SetInterval(30.0f);
        doc.AddElement(source, TRUE);
        auto* conveyor = new CGLConveyer(1.0f, 0.0f, 0.0f, "CONVEYER_00002", 2, &doc);
        // 4 m at 0.5 m/s is 8 s of travel, so a pallet can reach the gate early in the 300 s run.
        conveyor->SetLength(4.0f);
        conveyor->SetSpeed(0.5f);
        doc.AddElement(conveyor, TRUE);
        auto* gate = new CGLEntryDecisionPoint(5.0f, 0.0f, 0.0f, "ENTRY_DECISION_POINT_00003", 3, &doc);
        doc.AddElement(gate, TRUE);
        auto* sink = new CGLPartSink;
        sink->SetDeviceNameEx("PART_SINK_00004", FALSE);
        sink->SetElementNumberOnly(4);
        sink->SetPosition(6.0f, 0.0f, 0.0f);
        doc.AddElement(sink, TRUE);
        ASSERT_TRUE(ConnectElements(source, conveyor, 0, 0, 0));
        ASSERT_TRUE(ConnectElements(conveyor, gate, 0, 0, 0));
        ASSERT_TRUE(ConnectElements(gate, sink, 0, 0, 0));
        // Loads are named from the running number on, so the first pallet becomes number 5, clear
        // of the four devices.
        doc.SetRunningNumber(4);
        ASSERT_TRUE(fw::WriteFileBytes(dir.file("gate.emu"), doc.SaveToBytes()));
    }
    int status = -1;
    const std::string out =
        RunHostProgram(dir, dir.file("gate.emu") + " --step 0.0625 --seconds 300 --save " + dir.file("after.emu"), status);
    ASSERT_EQ(status, 0) << out;
    // Loads did get onto the conveyor; without this, a source that made nothing would also leave
    // the sink empty.
    EXPECT_NE(out.find("CONVEYER_00002,PALLET_"), std::string::npos) << out;
    EXPECT_EQ(out.find("PART_SINK_00004,"), std::string::npos) << out;
    EXPECT_NE(out.find(" reached a sink"), std::string::npos) << out;
    // The leading comma and space pin the whole count: "10 reached a sink" would not match.
    EXPECT_NE(out.find(", 0 reached a sink"), std::string::npos) << out;

    CKorvexDoc after;
    ASSERT_TRUE(after.OnOpenDocument(CString(dir.file("after.emu").c_str())));
    auto* gate = DynamicDownCast<CGLEntryDecisionPoint>(after.FindElementByName("ENTRY_DECISION_POINT_00003"));
    ASSERT_NE(gate, nullptr);
    EXPECT_EQ(gate->IsDecided(), 0);
    // The gate remembers the load's name although it is undecided, which shows that a pallet got
    // this far.
    EXPECT_EQ(gate->GetLastLoadName().Left(7), "PALLET_");
    // More than one load on the conveyor means later pallets queue behind the held one.
    EXPECT_GT(after.FindElementByName("CONVEYER_00002")->GetLoadCount(), 1);
    after.OnCloseDocument();
}
