// Elevator 3: the loop, adopting and re-filing floor sections, stops and hand-overs with its floor
// sections, the record and its older versions, defaults, sheet, lists and the add row.
#include <gtest/gtest.h>

#include <filesystem>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ElevatorTestSupport.h"
#include "common/FrontViewTest.h"
#include "common/SettingsFile.h"
#include "core/ParameterList.h"
#include "core/doc/AddDeviceTable.h"
#include "devices/conveyors/sections/GLIOSection.h"
#include "devices/lifting/GLElevator3.h"
#include "fw/Archive.h"
#include "fw/ProfileFile.h"
#include "fw/ui/ContextMenuHost.h"
#include "propsheet/GeneralDialog.h"

namespace {

// One sixteenth is exact in binary, and so is the chain's travel per step where a test sets the
// speed to 0.5: 0.5 * 0.0625 = 0.03125. Positions and timers add up without rounding, so those
// tests can say on which step a platform reaches a section.
constexpr float kSubStep = 1.0f / 16.0f;

// Binary mode keeps newline translation from hiding a difference. A file that can't be opened
// gives an empty string, not an error, so assert first that each save succeeded; two missing files
// would compare as equal.
std::string FileBytes(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class Elevator3Test : public ElevatorDocTest {
protected:
    CGLElevator3* AddElevator(const std::string& name = "ELEVATOR_00001") { return Add(new CGLElevator3, name); }
    // The order of the calls decides which row a section gets. A refused adoption is reported with
    // EXPECT, since ASSERT needs a function that returns void, and the section is returned all the
    // same.
    CGLIOSection* AddSection(CGLElevator3* e, const std::string& name, float length = 1.3f) {
        auto* s = Add(new CGLIOSection, name);
        s->SetLength(length);
        EXPECT_EQ(e->AddIOSection(s), 1);
        return s;
    }
    // One sub-step: the elevator first, then its sections.
    void Step(CGLElevator3* e, const std::vector<CGLIOSection*>& sections, float dt = kSubStep) {
        // Because the elevator goes first, it sees the section timers as the previous step left
        // them. The step counts in the hand-over tests depend on this order.
        e->UpdateStep(dt, FALSE, nullptr);
        for (CGLIOSection* s : sections) s->UpdateStep(dt, FALSE, nullptr);
    }
    static void Raise(CGLElement* s, float y) { s->SetPosition(s->GetX(), y, s->GetZ()); }
};

TEST_F(Elevator3Test, TheLoopPlacesThePlatformsAndTheFloorCountFollowsTheFrame) {
    CGLElevator3 e;
    // Two upright runs of 4.35 (the frame height of 4.5 less 0.15) and two level runs of 1.15,
    // from z = -0.575 to 0.575, make 8.7 + 2.3 = 11.0. Four platforms share the loop evenly, 2.75
    // apart.
    EXPECT_FLOAT_EQ(e.LoopLength(), 11.0f);
    EXPECT_FLOAT_EQ(e.PlatformSpacing(), 2.75f);
    EXPECT_EQ(e.GetTransportState(), 2);
    EXPECT_EQ(e.IsStopped(), 1);
    EXPECT_EQ(e.GetDestination(), CString("NO CONDITION"));
    // Platform k stands at p = chain - k * 2.75, wrapped into 0 to 11 and measured from the foot
    // of the rising side. Up to 4.35 it rises, up to 5.5 it is on the top run, up to 9.85 it
    // sinks, and the rest is the bottom run. Chain 0 with platform 1 gives p = 8.25, which is 2.75
    // below the top on the falling side: 4.35 - 2.75 = 1.6.
    struct Case {
        float chain;
        int platform;
        float height, z;
    } cases[] = {
        {0.0f, 0, 0.0f, -0.575f},  {0.0f, 1, 1.6f, 0.575f},    // rising side and falling side
        {4.85f, 0, 4.35f, -0.075f},                             // on the top run
        {10.5f, 0, 0.0f, -0.075f},                              // on the bottom run
        {2.0f, 3, 4.35f, -0.175f},                              // p = 4.75 on the top run
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chain);
        e.SetChainPosition(c.chain);
        float h = -1.0f, z = -1.0f;
        e.PlatformPlace(c.platform, &h, &z);
        EXPECT_NEAR(h, c.height, 1e-5f);
        EXPECT_NEAR(z, c.z, 1e-5f);
    }

    EXPECT_EQ(e.GetFloorCount(), 2);
    // Floors stand at multiples of the mark space inside the 4.5 frame: 0 and 3 make two floors,
    // while 0, 2 and 4 make three.
    e.SetMarkSpace(2.0f);
    e.ApplyProperties();
    EXPECT_EQ(e.GetFloorCount(), 3);
    // An apply that leaves the frame and the mark space as they were keeps the count.
    e.SetFloorCount(2);
    e.SetVerticalSpeed(0.9f);
    e.ApplyProperties();
    EXPECT_EQ(e.GetFloorCount(), 2);
    e.SetCraneHeight(30.0f);
    e.ApplyProperties();
    EXPECT_EQ(e.GetFloorCount(), 10);  // at most 10
}

TEST_F(Elevator3Test, SectionsAreAdoptedRowByRowAndReFiledByTheirHeight) {
    CGLElevator3* e = AddElevator();
    const float dz = 1.7875f;
    // A row is floor * 2 plus the side: 0 for the rising side at negative z, 1 for the falling
    // side at positive z. Adoption fills the rows in that order, so the third section lands in row
    // 2, on floor 1 at y = 3.0. Later tests rely on this when they take their second section for
    // the falling side of floor 0.
    struct Expect {
        int row;
        float y, z;
    } expected[] = {{0, 0.0f, -dz}, {1, 0.0f, dz}, {2, 3.0f, -dz}, {3, 3.0f, dz}};
    std::vector<CGLIOSection*> sections;
    for (int i = 0; i < 4; ++i) sections.push_back(AddSection(e, "IOSECTION_0000" + std::to_string(i + 2)));
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(e->GetSection(expected[i].row, 0), sections[size_t(i)]);
        EXPECT_EQ(sections[size_t(i)]->GetParent(), e);
        EXPECT_NEAR(sections[size_t(i)]->GetY(), expected[i].y, 1e-5f);
        EXPECT_NEAR(sections[size_t(i)]->GetZ(), expected[i].z, 1e-5f);
        EXPECT_EQ(sections[size_t(i)]->IsDrawable(), 0);
    }
    EXPECT_EQ(e->GetRisingSideCount(), 2);
    EXPECT_EQ(e->GetFallingSideCount(), 2);

    // A fifth is refused, and the command removes the section it made.
    const int before = doc.GetModelList().GetCount();
    // Two floors with two sides give four rows, all taken by now. The command still counts as
    // handled, so the unchanged model count is what shows the refusal.
    ASSERT_TRUE(RunCommand(e, 33116));
    EXPECT_EQ(doc.GetModelList().GetCount(), before);

    // Raised to 3.5 the first section belongs to floor 1 of its side, after the one at 3.0.
    Raise(sections[0], 3.5f);
    e->UpdateStep(kSubStep, FALSE, nullptr);
    EXPECT_EQ(e->GetSection(0, 0), nullptr);
    EXPECT_EQ(e->GetSection(2, 0), sections[2]);
    EXPECT_EQ(e->GetSection(2, 1), sections[0]);
    int owner = 0, kind = 0, row = 0, column = 0;
    double value = 0.0;
    ASSERT_TRUE(e->GetConnectionKind(sections[0], &owner, &kind, &row, &column, &value, nullptr));
    EXPECT_EQ(owner, 1);
    EXPECT_EQ(row, 2);
    EXPECT_EQ(column, 1);

    // Removed from the model, a section leaves the table.
    e->RemoveReference(sections[3]);
    EXPECT_EQ(e->GetSection(3, 0), nullptr);
    EXPECT_EQ(e->GetFallingSideCount(), 1);
}

TEST_F(Elevator3Test, APlatformStopsAtASectionWithALoadAndTakesItAfterTheProcessTime) {
    CGLElevator3* e = AddElevator();
    e->SetVerticalSpeed(0.5f);
    CGLIOSection* s = AddSection(e, "IOSECTION_00002");
    Raise(s, 1.0f);
    CGLPallet* pallet = Pallet("PALLET_00003", "");
    ASSERT_EQ(s->AcceptLoad(pallet), 1);
    e->SetChainPosition(0.96875f);

    std::vector<CGLIOSection*> sections{s};
    // The first step just switches the state from 2 to 1; the chain travels from the next step on.
    // The same lag shows after the hand-over, in steps 35 and 36.
    Step(e, sections);  // 1: no platform waits anywhere, the chain starts
    EXPECT_EQ(e->GetTransportState(), 1);
    EXPECT_FLOAT_EQ(e->GetChainPosition(), 0.96875f);
    Step(e, sections);  // 2: platform 0 reaches 1.0
    EXPECT_FLOAT_EQ(e->GetChainPosition(), 1.0f);
    EXPECT_EQ(e->GetTransportState(), 2);
    EXPECT_EQ(e->GetTransferPlatform(0, 0), 0);
    EXPECT_FLOAT_EQ(s->GetTimerElapsed(), 0.0f);
    Step(e, sections);  // 3: stopped, the section's process timer runs
    EXPECT_EQ(e->IsStopped(), 1);
    EXPECT_FLOAT_EQ(s->GetTimerElapsed(), kSubStep);
    // Steps 3 to 33 are 31 sub-steps, 31 * 0.0625 = 1.9375 s, and the platform is still empty
    // after them. Together with the check after step 34 this pins the hand-over to a single step,
    // so a timer or an update order that is off by one sub-step fails here.
    for (int i = 4; i <= 33; ++i) Step(e, sections);
    EXPECT_EQ(e->GetPlatformLoad(0), nullptr);
    Step(e, sections);  // 34: handed over
    EXPECT_EQ(e->GetPlatformLoad(0), pallet);
    EXPECT_EQ(pallet->GetParent(), e);
    EXPECT_EQ(e->GetCarriedLoadCount(), 1);
    EXPECT_EQ(e->GetTransferPlatform(0, 0), -1);
    Step(e, sections);  // 35: nothing assigned, moving again
    EXPECT_FLOAT_EQ(e->GetChainPosition(), 1.0f);
    Step(e, sections);  // 36
    EXPECT_FLOAT_EQ(e->GetChainPosition(), 1.03125f);
}

TEST_F(Elevator3Test, AnEmptyElevatorParksAtTheFirstSectionUntilAnotherGetsALoad) {
    CGLElevator3* e = AddElevator();
    CGLIOSection* low = AddSection(e, "IOSECTION_00002");
    CGLIOSection* high = AddSection(e, "IOSECTION_00003");  // falling side, floor 0
    Raise(low, 0.5f);
    Raise(high, 1.0f);
    std::vector<CGLIOSection*> sections{low, high};
    // The start position decides which section is reached first. Platform 0 at 0.3 has 0.2 to rise
    // to the low section. Platform 1 is at 0.3 - 2.75 + 11 = 8.55, height 1.3 on the falling side,
    // and has 0.3 to sink to the high one. Platform 0 therefore wins and parks.
    e->SetChainPosition(0.3f);
    for (int i = 0; i < 40; ++i) Step(e, sections, 0.1f);
    const float parked = e->GetChainPosition();
    EXPECT_EQ(e->GetTransportState(), 2);
    EXPECT_EQ(e->GetTransferPlatform(0, 0), 0);
    EXPECT_NEAR(parked, 0.5f, 0.071f);
    for (int i = 0; i < 20; ++i) Step(e, sections, 0.1f);
    EXPECT_FLOAT_EQ(e->GetChainPosition(), parked);

    // A load arrives at the other section: the parked platform lets the chain go to fetch it.
    CGLPallet* pallet = Pallet("PALLET_00004", "IOSECTION_00002");
    e->WakeUp();
    ASSERT_EQ(high->AcceptLoad(pallet), 1);
    Step(e, sections, 0.1f);
    EXPECT_EQ(e->GetTransferPlatform(0, 0), -1);
    for (int i = 0; i < 400 && !e->GetCarriedLoadCount(); ++i) Step(e, sections, 0.1f);
    ASSERT_EQ(e->GetCarriedLoadCount(), 1);

    // Carried round to the rising section its destination names and handed over there.
    for (int i = 0; i < 400 && !low->GetIOSectionMember(); ++i) Step(e, sections, 0.1f);
    EXPECT_EQ(low->GetIOSectionMember(), pallet);
    // The section holds the pallet from the start of the hand-over, before the elevator has
    // finished with it. These further steps let the hand-over run out, and then the carried count
    // is checked.
    for (int i = 0; i < 40; ++i) Step(e, sections, 0.1f);
    EXPECT_EQ(e->GetCarriedLoadCount(), 0);
}

TEST_F(Elevator3Test, ALoadTheSectionRefusesStaysOnItsPlatformForTheNextPass) {
    CGLElevator3* e = AddElevator();
    e->SetVerticalSpeed(0.5f);
    CGLIOSection* in = AddSection(e, "IOSECTION_00002");
    CGLIOSection* out = AddSection(e, "IOSECTION_00003");  // falling side, floor 0
    Raise(in, 1.0f);
    Raise(out, 2.0f);
    CGLPallet* pallet = Pallet("PALLET_00004", "IOSECTION_00003");
    ASSERT_EQ(in->AcceptLoad(pallet), 1);
    e->SetChainPosition(0.96875f);
    std::vector<CGLIOSection*> sections{in, out};
    for (int i = 0; i < 36; ++i) Step(e, sections);
    ASSERT_EQ(e->GetPlatformLoad(0), pallet);
    // Up to the stop at the out section, with the load still on its platform.
    int k = -1;
    // Row 1, column 0 is the out section, and -1 means that no platform is held there. Platform 0
    // has to climb from 1.03125 to 4.35, cross 1.15 and sink to 2.0: 6.81875 in all, or 219 steps
    // of 0.03125. The bound of 400 ends the loop if no stop comes.
    for (int i = 0; i < 400 && k < 0; ++i) {
        Step(e, sections);
        k = e->GetTransferPlatform(1, 0);
    }
    ASSERT_EQ(k, 0);
    ASSERT_EQ(e->GetPlatformLoad(0), pallet);
    // Another load fills the section just before the hand-over: it refuses the carried one.
    CGLPallet* other = Pallet("PALLET_00005", "");
    // The section fills up after the platform has been assigned and before the load changes hands.
    // A refusal at that point has to undo the whole assignment (platform, transfer load and
    // unloading mark), because the chain stands for as long as a platform is held at a section.
    ASSERT_EQ(out->AcceptOutgoingLoad(other), 1);
    e->UpdateStep(kSubStep, FALSE, nullptr);
    EXPECT_EQ(e->GetPlatformLoad(0), pallet);
    EXPECT_EQ(e->IsPlatformUnloading(0), 0);
    EXPECT_EQ(e->GetTransferLoad(1, 0), nullptr);
    EXPECT_EQ(e->GetTransferPlatform(1, 0), -1);
    EXPECT_EQ(e->GetCarriedLoadCount(), 1);
    EXPECT_EQ(out->GetIOSectionMember(), other);

    // Once the section is free again the load is handed over when its platform comes round.
    out->RemoveReference(other);
    // One round takes 11.0 / 0.03125 = 352 steps, so 2000 steps allow more than five. The out
    // section isn't stepped from here on and receives the load through the elevator's update.
    for (int i = 0; i < 2000 && out->GetIOSectionMember() != pallet; ++i) Step(e, {in});
    EXPECT_EQ(out->GetIOSectionMember(), pallet);
    for (int i = 0; i < 40; ++i) Step(e, {in});
    EXPECT_EQ(e->GetCarriedLoadCount(), 0);
    EXPECT_EQ(e->GetTransferLoad(1, 0), nullptr);
}

TEST_F(Elevator3Test, ResetEmptiesThePlatformsAndRemovingTheElevatorRemovesItsSections) {
    CGLElevator3* e = AddElevator();
    e->SetVerticalSpeed(0.5f);
    CGLIOSection* s = AddSection(e, "IOSECTION_00002");
    CGLIOSection* other = AddSection(e, "IOSECTION_00003");
    Raise(s, 1.0f);
    ASSERT_EQ(s->AcceptLoad(Pallet("PALLET_00004", "IOSECTION_00003")), 1);
    e->SetChainPosition(0.96875f);
    std::vector<CGLIOSection*> sections{s, other};
    // At this speed and start position the load is taken in step 34. After twenty steps the
    // platform is held and the section's timer has run, but the load hasn't moved, so Reset has a
    // half-finished stop to clear, both in the elevator and in the section.
    for (int i = 0; i < 20; ++i) Step(e, sections);
    ASSERT_EQ(e->GetTransferPlatform(0, 0), 0);
    ASSERT_GT(s->GetTimerElapsed(), 0.0f);
    ASSERT_EQ(e->Reset(), 1);
    EXPECT_EQ(e->GetTransferPlatform(0, 0), -1);
    EXPECT_EQ(e->GetTransportState(), 1);
    EXPECT_FLOAT_EQ(s->GetTimerElapsed(), 0.0f);

    e->SelectHeldObjects();
    EXPECT_TRUE(s->IsSelected());
    EXPECT_TRUE(other->IsSelected());
    doc.RemoveElement(e, FALSE);
    EXPECT_EQ(doc.FindElementByName("IOSECTION_00002"), nullptr);
    EXPECT_EQ(doc.FindElementByName("IOSECTION_00003"), nullptr);
}

TEST_F(Elevator3Test, TheRecordRoundTripsInTheMiddleOfAHandOverAndDamagedCountsAreRefused) {
    // The files it names without a folder are counted from the scratch folder, made current.
    std::filesystem::current_path(dir.path());
    CGLElevator3* e = AddElevator();
    e->SetVerticalSpeed(0.5f);
    CGLIOSection* s = AddSection(e, "IOSECTION_00002");
    CGLIOSection* out = AddSection(e, "IOSECTION_00003");
    Raise(s, 1.0f);
    Raise(out, 2.0f);
    ASSERT_EQ(s->AcceptLoad(Pallet("PALLET_00004", "IOSECTION_00003")), 1);
    e->SetChainPosition(0.96875f);
    std::vector<CGLIOSection*> sections{s, out};
    for (int i = 0; i < 36; ++i) Step(e, sections);
    ASSERT_EQ(e->GetCarriedLoadCount(), 1);
    // The loop ends on the first step in which the out section holds the pallet. The table then
    // has a load, a platform and a time in it, so the record is saved with all three filled; once
    // the hand-over is over, the transfer load is null again.
    for (int i = 0; i < 400 && !out->GetIOSectionMember(); ++i) Step(e, sections);
    ASSERT_TRUE(out->GetIOSectionMember());
    ASSERT_EQ(e->GetTransportState(), 2);  // the hand-over runs
    ASSERT_TRUE(doc.OnSaveDocument("handover.emu"));

    CKorvexDoc reread;
    ASSERT_TRUE(reread.OnOpenDocument("handover.emu"));
    auto* back = dynamic_cast<CGLElevator3*>(reread.FindElementByName("ELEVATOR_00001"));
    ASSERT_TRUE(back);
    CGLElement* section = reread.FindElementByName("IOSECTION_00003");
    int row = 0, column = 0, owner = 0, kind = 0;
    double value = 0.0;
    ASSERT_TRUE(back->GetConnectionKind(section, &owner, &kind, &row, &column, &value, nullptr));
    EXPECT_EQ(back->GetTransferLoad(row, column), reread.FindElementByName("PALLET_00004"));
    EXPECT_EQ(back->GetTransportState(), 2);
    ASSERT_TRUE(reread.OnSaveDocument("handover2.emu"));
    // Saved again after reading, the model is the same byte for byte.
    EXPECT_EQ(back->GetTransferPlatform(row, column), e->GetTransferPlatform(row, column));
    EXPECT_FLOAT_EQ(back->GetTransferTime(row, column), e->GetTransferTime(row, column));
    EXPECT_FLOAT_EQ(back->GetChainPosition(), e->GetChainPosition());
    ASSERT_TRUE(reread.OnSaveDocument("handover3.emu"));
    EXPECT_TRUE(FileBytes("handover2.emu") == FileBytes("handover3.emu"));
    reread.OnCloseDocument();

    // Counts beyond the tables are a damaged record.
    CGLElevator3 plain;
    CArchive good;
    plain.Serialize(good);
    const std::vector<char> bytes(good.GetBuffer().begin(), good.GetBuffer().end());
    // Naming the class in the call bypasses the override and writes the base part alone. Its
    // length is where the elevator's own fields begin, and measuring it keeps the offsets right if
    // the base part changes size.
    const size_t base = [] {
        CGLElevator3 element;
        CArchive ar;
        element.CGLElement::Serialize(ar);
        return ar.GetBuffer().size();
    }();
    // The version, 16 floats and the transport state come first, then the table with an int, a
    // float and a 2-byte object tag for each cell. A null object takes just those 2 bytes, so the
    // offsets hold for an elevator without sections and loads, as plain is.
    const size_t floors = base + 4 + 16 * 4 + 4 + size_t(CGLElevator3::kRows * CGLElevator3::kColumns) * (4 + 4 + 2);
    const size_t platforms = floors + 4 + 4 + 4 + 100 * 2 + 4 + 4 + 3 * 4;
    struct Damage {
        size_t at;
        int32_t value;
    } damages[] = {{floors, 11}, {platforms, 101}};
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.value);
        std::vector<char> damaged = bytes;
        int32_t check = 0;
        std::memcpy(&check, &damaged[d.at], 4);
        // Confirms that the offset really points at the count, 2 floors or 4 platforms by default,
        // before it is overwritten. Otherwise a shifted layout would damage another field and an
        // exception would say nothing about the counts.
        ASSERT_EQ(check, d.value == 11 ? 2 : 4);
        std::memcpy(&damaged[d.at], &d.value, 4);
        CArchive in(std::vector<uint8_t>(damaged.begin(), damaged.end()));
        CGLElevator3 broken;
        EXPECT_THROW(broken.Serialize(in), CArchiveException);
    }
}

TEST_F(Elevator3Test, OlderRecordsFileTheirSectionsAndTakeYFromTheBaseOffset) {
    CGLElevator3 plain;
    // Writes the start that versions 2 and 4 share. The chain position gets a value of its own, so
    // a reader that is off by one float finds 0.25 there and fails.
    auto header = [&](CArchive& ar, int version) {
        plain.CGLElement::Serialize(ar);
        ar << int32_t(version);
        for (int i = 0; i < 16; ++i) ar << (i == 8 ? 1.5f : 0.25f);  // the chain position at 1.5
        ar << int32_t(1);
    };
    // Version 4: the current table, no transfer loads; y from the base offset.
    {
        CArchive v4;
        header(v4, 4);
        for (int i = 0; i < CGLElevator3::kRows * CGLElevator3::kColumns; ++i) v4 << int32_t(0) << 0.0f << uint16_t(0);
        v4 << int32_t(2) << 3.0f << int32_t(0);
        for (int i = 0; i < 100; ++i) v4 << uint16_t(0);
        v4 << int32_t(0) << int32_t(0);
        // The second float, 0.8, is the base offset, and it comes back as y with its sign turned:
        // -0.8. The int 4 after the floats is the platform count.
        v4 << 1.3f << 0.8f << 0.1f << int32_t(4) << int32_t(0);
        v4 << 0.0f;
        for (int i = 0; i < 100; ++i) v4 << int32_t(0);
        for (int i = 0; i < 200; ++i) v4 << int32_t(-1);
        for (int i = 0; i < 200; ++i) v4 << uint16_t(0) << 0.0f;
        v4 << uint16_t(0);  // the extra object list
        CGLElevator3 e;
        CArchive in(v4.GetBuffer());
        e.Serialize(in);
        EXPECT_TRUE(in.IsAtEnd());
        EXPECT_FLOAT_EQ(e.GetY(), -0.8f);
        EXPECT_FLOAT_EQ(e.GetChainPosition(), 1.5f);
        EXPECT_EQ(e.GetTransportState(), 1);
    }
    // Version 2: 20 sections, each filed in column 0 of the row of its index, its timer cleared.
    {
        CGLIOSection first, second;
        second.SetTimerValue(5.0f);
        second.AdvanceTimer(1.5f);
        CArchive v2;
        header(v2, 2);
        // Index 19 is the falling side of floor 9, 9 * 2 + 1, the last row of the ten floors
        // written below. Null entries are written too, because the position in the list is what
        // gives a section its row.
        for (int i = 0; i < 20; ++i) v2.WriteObject(i == 0 ? &first : i == 19 ? &second : nullptr);
        v2 << int32_t(10) << 3.0f << int32_t(0);
        for (int i = 0; i < 100; ++i) v2 << uint16_t(0);
        v2 << int32_t(0) << int32_t(0);
        v2 << 1.3f << 0.8f << 0.1f << int32_t(4) << int32_t(0);
        v2 << uint16_t(0);
        CGLElevator3 e;
        CArchive in(v2.GetBuffer());
        e.Serialize(in);
        EXPECT_TRUE(in.IsAtEnd());
        EXPECT_EQ(e.GetFloorCount(), 10);
        CGLElement* a = e.GetSection(0, 0);
        CGLElement* b = e.GetSection(19, 0);
        ASSERT_TRUE(dynamic_cast<CGLIOSection*>(a));
        ASSERT_TRUE(dynamic_cast<CGLIOSection*>(b));
        EXPECT_EQ(e.GetSection(1, 0), nullptr);
        EXPECT_FLOAT_EQ(b->GetTimerElapsed(), 0.0f);
        EXPECT_FLOAT_EQ(e.GetY(), -0.8f);
        // The sections read from the archive belong to no document, so the test deletes them. The
        // elevator has to let go of them first: it is destroyed later, at the end of the block,
        // and would still hold pointers to deleted objects.
        e.RemoveReference(a);
        e.RemoveReference(b);
        delete a;
        delete b;
    }
}

TEST_F(Elevator3Test, DefaultsAreWrittenUnderElevator3AndTheFloorKeysAreNotRead) {
    {
        CGLElevator3 e;
        (void)e;
    }
    struct Key {
        const char* name;
        const char* text;
    } keys[] = {{"CraneHeight", "4.500000"},       {"CraneLength", "1.300000"}, {"CraneColumnDiameter", "0.150000"},
                {"PlatformCount", "4.000000"},     {"Color_1_Red", "178"},      {"Color_2_Red", "127"},
                {"Color_2_Blue", "25"},            {"CraneSpeed", "42.000000"}, {"HeightPer1Floor", "3.000000"},
                {"PalletVisible", "TRUE"}};
    for (const Key& k : keys)
        EXPECT_EQ(fw::ReadProfileString(SettingsFile(), "Elevator3", k.name, "<none>"), CString(k.text)) << k.name;
    // All three keys are changed to show the difference: CraneLength is taken up as the support
    // space of 2.0, which proves that the file is read, while the floor height and platform count
    // keep 3.0 and 4.
    fw::WriteProfileString(SettingsFile(), "Elevator3", "HeightPer1Floor", "7");
    fw::WriteProfileString(SettingsFile(), "Elevator3", "PlatformCount", "9");
    fw::WriteProfileString(SettingsFile(), "Elevator3", "CraneLength", "2");
    CGLElevator3 next;
    EXPECT_FLOAT_EQ(next.GetMarkSpace(), 3.0f);
    EXPECT_EQ(next.GetPlatformCount(), 4);
    EXPECT_FLOAT_EQ(next.GetSupportSpace(), 2.0f);
}

TEST_F(Elevator3Test, TheAddRowPlacesAnElevator3WithTheModelsFloorHeight) {
    doc.SetFloorCount(2);
    doc.SetFloorElevation(0, 0.0);
    doc.SetFloorElevation(1, 3.0);
    const AddDeviceRow* row = FindAddDeviceRow(33228);
    ASSERT_TRUE(row);
    EXPECT_TRUE(IsAddDeviceRowEnabled(*row));
    auto* e = dynamic_cast<CGLElevator3*>(PlaceThroughAddCommand(doc, 33228));
    ASSERT_TRUE(e);
    EXPECT_EQ(e->GetName(), FormatString("ELEVATOR_%05d", e->GetElementNumber()));
    EXPECT_FLOAT_EQ(e->GetMarkSpace(), 3.0f);
    ASSERT_TRUE(e->EditProperties());
    CGeneralDialog* sheet = e->GetPropertySheet();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->m_generalPage.m_strClass, CString("Elevator3"));
    EXPECT_TRUE(ui.MessageBoxes().empty());
    e->ApplyProperties();
    e->DestroyProperties();

    CPtrList flat{10};
    e->BuildParameterList(&flat);
    for (const char* name : {"Length", "Color1R", "Color3B", "VerticalSpeed", "PlatformLength", "CraneHeight",
                             "CraneColumnDiameter", "PalletsVisible", "NumOfFloors"})
        EXPECT_TRUE(FindParameter(&flat, name)) << name;
    EXPECT_FALSE(FindParameter(&flat, "Form"));
    DeleteParameterList(&flat);
    CPtrList grouped{10};
    e->BuildGroupedParameterList(&grouped);
    ASSERT_FALSE(grouped.IsEmpty());
    EXPECT_EQ(static_cast<CGLElementParamProperty*>(grouped.GetHead())->GetName(), CString("Dimention"));
    for (const char* name : {"Dimention-CraneBase", "Dimention-Platform", "Speed", "PalletsVisible"})
        EXPECT_TRUE(FindParameter(&grouped, name)) << name;
    CPtrList* platform = GetGroupMembers(FindParameter(&grouped, "Dimention-Platform"));
    ASSERT_TRUE(platform);
    EXPECT_TRUE(FindParameter(platform, "Count"));
    CPtrList* dimension = GetGroupMembers(FindParameter(&grouped, "Dimention"));
    ASSERT_TRUE(dimension);
    EXPECT_TRUE(FindParameter(dimension, "HeightPer1Floor"));
    DeleteParameterList(&grouped);

    CHeadlessContextMenuHost menus;
    // The host is a local object, so the previous one is put back before the first ASSERT, which
    // could leave the test early with a pointer to a dead host still set.
    ContextMenuHost* previous = SetContextMenuHost(&menus);
    e->GetContextMenu(nullptr, 0, 0);
    SetContextMenuHost(previous);
    ASSERT_EQ(menus.PopupMenus().size(), 1u);
    EXPECT_EQ(menus.PopupMenus()[0].ids.front(), 33116u);
}

class Elevator3DrawTest : public FrontViewTest {};

TEST_F(Elevator3DrawTest, TheRedFloorMarksStandAtThePostsOneFloorApart) {
    auto* e = new CGLElevator3;
    e->SetDeviceNameEx("ELEVATOR_00001", FALSE);
    e->SetDocument(&doc);
    doc.AddElement(e, TRUE);
    // Green and blue leave red to the floor marks. The default frame colour has a red part of 178,
    // well above the threshold of 60 used below.
    e->SetColor1(0.0f, 0.8f, 0.0f);  // the frame
    e->SetColor2(0.0f, 0.0f, 0.8f);  // the platforms
    view.m_fDistance = 70.0f;  // the whole frame in the picture
    view.Render(1);
    auto red = [](const std::array<int, 3>& c) { return c[0] > 60 && c[1] < 40 && c[2] < 40; };
    auto green = [](const std::array<int, 3>& c) { return c[1] > 60 && c[0] < 40; };
    // The samples lie at x = 0.625 and z = 0.575, with the marks at 0.075 + 0.13 = 0.205 and
    // 3.205. The points at 1.705 and 2.805 have to show the bare post, so a mark that is too tall
    // or wrongly spaced turns one of them red.
    const double x = (1.1 + 0.15) / 2.0, z = (1.3 - 0.15) / 2.0;
    const double base = 0.15 / 2.0 + 0.13;
    for (double sx : {-x, x}) {
        SCOPED_TRACE(sx);
        EXPECT_TRUE(red(ColourAt(sx, base, z))) << "floor 0";
        EXPECT_TRUE(red(ColourAt(sx, base + 3.0, z))) << "floor 1";
        EXPECT_TRUE(green(ColourAt(sx, base + 1.5, z))) << "the post between the marks";
        EXPECT_TRUE(green(ColourAt(sx, base + 2.6, z))) << "the post below floor 1";
    }
}

}  // namespace
