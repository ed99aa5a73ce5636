// Palletizing lines: a pallet source, a palletizing station whose input section a part source
// feeds, and a sink; the same with the second palletizing station, fed through its entry arrow;
// and a pallet source feeding a stacking machine that sends stacks of three to a sink. In the
// document's own clock and through korvex-run on a saved model.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "common/HostProgram.h"
#include "common/ScratchDir.h"
#include "core/ConnectElements.h"
#include "core/doc/KorvexDoc.h"
#include "devices/conveyors/sections/GLInputSection.h"
#include "devices/loads/pallets/GLPallet.h"
#include "devices/loads/sources/GLPalletSource.h"
#include "devices/loads/sinks/GLPartSink.h"
#include "devices/loads/sources/GLPartSource.h"
#include "devices/stations/GLDanDumi.h"
#include "devices/stations/GLPalletizingStation.h"
#include "devices/stations/GLPalletizingStation2.h"
#include "devices/storage/GLEditLocationArrow.h"
#include "fw/Archive.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"

namespace {

// Numbers the devices in the order they are added, and that number becomes the five-digit end of
// the name: the second one added with "PART_SINK_" would be PART_SINK_00002. The tests find
// devices and log lines by these names, so adding, dropping or reordering a call in a builder
// changes the names they must look for.
struct Adder {
    CKorvexDoc& doc;
    int number = 0;
    void operator()(CGLElement* e, const char* prefix, float x) {
        e->SetDeviceNameEx(FormatString("%s%05d", prefix, ++number), FALSE);
        e->SetElementNumberOnly(number);
        e->SetPosition(x, 0.0f, 0.0f);
        e->SetDocument(&doc);
        doc.AddElement(e, TRUE);
        // Keeps the document's own counter level with the last name given out, so that an element
        // the document numbers next does not repeat a number used here.
        doc.SetRunningNumber(number);
    }
};

// Plain pointers into the document that the model was built in. The struct deletes nothing, and
// the pointers are of use only while that document is open.
struct PalletizingModel {
    CGLPalletSource* pallets = nullptr;
    CGLPalletizingStation* station = nullptr;
    CGLInputSection* input = nullptr;
    CGLPartSource* boxes = nullptr;
    CGLPartSink* sink = nullptr;
};

// Device numbers come out as pallet source 1, station 2, input section 3, sink 4 and part source
// 5, which is why the tests ask for PALLETIZING_STATION_00002 and PART_SINK_00004.
PalletizingModel BuildPalletizingModel(CKorvexDoc& doc) {
    CHeadlessUiHost ui;
    // The key must be down before the devices are constructed: they then start from the built-in
    // defaults and not from a settings file, which could differ between machines and shift the
    // timings the tests expect.
    ui.SetKeyHeld(UiKey::Control, true);
    ScopedUiHost scoped(ui);
    PalletizingModel m;
    Adder add{doc};
    m.pallets = new CGLPalletSource;
    m.pallets->SetInterval(30.0f);
    m.pallets->SetLength(1.2f);
    m.pallets->SetWidth(1.0f);
    m.pallets->SetHeight(0.15f);
    m.pallets->SetLoadCount(0);
    add(m.pallets, "PALLET_SOURCE_", -1.5f);
    m.station = new CGLPalletizingStation;
    add(m.station, CGLPalletizingStation::kNamePrefix, 0.0f);
    m.station->SetPalletizeCount(3);
    m.input = new CGLInputSection(1.0f, 0.0f, 0.0f, "", 0, &doc, m.station);
    add(m.input, "INPUT_", 0.0f);
    // add() has just placed the section at x 0, so its offset of 1 has to be set again after that
    // call.
    m.input->SetPosition(1.0f, 0.0f, 0.0f);
    m.input->SetProcessTime(2.0f);
    m.station->AddInputSection(m.input);
    m.sink = new CGLPartSink;
    add(m.sink, "PART_SINK_", 3.0f);
    m.boxes = new CGLPartSource;
    // Six boxes fall due in the 30 s between pallets and only three are used, so supply does not
    // hold the station up and a box is left waiting on the input section.
    m.boxes->SetPartInterval(5.0f);
    m.boxes->SetLength(0.3f);
    m.boxes->SetWidth(0.3f);
    m.boxes->SetHeight(0.2f);
    add(m.boxes, "PART_SOURCE_", 1.0f);
    ConnectElements(m.pallets, m.station, 0, 0, 0);
    ConnectElements(m.station, m.sink, 0, 0, 0);
    m.boxes->SetNextDevice(m.input);
    return m;
}

// Pallets 0.4 long every 10 s onto the second palletizing station (speed 0.5, process time 1.5 s,
// count 3), a case every 2 s handed to its entry arrow, and a sink after the station.
void BuildPalletizing2Model(CKorvexDoc& doc) {
    CHeadlessUiHost ui;
    ui.SetKeyHeld(UiKey::Control, true);
    ScopedUiHost scoped(ui);
    Adder add{doc};
    auto* pallets = new CGLPalletSource;
    pallets->SetInterval(10.0f);
    pallets->SetLength(0.4f);
    pallets->SetWidth(0.3f);
    pallets->SetHeight(0.15f);
    pallets->SetLoadCount(0);
    add(pallets, "PALLET_SOURCE_", -1.5f);
    auto* station = new CGLPalletizingStation2;
    add(station, CGLPalletizingStation2::kNamePrefix, 0.0f);
    // Has to come after add(), when the station already has number 2 and the document's counter
    // stands there, for the arrow to get the next number.
    station->AfterCreate();  // the entry arrow takes number 3
    station->SetSpeed(0.5f);
    station->SetProcessTime(1.5f);
    station->SetPalletizeCount(3);
    // Steps the adder past the arrow's number, which it did not give out itself. Without this the
    // sink would become PART_SINK_00003, sharing the arrow's number, and the test's search for
    // PART_SINK_00004 would find nothing.
    add.number = 3;
    auto* sink = new CGLPartSink;
    add(sink, "PART_SINK_", 3.0f);
    auto* boxes = new CGLPartSource;
    boxes->SetPartInterval(2.0f);
    boxes->SetLength(0.1f);
    boxes->SetWidth(0.1f);
    boxes->SetHeight(0.1f);
    add(boxes, "PART_SOURCE_", 1.0f);
    ConnectElements(pallets, station, 0, 0, 0);
    ConnectElements(station, sink, 0, 0, 0);
    // The cases go to the arrow and not to the station, so AfterCreate must have run before this
    // line.
    boxes->SetNextDevice(station->GetArrow());
}

struct StackingModel {
    CGLPalletSource* pallets = nullptr;
    CGLDanDumi* machine = nullptr;
    CGLPartSink* sink = nullptr;
};

// The numbers are pallet source 1, machine 2 and sink 3, hence DANDUMI_00002 and PART_SINK_00003
// in the tests.
StackingModel BuildStackingModel(CKorvexDoc& doc) {
    CHeadlessUiHost ui;
    ui.SetKeyHeld(UiKey::Control, true);
    ScopedUiHost scoped(ui);
    StackingModel m;
    Adder add{doc};
    m.pallets = new CGLPalletSource;
    m.pallets->SetInterval(10.0f);
    m.pallets->SetLength(0.8f);
    m.pallets->SetWidth(0.8f);
    m.pallets->SetHeight(0.15f);
    m.pallets->SetLoadCount(0);
    add(m.pallets, "PALLET_SOURCE_", -1.5f);
    m.machine = new CGLDanDumi;
    add(m.machine, CGLDanDumi::kNamePrefix, 0.0f);
    m.machine->SetStackCount(3);
    m.sink = new CGLPartSink;
    add(m.sink, "PART_SINK_", 2.0f);
    ConnectElements(m.pallets, m.machine, 0, 0, 0);
    ConnectElements(m.machine, m.sink, 0, 0, 0);
    return m;
}

// Arrival lines "...,ARRIVE,<sink>,<load> arrived at here." of the sink.
std::vector<std::string> ArrivalsAt(const std::string& out, const std::string& sink) {
    // Gives the load names in the order of the log, repeats included, so that a caller can compare
    // the list with a set of it to find a load that arrived twice. For sink PART_SINK_00004, the
    // text ",ARRIVE,PART_SINK_00004,PALLET_00006 arrived at here." yields "PALLET_00006". A last
    // entry cut off before " arrived" is left out.
    std::vector<std::string> loads;
    const std::string key = ",ARRIVE," + sink + ",";
    size_t at = 0;
    while ((at = out.find(key, at)) != std::string::npos) {
        const size_t from = at + key.size();
        const size_t end = out.find(" arrived", from);
        if (end == std::string::npos) break;
        loads.push_back(out.substr(from, end - from));
        at = end;
    }
    return loads;
}

}  // namespace

// Steps the document tick by tick and notes when the front pallet stops, when its load count rises
// and when the sink gains a load, then checks the first two pallets to the tick and the rest by
// their totals.
TEST(PalletizingLine, PalletsStopTakeThreeCasesAndGoOn) {
    CKorvexDoc doc;
    PalletizingModel m = BuildPalletizingModel(doc);
    m.sink->SetInterval(1.0e6f);  // keeps what arrives
    doc.OnFixedInterval();
    doc.SetFixedStep(0.0625);
    doc.OnStartStop();
    std::vector<double> stops, cases, arrivals;
    std::vector<CString> cameWith;
    std::vector<CGLElement*> arrived;
    CGLElement* stopped = nullptr;
    int placed = 0, seen = 0;
    // Sixteen ticks make a second, so this covers 600 simulated seconds. A step of 1/16 is exact
    // in binary, so the times add up without rounding error and can be compared within 1e-6.
    for (int tick = 1; tick <= 16 * 600; ++tick) {
        doc.Tick(0.0);
        const double t = tick * 0.0625;
        CObList& on = *m.station->GetChildList();
        if (!on.IsEmpty()) {
            auto* front = static_cast<CGLElement*>(on.GetHead());
            // A pallet stays stopped for many ticks, and comparing it with the last one noted
            // records its stop once. The addresses stay distinct because the sink keeps the
            // pallets and does not delete them.
            if (front->IsStopped() && front != stopped) {
                stopped = front;
                stops.push_back(t);
                // Read at the stop, while the station still holds this pallet's destination, and
                // compared below with what the pallet carries at the sink.
                cameWith.push_back(m.station->GetSavedDestination());
            }
            if (front->GetLoadCount() > placed) cases.push_back(t);
            placed = front->GetLoadCount();
        } else {
            // An empty station resets the count, so the first case on the next pallet counts as a
            // rise from 0 to 1.
            placed = 0;
        }
        if (m.sink->GetChildList()->GetCount() > seen) {
            // Takes the newest load from the tail and notes one arrival a tick, which is enough
            // with pallets 30 s apart.
            arrived.push_back(static_cast<CGLElement*>(m.sink->GetChildList()->GetTail()));
            arrivals.push_back(t);
            seen = m.sink->GetChildList()->GetCount();
        }
    }
    // The loop below reads stops[1], cases[5] and arrivals[1], so shorter lists have to end the
    // test here.
    ASSERT_GE(stops.size(), 2u);
    ASSERT_GE(cases.size(), 6u);
    ASSERT_GE(arrivals.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        const int j = i + 1;
        SCOPED_TRACE(j);
        // For the first pallet: stop at 31.0625, cases at 33.0625, 35.125 and 37.1875, arrival
        // within second 38. The first case follows the stop by the 2 s process time, and each
        // later one by 2 s plus one tick of 0.0625.
        EXPECT_NEAR(stops[i], 30.0 * j + 1.0625, 1e-6);
        EXPECT_NEAR(cases[3 * i], 30.0 * j + 3.0625, 1e-6);
        EXPECT_NEAR(cases[3 * i + 1], 30.0 * j + 5.125, 1e-6);
        EXPECT_NEAR(cases[3 * i + 2], 30.0 * j + 7.1875, 1e-6);
        EXPECT_EQ(int(arrivals[i]), 30 * j + 8);
        EXPECT_EQ(arrived[i]->GetLoadCount(), 3);
        EXPECT_EQ(arrived[i]->GetDestination(), cameWith[i]) << "the destination it came with";
        EXPECT_NE(cameWith[i], m.input->GetName());
    }
    // Pallet j arrives in second 30j + 8: the 19th at 578, while a 20th would need 608 and the run
    // ends at 600. Three cases on each make the 57 boxes below.
    EXPECT_EQ(arrived.size(), 19u);
    int boxes = 0;
    for (CGLElement* p : arrived) boxes += p->GetLoadCount();
    EXPECT_EQ(boxes, 57);
    EXPECT_EQ((m.input->GetFirstHeldLoad() ? 1 : 0) + (m.input->GetSecondHeldLoad() ? 1 : 0), 1);
    doc.OnCloseDocument();
}

TEST(Palletizing2Line, KorvexRunFillsEachPalletWithThreeCasesThroughTheArrow) {
    ScratchDir dir;
    {
        CKorvexDoc doc;
        BuildPalletizing2Model(doc);
        auto* station = DynamicDownCast<CGLPalletizingStation2>(doc.FindElementByName("PALLETIZING_STATION_00002"));
        ASSERT_NE(station, nullptr);
        ASSERT_NE(station->GetArrow(), nullptr);
        // Confirms the number that the builder skipped for the arrow.
        EXPECT_EQ(station->GetArrow()->GetName(), "EDIT_IN_ARROW_00003");
        ASSERT_TRUE(fw::WriteFileBytes(dir.file("pal2.emu"), doc.SaveToBytes()));
        doc.OnCloseDocument();
    }
    int status = 0;
    const std::string out = RunHostProgram(
        dir, dir.file("pal2.emu") + " --seconds 600 --step 0.0625 --save " + dir.file("saved.emu"), status);
    EXPECT_EQ(status, 0) << out.substr(0, 2000);
    // Arrivals fall at 10j + 8, so the 59th comes at 598 and a 60th would be due at 608, after the
    // end. The first is due at 18, the time looked for below.
    const std::vector<std::string> pallets = ArrivalsAt(out, "PART_SINK_00004");
    // A pallet every 10 s: it stands in the middle from second 2, takes cases at seconds 3, 5 and
    // 6.5 after it came, and reaches the sink at second 8 with them.
    EXPECT_EQ(pallets.size(), 59u);
    const size_t first = out.find(",ARRIVE,PART_SINK_00004,");
    ASSERT_NE(first, std::string::npos);
    const size_t lineStart = out.rfind('\n', first) + 1;  // npos + 1 is 0 on the first line
    EXPECT_NE(out.substr(lineStart, first - lineStart).find(" 00:00:18,"), std::string::npos)
        << out.substr(lineStart, first - lineStart);
    size_t boxesDeleted = 0;
    for (size_t at = 0; (at = out.find("DELETE_ELEMENT,DOCUMENT_CLASS,BOX_", at)) != std::string::npos; ++at)
        ++boxesDeleted;
    // The boxes are counted as the sink deletes them: 59 pallets need 177 deletions. The pallet
    // that comes in at 598 is included, so its boxes must be gone before the run ends at 600.
    EXPECT_EQ(boxesDeleted, 3 * pallets.size()) << "each pallet leaves with three cases";
    EXPECT_EQ(std::set<std::string>(pallets.begin(), pallets.end()).size(), pallets.size());
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(fw::ReadFileBytes(dir.file("saved.emu"), bytes));
    CKorvexDoc doc;
    ASSERT_TRUE(doc.LoadFromBytes(bytes));
    auto* station = DynamicDownCast<CGLPalletizingStation2>(doc.FindElementByName("PALLETIZING_STATION_00002"));
    ASSERT_NE(station, nullptr);
    EXPECT_EQ(station->GetPalletizeCount(), 3);
    ASSERT_NE(station->GetArrow(), nullptr);
    // Checks that loading ties the arrow to the station object again, besides restoring both of
    // them.
    EXPECT_EQ(station->GetArrow()->GetParent(), station);
    doc.OnCloseDocument();
}

TEST(PalletizingLine, KorvexRunSavesOpensAndRunsThePalletizingLine) {
    ScratchDir dir;
    {
        CKorvexDoc doc;
        BuildPalletizingModel(doc);
        ASSERT_TRUE(fw::WriteFileBytes(dir.file("pal.emu"), doc.SaveToBytes()));
        doc.OnCloseDocument();
    }
    int status = 0;
    const std::string out = RunHostProgram(
        dir, dir.file("pal.emu") + " --seconds 600 --step 0.0625 --save " + dir.file("saved.emu"), status);
    EXPECT_EQ(status, 0) << out.substr(0, 2000);
    const std::vector<std::string> pallets = ArrivalsAt(out, "PART_SINK_00004");
    // The same 19 as in the document's own clock, since model, step and length are the same.
    EXPECT_EQ(pallets.size(), 19u);
    EXPECT_EQ(std::set<std::string>(pallets.begin(), pallets.end()).size(), pallets.size());
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(fw::ReadFileBytes(dir.file("saved.emu"), bytes));
    CKorvexDoc doc;
    ASSERT_TRUE(doc.LoadFromBytes(bytes));
    auto* station = DynamicDownCast<CGLPalletizingStation>(doc.FindElementByName("PALLETIZING_STATION_00002"));
    ASSERT_NE(station, nullptr);
    ASSERT_NE(station->GetInputSection(), nullptr);
    EXPECT_EQ(station->GetPalletizeCount(), 3);
    CGLInputSection* input = station->GetInputSection();
    // Exactly one of the two holding places may be filled, so both an empty section and a full one
    // fail. This also shows that a held box survives saving and loading.
    EXPECT_EQ((input->GetFirstHeldLoad() ? 1 : 0) + (input->GetSecondHeldLoad() ? 1 : 0), 1)
        << "one box waits on the input section";
    doc.OnCloseDocument();
}

TEST(StackingLine, KorvexRunSendsStacksOfThreeAndLosesNoPallet) {
    ScratchDir dir;
    {
        CKorvexDoc doc;
        BuildStackingModel(doc);
        ASSERT_TRUE(fw::WriteFileBytes(dir.file("stack.emu"), doc.SaveToBytes()));
        doc.OnCloseDocument();
    }
    int status = 0;
    const std::string out = RunHostProgram(
        dir, dir.file("stack.emu") + " --seconds 600 --step 0.0625 --save " + dir.file("saved.emu"), status);
    EXPECT_EQ(status, 0) << out.substr(0, 2000);
    const std::vector<std::string> stacks = ArrivalsAt(out, "PART_SINK_00003");
    // A pallet every 10 s allows at most 20 stacks of three in 600 s. The lower bound leaves room
    // for travel and stacking time.
    EXPECT_GE(stacks.size(), 15u);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(fw::ReadFileBytes(dir.file("saved.emu"), bytes));
    CKorvexDoc doc;
    ASSERT_TRUE(doc.LoadFromBytes(bytes));
    auto* machine = DynamicDownCast<CGLDanDumi>(doc.FindElementByName("DANDUMI_00002"));
    ASSERT_NE(machine, nullptr);
    EXPECT_EQ(machine->GetStackCount(), 3);
    doc.OnCloseDocument();
}

// In the document's clock: every load at the sink carries two pallets, and every pallet made is
// at the sink or still on the line.
TEST(StackingLine, EveryStackCarriesTwoPalletsAndNoPalletIsLost) {
    CKorvexDoc doc;
    StackingModel m = BuildStackingModel(doc);
    // Besides keeping the stacks for inspection, this keeps their pallets in the model list, from
    // which the pallets made are counted below.
    m.sink->SetInterval(1.0e6f);
    doc.OnFixedInterval();
    doc.SetFixedStep(0.0625);
    doc.OnStartStop();
    for (int tick = 1; tick <= 16 * 600; ++tick) doc.Tick(0.0);
    CObList& atSink = *m.sink->GetChildList();
    ASSERT_GE(atSink.GetCount(), 15);
    int pallets = 0;
    for (CObject* o : atSink) {
        auto* stack = static_cast<CGLElement*>(o);
        EXPECT_EQ(stack->GetChildList()->GetCount(), 2) << stack->GetName();
        // The bottom pallet is the load itself and carries the other two as children, so a full
        // stack adds 1 + 2 = 3.
        pallets += 1 + stack->GetChildList()->GetCount();
    }
    // Pallets on the machine can be in three places: its children, its stack list and the single
    // load it holds. The sum is right only while no pallet is in two of them at once.
    int onMachine = m.machine->GetChildList()->GetCount() + m.machine->GetStackList().GetCount() +
                    (m.machine->GetLoad() ? 1 : 0);
    int made = 0;
    for (CObject* o : doc.GetModelList()) made += DynamicDownCast<CGLPallet>(o) ? 1 : 0;
    // Pallets still waiting at the source are already in the model list, so they have to be added
    // for the two sides to match.
    EXPECT_EQ(pallets + onMachine + m.pallets->GetChildList()->GetCount(), made);
    doc.OnCloseDocument();
}
