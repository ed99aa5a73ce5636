// The chute terminal: its model record and construction, the fill level by count, area and volume
// with the notices to the sorter controller, the full auto-cancel and box-exchange requests, and the
// stopper that holds the chute.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "common/DocTestSupport.h"
#include "core/doc/PlacementStagger.h"
#include "custom/kvt/GLKVTSorterController.h"
#include "custom/kvt/GLKVTTerminal.h"
#include "devices/loads/boxes/GLBoxOfCarton.h"
#include "devices/loads/pallets/GLOricon.h"
#include "fw/Archive.h"
#include "logic/jobs/GLJobManager.h"
#include "logic/jobs/JobInfo.h"
#include "worker/WorkerTestSupport.h"

namespace {

// A sorter controller that keeps the chute-full notices it hears.
class NoticeController : public CGLKVTSorterController {
public:
    // The notice is noted first and then passed on, so the base class still keeps its set of full
    // chutes and the tests can check both.
    void SetChuteFull(const CString& chute, int full) override {
        notices.emplace_back(chute.str(), full);
        CGLKVTSorterController::SetChuteFull(chute, full);
    }
    std::vector<std::pair<std::string, int>> notices;
};
using Notices = std::vector<std::pair<std::string, int>>;

// Controller and terminal are linked in both directions before a test starts. Tests put loads in
// through AcceptLoad, then look at the terminal's level and at the notices the controller
// collected. A run is started just where time or a job request matters.
class TerminalTest : public WorkerRunFixture {
protected:
    void SetUp() override {
        WorkerRunFixture::SetUp();
        ctrl = Named(new NoticeController, "KVT_SORTER_CONTROLLER_00001");
        terminal = Named(new CGLKVTTerminal, "T1");
        terminal->SetChuteNo("03");
        // Each side keeps its own list of links, so the connection has to be entered twice. The
        // terminal finds its controller through its incoming link.
        ctrl->AddControlLink1("ControlConnect2", terminal);
        terminal->AddControlLink2("ControlConnect2", ctrl);
    }
    template <class E>
    E* Named(E* element, const char* name) {
        // Name and document are set before the element is added, so it is already known as T1 when
        // a test looks it up in a reopened document.
        element->SetDeviceNameEx(name, FALSE);
        element->SetDocument(&doc);
        return Add(element);
    }
    // A carton of the size, stamped by the sorting with the two flags.
    CGLBoxOfCarton* Carton(float length, float width, float height, int boxComplete = 0, int chuteLast = 0) {
        // The counter gives each carton a name and barcode of its own: the second one made in a
        // test is C2 with barcode BC2, which the count test later asks for.
        const std::string n = std::to_string(++cartons);
        auto* carton = AddLoad<CGLBoxOfCarton>(("C" + n).c_str(), ("BC" + n).c_str());
        carton->SetDimensions(length, width, height);
        carton->SetPickState(boxComplete);
        carton->SetBatchLast(chuteLast);
        return carton;
    }
    // Without this link a full chute has no one to ask for a box exchange, so tests that leave it
    // out see notices but no requests.
    CGLJobManager* ExchangeManager() {
        CGLJobManager* manager = AddJobManager("JM_EXCHANGE");
        terminal->AddControlLink1("JobRequestConnect3", manager);
        return manager;
    }

    NoticeController* ctrl = nullptr;
    CGLKVTTerminal* terminal = nullptr;
    int cartons = 0;
};

// ---- Record and construction ----------------------------------------------------------------------

// The terminal's part of a version-v record with the values Fill gives, row by row.
std::vector<uint8_t> TerminalRecord(int v) {
    // Rows are added from the version in which they first appear, so version 5 holds rows 1 to 7
    // and version 9 holds them all. The bytes are built by hand instead of by the terminal, which
    // lets the tests catch a change in order or width that writing and reading would share.
    CArchive ar;
    // The cast fixes each whole number at four bytes in the record.
    auto ints = [&](std::initializer_list<int> values) { for (int x : values) ar << int32_t(x); };
    auto floats = [&](std::initializer_list<float> values) { for (float x : values) ar << x; };
    ints({v, 1});                                              // 1 version, 2 stopper up
    ar << CString("07");                                       // 3 chute number
    if (v > 1) floats({0.3f, 1.2f, 1.1f, 0.6f, 0.02f, 0.03f});  // 4 frame height .. stopper thickness
    if (v > 2) ints({1, 1, 0, 0});                             // 5 auto drop, dropped flags, reserved
    if (v > 3) ints({1});                                      // 6 packing requested
    // The comma operators keep the four writes in one statement, so the condition covers the whole
    // row. Semicolons in their place would write the later parts for older versions too.
    if (v > 4) ints({2}), floats({0.5f, 0.25f}), ints({4}), floats({0.35f, 0.125f});  // 7 fill level
    if (v > 5) ints({1, 1}), floats({30.0f, 12.5f}), ints({2});  // 8 auto-cancel, packing condition
    if (v > 6) ints({6});                                        // 9 full count
    if (v > 7) ints({1});                                        // 10 branch completed pending
    if (v > 8) floats({0.1f, 0.2f, 0.9f});                       // 11 colour 4
    return ar.TakeBuffer();
}

// The values must agree with those in TerminalRecord; a change in one place needs the same change
// in the other. They differ from the defaults, so a row that is not read shows up.
void Fill(CGLKVTTerminal& t) {
    t.m_bStopperUp = 1;
    t.m_strChuteNo = "07";
    t.m_fFrameHeight = 0.3f, t.m_fTableLength = 1.2f, t.m_fTableWidth = 1.1f, t.m_fStopperHeight = 0.6f;
    t.m_fFrameThickness = 0.02f, t.m_fStopperThickness = 0.03f;
    t.m_bAutoDrop = 1, t.m_bDroppedBoxComplete = 1;
    t.m_bPackingRequested = 1;
    t.m_nFullCheck = 2, t.m_fFullArea = 0.5f, t.m_fFullVolume = 0.25f, t.m_nItemCount = 4;
    t.m_fItemArea = 0.35f, t.m_fItemVolume = 0.125f;
    t.m_bAutoCancelRunning = 1, t.m_bAutoCancel = 1, t.m_fAutoCancelTime = 30.0f, t.m_fAutoCancelRemaining = 12.5f;
    t.m_nPackingCondition = 2;
    t.m_nFullCount = 6;
    t.m_bBranchCompletedPending = 1;
    t.m_fFullColor[0] = 0.1f, t.m_fFullColor[1] = 0.2f, t.m_fFullColor[2] = 0.9f;
    // Set to 1 so that a terminal read back with 0 proves the flag is left out of the record.
    t.m_bExchangeRequested = 1;  // not archived
}

// The first part is taken by value, so the caller's bytes stay unchanged and can be joined with
// further records.
std::vector<uint8_t> Concat(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Bytes are compared first, then the members after reading, then the bytes of a second writing.
// Together they catch a field that is written but not read, or read into the wrong member.
TEST_F(TerminalTest, TheRecordIsTheAreasThenElevenRowsAndReadsBackWithTheCapacityCleared) {
    CGLKVTTerminal t;
    Fill(t);
    t.m_nMaxReserveCount = 5;
    CArchive base, whole;
    // The qualified call skips the override and writes the inherited part alone, which gives the
    // bytes that must come before the terminal's rows.
    t.CGLKarioki::Serialize(base);
    const std::vector<uint8_t> area = base.TakeBuffer();
    t.Serialize(whole);
    EXPECT_EQ(whole.TakeBuffer(), Concat(area, TerminalRecord(9)));

    CGLKVTTerminal read;
    CArchive in(Concat(area, TerminalRecord(9)));
    read.Serialize(in);
    EXPECT_TRUE(in.IsAtEnd());
    // The inherited capacity of 5 was in the record but is cleared on reading. The limit is now
    // the full count, 6, and a capacity kept alongside it would be a second limit.
    EXPECT_EQ(read.m_nMaxReserveCount, 0);
    EXPECT_EQ(read.GetLimit(), 6);
    EXPECT_EQ(read.m_strChuteNo, "07");
    EXPECT_EQ(read.m_bStopperUp, 1);
    EXPECT_FLOAT_EQ(read.m_fTableWidth, 1.1f);
    EXPECT_FLOAT_EQ(read.m_fStopperThickness, 0.03f);
    EXPECT_EQ(read.m_bAutoDrop, 1);
    EXPECT_EQ(read.m_nFullCheck, 2);
    EXPECT_FLOAT_EQ(read.m_fItemArea, 0.35f);
    EXPECT_FLOAT_EQ(read.m_fAutoCancelRemaining, 12.5f);
    EXPECT_EQ(read.m_nPackingCondition, 2);
    EXPECT_EQ(read.m_bBranchCompletedPending, 1);
    EXPECT_FLOAT_EQ(read.m_fFullColor[2], 0.9f);
    EXPECT_EQ(read.m_bExchangeRequested, 0);
    EXPECT_EQ(read.m_nTerminalVersion, 9);
    // Written again: the same record, but for the capacity the reading cleared.
    t.m_nMaxReserveCount = 0;
    CArchive again, expected;
    read.Serialize(again);
    t.Serialize(expected);
    EXPECT_EQ(again.TakeBuffer(), expected.TakeBuffer());
}

TEST_F(TerminalTest, OlderRecordsRestoreOnlyTheRowsOfTheirVersion) {
    CGLKVTTerminal plain;
    // A capacity other than 0 is needed to see that reading clears it for old versions as well.
    plain.m_nMaxReserveCount = 3;
    CArchive base;
    plain.CGLKarioki::Serialize(base);
    const std::vector<uint8_t> area = base.TakeBuffer();
    {
        CGLKVTTerminal t;
        // A version 1 record ends after the chute number. The checks below therefore see the
        // defaults of the later rows, while the end of the archive shows that nothing beyond the
        // record was asked for.
        CArchive in(Concat(area, TerminalRecord(1)));
        t.Serialize(in);
        EXPECT_TRUE(in.IsAtEnd());
        EXPECT_EQ(t.m_bStopperUp, 1);
        EXPECT_EQ(t.m_strChuteNo, "07");
        EXPECT_EQ(t.m_nMaxReserveCount, 0);
        EXPECT_FLOAT_EQ(t.m_fFrameHeight, 0.2f);
        EXPECT_FLOAT_EQ(t.m_fTableLength, 1.0f);
        EXPECT_FLOAT_EQ(t.m_fTableWidth, 1.0f);
        EXPECT_FLOAT_EQ(t.m_fStopperHeight, 0.5f);
        EXPECT_FLOAT_EQ(t.m_fFrameThickness, 0.01f);
        EXPECT_FLOAT_EQ(t.m_fStopperThickness, 0.01f);
        EXPECT_EQ(t.m_bAutoDrop, 0);
        EXPECT_EQ(t.m_nFullCheck, 0);
        EXPECT_EQ(t.GetLimit(), 0);
        EXPECT_FLOAT_EQ(t.m_fFullColor[0], 0.8f);
        EXPECT_FLOAT_EQ(t.m_fFullColor[1], 0.0f);
        EXPECT_FLOAT_EQ(t.m_fFullColor[2], 0.0f);
    }
    // Each later version reads exactly its rows: the first field of the next row keeps its default.
    const struct {
        int v;
        bool nextRowDefault;
    } versions[] = {{2, true}, {3, true}, {4, true}, {5, true}, {6, true}, {7, true}, {8, true}, {9, false}};
    // The limits follow TerminalRecord: version 5 passes the test for 4 and so brings the full
    // check of 2, but fails the one for 5, which leaves the auto-cancel at 0.
    for (const auto& c : versions) {
        SCOPED_TRACE(c.v);
        CGLKVTTerminal t;
        CArchive in(Concat(area, TerminalRecord(c.v)));
        t.Serialize(in);
        // Too few bytes read would leave a rest here, and in a model file the next element would
        // then start in the wrong place.
        EXPECT_TRUE(in.IsAtEnd());
        EXPECT_FLOAT_EQ(t.m_fTableLength, 1.2f);
        EXPECT_EQ(t.m_bAutoDrop, c.v > 2 ? 1 : 0);
        EXPECT_EQ(t.m_bPackingRequested, c.v > 3 ? 1 : 0);
        EXPECT_EQ(t.m_nFullCheck, c.v > 4 ? 2 : 0);
        EXPECT_EQ(t.m_bAutoCancel, c.v > 5 ? 1 : 0);
        EXPECT_EQ(t.GetLimit(), c.v > 6 ? 6 : 0);
        EXPECT_EQ(t.m_bBranchCompletedPending, c.v > 7 ? 1 : 0);
        // The exact comparison holds because the default is the same literal, while version 9
        // brings 0.1 in its place.
        EXPECT_EQ(t.m_fFullColor[0] == 0.8f, c.nextRowDefault);
        EXPECT_EQ(t.m_nMaxReserveCount, 0);
    }
}

// The full state is not handed over as a flag of its own: it follows from the item count of 2
// against the limit of 2. The running auto-cancel is archived.
TEST_F(TerminalTest, AModelSavedWithAFullChuteReopensIntoTheSameRunState) {
    terminal->m_nFullCheck = CGLKVTTerminal::kFullByCount;
    terminal->SetLimit(2);
    terminal->m_bAutoCancel = 1;
    terminal->m_fAutoCancelTime = 30.0f;
    for (int i = 0; i < 2; ++i) ASSERT_TRUE(terminal->AcceptLoad(Carton(0.2f, 0.2f, 0.1f)));
    ASSERT_TRUE(terminal->IsFull());
    const std::vector<uint8_t> bytes = doc.SaveToBytes();
    CKorvexDoc reopened;
    ASSERT_TRUE(reopened.LoadFromBytes(bytes));
    auto* read = DynamicDownCast<CGLKVTTerminal>(reopened.FindElementByName("T1"));
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(read->IsFull());
    EXPECT_EQ(read->m_bAutoCancelRunning, 1);
    // No run was started, so no time has passed and the countdown still stands at its full 30
    // seconds.
    EXPECT_FLOAT_EQ(read->m_fAutoCancelRemaining, 30.0f);
    EXPECT_EQ(read->GetChuteNo(), "03");
    EXPECT_EQ(read->GetLoadCount(), 2);
    // Its controller is the reopened one.
    EXPECT_EQ(read->FindSorterController(), reopened.FindElementByName("KVT_SORTER_CONTROLLER_00001"));
    EXPECT_NE(read->FindSorterController(), nullptr);
    // Placing goes on beside the two items read, not on top of one of them.
    EXPECT_EQ(read->m_Arrange.GetCursorX(), terminal->m_Arrange.GetCursorX());
    EXPECT_EQ(read->m_Arrange.GetCursorZ(), terminal->m_Arrange.GetCursorZ());
    reopened.OnCloseDocument();
}

TEST_F(TerminalTest, TheMenuRowPlacesAColouredTerminalAtTheClick) {
    // Earlier placements may have moved the stagger on. Without this the terminal could miss the
    // clicked point (2, 3) by that offset.
    ResetStaggerOffsets();
    FloorClickHost floor;
    doc.SetHost(&floor);
    CGLElement* placed = PlaceThroughAddCommand(doc, 33281);
    // The fixture's host is restored before the ASSERT, since leaving early would otherwise keep
    // the document pointing at a destroyed local object.
    doc.SetHost(&host);
    auto* t = DynamicDownCast<CGLKVTTerminal>(placed);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->GetName(), FormatString("KVT_TERMINAL_%05d", t->GetElementNumber()));
    EXPECT_FLOAT_EQ(t->GetX(), 2.0f);
    EXPECT_FLOAT_EQ(t->GetZ(), 3.0f);
    const float colours[3][3] = {{0.9f, 0.6f, 0.5f}, {0.0f, 0.7f, 0.1f}, {0.5f, 0.6f, 0.6f}};
    const float got[3][3] = {{t->GetColor1Red(), t->GetColor1Green(), t->GetColor1Blue()},
                             {t->GetColor2Red(), t->GetColor2Green(), t->GetColor2Blue()},
                             {t->GetColor3Red(), t->GetColor3Green(), t->GetColor3Blue()}};
    for (int i = 0; i < 3; ++i)
        for (int c = 0; c < 3; ++c) EXPECT_FLOAT_EQ(got[i][c], colours[i][c]) << i << c;
    // These are the frame's measures; the table's length and width of 1.0 are kept in members of
    // the terminal.
    EXPECT_FLOAT_EQ(t->GetLength(), 0.8f);
    EXPECT_FLOAT_EQ(t->GetWidth(), 0.8f);
    EXPECT_FLOAT_EQ(t->GetHeight(), 0.1f);
    EXPECT_FLOAT_EQ(t->GetEntrySpaceMember(), 0.8f);
    EXPECT_EQ(t->GetTypeCodeEx(), 130);
    // The full count stands for the capacity limit.
    t->SetLimit(4);
    EXPECT_EQ(t->m_nFullCount, 4);
    EXPECT_EQ(t->m_nMaxReserveCount, 0);
}

// The values are set directly, without loads or a run, so what has changed afterwards was changed
// by the reset alone.
TEST_F(TerminalTest, AResetZeroesTheCountsButLetsTheAutoCancelRun) {
    terminal->m_nFullCheck = CGLKVTTerminal::kFullByCount;
    terminal->m_nItemCount = 2;
    terminal->m_fItemArea = 0.5f;
    terminal->m_bStopperUp = 1;
    terminal->m_bPackingRequested = 1;
    terminal->m_bExchangeRequested = 1;
    terminal->m_bAutoCancel = terminal->m_bAutoCancelRunning = 1;
    terminal->m_fAutoCancelRemaining = 7.5f;
    EXPECT_TRUE(terminal->Reset());
    EXPECT_EQ(terminal->m_nItemCount, 0);
    EXPECT_FLOAT_EQ(terminal->m_fItemArea, 0.0f);
    // The three flags are 0 or 1, so a sum of 0 means that they are all down.
    EXPECT_EQ(terminal->m_bStopperUp + terminal->m_bPackingRequested + terminal->m_bExchangeRequested, 0);
    EXPECT_EQ(terminal->m_bAutoCancelRunning, 1);
    EXPECT_FLOAT_EQ(terminal->m_fAutoCancelRemaining, 7.5f);
}

// ---- Fill level ------------------------------------------------------------------------------------

TEST_F(TerminalTest, ByCountTheThirdItemFillsTheChuteAndTakingOneOutEmptiesIt) {
    // With a limit of 3, two items leave the chute open and the third reaches the limit. A notice
    // is due where the level crosses it, not for items below it.
    terminal->m_nFullCheck = CGLKVTTerminal::kFullByCount;
    terminal->SetLimit(3);
    for (int i = 0; i < 2; ++i) ASSERT_TRUE(terminal->AcceptLoad(Carton(0.2f, 0.2f, 0.1f)));
    EXPECT_TRUE(ctrl->notices.empty());
    // The entry space answers with two values here: 10 while the chute takes items and 0 while it
    // is full. The line upstream is held by this value.
    EXPECT_EQ(terminal->GetEntrySpace(nullptr, nullptr), 10.0f);
    ASSERT_TRUE(terminal->AcceptLoad(Carton(0.2f, 0.2f, 0.1f)));
    EXPECT_EQ(ctrl->notices, (Notices{{"03", 1}}));
    EXPECT_TRUE(terminal->IsFull());
    EXPECT_EQ(terminal->GetEntrySpace(nullptr, nullptr), 0.0f);
    EXPECT_TRUE(ctrl->m_TerminalFullChutes.Contains("03"));

    // In spite of its name the call takes the child out of the terminal, and it finds it by
    // barcode. The count drops from 3 to 2, which ends the full state.
    CGLElement* taken = terminal->FindChildByName("BC2");
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(taken->GetBarcode(), "BC2");
    EXPECT_EQ(terminal->m_nItemCount, 2);
    // (The take-out's own step, still full, repeats the full notice before the level drops.)
    EXPECT_EQ(ctrl->notices.back(), std::make_pair(std::string("03"), 0));
    EXPECT_FALSE(ctrl->m_TerminalFullChutes.Contains("03"));
    // The number of notices is kept rather than assumed, because the step before may have repeated
    // one.
    const size_t told = ctrl->notices.size();
    CObject* next = nullptr;
    EXPECT_EQ(terminal->TakeNextLoad(next), 1);
    EXPECT_EQ(terminal->m_nItemCount, 1);
    EXPECT_EQ(ctrl->notices.size(), told);  // not full before, not full after: nothing told
}

// The item of 0.4 by 0.5 by 0.2 has an area of 0.2 and a volume of 0.04. The mode decides which
// one of the three measures moves; the other two stay at 0.
TEST_F(TerminalTest, EachModeCountsOnlyItsMeasureAndNeverGoesBelowZero) {
    const struct {
        int mode;
        float length, width, height;
        int count;
        float area, volume;
    } cases[] = {
        {CGLKVTTerminal::kFullNone, 0.4f, 0.5f, 0.2f, 0, 0.0f, 0.0f},
        {CGLKVTTerminal::kFullByCount, 0.4f, 0.5f, 0.2f, 1, 0.0f, 0.0f},
        {CGLKVTTerminal::kFullByArea, 0.4f, 0.5f, 0.2f, 0, 0.2f, 0.0f},
        {CGLKVTTerminal::kFullByVolume, 0.4f, 0.5f, 0.2f, 0, 0.0f, 0.04f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        // The level of the previous round is cleared before the mode changes, so a measure can't
        // carry over into the next case.
        terminal->Reset();
        terminal->m_nFullCheck = c.mode;
        CGLBoxOfCarton* item = Carton(c.length, c.width, c.height);
        ASSERT_TRUE(terminal->AcceptLoad(item));
        EXPECT_EQ(terminal->m_nItemCount, c.count);
        EXPECT_FLOAT_EQ(terminal->m_fItemArea, c.area);
        EXPECT_FLOAT_EQ(terminal->m_fItemVolume, c.volume);
        // More taken out than was put in leaves nothing, never less.
        ASSERT_EQ(terminal->FindChildByName(item->GetBarcode()), item);
        // Taking the item out has already counted it off once. This second count with 0, meaning
        // out, would give -1 or a negative area without the floor at zero.
        terminal->UpdateFillLevel(item, 0);
        EXPECT_EQ(terminal->m_nItemCount, 0);
        EXPECT_FLOAT_EQ(terminal->m_fItemArea, 0.0f);
        EXPECT_FLOAT_EQ(terminal->m_fItemVolume, 0.0f);
    }
    // A load that is no sorted item is placed without touching the level.
    terminal->m_nFullCheck = CGLKVTTerminal::kFullByCount;
    // A plain element is neither a carton nor a folding container, so it becomes a child of the
    // terminal but does not count, even in count mode.
    CGLElement* plain = AddLoad<CGLElement>("PLAIN", "PB");
    plain->SetDimensions(0.3f, 0.3f, 0.3f);
    ASSERT_TRUE(terminal->AcceptLoad(plain));
    EXPECT_EQ(plain->GetParent(), terminal);
    EXPECT_EQ(terminal->m_nItemCount, 0);
    EXPECT_TRUE(ctrl->notices.empty());
}

// Zero stands for no threshold. A plain comparison of level and threshold would call even an empty
// chute full as soon as a mode is chosen.
TEST_F(TerminalTest, AThresholdOfZeroNeverFillsTheChute) {
    for (int mode : {1, 2, 3}) {
        terminal->m_nFullCheck = mode;
        terminal->m_nItemCount = 9, terminal->m_fItemArea = 9.0f, terminal->m_fItemVolume = 9.0f;
        EXPECT_FALSE(terminal->IsFull()) << mode;
    }
}

// ---- Chute-full cycle --------------------------------------------------------------------------------

TEST_F(TerminalTest, TheAutoCancelResetsTheFullChuteAfterItsTimeWithoutAnExchange) {
    // The manager is linked although it should hear nothing: the empty request list at the end
    // then shows that the auto-cancel takes the place of the exchange, not that there was no one
    // to ask.
    CGLJobManager* manager = ExchangeManager();
    StartRun(0.25);
    terminal->m_nFullCheck = CGLKVTTerminal::kFullByCount;
    terminal->SetLimit(1);
    terminal->m_bAutoCancel = 1;
    terminal->m_fAutoCancelTime = 30.0f;
    ASSERT_TRUE(terminal->AcceptLoad(Carton(0.2f, 0.2f, 0.1f)));
    EXPECT_EQ(ctrl->notices, (Notices{{"03", 1}}));
    EXPECT_EQ(terminal->m_bAutoCancelRunning, 1);
    // At 0.25 seconds a step, 30 seconds are 120 steps. After 119 of them 0.25 seconds are left
    // and the chute must still be full; the next tick uses them up.
    for (int i = 0; i < 119; ++i) doc.Tick(0.0);
    EXPECT_TRUE(terminal->IsFull());
    EXPECT_TRUE(EventsOfKind("KVT_CHUTE_FULL_RESET").empty());
    doc.Tick(0.0);
    EXPECT_FALSE(terminal->IsFull());
    EXPECT_EQ(terminal->m_bAutoCancelRunning, 0);
    // One notice for full and one for released: the ticks in between must not repeat the first.
    EXPECT_EQ(ctrl->notices, (Notices{{"03", 1}, {"03", 0}}));
    EXPECT_EQ(manager->m_listJobRequests.GetCount(), 0);
    const std::vector<WorkerEvent> full = EventsOfKind("KVT_CHUTE_FULL");
    const std::vector<WorkerEvent> reset = EventsOfKind("KVT_CHUTE_FULL_RESET");
    ASSERT_EQ(full.size(), 1u);
    ASSERT_EQ(reset.size(), 1u);
    // Both events carry the controller as source, while the terminal and its chute number stand in
    // the text.
    for (const WorkerEvent& e : {full[0], reset[0]}) {
        EXPECT_EQ(e.level, "I");
        EXPECT_EQ(e.source, "KVT_SORTER_CONTROLLER_00001");
        EXPECT_EQ(e.text, "T1,KVT_TERMINAL,03");
    }
}

// Whether the exchange was asked is in no record: a terminal read full had asked already when its
// auto-cancel is off and its controller and exchange manager are linked (under the no-stop
// handling only while its stopper is down). Saved while full and asked, the reopened run sends no
// second request and logs the chute full no second time.
TEST_F(TerminalTest, ATerminalSavedWhileItsExchangeIsAskedAsksNoSecondTime) {
    CGLJobManager* manager = ExchangeManager();
    StartRun(0.25);
    terminal->m_nFullCheck = CGLKVTTerminal::kFullByCount;
    terminal->SetLimit(1);
    ASSERT_TRUE(terminal->AcceptLoad(Carton(0.2f, 0.2f, 0.1f)));
    // The request is made in the terminal's step, not while the load is accepted, so one tick is
    // needed before saving.
    doc.Tick(0.0);
    ASSERT_EQ(manager->m_listJobRequests.GetCount(), 1);
    ASSERT_EQ(terminal->m_bExchangeRequested, 1);
    const std::vector<uint8_t> saved = doc.SaveToBytes();

    CKorvexDoc reopened;
    ASSERT_TRUE(reopened.LoadFromBytes(saved));
    auto* t = DynamicDownCast<CGLKVTTerminal>(reopened.FindElementByName("T1"));
    auto* m = DynamicDownCast<CGLJobManager>(reopened.FindElementByName("JM_EXCHANGE"));
    ASSERT_TRUE(t && m);
    EXPECT_EQ(t->m_bExchangeRequested, 1);
    // The count is taken before the run starts, so the check further down notices a new request
    // whatever was read from the file.
    const int stored = m->m_listJobRequests.GetCount();
    // The reopened document gets the same fixed step and is started by hand, as the fixture's
    // StartRun serves its own document.
    reopened.SetMaxStep(0.25);
    reopened.OnFixedInterval();
    reopened.SetFixedStep(0.25);
    reopened.OnStartStop();
    // A single tick was enough for the first request, so eight leave ample room for a second one
    // to appear.
    for (int i = 0; i < 8; ++i) reopened.Tick(0.0);
    EXPECT_EQ(m->m_listJobRequests.GetCount(), stored);  // one request in all
    reopened.OnCloseDocument();

    // What the terminal read rebuilds, case by case.
    struct Case {
        const char* what;
        int autoCancel, handling, stopperUp;
        bool manager, full;
        int asked;
    };
    // The terminal in memory still has its flag at 1 from the request above, yet some rows expect
    // 0. The flag is not archived, so the result can come from nothing but the conditions each row
    // sets.
    const Case cases[] = {
        {"full, stopping handling", 0, 0, 0, true, true, 1},
        {"full, stopper up", 0, 0, 1, true, true, 1},
        {"auto-cancel", 1, 0, 0, true, true, 0},
        {"not full", 0, 0, 0, true, false, 0},
        {"no exchange manager", 0, 0, 0, false, true, 0},
        {"no-stop handling, stopper down", 0, 1, 0, true, true, 1},
        {"no-stop handling, stopper up", 0, 1, 1, true, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        terminal->m_bAutoCancel = c.autoCancel;
        terminal->m_bAutoCancelRunning = 0;
        terminal->m_bStopperUp = c.stopperUp;
        // One item lies in the chute: a limit of 1 makes it full, a limit of 5 does not.
        terminal->SetLimit(c.full ? 1 : 5);
        ctrl->m_nChuteFullHandling = c.handling;
        // The link is removed first and added again where the row wants it, so it exists once or
        // not at all, whatever the row before left.
        terminal->RemoveControlLink1(manager);
        if (c.manager) terminal->AddControlLink1("JobRequestConnect3", manager);
        CKorvexDoc read;
        // A new document is read for each row, because the flag is worked out while loading and
        // not when the conditions change.
        ASSERT_TRUE(read.LoadFromBytes(doc.SaveToBytes()));
        auto* r = DynamicDownCast<CGLKVTTerminal>(read.FindElementByName("T1"));
        ASSERT_TRUE(r);
        EXPECT_EQ(r->m_bExchangeRequested, c.asked);
        read.OnCloseDocument();
    }
}

TEST_F(TerminalTest, AFullChuteAsksItsExchangeManagerOnceUnlessFullChutesDoNotStop) {
    CGLJobManager* manager = ExchangeManager();
    terminal->SetJobRequestGroup("GRP");
    // The dot stands for one character, so G.P matches GRP. The manager's text is the pattern and
    // the terminal's group the text tested against it.
    manager->m_strJobRequestGroup = "G.P";  // a pattern the group matches
    StartRun(0.25);
    terminal->m_nFullCheck = CGLKVTTerminal::kFullByCount;
    terminal->SetLimit(1);
    ASSERT_TRUE(terminal->AcceptLoad(Carton(0.2f, 0.2f, 0.1f)));
    // Accepting the item makes the chute full but sends nothing yet; the next step of the terminal
    // does.
    EXPECT_EQ(manager->m_listJobRequests.GetCount(), 0);
    doc.Tick(0.0);
    ASSERT_EQ(manager->m_listJobRequests.GetCount(), 1);
    auto* request = static_cast<CJobInfo*>(manager->m_listJobRequests.GetHead());
    EXPECT_EQ(request->m_strRequestDeviceName, "T1");
    EXPECT_EQ(request->m_nJobType, 1);
    EXPECT_EQ(request->m_strJobRequestGroup, "GRP");
    // The request concerns the box at the chute and not a particular item, so the barcode stays
    // empty.
    EXPECT_TRUE(request->m_strLoadBarcode.IsEmpty());
    EXPECT_EQ(terminal->m_bExchangeRequested, 1);
    // The chute stays full over these steps. The flag set with the first request is what keeps the
    // count at 1.
    for (int i = 0; i < 5; ++i) doc.Tick(0.0);
    EXPECT_EQ(manager->m_listJobRequests.GetCount(), 1);
    EXPECT_EQ(EventsOfKind("KVT_CHUTE_FULL").size(), 1u);
    // The worker exchanged the box.
    terminal->ResetChuteFull();
    EXPECT_EQ(terminal->m_bExchangeRequested, 0);
    EXPECT_EQ(ctrl->notices.back(), std::make_pair(std::string("03"), 0));

    // Full chutes that do not stop the line: the terminal asks nothing itself.
    ctrl->m_nChuteFullHandling = 1;
    ASSERT_TRUE(terminal->AcceptLoad(Carton(0.2f, 0.2f, 0.1f)));
    for (int i = 0; i < 3; ++i) doc.Tick(0.0);
    EXPECT_EQ(manager->m_listJobRequests.GetCount(), 1);
    EXPECT_EQ(terminal->m_bExchangeRequested, 0);
    // The controller asks instead, once, and not while the stopper holds the chute.
    terminal->m_bStopperUp = 1;
    // The raised stopper blocks the request, so the count stays at 1.
    terminal->RequestBoxExchangeIfIdle();
    EXPECT_EQ(manager->m_listJobRequests.GetCount(), 1);
    terminal->m_bStopperUp = 0;
    terminal->RequestBoxExchangeIfIdle();
    // The second call finds the request already made and adds nothing: the count goes from 1 to 2,
    // not to 3.
    terminal->RequestBoxExchangeIfIdle();
    EXPECT_EQ(manager->m_listJobRequests.GetCount(), 2);
}

// The managers are tried in the order of their links. Two of them under one link name show whether
// the group or the order decides.
TEST_F(TerminalTest, TheExchangeManagerIsTheFirstThatServesTheGroup) {
    terminal->SetJobRequestGroup("GRP");
    CGLJobManager* other = AddJobManager("JM_OTHER");
    other->m_strJobRequestGroup = "ZZZ";
    CGLJobManager* open = AddJobManager("JM_OPEN");
    terminal->AddControlLink1("JobRequestConnect3", other);
    terminal->AddControlLink1("JobRequestConnect3", open);
    // The manager linked first wants ZZZ and is passed over, so the search must go on instead of
    // stopping at the first link.
    EXPECT_EQ(terminal->FindJobManager("JobRequestConnect3"), open);  // an empty job text serves all
    open->m_strJobRequestGroup = "GRP";
    EXPECT_EQ(terminal->FindJobManager("JobRequestConnect3"), open);
    open->m_strJobRequestGroup = "OTHER";
    // With ZZZ and OTHER neither manager fits GRP. The answer is null then, and callers have to
    // expect it.
    EXPECT_EQ(terminal->FindJobManager("JobRequestConnect3"), nullptr);
    EXPECT_EQ(terminal->FindJobManager("JobRequestConnect2"), nullptr);
    terminal->SetJobRequestGroup("");
    // A terminal without a group takes the first linked manager, even though that one has a job
    // text of its own.
    EXPECT_EQ(terminal->FindJobManager("JobRequestConnect3"), other);
}

TEST_F(TerminalTest, WithoutAControllerTheLevelIsKeptButNothingIsToldOrAsked) {
    // Both entries have to go, for the same reason that both were made in SetUp: one side alone
    // would still know the other.
    ctrl->RemoveControlLink1(terminal);
    terminal->RemoveControlLink2(ctrl);
    CGLJobManager* manager = ExchangeManager();
    StartRun(0.25);
    terminal->m_nFullCheck = CGLKVTTerminal::kFullByCount;
    terminal->SetLimit(1);
    ASSERT_TRUE(terminal->AcceptLoad(Carton(0.2f, 0.2f, 0.1f)));
    doc.Tick(0.0);
    // The level is the terminal's own affair and reaches the limit without a controller. The
    // exchange request is not made, although a manager is linked and the chute is full.
    EXPECT_TRUE(terminal->IsFull());
    EXPECT_TRUE(ctrl->notices.empty());
    EXPECT_EQ(manager->m_listJobRequests.GetCount(), 0);
    EXPECT_TRUE(EventsOfKind("KVT_CHUTE_FULL").empty());
}

// ---- Stopper ------------------------------------------------------------------------------------------

TEST_F(TerminalTest, AnItemThatCompletesAProductLineHoldsTheChuteUntilTheControllerReleasesIt) {
    // Chute-last: the branch is reported (the placing's own step tells the linked controller at
    // once), the chute stays open.
    ASSERT_TRUE(terminal->AcceptLoad(Carton(0.2f, 0.2f, 0.1f, 1, 1)));
    // Both flags are set on this item. The last item of the chute takes precedence over the
    // completed box, so the stopper stays down.
    EXPECT_EQ(terminal->IsStopperUp(), 0);
    // The pending mark is already back at 0, because the step run during the placing has passed
    // the report on.
    EXPECT_EQ(terminal->m_bBranchCompletedPending, 0);
    // Box-complete only: the stopper rises.
    ASSERT_TRUE(terminal->AcceptLoad(Carton(0.2f, 0.2f, 0.1f, 1, 0)));
    EXPECT_EQ(terminal->IsStopperUp(), 1);
    // The chute is not full, as no full check was chosen. The raised stopper closes the entry by
    // itself.
    EXPECT_EQ(terminal->GetEntrySpace(nullptr, nullptr), 0.0f);
    // Lowering it without a pending request opens the entry again at once, which the 10 below
    // shows.
    terminal->SetStopper(0, 0);
    EXPECT_EQ(terminal->GetEntrySpace(nullptr, nullptr), 10.0f);
    // A folding container is sorted the same way.
    auto* oricon = AddLoad<CGLOricon>("O1", "OB1");
    oricon->SetDimensions(0.2f, 0.2f, 0.1f);
    // Box-complete is set and chute-last is left alone, the same pair of flags that raised the
    // stopper for the carton.
    oricon->SetPickState(1);
    ASSERT_TRUE(terminal->AcceptLoad(oricon));
    EXPECT_EQ(terminal->IsStopperUp(), 1);
}

TEST_F(TerminalTest, HoldIfLoadedAndThePendingRequestOfAnAutomaticDrop) {
    // This second terminal has no load and no links. Holding it must report 0, so a caller can
    // tell that nothing is there to pack.
    CGLKVTTerminal* empty = Named(new CGLKVTTerminal, "T2");
    EXPECT_EQ(empty->HoldIfLoaded(), 0);
    ASSERT_TRUE(terminal->AcceptLoad(Carton(0.2f, 0.2f, 0.1f)));
    // This raises the stopper as well, and the next step relies on it being up.
    EXPECT_EQ(terminal->HoldIfLoaded(), 1);

    // With automatic drop a pending request is kept and the stopper stays as it is.
    terminal->SetAutoDrop(1);
    // The 0 asks for the stopper to go down, but the 1 marks a request as pending, and with
    // automatic drop that wins: the stopper is still up from the hold before.
    terminal->SetStopper(0, 1);
    EXPECT_EQ(terminal->IsPackingRequested(), 1);
    EXPECT_EQ(terminal->IsStopperUp(), 1);
    // Without the pending mark the same call does lower it, which also opens the chute for the
    // item that follows.
    terminal->SetStopper(0, 0);
    EXPECT_EQ(terminal->IsStopperUp(), 0);
    // An item taken in with automatic drop is marked for the drop in the job-request table.
    CGLBoxOfCarton* marked = Carton(0.2f, 0.2f, 0.1f);
    ASSERT_TRUE(terminal->AcceptLoad(marked));
    // The entry is looked up by barcode and kind 2 together, so an entry of another kind for the
    // same carton would not satisfy the check.
    EXPECT_TRUE(terminal->m_JobRequestTable.HasLoadRequest(marked->GetBarcode(), 2));
    // The mark for an acceptance under way must be back at 0 once the call returns.
    EXPECT_EQ(terminal->m_bAccepting, 0);
}

} // namespace
