// korvex-run with a shuttle warehouse that ships on its own: five pallets put into rack 1 by the
// rack command, six shuttles, an output section on each level of port 2 leading to a sink of its
// own. Automatic shipping starts at 300 s and ships one pallet every 10 s; every pallet reaches a
// sink and the saved racks are empty.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/CraneFlowModel.h"
#include "common/DocTestSupport.h"
#include "common/FileBytes.h"
#include "common/HostProgram.h"
#include "common/ScratchDir.h"
#include "core/ConnectElements.h"
#include "core/doc/KorvexDoc.h"
#include "devices/conveyors/sections/GLOutputSection.h"
#include "devices/loads/sinks/GLPartSink.h"
#include "devices/vehicles/GLLinearTrackSystem.h"
#include "fw/ui/CommandTable.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"

TEST(LinearTrackSystemShippingRun, AutomaticShippingEmptiesTheRacksIntoTheSinks) {
    ScratchDir dir;
    int startOfDay = 0;
    {
        CHeadlessUiHost ui;
        ui.SetKeyHeld(UiKey::Control, true);
        ScopedUiHost scoped(ui);
        FloorClickHost host;
        CKorvexDoc doc;
        doc.SetHost(&host);
        doc.SetMaxStep(1.0);
        auto* system = dynamic_cast<CGLLinearTrackSystem*>(PlaceThroughAddCommand(doc, 33016));
        ASSERT_TRUE(system);
        CCommandTable commands;
        doc.AddDocumentCommands(commands);
        auto run = [&](UINT id) {
            doc.ClearSelection();
            doc.SelectElement(system);
            return commands.Execute(id);
        };
        for (int i = 0; i < 6; ++i) ASSERT_TRUE(run(33017));
        for (int i = 0; i < 6; ++i) ASSERT_TRUE(run(32842));
        for (int i = 0; i < 5; ++i) ASSERT_TRUE(run(32838));
        ASSERT_EQ(system->GetRackList(1).GetCount(), 5);
        EXPECT_EQ(system->GetAutoMode(), 1);
        EXPECT_FLOAT_EQ(system->GetShippingStartTime(), 300.0f);
        EXPECT_FLOAT_EQ(system->GetShippingInterval(), 10.0f);
        int number = doc.GetRunningNumber();
        for (int level = 1; level <= 6; ++level) {
            CGLElement* exit = system->GetStation(2, level);
            ASSERT_TRUE(DynamicDownCast<CGLOutputSection>(exit)) << level;
            // An exit takes a pallet only with more room than the pallet: the sections made by the
            // command give exactly the pallet's length, so each is made a little longer.
            exit->SetLength(exit->GetLength() + 0.4f);
            CGLPartSink* sink = AddCraneFlowSink(doc, number, 6.0f, 0.6f);
            sink->SetDeviceNameEx(FormatString("SINK_%d", level), FALSE);
            ASSERT_EQ(ConnectElements(exit, sink, 0, 0, 0), 1);
        }
        doc.SetRunningNumber(number);
        const COleDateTime start = doc.GetStartDateTime();
        startOfDay = start.GetHour() * 3600 + start.GetMinute() * 60 + start.GetSecond();
        ASSERT_TRUE(fw::WriteFileBytes(dir.file("ship.emu"), doc.SaveToBytes()));
        doc.OnCloseDocument();
    }
    int status = 0;
    const std::string out = RunHostProgram(
        dir, dir.file("ship.emu") + " --step 1 --seconds 900 --save " + dir.file("after.emu"), status);
    ASSERT_EQ(status, 0) << ReadBytes(dir.file("err.txt"));
    std::vector<int> arrivals;
    for (int level = 1; level <= 6; ++level)
        for (int second : DeviceArrivalSeconds(out, "SINK_" + std::to_string(level))) arrivals.push_back(second);
    ASSERT_EQ(arrivals.size(), 5u) << out.substr(0, 4000);
    for (int second : arrivals) EXPECT_GE(second - startOfDay, 310) << out.substr(0, 4000);

    CKorvexDoc after;
    ASSERT_TRUE(after.OnOpenDocument(CString(dir.file("after.emu").c_str())));
    CGLLinearTrackSystem* system = nullptr;
    for (CObject* o : after.GetModelList())
        if (!system) system = DynamicDownCast<CGLLinearTrackSystem>(o);
    ASSERT_TRUE(system);
    EXPECT_TRUE(system->GetRackList(1).IsEmpty());
    EXPECT_TRUE(system->GetRackList(2).IsEmpty());
    EXPECT_TRUE(system->GetShippingRack(1).IsEmpty());
    EXPECT_TRUE(system->GetShippingRack(2).IsEmpty());
    after.OnCloseDocument();
}
