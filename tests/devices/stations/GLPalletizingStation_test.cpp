// The palletizing station: completion by count, marks, fullness, the finished flag and the
// time-out; the job request; the entry space; destinations; values; records; defaults; the sheet;
// the add-device row.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "common/FileBytes.h"
#include "common/ParameterNames.h"
#include "core/ElementContextMenus.h"
#include "core/ParameterList.h"
#include "core/MessageValue.h"
#include "core/ProfileDefaults.h"
#include "devices/conveyors/sections/GLInputSection.h"
#include "devices/conveyors/sections/InOutSectionTestSupport.h"
#include "devices/loads/boxes/GLBoxOfCarton.h"
#include "devices/stations/StationRecordSupport.h"
#include "devices/stations/GLPalletizingStation.h"
#include "fw/Archive.h"
#include "fw/ui/CommandTable.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"
#include "logic/jobs/GLJobManager.h"
#include "propsheet/GeneralDialog.h"

namespace {

// A next device with room that keeps what it takes.
class Taker : public CGLElement {
public:
    bool IsSteppable() override { return false; }
    // A constant 5.0, whatever has been taken before, so a station in front of it is never held up
    // for lack of room.
    float GetEntrySpace(CGLElement*, CGLElement*) override { return 5.0f; }
    // Takes over the parent of the load and keeps the order of arrival, which the tests use to see
    // which pallet left first.
    BOOL AcceptLoad(CGLElement* load) override {
        load->SetParent(this);
        taken.push_back(load);
        return 1;
    }
    std::vector<CGLElement*> taken;
};

// Cases do not come from a real feeder here. The tests attach an input section, bring a pallet to
// it and report each case through the station's status call, so the moment of every placement is
// under the test's control.
class PalletizingTest : public InOutSectionFixture {
protected:
    void SetUp() override {
        InOutSectionFixture::SetUp();
        station = Add(new CGLPalletizingStation, "PALLETIZING_STATION_00001");
        manager = Add(new CGLJobManager, "JM");
        station->AddControlLink1("JobRequestConnect1", manager);
    }
    CGLInputSection* AttachInput(float x) {
        input = Add(new CGLInputSection(x, 0.0f, 0.0f, "", 0, &doc, station), "INPUT_00002");
        input->SetPosition(x, 0.0f, 0.0f);
        // EXPECT is used because the gtest ASSERT macros return without a value and cannot stand
        // in a helper that returns one.
        EXPECT_EQ(station->AddInputSection(input), 1);
        return input;
    }
    // A pallet that has run onto the station and stands at the input section.
    CGLPallet* WaitingPallet(const char* name = "P1") {
        auto* pallet = NewLoad<CGLPallet>(name, 1.2f, 1.0f, 0.15f);
        EXPECT_TRUE(station->AcceptLoad(pallet));
        // Steps until the station itself stops the pallet. The bound of 100 sub-steps, 6.25 s,
        // makes a pallet that never stops fail at the next line.
        for (int i = 0; i < 100 && !pallet->IsStopped(); ++i) Step();
        EXPECT_TRUE(pallet->IsStopped());
        return pallet;
    }
    // Cartons carry the batch-end mark.
    CGLBoxOfCarton* Case(int i) { return NewLoad<CGLBoxOfCarton>(FormatString("CASE_%d", i).c_str(), 0.3f, 0.3f, 0.2f); }
    // Reports a case as if the input section had delivered it. The station answers 1 when it puts
    // the case on the pallet and 0 when it refuses it.
    int Hand(CGLElement* c) { return station->NotifyStatusChanged(c, input); }
    void Step(int n = 1, float dt = 0.0625f) {
        for (int i = 0; i < n; ++i) station->UpdateStep(dt, FALSE, nullptr);
    }

    CGLPalletizingStation* station = nullptr;
    CGLJobManager* manager = nullptr;
    CGLInputSection* input = nullptr;
};

}  // namespace

TEST_F(PalletizingTest, DefaultsEntrySpaceAndValues) {
    EXPECT_FLOAT_EQ(station->GetLength(), 2.0f);
    EXPECT_FLOAT_EQ(station->GetWidth(), 1.2f);
    EXPECT_EQ(station->GetPalletizeCount(), 5);
    EXPECT_EQ(station->GetLastGoodsMode(), 1);
    EXPECT_FLOAT_EQ(station->GetEntrySpace(nullptr, nullptr), 2.0f);
    // Without a section: the rear end of the last pallet.
    auto* first = NewLoad<CGLPallet>("A", 0.6f, 0.5f, 0.1f);
    ASSERT_TRUE(station->AcceptLoad(first));
    first->SetX(1.5f);
    // The position is the pallet's centre, so its rear end is at 1.5 - 0.6 / 2 = 1.2, and that is
    // the room left behind it.
    EXPECT_FLOAT_EQ(station->GetEntrySpace(nullptr, nullptr), 1.2f);
    // With a section and a pallet: none.
    AttachInput(1.0f);
    // The same pallet at the same place now gives 0: a station with an input section calls for no
    // second pallet while it has one.
    EXPECT_FLOAT_EQ(station->GetEntrySpace(nullptr, nullptr), 0.0f);

    station->SetPalletizeCount(4);
    CMessageValue value;
    ASSERT_EQ(station->GetValueByName("PalletizeCount", value), 1);
    EXPECT_EQ(value.GetTypeName(), "INTEGER");
    EXPECT_EQ(value.GetInt(), 4);
    ASSERT_EQ(station->GetValueByName("ChildCount", value), 1);
    EXPECT_EQ(value.GetTypeName(), "FLOAT");
    EXPECT_FLOAT_EQ(float(value.GetFloat()), 1.0f);
    // An unknown name answers 0, so callers have to check the result before they use the value.
    EXPECT_EQ(station->GetValueByName("Nothing", value), 0);
    int count = 0;
    EXPECT_EQ(station->GetReadValueSchema(&count), "Speed,FLOAT,EntrySpace,FLOAT,Power,BOOL,ChildCount,INTEGER");
    // The count is the number of values, not of items in the text: eight items are four pairs of
    // name and type.
    EXPECT_EQ(count, 4);
    EXPECT_EQ(station->GetWriteValueSchema(&count), "Speed,FLOAT,Power,BOOL");
    EXPECT_EQ(count, 2);
}

// Count 4, one case per call; which case completes the pallet and what the pallet carries then.
TEST_F(PalletizingTest, CompletionByCountAndMarks) {
    struct Row {
        const char* what;
        int mode, batchAt, palletEndAt;  // case number with the mark, 0 none
        int completesAt;
        int palletBatchMark;
    };
    const Row rows[] = {
        {"no marks", 1, 0, 0, 4, 0},     {"batch end, mode 1", 1, 2, 0, 2, 0}, {"batch end, mode 2", 2, 2, 0, 2, 1},
        {"batch end, mode 0", 0, 2, 0, 4, 0}, {"pallet end", 1, 0, 2, 2, 0},
    };
    int n = 0;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // Each row gets a station of its own, because the released pallet of the row before has no
        // next device and never leaves. The manager is shared, so requests are compared with the
        // count at the start of the row.
        station = Add(new CGLPalletizingStation, FormatString("PS_%d", ++n).c_str());
        station->AddControlLink1("JobRequestConnect1", manager);
        AttachInput(1.0f);
        station->SetPalletizeCount(4);
        // The mode decides what the batch-end mark does: 0 ignores it, 1 completes the pallet, and
        // 2 completes it and passes the mark on to the pallet. The pallet-end mark is a separate
        // path.
        station->SetLastGoodsMode(r.mode);
        CGLPallet* pallet = WaitingPallet(FormatString("PAL_%d", n).c_str());
        const int requests = manager->m_listJobRequests.GetCount();
        int completedAt = 0;
        std::vector<CGLBoxOfCarton*> cases;
        for (int i = 1; i <= 4 && !completedAt; ++i) {
            CGLBoxOfCarton* c = Case(n * 10 + i);
            // Cases are numbered from 1, so a 0 in the row marks none of them.
            c->SetBatchLast(i == r.batchAt);
            c->SetPickState(i == r.palletEndAt);
            ASSERT_EQ(Hand(c), 1) << i;
            cases.push_back(c);
            // The pallet is released within the call that hands over the completing case, so no
            // step is needed to see which case it was.
            if (!pallet->IsStopped()) completedAt = i;
        }
        EXPECT_EQ(completedAt, r.completesAt);
        EXPECT_EQ(pallet->GetLoadCount(), r.completesAt);
        EXPECT_EQ(pallet->IsBatchLast(), r.palletBatchMark);
        // The count is back at 0 as soon as the pallet is complete, or the next pallet would be
        // completed too early.
        EXPECT_EQ(station->GetPlacedCount(), 0);
        EXPECT_EQ(cases.back()->IsBatchLast(), 0) << "the completing case's marks are cleared";
        EXPECT_EQ(cases.back()->GetPickState(), 0);
        EXPECT_EQ(manager->m_listJobRequests.GetCount(), requests + 1) << "one job request";
        EXPECT_EQ(Hand(Case(n * 10 + 9)), 1) << "a released pallet still takes cases while it stands alone";
        // Without a next device the released pallet runs to the end and stays there.
        Step(80);
        EXPECT_FLOAT_EQ(pallet->GetX(), 2.0f);
        EXPECT_EQ(station->GetChildList()->GetCount(), 1);
    }
}

TEST_F(PalletizingTest, CountZeroCompletesWhenThePalletIsFull) {
    AttachInput(1.0f);
    station->SetPalletizeCount(0);
    CGLPallet* pallet = WaitingPallet();
    pallet->SetLimited(1);
    int i = 0;
    bool fullBefore = false;
    // The pallet decides how many cases fit, so the loop runs until it is released. The bound of
    // 200 only ends the test if that never happens.
    while (pallet->IsStopped() && i < 200) {
        // Looks at the pallet before each case. If it was never full here but is full after the
        // loop, it was the last case that filled and released it.
        fullBefore = fullBefore || pallet->IsOverLimit();
        ASSERT_EQ(Hand(Case(++i)), 1);
    }
    ASSERT_LT(i, 200) << "the pallet never became full";
    EXPECT_FALSE(fullBefore);
    EXPECT_TRUE(pallet->IsOverLimit()) << "completed by the case after which it was full";
    EXPECT_EQ(manager->m_listJobRequests.GetCount(), 1);
}

TEST_F(PalletizingTest, CountMinusOneWaitsForTheFinishedFlag) {
    AttachInput(1.0f);
    station->SetPalletizeCount(-1);
    // The time-out is switched on to show that a count of -1 overrules it: the 40 steps below are
    // 2.5 s against a limit of 1 s and nothing happens.
    station->SetTimeout(1, 1.0f);
    CGLPallet* pallet = WaitingPallet();
    ASSERT_EQ(Hand(Case(1)), 1);
    Step(40);
    EXPECT_TRUE(pallet->IsStopped()) << "neither the case nor the time-out completes it";
    pallet->SetPurpose(1);
    // The finished flag alone does not move the pallet. The station looks at it when the next case
    // arrives, so it is the second case that releases it.
    ASSERT_EQ(Hand(Case(2)), 1);
    EXPECT_FALSE(pallet->IsStopped());
    EXPECT_EQ(manager->m_listJobRequests.GetCount(), 1);
    station->SetPalletizeCount(7);
    EXPECT_EQ(station->GetPalletizeCount(), 7);
}

TEST_F(PalletizingTest, TimeoutCompletesInThe24thStepAfterTheLastCase) {
    AttachInput(1.0f);
    station->SetPalletizeCount(4);
    station->SetTimeout(1, 12.0f);
    CGLPallet* pallet = WaitingPallet();
    ASSERT_EQ(Hand(Case(1)), 1);
    // 23 steps of 0.5 s are 11.5 s, just short of the limit; the 24th reaches 12.0 s. Since 0.5 is
    // exact in binary, the sum has no rounding error that could shift the step.
    for (int i = 1; i <= 23; ++i) Step(1, 0.5f);
    EXPECT_TRUE(pallet->IsStopped());
    Step(1, 0.5f);
    EXPECT_FALSE(pallet->IsStopped());
    // The time-out clears the count in the same way as a normal completion, and it sends one job
    // request too.
    EXPECT_EQ(station->GetPlacedCount(), 0);
    EXPECT_EQ(manager->m_listJobRequests.GetCount(), 1);
}

// The waiting pallet deleted while the time-out runs: the time-out only stops.
TEST_F(PalletizingTest, TimeoutWithoutAPalletOnlyStops) {
    AttachInput(1.0f);
    station->SetPalletizeCount(4);
    station->SetTimeout(1, 1.0f);
    CGLPallet* pallet = WaitingPallet();
    ASSERT_EQ(Hand(Case(1)), 1);
    doc.RemoveElement(pallet, TRUE);
    // The removed pallet must also leave the station's own list, or the time-out would go on to
    // use a deleted element.
    EXPECT_EQ(station->GetChildList()->GetCount(), 0);
    // Four steps of 0.5 s are 2 s, beyond the limit of 1 s, so the time-out does run out here. It
    // must stop the timer and send no request for a pallet that is gone.
    Step(4, 0.5f);
    EXPECT_FALSE(station->GetTimeoutTimer().m_bRunning);
    EXPECT_EQ(manager->m_listJobRequests.GetCount(), 0);
}

TEST_F(PalletizingTest, CasesAreRefusedWhileTwoPalletsStandOnTheStation) {
    AttachInput(0.7f);
    // With a count of 1 any accepted case would complete a pallet at once, so a wrongly accepted
    // case could not go unnoticed.
    station->SetPalletizeCount(1);
    auto* taker = Add(new Taker, "TAKER");
    station->SetNextDevice(taker);
    auto* first = NewLoad<CGLPallet>("P1", 0.5f, 0.5f, 0.1f);
    auto* second = NewLoad<CGLPallet>("P2", 0.5f, 0.5f, 0.1f);
    ASSERT_TRUE(station->AcceptLoad(first));
    Step(40);
    ASSERT_TRUE(first->IsStopped());
    // AcceptLoad takes the second pallet although a first one waits at the section. Keeping
    // pallets apart is left to the entry space, which the caller is expected to ask for.
    ASSERT_TRUE(station->AcceptLoad(second));
    // With two pallets on the station a case is refused altogether and not placed on either one.
    // The refusal ends when the first pallet has left, as the last lines show.
    EXPECT_EQ(Hand(Case(1)), 0);
    EXPECT_EQ(first->GetLoadCount() + second->GetLoadCount(), 0);
    station->OnTimeout();  // the first is released and leaves
    Step(80);
    ASSERT_EQ(taker->taken.size(), 1u);
    EXPECT_EQ(taker->taken[0], first);
    EXPECT_TRUE(second->IsStopped());
    EXPECT_EQ(Hand(Case(2)), 1);
    EXPECT_EQ(second->GetLoadCount(), 1);
}

// A pallet sent to the input section gets its own destination back when it leaves; a second
// pallet that came on meanwhile keeps its own.
TEST_F(PalletizingTest, DestinationsAreGivenBackOnlyToRedirectedPallets) {
    AttachInput(0.5f);
    station->SetPalletizeCount(1);
    auto* taker = Add(new Taker, "TAKER");
    station->SetNextDevice(taker);
    auto* first = NewLoad<CGLPallet>("P1", 0.4f, 0.4f, 0.1f);
    first->SetDestination("D1");
    ASSERT_TRUE(station->AcceptLoad(first));
    // On entry the pallet's destination is replaced with the name of the input section, so that it
    // stops there, and the station keeps the real one, "D1", until the pallet leaves.
    EXPECT_EQ(first->GetDestination(), "INPUT_00002");
    EXPECT_EQ(station->GetSavedDestination(), "D1");
    Step(30);
    ASSERT_TRUE(first->IsStopped());
    // A second pallet put on while the first waits (the add-pallet command) is not redirected.
    auto* second = NewLoad<CGLPallet>("P2", 0.4f, 0.4f, 0.1f);
    second->SetDestination("D2");
    ASSERT_TRUE(station->AcceptLoad(second));
    // The station holds one saved destination. If the second pallet were redirected too, "D2"
    // would overwrite "D1" and the first pallet would leave with the wrong one.
    EXPECT_EQ(second->GetDestination(), "D2");
    station->OnTimeout();
    Step(100);
    // The first call released P1. This one releases P2, which by now has had time to move up.
    station->OnTimeout();
    Step(100);
    ASSERT_EQ(taker->taken.size(), 2u);
    EXPECT_EQ(taker->taken[0]->GetDestination(), "D1");
    EXPECT_EQ(taker->taken[1]->GetDestination(), "D2") << "never redirected: keeps its own";
}

// ---- Records, defaults, sheet, row ---------------------------------------------------------------


TEST_F(PalletizingTest, RecordRoundTripsAndOlderVersionsLoad) {
    station = Add(new CGLPalletizingStation, "PS_RECORD");  // without links to other elements
    station->SetPalletizeCount(3);
    station->SetLastGoodsMode(2);
    station->SetBeltKind(2);
    station->SetStationValue1(11);
    station->SetStationValue2(12);
    station->SetStationValue3(13);
    station->SetInputRotation(2);
    station->SetInputRotationAngle(90.0f);
    station->SetTimeout(1, 12.5f);
    const std::vector<uint8_t> bytes = StationRecordOf(*station, doc);
    {
        CGLPalletizingStation back;
        ReadStationRecord(back, bytes, doc);
        EXPECT_EQ(back.GetPalletizeCount(), 3);
        EXPECT_EQ(back.GetLastGoodsMode(), 2);
        EXPECT_EQ(back.GetBeltKind(), 2);
        EXPECT_EQ(back.GetStationValue1(), 11);
        EXPECT_EQ(back.GetStationValue2(), 12);
        EXPECT_EQ(back.GetStationValue3(), 13);
        EXPECT_FLOAT_EQ(back.GetInputRotationAngle(), 90.0f);
        EXPECT_EQ(back.GetTimeoutFlag(), 1);
        EXPECT_FLOAT_EQ(back.GetTimeout(), 12.5f);
        // Writing the loaded station again must give the same bytes, which also covers fields
        // without a check of their own, such as the input rotation code.
        EXPECT_EQ(StationRecordOf(back, doc), bytes);
    }
    // Version 3: the form code after the sections; no belt kind, no time-out, no last-goods mode.
    const size_t at = ElementRecordSize(*station, doc);
    // Confirms that the station's part starts right behind the element's part before offsets are
    // counted from it. If the current version changes, the test stops here instead of cutting up
    // the wrong bytes.
    ASSERT_EQ(bytes[at], 7);
    // version, speed, two null sections (2 bytes each), count, placed, rotation, angle, values 2 and 1
    const size_t v3End = at + 4 + 4 + 2 + 2 + 4 + 4 + 4 + 4 + 4 + 4;
    // Cuts the record after value 1, 36 bytes into the station's part, which drops the fields that
    // came with later versions.
    std::vector<uint8_t> v3(bytes.begin(), bytes.begin() + long(v3End));
    v3[at] = 3;
    // Before version 4 the form code follows the sections.
    const uint8_t form[4] = {2, 0, 0, 0};
    // 12 is the version, the speed and the two null sections: 4 + 4 + 2 + 2. The form code goes in
    // between the sections and the count.
    v3.insert(v3.begin() + long(at + 12), form, form + 4);
    CGLPalletizingStation old;
    size_t read = 0;
    ReadStationRecord(old, v3, doc, &read);
    // The reader must use up the record exactly. Reading too few bytes would leave the rest to be
    // taken for the next object, and too many would run past the end.
    EXPECT_EQ(read, v3.size());
    EXPECT_EQ(old.GetPalletizeCount(), 3);
    EXPECT_EQ(old.GetStationValue1(), 11);
    // The saved station had belt kind 2, last-goods mode 2 and a time-out. The old record carries
    // none of them, so 0, 1 and "off" are what the station has without them.
    EXPECT_EQ(old.GetBeltKind(), 0);
    EXPECT_EQ(old.GetTimeoutFlag(), 0);
    EXPECT_EQ(old.GetLastGoodsMode(), 1);
    EXPECT_EQ(old.GetForm(), 2);
}

TEST(PalletizingLegacyRecord, StationFieldsFirstThenTheElement) {
    CGLPalletizingStation station;
    station.SetDeviceNameEx("PALLETIZING_STATION_00001", FALSE);
    station.SetPalletizeCount(6);
    CArchive out;
    out.m_bVersionHeader = false;
    out.WriteObject(&station);
    std::vector<uint8_t> bytes = out.TakeBuffer();
    CArchive in(bytes);
    // Must match the setting used for writing, since the archive itself gives the reader no sign
    // of which layout it holds.
    in.m_bVersionHeader = false;
    // The archive creates the object and the caller owns it, hence the smart pointer.
    std::unique_ptr<CGLPalletizingStation> back(in.ReadObjectOf<CGLPalletizingStation>());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetPalletizeCount(), 6);
    EXPECT_EQ(back->GetName(), "PALLETIZING_STATION_00001");
    EXPECT_FLOAT_EQ(back->GetLength(), 2.0f);
}

TEST_F(PalletizingTest, SettingsFileDefaults) {
    const std::string path = scratch.file("Vemo.ini");
    const CString old = GetDefaultParametersPath();
    // The path is shared state, so the test writes to a scratch file and restores the old path at
    // the end.
    SetDefaultParametersPath(path.c_str());
    // The argument 1 writes the values. The palletize count goes under the key "DePalletCount",
    // and the belt kind is stored one higher, so kind 0 gives "Form_2=1".
    station->SyncDefaultParameters(1);
    const std::string text = ReadBytes(path);
    EXPECT_NE(text.find("[PalletizingStation]"), std::string::npos) << text;
    for (const char* line : {"Length=2.000000", "DePalletCount=5", "Color_1_Red=204", "Color_2_Red=178", "Form_1=1",
                             "Form_2=1", "Arrow=TRUE"})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
    SetDefaultParametersPath(old);
}

TEST_F(PalletizingTest, SheetAppliesRotationAndTimeout) {
    ASSERT_EQ(station->EditProperties(), 1);
    ASSERT_NE(station->GetPropertySheet(), nullptr);
    station->SetInputRotation(1);
    station->SetTimeout(1, 5.0f);
    // Applying turns the rotation code into an angle, 1 into -90 degrees, and hands the time-out
    // to the timer together with its limit.
    ASSERT_EQ(station->ApplyProperties(), 1);
    EXPECT_FLOAT_EQ(station->GetInputRotationAngle(), -90.0f);
    EXPECT_TRUE(station->GetTimeoutTimer().m_bHasLimit);
    EXPECT_FLOAT_EQ(station->GetTimeoutTimer().m_fLimit, 5.0f);
    station->DestroyProperties();
}

TEST(PalletizingPlacement, TheAddDeviceRowPlacesAStationThatTakesAnInputSectionAndAPallet) {
    CHeadlessUiHost ui;
    ui.SetKeyHeld(UiKey::Control, true);
    ScopedUiHost scoped(ui);
    FloorClickHost host;
    CKorvexDoc doc;
    doc.SetHost(&host);
    // The cast gives null if the command placed some other kind of element, and the assertion
    // below then ends the test before the pointer is used.
    auto* station = DynamicDownCast<CGLPalletizingStation>(PlaceThroughAddCommand(doc, 32851));
    ASSERT_NE(station, nullptr);
    EXPECT_EQ(station->GetName().Left(20), "PALLETIZING_STATION_");
    doc.ClearSelection();
    // The two commands that follow act on the selected element, so the station has to be the only
    // one selected.
    doc.SelectElement(station);
    CCommandTable commands;
    doc.AddDocumentCommands(commands);
    // The input section has to come before the pallet: the destination checked below is the name
    // of that section, which a pallet entering earlier could not be sent to.
    commands.Execute(32841);
    ASSERT_NE(station->GetInputSection(), nullptr);
    commands.Execute(32852);
    ASSERT_EQ(station->GetChildList()->GetCount(), 1);
    EXPECT_EQ(station->GetDestination(), station->GetInputSection()->GetName());
    doc.OnCloseDocument();
}

TEST(PalletizingLists, ParametersAndPopUp) {
    CGLPalletizingStation station;
    CPtrList list;
    station.BuildParameterList(&list);
    for (const char* name : {"Arrow", "Speed", "DePalletCount", "InputRotation", "InputRotationAngle"})
        EXPECT_NE(FindParameter(&list, name), nullptr) << name;
    // The names are copied before the list is deleted, so the loop below does not touch freed
    // parameters.
    const std::vector<std::string> names = ParameterNames(&list);
    for (const std::string& name : names) EXPECT_EQ(name.find("Color3"), std::string::npos) << name;
    DeleteParameterList(&list);
    const MenuItem popup = LoadElementPopup(CGLPalletizingStation::kPopup);
    std::vector<UINT> ids;
    for (const MenuItem& item : popup.items) ids.push_back(item.id);
    // Compares the whole list, so an entry that is added, dropped or moved in the pop-up fails the
    // test.
    EXPECT_EQ(ids, (std::vector<UINT>{32841, 32852, 32783, 33000, 32778, 32793, 32794, 32830, 32781, 32837, 32777}));
}

// The entry end at floor level, the entry end at the station's height and the exit end at its
// height, on a raised and turned station.
TEST_F(PalletizingTest, ReferencePointsOfTheEntryAndExitEnds) {
    // A place off the origin on all three axes, together with a turn, makes a point that ignores
    // the height or the rotation differ from the expected one.
    station->SetPosition(0.3f, 0.1f, -0.2f);
    station->SetYRotation(30.0f);
    const float H = station->GetHeight();
    // Row 0 is the entry end on the floor, row 1 the entry end at the station's height and row 2
    // the exit end at that height.
    float p[3][3];
    station->GetPosition(&p[0][0], &p[0][1], &p[0][2]);
    station->GetCenterPosition(&p[1][0], &p[1][1], &p[1][2]);
    station->GetExitPosition(&p[2][0], &p[2][1], &p[2][2]);
    EXPECT_NEAR(p[0][0], 0.3f, 1e-5);
    EXPECT_NEAR(p[0][1], 0.1f, 1e-5);
    EXPECT_NEAR(p[0][2], -0.2f, 1e-5);
    EXPECT_NEAR(p[1][0], 0.3f, 1e-5);
    EXPECT_NEAR(p[1][1], 0.1f + H, 1e-5);
    EXPECT_NEAR(p[1][2], -0.2f, 1e-5);
    EXPECT_NEAR(p[2][1], 0.1f + H, 1e-5);
    // Only the horizontal distance between the two ends is compared. It equals the station's
    // length at any angle, so the check does not depend on the direction of the turn.
    const float dx = p[2][0] - p[0][0], dz = p[2][2] - p[0][2];
    EXPECT_NEAR(std::sqrt(dx * dx + dz * dz), station->GetLength(), 1e-4);
}
