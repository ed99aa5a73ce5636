// The shuttle warehouse's port layout: lift stores placed beside its ports by the document's
// command, with a station on every level linked to a cell of the lift; undone and redone together,
// saved, opened and run.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "common/DocTestSupport.h"
#include "common/HostProgram.h"
#include "common/ScratchDir.h"
#include "core/doc/KorvexDoc.h"
#include "devices/conveyors/sections/GLIOSection3.h"
#include "devices/conveyors/sections/GLOutputSection.h"
#include "devices/storage/stores/GLReserver.h"
#include "devices/vehicles/GLLinearTrackSystem.h"
#include "fw/Archive.h"
#include "fw/ui/CommandTable.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"

namespace {

class LinearTrackSystemLayoutTest : public ::testing::Test {
protected:
    LinearTrackSystemLayoutTest() : scope(ui) { ui.SetKeyHeld(UiKey::Control, true); }
    void SetUp() override {
        doc.SetHost(&host);
        doc.AddDocumentCommands(commands);
        system = dynamic_cast<CGLLinearTrackSystem*>(PlaceThroughAddCommand(doc, 33016));
        ASSERT_TRUE(system);
    }
    void TearDown() override { doc.OnCloseDocument(); }

    bool Run(UINT id) {
        doc.ClearSelection();
        doc.SelectElement(system);
        return commands.Execute(id);
    }
    std::vector<CGLReserver*> Lifts(CKorvexDoc& d) {
        std::vector<CGLReserver*> lifts;
        for (CObject* o : d.GetModelList())
            if (auto* lift = dynamic_cast<CGLReserver*>(o)) lifts.push_back(lift);
        return lifts;
    }
    // The lift whose cells serve the port (1..4) of the system: through the level-1 station's link.
    static CGLReserver* LiftOf(CGLLinearTrackSystem* s, int port) {
        CGLElement* station = s->GetStation(port, 1);
        if (!station) return nullptr;
        CGLElement* link = s->GetPortKind(port) == 1 ? station->GetPreviousDevice() : station->GetNextDevice();
        return link ? dynamic_cast<CGLReserver*>(link->GetParent()) : nullptr;
    }
    // Every level of the port has a station linked with the lift's cell of that level.
    static void ExpectLinked(CGLLinearTrackSystem* s, int port, CGLReserver* lift) {
        ASSERT_TRUE(lift);
        const bool input = s->GetPortKind(port) == 1;
        for (int level = 1; level <= s->GetLevelCount(); ++level) {
            CGLElement* station = s->GetStation(port, level);
            ASSERT_TRUE(station) << port << " " << level;
            CGLElement* cell = input ? lift->GetOutputCell(level - 1) : lift->GetInputCell(level - 1);
            ASSERT_TRUE(cell) << level;
            EXPECT_EQ(cell->GetParent(), lift);
            if (input) {
                EXPECT_EQ(cell->GetNextDevice(), station) << level;
                EXPECT_EQ(station->GetPreviousDevice(), cell) << level;
            } else {
                EXPECT_EQ(station->GetNextDevice(), cell) << level;
                EXPECT_EQ(cell->GetPreviousDevice(), station) << level;
            }
            // The cell at the station's height.
            EXPECT_FLOAT_EQ(cell->GetY(), station->GetY()) << level;
        }
        // The one cell on the lift's other side.
        EXPECT_TRUE(input ? lift->GetInputCell(0) : lift->GetOutputCell(0));
        EXPECT_FALSE(input ? lift->GetInputCell(1) : lift->GetOutputCell(1));
        EXPECT_FALSE(input ? lift->GetOutputCell(s->GetLevelCount()) : lift->GetInputCell(s->GetLevelCount()));
    }

    CHeadlessUiHost ui;
    ScopedUiHost scope;
    ScratchDir dir;
    FloorClickHost host;
    CKorvexDoc doc;
    CCommandTable commands;
    CGLLinearTrackSystem* system = nullptr;
};

TEST_F(LinearTrackSystemLayoutTest, TheCommandPlacesALiftAtEveryPortWithoutOneAndIsUndoneWhole) {
    const int models = doc.GetModelList().GetCount();
    ASSERT_TRUE(Run(33755));
    // Ports 1 (input) and 2 (output) of the defaults; 3 and 4 are none.
    const std::vector<CGLReserver*> lifts = Lifts(doc);
    ASSERT_EQ(lifts.size(), 2u);
    // Two lifts, six stations each, six level cells and one more cell each.
    EXPECT_EQ(doc.GetModelList().GetCount(), models + 2 + 12 + 14);
    for (int p = 0; p < 4; ++p) EXPECT_TRUE(system->HasReserver(p)) << p;
    CGLReserver* in = LiftOf(system, 1);
    CGLReserver* out = LiftOf(system, 2);
    ASSERT_TRUE(in && out);
    EXPECT_NE(in, out);
    EXPECT_EQ(in->GetName().Left(9), CString("ELEVATOR_"));
    ExpectLinked(system, 1, in);
    ExpectLinked(system, 2, out);
    for (int level = 1; level <= 6; ++level) {
        auto* station = dynamic_cast<CGLIOSection3*>(system->GetStation(2, level));
        ASSERT_TRUE(station);
        EXPECT_EQ(station->IsOutputMode(), 1);
        EXPECT_EQ(station->GetName().Left(10), CString("IOSECTION_"));
        EXPECT_EQ(dynamic_cast<CGLIOSection3*>(system->GetStation(1, level))->IsOutputMode(), 0);
    }
    EXPECT_FLOAT_EQ(system->GetStation(1, 3)->GetY(), 2.25f);

    // Sized from the racks: cells of 1 x 1 x 1, platform 1.2 x 1.1 x 0.025, mast of six levels.
    for (CGLReserver* lift : lifts) {
        EXPECT_FLOAT_EQ(lift->GetCellLength(), 1.0f);
        EXPECT_FLOAT_EQ(lift->GetCellHeight(), 1.0f);
        EXPECT_FLOAT_EQ(lift->GetCellWidth(), 1.0f);
        EXPECT_FLOAT_EQ(lift->GetPlatformLength(), 1.2f);
        EXPECT_FLOAT_EQ(lift->GetPlatformWidth(), 1.1f);
        EXPECT_FLOAT_EQ(lift->GetPlatformHeight(), 0.025f);
        EXPECT_FLOAT_EQ(lift->GetCraneHeight(), 6.0f);
        EXPECT_FLOAT_EQ(lift->GetRack1stLevelHeight(), 0.25f);
        EXPECT_FLOAT_EQ(lift->GetColor1Red(), 0.5f);
        EXPECT_FLOAT_EQ(lift->GetColor1Blue(), 0.1f);
        // The take speed follows the new platform width.
        EXPECT_FLOAT_EQ(lift->GetTakeSpeed(), 1.1f / 1.0f);
    }
    // Beyond the level-1 stations (x -/+1.15, z 0.6) by 1.1 / 2 + 0.5 + 0.1 along the aisle.
    EXPECT_FLOAT_EQ(in->GetX(), system->GetX() - 1.15f);
    EXPECT_FLOAT_EQ(in->GetZ(), system->GetZ() + 1.75f);
    EXPECT_FLOAT_EQ(in->GetYRotation(), -90.0f);
    EXPECT_FLOAT_EQ(out->GetX(), system->GetX() + 1.15f);
    EXPECT_FLOAT_EQ(out->GetZ(), system->GetZ() + 1.75f);
    EXPECT_FLOAT_EQ(out->GetYRotation(), 90.0f);

    // The input port's lift takes the system's relocation mode on every edit.
    system->SetRelocationMode(1);
    system->ApplyProperties();
    EXPECT_EQ(in->GetRelocationMode(), 1);
    EXPECT_EQ(out->GetRelocationMode(), 0);

    // Every port has its lift: nothing more.
    const int number = doc.GetRunningNumber();
    Run(33755);
    EXPECT_EQ(doc.GetModelList().GetCount(), models + 28);
    EXPECT_EQ(doc.GetRunningNumber(), number);

    // Undone as one step; redone with every station, cell and link.
    ASSERT_TRUE(doc.Undo());
    EXPECT_EQ(doc.GetModelList().GetCount(), models);
    EXPECT_FALSE(system->HasReserver(0));
    EXPECT_FALSE(system->HasReserver(1));
    EXPECT_FALSE(system->PortHasStations(1));
    EXPECT_FALSE(system->PortHasStations(2));
    ASSERT_TRUE(doc.Redo());
    EXPECT_EQ(doc.GetModelList().GetCount(), models + 28);
    EXPECT_EQ(LiftOf(system, 1), in);
    ExpectLinked(system, 1, in);
    ExpectLinked(system, 2, out);
}

TEST_F(LinearTrackSystemLayoutTest, ALiftJoinsTheStationsStandingAndTurnsWithTheSystem) {
    // Port 2 off; port 3 an output port at span 2, back side, stations two cells long.
    system->SetPort(2, 0, 2, 0, 0, 1);
    system->SetPort(3, 2, 1, 2, 1, 2);
    system->SetYRotation(90.0f);
    ASSERT_TRUE(Run(32842));
    CGLElement* standing = system->GetStation(3, 1);
    ASSERT_TRUE(dynamic_cast<CGLOutputSection*>(standing));

    auto* lift = new CGLReserver;
    lift->SetDeviceNameEx("ELEVATOR_00100", FALSE);
    lift->SetDocument(&doc);
    doc.AddElement(lift, TRUE);
    // Refused: no lift, a port of kind none, a port out of range.
    EXPECT_EQ(system->PlaceReserver(2, nullptr), 0);
    EXPECT_EQ(system->PlaceReserver(1, lift), 0);
    EXPECT_EQ(system->PlaceReserver(4, lift), 0);
    EXPECT_FALSE(lift->GetInputCell(0));

    const int models = doc.GetModelList().GetCount();
    doc.BeginUndo();
    EXPECT_EQ(system->PlaceReserver(2, lift), 1);
    doc.EndUndo();
    // The standing station is kept; levels 2..6 get new ones, each 2.0 long at z -5.1.
    EXPECT_EQ(system->GetStation(3, 1), standing);
    EXPECT_EQ(doc.GetModelList().GetCount(), models + 5 + 7);
    for (int level = 2; level <= 6; ++level) {
        CGLElement* station = system->GetStation(3, level);
        ASSERT_TRUE(dynamic_cast<CGLIOSection3*>(station)) << level;
        EXPECT_FLOAT_EQ(station->GetLength(), 2.0f);
        EXPECT_FLOAT_EQ(station->GetZ(), -5.1f);
    }
    ExpectLinked(system, 3, lift);
    EXPECT_TRUE(system->HasReserver(2));
    // An output port at the far end faces the lift the other way: 90 - 90 degrees. It stands
    // (1.1 / 2 + 0.5 + 0.1) + (2.0 - 1.0) / 2 beyond z -5.1 along the turned aisle.
    EXPECT_NEAR(lift->GetYRotation(), 0.0f, 1e-5);
    EXPECT_NEAR(lift->GetX(), system->GetX() - 6.75f, 1e-4);
    EXPECT_NEAR(lift->GetZ(), system->GetZ() + 1.15f, 1e-4);

    // Undone: the new stations and cells go, the standing station keeps its place, unlinked.
    ASSERT_TRUE(doc.Undo());
    EXPECT_EQ(doc.GetModelList().GetCount(), models);
    EXPECT_EQ(system->GetStation(3, 1), standing);
    EXPECT_EQ(standing->GetNextDevice(), nullptr);
    EXPECT_EQ(system->GetStation(3, 2), nullptr);
    EXPECT_FALSE(lift->GetInputCell(0));
    EXPECT_FALSE(system->HasReserver(2));
}

TEST_F(LinearTrackSystemLayoutTest, AFullSideOfTheLiftTakesNoMoreSections) {
    auto* lift = new CGLReserver;
    lift->SetDeviceNameEx("ELEVATOR_00100", FALSE);
    lift->SetDocument(&doc);
    doc.AddElement(lift, TRUE);
    for (int i = 0; i < CGLReserver::kCellSlots; ++i) ASSERT_TRUE(system->MakeReserverSection(lift, 1)) << i;
    EXPECT_EQ(dynamic_cast<CGLIOSection2*>(lift->GetOutputCell(59))->GetMode(), 1);
    const int models = doc.GetModelList().GetCount();
    const int number = doc.GetRunningNumber();
    EXPECT_EQ(system->MakeReserverSection(lift, 1), nullptr);
    EXPECT_EQ(doc.GetModelList().GetCount(), models);
    // The other side still has room; the refused name is not used up.
    CGLElement* input = system->MakeReserverSection(lift, 2);
    ASSERT_TRUE(input);
    EXPECT_EQ(lift->GetInputCell(0), input);
    EXPECT_EQ(doc.GetRunningNumber(), number + 1);
}

TEST_F(LinearTrackSystemLayoutTest, ThePlacedLiftsAreSavedOpenedAndRunByTheHeadlessHost) {
    ASSERT_TRUE(Run(33755));
    CGLReserver* in = LiftOf(system, 1);
    ASSERT_TRUE(in);
    const CString liftName = in->GetName(), systemName = system->GetName();
    ASSERT_TRUE(fw::WriteFileBytes(dir.file("streamer.emu"), doc.SaveToBytes()));

    int status = 0;
    const std::string output = RunHostProgram(
        dir, dir.file("streamer.emu") + " --seconds 20 --step 0.1 --save " + dir.file("after.emu"), status);
    ASSERT_EQ(status, 0) << output;
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(fw::ReadFileBytes(dir.file("after.emu"), bytes));
    CKorvexDoc after;
    ASSERT_TRUE(after.LoadFromBytes(bytes));
    auto* reopened = DynamicDownCast<CGLLinearTrackSystem>(after.FindElementByName(systemName));
    ASSERT_TRUE(reopened);
    for (int p = 0; p < 4; ++p) EXPECT_TRUE(reopened->HasReserver(p)) << p;
    CGLReserver* lift = LiftOf(reopened, 1);
    ASSERT_TRUE(lift);
    EXPECT_EQ(lift->GetName(), liftName);
    ExpectLinked(reopened, 1, lift);
    ExpectLinked(reopened, 2, LiftOf(reopened, 2));
    after.OnCloseDocument();
}

}  // namespace
