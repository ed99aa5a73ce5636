// The multi-function station: its exit rules, the route by section kind and the turn test, the
// waiting senders, palletizing through the arrow, the unload counts a pallet cannot give, items
// handed out with their job requests, the mode switch and its arrows, the turn delay, the record,
// the defaults, the add-device row and the arrow's colours as drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "common/FileBytes.h"
#include "common/HostProgram.h"
#include "common/TopDownGlView.h"
#include "core/doc/AddDeviceTable.h"
#include "fw/ui/CommandTable.h"
#include "fw/ui/HeadlessUiHost.h"
#include "core/ProfileDefaults.h"
#include "devices/conveyors/sections/GLPalDepalSectionConveyer.h"
#include "devices/conveyors/sections/InOutSectionTestSupport.h"
#include "devices/loads/boxes/GLBoxOfCarton.h"
#include "devices/loads/pallets/GLPallet.h"
#include "devices/loads/pallets/GLPalletOfBara.h"
#include "devices/loads/sources/GLPalletSource.h"
#include "devices/loads/sinks/GLPartSink.h"
#include "devices/stations/PalletStationTestSupport.h"
#include "devices/storage/GLEditLocationArrow.h"
#include "fw/Archive.h"
#include "fw/ProfileFile.h"

namespace {

using P = CGLPalDepalSectionConveyer;

// Every helper works on the one document of the base fixture, so a test that builds several
// stations or pallets must give each its own name.
class PalDepalTest : public InOutSectionFixture {
protected:
    // Returns a station ready to run. The form is set before AfterCreate, and Reset comes last. It
    // starts in palletize mode with its arrow already built, so a test reaches depalletize mode
    // with one SwitchMode and pass-through with two.
    P* NewStation(int kind = P::kCross1, const char* name = "MULTI_FUNCTION_ST_00001") {
        auto* s = Add(new P, name);
        s->SetForm(kind);
        s->AfterCreate();
        s->Reset();
        return s;
    }
    // The boxes go on through the pallet's own AcceptLoad and are named after it, such as
    // PAL_BOX_1 and PAL_BOX_2. Their number is what the remaining-count rules and the unload
    // counts are measured against.
    CGLPallet* NewPallet(const char* name, int boxes) {
        auto* pallet = NewLoad<CGLPallet>(name, 0.4f, 0.3f, 0.2f);
        for (int i = 0; i < boxes; ++i)
            EXPECT_TRUE(pallet->AcceptLoad(NewLoad(FormatString("%s_BOX_%d", name, i + 1).c_str(), 0.1f, 0.1f, 0.1f)));
        return pallet;
    }
    // Brings the load to the station's centre.
    void ToCentre(P* s, CGLElement* load) {
        // The load has to be accepted first, because the lines after it override where it stands.
        // Setting the flag by OR keeps the load's other flags. Together they replace the sub-steps
        // of travel, so rules and unloading can be tested at once.
        ASSERT_TRUE(s->AcceptLoad(load));
        load->SetXZ(s->GetLength() * 0.5f, 0.0f);
        load->SetFlags(load->GetFlags() | P::kAtProcessPosition);
    }
    // The new row is handed to the list and not deleted here. Rows that a test evaluates directly,
    // without a list, are deleted by that test.
    static void AddRule(CObList& list, const char* device, const char* item, const char* column3, const char* value) {
        list.AddTail(P::MakeRuleRow("R", device, item, column3, value));
    }
};

}  // namespace

// Checks a rule at three levels: one row against the load or a linked device, a whole set without
// rows, and the route that the two sets give together.
TEST_F(PalDepalTest, RowsOnTheLoadAndOnControlDevicesAndTheTwoSets) {
    P* s = NewStation();
    CGLPallet* pallet = NewPallet("PAL", 2);
    pallet->SetLevel(3);
    pallet->SetDestination("AB1");
    ToCentre(s, pallet);
    auto* lamp = Add(new RoomReceiver, "LAMP");
    auto* stranger = Add(new RoomReceiver, "STRANGER");
    // Only LAMP is put on the control port. STRANGER stays in the same document without a link, so
    // its rows show that being found by name is not enough.
    s->AddControlLink1("ControlConnect1", lamp);

    // An empty device means the row asks about the load at the centre: here 2 boxes, level 3,
    // destination AB1. A load attribute is matched as a pattern, so "A.*" fits AB1 and "X.*" does
    // not. An unknown item or attribute makes the row fail, even when the value itself would
    // match.
    struct Case {
        const char *device, *item, *column3, *value;
        bool holds;
    } cases[] = {
        {"", P::kItemRemaining, "  >=", "2", true},
        {"", P::kItemRemaining, "  >", "2", false},
        {"", P::kItemRemaining, "  <=", "2", true},
        {"", P::kItemLevel, "  ==", "3", true},
        {"", P::kItemLevel, "  !=", "3", false},
        {"", P::kItemBank, "  ==", "0", true},
        {"", P::kItemRemaining, "  <>", "2", false},
        {"", P::kItemLoadInfo, P::kAttrDestination, "A.*", true},
        {"", P::kItemLoadInfo, P::kAttrDestination, "X.*", false},
        {"", P::kItemLoadInfo, P::kAttrDestination, "AB1", true},
        {"", P::kItemLoadInfo, "其他", "AB1", false},
        {"", "其他", "  ==", "0", false},
        {"LAMP", P::kItemSwitch, P::kSwitchOn, "", true},
        {"LAMP", P::kItemSwitch, P::kSwitchOff, "", false},
        {"LAMP", P::kItemDeviceCount, "  <", "1", true},
        {"LAMP", P::kItemDeviceCount, "  >=", "1", false},
        {"STRANGER", P::kItemSwitch, P::kSwitchOn, "", false},
    };
    // Both devices are switched on, so the failing STRANGER row can only be due to the missing
    // control link.
    lamp->SetPower(1);
    stranger->SetPower(1);
    for (const Case& c : cases) {
        CStringArrayObject* row = P::MakeRuleRow("R", c.device, c.item, c.column3, c.value);
        EXPECT_EQ(s->EvaluateRule(row->m_texts), c.holds) << c.device << " " << c.item << " " << c.column3 << " " << c.value;
        delete row;
    }
    // The same kind of row held while the lamp was on. It fails once the power is off, so the
    // switch state is read at each evaluation and not kept in the row.
    CStringArrayObject* on = P::MakeRuleRow("R", "LAMP", P::kItemSwitch, P::kSwitchOn, "");
    lamp->SetPower(0);
    EXPECT_FALSE(s->EvaluateRule(on->m_texts));
    delete on;
    // The remaining count of one box does not reach 2, three do.
    CGLPallet* one = NewPallet("ONE", 1);
    CGLPallet* three = NewPallet("THREE", 3);
    CStringArrayObject* atLeast2 = P::MakeRuleRow("R", "", P::kItemRemaining, "  >=", "2");
    // The pallet evaluated so far is taken off the station before the next is brought in, so that
    // the count is read from the new one: 1 >= 2 fails, 3 >= 2 holds.
    s->RemoveReference(pallet);
    ToCentre(s, one);
    EXPECT_FALSE(s->EvaluateRule(atLeast2->m_texts));
    s->RemoveReference(one);
    ToCentre(s, three);
    EXPECT_TRUE(s->EvaluateRule(atLeast2->m_texts));
    delete atLeast2;

    // Sets: rules 1 enabled OR without rows send nothing to target 1, AND without rows everything.
    s->SetRule1Enabled(1);
    // The logic value is a bit mask with one choice for each set. An empty OR has nothing that
    // could hold and is false; an empty AND has nothing that could fail and is true.
    s->SetRuleLogic(P::kRules1Or | P::kRules2And);
    EXPECT_FALSE(s->EvaluateRuleSet1());
    s->SetRuleLogic(P::kRules1And | P::kRules2And);
    EXPECT_TRUE(s->EvaluateRuleSet1());
    // Rules 2 disabled: AND lets every load through, OR none.
    EXPECT_TRUE(s->EvaluateRuleSet2());
    s->SetRuleLogic(P::kRules1Or | P::kRules2Or);
    EXPECT_FALSE(s->EvaluateRuleSet2());
    // Set 1 fails and set 2 holds, so the route falls to the second target, which is exit 3 for
    // this form.
    s->SetRuleLogic(P::kRules1Or | P::kRules2And);
    EXPECT_TRUE(s->DecideRoute());
    EXPECT_EQ(s->GetExit(), 3);
    // With both sets failing there is no decision, and DecideRoute reports that by returning
    // false.
    s->SetRuleLogic(P::kRules1Or | P::kRules2Or);
    EXPECT_FALSE(s->DecideRoute());
    // The extra bit changes only the outcome for a load that neither set lets through: it now goes
    // to exit 3, the second target, instead of staying undecided.
    s->SetRuleLogic(P::kRules1Or | P::kRules2Or | P::kUnconditional);
    EXPECT_TRUE(s->DecideRoute());
    EXPECT_EQ(s->GetExit(), 3);

    // Pruning drops rows naming devices not on the control port, and keeps the load rows.
    AddRule(s->GetRuleList1(), "STRANGER", P::kItemSwitch, P::kSwitchOn, "");
    // Three rows go in and two remain: STRANGER is dropped, while LAMP is linked and the row with
    // an empty device names no device to check.
    AddRule(s->GetRuleList1(), "LAMP", P::kItemSwitch, P::kSwitchOn, "");
    AddRule(s->GetRuleList1(), "", P::kItemLevel, "  ==", "3");
    s->PruneRules(s->GetRuleList1());
    EXPECT_EQ(s->GetRuleList1().GetCount(), 2);
}

// The first table covers which exit a form gives for each result of set 1, the second which pairs
// of entry side and exit count as a turn.
TEST_F(PalDepalTest, TheExitByKindAndTheTurnTest) {
    struct Case {
        int kind;
        int rules1;  // rules 1 AND without rows (true) or OR without rows (false)
        int exit;    // -1: no decision
    } cases[] = {
        {P::kCross1, 1, 1},      {P::kCross1, 0, 3},      {P::kCross2, 1, 2},     {P::kCross2, 0, 3},
        {P::kRightMerge, 1, 0},  {P::kLeftMerge, 0, -1},  {P::kLeftRightMerge, 1, 0},
        {P::kTripleMerge, 1, 1}, {P::kTripleMerge, 0, 2}, {P::kLeftBranch, 1, 1}, {P::kRightBranch, 0, 2},
        {P::kTBranch, 1, 1},
    };
    // Rules 2 are left disabled with AND, so set 2 holds throughout and acts as the fallback. For
    // kCross1, set 1 holding gives exit 1 and failing gives exit 3. kLeftMerge has no second
    // target, so when set 1 fails nothing is decided although set 2 holds.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        P* s = NewStation(c.kind, FormatString("ST_%d_%d", c.kind, c.rules1).c_str());
        s->SetRule1Enabled(1);
        s->SetRuleLogic((c.rules1 ? P::kRules1And : P::kRules1Or) | P::kRules2And);
        // No route gives -7, so finding it afterwards proves that a failed decision leaves the
        // previous exit untouched.
        s->SetExit(-7);
        EXPECT_EQ(s->DecideRoute(), c.exit >= 0);
        EXPECT_EQ(s->GetExit(), c.exit >= 0 ? c.exit : -7);
    }
    struct Turn {
        int kind, side, exit;
        bool turns;
    } turns[] = {
        {P::kCross1, 2, 1, true},  {P::kCross1, 0, 3, true},         {P::kCross1, 0, 1, false},
        {P::kLeftRightMerge, 0, 0, true}, {P::kLeftRightMerge, 1, 2, false}, {P::kTripleMerge, 3, 1, true},
        {P::kCross2, 1, 2, true},  {P::kCross1, 5, 1, false},
    };
    // One station serves all rows, since the turn test needs only the form, the entry side and the
    // exit; no load is brought in.
    P* s = NewStation(P::kCross1, "TURNS");
    // For kCross1, entry side 0 to exit 1 goes straight on, while side 2 to exit 1 or side 0 to
    // exit 3 turns. An entry side outside the known ones, such as 5, is no turn.
    for (const Turn& t : turns) {
        s->SetForm(t.kind);
        s->SetEntrySide(t.side);
        s->SetExit(t.exit);
        EXPECT_EQ(s->TurnDelayApplies(), t.turns) << t.kind << " " << t.side << " " << t.exit;
    }
}

TEST_F(PalDepalTest, WaitingSendersAndAQuestionWithoutSender) {
    P* s = NewStation();
    auto* first = Add(new RoomReceiver, "FIRST");
    auto* second = Add(new RoomReceiver, "SECOND");
    CGLElement* box = NewLoad("BOX", 0.3f);
    // A value query has no sender: it gets 0 and takes nobody's place.
    EXPECT_FLOAT_EQ(s->GetEntrySpace(nullptr, box), 0.0f);
    // The first sender to ask holds the turn and keeps it when it asks again, while the second is
    // told 0 and waits behind it. The final count of 2 shows that a repeated question adds no
    // second entry and that the question without a sender added none.
    EXPECT_FLOAT_EQ(s->GetEntrySpace(first, box), 0.5f);
    EXPECT_FLOAT_EQ(s->GetEntrySpace(second, box), 0.0f);
    EXPECT_FLOAT_EQ(s->GetEntrySpace(first, box), 0.5f);
    EXPECT_EQ(s->GetEntryRequests().GetCount(), 2);
}

// The test plays the device before the arrow: it offers one carton at a time and steps the station
// until the pallet has left.
TEST_F(PalDepalTest, PalletizeThroughTheArrowThenLeaveByTheDecidedExit) {
    struct Case {
        int count;
        bool endMark;
        int placed;  // loads on the pallet when it leaves (-1: it never leaves)
    } cases[] = {{3, false, 3}, {3, true, 1}, {-1, false, -1}};
    // A count of 3 ends the pallet after three cartons. A carton with the end mark ends it at
    // once, after one. A count of -1 takes no carton, so the pallet stays for the whole run.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        P* s = NewStation(P::kCross1, FormatString("PAL_ST_%d_%d", c.count, int(c.endMark)).c_str());
        s->SetDePalletCount(c.count);
        s->SetProcessTime(2.0f);
        // Set 1 is enabled with AND and has no rows, so it passes every load and the finished
        // pallet goes to the next device.
        s->SetRule1Enabled(1);
        s->SetRuleLogic(P::kRules1And | P::kRules2And);
        auto* out = Add(new RoomReceiver, FormatString("OUT_%d_%d", c.count, int(c.endMark)).c_str());
        s->SetNextDevice(out);
        CGLEditLocationArrow* arrow = s->GetArrow();
        ASSERT_NE(arrow, nullptr);
        CGLPallet* pallet = NewPallet(FormatString("P_%d_%d", c.count, int(c.endMark)).c_str(), 0);
        pallet->SetLength(0.4f);
        ASSERT_TRUE(s->AcceptLoad(pallet));
        std::vector<int> placedAt;
        int made = 0;
        CGLElement* next = nullptr;
        // The limit of 400 sub-steps is 25 s, well beyond the three process times of 2 s that the
        // longest case needs. The -1 case uses all of it.
        for (int step = 1; step <= 400 && out->taken.empty(); ++step) {
            // A refused carton is kept and offered again in the next sub-step; a new one is made
            // only after the last was taken.
            if (!next) {
                next = NewLoad(FormatString("C_%d_%d_%d", c.count, int(c.endMark), ++made).c_str(), 0.1f, 0.1f, 0.1f);
                if (c.endMark) next->SetPickState(1);
            }
            // The room is asked for before the carton is offered, because accepting it changes the
            // answer. The two must agree in every sub-step, or a sender that relies on the room
            // would be refused.
            const bool room = arrow->GetEntrySpace(nullptr, next) > 0.0f;
            const BOOL taken = arrow->AcceptLoad(next);
            EXPECT_EQ(room, taken != 0) << step;
            if (taken) {
                placedAt.push_back(step);
                next = nullptr;
                // Busy: no room until the process time has run.
                EXPECT_FLOAT_EQ(arrow->GetEntrySpace(nullptr, NewLoad("PROBE", 0.1f)), 0.0f);
            }
            s->UpdateStep(0.0625f, FALSE, nullptr);
        }
        if (c.placed < 0) {
            EXPECT_TRUE(placedAt.empty());
            EXPECT_TRUE(out->taken.empty());
            continue;
        }
        ASSERT_EQ(out->taken.size(), 1u);
        EXPECT_EQ(out->taken[0], pallet);
        EXPECT_EQ(pallet->GetChildList()->GetCount(), c.placed);
        ASSERT_EQ(int(placedAt.size()), c.placed);
        // A process time of 2 s in sub-steps of 0.0625 s is 32, so the arrow takes the next carton
        // in the first sub-step after the time has run.
        for (size_t i = 1; i < placedAt.size(); ++i) EXPECT_EQ(placedAt[i] - placedAt[i - 1], 32);
        // The count starts again from 0 once the pallet has left, so the next pallet gets its full
        // number.
        EXPECT_EQ(s->GetDoneCount(), 0);
    }
}

// Each case gives a count that cannot be met: 5 from a pallet with 2 boxes, a negative number, and
// 0, which asks for everything, from a stock without limit.
TEST_F(PalDepalTest, UnloadCountsThePalletCannotGiveStopTheRun) {
    struct Case {
        int count;
        bool loose;
        const char* message;
    } cases[] = {
        {5, false, "%s 指定的卸货数(5)不存在于托盘(2)上。"},
        {-3, false, "%s 指定的卸货数(-3)异常。"},
        {0, true, "[%s]无限库存不能全部卸货。"},
    };
    int k = 0;
    for (const Case& c : cases) {
        const CString name = FormatString("MULTI_FUNCTION_ST_%05d", ++k);
        P* s = NewStation(P::kCross1, name);
        s->SwitchMode();
        ASSERT_EQ(s->GetStationFlags(), P::kDepalletize);
        s->SetDePalletCount(c.count);
        s->SetProcessTime(1.0f);
        CGLElement* pallet = nullptr;
        if (c.loose) {
            auto* bara = NewLoad<CGLPalletOfBara>(FormatString("BARA_%d", k).c_str(), 0.4f, 0.3f, 0.2f);
            auto* stock = static_cast<CGLBoxOfCarton*>(doc.CreateBoxOfCarton());
            stock->SetProductCode("ITEM");
            // A quantity of -1 marks stock without limit, and the pallet's child count passes it
            // on as -1 rather than as a number of boxes.
            stock->SetQuantity(-1);
            bara->AddCartonToStock(stock);
            ASSERT_EQ(bara->CountChildren(0), -1);
            pallet = bara;
        } else {
            pallet = NewPallet(FormatString("PALLET_%d", k).c_str(), 2);
        }
        ToCentre(s, pallet);
        // The run stops at the message; no further sub-step follows it.
        CHeadlessUiHost ui;
        ScopedUiHost scope(ui);
        // Stepping ends with the first message, so exactly one box is expected. The bound of 40
        // sub-steps is 2.5 s, longer than the process time of 1 s.
        for (int i = 0; i < 40 && ui.MessageBoxes().empty(); ++i) s->UpdateStep(0.0625f, FALSE, nullptr);
        ASSERT_EQ(ui.MessageBoxes().size(), 1u);
        EXPECT_EQ(ui.MessageBoxes().back().text, FormatString(c.message, name.c_str()));
        // After the message the pallet is still held and nothing has been released. The unload
        // counts as prepared, but the pallet's purpose is not set.
        EXPECT_EQ(s->GetCarriedLoad(), pallet);
        EXPECT_TRUE(s->GetStationFlags() & P::kUnloadPrepared);
        EXPECT_FALSE(pallet->GetPurpose());
    }
}

// Follows one pallet of three boxes from arrival to release, with separate receivers and job
// managers for the items and for the pallet.
TEST_F(PalDepalTest, ItemsLeaveOnePerProcessTimeWithTheirJobs) {
    P* s = NewStation();
    s->SwitchMode();
    s->SetDePalletCount(2);
    s->SetProcessTime(1.0f);
    // With this mode the last item handed out for the pallet carries the pick mark: of the two,
    // the second has it and the first does not.
    s->SetLastMarkMode(1);
    s->SetRule1Enabled(1);
    s->SetRuleLogic(P::kRules1And | P::kRules2And);
    auto* items = Add(new RoomReceiver, "ITEMS");
    auto* pallets = Add(new RoomReceiver, "PALLETS");
    int step = 0;
    // Both receivers point at the loop's counter and so note the sub-step of each arrival. The
    // counter must be raised before UpdateStep for those numbers to be right.
    items->clock = pallets->clock = &step;
    s->GetArrow()->SetNextDevice(items);
    s->SetNextDevice(pallets);
    auto* itemJobs = Add(new RecordingJobManager, "JM_ITEMS");
    auto* release = Add(new RecordingJobManager, "JM_RELEASE");
    // The arrow's link gets one request for each item, made in the arrow's name. The station's own
    // link gets a single request, for the release of the pallet.
    s->GetArrow()->AddControlLink1("JobRequestConnect1", itemJobs);
    s->AddControlLink1("JobRequestConnect1", release);
    CGLPallet* pallet = NewPallet("PALLET", 3);
    ASSERT_TRUE(s->AcceptLoad(pallet));
    while (step < 200 && pallets->taken.empty()) {
        ++step;
        s->UpdateStep(0.0625f, FALSE, nullptr);
        // By sub-step 40, which is 2.5 s, both items have asked for their jobs, one request each;
        // the total is still 2 at the end.
        if (step == 40) {
            EXPECT_EQ(itemJobs->requests.size(), 2u);
        }
    }
    // At 0.8 m/s the pallet reaches the centre in sub-step 10; the items leave 16 sub-steps apart.
    ASSERT_EQ(items->taken.size(), 2u);
    // A process time of 1 s divided by 0.0625 s gives the 16 sub-steps between the two items.
    EXPECT_EQ(items->steps[1] - items->steps[0], 16);
    EXPECT_FALSE(items->taken[0]->GetPickState());
    EXPECT_TRUE(items->taken[1]->GetPickState());
    ASSERT_EQ(itemJobs->requests.size(), 2u);
    EXPECT_EQ(itemJobs->requests[0]->m_strRequestDeviceName, s->GetArrow()->GetName());
    ASSERT_EQ(release->requests.size(), 1u);
    ASSERT_EQ(pallets->taken.size(), 1u);
    EXPECT_EQ(pallet->GetChildList()->GetCount(), 1);
}

// The modes go round from palletize to depalletize to pass-through and back. Each switch replaces
// the arrow or removes it, so a pointer from GetArrow must be fetched again after every switch.
TEST_F(PalDepalTest, ModeSwitchRebuildsTheArrow) {
    P* s = NewStation();
    s->SetHeight(0.7f);
    ASSERT_NE(s->GetArrow(), nullptr);
    EXPECT_EQ(s->GetStationFlags(), P::kPalletize | P::kBusy);
    EXPECT_FLOAT_EQ(s->GetArrow()->GetZ(), 0.5f);
    // Passing the arrow to ReleaseHeld puts it in its resting place: turned for the mode and level
    // with the station's height of 0.7.
    s->ReleaseHeld(s->GetArrow());
    EXPECT_FLOAT_EQ(s->GetArrow()->GetYRotation(), 90.0f);
    EXPECT_FLOAT_EQ(s->GetArrow()->GetY(), 0.7f);
    EXPECT_FLOAT_EQ(s->GetArrow()->GetColor1Blue(), 0.8f);
    // The menu command works on the document's selection, so the station is selected before the
    // commands are asked for their state.
    doc.SelectElement(s);
    CCommandTable commands;
    doc.AddDocumentCommands(commands);
    EXPECT_TRUE(commands.Update(P::kModeCommand).m_bEnabled);
    ASSERT_TRUE(commands.Execute(P::kModeCommand));
    EXPECT_EQ(s->GetStationFlags(), P::kDepalletize);
    ASSERT_NE(s->GetArrow(), nullptr);
    EXPECT_FLOAT_EQ(s->GetArrow()->GetZ(), 1.0f);
    s->ReleaseHeld(s->GetArrow());
    EXPECT_FLOAT_EQ(s->GetArrow()->GetYRotation(), -90.0f);
    EXPECT_EQ(s->GetArrow()->GetContextMenuIndex(), 133);
    // Pass-through mode loads and unloads nothing at the station, so it has no arrow and callers
    // must expect null.
    s->SwitchMode();
    EXPECT_EQ(s->GetStationFlags(), P::kPassThrough);
    EXPECT_EQ(s->GetArrow(), nullptr);
    s->SwitchMode();
    EXPECT_EQ(s->GetStationFlags(), P::kPalletize | P::kBusy);
    ASSERT_NE(s->GetArrow(), nullptr);
    // A newly built arrow lies 0.03 above the station's height, 0.7 + 0.03, until it is put in
    // place.
    EXPECT_FLOAT_EQ(s->GetArrow()->GetY(), 0.73f);
    // With both mode bits set the station is treated as palletizing, so the switch leads to
    // depalletize alone.
    s->SetStationFlags(P::kPalletize | P::kDepalletize);
    s->SwitchMode();
    EXPECT_EQ(s->GetStationFlags(), P::kDepalletize);
}

TEST_F(PalDepalTest, PassThroughWaitsTheTurnDelayOnlyWhenTheLoadTurns) {
    struct Case {
        bool side;
        int waitSteps;
    } cases[] = {{true, 16}, {false, 0}};
    for (const Case& c : cases) {
        P* s = NewStation(P::kCross1, c.side ? "SIDE" : "MAIN");
        // Two switches lead from palletize through depalletize to pass-through.
        s->SwitchMode();
        s->SwitchMode();
        ASSERT_EQ(s->GetStationFlags(), P::kPassThrough);
        s->SetDelay(1);
        s->SetTurnDelayTime(1.0f);
        s->SetRule1Enabled(1);
        s->SetRuleLogic(P::kRules1And | P::kRules2And);
        auto* out = Add(new RoomReceiver, c.side ? "OUT_SIDE" : "OUT_MAIN");
        s->SetNextDevice(out);
        auto* feeder = Add(new RoomReceiver, c.side ? "FEED_SIDE" : "FEED_MAIN");
        // The entry side is found from the load's parent: a feeder listed among the first side
        // feeders gives side 2, one in no list gives side 0. The parent must therefore be set
        // before AcceptLoad.
        if (c.side) s->GetSideFeeders1().AddTail(feeder);
        CGLElement* box = NewLoad(c.side ? "BOX_SIDE" : "BOX_MAIN", 0.2f);
        box->SetParent(feeder);
        ASSERT_TRUE(s->AcceptLoad(box));
        EXPECT_EQ(s->GetEntrySide(), c.side ? 2 : 0);
        int atCentre = 0;
        for (int i = 0; i < 200 && out->taken.empty(); ++i) {
            s->UpdateStep(0.0625f, FALSE, nullptr);
            // Counts the sub-steps that end with the box at the centre, half the station's length.
            // A wait of 1 s adds 16, so the box from the side is seen there 17 times and the
            // straight one once.
            if (std::abs(box->GetX() - 0.5f) < 1e-6f) ++atCentre;
        }
        ASSERT_EQ(out->taken.size(), 1u);
        // The sub-step that reaches the centre and the wait.
        EXPECT_EQ(atCentre, c.waitSteps + 1);
    }
}

TEST_F(PalDepalTest, RecordWithBothRuleListsAndTheDefaults) {
    P* s = NewStation();
    AddRule(s->GetRuleList1(), "", P::kItemLevel, "  ==", "3");
    AddRule(s->GetRuleList2(), "LAMP", P::kItemSwitch, P::kSwitchOn, "");
    AddRule(s->GetRuleList2(), "", P::kItemLoadInfo, P::kAttrBarcode, "barcode001");
    s->SetRule2Enabled(1);
    s->SetRuleLogic(P::kRules1And | P::kRules2Or | P::kUnconditional);
    s->SetProcessTime(1.5f);
    s->SetDePalletCount(7);
    s->SetInheritFlags(5);
    s->SetLastMarkMode(2);
    s->SetCountFromPallet(1);
    // Switching to depalletize makes the saved flags differ from those of a new station, so the
    // reading test cannot pass on defaults.
    s->SwitchMode();
    CArchive out;
    out.m_pDocument = &doc;
    out.WriteObject(s);
    const std::vector<uint8_t> bytes = out.TakeBuffer();
    // The station's part starts with version 2, process time 1.5, count 7, done 0, flags 2.
    const std::vector<uint8_t> own = {2, 0, 0, 0, 0, 0, 0xC0, 0x3F, 7, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0};
    // The station's part follows the object header and the parts of its base classes, so it is
    // searched for instead of being expected at a fixed place.
    EXPECT_NE(std::search(bytes.begin(), bytes.end(), own.begin(), own.end()), bytes.end());

    ASSERT_TRUE(doc.OnSaveDocument(scratch.file("multi.emu")));
    CKorvexDoc opened;
    ASSERT_TRUE(opened.OnOpenDocument(scratch.file("multi.emu")));
    auto* copy = dynamic_cast<P*>(opened.FindElementByName(s->GetName()));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetStationFlags(), P::kDepalletize);
    EXPECT_FLOAT_EQ(copy->GetProcessTime(), 1.5f);
    EXPECT_EQ(copy->GetDePalletCount(), 7);
    EXPECT_EQ(copy->GetInheritFlags(), 5);
    EXPECT_EQ(copy->GetLastMarkMode(), 2);
    EXPECT_EQ(copy->GetCountFromPallet(), 1);
    EXPECT_EQ(copy->GetRuleLogic(), P::kRules1And | P::kRules2Or | P::kUnconditional);
    EXPECT_EQ(copy->GetRule2Enabled(), 1);
    ASSERT_EQ(copy->GetRuleList1().GetCount(), 1);
    ASSERT_EQ(copy->GetRuleList2().GetCount(), 2);
    // The LAMP row was added first and is still at the head, so the order of the rows survives.
    // All five texts are kept, including the empty value.
    const CStringArray& row = static_cast<CStringArrayObject*>(copy->GetRuleList2().GetHead())->m_texts;
    ASSERT_EQ(row.GetSize(), 5);
    EXPECT_EQ(row[1], "LAMP");
    EXPECT_EQ(row[2], P::kItemSwitch);
    EXPECT_EQ(row[3], P::kSwitchOn);
    ASSERT_NE(copy->GetArrow(), nullptr);
    EXPECT_EQ(copy->GetArrow()->GetParent(), copy);
    opened.OnCloseDocument();

    // A new station writes its section of the settings file.
    const std::string ini = scratch.file("Vemo.ini");
    // The settings path is shared by the whole process, so the old one is kept and put back after
    // writing; otherwise later tests would use this scratch file.
    const CString previousPath = GetDefaultParametersPath();
    SetDefaultParametersPath(ini);
    P* fresh = NewStation(P::kCross1, "MULTI_FUNCTION_ST_00009");
    // "Arrow" is the arrow display flag, whether or not the station has its arrow element.
    ASSERT_NE(fresh->GetArrow(), nullptr);
    fresh->SetDisplayFlag2(0);
    // The argument 1 makes the station write its values. The count of 5 found below is the
    // default, since nothing sets it on this station; the 7 belongs to the other one.
    fresh->SyncDefaultParameters(1);
    SetDefaultParametersPath(previousPath);
    const std::string text = ReadBytes(ini);
    EXPECT_NE(text.find("[PalDepalSectionConveyer]"), std::string::npos);
    EXPECT_NE(text.find("DePalletCount=5"), std::string::npos);
    for (const char* key : {"Form_1=1", "Form_2=", "Form_3=", "Arrow=FALSE", "Legs=TRUE", "Speed=", "Color_5_Blue="})
        EXPECT_NE(text.find(key), std::string::npos) << key;
}

// A pallet source every 10 s (4 boxes a pallet), the station in depalletize mode taking 2 boxes off
// each pallet, sink A after it and sink B after its arrow, run by the headless host for 600 s.
TEST(PalDepalRun, ALineRunByTheHeadlessHost) {
    ScratchDir dir;
    {
        CKorvexDoc doc;
        // Name and document are set before the element joins the document, which later finds it by
        // that name.
        auto add = [&doc](CGLElement* e, const char* name) {
            e->SetDeviceNameEx(name, FALSE);
            e->SetDocument(&doc);
            doc.AddElement(e, TRUE);
            return e;
        };
        auto* source = static_cast<CGLPalletSource*>(add(new CGLPalletSource, "PALLET_SOURCE_00001"));
        source->SetInterval(10.0f);
        source->SetPalletLength(0.4f);
        source->SetPalletWidth(0.3f);
        source->SetPalletHeight(0.2f);
        source->SetLoadCount(4);
        auto* station = static_cast<P*>(add(new P, "MULTI_FUNCTION_ST_00002"));
        station->SetForm(P::kCross1);
        station->AfterCreate();
        // The mode is switched before the arrow is linked to its sink, because a switch builds a
        // new arrow and the link would be lost with the old one.
        station->SwitchMode();
        station->SetDePalletCount(2);
        station->SetProcessTime(1.5f);
        station->SetRule1Enabled(1);
        station->SetRuleLogic(P::kRules1And | P::kRules2Or);
        CGLElement* sinkA = add(new CGLPartSink, "SINK_A");
        CGLElement* sinkB = add(new CGLPartSink, "SINK_B");
        source->SetNextDevice(station);
        station->SetNextDevice(sinkA);
        station->GetArrow()->SetNextDevice(sinkB);
        ASSERT_TRUE(doc.OnSaveDocument(dir.file("in.emu")));
        doc.OnCloseDocument();
    }
    int status = -1;
    const std::string out = RunHostProgram(dir, dir.file("in.emu") + " --step 0.0625 --seconds 600 --save " + dir.file("out.emu"),
                                           status);
    ASSERT_EQ(status, 0) << ReadBytes(dir.file("err.txt"));
    // One pallet every 10 s makes about 60 in 600 s, and 59 of them reach sink A within the run.
    // Each gives up 2 boxes first, hence 59 * 2 = 118 at sink B.
    EXPECT_EQ(DeviceArrivalSeconds(out, "SINK_A").size(), 59u);
    EXPECT_EQ(DeviceArrivalSeconds(out, "SINK_B").size(), 118u);
    // No box reaches sink B twice.
    std::set<std::string> boxes;
    std::istringstream lines(out);
    const std::string arrivedAtB = ",ARRIVE,SINK_B,";
    // The box name runs from the end of the marker to the next space. The marker has no space in
    // it, so searching from its start finds the right one. The set drops repeats, so 118 names for
    // 118 arrivals means each box came once.
    for (std::string line; std::getline(lines, line);)
        if (const size_t at = line.find(arrivedAtB); at != std::string::npos)
            boxes.insert(line.substr(at + arrivedAtB.size(), line.find(' ', at) - at - arrivedAtB.size()));
    EXPECT_EQ(boxes.size(), 118u);
    CKorvexDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(dir.file("out.emu")));
    auto* station = dynamic_cast<P*>(doc.FindElementByName("MULTI_FUNCTION_ST_00002"));
    ASSERT_NE(station, nullptr);
    ASSERT_NE(station->GetArrow(), nullptr);
    // The arrow's link to its sink has to survive two saves: the one made here and the one made by
    // the host program after the run.
    EXPECT_EQ(station->GetArrow()->GetNextDevice(), doc.FindElementByName("SINK_B"));
    doc.OnCloseDocument();
}

// Seen from above, the arrow beside the station is drawn in its mode's colour: (0, 0.2, 0.8) while
// palletizing, red while depalletizing.
TEST_F(PalDepalTest, TheArrowIsDrawnInTheColourOfTheMode) {
    if (!top_down_gl::Begin()) GTEST_SKIP() << "no X display for GL";
    P* s = NewStation();
    s->SetDisplayFlag2(0);  // no arrows over the arms
    // The colours as bytes: 0.2 * 255 = 51 and 0.8 * 255 = 204.
    const std::array<int, 3> kPalletize{0, 51, 204}, kDepalletize{255, 0, 0};
    // The order of the colours must follow the modes: the station starts in palletize, and the
    // switch at the end of the first round leads to depalletize.
    for (const auto& colour : {kPalletize, kDepalletize}) {
        top_down_gl::Clear();
        s->Draw(nullptr, 0, 1);
        // The point at 0.75 lies between the arrow's positions in the two modes, Z 0.5 and Z 1.0.
        // The arrow points opposite ways in them, so this one point meets it in both.
        EXPECT_EQ(top_down_gl::ColourAt(0.0f, 0.75f), colour);
        EXPECT_FLOAT_EQ(s->GetArrow()->GetY(), s->GetHeight());
        s->SwitchMode();
    }
    top_down_gl::End();
}
