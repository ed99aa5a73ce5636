// A shuttle warehouse with two shuttles, an input and an output station and a stored pallet, saved
// and run by korvex-run: it runs, saves, and the model file opens with its layout and pallet.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/HostProgram.h"
#include "common/ScratchDir.h"
#include "core/doc/KorvexDoc.h"
#include "devices/conveyors/sections/GLInputSection.h"
#include "devices/conveyors/sections/GLOutputSection.h"
#include "devices/loads/pallets/GLPallet.h"
#include "devices/storage/locations/RackSpanArray.h"
#include "devices/vehicles/GLLinearTrack.h"
#include "devices/vehicles/GLLinearTrackSystem.h"
#include "fw/Archive.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"

// Builds a small warehouse by hand, passes it through the host program for 20 s and loads what the
// host saved. The checks compare objects found by position in the system with those found by name
// in the document, so they cover the links between elements as well as the elements themselves.
TEST(LinearTrackSystemRun, TheHeadlessHostRunsAndSavesTheWarehouse) {
    ScratchDir dir;
    CHeadlessUiHost ui;
    ui.SetKeyHeld(UiKey::Control, true);
    ScopedUiHost scoped(ui);
    {
        CKorvexDoc doc;
        auto* system = new CGLLinearTrackSystem(0.0f, 0.0f, 0.0f, "SYSTEM_STREAMER_00001", 1, &doc);
        doc.AddElement(system, TRUE);
        // The tracks take numbers 2 and 3, following the system's 1, and names to match, such as
        // Linear_Track_00002. Each one joins the document first and is then attached to the
        // system, which is given no level for it.
        for (int i = 0; i < 2; ++i) {
            auto* track = new CGLLinearTrack;
            track->SetDeviceNameEx(FormatString("Linear_Track_%05d", 2 + i), FALSE);
            track->SetElementNumberOnly(2 + i);
            track->SetDocument(&doc);
            doc.AddElement(track, TRUE);
            ASSERT_TRUE(system->AttachLinearTrack(track));
        }
        auto* in = new CGLInputSection(0.0f, 0.0f, 0.0f, "INPUT_00004", 4, &doc, system);
        doc.AddElement(in, TRUE);
        ASSERT_EQ(system->AddInputSection(in), 1);
        auto* out = new CGLOutputSection(0.0f, 0.0f, 0.0f, "OUTPUT_00005", 5, &doc, system);
        doc.AddElement(out, TRUE);
        ASSERT_EQ(system->AddOutputSection(out), 1);
        auto* pallet = new CGLPallet(0.0f, 0.0f, 0.0f, "PALLET_00006", 6, &doc, nullptr);
        // The cell is set before the pallet goes into the rack, since AddPalletToRack2 receives
        // nothing but the pallet and has no other source for bank 2, bay 7, level 3.
        pallet->SetBankBayLevel(2, 7, 3);
        pallet->SetLength(0.8f);
        doc.AddElement(pallet, TRUE);
        ASSERT_EQ(system->AddPalletToRack2(pallet), 1);
        // Elements were numbered by hand from 1 to 6, so the document's counter is set to the last
        // number in use.
        doc.SetRunningNumber(6);
        ASSERT_TRUE(fw::WriteFileBytes(dir.file("streamer.emu"), doc.SaveToBytes()));
        doc.OnCloseDocument();
    }
    int status = 0;
    // At 0.1 s a step, 20 s makes about 200 steps.
    const std::string output = RunHostProgram(
        dir, dir.file("streamer.emu") + " --seconds 20 --step 0.1 --save " + dir.file("after.emu"), status);
    ASSERT_EQ(status, 0) << output;
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(fw::ReadFileBytes(dir.file("after.emu"), bytes));
    CKorvexDoc after;
    ASSERT_TRUE(after.LoadFromBytes(bytes));
    auto* system = DynamicDownCast<CGLLinearTrackSystem>(after.FindElementByName("SYSTEM_STREAMER_00001"));
    ASSERT_NE(system, nullptr);
    // A track on level 2 shows that the second attached track got a level of its own and kept it
    // through both saves.
    EXPECT_TRUE(system->GetLevelTrack(2));
    // The first index is the port, 1 for the input and 2 for the output; the second is the level.
    // Comparing pointers proves that the station refers to the document's own element and not to a
    // second copy.
    EXPECT_EQ(system->GetStation(1, 1), after.FindElementByName("INPUT_00004"));
    EXPECT_EQ(system->GetStation(2, 1), after.FindElementByName("OUTPUT_00005"));
    // The pallet must still be in the cell it was given before the run, reachable through the rack
    // array.
    EXPECT_EQ(system->GetRackArray()->GetLoadAt(2, 7, 3), after.FindElementByName("PALLET_00006"));
    after.OnCloseDocument();
}
