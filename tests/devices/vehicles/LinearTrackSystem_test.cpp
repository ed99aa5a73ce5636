// The shuttle warehouse: placement and defaults, shuttles and stations added by the document's
// commands, the layout rules and the rack rebuild, its sheet, parameter lists and stored defaults,
// its record with the older layouts, and its drawing.
#include <gtest/gtest.h>

#include <filesystem>

#include <GL/gl.h>
#include <GL/glu.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "LinearTrackDocTest.h"
#include "common/DocTestSupport.h"
#include "common/FileBytes.h"
#include "common/GlTestContext.h"
#include "common/ScratchDir.h"
#include "common/SettingsFile.h"
#include "core/CommonParameters.h"
#include "core/GLElementParamProperty.h"
#include "core/Message.h"
#include "core/ParameterList.h"
#include "core/ProfileDefaults.h"
#include "core/ElementContextMenus.h"
#include "core/doc/AddDeviceTable.h"
#include "core/doc/KorvexDoc.h"
#include "core/log/LogOutputSettings.h"
#include "devices/conveyors/sections/GLIOSection3.h"
#include "devices/conveyors/sections/GLInputSection.h"
#include "devices/conveyors/sections/GLOutputSection.h"
#include "devices/loads/pallets/GLPallet.h"
#include "devices/storage/locations/RackSpanArray.h"
#include "devices/vehicles/GLLinearTrack.h"
#include "devices/vehicles/GLLinearTrackSystem.h"
#include "devices/vehicles/LinearTrackSystemDialog.h"
#include "fw/Archive.h"
#include "fw/DateTime.h"
#include "fw/ProfileFile.h"
#include "fw/ui/CommandTable.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/PropertySheet.h"
#include "propsheet/GeneralDialog.h"

namespace {

// Places a system through the document's add command and then drives it as a user would, with
// popup commands, parameters and undo. The helpers use the system member directly, so Place has to
// succeed before any of them is called.
class LinearTrackSystemTest : public LinearTrackDocTest {
protected:

    CGLLinearTrackSystem* Place() {
        // The cast gives null when the command placed nothing or something else, which the tests
        // catch with ASSERT_TRUE(Place()).
        system = dynamic_cast<CGLLinearTrackSystem*>(PlaceThroughAddCommand(doc, 33016));
        return system;
    }
    // Runs a command of the system's popup with the system current.
    bool Run(UINT id) {
        // Commands act on the selection, so whatever an earlier step selected is dropped first and
        // the system alone is left.
        doc.ClearSelection();
        doc.SelectElement(system);
        return commands->Execute(id);
    }
    // Adds the pallet to the document but not to a rack. Many callers pass 0, 0, 0 and set the
    // location just before they store it.
    CGLPallet* Pallet(const char* name, int bank, int bay, int level) {
        auto* pallet = new CGLPallet(0.0f, 0.0f, 0.0f, name, 90 + bay, &doc, nullptr);
        pallet->SetBankBayLevel(bank, bay, level);
        pallet->SetLength(0.8f);
        doc.AddElement(pallet, TRUE);
        return pallet;
    }
    // Sets a parameter of the system's list from its text, as the value protocol does.
    void SetParameter(const char* name, const char* text) {
        // A new list is built for each edit. It holds untyped pointers, so its properties have to
        // be freed by DeleteParameterList.
        CPtrList list;
        system->BuildParameterList(&list);
        CGLElementParamProperty* property = FindParameter(&list, name);
        ASSERT_TRUE(property) << name;
        EXPECT_TRUE(property->SetValueFromText(system, text, ""));
        DeleteParameterList(&list);
    }
    std::vector<std::string> Events() {
        std::vector<std::string> events;
        for (const std::string& line : ReadLogLines("model_071402.LOG")) events.push_back(line);
        return events;
    }

    CGLLinearTrackSystem* system = nullptr;
};

TEST_F(LinearTrackSystemTest, TheAddRowPlacesASystemWithItsDefaultsAndLocations) {
    ASSERT_TRUE(Place());
    EXPECT_EQ(system->GetName().Left(16), CString("SYSTEM_STREAMER_"));
    EXPECT_FLOAT_EQ(system->GetLength(), 0.8f);
    EXPECT_FLOAT_EQ(system->GetWidth(), 1.0f);
    EXPECT_FLOAT_EQ(system->GetHeight(), 5.0f);
    EXPECT_EQ(system->GetSpanCount(), 3);
    EXPECT_EQ(system->GetSpanCellCount(), 4);
    EXPECT_EQ(system->GetLevelCount(), 6);
    // 3 spans of 4 cells each give the 12 bays.
    EXPECT_EQ(system->GetBayCount(), 12);
    // 260 / 60 = 4.3333; the defaults section holds the same speed as 260.
    EXPECT_FLOAT_EQ(system->GetTrackSpeed(), 4.3333335f);
    EXPECT_FLOAT_EQ(system->GetColor1Blue(), 0.8f);
    // Ports count from 1 and these arrays from 0. Kind 1 is an input port, 2 an output port and 0
    // a port that is off. Span 0 is the near end of the rack and 4, one past the 3 spans, the far
    // end.
    const int kinds[] = {1, 2, 0, 0}, banks[] = {1, 2, 1, 2}, spans[] = {0, 0, 4, 4};
    for (int p = 1; p <= 4; ++p) {
        EXPECT_EQ(system->GetPortKind(p), kinds[p - 1]) << p;
        EXPECT_EQ(system->GetPortBank(p), banks[p - 1]) << p;
        EXPECT_EQ(system->GetPortSpan(p), spans[p - 1]) << p;
    }
    // With a start number of 3 the two racks answer to banks 3 and 4. So 4, 12, 6 is the last
    // valid place, while banks 2 and 5 and bay 13 fall outside.
    system->SetBankStartNumber(3);
    system->SetJobArea("A1");
    EXPECT_TRUE(system->IsValidLocation(4, 12, 6));
    EXPECT_FALSE(system->IsValidLocation(2, 1, 1));
    EXPECT_FALSE(system->IsValidLocation(5, 1, 1));
    EXPECT_FALSE(system->IsValidLocation(3, 13, 1));
    float l = 0, w = 0, h = 0;
    // Bay and level 0 are accepted here, so area and bank decide the answer. The call also fills
    // in the size of a location.
    EXPECT_TRUE(system->IsLocationInRange("A1", 3, 0, 0, &l, &w, &h));
    EXPECT_FLOAT_EQ(l, 0.9f);
    EXPECT_FLOAT_EQ(w, 0.95f);
    EXPECT_FLOAT_EQ(h, 0.95f);
    EXPECT_FALSE(system->IsLocationInRange("B2", 3, 0, 0, &l, &w, &h));
    EXPECT_FALSE(system->IsLocationInRange("A1", 5, 0, 0, &l, &w, &h));
    // Neither made nor copied by the element operations.
    EXPECT_EQ(system->CreateInstance(), nullptr);
    EXPECT_EQ(ui.MessageBoxes().back().text, CString("CGLLinearTrackSystem::Create() not implemented!"));
}

TEST_F(LinearTrackSystemTest, ShuttlesFillTheLevelsFromTheBottomUntilEveryLevelIsServed) {
    ASSERT_TRUE(Place());
    // Counted after placing, so that the differences below come from shuttles alone.
    const int models = doc.GetModelList().GetCount();
    for (int i = 1; i <= 6; ++i) ASSERT_TRUE(Run(33017)) << i;
    EXPECT_EQ(doc.GetModelList().GetCount(), models + 6);
    for (int level = 1; level <= 6; ++level) {
        CGLLinearTrack* track = system->GetLevelTrack(level);
        ASSERT_TRUE(track) << level;
        EXPECT_EQ(track->GetName().Left(13), CString("Linear_Track_"));
        EXPECT_EQ(track->GetParent(), system);
        EXPECT_EQ(track->GetLevel(), level);
        // Levels are 1.0 high and the first stands at 0.25, so level 3 is at 2.25.
        EXPECT_FLOAT_EQ(track->GetY(), float(level - 1) + 0.25f);
        EXPECT_FLOAT_EQ(track->GetStartPosition(), 0.6f);
        EXPECT_EQ(track->GetBayCount(), 12);
        EXPECT_FLOAT_EQ(track->GetCellHeight(), 1.0f);
        EXPECT_EQ(system->GetServingTrack(level), track);
    }
    // A seventh is refused and removed again.
    Run(33017);
    // The unchanged count shows that the shuttle made by the command did not stay in the document.
    EXPECT_EQ(doc.GetModelList().GetCount(), models + 6);

    // Five shuttles with the fifth in double mode serve all six levels.
    doc.ClearSelection();
    doc.SelectElement(system->GetLevelTrack(6));
    doc.OnDelete();
    EXPECT_EQ(system->GetServingTrack(6), nullptr);
    system->GetLevelTrack(5)->SetDoubleMode(1);
    // The serving table is rebuilt explicitly after each change of mode in this test, before the
    // table is asked again.
    system->RebuildServingTable();
    EXPECT_EQ(system->GetServingTrack(6), system->GetLevelTrack(5));
    const int before = doc.GetModelList().GetCount();
    Run(33017);
    // Level 6 has no shuttle of its own, yet another one is refused: what counts is whether a
    // level is served, not whether its place is taken.
    EXPECT_EQ(doc.GetModelList().GetCount(), before);
    // Undoing the deletion puts the sixth back on its level.
    system->GetLevelTrack(5)->SetDoubleMode(0);
    // Double mode is taken back before the undo, so that shuttle 5 no longer claims level 6 when
    // its own shuttle returns.
    system->RebuildServingTable();
    ASSERT_TRUE(doc.Undo());
    ASSERT_TRUE(system->GetLevelTrack(6));
    EXPECT_EQ(system->GetServingTrack(6), system->GetLevelTrack(6));
}

TEST_F(LinearTrackSystemTest, ItsPopupOffersTheLayoutCommandsAndTheyServeTheSelectedSystem) {
    Place();
    const MenuItem menu = LoadElementPopup(32);
    EXPECT_EQ(menu.text, "streamer");
    std::vector<UINT> ids;
    for (const MenuItem& item : menu.items)
        if (item.kind == MenuItem::Kind::Command) ids.push_back(item.id);
    // Comparing whole vectors fixes the order of the entries as well as their ids; submenus and
    // separators were left out above.
    EXPECT_EQ(ids, (std::vector<UINT>{32778, 33332, 33590, 32841, 32842, 33017, 33755, 32838, 32839, 32777}));
    doc.ClearSelection();
    doc.SelectElement(system);
    for (UINT id : {33017u, 32841u, 32842u, 33755u, 32838u, 32839u})
        EXPECT_TRUE(commands->Update(id).m_bEnabled) << id;
    // Its first entry adds a shuttle.
    ASSERT_TRUE(Run(33017));
    EXPECT_NE(system->GetLevelTrack(1), nullptr);
}

TEST_F(LinearTrackSystemTest, StationsStandAtTheirPortsLevelByLevel) {
    ASSERT_TRUE(Place());
    // Two inputs fill levels 1 and 2 of port 1, and the output goes to level 1 of port 2.
    ASSERT_TRUE(Run(32841));
    ASSERT_TRUE(Run(32841));
    ASSERT_TRUE(Run(32842));
    CGLElement* in1 = system->GetStation(1, 1);
    CGLElement* in2 = system->GetStation(1, 2);
    CGLElement* out1 = system->GetStation(2, 1);
    ASSERT_TRUE(in1 && in2 && out1);
    EXPECT_TRUE(in1->IsKindOf(RUNTIME_CLASS(CGLInputSection)));
    EXPECT_TRUE(out1->IsKindOf(RUNTIME_CLASS(CGLOutputSection)));
    EXPECT_EQ(in1->GetParent(), system);
    const struct {
        CGLElement* station;
        // The racks stand at half the separation of 2.3 on either side, so x is -1.15 for bank 1
        // and 1.15 for bank 2. A station 1.0 long centred at z 0.6 starts 0.1 in front of the
        // rack.
        float x, y, z, turn;
    } placed[] = {{in1, -1.15f, 0.25f, 0.6f, 180.0f}, {in2, -1.15f, 1.25f, 0.6f, 180.0f}, {out1, 1.15f, 0.25f, 0.6f, 0.0f}};
    for (const auto& p : placed) {
        EXPECT_FLOAT_EQ(p.station->GetX(), p.x);
        EXPECT_FLOAT_EQ(p.station->GetY(), p.y);
        EXPECT_FLOAT_EQ(p.station->GetZ(), p.z);
        // The absolute value lets a half turn count in either direction.
        EXPECT_FLOAT_EQ(std::abs(p.station->GetYRotation()), p.turn);
        EXPECT_FLOAT_EQ(p.station->GetLength(), 1.0f);
        EXPECT_FLOAT_EQ(p.station->GetWidth(), 1.0f);
    }

    // Port 1 off, port 3 an input port at span 2, back side, two cells long.
    system->SetPort(1, 0, 1, 0, 0, 1);
    // After the port number come kind, bank, span, side and length in cells.
    system->SetPort(3, 1, 1, 2, 1, 2);
    for (int j = 0; j < 2; ++j) {
        ASSERT_TRUE(Run(32841));
        CGLElement* station = system->GetStation(3, j + 1);
        ASSERT_TRUE(station) << j;
        EXPECT_FLOAT_EQ(station->GetLength(), 2.0f);
        EXPECT_FLOAT_EQ(station->GetX(), -1.15f);
        EXPECT_FLOAT_EQ(station->GetY(), float(j) + 0.25f);
        // Span 2 begins at -4, the gap is 0.1 and half of the length 2.0 is 1.0: -4 - 0.1 - 1.0 =
        // -5.1.
        EXPECT_FLOAT_EQ(station->GetZ(), -5.1f);
        EXPECT_FLOAT_EQ(station->GetYRotation(), 0.0f);
    }
    // Port 1 still had free levels, but since it is off the new inputs passed it by.
    EXPECT_EQ(system->GetStation(1, 3), nullptr);

    // A station deleted and undone is back in its port and level.
    CGLElement* gone = system->GetStation(3, 2);
    doc.ClearSelection();
    doc.SelectElement(gone);
    doc.OnDelete();
    EXPECT_EQ(system->GetStation(3, 2), nullptr);
    ASSERT_TRUE(doc.Undo());
    EXPECT_EQ(system->GetStation(3, 2), gone);

    // An output section where no output port has room is removed again.
    system->SetPort(2, 0, 2, 0, 0, 1);
    const int models = doc.GetModelList().GetCount();
    Run(32842);
    EXPECT_EQ(doc.GetModelList().GetCount(), models);
}

TEST_F(LinearTrackSystemTest, PortSectionsAttachByTheirModeAndTurnByTheirSide) {
    ASSERT_TRUE(Place());
    system->SetPort(4, 2, 1, 1, 1, 3);  // an output port at span 1, back side, three cells
    // Mode 1 makes the section an output and mode 0 an input. The second case is sent on to port 4
    // by filling port 2. Its z is -1.6: a gap of 0.1 plus half of three cells into span 1.
    const struct {
        int mode, port;
        float z, turn;
    } cases[] = {{1, 2, 0.6f, 180.0f}, {1, 4, 4.0f - 1.6f - 4.0f, 0.0f}, {0, 1, 0.6f, 180.0f}};
    for (const auto& c : cases) {
        auto* section = new CGLIOSection3;
        PlaceNewDevice(section, {&doc, 0.0f, 0.0f, 0.0f, "IOSECTION_00009", 9});
        doc.AddElement(section, TRUE);
        section->SetMode(c.mode);
        if (c.port == 4) {  // port 2 full: the next output section goes to port 4
            // Enters the section on levels 2 to 6 of port 2 without building five more; level 1 is
            // held by the first case. The index passed is one less than the level.
            for (int level = 2; level <= 6; ++level) system->NotifyConnection(section, 1, 1, 1, level - 1, 0.0, nullptr);
        }
        ASSERT_EQ(system->AddIOSection(section), 1) << c.port;
        if (c.port == 4) {
            // Null clears the same five entries, so the section is left with the one place it was
            // really given.
            for (int level = 2; level <= 6; ++level) system->NotifyConnection(nullptr, 1, 1, 1, level - 1, 0.0, nullptr);
            // The section takes its length in cells from the port it joined, not from its own
            // default.
            EXPECT_EQ(section->GetBufferCount(), 3);
            EXPECT_EQ(section->GetForm(), 3);
        }
        EXPECT_EQ(system->GetStation(c.port, 1), section) << c.port;
        EXPECT_FLOAT_EQ(section->GetZ(), c.z) << c.port;
        EXPECT_FLOAT_EQ(std::abs(section->GetYRotation()), c.turn) << c.port;
    }
    // Other elements are not taken as in/out sections.
    CGLPallet* pallet = Pallet("NOT_A_SECTION", 0, 0, 0);
    EXPECT_EQ(system->AddIOSection(pallet), 0);
}

TEST_F(LinearTrackSystemTest, ASpanHoldingAPortStoresNothingOnAnyLevel) {
    ASSERT_TRUE(Place());
    system->SetPort(3, 1, 1, 2, 1, 1);
    // Setting the port is followed by a rebuild, and it is the rebuilt rack that refuses pallets
    // in the port's span.
    system->RebuildRack();
    for (int level = 1; level <= 6; ++level) {
        CGLPallet* closed = Pallet("CLOSED", 0, 0, 0);
        // With 4 cells per span, bay 5 is the first of span 2, which covers bays 5 to 8. No
        // station was added to the port, and still the span is closed.
        closed->SetBankBayLevel(1, 5, level);  // span 2 of rack 1
        EXPECT_EQ(system->AddPalletToRack(closed), 0) << level;
    }
    CGLPallet* open = Pallet("OPEN", 0, 0, 0);
    open->SetBankBayLevel(1, 1, 3);
    EXPECT_EQ(system->AddPalletToRack(open), 1);
    EXPECT_EQ(open->GetParent(), system);
    EXPECT_EQ(system->GetRackPallets().GetCount(), 1);
    // Storing the same pallet twice is refused with 0.
    EXPECT_EQ(system->AddPalletToRack(open), 0);  // already there
    // Rack 2 keeps span 2 open.
    CGLPallet* other = Pallet("OTHER", 0, 0, 0);
    other->SetBankBayLevel(2, 5, 1);
    EXPECT_EQ(system->AddPalletToRack2(other), 1);
    EXPECT_EQ(other->GetBank(), 2);
}

TEST_F(LinearTrackSystemTest, ThePalletRowsStoreIntoEitherRackOfASelectedSystem) {
    ASSERT_TRUE(Place());
    doc.ClearSelection();
    // With nothing selected there is no system to store into, so the entry is off.
    EXPECT_FALSE(commands->Update(32838).m_bEnabled);
    doc.SelectElement(system);
    EXPECT_TRUE(commands->Update(32838).m_bEnabled);
    EXPECT_TRUE(commands->Update(32839).m_bEnabled);
    EXPECT_FALSE(commands->Update(33757).m_bEnabled);  // the system has two racks only
    ASSERT_TRUE(Run(32838));
    ASSERT_TRUE(Run(32839));
    ASSERT_EQ(system->GetRackList(1).GetCount(), 1);
    ASSERT_EQ(system->GetRackList(2).GetCount(), 1);
    for (int rack : {1, 2}) {
        auto* pallet = static_cast<CGLElement*>(system->GetRackList(rack).GetHead());
        EXPECT_EQ(pallet->GetBank(), rack);
        EXPECT_GE(pallet->GetBay(), 1);
        EXPECT_GE(pallet->GetLevel(), 1);
        // The list and the rack array each record the pallet, and both must name the same one at
        // that place.
        EXPECT_EQ(system->GetRackArray()->GetLoadAt(rack, pallet->GetBay(), pallet->GetLevel()), pallet);
    }
    // Undone, the pallet leaves the model and the rack.
    ASSERT_TRUE(doc.Undo());
    EXPECT_EQ(system->GetRackList(2).GetCount(), 0);
}

TEST_F(LinearTrackSystemTest, EditsAreBroughtIntoRangeAndPalletsOutsideTheRacksAreRemoved) {
    ASSERT_TRUE(Place());
    const struct {
        const char* name;
        const char* text;
        int levels;
    } cases[] = {{"LevelCount", "0", 1}, {"LevelCount", "75", 60}, {"LevelCount", "6", 6}};
    for (const auto& c : cases) {
        SetParameter(c.name, c.text);
        EXPECT_EQ(system->GetLevelCount(), c.levels) << c.text;
        // Reading the topmost level shows that the array was remade for the new count; null means
        // that the place is empty.
        EXPECT_EQ(system->GetRackArray()->GetLoadAt(1, 1, c.levels), nullptr);
    }
    // Out of range on purpose: bank 3 becomes 2, span -2 becomes 0 and span 9 becomes 4.
    // ApplyProperties does the correcting.
    system->SetPort(3, 1, 3, -2, 0, 1);
    system->SetPort(4, 2, 1, 9, 0, 1);
    system->ApplyProperties();
    EXPECT_EQ(system->GetPortBank(3), 2);
    EXPECT_EQ(system->GetPortSpan(3), 0);
    EXPECT_EQ(system->GetPortSpan(4), 4);  // span count + 1

    CGLPallet* far = Pallet("FAR", 0, 0, 0);
    far->SetBankBayLevel(1, 12, 1);
    ASSERT_EQ(system->AddPalletToRack(far), 1);
    // Five spans of 4 cells make 20 bays, so FAR in bay 12 still fits. It is the next edit, 5
    // times 2 = 10 bays, that leaves it outside.
    SetParameter("SpanCount", "5");
    SetParameter("SpanCellCount", "2");
    EXPECT_EQ(system->GetBayCount(), 10);
    doc.OnReset();  // the deletions queued by the rebuild are carried out
    EXPECT_EQ(system->GetRackPallets().GetCount(), 0);
    EXPECT_EQ(doc.FindElementByName("FAR"), nullptr);
    bool logged = false;
    for (const std::string& line : Events()) logged = logged || line.find("PalletLocation ERROR! FAR") != std::string::npos;
    EXPECT_TRUE(logged);
    // Counts of 0 are refused as well.
    SetParameter("SpanCount", "0");
    EXPECT_EQ(system->GetSpanCount(), 1);
}

// Counts no rack takes, from a parameter as from the sheet: the spans and span cells stay within
// what the record reads back, the racks are made for them and the model saves and opens again.
TEST_F(LinearTrackSystemTest, CountsBeyondWhatTheRacksTakeAreBroughtWithinThem) {
    ASSERT_TRUE(Place());
    // Each case starts from the result of the one before, so the order matters. The cells go down
    // to 1 before the spans go up to 30000, and the spans go back to 1 before the cells go up.
    // Thus the racks have at most 30000 bays, and just one level while they are that long.
    const struct {
        const char* name;
        const char* text;
        int spans, spanCells;
    } cases[] = {{"SpanCellCount", "1", 3, 1},          {"LevelCount", "1", 3, 1},
                 {"SpanCount", "2147483647", 30000, 1}, {"SpanCount", "-5", 1, 1},
                 {"SpanCellCount", "1197894978", 1, 30000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.text);
        SetParameter(c.name, c.text);
        EXPECT_EQ(system->GetSpanCount(), c.spans);
        EXPECT_EQ(system->GetSpanCellCount(), c.spanCells);
        EXPECT_EQ(system->GetBayCount(), c.spans * c.spanCells);
        ASSERT_NE(system->GetRackArray(), nullptr);
    }
    // The sheet's own path must leave counts alone that are already within range.
    system->ApplyProperties();
    EXPECT_EQ(system->GetBayCount(), 30000);
    CKorvexDoc back;
    // A second document reads the saved bytes, which shows that the reader accepts the largest
    // counts as well.
    EXPECT_TRUE(back.LoadFromBytes(doc.SaveToBytes())) << back.GetLoadError().c_str();
    back.OnCloseDocument();
}

TEST_F(LinearTrackSystemTest, TheSheetBindsThePortsAndLocksThoseWithStations) {
    ASSERT_TRUE(Place());
    // This station stands at port 2, and it is what locks that port's controls.
    ASSERT_TRUE(Run(32842));
    ASSERT_EQ(system->EditProperties(), 1);
    auto* sheet = dynamic_cast<CGeneralDialog*>(system->GetPropertySheet());
    ASSERT_TRUE(sheet);
    auto* ports = FindSheetPage<CLinearTrackSystemDialog>(sheet);
    ASSERT_TRUE(ports);
    EXPECT_EQ(ports->GetCaption(), CString("设定进出库口"));
    // Called by hand, as the test shows no window that would do it. The locks are checked after
    // this.
    ports->OnInitDialog();
    // These six belong to port 2, which has a station. The six after them belong to a port without
    // one and stay open.
    for (UINT id : {1408u, 1250u, 1411u, 1412u, 1414u, 1435u}) EXPECT_FALSE(ports->IsControlEnabled(id)) << id;
    for (UINT id : {1400u, 1247u, 1403u, 1404u, 1406u, 1433u}) EXPECT_TRUE(ports->IsControlEnabled(id)) << id;
    // Port 4 made an output port at span 1 through the page.
    ports->m_nKind[3] = 2;
    ports->m_nSpan[3] = 1;
    ports->m_nBuffer[3] = 2;
    system->ApplyProperties();
    EXPECT_EQ(system->GetPortKind(4), 2);
    EXPECT_EQ(system->GetPortSpan(4), 1);
    EXPECT_EQ(system->GetPortBuffer(4), 2);
    system->DestroyProperties();
    EXPECT_EQ(system->GetPropertySheet(), nullptr);
}

TEST_F(LinearTrackSystemTest, TheGroupedListAndTheDefaultsSectionFollowTheirLayouts) {
    // Not in any document: the lists and the defaults need nothing but the object.
    CGLLinearTrackSystem fresh;
    CPtrList list;
    fresh.BuildGroupedParameterList(&list);
    std::vector<std::string> names;
    for (void* p : list) names.push_back(static_cast<CGLElementParamProperty*>(p)->GetName().str());
    ASSERT_GE(names.size(), 8u);
    // The spellings Dimention and RackSeperation are the names in use, so they must match letter
    // for letter. The start and the end of the list are checked by position, the middle by what
    // follows Color1.
    EXPECT_EQ(names[0], "Dimention");
    EXPECT_EQ(names[1], "Dimention-RackCell");
    EXPECT_EQ(names[2], "Dimention-Dory");
    EXPECT_EQ(names[3], "Dimention-Rail");
    EXPECT_EQ(names.back(), "PalletVisible");
    EXPECT_EQ(names[names.size() - 2], "AutoMode");
    EXPECT_EQ(names[names.size() - 3], "Location");
    size_t color1 = 0;
    while (color1 < names.size() && names[color1] != "Color1") ++color1;
    // Guards the next index: if Color1 were missing or last, names[color1 + 1] would lie past the
    // end.
    ASSERT_LT(color1 + 1, names.size());
    EXPECT_EQ(names[color1 + 1], "Speed");
    std::vector<std::string> dimension;
    for (void* p : *GetGroupMembers(FindParameter(&list, "Dimention")))
        dimension.push_back(static_cast<CGLElementParamProperty*>(p)->GetName().str());
    EXPECT_EQ(dimension, (std::vector<std::string>{"RackSeperation", "BarDiameter", "Rack1stLevelHeight"}));
    std::vector<std::string> location;
    for (void* p : *GetGroupMembers(FindParameter(&list, "Location")))
        location.push_back(static_cast<CGLElementParamProperty*>(p)->GetName().str());
    EXPECT_EQ(location, (std::vector<std::string>{"SpanCount", "SpanCellCount", "LevelCount"}));
    DeleteParameterList(&list);

    // A new file gets the section; counts read back are brought into range.
    fresh.SyncDefaultParameters(1);
    EXPECT_EQ(fw::ReadProfileString(SettingsFile(), "LinearTrackSystem", "RackSeperation", ""), CString("2.300000"));
    EXPECT_EQ(fw::ReadProfileString(SettingsFile(), "LinearTrackSystem", "SpanCount", ""), CString("3"));
    EXPECT_EQ(fw::ReadProfileString(SettingsFile(), "LinearTrackSystem", "SpanCellCount", ""), CString("4"));
    EXPECT_EQ(fw::ReadProfileString(SettingsFile(), "LinearTrackSystem", "LevelCount", ""), CString("6"));
    EXPECT_EQ(fw::ReadProfileString(SettingsFile(), "LinearTrackSystem", "LinearTrackSpeed", ""), CString("260.000000"));
    // Changed in the file before the next system is made. Its constructor reads the section: 99
    // levels become 60, and 2 spans of 4 cells give 8 bays.
    fw::WriteProfileString(SettingsFile(), "LinearTrackSystem", "LevelCount", "99");
    fw::WriteProfileString(SettingsFile(), "LinearTrackSystem", "SpanCount", "2");
    CGLLinearTrackSystem read;
    EXPECT_EQ(read.GetLevelCount(), 60);
    EXPECT_EQ(read.GetBayCount(), 8);
    EXPECT_TRUE(read.IsValidLocation(2, 8, 60));
}

// The element base record of a system followed by its own fields of the given version, with null
// tables and the recognisable values the checks look for.
std::vector<uint8_t> OldRecord(int version) {
    // Builds the bytes by hand, because the current code writes just its newest layout. Each
    // version check below adds or drops a block, in the order in which the reader takes them.
    CGLLinearTrackSystem system;
    CArchive ar;
    // The qualified call writes the base part alone; the system's own fields follow from here by
    // hand.
    system.CGLElement::Serialize(ar);
    ar << int32_t(version);
    // Tables have 60 entries from version 8 on and 20 before that.
    const int n = version >= 8 ? 60 : 20;
    // A 16-bit zero stands for a null object, so three tables of empty places are written.
    for (int i = 0; i < 3 * n; ++i) ar << uint16_t(0);
    // The first value, 2.0, is read back as the track speed and the fifth, 1.2, as the cell
    // length.
    for (float f : {2.0f, 0.0f, 0.0f, 1.5f, 1.2f, 1.1f}) ar << f;
    // Colour 1 is in the record up to version 6, in the order red, blue, green.
    if (version <= 6)
        for (float f : {0.1f, 0.3f, 0.2f}) ar << f;
    // The first of these 19 is the rack separation, which the version 7 check expects as 3.0.
    for (int i = 0; i < 19; ++i) ar << (i == 0 ? 3.0f : 0.5f);
    // Starts with 2 spans of 3 cells, hence the 6 bays expected below.
    for (int v : {2, 3, 8, 6, 2}) ar << int32_t(v);
    ar << uint16_t(0) << uint16_t(0) << uint16_t(0) << uint16_t(0);
    if (version >= 3) {
        // Port kinds are in the record from version 3 on; the 2 in third place is what
        // GetPortKind(3) gives back.
        for (int k : {1, 2, 2, 0}) ar << int32_t(k);
        for (int i = 0; i < 5 * n; ++i) ar << uint16_t(0);
    }
    if (version >= 4)
        for (int i = 0; i < 12; ++i) ar << int32_t(1);
    if (version >= 5) ar << int32_t(0);
    if (version >= 6) ar << uint16_t(0);
    return ar.GetBuffer();
}

TEST_F(LinearTrackSystemTest, TheRecordRoundTripsByteForByteAndReadsTheOlderLayouts) {
    // The files it names without a folder are counted from the scratch folder, made current.
    std::filesystem::current_path(dir.path());
    ASSERT_TRUE(Place());
    for (int i = 0; i < 3; ++i) Run(33017);
    Run(32841);
    Run(32842);
    system->SetJobArea("Z9");
    system->SetBankStartNumber(7);
    CGLPallet* stored = Pallet("STORED", 0, 0, 0);
    stored->SetBankBayLevel(1, 3, 2);
    ASSERT_EQ(system->AddPalletToRack(stored), 1);
    // Placed in the shipping list and the exit queue directly. Both refer to one pallet, so the
    // record has to restore shared references too.
    CGLPallet* shipping = Pallet("SHIPPING", 2, 9, 1);
    system->GetShippingRack(2).AddTail(shipping);
    system->GetExitQueue(2).AddTail(shipping);
    // Subscriptions and pending jobs need no content here; their counts after loading are enough.
    system->GetPendingJobs().AddTail(new CMessage);
    system->GetReportSubscriptions().AddTail(new CMessage);
    system->GetUpdateSubscriptions().AddTail(new CMessage);
    system->SetStoringLogic(2);
    system->SetShipOrderMode(1);
    // Saved again after opening, the model file stays the same byte for byte (the sections settle
    // their own values at the first opening).
    CKorvexDoc reread;
    const std::string first = ReopenSettled("streamer.emu", reread);
    auto* back = DynamicDownCast<CGLLinearTrackSystem>(reread.FindElementByName(system->GetName()));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->GetLoadedVersion(), 14);
    EXPECT_EQ(back->GetLocationName(), CString("Z9"));
    EXPECT_EQ(back->GetBankStartNumber(), 7);
    EXPECT_EQ(back->GetStoringLogic(), 2);
    EXPECT_EQ(back->GetShipOrderMode(), 1);
    for (int level = 1; level <= 3; ++level) ASSERT_TRUE(back->GetLevelTrack(level)) << level;
    // The serving table has to work right after loading, with no rebuild called by the test.
    EXPECT_EQ(back->GetServingTrack(2), back->GetLevelTrack(2));
    ASSERT_TRUE(back->GetStation(1, 1));
    ASSERT_TRUE(back->GetStation(2, 1));
    // The array must point at the pallet of the reopened document, so it is compared with that
    // document's own element.
    EXPECT_EQ(back->GetRackArray()->GetLoadAt(1, 3, 2), reread.FindElementByName("STORED"));
    EXPECT_EQ(back->GetExitQueue(2).GetCount(), 1);
    EXPECT_EQ(back->GetPendingJobs().GetCount(), 1);
    EXPECT_EQ(back->GetReportSubscriptions().GetCount(), 1);
    ASSERT_TRUE(reread.OnSaveDocument("again.emu"));
    // The model list onwards (the file header counts the saves).
    const std::string again = ReadBytes("again.emu");
    // The class name marks where the system's part of the file begins; everything from there on is
    // compared, and the part before it is left out.
    const size_t from = first.find("CGLLinearTrackSystem");
    ASSERT_NE(from, std::string::npos);
    EXPECT_TRUE(again.substr(from) == first.substr(from));
    reread.OnCloseDocument();

    // Version 7: 20 entries per table; levels 21..60 empty; colour from field 4 is gone by then.
    CGLLinearTrackSystem v7;
    CArchive in7(OldRecord(7));
    v7.Serialize(in7);
    // Reading must use up the record exactly. Bytes left over would mean that a block of this
    // version was skipped.
    EXPECT_TRUE(in7.IsAtEnd());
    EXPECT_EQ(v7.GetLoadedVersion(), 7);
    EXPECT_FLOAT_EQ(v7.GetTrackSpeed(), 2.0f);
    EXPECT_FLOAT_EQ(v7.GetCellLength(), 1.2f);
    EXPECT_FLOAT_EQ(v7.GetRackSeparation(), 3.0f);
    EXPECT_EQ(v7.GetSpanCount(), 2);
    EXPECT_EQ(v7.GetBayCount(), 6);
    EXPECT_EQ(v7.GetPortKind(3), 2);
    // Level 21 lies past the 20 entries of this version, so it must come out empty rather than
    // hold something read from the next field.
    EXPECT_EQ(v7.GetStation(1, 21), nullptr);

    // Version 2: colour 1 from the record, and the legacy columns are ports 1 and 2 with the
    // default bank, span and side.
    CGLLinearTrackSystem v2;
    CArchive in2(OldRecord(2));
    v2.Serialize(in2);
    EXPECT_TRUE(in2.IsAtEnd());
    // Written as 0.1, 0.3, 0.2, so green and blue would be exchanged if the reader took them in
    // the usual order.
    EXPECT_FLOAT_EQ(v2.GetColor1Red(), 0.1f);
    EXPECT_FLOAT_EQ(v2.GetColor1Green(), 0.2f);
    EXPECT_FLOAT_EQ(v2.GetColor1Blue(), 0.3f);
    // Version 2 has no port block, so kinds, bank, span and side are filled in by the reader.
    EXPECT_EQ(v2.GetPortKind(1), 1);
    EXPECT_EQ(v2.GetPortBank(2), 2);
    EXPECT_EQ(v2.GetPortSpan(1), 0);
    EXPECT_EQ(v2.GetPortSpanSide(1), 0);
}

// A perspective view from outside rack 1, half a metre above the given height, looking along +x at
// the span boundary z = -4.
void LookAtRack1(double y) {
    GlTestContext::Get()->Reset();
    glEnable(GL_DEPTH_TEST);
    glMatrixMode(GL_PROJECTION);
    // A 90 degree view from 4 in front of the centre line takes in parts of spans 1 and 2, one on
    // each side of the boundary.
    gluPerspective(90.0, 1.0, 0.1, 50.0);
    glMatrixMode(GL_MODELVIEW);
    gluLookAt(-4.0, y + 0.5, -4.0, 0.0, y + 0.5, -4.0, 0.0, 1.0, 0.0);
}

std::array<int, 3> ColourAt(double x, double y, double z) {
    GlTestContext* gl = GlTestContext::Get();
    // Projects with the matrices in force at the moment, so it has to be called before the view is
    // changed or reset.
    const auto w = gl->Project(x, y, z);
    const auto p = gl->ReadPixel(int(w[0]), int(w[1]));
    return {p[0], p[1], p[2]};
}

TEST_F(LinearTrackSystemTest, TheOuterFaceLeavesOutThePortSpanAndPalletsShowWhenVisible) {
    if (!GlTestContext::Get()) GTEST_SKIP() << "no display";
    ASSERT_TRUE(Place());
    // At the origin, the system's own coordinates are also those of the view.
    system->SetPosition(0.0f, 0.0f, 0.0f);
    system->SetPort(3, 1, 1, 2, 1, 1);
    system->RebuildRack();
    // Level 3 lies at 0.25 + 2 * 1.0 = 2.25. The outer face is half a rack width beyond the rack's
    // centre: -1.15 - 0.5 = -1.65.
    const float beam = 0.25f + 2.0f, outer = -1.15f - 0.5f;
    LookAtRack1(beam);
    system->Draw(nullptr, 1, 1);
    // Spans are 4.0 long, so z = -2 falls in span 1 and z = -5.5 in span 2.
    const auto span1 = ColourAt(outer, beam, -2.0);
    const auto span2 = ColourAt(outer, beam, -5.5);  // a ray that passes between the bars behind
    // Blue must lead where the beam is drawn, whatever the lighting makes of its exact value. In
    // the closed span nothing is drawn, so black is expected exactly.
    EXPECT_GT(span1[2], span1[0]);
    EXPECT_GT(span1[2], span1[1]);
    EXPECT_EQ(span2, (std::array<int, 3>{0, 0, 0}));

    // A pallet at bank 1, bay 3, level 2, seen from above.
    CGLPallet* pallet = Pallet("SHOWN", 0, 0, 0);
    pallet->SetBankBayLevel(1, 3, 2);
    pallet->SetColor1(1.0f, 0.0f, 0.0f);
    ASSERT_EQ(system->AddPalletToRack(pallet), 1);
    const float z = -system->GetRackArray()->GetBayPosition(1, 3, 2);
    // Hidden pallets still show when the drawing call asks for everything.
    for (auto [visible, all] : {std::pair{1, 0}, std::pair{0, 0}, std::pair{0, 1}}) {
        system->SetDisplayFlag2(visible);
        GlTestContext::Get()->Reset();
        glEnable(GL_DEPTH_TEST);
        glMatrixMode(GL_PROJECTION);
        glOrtho(-1.0, 1.0, -1.0, 1.0, -20.0, 20.0);
        glMatrixMode(GL_MODELVIEW);
        glRotatef(90.0f, 1.0f, 0.0f, 0.0f);
        // After the quarter turn the view looks down from above, and this moves the pallet's place
        // to the middle of the picture.
        glTranslatef(1.15f, -3.0f, -z);
        system->Draw(nullptr, all, 1);
        // Level 2 starts at 1.25, so 1.4 is a point just above its base.
        const auto seen = ColourAt(-1.15, 1.4, z);
        if (visible || all) {
            // A threshold rather than full red, since shading may darken the pallet.
            EXPECT_GT(seen[0], 100) << "visible " << visible << " all " << all;
        } else {
            EXPECT_EQ(seen, (std::array<int, 3>{0, 0, 0})) << "hidden";
        }
    }
    // The context is shared through Get(), so the matrices and the depth test set here are not
    // left behind for the next test.
    GlTestContext::Get()->Reset();
}

}  // namespace
