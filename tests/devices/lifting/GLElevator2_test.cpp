// Elevator 2: the floor sections it adopts, the section a load's destination sends it to, the
// hand-over through a floor section only, a model saved on the move, its defaults, sheet and lists.
#include <gtest/gtest.h>

#include <filesystem>

#include <string>
#include <vector>

#include "ElevatorTestSupport.h"
#include "common/SettingsFile.h"
#include "core/ParameterList.h"
#include "core/doc/AddDeviceTable.h"
#include "devices/conveyors/sections/GLIOSection.h"
#include "devices/conveyors/straight/GLConveyer.h"
#include "devices/lifting/GLElevator.h"
#include "devices/lifting/GLElevator2.h"
#include "fw/Archive.h"
#include "fw/ProfileFile.h"
#include "fw/ui/ContextMenuHost.h"
#include "propsheet/GeneralDialog.h"

namespace {

// Drives an elevator with numbered section slots through its work cycle and checks its records,
// defaults, property sheet, parameter lists and menus. A job brings it to state 2, where it waits
// for a load. Accepting a load picks the target section from the load's destination and leads to
// state 3 while carrying, then state 4 while the section cannot take the load, and state 0 once it
// is handed over. Time advances only through explicit update steps, so a test must reach state 2
// before it offers a load. The fixture's document holds the elements added by name, while some
// tests use bare elevators without a document.
class Elevator2Test : public ElevatorDocTest {
protected:
    CGLElevator2* AddElevator(const std::string& name = "ELEVATOR_00001") {
        auto* e = Add(new CGLElevator2, name);
        // A speed of 1.0 lets the tests read travel distance as seconds: one floor of 3.0 takes
        // about 3 s.
        e->SetVerticalSpeed(1.0f);
        return e;
    }
    // A floor section in the elevator's next free slot.
    CGLIOSection* AddSection(CGLElevator2* e, const std::string& name) {
        auto* s = Add(new CGLIOSection, name);
        // A non-fatal check is needed here because the fatal form cannot be used in a function
        // that returns a value.
        EXPECT_EQ(e->AddIOSection(s), 1);
        return s;
    }
    void Step(CGLElevator2* e, float seconds, float dt = 0.1f) {
        // The small margin absorbs float rounding in the summed time, which could otherwise add
        // one more update. One second at the default step gives ten updates.
        for (float t = 0.0f; t < seconds - 1e-4f; t += dt) e->UpdateStep(dt, FALSE, nullptr);
    }
    // The elevator waiting for a load at the first section's level.
    void Wait(CGLElevator2* e) {
        // The job's section name need not belong to an existing section: state 2 is also reached
        // in tests whose sections are named differently.
        e->AddJob(Job(0.3f, "IOSECTION_00002"));
        Step(e, 1.0f);
        ASSERT_EQ(e->GetState(), 2);
    }
};

TEST_F(Elevator2Test, ANewElevator2HasItsDefaults) {
    CGLElevator2 e;
    EXPECT_FLOAT_EQ(e.GetVerticalSpeed(), 0.7f);
    EXPECT_FLOAT_EQ(e.GetHeight(), 5.0f);
    EXPECT_EQ(e.IsStopped(), 1);
    EXPECT_EQ(e.GetTargetDevice(), nullptr);
    EXPECT_FLOAT_EQ(e.GetTargetLevel(), 0.0f);
    EXPECT_FLOAT_EQ(e.GetCraneHeight(), 0.0f);
    EXPECT_FLOAT_EQ(e.GetEntrySpace(nullptr, nullptr), 1.0f);
}

// A floor number n selects slot n - 1, so "3F" gives slot 2. A name selects the section only if
// the elevator holds it. Everything else falls back to slot 0: a floor with no section, an empty
// text, "F" without a number, and "33F", which must not be read as floor 3.
TEST_F(Elevator2Test, TheDestinationChoosesAFloorOrOneOfTheElevatorsOwnSections) {
    struct Case {
        const char* destination;
        int slot;  // of the section the load goes to
    } cases[] = {
        {"3F", 2},     {"1Floor", 0},           {"4F", 3},           {"5F", 0},
        {"2Floor", 0},  // slot 1 is empty
        {"IOSECTION_D", 3}, {"CONVEYER_X", 0},  // another device: the first section
        {"", 0},       {"33F", 0},              {"F", 0},
    };
    CGLElevator2* e = AddElevator();
    CGLIOSection* sections[4] = {AddSection(e, "IOSECTION_A"), nullptr, nullptr, nullptr};
    // This section occupies slot 1 until the next two are added, so that they land in slots 2 and
    // 3. Removing it earlier would let the next one take slot 1 and shift the expected slots.
    auto* spare = AddSection(e, "IOSECTION_B");
    sections[2] = AddSection(e, "IOSECTION_C");
    sections[3] = AddSection(e, "IOSECTION_D");
    e->RemoveReference(spare);  // slot 1 left empty
    ASSERT_EQ(e->GetIOSection(1), nullptr);
    // The conveyor really exists in the document, so its row shows that a known device outside the
    // elevator's slots is still no target.
    Add(new CGLConveyer, "CONVEYER_X");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.destination);
        EXPECT_EQ(e->ChooseTarget(c.destination), sections[c.slot]);
    }

    // Carried to the chosen section's level and handed to it.
    Wait(e);
    CGLPallet* pallet = Pallet("PALLET_00020", "3F");
    ASSERT_EQ(e->AcceptLoad(pallet), 1);
    EXPECT_EQ(e->GetTargetDevice(), sections[2]);
    // Slot 2 lies two floors of 3.0 up, giving 6.0 + 0.3 - 0.05 = 6.25, the level the platform
    // must also rest at after the hand-over.
    EXPECT_FLOAT_EQ(e->GetTargetLevel(), 6.0f + 0.3f - 0.05f);
    // At speed 1.0 even a climb from level 0 needs about 6.25 s, so seven seconds also cover the
    // hand-over.
    Step(e, 7.0f);
    EXPECT_EQ(e->GetState(), 0);
    EXPECT_EQ(sections[2]->GetIOSectionMember(), pallet);
    EXPECT_FLOAT_EQ(e->GetPlatformLevel(), 6.25f);
}

TEST_F(Elevator2Test, WithoutSectionsALoadIsRefusedAndLeftAsItWas) {
    CGLElevator2* e = AddElevator();
    e->AddJob(Job(0.3f, "IOSECTION_00002"));
    Step(e, 1.0f);
    ASSERT_EQ(e->GetState(), 2);
    CGLPallet* pallet = Pallet("PALLET_00020", "1F");
    // A refusal must have no side effects: the pallet gets no parent and the elevator stays in its
    // waiting state.
    EXPECT_EQ(e->AcceptLoad(pallet), 0);
    EXPECT_EQ(pallet->GetParent(), nullptr);
    EXPECT_EQ(e->GetState(), 2);
}

TEST_F(Elevator2Test, ASectionHoldingAnOutgoingLoadKeepsTheElevatorHandingOverTillItIsFree) {
    CGLElevator2* e = AddElevator();
    CGLIOSection* a = AddSection(e, "IOSECTION_00002");
    CGLIOSection* b = AddSection(e, "IOSECTION_00003");
    CGLPallet* waiting = Pallet("PALLET_00010", "");
    // The outgoing load blocks the section that "2F" leads to, slot 1, before the elevator
    // arrives.
    ASSERT_EQ(b->AcceptOutgoingLoad(waiting), 1);
    Wait(e);
    CGLPallet* pallet = Pallet("PALLET_00011", "2F");
    // The load enters through the status notification from the first section here, instead of a
    // direct call to AcceptLoad.
    ASSERT_EQ(e->OnStatusChanged(pallet, a), 1);
    // The one-floor climb takes about 3 s, so the rest of the time is spent trying to hand over to
    // the occupied section. The load must stay on the elevator meanwhile.
    Step(e, 5.0f);
    EXPECT_EQ(e->GetState(), 4);
    EXPECT_EQ(e->GetLoad2(), pallet);
    b->RemoveReference(waiting);  // the section is free again
    // A single update suffices after the section is freed, since the platform is already at its
    // level.
    e->UpdateStep(0.1f, FALSE, nullptr);
    EXPECT_EQ(e->GetState(), 0);
    EXPECT_EQ(b->GetIOSectionMember(), pallet);
}

TEST_F(Elevator2Test, TheFloorSectionCommandFillsTheSlotsOnTheFloors) {
    CGLElevator2* e = AddElevator();
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(RunCommand(e, 33116));
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        CGLElement* s = e->GetIOSection(i);
        ASSERT_TRUE(dynamic_cast<CGLIOSection*>(s));
        EXPECT_EQ(s->GetParent(), e);
        EXPECT_FLOAT_EQ(s->GetY(), 3.0f * float(i));
        EXPECT_FLOAT_EQ(s->GetX(), 1.3f);
        EXPECT_EQ(s->GetName().Left(10), CString("IOSECTION_"));
    }
    EXPECT_EQ(e->GetIOSection(3), nullptr);
    int owner = 0, kind = 0, index = 0, sub = 0;
    double value = 0.0;
    // The connection is described by numbers: owner 1, kind 0 and the slot as index. The calls
    // below pass the same triple back with another index.
    ASSERT_TRUE(e->GetConnectionKind(e->GetIOSection(2), &owner, &kind, &index, &sub, &value, nullptr));
    EXPECT_EQ(owner, 1);
    EXPECT_EQ(kind, 0);
    EXPECT_EQ(index, 2);
    // Kind 1 is rejected for a section. With kind 0 the index picks the slot, here 5, and slot 2
    // still gives the same section afterwards.
    EXPECT_FALSE(e->NotifyConnection(e->GetIOSection(2), 1, 1, 5, 0, 0.0, nullptr));
    EXPECT_TRUE(e->NotifyConnection(e->GetIOSection(2), 1, 0, 5, 0, 0.0, nullptr));
    EXPECT_EQ(e->GetIOSection(5), e->GetIOSection(2));
}

TEST_F(Elevator2Test, AModelSavedWhileCarryingFinishesTheCarryToTheRightSection) {
    // The files it names without a folder are counted from the scratch folder, made current.
    std::filesystem::current_path(dir.path());
    CGLElevator2* e = AddElevator();
    AddSection(e, "IOSECTION_00002");
    AddSection(e, "IOSECTION_00003");
    AddSection(e, "IOSECTION_00004");
    Wait(e);
    ASSERT_EQ(e->AcceptLoad(Pallet("PALLET_00009", "3F")), 1);
    // One second covers only part of the 6.0 climb, so the model is saved in mid-travel.
    Step(e, 1.0f);
    ASSERT_EQ(e->GetState(), 3);
    ASSERT_TRUE(doc.OnSaveDocument("carrying.emu"));

    CKorvexDoc reread;
    ASSERT_TRUE(reread.OnOpenDocument("carrying.emu"));
    auto* back = dynamic_cast<CGLElevator2*>(reread.FindElementByName("ELEVATOR_00001"));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->GetState(), 3);
    // The target has to be the section object of the reread document, so it is compared with a
    // lookup there and not with the pointer from the first document.
    EXPECT_EQ(back->GetTargetDevice(), reread.FindElementByName("IOSECTION_00004"));
    EXPECT_FLOAT_EQ(back->GetTargetLevel(), 6.25f);
    EXPECT_EQ(back->IsMovingUp(), 1);
    // The limit of 100 updates, or 10 s, ends the loop even if the carry never finishes; about 5 s
    // of travel remain.
    for (int i = 0; i < 100 && back->GetState() != 0; ++i) back->UpdateStep(0.1f, FALSE, nullptr);
    EXPECT_EQ(back->GetState(), 0);
    auto* section = dynamic_cast<CGLIOSection*>(reread.FindElementByName("IOSECTION_00004"));
    ASSERT_TRUE(section);
    ASSERT_TRUE(section->GetIOSectionMember());
    EXPECT_EQ(section->GetIOSectionMember()->GetName(), CString("PALLET_00009"));
    // The fixture's teardown closes its own document only, so this one is closed here.
    reread.OnCloseDocument();
}

TEST_F(Elevator2Test, TheRecordRoundTripsAndReadsAnOlderVersion) {
    CGLElevator2 e;
    e.SetVerticalSpeed(1.5f);
    e.SetColor1B(0.5f);
    // A pending job makes the job list non-empty, so the round trip covers its entries too.
    e.AddJob(Job(3.0f, "IOSECTION_A"));
    CArchive first;
    e.Serialize(first);
    CGLElevator2 back;
    CArchive in(first.GetBuffer());
    back.Serialize(in);
    EXPECT_TRUE(in.IsAtEnd());
    EXPECT_FLOAT_EQ(back.GetVerticalSpeed(), 1.5f);
    EXPECT_FLOAT_EQ(back.GetColor1B(), 0.5f);
    EXPECT_EQ(back.GetJobList().GetCount(), 1);
    CArchive second;
    back.Serialize(second);
    // Comparing the bytes also catches a lost or changed field that has no getter checked above.
    EXPECT_EQ(second.GetBuffer(), first.GetBuffer());

    // The same element part with a version-1 record after it, item by item.
    const size_t base = [] {
        CGLElement plain;
        CArchive ar;
        plain.Serialize(ar);
        return ar.GetBuffer().size();
    }();
    CArchive old;
    // The leading bytes of the new record are reused as the element part. This relies on that part
    // being as long in an elevator as in a plain element.
    old.Write(first.GetBuffer().data(), base);
    // The first integer is the record version. Order and type of the items both matter, since the
    // type decides how many bytes each takes. The colour is stored blue first: 0.6 is read back as
    // blue and 0.4 as red.
    old << int32_t(1) << 0.3f << 0.2f << 0.1f << 9.0f << 9.0f << 9.0f << 0.2f << 4.0f;
    old << 1.0f << 0.9f << 0.06f << 1.3f << 1.4f << 0.6f << 0.5f << 0.4f << int32_t(0);
    for (int i = 0; i < 20; ++i) old << uint16_t(0);
    old << int32_t(0) << int32_t(0) << uint16_t(0);
    CGLElevator2 v1;
    CArchive in1(old.GetBuffer());
    v1.Serialize(in1);
    EXPECT_TRUE(in1.IsAtEnd());
    EXPECT_FLOAT_EQ(v1.GetHeight(), 4.0f);
    EXPECT_FLOAT_EQ(v1.GetVerticalSpeed(), 0.9f);
    EXPECT_FLOAT_EQ(v1.GetPlatformWidth(), 1.3f);
    EXPECT_FLOAT_EQ(v1.GetPlatformLength(), 1.4f);
    EXPECT_FLOAT_EQ(v1.GetColor1R(), 0.4f);
    EXPECT_FLOAT_EQ(v1.GetColor1B(), 0.6f);
    EXPECT_EQ(v1.IsMoving(), 0);
}

TEST_F(Elevator2Test, DefaultsAreStoredUnderElevator2AndReadIntoThePlatformColour) {
    CGLElevator2 e;
    e.SyncDefaultParameters(1);
    // The speed is stored per minute, 0.7 * 60 = 42, and a colour part on a scale of 255, so 51
    // stands for 0.2.
    EXPECT_EQ(fw::ReadProfileString(SettingsFile(), "Elevator2", "CraneSpeed", "<none>"), CString("42.000000"));
    EXPECT_EQ(fw::ReadProfileString(SettingsFile(), "Elevator2", "Color_1_Blue", "<none>"), CString("51"));
    EXPECT_EQ(fw::ReadProfileString(SettingsFile(), "Elevator2", "PlatformWidth", "<none>"), CString("1.100000"));
    fw::WriteProfileString(SettingsFile(), "Elevator2", "Color_1_Green", "0");
    fw::WriteProfileString(SettingsFile(), "Elevator2", "CraneSpeed", "90");
    // The constructor reads the stored defaults, so this elevator must be created after the
    // writes. 90 / 60 gives the speed 1.5.
    CGLElevator2 next;
    EXPECT_FLOAT_EQ(next.GetColor1G(), 0.0f);
    EXPECT_FLOAT_EQ(next.GetVerticalSpeed(), 1.5f);
}

TEST_F(Elevator2Test, TheAddRowPlacesAnElevator2WhoseSheetAndListsOpen) {
    const AddDeviceRow* row = FindAddDeviceRow(33174);
    ASSERT_TRUE(row);
    EXPECT_TRUE(IsAddDeviceRowEnabled(*row));
    CGLElement* made = PlaceThroughAddCommand(doc, 33174);
    auto* e = dynamic_cast<CGLElevator2*>(made);
    ASSERT_TRUE(e);
    EXPECT_EQ(made->GetName(), FormatString("ELEVATOR_%05d", made->GetElementNumber()));
    ASSERT_TRUE(e->EditProperties());
    CGeneralDialog* sheet = e->GetPropertySheet();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->m_generalPage.m_strClass, CString("Elevator2"));
    EXPECT_TRUE(ui.MessageBoxes().empty());
    // The first index is the colour number and the second its part, with 2 for blue. The edit
    // reaches the elevator through ApplyProperties.
    sheet->m_colorFormPage.m_fColor[1][2] = 0.8f;
    e->ApplyProperties();
    EXPECT_FLOAT_EQ(e->GetColor1B(), 0.8f);
    e->DestroyProperties();

    CPtrList flat{10};
    e->BuildParameterList(&flat);
    for (const char* name : {"Color1R", "Color3B", "VerticalSpeed", "PlatformLength", "PlatformHeight", "PlatformWidth",
                             "CraneHeight", "CraneColumnDiameter", "PalletsVisible"})
        EXPECT_TRUE(FindParameter(&flat, name)) << name;
    DeleteParameterList(&flat);
    CPtrList grouped{10};
    e->BuildGroupedParameterList(&grouped);
    for (const char* name : {"Dimention", "Dimention-CranePlatform", "Color1", "Speed", "PalletsVisible"})
        EXPECT_TRUE(FindParameter(&grouped, name)) << name;
    // The member list is reached through the grouped list, so it must be used before that list is
    // deleted. Inside the group the flat list's PlatformWidth is called just Width.
    CPtrList* platform = GetGroupMembers(FindParameter(&grouped, "Dimention-CranePlatform"));
    ASSERT_TRUE(platform);
    EXPECT_TRUE(FindParameter(platform, "Width"));
    DeleteParameterList(&grouped);
}

TEST_F(Elevator2Test, TheContextMenusOfferTheSectionCommandsOfEachElevator) {
    CHeadlessContextMenuHost menus;
    ContextMenuHost* previous = SetContextMenuHost(&menus);
    const std::vector<UINT> common{32778, 32793, 32794, 32830, 32781, 32837, 32777};
    CGLElevator e1;
    e1.GetContextMenu(nullptr, 0, 0);
    CGLElevator2 e2;
    e2.GetContextMenu(nullptr, 0, 0);
    // The earlier host is restored before the fatal check, so a failure there cannot leave the
    // global setting pointing at the local host.
    SetContextMenuHost(previous);
    ASSERT_EQ(menus.PopupMenus().size(), 2u);
    // The elevators differ only in their leading section commands. The vectors are compared whole,
    // so the order of the menu entries counts as well.
    std::vector<UINT> first{32841, 32842}, second{33116};
    first.insert(first.end(), common.begin(), common.end());
    second.insert(second.end(), common.begin(), common.end());
    EXPECT_EQ(menus.PopupMenus()[0].ids, first);
    EXPECT_EQ(menus.PopupMenus()[1].ids, second);
}

}  // namespace
