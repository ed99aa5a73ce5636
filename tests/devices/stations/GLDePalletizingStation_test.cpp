// The depalletizing station: a line from a pallet source, the counts and marks of the cases taken
// off, the worker mode, a next device without room, refused cases, device messages, the host's
// pattern operations and shipment-date parts, records and settings-file defaults.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/log/EventLog.h"
#include "core/log/LogOutputSettings.h"
#include "core/MessageValue.h"
#include "core/ProfileDefaults.h"
#include "devices/buffers/GLAutoWareHouseSIM.h"
#include "devices/conveyors/sections/GLOutputSection.h"
#include "devices/conveyors/GatewayTestSupport.h"
#include "devices/conveyors/sections/InOutSectionTestSupport.h"
#include "devices/loads/boxes/GLBoxOfCarton.h"
#include "devices/loads/pallets/GLPalletOfBara.h"
#include "devices/loads/sources/GLPalletSource.h"
#include "devices/loads/sinks/GLPartSink.h"
#include "devices/stations/DepalLogicDlg.h"
#include "devices/stations/GLDePalletizingStation.h"
#include "fw/ui/PropertySheet.h"
#include "propsheet/GeneralDialog.h"
#include "fw/Archive.h"
#include "fw/ProfileFile.h"
#include "fw/ui/CommandTable.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"
#include "common/FileBytes.h"

namespace {

// A next device with room or without that keeps what it takes.
class Receiver : public CGLElement {
public:
    // Neither of the test's drivers steps a receiver, so what it took and the room it shows change
    // only through AcceptLoad and the tests themselves.
    bool IsSteppable() override { return false; }
    // The answer is the same for whichever load asks, and loads already taken use up none of it.
    // Only a test that writes room makes the receiver full.
    float GetEntrySpace(CGLElement*, CGLElement*) override { return room; }
    BOOL AcceptLoad(CGLElement* load) override {
        // The same field decides here and in GetEntrySpace, so the receiver never shows room and
        // then refuses. The opposite case, room shown but load refused, needs RefusingOutput
        // further down.
        if (room <= 0.0f) return 0;
        // The load gets a new parent but is not entered in a child list of the receiver; the tests
        // look at the vector instead.
        load->SetParent(this);
        taken.push_back(load);
        return 1;
    }
    // At 5 m there is room for the 0.4 m pallets and 0.1 m cases used here. Setting it to 0 blocks
    // the line, and raising it again frees it.
    float room = 5.0f;
    // Kept in order of arrival, which the mark and barcode checks rely on when they index it. The
    // receiver does not delete these loads.
    std::vector<CGLElement*> taken;
};

// A station with a next device for the pallets and, once AttachOutput has run, an output section
// with a receiver for the cases. Pallets leaving the far end land in sink, and cases picked off
// them land in the receiver named cases.
class DePalletizingTest : public InOutSectionFixture {
protected:
    // The base set-up has to run first, since Add and the document it fills come from the base
    // fixture.
    void SetUp() override {
        InOutSectionFixture::SetUp();
        station = Add(new CGLDePalletizingStation, "DE_PALLETIZING_STATION_00001");
        sink = Add(new Receiver, "SINK_A");
        station->SetNextDevice(sink);
    }
    // An output section at x on the station, its loads going to a receiver.
    CGLOutputSection* AttachOutput(float x, float processTime) {
        // The constructor is given the station, but the tests still make the link with
        // AddOutputSection below. That call returns 1 only for the first section, so this helper
        // works once per station.
        section = Add(new CGLOutputSection(x, 0.0f, 0.0f, "OUTPUT_00002", 2, &doc, station), "OUTPUT_00002");
        section->SetProcessTime(processTime);
        cases = Add(new Receiver, "SINK_B");
        section->SetNextDevice(cases);
        EXPECT_EQ(station->AddOutputSection(section), 1);
        return section;
    }
    // Makes a pallet 0.4 m long with the given number of boxes, named after it: NewPallet("P", 3)
    // loads P_BOX_1 to P_BOX_3. With 0 boxes the pallet is empty. It is not on the station yet;
    // each test passes it to AcceptLoad itself.
    CGLPallet* NewPallet(const char* name, int boxes, float boxLength = 0.1f) {
        auto* pallet = NewLoad<CGLPallet>(name, 0.4f, 0.3f, 0.2f);
        for (int i = 0; i < boxes; ++i) {
            CGLBox* box = NewLoad(FormatString("%s_BOX_%d", name, i + 1).c_str(), boxLength, 0.1f, 0.1f);
            EXPECT_TRUE(pallet->AcceptLoad(box));
        }
        return pallet;
    }
    // Runs n steps of 1/16 s, a value a float holds exactly, so the time adds up without rounding.
    // At the default speed of 2 m/s a step is up to 0.125 m, and 40 steps are 2.5 s, more than the
    // 1 s needed to cross the 2 m station without a stop.
    void Step(int n = 1, float dt = 0.0625f) {
        for (int i = 0; i < n; ++i) {
            // The station goes first, so a case it hands over can pass through a section of
            // process time 0 in the same round and leave the section free for the next one.
            station->UpdateStep(dt, FALSE, nullptr);
            // Tests without an output section leave the pointer null, and the refusing-section
            // test keeps its section in a local variable and steps it by hand.
            if (section) section->UpdateStep(dt, FALSE, nullptr);
        }
    }

    CGLDePalletizingStation* station = nullptr;
    Receiver* sink = nullptr;
    // Null until AttachOutput or the table test sets it; Step relies on that.
    CGLOutputSection* section = nullptr;
    Receiver* cases = nullptr;
};

}  // namespace

TEST_F(DePalletizingTest, DefaultsAndEntrySpace) {
    EXPECT_FLOAT_EQ(station->GetLength(), 2.0f);
    EXPECT_FLOAT_EQ(station->GetWidth(), 1.2f);
    EXPECT_FLOAT_EQ(station->GetHeight(), 0.3f);
    EXPECT_EQ(station->GetDePalletCount(), 5);
    EXPECT_EQ(station->GetLastMarkMode(), 1);
    EXPECT_FLOAT_EQ(station->GetCurrentSpeed(), 2.0f);
    // An empty station offers its whole length of 2 m. Neither argument is needed for this answer.
    EXPECT_FLOAT_EQ(station->GetEntrySpace(nullptr, nullptr), 2.0f);
    AttachOutput(1.0f, 0.0f);
    EXPECT_EQ(station->AddOutputSection(Add(new CGLOutputSection, "OUTPUT_X")), 0) << "one output section only";
    // An empty 0.4 m pallet is enough to close the entry. It leaves most of the 2 m free, but with
    // an output section attached the station reports 0 instead of the remaining length.
    ASSERT_TRUE(station->AcceptLoad(NewPallet("P", 0)));
    EXPECT_FLOAT_EQ(station->GetEntrySpace(nullptr, nullptr), 0.0f) << "a load and a section: no room";
    // With a section attached, the station's destination is that section's name.
    EXPECT_EQ(station->GetDestination(), "OUTPUT_00002");
}

// Counts and marks with an output section of process time 0 whose next device has room.
TEST_F(DePalletizingTest, CountsAndLastMarks) {
    // One row: the station's count and mark mode, the pallet's own pick state and count (0 leaves
    // the pallet's count out), then how many cases must come off and which of them carries the
    // mark.
    struct Case {
        int count, mode, palletMark, fromPallet;
        int expectTaken, markedIndex;  // -1: none marked
        int caseMarkSetting = 0;       // the model's case-marking setting
    };
    // Of five cases, count 3 takes three, and mode 1 marks the third, index 2. Mode 2 marks it
    // only if the pallet's pick state is 1, and mode 0 marks none even then. Count 0 empties the
    // pallet, so the mark is on index 4. In the sixth row the pallet's own count of 4 replaces the
    // station's 9, which puts the mark on index 3.
    const Case table[] = {
        {3, 1, 0, 0, 3, 2},  {3, 2, 0, 0, 3, -1}, {3, 2, 1, 0, 3, 2},
        {3, 0, 1, 0, 3, -1}, {0, 1, 0, 0, 5, 4},  {9, 1, 0, 4, 4, 3},
        // The model's setting stops the fixed count's mark, never the mark of the last case of all.
        {3, 1, 0, 0, 3, -1, 1}, {0, 1, 0, 0, 5, 4, 1},
    };
    int line = 0;
    for (const Case& c : table) {
        SCOPED_TRACE(testing::Message() << "count " << c.count << " mode " << c.mode << " mark " << c.palletMark
                                         << " setting " << c.caseMarkSetting);
        // Written for each row, also when it is 0, so a setting cannot carry over from the row
        // before.
        doc.SetCaseMarkSetting(c.caseMarkSetting);
        // A fresh line of its own for each case.
        ++line;
        // The fixture's pointers are moved to the new line, so Step drives only this one. The
        // running number keeps the device names of the rows apart.
        station = Add(new CGLDePalletizingStation, FormatString("STATION_%d", line).c_str());
        sink = Add(new Receiver, FormatString("SINK_A_%d", line).c_str());
        station->SetNextDevice(sink);
        section = Add(new CGLOutputSection(1.0f, 0.0f, 0.0f, "", 0, &doc, station), FormatString("OUT_%d", line).c_str());
        // With no process time the section never holds a case back, so the station alone sets the
        // pace that the loop below checks.
        section->SetProcessTime(0.0f);
        cases = Add(new Receiver, FormatString("SINK_B_%d", line).c_str());
        section->SetNextDevice(cases);
        ASSERT_EQ(station->AddOutputSection(section), 1);
        station->SetDePalletCount(c.count);
        station->SetLastMarkMode(c.mode);
        // The pallet's own count is used only with this switch on, so rows without one turn it
        // off.
        station->SetCountFromPallet(c.fromPallet ? 1 : 0);
        CGLPallet* pallet = NewPallet(FormatString("P%d", line).c_str(), 5);
        // Pick state and count are put on the pallet before it is accepted, so they are there
        // whenever the station reads them.
        pallet->SetPickState(c.palletMark);
        if (c.fromPallet) pallet->SetDepalletizeCount(c.fromPallet);
        ASSERT_TRUE(station->AcceptLoad(pallet));
        size_t before = 0;
        // Stops as soon as the pallet reaches the sink. The bound of 200 steps, 12.5 s of model
        // time, turns a stuck pallet into a failed check below instead of an endless loop.
        for (int i = 0; i < 200 && sink->taken.empty(); ++i) {
            Step();
            // The number taken may grow by one at most in each round, even though the section
            // could pass cases on at once.
            EXPECT_LE(cases->taken.size(), before + 1) << "one case per step";
            before = cases->taken.size();
        }
        // An assertion that ends the test, because the next line reads element 0.
        ASSERT_EQ(sink->taken.size(), 1u);
        EXPECT_EQ(sink->taken[0], pallet);
        ASSERT_EQ(int(cases->taken.size()), c.expectTaken);
        // With a marked index of -1 no i matches, so every case must have pick state 0.
        for (int i = 0; i < c.expectTaken; ++i) EXPECT_EQ(cases->taken[i]->GetPickState(), i == c.markedIndex ? 1 : 0) << i;
        // The cases not picked travel on with the pallet: after count 3 two are left, after count
        // 0 none.
        EXPECT_EQ(pallet->GetLoadCount(), 5 - c.expectTaken);
        if (c.fromPallet) {
            EXPECT_EQ(station->GetDePalletCount(), c.fromPallet) << "kept for the next pallet";
        }
    }
}

TEST_F(DePalletizingTest, WorkerModeCallsOnceAndWaitsForTheFinishedFlag) {
    AttachOutput(1.0f, 0.0f);
    // A count of -1 selects the worker mode: the station stops the pallet and calls for a worker,
    // but takes no case off itself.
    station->SetDePalletCount(-1);
    CGLPallet* pallet = NewPallet("P", 3);
    ASSERT_TRUE(station->AcceptLoad(pallet));
    // 2.5 s would carry the pallet past the far end if it were not held, so the empty sink below
    // shows a real stop.
    Step(40);
    EXPECT_TRUE(pallet->IsStopped());
    EXPECT_EQ(station->GetWorkerCalled(), 1);
    EXPECT_TRUE(cases->taken.empty());
    EXPECT_TRUE(sink->taken.empty());
    // Purpose 1 on the pallet is the signal that the worker has finished. The station then lets
    // the pallet go.
    pallet->SetPurpose(1);
    Step(40);
    ASSERT_EQ(sink->taken.size(), 1u);
    // All three boxes are still there, since only the flag was set and nobody unloaded the pallet.
    EXPECT_EQ(pallet->GetLoadCount(), 3);
    // The call is taken back once the pallet has gone, ready for the next one.
    EXPECT_EQ(station->GetWorkerCalled(), 0);
}

TEST_F(DePalletizingTest, ANextDeviceWithoutRoomStopsThePalletAndThePicking) {
    // The section sits only 0.1 m before the end, beyond the point where a blocked pallet has to
    // wait.
    AttachOutput(1.9f, 0.0f);
    station->SetDePalletCount(2);
    sink->room = 0.0f;
    CGLPallet* pallet = NewPallet("P", 3);
    ASSERT_TRUE(station->AcceptLoad(pallet));
    Step(80);
    // 2.0 - 0.24 = 1.76, short of the section at 1.9. The pallet has not come to the picking
    // place, which is why no case has been taken.
    EXPECT_NEAR(pallet->GetX(), 2.0f - 0.24f, 1e-4f) << "held with its gap before the end";
    EXPECT_TRUE(cases->taken.empty());
    // Room alone restarts the line: the pallet moves up to the section, gives two cases and
    // leaves, with no further call from the test.
    sink->room = 5.0f;
    Step(80);
    EXPECT_EQ(cases->taken.size(), 2u);
    EXPECT_EQ(sink->taken.size(), 1u);
}

// An output section that shows room but takes nothing (a section whose own checks refuse).
class RefusingOutput : public CGLOutputSection {
public:
    using CGLOutputSection::CGLOutputSection;
    // Only AcceptLoad is overridden. The entry space still comes from the base class, so the
    // station sees room, picks a case and learns of the refusal when it hands it over.
    BOOL AcceptLoad(CGLElement* load) override { return refuse ? 0 : CGLOutputSection::AcceptLoad(load); }
    bool refuse = true;
};

TEST_F(DePalletizingTest, ACaseTheSectionRefusesGoesBackUncounted) {
    // Kept in a local variable, so the fixture's section stays null and Step would not move this
    // one. The loops below step both devices in the same order as Step does.
    auto* output = Add(new RefusingOutput(1.0f, 0.0f, 0.0f, "", 0, &doc, station), "OUTPUT_R");
    output->SetProcessTime(0.0f);
    cases = Add(new Receiver, "SINK_B");
    output->SetNextDevice(cases);
    ASSERT_EQ(station->AddOutputSection(output), 1);
    station->SetDePalletCount(2);
    CGLPallet* pallet = NewPallet("P", 2);
    ASSERT_TRUE(station->AcceptLoad(pallet));
    for (int i = 0; i < 40; ++i) {
        station->UpdateStep(0.0625f, FALSE, nullptr);
        output->UpdateStep(0.0625f, FALSE, nullptr);
    }
    // The pallet has to stay at the section while its case is refused. If it moved on, the cases
    // still due could not be picked.
    EXPECT_TRUE(pallet->IsStopped());
    // The counter moves only for cases the section took. Counting refused ones would let the
    // pallet go with cases still on it.
    EXPECT_EQ(station->GetDePalletCounter(), 0);
    EXPECT_EQ(pallet->GetLoadCount(), 2) << "the refused case is back on the pallet";
    EXPECT_TRUE(cases->taken.empty());
    output->refuse = false;
    // Ten steps are 0.625 s: enough for two cases at one per step, too short for the pallet to
    // reach the sink as well.
    for (int i = 0; i < 10; ++i) {
        station->UpdateStep(0.0625f, FALSE, nullptr);
        output->UpdateStep(0.0625f, FALSE, nullptr);
    }
    EXPECT_EQ(cases->taken.size(), 2u);
    EXPECT_EQ(sink->taken.size(), 0u) << "still on its way to the end";
}

// The count keeps its default of 5, but with no section to take them the cases stay on and the
// pallet passes without a stop.
TEST_F(DePalletizingTest, WithoutOutputSectionLoadsRunThrough) {
    CGLPallet* pallet = NewPallet("P", 2);
    ASSERT_TRUE(station->AcceptLoad(pallet));
    Step(60);
    ASSERT_EQ(sink->taken.size(), 1u);
    EXPECT_EQ(pallet->GetLoadCount(), 2);
}

TEST_F(DePalletizingTest, InputRotationTurnsArrivingLoads) {
    station->SetInputRotation(1);
    CGLPallet* pallet = NewPallet("P", 0);
    pallet->SetYRotation(-100.0f);
    ASSERT_TRUE(station->AcceptLoad(pallet));
    // Setting 1 works as a quarter turn back: -100 - 90 = -190, and adding 360 gives 170. Setting
    // 2 turns the other way; the record test below reads it back as 90 degrees.
    EXPECT_FLOAT_EQ(pallet->GetYRotation(), 170.0f);
    EXPECT_EQ(pallet->GetParent(), station);
}

// ---- Messages ------------------------------------------------------------------------------------

namespace {

// Builds a message as the host sends it. Answers go to the gateway named here and carry the sender
// as their destination. The caller passes ownership on by moving the pointer into ReceiveMessage.
std::unique_ptr<CMessage> GwMessage(const char* command) {
    auto m = std::make_unique<CMessage>();
    m->SetCommand(command);
    m->SetSender("HOST");
    m->SetGateway("GW");
    return m;
}

}  // namespace

// One long exchange whose steps build on each other: the gateway keeps all it receives, so each
// index and size below counts from the start of the test.
TEST_F(DePalletizingTest, DeviceMessages) {
    auto* gw = Add(new TestGateway, "GW");
    // The link's key is the gateway name that GwMessage writes. It has to be in place before the
    // first message that expects an answer.
    station->GetNamedLinks1().SetAt("GW", gw);

    auto get = GwMessage("GetValue");
    // The zeros only name the values asked for. The reply uses the station's own types: ChildCount
    // was sent as an integer and comes back as a float.
    get->SetInt("ChildCount", 0);
    get->SetInt("DePalletCount", 0);
    station->ReceiveMessage(std::move(get));
    ASSERT_EQ(gw->received.size(), 1u);
    EXPECT_EQ(gw->received[0]->GetCommand(), "Answer(GetValue)");
    EXPECT_EQ(gw->received[0]->GetValueObject("ChildCount")->GetTypeName(), "FLOAT");
    EXPECT_EQ(gw->received[0]->GetValueObject("DePalletCount")->GetTypeName(), "INTEGER");

    // Parameters are handled one by one: the speed is applied although Foo is unknown. The error
    // answer lists only what failed, so Speed is missing from it.
    auto set = GwMessage("SetValue");
    set->SetFloat("Speed", 1.5f);
    set->SetString("Foo", "1");
    station->ReceiveMessage(std::move(set));
    EXPECT_FLOAT_EQ(station->GetCurrentSpeed(), 1.5f);
    ASSERT_EQ(gw->received.size(), 2u);
    EXPECT_EQ(gw->received[1]->GetCommand(), "Answer(SetValue(ERROR))");
    EXPECT_EQ(gw->received[1]->GetDestination(), "HOST");
    EXPECT_EQ(gw->received[1]->GetString("Foo"), "UnknownParameter");
    EXPECT_EQ(gw->received[1]->GetValueObject("Speed"), nullptr);

    // With nothing to complain about there is no answer at all, and the gateway still has two
    // messages.
    auto quiet = GwMessage("SetValue");
    quiet->SetFloat("Speed", 1.0f);
    quiet->SetString("Power", "TRUE");
    station->ReceiveMessage(std::move(quiet));
    EXPECT_EQ(gw->received.size(), 2u);

    auto unknown = GwMessage("SetReportEvent");
    unknown->SetReportEventName("X");
    station->ReceiveMessage(std::move(unknown));
    ASSERT_EQ(gw->received.size(), 3u);
    EXPECT_EQ(gw->received[2]->GetCommand(), "Error(SetReportEvent)");
    EXPECT_EQ(gw->received[2]->GetString("ErrorInfo"), "Unknown Report Event");

    // The empty strings name the fields the host wants in each report. Subscribing is not
    // answered: the next message the gateway gets is the report itself.
    auto subscribe = GwMessage("SetReportEvent");
    subscribe->SetReportEventName("FinishDePalletizing");
    subscribe->SetString("PalletName", "");
    subscribe->SetString("DePalletCount", "");
    station->ReceiveMessage(std::move(subscribe));
    EXPECT_EQ(station->GetReportSubscriptions().GetCount(), 1);

    AttachOutput(1.0f, 0.0f);
    station->SetDePalletCount(2);
    CGLPallet* pallet = NewPallet("PAL", 3);
    ASSERT_TRUE(station->AcceptLoad(pallet));
    Step(60);
    ASSERT_EQ(sink->taken.size(), 1u);
    // Three messages before and one now: a single report for the finished pallet, although two
    // cases were taken.
    ASSERT_EQ(gw->received.size(), 4u);
    EXPECT_EQ(gw->received[3]->GetCommand(), "ReportEvent");
    EXPECT_EQ(gw->received[3]->GetString("PalletName"), "PAL");
    // The field was asked for with an empty string but is filled as an integer, the type that
    // GetValue gives too.
    EXPECT_EQ(gw->received[3]->GetValueObject("DePalletCount")->GetTypeName(), "INTEGER");
    EXPECT_EQ(gw->received[3]->GetValueObject("DePalletCount")->GetInt(), 2);

    // One message clears both subscription lists.
    station->ReceiveMessage(GwMessage("ResetMessage"));
    EXPECT_EQ(station->GetReportSubscriptions().GetCount(), 0);
    EXPECT_EQ(station->GetSecondSubscriptions().GetCount(), 0);
}

TEST_F(DePalletizingTest, AddBoxOnAFullStationLeavesNoBox) {
    // A 3.9 m pallet takes up more than the 2 m station, so there is no space left for the box
    // requested next.
    ASSERT_TRUE(station->AcceptLoad(NewLoad<CGLPallet>("BIG", 3.9f, 1.0f, 0.2f)));
    // Counted after the pallet is in, so any difference later comes from the box alone.
    const int before = doc.GetModelList().GetCount();
    auto add = GwMessage("AddBox");
    add->SetFloat("BoxLength", 3.9f);
    station->ReceiveMessage(std::move(add));
    Tick(0.25f);
    // Looks at the whole model, not just the station: a box that was created and then refused must
    // not stay behind without a parent.
    EXPECT_EQ(doc.GetModelList().GetCount(), before);
    EXPECT_EQ(station->GetChildList()->GetCount(), 1);
}

// ---- Host operations ----------------------------------------------------------------------------

TEST_F(DePalletizingTest, ShipmentDatePartsAndPatternErrors) {
    CLogOutputSettings settings;
    doc.SetLogSettings(&settings);
    doc.GetLogFiles().Open("", "depal", FALSE);
    std::vector<std::string> lines;
    CEventLog* log = doc.GetLogFiles().GetEventLog();
    ASSERT_NE(log, nullptr);
    // The listener fills a local vector through a reference. Lines pile up there, so a check for
    // text that was logged before needs a clear first.
    log->SetLineListener([&lines](const CString& line) { lines.push_back(line.str()); });
    // Searches for part of a line, so whatever else the log writes around the text does not
    // matter.
    auto logged = [&lines](const std::string& text) {
        for (const std::string& l : lines)
            if (l.find(text) != std::string::npos) return true;
        return false;
    };

    // The first part starts at index 7. Of the nine characters only "7X" is left from there, and
    // nothing for the second part. Short input gives short or empty results and a log line.
    EXPECT_EQ(station->GetShipmentDatePart1("20240517X"), "7X");
    EXPECT_EQ(station->GetShipmentDatePart2("20240517X"), "");
    EXPECT_TRUE(logged(" ERROR! Data Size at Get Date From Syukka Information. "));

    auto* bara = NewLoad<CGLPalletOfBara>("BARA_1", 0.4f, 0.3f, 0.2f);
    // The barcode is what the station compares with a pattern's key; the patterns below use the
    // same PB1.
    bara->SetBarcode("PB1");
    // No pattern has been added yet, so nothing matches: the result is 0 and the log names the
    // pallet.
    EXPECT_EQ(station->SelectPattern(bara), 0);
    EXPECT_TRUE(logged(" ERROR PalletID PB1 BARA_1 arrived at here. But not Picking."));

    auto* zero = new CPickingPattern;
    zero->m_strKey = "PB1";
    auto* line = new CPatternLine;
    line->m_strQuantity = "0";
    zero->m_Lines.AddTail(line);
    station->AddPickingPattern(zero);
    // The same text was logged a moment ago, so without the clear the check below would find the
    // old line.
    lines.clear();
    EXPECT_EQ(station->SelectPattern(bara), 0);
    EXPECT_TRUE(logged(" ERROR PalletID PB1 BARA_1 arrived at here. But not Picking."));
    // A pattern with a total of 0 reports the same error as a missing one, yet it is used up: it
    // leaves the waiting list and becomes the current pattern.
    EXPECT_EQ(station->GetCurrentPattern(), zero);
    EXPECT_EQ(station->GetPatternList().GetCount(), 0);

    // A pattern of 5 whose lines hold no case entries ends at once with the warning.
    auto* five = new CPickingPattern;
    // The key can be used again because the first pattern is no longer in the list.
    five->m_strKey = "PB1";
    auto* l5 = new CPatternLine;
    l5->m_strQuantity = "5";
    five->m_Lines.AddTail(l5);
    station->AddPickingPattern(five);
    ASSERT_EQ(station->SelectPattern(bara), 1);
    // The count comes from the quantity on the pattern's line, not from the station's own setting.
    EXPECT_EQ(station->GetDePalletCount(), 5);
    lines.clear();
    EXPECT_EQ(station->TakeNextPatternCase(bara), 0);
    EXPECT_TRUE(logged("WARNING Depal End. But Depallet Count 5 Depallet counter 0"));
    // When a pattern ends early the count is lowered to the number really taken, here 0.
    EXPECT_EQ(station->GetDePalletCount(), 0);
    doc.GetLogFiles().Close();
}

// ---- Records and defaults -----------------------------------------------------------------------

namespace {

// Writes the station alone and returns the bytes. Document and header flag must be set before
// Serialize, and a reader has to use the same flag.
std::vector<uint8_t> RecordOf(CGLDePalletizingStation& station, CKorvexDoc& doc) {
    CArchive out;
    out.m_pDocument = &doc;
    out.m_bVersionHeader = true;
    station.Serialize(out);
    return out.TakeBuffer();
}

}  // namespace

TEST_F(DePalletizingTest, RecordRoundTripsWithPatternAndCursors) {
    station->SetNextDevice(nullptr);  // the receiver is no class of the model
    station->SetInheritFlags(6);
    station->SetLastMarkMode(2);
    station->SetCountFromPallet(1);
    station->SetGroupNo(7);
    station->SetBeltKind(2);
    station->SetInputRotation(2);
    auto* pattern = new CPickingPattern;
    pattern->m_strKey = "PB1";
    for (int i = 0; i < 2; ++i) {
        auto* line = new CPatternLine;
        line->m_strQuantity = "2";
        line->m_strProductCode = FormatString("PRODUCT%d", i);
        for (int j = 0; j < 2; ++j) {
            auto* entry = new CPatternCaseEntry;
            entry->m_strBarcode = FormatString("C%d%d", i, j);
            entry->m_strQuantity = "1";
            line->m_Cases.AddTail(entry);
        }
        pattern->m_Lines.AddTail(line);
    }
    station->AddPickingPattern(pattern);
    auto* bara = NewLoad<CGLPalletOfBara>("BARA_1", 0.4f, 0.3f, 0.2f);
    bara->SetBarcode("PB1");
    // Selecting takes the pattern out of the waiting list, so the record has to carry the current
    // pattern and its two cursors separately.
    ASSERT_EQ(station->SelectPattern(bara), 1);
    // The cursors stand at 1 and 0. As they differ, a record that mixed them up would fail the
    // checks below.
    const int lineIndex = station->GetPatternLineIndex(), caseIndex = station->GetPatternCaseIndex();
    EXPECT_EQ(lineIndex, 1);
    EXPECT_EQ(caseIndex, 0);

    const std::vector<uint8_t> bytes = RecordOf(*station, doc);
    CArchive in(bytes);
    in.m_pDocument = &doc;
    in.m_bVersionHeader = true;
    CGLDePalletizingStation back;
    back.Serialize(in);
    EXPECT_EQ(back.GetInheritFlags(), 6);
    EXPECT_EQ(back.GetLastMarkMode(), 2);
    EXPECT_EQ(back.GetCountFromPallet(), 1);
    EXPECT_EQ(back.GetGroupNo(), 7);
    EXPECT_EQ(back.GetBeltKind(), 2);
    EXPECT_FLOAT_EQ(back.GetInputRotationAngle(), 90.0f);
    ASSERT_NE(back.GetCurrentPattern(), nullptr);
    EXPECT_EQ(back.GetCurrentPattern()->m_strKey, "PB1");
    EXPECT_EQ(back.GetPatternLineIndex(), lineIndex);
    EXPECT_EQ(back.GetPatternCaseIndex(), caseIndex);
    // Writing the loaded station again must give the same bytes, which also covers fields that no
    // getter above looks at.
    EXPECT_EQ(RecordOf(back, doc), bytes);
}

TEST_F(DePalletizingTest, AVersion8RecordLoadsWithoutInheritBits) {
    station->SetNextDevice(nullptr);
    station->SetInheritFlags(5);
    std::vector<uint8_t> bytes = RecordOf(*station, doc);
    // The class's part starts right after the element record: patch its version and drop the
    // last field.
    CArchive base;
    base.m_pDocument = &doc;
    base.m_bVersionHeader = true;
    // The qualified call writes only the element's part, and its size is the offset where the
    // station's own part begins.
    static_cast<CGLElement*>(station)->CGLElement::Serialize(base);
    const size_t at = base.TakeBuffer().size();
    // Confirms that the offset really points at the version before the byte is changed.
    ASSERT_EQ(bytes[at], 9);
    bytes[at] = 8;
    // The inherit flags are the last field and take four bytes; version 8 ends before them.
    bytes.resize(bytes.size() - 4);
    CArchive in(bytes);
    in.m_pDocument = &doc;
    in.m_bVersionHeader = true;
    CGLDePalletizingStation back;
    // Set to something other than 0 first, so the check shows that loading an older record resets
    // the flags and does not just leave them alone.
    back.SetInheritFlags(3);
    back.Serialize(in);
    EXPECT_EQ(back.GetInheritFlags(), 0);
}

TEST_F(DePalletizingTest, SettingsFileDefaults) {
    const std::string path = scratch.file("Vemo.ini");
    // The path is global to the program, so it is saved here and put back at the end for the tests
    // that follow.
    const CString old = GetDefaultParametersPath();
    SetDefaultParametersPath(path.c_str());
    // Argument 1 writes the station's values to the file; 0, used further down, reads them.
    station->SyncDefaultParameters(1);
    std::string text = ReadBytes(path);
    EXPECT_NE(text.find("[DePalletizingStation]"), std::string::npos) << text;
    for (const char* line : {"DePalletCount=5", "Color_1_Red=127", "Color_1_Blue=255", "Form_2=1", "Arrow=TRUE"})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
    fw::WriteProfileString(path.c_str(), "DePalletizingStation", "DePalletCount", "3");
    // Form_2 is stored one higher than the belt kind: the 3 written here must come back as kind 2.
    fw::WriteProfileString(path.c_str(), "DePalletizingStation", "Form_2", "3");
    CGLDePalletizingStation fresh;
    fresh.SyncDefaultParameters(0);
    EXPECT_EQ(fresh.GetDePalletCount(), 3);
    EXPECT_EQ(fresh.GetBeltKind(), 2);
    SetDefaultParametersPath(old);
}

// ---- Logic page ----------------------------------------------------------------------------------

namespace {

using L = CDepalLogicDlg;

// Opens the property sheet and brings the logic page to the front. The reference is good only
// until DestroyProperties, so a page opened later needs a new call.
L& OpenLogicPage(CGLDePalletizingStation& station) {
    EXPECT_EQ(station.EditProperties(), 1);
    CGeneralDialog* sheet = station.GetPropertySheet();
    L* page = FindSheetPage<L>(sheet);
    EXPECT_NE(page, nullptr);
    EXPECT_TRUE(sheet->SetActivePage(sheet->GetPageIndex(page)));
    return *page;
}

}  // namespace

TEST_F(DePalletizingTest, LogicPageFillsAndAppliesTheStationsSettings) {
    // 6 is 2 + 4: bit 2 stands for the destination and bit 4 for the sort code, while the
    // barcode's box stays empty.
    station->SetInheritFlags(6);
    L& page = OpenLogicPage(*station);
    EXPECT_EQ(page.IsDlgButtonChecked(L::IDC_INHERIT_DESTINATION), 1);
    EXPECT_EQ(page.IsDlgButtonChecked(L::IDC_INHERIT_SORT_CODE), 1);
    EXPECT_EQ(page.IsDlgButtonChecked(L::IDC_INHERIT_BARCODE), 0);
    EXPECT_EQ(page.IsDlgButtonChecked(L::IDC_MARK_ALWAYS), 1);
    ASSERT_TRUE(page.UserClick(L::IDC_INHERIT_DESTINATION));
    ASSERT_EQ(station->GetPropertySheet()->OnApplyButton(), 1);
    // Clicking the ticked destination box clears it: 6 - 2 = 4.
    EXPECT_EQ(station->GetInheritFlags(), 4);
    EXPECT_EQ(station->GetLastMarkMode(), 1);
    station->DestroyProperties();
    EXPECT_EQ(station->GetPropertySheet(), nullptr);

    // A stored mode 3 shows "do nothing" and reads back as 0.
    station->SetLastMarkMode(3);
    L& again = OpenLogicPage(*station);
    EXPECT_EQ(again.IsDlgButtonChecked(L::IDC_MARK_NONE), 1);
    ASSERT_EQ(station->GetPropertySheet()->OnApplyButton(), 1);
    EXPECT_EQ(station->GetLastMarkMode(), 0);
    station->DestroyProperties();
}

// Applying the sheet covers pages that were never shown. Such a page must not write back values,
// or mode 2 would be lost.
TEST_F(DePalletizingTest, ApplyingTheSheetWithoutOpeningThePageKeepsTheMarkMode) {
    station->SetLastMarkMode(2);
    ASSERT_EQ(station->EditProperties(), 1);
    ASSERT_EQ(station->GetPropertySheet()->OnApplyButton(), 1);
    EXPECT_EQ(station->GetLastMarkMode(), 2);
    station->DestroyProperties();
}

// ---- Placement ----------------------------------------------------------------------------------

TEST(DePalletizingPlacement, TheAddDeviceRowPlacesAStationAndItsOutputSection) {
    CHeadlessUiHost ui;
    ui.SetKeyHeld(UiKey::Control, true);
    // Declared after the host it refers to, so it is destroyed first.
    ScopedUiHost scoped(ui);
    FloorClickHost host;
    CKorvexDoc doc;
    doc.SetHost(&host);
    auto* station = DynamicDownCast<CGLDePalletizingStation>(PlaceThroughAddCommand(doc, 32854));
    ASSERT_NE(station, nullptr);
    EXPECT_EQ(station->GetName().Left(23), "DE_PALLETIZING_STATION_");
    EXPECT_FLOAT_EQ(station->GetLength(), 2.0f);
    doc.ClearSelection();
    // The output-section command works on the selected station, so the station must be the
    // selection before the commands are collected and run.
    doc.SelectElement(station);
    CCommandTable commands;
    doc.AddDocumentCommands(commands);
    commands.Execute(32842);
    ASSERT_NE(station->GetOutputSection(), nullptr);
    EXPECT_EQ(station->GetOutputSection()->GetName().Left(7), "OUTPUT_");
    commands.Execute(32842);  // a second one is refused and removed again
    int outputs = 0;
    // Counts over the whole model, so a refused section left there without a station would show up
    // as 2.
    for (CObject* o : doc.GetModelList()) outputs += DynamicDownCast<CGLOutputSection>(o) ? 1 : 0;
    EXPECT_EQ(outputs, 1);
    doc.OnCloseDocument();
}

// Older files: the station's own fields first; the subscription lists only from schema 2 on.
TEST(DePalletizingLegacyRecord, Schema1HasNoSubscriptionListsSchema2Has) {
    CGLDePalletizingStation station;
    station.SetDeviceNameEx("DE_PALLETIZING_STATION_00001", FALSE);
    station.SetDePalletCount(3);
    auto subscription = std::make_unique<CMessage>();
    subscription->SetCommand("SetReportEvent");
    subscription->SetReportEventName("FinishDePalletizing");
    // The list holds plain pointers, so release() hands the message over; keeping the unique_ptr
    // would delete it twice.
    station.GetReportSubscriptions().AddTail(subscription.release());
    CArchive out;
    out.m_bVersionHeader = false;
    out.WriteObject(&station);
    std::vector<uint8_t> bytes = out.TakeBuffer();

    {
        CArchive in(bytes);
        in.m_bVersionHeader = false;
        std::unique_ptr<CGLDePalletizingStation> back(in.ReadObjectOf<CGLDePalletizingStation>());
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->GetDePalletCount(), 3);
        EXPECT_EQ(back->GetReportSubscriptions().GetCount(), 1);
        EXPECT_EQ(back->GetName(), "DE_PALLETIZING_STATION_00001");
    }

    // The same station as schema 1 wrote it: without the two lists.
    CGLDePalletizingStation bare;
    // This station has no subscriptions, so each list in its record is just a count of 0, which
    // makes the lists easy to cut out.
    bare.SetDeviceNameEx("DE_PALLETIZING_STATION_00001", FALSE);
    bare.SetDePalletCount(3);
    CArchive out1;
    out1.m_bVersionHeader = false;
    out1.WriteObject(&bare);
    std::vector<uint8_t> old = out1.TakeBuffer();
    const std::string name = "CGLDePalletizingStation";
    const auto at = std::search(old.begin(), old.end(), name.begin(), name.end());
    ASSERT_NE(at, old.end());
    const size_t nameAt = size_t(at - old.begin());
    // Before the name stand two bytes of schema and two of name length, so the schema's low byte
    // is four bytes back.
    ASSERT_EQ(old[nameAt - 4], 2);  // the schema word before the name's length
    old[nameAt - 4] = 1;
    // speed, two null sections, the spare int, count, counter: then the two empty lists.
    const size_t lists = nameAt + name.size() + 4 + 2 + 2 + 4 + 4 + 4;
    // The fields before the lists take 4 + 2 + 2 + 4 + 4 + 4 = 20 bytes after the name. The eight
    // bytes removed are the two list counts of four bytes each.
    old.erase(old.begin() + long(lists), old.begin() + long(lists) + 8);
    CArchive in(old);
    in.m_bVersionHeader = false;
    std::unique_ptr<CGLDePalletizingStation> back(in.ReadObjectOf<CGLDePalletizingStation>());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetDePalletCount(), 3);
    EXPECT_EQ(back->GetReportSubscriptions().GetCount(), 0);
    // The name is stored after the point of the cut, so reading it correctly shows that the loader
    // skipped the lists and stayed in step with the data.
    EXPECT_EQ(back->GetName(), "DE_PALLETIZING_STATION_00001");
}

// A pattern of 5 over one line of three case entries: each case takes an outer pack (2 pieces)
// off the pallet, the line's running total follows, and the pattern then runs out at 3 cases.
TEST_F(DePalletizingTest, PatternCasesTakeOuterPacksUntilThePatternRunsOut) {
    CHeadlessUiHost ui;
    ScopedUiHost scope{ui};
    CLogOutputSettings settings;
    doc.SetLogSettings(&settings);
    doc.GetLogFiles().Open("", "depal-pattern", FALSE);
    std::vector<std::string> lines;
    CEventLog* log = doc.GetLogFiles().GetEventLog();
    ASSERT_NE(log, nullptr);
    log->SetLineListener([&lines](const CString& line) { lines.push_back(line.str()); });

    AttachOutput(1.0f, 0.0f);
    auto* bara = new CGLPalletOfBara(0, 0, 0, "PALLET_OF_BARA_00009", 9, &doc, nullptr);
    doc.AddElement(bara, TRUE);
    bara->SetBarcode("PB1");
    auto* carton = static_cast<CGLBoxOfCarton*>(doc.CreateBoxOfCarton());
    // The carton's product code has to match that of the pattern line, since the line's cases are
    // taken from it.
    carton->SetProductCode("P1");
    carton->SetQuantity(100);
    carton->SetInnerPieces(1);
    carton->SetInnersPerOuter(2);
    carton->SetOuterPieces(2);
    bara->AcceptLoad(carton);

    auto* pattern = new CPickingPattern;
    pattern->m_strKey = "PB1";
    auto* line = new CPatternLine;
    line->m_strProductCode = "P1";
    line->m_strQuantity = "5";
    for (const char* code : {"C1", "C2", "C3"}) {
        auto* entry = new CPatternCaseEntry;
        entry->m_strBarcode = code;
        entry->m_strQuantity = "2";
        line->m_Cases.AddTail(entry);
    }
    pattern->m_Lines.AddTail(line);
    station->AddPickingPattern(pattern);
    // The pallet is handed straight to the pattern methods and never put on the station, so the
    // test decides when each case is taken.
    ASSERT_EQ(station->SelectPattern(bara), 1);
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(station->TakeNextPatternCase(bara), 1) << i;
        // Moves the case on to the receiver, which frees the section for the next one.
        section->UpdateStep(0.0625f, FALSE, nullptr);
    }
    // Two cases of two pieces each make 4, written with zeros in front to five digits.
    EXPECT_EQ(line->m_strRunningTotal, "00004");
    ASSERT_EQ(cases->taken.size(), 2u);
    EXPECT_EQ(cases->taken[1]->GetBarcode(), "C2");
    ASSERT_EQ(station->TakeNextPatternCase(bara), 1);
    section->UpdateStep(0.0625f, FALSE, nullptr);
    lines.clear();
    // The fourth call finds no entry left. The pattern asks for 5, only 3 cases were taken, and
    // that gap is what the warning reports.
    EXPECT_EQ(station->TakeNextPatternCase(bara), 0);
    bool warned = false;
    for (const std::string& l : lines) warned = warned || l.find("WARNING Depal End. But Depallet Count 5 Depallet counter 3") != std::string::npos;
    EXPECT_TRUE(warned);
    // The count follows the cases really taken, 5 down to 3, so the station does not wait for two
    // that will never come.
    EXPECT_EQ(station->GetDePalletCount(), 3);
    doc.GetLogFiles().Close();
}

// The dimension page shows and takes length, height and width in the model's length unit.
TEST_F(DePalletizingTest, TheDimensionPageUsesTheLengthUnit) {
    doc.SetUnitCodes(0, 0, 0);  // mm
    station->SetLength(2.0f);
    station->SetHeight(0.5f);
    station->SetWidth(1.2f);
    ASSERT_EQ(station->EditProperties(), 1);
    CGeneralDialog* sheet = station->GetPropertySheet();
    ASSERT_NE(sheet, nullptr);
    auto& page = sheet->m_dimensionPage;
    const float shown[] = {2000.0f, 500.0f, 1200.0f};
    // Rows count from 1 in the order length, height, width, hence the row - 1 for the array above.
    for (int row = 1; row <= 3; ++row) {
        EXPECT_FLOAT_EQ(page.m_fDimension[row], shown[row - 1]) << row;
        EXPECT_EQ(page.m_strDimUnit[row], doc.GetLengthUnitName()) << row;
        EXPECT_EQ(page.m_bDimUnitShown[row], 1) << row;
    }
    // Only length and width are changed, in millimetres: 1500 becomes 1.5 m and 900 becomes 0.9 m.
    // The height row is applied as shown and must come back as 0.5 m.
    page.m_fDimension[1] = 1500.0f;
    page.m_fDimension[3] = 900.0f;
    ASSERT_EQ(sheet->OnApplyButton(), 1);
    EXPECT_FLOAT_EQ(station->GetLength(), 1.5f);
    EXPECT_FLOAT_EQ(station->GetHeight(), 0.5f);
    EXPECT_FLOAT_EQ(station->GetWidth(), 0.9f);
    station->DestroyProperties();
}
