// A shuttle warehouse fed by a part source: korvex-run stores every box that reaches the input
// station into its own rack cell of level 1 and saves the racks.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <utility>

#include "common/FileBytes.h"
#include "common/ScratchDir.h"
#include "common/SourceRunModel.h"
#include "core/doc/KorvexDoc.h"
#include "devices/conveyors/sections/GLInputSection.h"
#include "devices/loads/sources/GLPartSource.h"
#include "devices/storage/locations/RackSpanArray.h"
#include "devices/vehicles/GLLinearTrack.h"
#include "devices/vehicles/GLLinearTrackSystem.h"
#include "fw/ui/CommandTable.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"

// Builds a warehouse with a track on six levels, one input station and a part source, saves it,
// runs it for 600 s in the host program as a separate process, then opens the result. The host's
// text output gives the number of boxes that entered, and the saved racks give where they ended
// up; both must come to nine.
TEST(LinearTrackStoringRun, EveryBoxFromTheSourceIsStoredInACellOfItsOwn) {
    ScratchDir dir;
    CHeadlessUiHost ui;
    // With Control held, documents take the built-in defaults instead of the settings file's, so
    // the model is the same on each machine.
    ui.SetKeyHeld(UiKey::Control, true);
    ScopedUiHost scoped(ui);
    {
        CKorvexDoc doc;
        doc.SetMaxStep(1.0);
        auto* system = new CGLLinearTrackSystem(0.0f, 0.0f, 0.0f, "SYSTEM_STREAMER_00001", 1, &doc);
        doc.AddElement(system, TRUE);
        // The system took number 1 by hand, so the counter has to be moved on before the commands
        // number their own elements. Six commands then use 2 to 7, which leaves 8 for the input
        // section and 9 for the source.
        doc.SetRunningNumber(1);
        CCommandTable commands;
        doc.AddDocumentCommands(commands);
        for (int i = 0; i < 6; ++i) {
            doc.ClearSelection();
            doc.SelectElement(system);
            ASSERT_TRUE(commands.Execute(33017));
        }
        ASSERT_TRUE(system->GetLevelTrack(6));
        auto* in = new CGLInputSection(0.0f, 0.0f, 0.0f, "INPUT_00008", 8, &doc, system);
        doc.AddElement(in, TRUE);
        // The call returns the level the section was given, here 1, and the section is then found
        // as port 1, level 1.
        ASSERT_EQ(system->AddInputSection(in), 1);
        ASSERT_EQ(system->GetStation(1, 1), in);
        auto* source = new CGLPartSource;
        source->SetDeviceNameEx("PART_SOURCE_00009", FALSE);
        source->SetElementNumberOnly(9);
        source->SetDocument(&doc);
        source->SetPartInterval(60.0f);
        doc.AddElement(source, TRUE);
        source->SetNextDevice(in);
        doc.SetRunningNumber(9);
        ASSERT_TRUE(doc.OnSaveDocument(CString(dir.file("m.emu").c_str())));
        doc.OnCloseDocument();
    }
    // The host is started inside the scratch folder, so the bare file names in the command all
    // resolve there.
    const std::string command = "cd " + dir.file("") + " && " + KorvexRunProgram() +
                                " m.emu --step 1 --seconds 600 --save out.emu >out.txt 2>err.txt";
    const int raw = std::system(command.c_str());
    // std::system returns a wait status, not an exit code, so WIFEXITED has to hold before
    // WEXITSTATUS means anything.
    ASSERT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << ReadBytes(dir.file("err.txt"));
    const std::string out = ReadBytes(dir.file("out.txt"));
    int entries = 0;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);)
        if (line.find(" : Entry From INPUT_00008.") != std::string::npos) ++entries;
    // The run spans ten intervals of 60 s, but only nine boxes have entered by its end.
    EXPECT_EQ(entries, 9) << out;

    CKorvexDoc saved;
    ASSERT_TRUE(saved.OnOpenDocument(CString(dir.file("out.emu").c_str())));
    auto* system = DynamicDownCast<CGLLinearTrackSystem>(saved.FindElementByName("SYSTEM_STREAMER_00001"));
    ASSERT_NE(system, nullptr);
    // Bank and bay are enough as a key because the level is checked to be 1 for each load. Two
    // boxes in one cell would collapse into one entry and leave the set smaller than the stored
    // count.
    std::set<std::pair<int, int>> cells;
    int stored = 0;
    for (int rack = 1; rack <= 2; ++rack)
        for (CObject* o : system->GetRackList(rack)) {
            auto* load = static_cast<CGLElement*>(o);
            ++stored;
            EXPECT_EQ(load->GetLevel(), 1) << load->GetName().c_str();
            // The rack's list and its cell array must agree: looking up the load's own position
            // has to give back the same object.
            EXPECT_EQ(system->GetRackArray()->GetLoadAt(load->GetBank(), load->GetBay(), 1), load);
            cells.insert({load->GetBank(), load->GetBay()});
        }
    EXPECT_EQ(stored, 9);
    EXPECT_EQ(cells.size(), 9u);
    auto* in = DynamicDownCast<CGLInputSection>(saved.FindElementByName("INPUT_00008"));
    ASSERT_NE(in, nullptr);
    // Both holding places of the station must be empty, so no box that entered is still waiting
    // there.
    EXPECT_EQ(in->GetFirstHeldLoad(), nullptr);
    EXPECT_EQ(in->GetSecondHeldLoad(), nullptr);
    saved.OnCloseDocument();
}
