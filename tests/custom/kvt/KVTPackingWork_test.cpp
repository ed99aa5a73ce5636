// The chute terminal at work beside its pack station: the step's gates (busy station, packing
// condition), the automatic drop into the box, the box and packing requests, the end of the
// stopper work; and the pack station itself (record, loads, carry-away request, hand-over, points,
// defaults).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/DummyBox.h"
#include "custom/kvt/GLKVTPackStation.h"
#include "custom/kvt/GLKVTTerminal.h"
#include "custom/kvt/KVTSorterTestSupport.h"
#include "devices/buffers/GLKarioki.h"
#include "devices/loads/boxes/GLBoxOfCarton.h"
#include "devices/loads/pallets/GLOricon.h"
#include "fw/Archive.h"
#include "logic/jobs/GLJobManager.h"
#include "logic/jobs/JobInfo.h"

namespace {

// A sorter controller that keeps the drops and branch completions it hears.
class DropController : public CGLKVTSorterController {
public:
    // Each override records the call first and then passes it to the base class, so the controller
    // still reacts as usual while the test can check what it heard and in which order.
    void OnProductDropped(const CString& chute, int chuteLast) override {
        drops.emplace_back(chute.str(), chuteLast);
        CGLKVTSorterController::OnProductDropped(chute, chuteLast);
    }
    void OnChuteBranchCompleted(const CString& chute) override {
        branches.push_back(chute.str());
        CGLKVTSorterController::OnChuteBranchCompleted(chute);
    }
    // Chute number and chute-last flag of each reported drop, in the order heard.
    std::vector<std::pair<std::string, int>> drops;
    std::vector<std::string> branches;
};

// The device after the station: it answers its room and takes loads while open.
class Receiver : public CGLElement {
public:
    // A closed receiver returns 0 before it touches the load, so the parent pointer stays with the
    // caller. An open one makes itself the parent before it notes the load.
    BOOL AcceptLoad(CGLElement* load) override {
        if (!open) return 0;
        load->SetParent(this);
        taken.push_back(load);
        return 1;
    }
    // The answer ignores both arguments: room is whatever the test sets, so space and willingness
    // to accept can be varied separately.
    float GetEntrySpace(CGLElement*, CGLElement*) override { return room; }
    int open = 1;
    float room = 0.5f;
    std::vector<CGLElement*> taken;
};

// Joins a controller, a terminal for chute "03" and its pack station, the chain that most of the
// tests drive. The station starts empty and no job manager is linked; a test adds a box, managers
// or a next device as it needs them.
class PackingWorkTest : public WorkerRunFixture {
protected:
    void SetUp() override {
        WorkerRunFixture::SetUp();
        ctrl = Named(new DropController, "KVT_SORTER_CONTROLLER_00001");
        terminal = Named(new CGLKVTTerminal, "T1");
        terminal->SetChuteNo("03");
        // Each connection is entered at both ends under the same port name, list 1 on one element
        // and list 2 on the other. A test that cuts a connection has to remove both entries as
        // well.
        ctrl->AddControlLink1("ControlConnect2", terminal);
        terminal->AddControlLink2("ControlConnect2", ctrl);
        station = Named(new CGLKVTPackStation, "P1");
        terminal->AddControlLink1("ControlConnect1", station);
        station->AddControlLink2("ControlConnect1", terminal);
    }
    // Gives the element its name and document before it is added, and returns it with its own type
    // so that the caller can keep the pointer in one expression.
    template <class E>
    E* Named(E* element, const char* name) {
        element->SetDeviceNameEx(name, FALSE);
        element->SetDocument(&doc);
        return Add(element);
    }
    // A carton stamped by the sorting: sort code, ID, work division 2 and the two flags.
    CGLBoxOfCarton* Item(int boxComplete = 0, int chuteLast = 0) {
        // The counter goes up before use, so the first carton of a test gets S1, ID1, K1 and
        // barcode BC1, and the third gets S3, ID3, K3 and BC3. Expected values such as "S3"
        // therefore depend on the order in which a test calls this helper.
        const std::string n = std::to_string(++items);
        auto* carton = AddLoad<CGLBoxOfCarton>(("C" + n).c_str(), ("BC" + n).c_str());
        carton->SetDimensions(0.2f, 0.2f, 0.1f);
        carton->SetShiwakeCode(("S" + n).c_str());
        carton->SetItemID(("ID" + n).c_str());
        carton->SetWorkKubun(2, ("K" + n).c_str());
        // The box-complete flag travels in the pick state and the chute-last flag in the
        // batch-last mark.
        carton->SetPickState(boxComplete);
        carton->SetBatchLast(chuteLast);
        return carton;
    }
    CGLOricon* OriconBox() {
        auto* box = AddLoad<CGLOricon>("BOX1", "BOXBC");
        // The length of 0.6 matters to the hand-over test, which offers first less and then more
        // room than that.
        box->SetDimensions(0.6f, 0.4f, 0.3f);
        return box;
    }
    // A terminal that drops automatically and counts its items (full at 10).
    void AutoDrop() {
        terminal->SetAutoDrop(1);
        terminal->m_nFullCheck = CGLKVTTerminal::kFullByCount;
        terminal->SetLimit(10);
    }
    // The port decides which request the manager receives: on the station port 1 carries the
    // carry-away request, on the terminal port 1 asks for a box and port 2 for packing work.
    CGLJobManager* Manager(CGLElement* on, const char* port, const char* name) {
        CGLJobManager* manager = AddJobManager(name);
        on->AddControlLink1(port, manager);
        return manager;
    }
    static int Requests(CGLJobManager* m) { return m->m_listJobRequests.GetCount(); }

    DropController* ctrl = nullptr;
    CGLKVTTerminal* terminal = nullptr;
    CGLKVTPackStation* station = nullptr;
    int items = 0;
};

// ---- Automatic drop --------------------------------------------------------------------------------

TEST_F(PackingWorkTest, EachStepDropsOneItemIntoTheBoxWhichTakesTheLastItemsData) {
    AutoDrop();
    CGLOricon* box = OriconBox();
    ASSERT_TRUE(station->AcceptLoad(box));
    CGLJobManager* carrier = Manager(station, "JobRequestConnect1", "JM_CARRY");
    StartRun(0.25);
    CGLBoxOfCarton* first = Item();
    CGLBoxOfCarton* second = Item();
    // Only the third item has both flags set, so any report to the carrier or the controller must
    // come from it.
    CGLBoxOfCarton* last = Item(1, 1);
    for (CGLBoxOfCarton* c : {first, second, last}) ASSERT_TRUE(terminal->AcceptLoad(c));
    ASSERT_EQ(terminal->m_nItemCount, 3);
    for (int moved = 1; moved <= 3; ++moved) {
        // One tick moves one item, so the count falls 3, 2, 1, 0. The terminal's own counter and
        // its real loads are compared after every tick because the two must not drift apart.
        doc.Tick(0.0);
        EXPECT_EQ(terminal->m_nItemCount, 3 - moved);
        EXPECT_EQ(terminal->GetRealLoadCount(), 3 - moved);
    }
    EXPECT_EQ(box->GetShiwakeCode(), "S3");
    // The box takes the item's ID as its barcode, not the carton's own barcode, which would be
    // BC3.
    EXPECT_EQ(box->GetBarcode(), "ID3");
    EXPECT_EQ(box->GetKubunText(2), "K3");
    // The box-complete item: the station asks for the box to be carried away, the controller hears.
    EXPECT_EQ(Requests(carrier), 1);
    EXPECT_EQ(station->IsBusy(), 1);
    // Three items went into the box but one drop was heard; its 1 is the chute-last flag of the
    // third item.
    EXPECT_EQ(ctrl->drops, (std::vector<std::pair<std::string, int>>{{"03", 1}}));
    // The accepted chute-last item reported the branch once.
    EXPECT_EQ(ctrl->branches, (std::vector<std::string>{"03"}));
}

TEST_F(PackingWorkTest, ABusyStationStopsTheDropAndTheAreasOwnStep) {
    AutoDrop();
    ASSERT_TRUE(station->AcceptLoad(OriconBox()));
    station->SendJobRequest(0);  // no carrier linked: busy all the same
    ASSERT_EQ(station->IsBusy(), 1);
    // With a next device linked the item has a second way off the terminal, so the test also shows
    // that a busy station holds back the ordinary transfer.
    auto* next = Named(new CGLKarioki, "NEXT");
    terminal->SetNextDevice(next);
    StartRun(0.25);
    ASSERT_TRUE(terminal->AcceptLoad(Item()));
    for (int i = 0; i < 4; ++i) doc.Tick(0.0);
    EXPECT_EQ(terminal->GetRealLoadCount(), 1);
    EXPECT_EQ(next->GetRealLoadCount(), 0);
    EXPECT_EQ(terminal->PackStationsIdle(), 0);
}

TEST_F(PackingWorkTest, PackingConditionOneWaitsForTheChutesBoxes) {
    terminal->m_nPackingCondition = 1;
    auto* next = Named(new CGLKarioki, "NEXT");
    terminal->SetNextDevice(next);
    StartRun(0.25);
    ASSERT_TRUE(terminal->AcceptLoad(Item()));
    for (int i = 0; i < 4; ++i) doc.Tick(0.0);
    EXPECT_EQ(next->GetRealLoadCount(), 0);
    // A request alone does not open the gate; the item moves on only after the chute is also
    // marked finished.
    ctrl->MarkChuteRequested("03");
    doc.Tick(0.0);
    EXPECT_EQ(next->GetRealLoadCount(), 0);
    ctrl->MarkChuteFinished("03");
    doc.Tick(0.0);
    EXPECT_EQ(next->GetRealLoadCount(), 1);
    // Without a controller the condition is never met.
    ctrl->RemoveControlLink1(terminal);
    terminal->RemoveControlLink2(ctrl);
    EXPECT_EQ(terminal->PackingConditionMet(), 0);
    // Condition 0 needs no controller, so it is met even with the link cut.
    terminal->m_nPackingCondition = 0;
    EXPECT_EQ(terminal->PackingConditionMet(), 1);
}

TEST_F(PackingWorkTest, ARefusedItemGoesBackOnTheTerminalAndIsLoggedOnce) {
    AutoDrop();
    // A carton on the table takes nothing in.
    auto* refusing = AddLoad<CGLBoxOfCarton>("BOX1", "BOXBC");
    ASSERT_TRUE(station->AcceptLoad(refusing));
    StartRun(0.25);
    CGLBoxOfCarton* item = Item();
    ASSERT_TRUE(terminal->AcceptLoad(item));
    // The item is still waiting at each of the three steps, yet the refusal may be logged only
    // once.
    for (int i = 0; i < 3; ++i) doc.Tick(0.0);
    EXPECT_EQ(item->GetParent(), terminal);
    EXPECT_EQ(terminal->m_nItemCount, 1);
    EXPECT_EQ(EventsOfKind("SYSTEM_MSG").size(), 1u);
    EXPECT_EQ(item->GetDocument(), &doc);
    // A box that takes items: the waiting item goes in the next step.
    station->FindChildByName("BOXBC");
    doc.ScheduleDeletion(refusing);
    ASSERT_TRUE(station->AcceptLoad(OriconBox()));
    doc.Tick(0.0);
    EXPECT_EQ(terminal->GetRealLoadCount(), 0);
}

// ---- Requests ------------------------------------------------------------------------------------------

TEST_F(PackingWorkTest, AnItemBeforeTheTerminalAsksOnceForABox) {
    AutoDrop();
    CGLJobManager* boxes = Manager(terminal, "JobRequestConnect1", "JM_BOX");
    // Only the first kind is enabled; the remaining elements are zero-initialised, as are all of
    // those in none.
    const int enabled[CGLKarioki::kKindCount] = {1};
    CStringList chosen[CGLKarioki::kKindCount];
    chosen[0].AddTail("0");
    const int none[CGLKarioki::kKindCount] = {};
    terminal->SetJobRequestSettings(enabled, chosen, 0, none, none, none, none, none);
    auto* chute = Named(new CGLKarioki, "CHUTE");
    terminal->SetPreviousDevice(chute);
    StartRun(0.25);
    // The item lies on the device before the terminal, so the box is requested ahead of the item's
    // arrival.
    ASSERT_TRUE(chute->AcceptLoad(Item()));
    doc.Tick(0.0);
    EXPECT_EQ(Requests(boxes), 1);
    // The request leaves a marked placeholder on the station. It does not count as a load, so
    // HasLoad still says FALSE.
    EXPECT_EQ(station->HasMarkedPlaceholder(), 1);
    EXPECT_EQ(station->HasLoad(), FALSE);
    doc.Tick(0.0);
    EXPECT_EQ(Requests(boxes), 1);
}

TEST_F(PackingWorkTest, PackingWorkIsRequestedOnlyWithAnItemAndAManager) {
    CGLJobManager* packing = Manager(terminal, "JobRequestConnect2", "JM_PACK");
    EXPECT_EQ(terminal->RequestPackingWork(), 0);
    EXPECT_EQ(Requests(packing), 0);
    ASSERT_TRUE(terminal->AcceptLoad(Item()));
    EXPECT_EQ(terminal->RequestPackingWork(), 1);
    EXPECT_EQ(Requests(packing), 1);
    EXPECT_EQ(terminal->IsPackingRequested(), 1);
    EXPECT_EQ(static_cast<CJobInfo*>(packing->m_listJobRequests.GetHead())->m_strRequestDeviceName, "T1");
}

TEST_F(PackingWorkTest, TheEndOfTheStopperWorkClearsTheControllersRequest) {
    // Both the controller's request and the terminal's flag are set first, so that clearing either
    // of them is visible.
    ctrl->SetChuteRequest("03");
    terminal->SetPackingRequested(1);
    // With argument 0 the stopper goes up although the terminal is empty; with 1, further down,
    // the same empty terminal keeps it down.
    terminal->FinishRaiseStopper(0);
    EXPECT_EQ(terminal->IsStopperUp(), 1);
    EXPECT_EQ(terminal->IsPackingRequested(), 0);
    EXPECT_EQ(ctrl->HasChuteRequest("03"), 0);
    // A checked raise on an empty terminal leaves the stopper down; cancelling clears the request.
    terminal->SetStopperUp(0);
    terminal->FinishRaiseStopper(1);
    EXPECT_EQ(terminal->IsStopperUp(), 0);
    ctrl->SetChuteRequest("03");
    terminal->SetPackingRequested(1);
    terminal->CancelRaiseStopper();
    EXPECT_EQ(terminal->IsPackingRequested(), 0);
    EXPECT_EQ(ctrl->HasChuteRequest("03"), 0);
}

// ---- Pack station ----------------------------------------------------------------------------------------

TEST_F(PackingWorkTest, TheStationsRecordIsTheAreasAndOneSkippedInteger) {
    CGLKVTPackStation s;
    CArchive base, whole;
    // The qualified call writes the base class part alone. The same object then writes its full
    // record, so the two byte strings may differ only in what the station adds.
    s.CGLKarioki::Serialize(base);
    std::vector<uint8_t> expected = base.TakeBuffer();
    s.Serialize(whole);
    const std::vector<uint8_t> written = whole.TakeBuffer();
    CArchive one;
    one << int32_t(1);
    const std::vector<uint8_t> tail = one.TakeBuffer();
    std::vector<uint8_t> withOne = expected;
    withOne.insert(withOne.end(), tail.begin(), tail.end());
    EXPECT_EQ(written, withOne);
    // Any stored value is read past.
    CArchive other;
    other << int32_t(77);
    const std::vector<uint8_t> seventySeven = other.TakeBuffer();
    // The base bytes are still unchanged here because the 1 was appended to a copy. They now end
    // in 77, a value the station itself does not write.
    expected.insert(expected.end(), seventySeven.begin(), seventySeven.end());
    CGLKVTPackStation read;
    CArchive in(expected);
    read.Serialize(in);
    // Reaching the end proves that the integer was consumed, and the version staying 1 proves that
    // the 77 was not kept.
    EXPECT_TRUE(in.IsAtEnd());
    EXPECT_EQ(read.m_nPackVersion, 1);
}

TEST_F(PackingWorkTest, OnlyPlaceholdersMeanNoBoxNoBusyAndNoRequest) {
    // The manager is linked so that a request sent by mistake would show up in its list.
    CGLJobManager* carrier = Manager(station, "JobRequestConnect1", "JM_CARRY");
    ASSERT_TRUE(station->ReservePlace(nullptr, FALSE, FALSE, 0.0f, 0.0f, 0.0f));
    EXPECT_EQ(station->HasLoad(), FALSE);
    EXPECT_EQ(station->GetBox(), nullptr);
    station->SendJobRequest(0);
    EXPECT_EQ(station->IsBusyFlagSet(), 0);
    EXPECT_EQ(station->IsBusy(), 0);
    EXPECT_EQ(Requests(carrier), 0);
}

TEST_F(PackingWorkTest, TheStationHandsTheBoxOnOnlyWhenTheNextDeviceHasRoom) {
    auto* next = Named(new Receiver, "NEXT");
    station->SetNextDevice(next);
    CGLOricon* box = OriconBox();
    ASSERT_TRUE(station->AcceptLoad(box));
    EXPECT_FLOAT_EQ(box->GetX(), 0.0f);
    station->SendJobRequest(0);
    StartRun(0.25);
    // 0.5 m of room for a box 0.6 m long.
    doc.Tick(0.0);
    EXPECT_EQ(box->GetParent(), station);
    EXPECT_TRUE(next->taken.empty());
    // 1.0 is enough for the 0.6 box, so the next tick hands it over and the busy flag is cleared
    // with it.
    next->room = 1.0f;
    doc.Tick(0.0);
    ASSERT_EQ(next->taken.size(), 1u);
    EXPECT_EQ(next->taken[0], box);
    EXPECT_EQ(station->GetBox(), nullptr);
    EXPECT_EQ(station->IsBusyFlagSet(), 0);
}

TEST_F(PackingWorkTest, ABoxTheNextDeviceRefusesStaysOnTheStation) {
    auto* next = Named(new Receiver, "NEXT");
    // Ample room rules out space as the reason; the box stays only because the receiver is closed.
    // The station must then keep both the box and its busy state.
    next->room = 5.0f;
    next->open = 0;
    station->SetNextDevice(next);
    CGLOricon* box = OriconBox();
    ASSERT_TRUE(station->AcceptLoad(box));
    station->SendJobRequest(0);
    StartRun(0.25);
    doc.Tick(0.0);
    EXPECT_EQ(box->GetParent(), station);
    EXPECT_EQ(station->GetBox(), box);
    EXPECT_EQ(station->IsBusy(), 1);
}

TEST_F(PackingWorkTest, TheStationsPointsAndTakeOutByName) {
    station->SetPosition(0.0f, 0.0f, 0.0f);
    station->UpdateAxisPoints();
    float x = 0, y = 0, z = 0;
    station->GetExitPosition(&x, &y, &z);
    EXPECT_NEAR(x, -0.9f, 1e-5);
    EXPECT_NEAR(y, 0.1f, 1e-5);
    EXPECT_NEAR(z, 0.0f, 1e-5);
    station->SetInputDirection(1);
    station->GetCenterPosition(&x, &y, &z);
    EXPECT_NEAR(z, 0.9f, 1e-5);
    EXPECT_EQ(station->GetTypeCodeEx(), 131);
    ASSERT_TRUE(station->AcceptLoad(OriconBox()));
    station->SendJobRequest(0);
    // A name that matches nothing leaves the busy flag set; only the successful lookup below
    // clears it.
    EXPECT_EQ(station->FindChildByName("NOSUCH"), nullptr);
    EXPECT_EQ(station->IsBusyFlagSet(), 1);
    EXPECT_NE(station->FindChildByName("BOXBC"), nullptr);
    EXPECT_EQ(station->IsBusyFlagSet(), 0);
}

// ---- Placing and defaults -----------------------------------------------------------------------------

TEST_F(PackingWorkTest, RowPlacesAStationThatWritesItsDefaultsIntoANewSettingsFile) {
    const std::string ini = scratch.file("Vemo.ini");
    CGLElement* placed = PlaceWithSettingsFile(doc, ui, host, ini, 33282);
    auto* s = dynamic_cast<CGLKVTPackStation*>(placed);
    ASSERT_NE(s, nullptr);
    // The prefix is 17 characters long; what follows it in the name is left open.
    EXPECT_EQ(s->GetName().Left(17), "KVT_PACK_STATION_");
    EXPECT_FLOAT_EQ(s->GetLength(), 1.2f);
    EXPECT_FLOAT_EQ(s->GetHeight(), 0.1f);
    EXPECT_FLOAT_EQ(s->GetWidth(), 1.2f);
    EXPECT_EQ(s->GetLimit(), 1);
    // The header and nine entries are compared in file order, so a changed order, number format or
    // default fails the test.
    const std::vector<std::string> section = {
        "[Sorter PackStation]", "Length=1.200000", "Height=0.100000", "Width=1.200000",  "Color_1_Red=153",
        "Color_1_Green=153",    "Color_1_Blue=229", "Color_2_Red=51",  "Color_2_Green=76", "Color_2_Blue=102"};
    EXPECT_EQ(SectionLines(ini, section[0], section.size()), section);
}

} // namespace
