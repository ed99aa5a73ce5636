// The pallet stacking machine: stacking, unstacking and buffering with a next device, the fork's
// travel and speed, the sheet's corrections, settings-file defaults, records and the add-device row.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/FileBytes.h"
#include "common/ParameterNames.h"
#include "core/ElementContextMenus.h"
#include "core/ParameterList.h"
#include "core/ProfileDefaults.h"
#include "devices/conveyors/sections/InOutSectionTestSupport.h"
#include "devices/stations/StationRecordSupport.h"
#include "devices/stations/GLDanDumi.h"
#include "fw/Archive.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"

namespace {

// A next device that keeps what it takes while it has room.
class Taker : public CGLElement {
public:
    // The taker is a passive end point: tests call UpdateStep on the machine alone and read the
    // result from the members below.
    bool IsSteppable() override { return false; }
    // The same room is reported whoever asks and for whatever load, so a test opens or blocks the
    // way out with a single assignment.
    float GetEntrySpace(CGLElement*, CGLElement*) override { return room; }
    // A refused load is left untouched. An accepted one is reparented here and noted in order of
    // arrival, and room is not reduced, so one positive value admits any number of loads.
    BOOL AcceptLoad(CGLElement* load) override {
        if (room <= 0.0f) return 0;
        load->SetParent(this);
        taken.push_back(load);
        return 1;
    }
    float room = 5.0f;
    std::vector<CGLElement*> taken;
};

class DanDumiTest : public InOutSectionFixture {
protected:
    // The base fixture is set up first, then the machine and its next device are linked. The tests
    // that need a machine without an outlet clear the link again.
    void SetUp() override {
        InOutSectionFixture::SetUp();
        machine = Add(new CGLDanDumi, "DANDUMI_00001");
        next = Add(new Taker, "NEXT");
        machine->SetNextDevice(next);
        machine->SetSpeed(1.0f);
    }
    CGLPallet* Pallet(const char* name, float height = 0.15f) { return NewLoad<CGLPallet>(name, 0.8f, 0.8f, height); }
    // The default step is 1/16 s, which a float holds exactly, so 16 steps make one second:
    // Step(200) is 12.5 s and Step(600) is 37.5 s.
    void Step(int n = 1, float dt = 0.0625f) {
        for (int i = 0; i < n; ++i) machine->UpdateStep(dt, FALSE, nullptr);
    }
    // Offers the pallet until the machine takes it (at most 60 s).
    bool Feed(CGLElement* pallet) {
        // The space is asked for first and must cover half the pallet's length, 0.4 for the 0.8
        // pallets used here; AcceptLoad is called only then. Each failed try moves the machine on
        // one step, and 960 tries of 1/16 s give the 60 s.
        for (int i = 0; i < 960; ++i) {
            if (machine->GetEntrySpace(nullptr, pallet) >= pallet->GetLength() / 2.0f && machine->AcceptLoad(pallet))
                return true;
            Step();
        }
        return false;
    }

    CGLDanDumi* machine = nullptr;
    Taker* next = nullptr;
};

}  // namespace

TEST_F(DanDumiTest, StackingLetsACompleteStackLeaveAsOneLoad) {
    machine->SetStackCount(3);
    CGLPallet* pallets[3] = {Pallet("P1"), Pallet("P2"), Pallet("P3")};
    // Feed returns as soon as the pallet is accepted, so the check after the third pallet still
    // sees the machine before it has stepped with a full stack.
    for (CGLPallet* p : pallets) {
        ASSERT_TRUE(Feed(p)) << p->GetName();
        EXPECT_TRUE(next->taken.empty());
    }
    Step(200);
    ASSERT_EQ(next->taken.size(), 1u);
    CGLElement* stack = next->taken[0];
    EXPECT_EQ(stack, pallets[2]) << "the last pallet arrived is the bottom one";
    // The two earlier pallets travel as children of the bottom one, which is why the next device
    // receives one load and not three.
    EXPECT_EQ(stack->GetChildList()->GetCount(), 2);
    EXPECT_EQ(machine->GetPhase(), CGLDanDumi::kIdle);
    EXPECT_TRUE(machine->GetStackList().IsEmpty());
}

TEST_F(DanDumiTest, AStackWithoutANextDeviceStays) {
    machine->SetNextDevice(nullptr);
    // With a count of 1 the first pallet already completes the stack, so only the missing next
    // device can keep it here for the 12.5 s.
    machine->SetStackCount(1);
    CGLPallet* pallet = Pallet("P1");
    ASSERT_TRUE(machine->AcceptLoad(pallet));
    Step(200);
    // The pallet may stand in the load list or be the current load. Adding both places up to 1
    // shows that it is neither lost nor counted twice.
    EXPECT_EQ(machine->GetLoadCount() + (machine->GetLoad() ? 1 : 0), 1);
    EXPECT_EQ(pallet->GetParent(), machine);
}

TEST_F(DanDumiTest, UnstackingSendsTheCarrierFirstThenEachPallet) {
    machine->SetMode(CGLDanDumi::kUnstacking);
    CGLPallet* carrier = Pallet("CARRIER");
    CGLPallet* a = Pallet("A");
    CGLPallet* b = Pallet("B");
    // Both pallets are put on the carrier before the machine gets it, so it arrives as one load
    // with two children.
    ASSERT_TRUE(carrier->AcceptLoad(a));
    ASSERT_TRUE(carrier->AcceptLoad(b));
    ASSERT_TRUE(machine->AcceptLoad(carrier));
    Step(600);
    ASSERT_EQ(next->taken.size(), 3u);
    EXPECT_EQ(next->taken[0], carrier);
    // Each of the three must arrive bare. The order of A and B is left open; only the carrier's
    // first place is fixed.
    for (CGLElement* p : next->taken) EXPECT_EQ(p->GetChildList()->GetCount(), 0) << p->GetName();
    EXPECT_EQ(machine->GetPhase(), CGLDanDumi::kIdle);
    EXPECT_EQ(machine->GetGrippedPallet(), nullptr);
}

TEST_F(DanDumiTest, BufferPassesPalletsWithoutLiftingWhileTheNextDeviceHasRoom) {
    machine->SetMode(CGLDanDumi::kBuffer);
    for (int i = 1; i <= 3; ++i) {
        CGLPallet* p = Pallet(FormatString("P%d", i).c_str());
        ASSERT_TRUE(Feed(p)) << i;
        // 3.75 s per pallet. The stack list is checked after each one, because a pallet that was
        // lifted and released again would also reach the next device in the end.
        Step(60);
        EXPECT_TRUE(machine->GetStackList().IsEmpty());
        EXPECT_FLOAT_EQ(machine->GetForkHeight(), 0.1f) << "the fork stays up";
    }
    Step(60);
    EXPECT_EQ(next->taken.size(), 3u);
}

TEST_F(DanDumiTest, BufferStacksWhileTheNextDeviceIsBlockedAndReleasesOneAtATime) {
    machine->SetMode(CGLDanDumi::kBuffer);
    machine->SetStackCount(3);
    // A room of 0 makes the taker refuse, so the machine has to keep what it receives until the
    // room is restored below.
    next->room = 0.0f;
    CGLPallet* first = Pallet("P1");
    CGLPallet* second = Pallet("P2");
    ASSERT_TRUE(Feed(first));
    // 160 steps are 10 s.
    Step(160);  // beyond the decision time
    ASSERT_TRUE(Feed(second));
    Step(160);
    EXPECT_TRUE(next->taken.empty());
    next->room = 5.0f;
    Step(600);
    ASSERT_EQ(next->taken.size(), 2u);
    // Two arrivals without children show that the buffered pallets were separated again; a stack
    // sent as a whole would be one arrival with a child.
    for (CGLElement* p : next->taken) EXPECT_EQ(p->GetChildList()->GetCount(), 0);
}

TEST_F(DanDumiTest, ForkTravelAndSpeedFollowThePalletHeight) {
    machine->SetStackCount(3);
    machine->SetForkMoveTime(1.5f);
    ASSERT_TRUE(machine->AcceptLoad(Pallet("P1", 0.15f)));
    // The number of steps until the fork starts is not fixed here, so the loop waits for the
    // phase, at most 12.5 s, and the assertion after it tells a timeout from a real start.
    for (int i = 0; i < 200 && machine->GetPhase() != CGLDanDumi::kRising; ++i) Step();
    ASSERT_EQ(machine->GetPhase(), CGLDanDumi::kRising);
    const float before = machine->GetForkHeight();
    // One long step of 0.5 s stays inside the move time of 1.5 s, so the fork is still under way
    // when it is measured.
    Step(1, 0.5f);
    // The travel is 0.07 of the pallet height: 0.15 * 0.07 = 0.0105. Spread over 1.5 s this gives
    // 0.007 per second, so the half second lifts the fork by 0.0035.
    EXPECT_NEAR(machine->GetForkTravel(), 0.0105f, 1e-6f);
    EXPECT_NEAR(machine->GetForkHeight() - before, 0.007f * 0.5f, 1e-6f);

    // A move time of zero or less moves the fork to its end in one step.
    CGLDanDumi other;
    other.SetForkMoveTime(0.0f);
    other.SetStackCount(3);
    ASSERT_TRUE(other.AcceptLoad(Pallet("P2", 0.15f)));
    for (int i = 0; i < 200 && other.GetPhase() != CGLDanDumi::kRising; ++i) other.UpdateStep(0.0625f, FALSE, nullptr);
    ASSERT_EQ(other.GetPhase(), CGLDanDumi::kRising);
    other.UpdateStep(0.0625f, FALSE, nullptr);
    EXPECT_EQ(other.GetPhase(), CGLDanDumi::kUp);
    // The height after the single step equals the whole travel, so the rise began at 0 and did not
    // overshoot.
    EXPECT_NEAR(other.GetForkHeight(), 0.0105f, 1e-6f);
    // Both lists are emptied by hand before the local machine goes out of scope, because the
    // pallet was made by the fixture and not by this machine.
    other.GetChildList()->RemoveAll();
    other.GetStackList().RemoveAll();
}

TEST_F(DanDumiTest, SheetCorrectsCountAndDecisionTimeAndRestartsOnAModeChange) {
    ASSERT_EQ(machine->EditProperties(), 1);
    ASSERT_TRUE(machine->AcceptLoad(Pallet("P1")));
    EXPECT_EQ(machine->GetPhase(), CGLDanDumi::kEntered);
    // Neither value is usable: after the sheet is applied the count of 0 reads 1 and the time of
    // -2 reads 1.0.
    machine->SetStackCount(0);
    machine->SetDecisionTime(-2.0f);
    machine->DestroyProperties();
    ASSERT_EQ(machine->ApplyProperties(), 1);
    EXPECT_EQ(machine->GetStackCount(), 1);
    EXPECT_FLOAT_EQ(machine->GetDecisionTime(), 1.0f);
    EXPECT_EQ(machine->GetPhase(), CGLDanDumi::kEntered) << "same mode: the cycle goes on";
    // SetMode drops the running cycle by itself, without another apply. The decision timer then
    // carries the corrected limit of 1.0, not the -2 entered before.
    machine->SetMode(CGLDanDumi::kBuffer);
    EXPECT_EQ(machine->GetPhase(), CGLDanDumi::kIdle);
    EXPECT_TRUE(machine->GetDecisionTimer().m_bHasLimit);
    EXPECT_FLOAT_EQ(machine->GetDecisionTimer().m_fLimit, 1.0f);
}

TEST_F(DanDumiTest, SettingsFileDefaults) {
    const std::string path = scratch.file("Vemo.ini");
    // The path is shared by the whole program, so the old one is kept and put back at the end;
    // otherwise later tests would use this scratch file.
    const CString old = GetDefaultParametersPath();
    SetDefaultParametersPath(path.c_str());
    CGLDanDumi fresh;
    // The argument 1 writes the machine's values to the file, so the text read next holds what a
    // new machine starts with.
    fresh.SyncDefaultParameters(1);
    const std::string text = ReadBytes(path);
    EXPECT_NE(text.find("[DanDumi]"), std::string::npos) << text;
    for (const char* line : {"MoveSpeed=3.000000", "SideBarHeight=1.500000", "Color_3_Red=178", "Length=1.000000",
                             "Form_2=1", "Arrow=TRUE", "Speed=60.000000"})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
    SetDefaultParametersPath(old);
}


TEST_F(DanDumiTest, RecordRoundTripsAndOlderVersionsLoad) {
    machine->SetNextDevice(nullptr);  // the taker is no class of the model
    machine->SetStackCount(4);
    machine->SetSideBarLength(0.7f);
    machine->SetBeltKind(2);
    machine->SetDecisionTime(5.0f);
    machine->SetMode(CGLDanDumi::kBuffer);
    const std::vector<uint8_t> bytes = StationRecordOf(*machine, doc);
    {
        CGLDanDumi back;
        ReadStationRecord(back, bytes, doc);
        EXPECT_EQ(back.GetStackCount(), 4);
        EXPECT_FLOAT_EQ(back.GetSideBarLength(), 0.7f);
        EXPECT_EQ(back.GetBeltKind(), 2);
        EXPECT_EQ(back.GetMode(), CGLDanDumi::kBuffer);
        EXPECT_FLOAT_EQ(back.GetDecisionTime(), 5.0f);
        // Writing the loaded machine again must give the same bytes, which also covers fields that
        // have no check of their own above.
        EXPECT_EQ(StationRecordOf(back, doc), bytes);
    }
    // Version 3: two spare ints after the decision timer and no fork state; a buffer with the
    // fork up then stands at 0.1.
    const size_t at = ElementRecordSize(*machine, doc);
    // The machine's own part starts right after the base element's record, and its first byte is
    // the low byte of the version, here 4.
    ASSERT_EQ(bytes[at], 4);
    const size_t timerEnd = bytes.size() - 12;  // up, down, height
    std::vector<uint8_t> v3(bytes.begin(), bytes.begin() + long(timerEnd));
    v3[at] = 3;
    // Eight bytes make the two little-endian ints 9 and 0.
    for (int i = 0; i < 8; ++i) v3.push_back(uint8_t(i == 0 ? 9 : 0));
    CGLDanDumi old;
    size_t read = 0;
    ReadStationRecord(old, v3, doc, &read);
    // The byte count matters because a reader that skipped the spare ints would still return
    // correct values here but leave whatever follows in an archive misaligned.
    EXPECT_EQ(read, v3.size()) << "the two spare ints are read";
    EXPECT_EQ(old.GetStackCount(), 4);
    EXPECT_FLOAT_EQ(old.GetForkHeight(), 0.1f);
}

TEST(DanDumiPlacement, TheAddDeviceRowPlacesAMachine) {
    CHeadlessUiHost ui;
    ui.SetKeyHeld(UiKey::Control, true);
    ScopedUiHost scoped(ui);
    // The click host is declared before the document that points to it, so it is destroyed after
    // the document.
    FloorClickHost host;
    CKorvexDoc doc;
    doc.SetHost(&host);
    auto* machine = DynamicDownCast<CGLDanDumi>(PlaceThroughAddCommand(doc, 33721));
    ASSERT_NE(machine, nullptr);
    EXPECT_EQ(machine->GetName().Left(8), "DANDUMI_");
    EXPECT_FLOAT_EQ(machine->GetHeight(), 0.7f);
    doc.OnCloseDocument();
}

TEST(DanDumiLists, DeviceParametersAndPopUp) {
    CGLDanDumi machine;
    CPtrList list;
    machine.BuildGroupedParameterList(&list);
    const std::vector<std::string> names = ParameterNames(&list);
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.front(), "Dimention");
    // The shared group may appear once only, although the list is put together from several
    // groups.
    EXPECT_EQ(std::count(names.begin(), names.end(), "Dimention"), 1);
    EXPECT_EQ(std::count(names.begin(), names.end(), "BarCode"), 0);
    const auto form = std::find(names.begin(), names.end(), "Form");
    ASSERT_NE(form, names.end());
    ASSERT_NE(form + 1, names.end());
    // Form2 must follow Form directly, so the order of the rows is part of the check and not only
    // their presence.
    EXPECT_EQ(*(form + 1), "Form2");
    for (const char* name : {"SideBar", "Arrow", "ArmSpeed"}) EXPECT_NE(FindParameter(&list, name), nullptr) << name;
    EXPECT_EQ(ParameterNames(GetGroupMembers(FindParameter(&list, "SideBar"))),
              (std::vector<std::string>{"Length", "Height", "Width"}));
    // The entries are freed here, after the last lookup, since FindParameter returns pointers into
    // this list.
    DeleteParameterList(&list);
    const MenuItem popup = LoadElementPopup(CGLDanDumi::kPopup);
    ASSERT_FALSE(popup.items.empty());
    EXPECT_EQ(popup.items[0].text, CString("与下一个设备相连(&N)"));
}
