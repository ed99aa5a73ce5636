// The mobile-shelving stock and its racks: target layouts, the rack motion in the document's
// sub-steps with its events and the worker's call-backs, the aisle protocol between workers, the
// record (bytes, old versions, a model saved while the racks move), the sheet, the stored
// defaults and the add-device command.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "common/DocTestSupport.h"
#include "common/FileBytes.h"
#include "common/GlTestContext.h"
#include "common/LittleEndianBytes.h"
#include "common/ScratchDir.h"
#include "common/SettingsFile.h"
#include "core/ElementUtil.h"
#include "core/Message.h"
#include "core/doc/AddDeviceTable.h"
#include "core/doc/KorvexDoc.h"
#include "devices/loads/pallets/GLPallet.h"
#include "devices/storage/locations/MovableStockMapper.h"
#include "devices/storage/racks/GLMovableRack.h"
#include "devices/storage/stocks/GLMovableStock.h"
#include "fw/Archive.h"
#include "fw/ui/CommandTable.h"
#include "fw/ui/HeadlessUiHost.h"
#include "propsheet/GeneralDialog.h"
#include "worker/GLInstructionListMan.h"
#include "worker/motion/RoutePlanner.h"

namespace {

// The value is exact in binary, so sums of steps carry no rounding. At 0.5 m/s a rack moves
// 0.03125 m per sub-step, and opening an aisle of 2.5 m takes 5 s, which is 80 sub-steps.
constexpr float kSubStep = 0.0625f;

class MovableStockTest : public ::testing::Test {
protected:
    // Control is held from the start, before a test builds its first stock. The defaults test lets
    // the key go just before it creates the stock that is to take its values from the settings
    // file.
    MovableStockTest() {
        ui.SetKeyHeld(UiKey::Control, true);
        doc.SetHost(&host);
    }
    // The model is closed in the destructor's body, while the host and the user interface it
    // reports to still exist as members.
    ~MovableStockTest() override { doc.OnCloseDocument(); }

    // Four racks of cell width 1.0 with an aisle of 2.5, single racks, 0.5 m/s.
    CGLMovableStock* Stock(int pair = 0, float speed = 0.5f) {
        // The counts and sizes are set first and ApplyProperties then builds the racks from them.
        // AddElement comes last and gives the finished stock to the document, which removes it on
        // closing.
        auto* stock = new CGLMovableStock(0, 0, 0, "MOVABLE_STOCK_00001", 1, &doc);
        stock->SetRackCount(4.0f);
        stock->SetRackCellWidth(1.0f);
        stock->SetRackSeparation(2.5f);
        stock->SetSpeed(speed);
        stock->SetPair(pair);
        stock->ApplyProperties();
        doc.AddElement(stock, TRUE);
        return stock;
    }
    CGLInstructionListMan* Worker(const char* name, int number) {
        auto* worker = new CGLInstructionListMan(0, 0, 0, name, number, &doc);
        doc.AddElement(worker, TRUE);
        return worker;
    }
    void StartRun() {
        // The fixed step and the maximum step are equal, so each Tick advances the model by
        // exactly one sub-step. OnStartStop switches between running and stopped, and tests call
        // it a second time before they save or remove anything.
        doc.OnFixedInterval();
        doc.SetFixedStep(kSubStep);
        doc.SetMaxStep(kSubStep);
        doc.OnStartStop();
    }
    void Steps(int n) {
        // The elapsed time passed in is 0 because the fixed interval sets the pace, so n calls are
        // n sub-steps however fast the machine is.
        for (int i = 0; i < n; ++i) doc.Tick(0.0);
    }
    static std::vector<float> RackX(CGLMovableStock* stock) {
        std::vector<float> x;
        // GetMovableRack returns null past the last rack, which ends the loop without asking for a
        // count.
        for (int i = 0; CGLMovableRack* rack = stock->GetMovableRack(i); ++i) x.push_back(rack->GetX());
        return x;
    }
    static void ExpectX(CGLMovableStock* stock, const std::vector<float>& want) {
        const std::vector<float> x = RackX(stock);
        // A failed size check leaves only this helper, not the test that called it, but it does
        // keep the loop from reading past the shorter list.
        ASSERT_EQ(x.size(), want.size());
        for (size_t i = 0; i < x.size(); ++i) EXPECT_NEAR(x[i], want[i], 1e-5) << "rack " << i;
    }
    std::vector<std::string> StockEvents() const {
        // Only messages with this stock's name and the condition text count, so reports of workers
        // are left out. The name and its comma are 20 characters long, and cutting them off leaves
        // texts that begin with a colon.
        std::vector<std::string> out;
        for (const std::string& m : host.messages)
            if (m.rfind("MOVABLE_STOCK_00001,:Stock Condition is ", 0) == 0) out.emplace_back(m, 20);
        return out;
    }
    // The stock's own part of its record: what follows the stock base's record.
    static std::string TailBytes(CGLMovableStock& stock) {
        // The stock is written twice, once whole and once through the base class alone. The base
        // part comes first in the whole record, so dropping as many bytes as the base wrote leaves
        // the stock's own fields.
        CArchive all, base;
        stock.Serialize(all);
        stock.CGLStock::Serialize(base);
        const std::vector<uint8_t>& bytes = all.GetBuffer();
        return std::string(bytes.begin() + long(base.GetBuffer().size()), bytes.end());
    }
    static std::string BaseBytes(CGLMovableStock& stock) {
        CArchive base;
        stock.CGLStock::Serialize(base);
        return std::string(base.GetBuffer().begin(), base.GetBuffer().end());
    }
    static void Load(CGLMovableStock& stock, const std::string& bytes) {
        CArchive in(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        stock.Serialize(in);
    }

    // The order of the members matters, since they are destroyed from last to first: the document
    // goes before the host it points to, the scoped registration before the interface it refers
    // to, and the scratch directory goes last.
    ScratchDir scratch;
    CHeadlessUiHost ui;
    ScopedUiHost scopedUi{ui};
    RecordingHost host;
    CKorvexDoc doc;
};

// ---- Layouts and travel ----------------------------------------------------------------------------

TEST_F(MovableStockTest, TheFootprintIsAnObstacleThatWalksGoRound) {
    CGLMovableStock* stock = Stock();
    stock->DrawOutline(nullptr);
    CRoutePlanner* planner = GetFloorPlanner(&doc, stock->GetFloor());
    ASSERT_NE(planner, nullptr);
    const CRoutePlanner::AreaObstacle* area = planner->FindAreaObstacle(stock->GetName());
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->mode, 1);
    EXPECT_NE(area->obstacle, nullptr);
    // A walk from one side of the stock to the other turns at its corners.
    const float length = stock->GetTotalLength();
    const float depth = float(stock->GetBaseBayCount()) * stock->GetRackCellLength();
    ASSERT_GT(length, 0.0f);
    ASSERT_GT(depth, 0.0f);
    planner->SetClearance(0.3f);
    // The walk starts 1 m before the stock and ends 1 m beyond it at half its depth, so the
    // straight line would run right through the racks. The clearance is set before the route is
    // planned.
    planner->SelectNamedParts(-1.0f, depth / 2, length + 1.0f, depth / 2, 0, "", "", "", "", 0);
    CGotoAction::Route route;
    planner->PlanRoute(-1.0f, depth / 2, length + 1.0f, depth / 2, route);
    // Passing a rectangle on one side takes two corners, and with the end point that makes at
    // least three points.
    ASSERT_GE(route.size(), 3u);
    // The loop leaves out the last point, which is the target itself. No turning point may lie
    // strictly inside the footprint, while a point on its edge would still pass.
    for (size_t i = 0; i + 1 < route.size(); ++i) {
        const bool inside = route[i].x > 0.0f && route[i].x < length && route[i].z > 0.0f && route[i].z < depth;
        EXPECT_FALSE(inside) << i;
    }
}

TEST_F(MovableStockTest, TheAisleOpensWhereTheBankAsksWithTheRacksPushedBehindIt) {
    CGLMovableStock* stock = Stock();
    ExpectX(stock, {0.0f, 1.0f, 2.0f, 3.0f});
    // Packed racks stand at 0, 1, 2 and 3. The racks behind the aisle are pushed on by its 2.5:
    // for bank 3 racks 2 and 3 go to 4.5 and 5.5, for bank 0 all four move, and for -1 none does.
    // With loading from outside, bank 3 has its aisle one rack later, so only rack 3 moves.
    const struct {
        int pair, reverse, bank;
        std::vector<float> x;
    } layouts[] = {
        {0, 0, 3, {0.0f, 1.0f, 4.5f, 5.5f}},   // in front of rack 2
        {1, 0, 2, {0.0f, 1.0f, 4.5f, 5.5f}},   // paired: banks 2 and 3 share the aisle
        {1, 0, 3, {0.0f, 1.0f, 4.5f, 5.5f}},
        {0, 1, 3, {0.0f, 1.0f, 2.0f, 5.5f}},   // loaded from outside: behind rack 2
        {0, 0, 0, {2.5f, 3.5f, 4.5f, 5.5f}},   // before the first rack
        {1, 0, 0, {2.5f, 3.5f, 4.5f, 5.5f}},
        {0, 0, -1, {0.0f, 1.0f, 2.0f, 3.0f}},  // all packed, the aisle after the last rack
        {1, 0, -1, {0.0f, 1.0f, 2.0f, 3.0f}},
        {0, 1, -1, {0.0f, 1.0f, 2.0f, 3.0f}},
    };
    for (const auto& l : layouts) {
        // The cases share one stock, so both settings are written in every round and nothing is
        // carried over from the case before.
        stock->SetPair(l.pair);
        stock->ApplyLoadingReverse(l.reverse);
        CFloatArray x;
        stock->GetTargetLayout(l.bank, x);
        ASSERT_EQ(x.GetSize(), 4);
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(x[i], l.x[size_t(i)], 1e-5) << "pair " << l.pair << " reverse " << l.reverse << " bank " << l.bank;
    }
}

TEST_F(MovableStockTest, PlannedMoveTimesAreSignedAndCountDownTowardsZero) {
    CGLMovableStock* stock = Stock();
    stock->PlanRackMoves(3);
    // The time is the distance divided by the speed. Racks 2 and 3 have 2.5 m to go at 0.5 m/s,
    // which gives 5 s, and racks 0 and 1 are already in place and get 0.
    const float planned[] = {0.0f, 0.0f, 5.0f, 5.0f};
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(stock->GetMovableRack(i)->GetMoveRestTime(), planned[i]) << i;
    // Back to packed from there: the racks run towards -x.
    stock->GetMovableRack(2)->SetPosition(4.5f, 0, 0);
    stock->GetMovableRack(3)->SetPosition(5.5f, 0, 0);
    stock->PlanRackMoves(-1);
    // The sign carries the direction: from 5.5 back to 3.0 is -2.5 m, so the time is -5 s.
    EXPECT_FLOAT_EQ(stock->GetMovableRack(3)->GetMoveRestTime(), -5.0f);
    stock->SetSpeed(0.0f);
    stock->PlanRackMoves(3);
    // Rack 3 already stands at 5.5, its place for bank 3, and the speed is 0. The planned time
    // must be a plain 0 and not the undefined result of dividing 0 by 0.
    EXPECT_FLOAT_EQ(stock->GetMovableRack(3)->GetMoveRestTime(), 0.0f);

    // Whatever its sign, the time moves towards zero: 0.6 becomes 0.35 and -0.6 becomes -0.35. A
    // time of exactly 0 counts as positive, so the step takes it on to -0.25 instead of stopping
    // there.
    const struct { float from, dt, to; } steps[] = {
        {0.6f, 0.25f, 0.35f}, {-0.6f, 0.25f, -0.35f}, {1.0f, 0.3f, 0.7f}, {-1.0f, 0.3f, -0.7f}, {0.0f, 0.25f, -0.25f},
    };
    CGLMovableRack rack;
    for (const auto& s : steps) {
        rack.SetMoveRestTime(s.from);
        EXPECT_FLOAT_EQ(rack.DecreaseMoveRestTime(s.dt), s.to) << s.from;
        EXPECT_FLOAT_EQ(rack.GetMoveRestTime(), s.to);
    }
    // A rack of a group still moves with its stock.
    rack.SetGrouped(1);
    rack.MoveBy(0.5f, 0, 0);
    EXPECT_FLOAT_EQ(rack.GetX(), 0.5f);
}

TEST_F(MovableStockTest, TheRacksRollInSubStepsAndTheWorkerIsToldWhenTheAisleIsOpen) {
    CGLMovableStock* stock = Stock();
    CGLInstructionListMan* worker = Worker("INSTRUCTION_LIST_MAN_00002", 2);
    StartRun();
    // The call only queues the request, and the next sub-step takes it up. That same sub-step
    // already moves the racks: 2.0 + 0.5 * 0.0625 = 2.03125.
    stock->RequestOpenDoor(worker, 3);
    Steps(1);  // the sub-step that takes the request moves at once
    EXPECT_EQ(stock->GetStockState(), CGLMovableStock::kMoving);
    ExpectX(stock, {0.0f, 1.0f, 2.03125f, 3.03125f});
    EXPECT_FLOAT_EQ(stock->GetMovableRack(2)->GetMoveRestTime(), 5.0f - kSubStep);
    EXPECT_EQ(StockEvents(), (std::vector<std::string>{":Stock Condition is STOCK_MOVING 3"}));
    // That makes 79 sub-steps in all, with 0.0625 s still to go. The worker has heard nothing so
    // far, because the answer is given when the racks arrive and not when they start.
    Steps(78);
    EXPECT_EQ(stock->GetStockState(), CGLMovableStock::kMoving);
    EXPECT_EQ(worker->GetAisleAnswerCount(), 0);
    Steps(1);  // the 80th: 5.0 s
    EXPECT_EQ(stock->GetStockState(), CGLMovableStock::kOpen);
    ExpectX(stock, {0.0f, 1.0f, 4.5f, 5.5f});
    EXPECT_EQ(worker->GetAisleAnswerCount(), 1);
    EXPECT_EQ(worker->GetLastAisleAnswer(), CString("OPEN_DOOR"));
    // One message is written for each change of state, not one per sub-step, so 80 sub-steps leave
    // just these two.
    EXPECT_EQ(StockEvents(),
              (std::vector<std::string>{":Stock Condition is STOCK_MOVING 3", ":Stock Condition is STOCK_OPEN 3"}));
    EXPECT_TRUE(stock->HasOpenAisle(worker));
    EXPECT_EQ(stock->GetOpenBank(worker), 3);
    // The aisle stays while it is held.
    Steps(20);
    ExpectX(stock, {0.0f, 1.0f, 4.5f, 5.5f});
    EXPECT_EQ(worker->GetAisleAnswerCount(), 1);
    // Once the aisle is open, the request is no longer the current one. It stays in the open list
    // for as long as the worker holds the aisle, and so the racks do not move during the 20
    // sub-steps above.
    EXPECT_EQ(stock->GetCurrentRequest(), nullptr);
    EXPECT_EQ(stock->GetOpenRequests().GetCount(), 1);

    // Reset packs the racks and forgets every request.
    stock->Reset();
    EXPECT_EQ(stock->GetStockState(), CGLMovableStock::kIdle);
    EXPECT_TRUE(stock->GetOpenRequests().IsEmpty());
    ExpectX(stock, {0.0f, 1.0f, 2.0f, 3.0f});
}

TEST_F(MovableStockTest, LocationQueriesAreTheMappersForTheBankIndexAndTheCellLiesInTheMovedRack) {
    CGLMovableStock* stock = Stock();
    // With banks counted from 5, bank 7 is the third one: 7 - 5 + 1 = 3. The stock's calls take
    // the bank number, the mapper takes this index from 1, and GetMovableRack counts from 0, hence
    // the index - 1 further down.
    stock->SetBankStartNumber(5);
    CMovableStockMapper* mapper = stock->GetLocationMapper();
    ASSERT_NE(mapper, nullptr);
    const int bank = 7, index = 3, bay = 2, level = 1;
    const float wx = -2.0f, wz = 1.0f;
    float x = 0, y = 0, z = 0, mx = 0, my = 0, mz = 0;

    EXPECT_EQ(stock->SetLocationLoad(bank, bay, level, &x, &y, &z), 1);
    mapper->GetCellCentreWorld(index, bay, level, &mx, &my, &mz);
    // The values are compared without a tolerance, because the stock is expected to pass on the
    // mapper's result unchanged and not to work out a point of its own.
    EXPECT_EQ(std::vector<float>({x, y, z}), std::vector<float>({mx, my, mz}));
    EXPECT_EQ(stock->GetCellPoint2(bank, bay, level, &x, &y, &z), 1);
    EXPECT_EQ(std::vector<float>({x, y, z}), std::vector<float>({mx, my, mz}));

    EXPECT_EQ(stock->PutToLocation(wx, wz, bank, bay, &x, &z), 1);
    mapper->GetNextWaypoint(wx, wz, index, bay, &mx, &mz, 0);
    EXPECT_EQ(std::vector<float>({x, z}), std::vector<float>({mx, mz}));

    EXPECT_EQ(stock->GetLocationState(wx, wz, bank, bay, &x, &z), 1);
    mapper->GetAccessPointWorld(index, bay, &mx, &mz, stock->GetRackCellWidth(), 0);
    EXPECT_EQ(std::vector<float>({x, z}), std::vector<float>({mx, mz}));

    CPtrList points;
    EXPECT_EQ(stock->TakeFromLocation(wx, wz, bank, bay, &points, 0.6f), 1);
    CGotoAction::Route route;
    mapper->BuildRoute(wx, wz, index, bay, route, 0.6f, 0);
    ASSERT_FALSE(route.empty());
    ASSERT_EQ(size_t(points.GetCount()), route.size());
    size_t i = 0;
    while (!points.IsEmpty()) {
        // The points in the list belong to the caller. Taking each off the list straight into a
        // unique_ptr frees it even when the comparison fails.
        std::unique_ptr<CGotoAction::RoutePoint> p(static_cast<CGotoAction::RoutePoint*>(points.RemoveHead()));
        EXPECT_EQ(*p, route[i++]);
    }

    // With the bank's aisle open the cell's point lies within the third rack where it now stands.
    CGLInstructionListMan* worker = Worker("INSTRUCTION_LIST_MAN_00002", 2);
    StartRun();
    stock->RequestOpenDoor(worker, bank);
    // The loop stops as soon as the worker has the bank. Opening takes about 80 sub-steps, so 400
    // is only an upper limit, and the check after the loop tells a stock that never opened from
    // one that did.
    for (int n = 0; n < 400 && stock->GetOpenBank(worker) != bank; ++n) Steps(1);
    ASSERT_EQ(stock->GetOpenBank(worker), bank);
    CGLMovableRack* rack = stock->GetMovableRack(index - 1);
    // A rack's own x leaves out the fixed gaps between racks, so they are added here. For the
    // third rack these are two gaps: 4.5 + 2 * 0.04 = 4.58 with the default space.
    const float left = rack->GetX() + float(index - 1) * stock->GetRackSpace();
    ASSERT_EQ(stock->GetCellPoint2(bank, bay, level, &x, &y, &z), 1);
    EXPECT_GT(x, left);
    EXPECT_LT(x, left + stock->GetRackCellWidth());
}

// ---- The aisle protocol ------------------------------------------------------------------------------

TEST_F(MovableStockTest, WorkersQueueForTheAisleAndTheHolderKeepsItsTurnWhenItMovesOn) {
    CGLMovableStock* stock = Stock();
    CGLInstructionListMan* a = Worker("INSTRUCTION_LIST_MAN_00002", 2);
    CGLInstructionListMan* b = Worker("INSTRUCTION_LIST_MAN_00003", 3);
    StartRun();
    stock->RequestOpenDoor(a, 2);
    // One sub-step lets the stock take up the first worker's request before the second asks, so it
    // is clear who holds the aisle and who waits.
    Steps(1);
    stock->RequestOpenDoor(b, 4);
    // 200 sub-steps are 12.5 s, more than twice what opening needs. The second worker is still
    // pending after that because the aisle is held, not because the racks are slow.
    Steps(200);
    EXPECT_TRUE(stock->HasOpenAisle(a));
    EXPECT_FALSE(stock->HasOpenAisle(b));
    EXPECT_EQ(b->GetAisleAnswerCount(), 0);
    EXPECT_EQ(stock->GetPendingRequests().GetCount(), 1);
    ExpectX(stock, {0.0f, 3.5f, 4.5f, 5.5f});

    // The holder moves on to another bank: it is served before the waiting worker.
    stock->ReleaseStock(a, 2, 1);
    EXPECT_EQ(a->GetLastAisleAnswer(), CString("RELEASE_STOCK"));
    // The release before this was made with the keep flag set, so the new request goes to the head
    // of the pending list, ahead of the other worker's. Nothing moves until the next sub-step,
    // which is why the state is still idle below.
    stock->RequestOpenDoor(a, 1);
    EXPECT_EQ(stock->GetStockState(), CGLMovableStock::kIdle);
    ASSERT_EQ(stock->GetPendingRequests().GetCount(), 2);
    EXPECT_EQ(static_cast<CMessage*>(stock->GetPendingRequests().GetHead())->GetString("MAN_NAME"), a->GetName());
    Steps(200);
    EXPECT_TRUE(stock->HasOpenAisle(a));
    EXPECT_EQ(stock->GetOpenBank(a), 1);
    EXPECT_EQ(a->GetLastAisleAnswer(), CString("OPEN_DOOR"));
    ExpectX(stock, {2.5f, 3.5f, 4.5f, 5.5f});
    EXPECT_FALSE(stock->HasOpenAisle(b));

    // Released without keep: the holder hears of it and the next worker is served.
    stock->ReleaseStock(a, 1, 0);
    // The four answers are open and release for bank 2, then open and release for bank 1. A
    // release is answered whether or not the turn is kept.
    EXPECT_EQ(a->GetAisleAnswerCount(), 4);
    EXPECT_FALSE(stock->HasOpenAisle(a));
    Steps(200);
    EXPECT_TRUE(stock->HasOpenAisle(b));
    EXPECT_EQ(stock->GetOpenBank(b), 4);
    EXPECT_EQ(b->GetLastAisleAnswer(), CString("OPEN_DOOR"));
    // Bank 4 lies in front of the last rack, so that rack alone is pushed on, from 3.0 to 5.5, and
    // the other three go back to their packed places.
    ExpectX(stock, {0.0f, 1.0f, 2.0f, 5.5f});
}

TEST_F(MovableStockTest, PairedBanksShareTheirAisleAndAnswersFollowTheBankStart) {
    CGLMovableStock* stock = Stock(1);
    CGLInstructionListMan* worker = Worker("INSTRUCTION_LIST_MAN_00002", 2);
    StartRun();
    stock->RequestOpenDoor(worker, 2);
    Steps(200);
    EXPECT_EQ(stock->GetOpenBank(worker), 2);
    // Paired banks 2 and 3 face the same aisle, so opening one opens the other for this worker.
    // GetOpenBank still names bank 2, the one that was asked for.
    const struct { int bank; bool open; } banks[] = {{1, false}, {2, true}, {3, true}, {4, false}};
    for (const auto& b : banks) EXPECT_EQ(stock->IsBankOpenFor(worker, b.bank), b.open) << b.bank;
    CGLInstructionListMan* other = Worker("INSTRUCTION_LIST_MAN_00003", 3);
    // The aisle is open only for the worker that holds it. For another worker the same bank counts
    // as closed, and the open bank is 0.
    EXPECT_FALSE(stock->IsBankOpenFor(other, 2));
    EXPECT_EQ(stock->GetOpenBank(other), 0);

    // Banks counted from 11: the request keeps the index, the answers the bank number.
    stock->SetBankStartNumber(11);
    // The stored index 2 becomes bank 2 + 11 - 1 = 12. Bank 13 shares its aisle, and bank 3 now
    // lies before the first number and matches nothing.
    EXPECT_EQ(stock->GetOpenBank(worker), 12);
    EXPECT_TRUE(stock->IsBankOpenFor(worker, 13));
    EXPECT_FALSE(stock->IsBankOpenFor(worker, 3));
}

TEST_F(MovableStockTest, ARequestWithoutAWorkerOrSpeedStillOpens) {
    // At 0.5 m/s the 2.5 m take 5 s, or 80 sub-steps. At speed 0 the planned times are 0, so the
    // first sub-step already reports the aisle open while the racks stay where they were.
    const struct { float speed; int stepsToOpen; } cases[] = {{0.5f, 80}, {0.0f, 1}};
    for (const auto& c : cases) {
        CGLMovableStock* stock = Stock(0, c.speed);
        StartRun();
        stock->RequestOpenDoor(nullptr, 3);
        Steps(c.stepsToOpen - 1);
        // For speed 0 no sub-step has run yet at this point, so there is no motion to check.
        if (c.stepsToOpen > 1) {
            EXPECT_EQ(stock->GetStockState(), CGLMovableStock::kMoving);
        }
        Steps(1);
        EXPECT_EQ(stock->GetStockState(), CGLMovableStock::kOpen) << c.speed;
        EXPECT_EQ(stock->GetOpenRequests().GetCount(), 1);
        ExpectX(stock, c.speed > 0 ? std::vector<float>{0.0f, 1.0f, 4.5f, 5.5f} : std::vector<float>{0, 1, 2, 3});
        // Releasing for an element that is no worker takes effect all the same.
        CGLPallet notAWorker;
        stock->ReleaseStock(&notAWorker, 3, 0);
        EXPECT_EQ(stock->GetOpenRequests().GetCount(), 1);  // its name holds nothing
        // The request was made without a worker, and releasing without one is what matches it.
        stock->ReleaseStock(nullptr, 3, 0);
        EXPECT_TRUE(stock->GetOpenRequests().IsEmpty());
        EXPECT_EQ(stock->GetStockState(), CGLMovableStock::kIdle);
        // The run is stopped and the stock removed before the next round, which builds another
        // stock under the same name.
        doc.OnStartStop();
        doc.RemoveElement(stock, 1);
    }
}

// ---- Record ---------------------------------------------------------------------------------------

TEST_F(MovableStockTest, TheRecordHoldsTheStocksOwnFieldsAfterTheStockBase) {
    CGLMovableStock stock;
    stock.SetPair(0);
    stock.SetLoadingReverse(1);
    stock.SetWallType(2);
    stock.SetColor4Red(0.25f);
    stock.SetColor5Blue(0.75f);
    stock.SetRackSpace(0.125f);
    stock.SetBankStartNumber(5);
    // The colour values not set above appear with their defaults, 0.5 in the first group of three
    // and 0.3 in the second. The rack space follows as the seventh float.
    const std::string floats = le::F32(0.25f) + le::F32(0.5f) + le::F32(0.5f) + le::F32(0.3f) + le::F32(0.3f) +
                               le::F32(0.75f) + le::F32(0.125f);
    const std::string expected = le::U32(7) + le::U32(0) + le::U32(1) + le::U32(0) + le::U32(1) + le::U16(0) +
                                 le::U16(0) + floats + le::U32(5) + le::U32(2);
    EXPECT_EQ(TailBytes(stock), expected);

    // Loading values other than 1 and 2 are kept as 0.
    stock.SetLoadingReverse(7);
    // The record starts with the version in bytes 0 to 3 and the pairing in bytes 4 to 7, so the
    // loading value is the four bytes from 8 on.
    EXPECT_EQ(TailBytes(stock).substr(8, 4), le::U32(0));

    // A version 2 record holds the four ints only: the rest keeps its defaults.
    CGLMovableStock old;
    // The record is put together from a current base part and the older fields: version 2, pair 0,
    // loading 2, wall 1 and a last 0. What it does not hold, such as the space of 0.04 and the
    // bank start of 1, must stay as the constructor set it.
    Load(old, BaseBytes(old) + le::U32(2) + le::U32(0) + le::U32(2) + le::U32(1) + le::U32(0));
    EXPECT_EQ(old.GetMovableStockVersion(), 2);
    EXPECT_EQ(old.GetPair(), 0);
    EXPECT_EQ(old.GetLoadingReverse(), 2);
    EXPECT_EQ(old.GetWallType(), 1);
    EXPECT_FLOAT_EQ(old.GetRackSpace(), 0.04f);
    EXPECT_EQ(old.GetBankStartNumber(), 1);
    EXPECT_EQ(old.GetStockState(), CGLMovableStock::kIdle);
    ASSERT_NE(old.GetLocationMapper(), nullptr);

    // A movable rack's first record has no move time.
    CGLMovableRack rack;
    rack.SetMoveRestTime(2.5f);
    CArchive whole, base;
    rack.Serialize(whole);
    rack.CGLRack::Serialize(base);
    // The same cut as for the stock: what the base class wrote is taken off the front, which
    // leaves the rack's version and its remaining move time.
    const std::string tail(whole.GetBuffer().begin() + long(base.GetBuffer().size()), whole.GetBuffer().end());
    EXPECT_EQ(tail, le::U32(2) + le::F32(2.5f));
    const std::string v1 = std::string(base.GetBuffer().begin(), base.GetBuffer().end()) + le::U32(1);
    CGLMovableRack first;
    // The time is set to 9 beforehand, so the 0 at the end proves that reading an old record
    // clears it and does not just leave it alone.
    first.SetMoveRestTime(9.0f);
    CArchive in(reinterpret_cast<const uint8_t*>(v1.data()), v1.size());
    first.Serialize(in);
    EXPECT_EQ(first.GetMovableRackVersion(), 1);
    EXPECT_FLOAT_EQ(first.GetMoveRestTime(), 0.0f);
}

TEST_F(MovableStockTest, RequestsAndRacksRoundTripWithTheModel) {
    CGLMovableStock* stock = Stock();
    CGLInstructionListMan* a = Worker("INSTRUCTION_LIST_MAN_00002", 2);
    CGLInstructionListMan* b = Worker("INSTRUCTION_LIST_MAN_00003", 3);
    StartRun();
    stock->RequestOpenDoor(a, 3);
    Steps(80);
    // The first worker holds the aisle and no sub-step follows, so this request is still pending
    // when the model is saved. The file then has one request in each list.
    stock->RequestOpenDoor(b, 1);
    auto* pallet = new CGLPallet(0, 0, 0, "PALLET_00009", 9, &doc, nullptr);
    int merged = 0;
    doc.AddElement(pallet, TRUE);
    // The pallet goes into the last rack, at bay 2 and level 1, the cell that is looked up again
    // in the loaded model.
    ASSERT_EQ(stock->GetMovableRack(3)->StoreLoad(pallet, 2, 1, &merged), 1);
    doc.OnStartStop();
    const std::vector<uint8_t> model = doc.SaveToBytes();

    CKorvexDoc loaded;
    loaded.SetHost(&host);
    ASSERT_TRUE(loaded.LoadFromBytes(model));
    auto* copy = DynamicDownCast<CGLMovableStock>(loaded.FindElementByName("MOVABLE_STOCK_00001"));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetStockState(), CGLMovableStock::kOpen);
    ASSERT_EQ(copy->GetOpenRequests().GetCount(), 1);
    ASSERT_EQ(copy->GetPendingRequests().GetCount(), 1);
    auto* granted = static_cast<CMessage*>(copy->GetOpenRequests().GetHead());
    auto* pending = static_cast<CMessage*>(copy->GetPendingRequests().GetHead());
    EXPECT_EQ(granted->GetCommand(), CString("OPEN_DOOR"));
    EXPECT_EQ(granted->GetString("MAN_NAME"), a->GetName());
    EXPECT_EQ(granted->GetInt("BANK"), 3);
    EXPECT_EQ(pending->GetString("MAN_NAME"), b->GetName());
    EXPECT_EQ(pending->GetInt("BANK"), 1);
    // No sub-step has run in the loaded document, so these positions come from the file and not
    // from a new motion.
    ExpectX(copy, {0.0f, 1.0f, 4.5f, 5.5f});
    for (int i = 0; i < 4; ++i) {
        // The parent link and the bank number are checked for each rack, as both are needed before
        // a location can be found again through the stock.
        EXPECT_EQ(copy->GetMovableRack(i)->GetParent(), copy);
        EXPECT_EQ(copy->GetMovableRack(i)->GetBank(), i + 1);
    }
    CObList* cell = copy->GetMovableRack(3)->GetCellList(2, 1);
    ASSERT_NE(cell, nullptr);
    ASSERT_EQ(cell->GetCount(), 1);
    EXPECT_EQ(static_cast<CGLElement*>(cell->GetHead())->GetName(), CString("PALLET_00009"));

    // The stale-link check leaves the racks, which are no model elements, and their loads alone.
    host.messages.clear();
    for (CObject* o : loaded.GetModelList()) static_cast<CGLElement*>(o)->DropStaleConnections();
    EXPECT_EQ(copy->GetRackList().GetCount(), 4);
    EXPECT_EQ(copy->GetMovableRack(3)->GetCellList(2, 1)->GetCount(), 1);
    EXPECT_NE(loaded.FindElementByName("PALLET_00009"), nullptr);
    EXPECT_TRUE(host.messages.empty());
    loaded.OnCloseDocument();
}

TEST_F(MovableStockTest, AMotionSavedWithoutItsRequestEndsIdleAndSignalsNobody) {
    CGLMovableStock* stock = Stock();
    CGLInstructionListMan* worker = Worker("INSTRUCTION_LIST_MAN_00002", 2);
    StartRun();
    stock->RequestOpenDoor(worker, 3);
    // 40 sub-steps are 2.5 s, half of the 5 s, so the model is saved with the racks on their way
    // and 2.5 s left.
    Steps(40);
    ASSERT_EQ(stock->GetStockState(), CGLMovableStock::kMoving);
    doc.OnStartStop();
    const std::vector<uint8_t> model = doc.SaveToBytes();

    CKorvexDoc loaded;
    loaded.SetHost(&host);
    ASSERT_TRUE(loaded.LoadFromBytes(model));
    auto* copy = DynamicDownCast<CGLMovableStock>(loaded.FindElementByName("MOVABLE_STOCK_00001"));
    auto* man = DynamicDownCast<CGLInstructionListMan>(loaded.FindElementByName("INSTRUCTION_LIST_MAN_00002"));
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(man, nullptr);
    EXPECT_EQ(copy->GetStockState(), CGLMovableStock::kMoving);
    // The moving state and the racks' remaining times come back from the file, but the request
    // that started the motion does not.
    EXPECT_EQ(copy->GetCurrentRequest(), nullptr);
    EXPECT_FLOAT_EQ(copy->GetMovableRack(3)->GetMoveRestTime(), 2.5f);
    loaded.OnFixedInterval();
    loaded.SetFixedStep(kSubStep);
    loaded.SetMaxStep(kSubStep);
    loaded.OnStartStop();
    // 60 sub-steps are 3.75 s, enough for the 2.5 s that are left. The racks finish their way, but
    // with no request to grant the stock ends idle instead of open, and the worker gets no answer.
    for (int i = 0; i < 60; ++i) loaded.Tick(0.0);
    EXPECT_EQ(copy->GetStockState(), CGLMovableStock::kIdle);
    ExpectX(copy, {0.0f, 1.0f, 4.5f, 5.5f});
    EXPECT_EQ(man->GetAisleAnswerCount(), 0);
    EXPECT_TRUE(copy->GetOpenRequests().IsEmpty());
    loaded.OnCloseDocument();
}

// ---- Sheet, defaults and creation --------------------------------------------------------------------

TEST_F(MovableStockTest, TheSheetRecoloursInPlaceAndRebuildsForNewCounts) {
    CGLMovableStock* stock = Stock();
    auto* pallet = new CGLPallet(0, 0, 0, "PALLET_00009", 9, &doc, nullptr);
    int merged = 0;
    doc.AddElement(pallet, TRUE);
    // This rack and the pallet in it show later whether an apply kept the racks or built new ones.
    CGLMovableRack* kept = stock->GetMovableRack(1);
    ASSERT_EQ(kept->StoreLoad(pallet, 1, 1, &merged), 1);
    // The two settings are made before the sheet opens, because the sheet is filled from the stock
    // at that moment and must show them as choices 1 and 0.
    stock->SetPair(0);
    stock->ApplyLoadingReverse(1);

    ASSERT_EQ(stock->EditProperties(), 1);
    CGeneralDialog* sheet = stock->GetPropertySheet();
    ASSERT_NE(sheet, nullptr);
    // The rest of the test writes to rows by their index alone, so these labels make sure that the
    // indices still stand for the expected fields.
    EXPECT_EQ(sheet->m_dimensionPage.m_strDimLabel[1], "货格长度");
    EXPECT_EQ(sheet->m_dimensionPage.m_strDimLabel[8], "货架的间隔");
    EXPECT_EQ(sheet->m_colorFormPage.m_strColorLabel[4], "帯1颜色");
    EXPECT_EQ(sheet->m_parameterPage.m_strSelectTitle[3], "货架形状");
    EXPECT_EQ(sheet->m_parameterPage.m_nSelect[2], 1);  // 外入外出
    EXPECT_EQ(sheet->m_parameterPage.m_nSelect[3], 0);  // 单排

    // Colours only: the same racks with their loads.
    sheet->m_colorFormPage.m_fColor[1][0] = 0.9f;
    sheet->m_colorFormPage.m_fColor[4][1] = 0.1f;
    sheet->m_parameterPage.m_nSelect[1] = 1;  // wall 1
    EXPECT_EQ(sheet->OnApplyButton(), 1);
    EXPECT_EQ(stock->GetMovableRack(1), kept);
    EXPECT_EQ(kept->GetCellList(1, 1)->GetCount(), 1);
    // Stock and racks each keep colour values, so an apply has to reach both. The first colour is
    // checked on the rack, the fourth on the stock and again on the rack's posts.
    EXPECT_FLOAT_EQ(kept->GetColor1Red(), 0.9f);
    EXPECT_FLOAT_EQ(stock->GetColor4Green(), 0.1f);
    EXPECT_FLOAT_EQ(kept->GetPostColor(1)[1], 0.1f);
    EXPECT_EQ(stock->GetWallType(), 1);

    // 双排 pairs the racks and drops the loading from outside.
    sheet->m_parameterPage.m_nSelect[3] = 1;
    EXPECT_EQ(sheet->OnApplyButton(), 1);
    EXPECT_EQ(stock->GetPair(), 1);
    EXPECT_EQ(stock->GetLoadingReverse(), 0);
    EXPECT_EQ(stock->GetMovableRack(1), kept);

    // Each count change builds the racks anew, empty, banks from the bank start.
    const struct { const char* what; int row; } counts[] = {
        {"spans", 1}, {"cells per span", 2}, {"levels", 3}, {"racks", 0}};
    // The bank start goes up with every round, from 21 to 24, so each rebuild must number its
    // racks afresh and cannot pass with banks from the round before.
    int bankStart = 20;
    for (const auto& c : counts) {
        CGLMovableRack* before = stock->GetMovableRack(0);
        // The number of racks is on the dimension page, unlike the other three counts, and row 0
        // merely marks that case. It comes last, so the checks after the loop see five racks.
        if (c.row == 0) sheet->m_dimensionPage.m_fDimension[7] = 5.0f;
        else sheet->m_parameterPage.m_nParam[c.row] = 2;
        sheet->m_parameterPage.m_nParam[4] = ++bankStart;
        EXPECT_EQ(sheet->OnApplyButton(), 1) << c.what;
        EXPECT_NE(stock->GetMovableRack(0), before) << c.what;
        for (int i = 0; CGLMovableRack* r = stock->GetMovableRack(i); ++i) {
            EXPECT_EQ(r->GetBank(), bankStart + i) << c.what;
            EXPECT_TRUE(r->GetStoredLoads().IsEmpty()) << c.what;
        }
    }
    EXPECT_EQ(stock->GetRackList().GetCount(), 5);
    // Two spans of two cells each make four bays. The earlier counts are kept when a later one
    // changes.
    EXPECT_EQ(stock->GetMovableRack(4)->GetBayCount(), 4);
    EXPECT_EQ(stock->GetMovableRack(4)->GetLevelCount(), 2);
    // The pallet stood in a rack that was replaced, and it has left the document together with
    // that rack.
    EXPECT_EQ(doc.FindElementByName("PALLET_00009"), nullptr);
    stock->DestroyProperties();
}

TEST_F(MovableStockTest, DefaultsGoToTheMovableStockSection) {
    CGLMovableStock* stock = Stock();
    stock->SetRackSpace(0.125f);
    stock->SetIndicatorMode(2);
    stock->SetColor1(0.2f, 0.4f, 0.8f);
    stock->SyncDefaultParameters(1);
    const std::string ini = ReadBytes(SettingsFile());
    // Colours are stored on a scale to 255: 0.2 becomes 51 and 0.5 becomes 127.5. The indicator
    // mode is stored one higher than its value, so mode 2 is written as 3.
    for (const char* line : {"[MovableStock]\r\n", "RackSeperation=2.500000\r\n", "Space=0.125000\r\n",
                             "Color_1_Red=51.000000\r\n", "Color_4_Red=127.500000\r\n", "Form_2=3\r\n",
                             "SpanCount=3.000000\r\n", "VisibleRackWall=FALSE\r\n"})
        EXPECT_NE(ini.find(line), std::string::npos) << line << ini;

    // The section is replaced by one with only four keys and with whole numbers without decimals,
    // which must be read just as well.
    WriteBytes(SettingsFile(), "[MovableStock]\r\nRackCount=3\r\nSpace=0.5\r\nForm_2=2\r\nColor_5_Red=51\r\n");
    // The key held since the fixture's constructor is released here, so that the next stock takes
    // its values from the file.
    ui.SetKeyHeld(UiKey::Control, false);
    auto* placed = new CGLMovableStock(0, 0, 0, "MOVABLE_STOCK_00002", 2, &doc);
    doc.AddElement(placed, TRUE);
    EXPECT_EQ(placed->GetRackList().GetCount(), 3);
    EXPECT_FLOAT_EQ(placed->GetRackSpace(), 0.5f);
    // The stored 2 comes back as mode 1, the reverse of the shift seen when writing, and the racks
    // show the same mode. Likewise the colour 51 is read as 51 / 255 = 0.2.
    EXPECT_EQ(placed->GetIndicatorMode(), 1);
    EXPECT_NEAR(placed->GetColor5Red(), 0.2f, 1e-6);
    EXPECT_EQ(placed->GetMovableRack(2)->GetFrameDisplayMode(), 1);
}

TEST_F(MovableStockTest, TheAddDeviceCommandPlacesAMovableStockWithItsRacks) {
    class ClickHost : public RecordingHost {
    public:
        bool GetFloorPointUnderMouse(float& x, float& z) override {
            x = 3.0f, z = 4.0f;
            return true;
        }
    } clickHost;
    CKorvexDoc placing;
    CCommandTable commands;
    placing.SetHost(&clickHost);
    placing.AddDocumentCommands(commands);
    const AddDeviceRow* row = FindAddDeviceRow(33248);
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(IsAddDeviceRowEnabled(*row));
    // The command has to come before the click: it starts the placing, and the click then sets the
    // stock at the point the host reports.
    ASSERT_TRUE(commands.Execute(33248));
    placing.OnPlacementClick();
    auto* stock = DynamicDownCast<CGLMovableStock>(placing.FindElementByName("MOVABLE_STOCK_00001"));
    ASSERT_NE(stock, nullptr);
    EXPECT_FLOAT_EQ(stock->GetX(), 3.0f);
    EXPECT_FLOAT_EQ(stock->GetZ(), 4.0f);
    ASSERT_EQ(stock->GetRackList().GetCount(), 2);
    CGLMovableRack* second = stock->GetMovableRack(1);
    // The racks carry the name and number of their stock. Looking up the name still gives the
    // stock, because the racks are not entered in the model.
    EXPECT_EQ(second->GetName(), CString("MOVABLE_STOCK_00001"));
    EXPECT_EQ(second->GetElementNumber(), stock->GetElementNumber());
    EXPECT_EQ(second->GetParent(), stock);
    // Packed racks stand one cell width apart and their x leaves out the gap, so the second rack's
    // x is the default width.
    EXPECT_FLOAT_EQ(second->GetX(), 1.1f);
    EXPECT_EQ(second->GetBank(), 2);
    EXPECT_FALSE(placing.IsInModel(second));  // racks are no model elements
    EXPECT_EQ(stock->GetStockState(), CGLMovableStock::kIdle);
    // Renaming the stock renames its racks.
    stock->SetDeviceNameEx("MOVABLE_STOCK_00008", FALSE);
    EXPECT_EQ(stock->GetMovableRack(0)->GetName(), CString("MOVABLE_STOCK_00008"));
    placing.OnCloseDocument();
}

// ---- Copy and paste ----------------------------------------------------------------------------------

namespace {

// The model holds `stocks` movable stocks, each with four racks of its own, and no rack of its own
// in the model list.
void ExpectStocksOwnTheirRacks(CKorvexDoc& model, int stocks) {
    int found = 0;
    std::vector<const CGLElement*> racks;
    for (CObject* o : model.GetModelList()) {
        // The class is compared by name, and a rack found as an element of its own is reported
        // while the count goes on.
        EXPECT_FALSE(IsKindOfClassNamed(o, "CGLMovableRack")) << static_cast<CGLElement*>(o)->GetName().c_str();
        auto* stock = DynamicDownCast<CGLMovableStock>(o);
        if (!stock) continue;
        ++found;
        ASSERT_EQ(stock->GetRackList().GetCount(), 4);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(stock->GetMovableRack(i)->GetParent(), stock);
            racks.push_back(stock->GetMovableRack(i));
        }
    }
    EXPECT_EQ(found, stocks);
    // Sorting brings equal pointers next to each other, so one pass over neighbours finds a rack
    // that two stocks hold, for example after a paste that copied only the pointer.
    std::sort(racks.begin(), racks.end());
    EXPECT_EQ(std::adjacent_find(racks.begin(), racks.end()), racks.end()) << "two stocks share a rack";
}

// Saved, closed, reopened: the same stocks with their racks, and a few seconds of a run.
void ExpectReopensAndRuns(CKorvexDoc& model, int stocks) {
    const std::vector<uint8_t> saved = model.SaveToBytes();
    // The model passed in is closed here, so a caller must not look at its elements afterwards.
    model.OnCloseDocument();
    CKorvexDoc again;
    ASSERT_TRUE(again.LoadFromBytes(saved)) << again.GetLoadError().c_str();
    ExpectStocksOwnTheirRacks(again, stocks);
    again.OnFixedInterval();
    again.SetFixedStep(kSubStep);
    again.OnStartStop();
    for (int i = 0; i < 32; ++i) again.Tick(0.0);
    again.OnCloseDocument();
}

std::vector<uint8_t> CopyOf(CKorvexDoc& model, CGLElement* element) {
    // The selection is emptied first, so the copy holds this element and nothing that was selected
    // earlier.
    model.ClearSelection();
    model.SelectElement(element);
    CArchive out;
    // The archive is given its document before the copy is written, as every copy and cut in these
    // tests does.
    out.m_pDocument = &model;
    model.CopySelection(out);
    return out.TakeBuffer();
}

} // namespace

// A copied stock carries its racks inside its own record: pasted into its own model or another
// (either paste mode, or as a copy at an offset), each stock owns racks of its own, no rack joins a
// model list, and the models save, close, reopen and run.
TEST_F(MovableStockTest, ACopiedStockPastesWithRacksOfItsOwn) {
    const std::vector<uint8_t> stream = CopyOf(doc, Stock());
    {
        // Reading uses an archive up, so each paste opens its own one on the same bytes. The stock
        // that was copied is still in the model, and the two pastes bring the number to three.
        CArchive in(stream);
        doc.SetPasteMode(0);
        doc.MergeArchive(in, FALSE);
        CArchive atOffset(stream);
        doc.PasteCopyAtOffset(atOffset, 10.0f, 0.0f, 0.0f);
        ExpectStocksOwnTheirRacks(doc, 3);
    }
    // Both paste modes are tried in a new and empty document, where exactly one stock must arrive.
    for (int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        CKorvexDoc other;
        other.SetHost(&host);
        other.SetPasteMode(mode);
        CArchive in(stream);
        other.MergeArchive(in, FALSE);
        ExpectStocksOwnTheirRacks(other, 1);
        ExpectReopensAndRuns(other, 1);
    }
    // Cut and pasted back; deleted.
    CGLElement* first = doc.FindElementByName("MOVABLE_STOCK_00001");
    ASSERT_NE(first, nullptr);
    doc.ClearSelection();
    doc.SelectElement(first);
    CArchive cut;
    cut.m_pDocument = &doc;
    // Cutting leaves two of the three stocks, and the racks of the cut one must go with it.
    // Pasting the same bytes back makes three again, and deleting the first stock in the list
    // leaves two.
    doc.CutSelection(cut);
    ExpectStocksOwnTheirRacks(doc, 2);
    CArchive back(cut.TakeBuffer());
    doc.MergeArchive(back, FALSE);
    ExpectStocksOwnTheirRacks(doc, 3);
    doc.ClearSelection();
    doc.SelectElement(static_cast<CGLElement*>(doc.GetModelList().GetHead()));
    doc.OnDelete();
    ExpectStocksOwnTheirRacks(doc, 2);
    CKorvexDoc copy;
    // The reopening check closes the model it is given, so it gets a copy and the fixture's
    // document stays open for its own destructor.
    ASSERT_TRUE(copy.LoadFromBytes(doc.SaveToBytes()));
    ExpectReopensAndRuns(copy, 2);
}

// A stream or a model list that names a rack beside the stock that holds it is damaged: the paste
// is refused as a whole, the model opens without the rack in its list.
TEST_F(MovableStockTest, AListNamingARackBesideItsStockIsRefused) {
    CGLMovableStock* stock = Stock();
    // The rack is put into the model list by hand to produce a file in which the stock and one of
    // its own racks are both listed.
    doc.EnterElement(stock->GetMovableRack(1), FALSE);
    const std::vector<uint8_t> model = doc.SaveToBytes();
    CArchive out;
    out.m_pDocument = &doc;
    out << int32_t(0);
    CObList listed;
    listed.AddTail(stock);
    // The paste stream is built by hand as well, because copying a stock would never list its rack
    // as a second element.
    listed.AddTail(stock->GetMovableRack(1));
    SerializeObList(out, listed, RUNTIME_CLASS(CGLElement));
    // The rack is taken out of the model again, so that on closing the fixture's document it
    // belongs to its stock alone.
    doc.UnregisterElement(stock->GetMovableRack(1));

    for (int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        CKorvexDoc other;
        other.SetHost(&host);
        other.SetPasteMode(mode);
        CArchive in(out.GetBuffer());
        try {
            other.MergeArchive(in, FALSE);
            // This line is reached only if the paste went through without an exception, which is
            // the failure to report.
            ADD_FAILURE() << "pasted";
        } catch (const CArchiveException& e) {
            EXPECT_NE(std::string(e.what()).find("holds as a part of its own"), std::string::npos) << e.what();
        }
        // The refusal covers the whole paste: the stock, which is sound by itself, must not stay
        // behind either.
        EXPECT_TRUE(other.GetModelList().IsEmpty());
        other.OnCloseDocument();
    }

    CKorvexDoc opened;
    // Loading reports FALSE and names the reason, but unlike the paste it keeps what it can. The
    // document then has the one stock with its four racks and can be saved and run.
    EXPECT_FALSE(opened.LoadFromBytes(model));
    EXPECT_NE(opened.GetLoadError().Find("holds as a part of its own"), -1) << opened.GetLoadError().c_str();
    ExpectStocksOwnTheirRacks(opened, 1);
    ExpectReopensAndRuns(opened, 1);
}

// ---- Drawing --------------------------------------------------------------------------------------

using Rgb = std::array<int, 3>;

// The colour seen at (x, y) looking along -z at the far ends of the racks.
Rgb FarEndColourAt(float x, float y) {
    GlTestContext* gl = GlTestContext::Get();
    // The view is a parallel projection along z, so the depth of 20 has no effect on which pixel
    // is hit; x and y alone decide.
    const auto w = gl->Project(x, y, 20.0);
    const auto p = gl->ReadPixel(int(w[0]), int(w[1]));
    return {p[0], p[1], p[2]};
}

// Looking along -z (x across, y up) over the window given.
void FarEndView(double x0, double x1, double y0, double y1) {
    GlTestContext* gl = GlTestContext::Get();
    gl->Reset();
    // With the depth test on, each pixel keeps the surface nearest to the viewer, so the wall
    // shows only where no rack or band stands before it.
    glEnable(GL_DEPTH_TEST);
    glMatrixMode(GL_PROJECTION);
    // The call multiplies the current matrix, so it depends on the reset above. The depth range of
    // 50 either way leaves the full length of the racks in view.
    glOrtho(x0, x1, y0, y1, -50.0, 50.0);
    glMatrixMode(GL_MODELVIEW);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

TEST_F(MovableStockTest, RacksStandSpaceApartWithTheirBandsBeforeTheWall) {
    KX_REQUIRE_GL();
    CGLMovableStock* stock = Stock();
    // The wall and both bands get one pure colour each, so a pixel tells without doubt which part
    // it belongs to.
    stock->SetColor2(1.0f, 0.0f, 0.0f);
    stock->SetColor4Green(1.0f), stock->SetColor4Red(0.0f), stock->SetColor4Blue(0.0f);
    stock->SetColor5Blue(1.0f), stock->SetColor5Red(0.0f), stock->SetColor5Green(0.0f);
    stock->SetVisibleRackWall(1);
    stock->SetWallType(1);
    // The colours and the wall are set on the stock first, and this call applies them before
    // anything is drawn.
    stock->ApplyProperties();
    // The racks keep their default colour 0.2, 0.4, 0.8, which is 51, 102, 204 on the scale to
    // 255.
    const Rgb rack{51, 102, 204}, wall{255, 0, 0}, band1{0, 255, 0}, band2{0, 0, 255}, none{0, 0, 0};

    // The whole row: racks 1.0 wide, 0.04 apart; wall 1 behind them as long as the row.
    FarEndView(-0.5, 7.5, -0.5, 7.5);
    stock->Draw(nullptr, 1, 1);
    // Rack 3 starts at 3 + 3 * 0.04 = 3.12, so its middle is at 3.62. The total length is 4 racks
    // of 1.0, the aisle of 2.5 and three gaps, 6.62, so 6.5 still hits the wall and 7.2 hits
    // nothing.
    const struct { float x, y; Rgb colour; } row[] = {
        {0.5f, 0.5f, rack},            // rack 0's end panel
        {3.0f + 0.12f + 0.5f, 0.5f, rack},  // rack 3, three gaps further
        {5.0f, 0.5f, wall},            // the aisle after the last rack: the wall behind
        {6.5f, 2.0f, wall},            // the wall runs the stock's total length (6.62)
        {7.2f, 0.5f, none},
        {0.5f, 3.0f, none},            // above the racks' 2.475
    };
    for (const auto& p : row) EXPECT_EQ(FarEndColourAt(p.x, p.y), p.colour) << p.x << ", " << p.y;

    // One rack close up: the band marks at 1 and 1.65, and the gap of 0.04 to the next rack.
    FarEndView(0.5, 1.5, 0.5, 2.0);
    // Setting up the new view cleared the picture, so the stock is drawn again before pixels are
    // read.
    stock->Draw(nullptr, 1, 1);
    // Rack 0 ends at 1.0 and the next one starts at 1.04, so at 1.02 the wall is seen through the
    // gap. The height 1.25 lies between the two bands and shows the plain rack.
    const struct { float x, y; Rgb colour; } close[] = {
        {0.75f, 1.0f, band1}, {0.75f, 1.65f, band2}, {0.75f, 1.35f - 0.1f, rack}, {1.02f, 0.75f, wall},
    };
    for (const auto& p : close) EXPECT_EQ(FarEndColourAt(p.x, p.y), p.colour) << p.x << ", " << p.y;
}

} // namespace
