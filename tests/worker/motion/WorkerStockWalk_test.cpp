// The instruction-list worker in stock aisles: the walks into a movable stock (in from outside, on
// in the open aisle, over to another aisle) with the waits for the stock on arrival, and the
// instructions of the worker's own motions and pauses: a raised hand, the fork lowered, the work
// at a customer stock and the timed wait with its log line.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "custom/pradol/PradolPallet.h"
#include "custom/pradol/PradolStock.h"
#include "devices/storage/stocks/GLMovableStock.h"
#include "devices/storage/StockLocationFixture.h"
#include "propsheet/GeneralDialog.h"
#include "worker/GLInstructionListMan.h"
#include "worker/WorkerTestSupport.h"

namespace {

constexpr float kSubStep = 0.0625f;

class StockWalkTest : public WorkerRunFixture {
protected:
    // Six single racks of cell width 1.0 with an aisle of 2.5, banks numbered from 10, fast racks.
    CGLMovableStock* AddMovableStock(const char* name = "MS") {
        auto* stock = new CGLMovableStock(0, 0, 0, name, ++number, &doc);
        stock->SetRackCount(6.0f);
        stock->SetRackCellWidth(1.0f);
        stock->SetRackSeparation(2.5f);
        stock->SetSpeed(5.0f);
        stock->SetPair(0);
        stock->SetBankStartNumber(10);
        stock->ApplyProperties();
        doc.AddElement(stock, TRUE);
        return stock;
    }
    // Sub-steps until the condition holds; false when it does not within the limit.
    template <class F>
    bool TickUntil(F done, int limit = 2000) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            doc.Tick(0.0);
        }
        return done();
    }
    // The worker holds the open aisle of the bank.
    void OpenAisleFor(CGLMovableStock* stock, CGLInstructionListMan* w, int bank) {
        stock->RequestOpenDoor(w, bank);
        ASSERT_TRUE(TickUntil([&] { return stock->GetOpenBank(w) == bank; }));
        w->m_strCurrentAisleStock = stock->GetName();
    }
    // The smoothing row of the worker's sheet, applied.
    static void SwitchSmoothing(CGLInstructionListMan* w, int on) {
        ASSERT_EQ(w->EditProperties(), 1);
        CGeneralDialog* sheet = w->GetPropertySheet();
        sheet->m_parameterPage.m_bCheck[2] = on;
        ASSERT_EQ(sheet->OnApplyButton(), 1);
        ASSERT_EQ(w->GetSmoothing(), on);
    }
    static float Distance(float x1, float z1, double x2, double z2) { return float(std::hypot(x2 - x1, z2 - z1)); }
    static void ExpectTarget(CGLInstructionListMan* w, float x, float z) {
        EXPECT_NEAR(w->GetGotoAction().GetTargetX(), x, 1e-4);
        EXPECT_NEAR(w->GetGotoAction().GetTargetZ(), z, 1e-4);
    }
};

TEST_F(StockWalkTest, AMovableStockWalkStartsInTheAisleOrFromOutsideOrLeavesTheAisleFirst) {
    CGLMovableStock* stock = AddMovableStock();
    CGLInstructionListMan* inside = AddWorker("W1");
    CGLInstructionListMan* outside = AddWorker("W2", -3.0f, 4.0f);
    StartRun(kSubStep);
    OpenAisleFor(stock, inside, 12);
    inside->SetPosition(inside->GetX(), 0.0f, 1.0f);

    // B: on in the aisle the worker holds; nothing for the stock to do.
    inside->WalkInMovableStock("MS", 12, 2);
    EXPECT_EQ(inside->m_nMovableStockSteps, 0);
    EXPECT_EQ(inside->m_nMovableStockMode, 0);
    EXPECT_EQ(inside->m_strMovableStockAisle, "12");
    EXPECT_EQ(inside->m_strCurrentAisleStock, "MS");

    // C: another aisle of the same stock; first straight to the nearest end of the aisle it is in.
    float px = 0, py = 0, pz = 0, ex = 0, ez = 0;
    inside->GetWorldPosition(&px, &py, &pz);
    stock->GetAisleEntryNear(px, pz, 12, 2, &ex, &ez);
    inside->WalkInMovableStock("MS", 14, 2);
    EXPECT_EQ(inside->m_nMovableStockMode, 1);
    EXPECT_EQ(inside->m_nMovableStockSteps, 2);
    EXPECT_EQ(inside->m_strMovableStockAisle, "14");
    EXPECT_EQ(inside->m_strMovableStockName, "MS");
    ExpectTarget(inside, ex, ez);
    EXPECT_FALSE(inside->GetGotoAction().GetSavedRoute().empty());

    // A: from outside, to the waypoint in front of the aisle; the stock opens it on arrival.
    float wx = 0, wz = 0;
    stock->GetNextWaypoint(outside->GetX(), outside->GetZ(), 13, 1, &wx, &wz);
    outside->WalkInMovableStock("MS", 13, 1);
    EXPECT_EQ(outside->m_nMovableStockMode, 2);
    EXPECT_EQ(outside->m_nMovableStockSteps, 1);
    EXPECT_EQ(outside->m_strMovableStockAisle, "13");
    EXPECT_EQ(outside->m_strMovableStockName, "MS");
    EXPECT_EQ(outside->m_strCurrentAisleStock, "MS");
    // The stock stands in the way: the walk turns at a corner round it first and ends at the
    // waypoint.
    const CGotoAction::Route& route = outside->GetGotoAction().GetRoute();
    ASSERT_FALSE(route.empty());
    EXPECT_NEAR(route.back().x, wx, 1e-4);
    EXPECT_NEAR(route.back().z, wz, 1e-4);
    EXPECT_GT(std::fabs(outside->GetGotoAction().GetTargetX() - wx), 0.1f);

    // Names that name no movable stock leave everything as it was.
    CGLInstructionListMan* other = AddWorker("W3");
    for (const char* name : {"NONE", "W1"}) {
        other->WalkInMovableStock(name, 12, 1);
        EXPECT_EQ(other->m_nMovableStockSteps, 0) << name;
        EXPECT_TRUE(other->m_strCurrentAisleStock.IsEmpty()) << name;
    }

    other->SetScaleY(0.8f);
    EXPECT_FLOAT_EQ(other->GetAisleClearance(), 1.2f);
}

TEST_F(StockWalkTest, AWorkerWalkingInFromOutsideWaitsUntilTheStockHasOpenedTheAisle) {
    CGLMovableStock* stock = AddMovableStock();
    CGLInstructionListMan* w = AddWorker("W1", -2.0f, -3.0f);
    StartRun(kSubStep);
    w->m_strCommand = "GOTO";
    w->WalkInMovableStock("MS", 13, 2);
    w->m_nState = 2;
    CGotoAction::Route route;
    float wx = 0, wz = 0;
    stock->GetNextWaypoint(w->GetX(), w->GetZ(), 13, 2, &wx, &wz);
    stock->BuildRoute(wx, wz, 13, 2, route, w->GetAisleClearance());
    ASSERT_FALSE(route.empty());

    ASSERT_TRUE(TickUntil([&] { return w->m_nState == 9; }));
    EXPECT_NEAR(w->GetX(), wx, 1e-3);
    EXPECT_NEAR(w->GetZ(), wz, 1e-3);
    EXPECT_EQ(w->m_nMovableStockSteps, 0);
    EXPECT_EQ(w->GetAisleAnswerCount(), 0);
    doc.Tick(0.0);
    EXPECT_EQ(w->m_nState, 9);  // the racks are still moving

    ASSERT_TRUE(TickUntil([&] { return w->GetAisleAnswerCount() == 1; }));
    EXPECT_EQ(stock->GetOpenBank(w), 13);
    EXPECT_EQ(w->m_nMovableStockMode, 0);
    ASSERT_TRUE(TickUntil([&] { return w->m_strCommand.IsEmpty() || w->m_nState != 2; }));
    EXPECT_NEAR(w->GetX(), route.back().x, 1e-3);
    EXPECT_NEAR(w->GetZ(), route.back().z, 1e-3);
}

TEST_F(StockWalkTest, AWorkerChangingAislesIsReleasedAndWalksOnInTheSameSubStep) {
    CGLMovableStock* stock = AddMovableStock();
    CGLInstructionListMan* w = AddWorker("W1");
    StartRun(kSubStep);
    OpenAisleFor(stock, w, 12);
    w->m_strCommand = "GOTO";
    w->m_strTargetName = "MS";
    w->WalkInMovableStock("MS", 14, 1);
    w->m_nState = 2;
    const float ex = w->GetGotoAction().GetTargetX(), ez = w->GetGotoAction().GetTargetZ();
    // The worker stands at the aisle end: the sub-step releases it and it walks on at once.
    w->SetPosition(ex, 0.0f, ez);
    const int answers = w->GetAisleAnswerCount();
    w->UpdateStep(kSubStep, FALSE, nullptr);
    EXPECT_EQ(w->GetAisleAnswerCount(), answers + 1);
    EXPECT_EQ(w->GetLastAisleAnswer(), "RELEASE_STOCK");
    EXPECT_EQ(w->m_nMovableStockSteps, 1);
    EXPECT_EQ(w->m_nMovableStockMode, 2);
    EXPECT_EQ(w->m_nState, 2);
    EXPECT_GT(std::hypot(w->GetX() - ex, w->GetZ() - ez), 1e-4);
}

TEST_F(StockWalkTest, AWalkFromAMovableStocksAisleWaitsAtTheAisleEndUntilTheStockLetsTheWorkerGo) {
    CGLMovableStock* stock = AddMovableStock();
    CGLInstructionListMan* w = AddWorker("W1");
    StartRun(kSubStep);
    OpenAisleFor(stock, w, 12);
    float px = 0, py = 0, pz = 0, ex = 0, ez = 0;
    w->GetWorldPosition(&px, &py, &pz);
    stock->GetAisleEntryNear(px, pz, 12, 0, &ex, &ez);
    const int answers = w->GetAisleAnswerCount();  // the opening of the aisle
    Queue(w, "GOTO_POS", {{"XPos", "-3"}, {"ZPos", "-4"}});
    doc.Tick(0.0);
    // Straight to the nearer end of the aisle first; the stock is told there.
    ExpectTarget(w, ex, ez);
    EXPECT_EQ(w->m_nMovableStockMode, 1);
    EXPECT_EQ(w->m_nMovableStockSteps, 1);
    EXPECT_EQ(w->m_strMovableStockName, "MS");
    EXPECT_TRUE(w->m_strCurrentAisleStock.IsEmpty());
    EXPECT_EQ(w->GetAisleAnswerCount(), answers);

    ASSERT_TRUE(TickUntil([&] { return w->m_strCommand.IsEmpty(); }));
    EXPECT_EQ(w->GetAisleAnswerCount(), answers + 1);
    EXPECT_EQ(w->GetLastAisleAnswer(), "RELEASE_STOCK");
    EXPECT_EQ(stock->GetOpenBank(w), 0);
    EXPECT_NEAR(w->GetX(), -3.0f, 1e-3);
    EXPECT_NEAR(w->GetZ(), -4.0f, 1e-3);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(StockWalkTest, ACustomerStocksAisleIsLeftAtTheRackEndOnTheWayToThePoint) {
    auto* stock = new CPradolStock(20.0f, 0.0f, 20.0f, "PSTOCK", ++number, &doc, nullptr);
    doc.AddElement(stock, TRUE);
    // In the aisle of bank 1 the worker walks along it to the far rack end, then to the point.
    CGLInstructionListMan* inside = AddWorker("W1", 21.0f, 21.0f);
    inside->m_strCurrentAisleStock = "PSTOCK";
    inside->PlanWalkOutOfAisle(25.0f, 33.0f);
    ExpectTarget(inside, 21.0f, 34.3f);
    EXPECT_EQ(inside->GetGotoAction().GetRoute(), (CGotoAction::Route{{25.0, 33.0}}));
    // Outside any aisle the worker walks to the point.
    CGLInstructionListMan* outside = AddWorker("W2", 21.0f, 15.0f);
    outside->PlanWalkOutOfAisle(25.0f, 33.0f);
    ExpectTarget(outside, 25.0f, 33.0f);
    EXPECT_TRUE(outside->GetGotoAction().GetRoute().empty());
}

TEST_F(StockWalkTest, ASecondWorkAtACustomerStockWalksOnInsideTheAisle) {
    auto* stock = new CPradolStock(10.0f, 0.0f, 20.0f, "PSTOCK", ++number, &doc, nullptr);
    doc.AddElement(stock, TRUE);
    CGLInstructionListMan* w = AddWorker("W1", 15.0f, 23.0f);
    SwitchSmoothing(w, 0);  // the routes as the stock builds them
    CMessage instruction;
    instruction.SetInt("Bank", 1);
    instruction.SetInt("Bay", 1);
    w->m_strTargetName = "PSTOCK";
    // From outside: to where the aisle is entered, then along the aisle.
    float wx = 0, wz = 0;
    stock->GetNextWaypoint(15.0f, 23.0f, 1, 1, &wx, &wz, 0);
    EXPECT_NEAR(wx, 12.35f, 1e-4);
    EXPECT_NEAR(wz, 18.9f, 1e-4);
    CRackLocationMapper::RouteList along;
    stock->BuildRoute(wx, wz, 1, 1, along, w->GetAisleClearance(), 0);
    w->StartStockWork(stock, &instruction, 180.0f, -20.0f, 10.0f, 10.0f);
    ExpectTarget(w, wx, wz);
    EXPECT_EQ(w->GetGotoAction().GetRoute(), along);
    EXPECT_EQ(w->m_strCurrentAisleStock, "PSTOCK");
    EXPECT_EQ(w->m_nState, 2);
    // Inside the aisle: the route is replaced by the one from where the worker stands.
    w->SetPosition(12.0f, 0.0f, 25.0f);
    instruction.SetInt("Bay", 2);
    w->StartStockWork(stock, &instruction, 180.0f, -20.0f, 10.0f, 10.0f);
    CRackLocationMapper::RouteList inAisle;
    stock->BuildRoute(12.0f, 25.0f, 1, 2, inAisle, w->GetAisleClearance(), 0);
    ASSERT_FALSE(inAisle.empty());
    ExpectTarget(w, float(inAisle[0].x), float(inAisle[0].z));
    EXPECT_EQ(w->GetGotoAction().GetRoute().size(), inAisle.size() - 1);
    EXPECT_EQ(w->m_strCurrentAisleStock, "PSTOCK");
}

// Every aisle walk ends by rounding the corner at the walk's current target: the worker leaves
// the straight line the smoothing length before the corner and rejoins the next leg the same length
// after it. The sheet's smoothing row switches this off.
TEST_F(StockWalkTest, AnAisleWalkRoundsTheCornerAtItsTargetUnlessTheSheetSwitchesSmoothingOff) {
    auto* stock = new CPradolStock(10.0f, 0.0f, 20.0f, "PSTOCK", ++number, &doc, nullptr);
    doc.AddElement(stock, TRUE);
    CMessage instruction;
    instruction.SetInt("Bank", 1);
    instruction.SetInt("Bay", 1);
    float wx = 0, wz = 0;
    stock->GetNextWaypoint(15.0f, 23.0f, 1, 1, &wx, &wz, 0);
    CGLInstructionListMan* probe = AddWorker("PROBE");
    CRackLocationMapper::RouteList along;
    stock->BuildRoute(wx, wz, 1, 1, along, probe->GetAisleClearance(), 0);
    ASSERT_FALSE(along.empty());

    for (const float cut : {1.2f, 0.5f}) {
        SCOPED_TRACE(cut);
        CGLInstructionListMan* w = AddWorker("W1", 15.0f, 23.0f);
        w->m_fSmoothingLength = cut;
        w->m_strTargetName = "PSTOCK";
        w->StartStockWork(stock, &instruction, 180.0f, -20.0f, 10.0f, 10.0f);
        const CGotoAction& walk = w->GetGotoAction();
        // The new target lies on the way to the aisle's waypoint, the cut short of it.
        EXPECT_NEAR(Distance(walk.GetTargetX(), walk.GetTargetZ(), wx, wz), cut, 1e-3);
        EXPECT_NEAR(Distance(15.0f, 23.0f, walk.GetTargetX(), walk.GetTargetZ()) + cut,
                    Distance(15.0f, 23.0f, wx, wz), 1e-3);
        // The next point lies on the first leg along the aisle, the cut past the waypoint.
        ASSERT_FALSE(walk.GetRoute().empty());
        const CGotoAction::RoutePoint next = walk.GetRoute().front();
        EXPECT_NEAR(Distance(wx, wz, next.x, next.z), cut, 1e-3);
        EXPECT_NEAR(Distance(wx, wz, next.x, next.z) + Distance(float(next.x), float(next.z), along[0].x, along[0].z),
                    Distance(wx, wz, along[0].x, along[0].z), 1e-3);
        // The aisle's stand point is still where the walk ends.
        EXPECT_NEAR(walk.GetRoute().back().x, along.back().x, 1e-4);
        EXPECT_NEAR(walk.GetRoute().back().z, along.back().z, 1e-4);
        EXPECT_EQ(w->m_strCurrentAisleStock, "PSTOCK");

        // Smoothing off in the sheet: the walk keeps the sharp corner at the waypoint.
        SwitchSmoothing(w, 0);
        w->SetPosition(15.0f, 0.0f, 23.0f);
        w->m_strCurrentAisleStock.Empty();
        w->StartStockWork(stock, &instruction, 180.0f, -20.0f, 10.0f, 10.0f);
        ExpectTarget(w, wx, wz);
        EXPECT_EQ(walk.GetRoute(), along);
        doc.RemoveElement(w, TRUE);
    }
}

// ---- Hand, fork, customer stock and wait ---------------------------------------------------------

TEST_F(StockWalkTest, RaiseHandSetsTheSideBitsAndTheArmGoesUpAndDownInOneAndAHalfSecondsEach) {
    struct Case {
        const char* which;
        int bits;
    };
    for (const Case& c : {Case{"Right", 0x50}, Case{"LEFT", 0x60}, Case{"both", 0}}) {
        SCOPED_TRACE(c.which);
        CGLInstructionListMan* w = AddWorker(c.which);
        w->m_nExecFlags = 3;
        Queue(w, "RAISE_HAND", {{"which", c.which}});
        w->UpdateStep(0.0f, FALSE, nullptr);
        EXPECT_EQ(w->m_nExecFlags & 0x70, c.bits);
        EXPECT_EQ(w->m_nState, 3);
        EXPECT_FLOAT_EQ(w->m_fArmTargetA, 0.0f);
        EXPECT_FLOAT_EQ(w->m_fArmTargetB, 10.0f);
        EXPECT_FLOAT_EQ(w->m_fArmSpeedA, 100.0f);
        EXPECT_FLOAT_EQ(w->m_fArmSpeedB, w->m_fArmRate[1]);
    }
    CGLInstructionListMan* w = AddWorker("TIMED");
    Queue(w, "RAISE_HAND", {{"which", "Right"}});
    for (int i = 0; i < 6; ++i) w->UpdateStep(0.25f, FALSE, nullptr);
    EXPECT_FLOAT_EQ(w->m_fArmAngle[6], 0.0f);
    EXPECT_FLOAT_EQ(w->m_fArmAngle[7], 10.0f);
    EXPECT_EQ(w->m_strCommand, "RAISE_HAND");
    for (int i = 0; i < 6; ++i) w->UpdateStep(0.25f, FALSE, nullptr);
    EXPECT_FLOAT_EQ(w->m_fArmAngle[6], 150.0f);
    EXPECT_FLOAT_EQ(w->m_fArmAngle[7], -70.0f);
    EXPECT_TRUE(w->m_strCommand.IsEmpty());
}

TEST_F(StockWalkTest, DownForkStartsTheReturnMotionAndAllowsTheForkToBeLowered) {
    CGLInstructionListMan* w = AddWorker();
    w->m_nExecFlags = 0x80 | 0x01;
    Queue(w, "DOWN_FOLK");
    int started = 0;
    CMessage* instruction = w->TakeNextInstruction();
    w->SetCurrentInstruction(instruction);
    EXPECT_EQ(w->HandleDownFork(instruction, &started), 0);
    EXPECT_EQ(started, 1);
    EXPECT_EQ(w->m_nState, 5);
    EXPECT_EQ(w->m_nExecFlags, 0x01);
}

TEST_F(StockWalkTest, CustomerStockWorkWalksAndFailsByWhatTheWorkerHolds) {
    auto* stock = new CPradolStock(4.0f, 0.0f, 2.0f, "PSTOCK", ++number, &doc, nullptr);
    doc.AddElement(stock, TRUE);
    CGLInstructionListMan* w = AddWorker();
    auto* held = Add(new CPradolPallet);
    held->SetDeviceNameEx("HELD", FALSE);
    auto run = [&](const char* keyword, std::initializer_list<std::pair<const char*, const char*>> args) {
        auto instruction = std::make_unique<CMessage>();
        instruction->SetCommand(keyword);
        for (const auto& [name, value] : args) instruction->SetString(name, value);
        w->m_nState = 0;
        w->m_strCommand = keyword;
        int started = 0;
        const int code = (*w->m_mapExecute.Find(keyword))(*w, instruction.get(), &started);
        return std::pair{code, started};
    };

    // Nothing in hand: picking and putting fail; loading starts the walk into the stock.
    EXPECT_EQ(run("DO_PICKUP", {{"Device", "PSTOCK"}, {"Pallet", "HELD"}}).first, 1);
    EXPECT_EQ(run("DO_UNLOAD", {{"Device", "PSTOCK"}}).first, 1);
    EXPECT_EQ(run("DO_LOAD", {{"Device", "PSTOCK"}, {"Code", "P1"}, {"Count", "4"}}), (std::pair{0, 1}));
    EXPECT_EQ(w->m_nState, 2);
    EXPECT_EQ(w->m_strCommandArg4, "P1");
    EXPECT_EQ(w->m_nCount, 4);
    EXPECT_EQ(w->m_strCurrentAisleStock, "PSTOCK");

    w->TakeIntoHand(held, 1);
    EXPECT_EQ(run("DO_LOAD", {{"Device", "PSTOCK"}}).first, 1);
    EXPECT_EQ(run("DO_UNLOAD", {{"Device", "NOWHERE"}}).first, 1);
    // A pallet name that names no customer pallet: neither a walk nor a failure.
    const int queued = w->GetInstructions().GetCount();
    EXPECT_EQ(run("DO_PICKUP", {{"Device", "PSTOCK"}, {"Pallet", "NONE"}, {"Count", "2"}}), (std::pair{0, 0}));
    EXPECT_EQ(w->m_nState, 0);
    EXPECT_EQ(w->GetInstructions().GetCount(), queued);
    for (const char* keyword : {"DO_UNLOAD", "DO_DELIVER"}) {
        SCOPED_TRACE(keyword);
        EXPECT_EQ(run(keyword, {{"Device", "PSTOCK"}, {"Bank", "2"}, {"Bay", "3"}, {"Level", "4"}}),
                  (std::pair{0, 1}));
        EXPECT_EQ(held->GetBank(), 2);
        EXPECT_EQ(held->GetBay(), 3);
        EXPECT_EQ(held->GetLevel(), 4);
        EXPECT_EQ(w->m_nState, 2);
        held->SetBankBayLevel(0, 0, 0);
    }
    w->SetLoad(nullptr);
}

TEST_F(StockWalkTest, WaitWritesItsLogLineStampedWhereTheWaitBegan) {
    struct Case {
        const char* seconds;
        const char *logNum, *mes, *mes2, *mes3;
        const char* line;  // "" no line
    };
    const Case cases[] = {
        {"0.75", "N7", "pick", "", "", "N7,pick,JM2,0.750000"},
        {"0.75", "N7", "pick", "", "X", "N7,pick,JM2,,X,0.750000"},
        {"2.5", "N7", "pick", "Y", "", "N7,pick,JM2,Y,2.500000"},
        {"0.75", "", "pick", "Y", "X", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        CGLInstructionListMan* w = AddWorker();
        w->SetJobManagerName("JM2");
        Queue(w, "WAIT", {{"Seconds", c.seconds}, {"LogNum", c.logNum}, {"LogMes", c.mes}, {"LogMes2", c.mes2},
                          {"LogMes3", c.mes3}});
        w->m_fLastStepTime = 1.0f;
        w->DispatchNextInstruction(1.0f);
        EXPECT_EQ(w->m_nState, 6);
        EXPECT_FLOAT_EQ(w->m_fWaitTime, std::stof(c.seconds));
        EXPECT_TRUE(w->m_strTimeLogLine.IsEmpty());  // written by the dispatch
    }
    std::vector<std::string> lines;
    for (const WorkerEvent& e : EventsOfKind("MAN_CMD")) lines.push_back(e.text);
    EXPECT_EQ(lines, (std::vector<std::string>{"N7,pick,JM2,0.750000", "N7,pick,JM2,,X,0.750000",
                                               "N7,pick,JM2,Y,2.500000"}));
}

TEST_F(StockWalkTest, AWaitAfterAnotherInTheSameSubStepIsStampedWhereItBegan) {
    CGLInstructionListMan* w = AddWorker();
    auto* marker = Add(new ScriptedElement("MARK"));
    marker->onStep = [this](ScriptedElement& e, float, BOOL) { doc.LogElementEventAt(0, 15, &e, "mark", 0.3); };
    Queue(w, "WAIT", {{"Seconds", "0.3"}});
    Queue(w, "WAIT", {{"Seconds", "0"}, {"LogNum", "E"}, {"LogMes", "up"}});
    StartRun(1.0);
    doc.Tick(0.0);
    std::vector<WorkerEvent> logged = EventsOfKind("MAN_CMD");
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].text, "E,up,,0.000000");
    std::vector<WorkerEvent> mark = EventsOfKind("UNDEFINED");
    ASSERT_EQ(mark.size(), 1u);
    EXPECT_EQ(logged[0].day, mark[0].day);
}

// ---- A stock of racks ---------------------------------------------------------------------------------

// A device that works the racks of an aisle group, busy or not.
class GroupDevice : public CGLElement {
public:
    BOOL IsBusy() override { return busy; }
    int busy = 0;
};

// A rack with a device attached; the route builders note which face was asked for and hand back
// one point; a bay's stand point is at x 5 on the side where loads are taken out, at x 6 where
// they are put in (z the bay).
class WorkedRack : public CGLRack {
public:
    CGLElement* GetAttachedDevice() override { return device; }
    int GetCellFrontPoint(int, int bay, float* x, float* z) override { return StandPoint(5.0f, bay, x, z); }
    int GetCellEntryPoint(int, int bay, float* x, float* z) override { return StandPoint(6.0f, bay, x, z); }
    static int StandPoint(float side, int bay, float* x, float* z) {
        *x = side;
        *z = float(bay);
        return 1;
    }
    int GetCellApproach(float, float, int, int, CPtrList* route) override { return Answer(route, "exit", 7.0); }
    int GetCellApproach2(float, float, int, int, CPtrList* route) override { return Answer(route, "entrance", 8.0); }
    int Answer(CPtrList* route, const char* face, double x) {
        asked.push_back(face);
        route->AddTail(new CGotoAction::RoutePoint{x, 1.0});
        return 1;
    }
    CGLElement* device = nullptr;
    std::vector<std::string> asked;
};

class RackStockWalkTest : public StockLocationFixture {
protected:
    WorkedRack* AddWorkedRack(const char* name, int bank) {
        auto* rack = new WorkedRack;
        rack->SetDeviceNameEx(name, FALSE);
        rack->SetDocument(&doc);
        rack->SetBayCount(12);
        rack->SetLevelCount(3);
        rack->SetFirstBayNumber(1);
        rack->BuildCells();
        doc.AddElement(rack, TRUE);
        stock->AddMember(rack);
        rack->SetBank(bank);
        rack->SetStreetGroupText("G");
        rack->device = &device;
        return rack;
    }
    CGLInstructionListMan* AddRackWorker(float x, float z) {
        auto* w = new CGLInstructionListMan(x, 0.0f, z, "W1", 9, &doc);
        doc.AddElement(w, TRUE);
        return w;
    }
    // The worker stands in the aisle of bank 1, bay 1 of the stock, where it worked last.
    static void PutInAisle(CGLInstructionListMan* w) {
        w->m_strCurrentAisleStock = "STOCK_00001";
        w->m_nPrevBank = 1;
        w->m_nPrevBay = 1;
    }
    GroupDevice device;
};

TEST_F(RackStockWalkTest, WalkingOnInsideAnAisleGroupPlansOnlyWhenTheGroupIsBusy) {
    AddWorkedRack("R1", 1);
    WorkedRack* target = AddWorkedRack("R2", 2);
    CGLInstructionListMan* w = AddRackWorker(0.0f, 5.0f);
    auto inAisle = [&] { PutInAisle(w); };

    // Idle group: the rack builds the route from where the worker stands, by the side of the work.
    struct Case {
        int side;
        const char* face;
        float x;
    };
    for (const Case& c : {Case{1, "exit", 7.0f}, Case{0, "entrance", 8.0f}}) {
        SCOPED_TRACE(c.face);
        inAisle();
        target->asked.clear();
        w->WalkInStock("STOCK_00001", 2, 3, c.side);
        EXPECT_EQ(target->asked, std::vector<std::string>{c.face});
        EXPECT_TRUE(planner->plans.empty());
        EXPECT_FLOAT_EQ(w->GetGotoAction().GetTargetX(), c.x);
        EXPECT_EQ(w->m_strCurrentAisleStock, "STOCK_00001");
    }

    // Busy group: planned over the walking graph with the group's names.
    device.busy = 1;
    inAisle();
    w->WalkInStock("STOCK_00001", 2, 3, 1);
    ASSERT_EQ(planner->plans.size(), 1u);
    EXPECT_EQ(planner->plans[0].kind, 6);
    const CString* names = planner->plans[0].names;
    EXPECT_EQ(std::vector<CString>(names, names + 4),
              (std::vector<CString>{"STOCK_00001", "G", "STOCK_00001", "G"}));

    // From outside the aisle: planned without names.
    w->m_strCurrentAisleStock.Empty();
    w->WalkInStock("STOCK_00001", 2, 3, 1);
    ASSERT_EQ(planner->plans.size(), 2u);
    EXPECT_EQ(planner->plans[1].kind, 0);
    EXPECT_EQ(planner->plans[1].names[1], "");
    EXPECT_EQ(w->m_strCurrentAisleStock, "STOCK_00001");
}

TEST_F(RackStockWalkTest, InAnIdleAisleGroupTheWorkerWalksToTheFrontOfTheNewBay) {
    CGLRack* racks[2] = {AddRack("R1", 1, 1), AddRack("R2", 2, 1)};
    for (CGLRack* rack : racks) rack->SetStreetGroupText("G");
    racks[1]->SetPosition(4.0f, 0.0f, 0.0f);
    float startX = 0, startZ = 0;
    ASSERT_EQ(racks[0]->GetCellFrontPoint(1, 1, &startX, &startZ), 1);
    CGLInstructionListMan* w = AddRackWorker(startX, startZ);
    // Both sides of the work, on the same rack and over to the other rack of the group.
    const struct {
        int bank, bay, side;
    } cases[] = {{1, 9, 1}, {1, 4, 0}, {2, 9, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bank * 100 + c.bay);
        PutInAisle(w);
        w->WalkInStock("STOCK_00001", c.bank, c.bay, c.side);
        float x = 0, z = 0;
        ASSERT_EQ(racks[c.bank - 1]->GetCellFrontPoint(1, c.bay, &x, &z), 1);
        EXPECT_NEAR(w->GetGotoAction().GetTargetX(), x, 1e-4);
        EXPECT_NEAR(w->GetGotoAction().GetTargetZ(), z, 1e-4);
        EXPECT_TRUE(planner->plans.empty());
    }
    // A bay past the rack's end adds no point.
    CPtrList points{10};
    EXPECT_EQ(racks[0]->GetCellApproach(0.0f, 0.0f, 1, 13, &points), 0);
    EXPECT_TRUE(points.IsEmpty());
}

TEST_F(RackStockWalkTest, AWorkerLeavesAMovableStockForAStockOfRacksThroughAnAisleEnd) {
    auto* movable = new CGLMovableStock(20.0f, 0.0f, 0.0f, "MS", 2, &doc);
    movable->SetRackCount(6.0f);
    movable->SetRackCellWidth(1.0f);
    movable->SetRackSeparation(2.5f);
    movable->SetSpeed(5.0f);
    movable->SetPair(0);
    movable->ApplyProperties();
    doc.AddElement(movable, TRUE);
    CGLRack* rack = AddRack("R1", 1, 1);
    rack->SetStreetGroupText("G");
    CGLStockIOpoint* entrance = AddPoint(rack, CGLStockIOpoint::kEntrance, 2.0f, -2.0f);
    AddPoint(rack, CGLStockIOpoint::kExit, 3.0f, -2.0f);
    ASSERT_TRUE(stock->GroupHasReadyRack(1, 1));
    auto* w = new CGLInstructionListMan(20.0f, 0.0f, 1.0f, "W1", 9, &doc);
    doc.AddElement(w, TRUE);
    doc.OnFixedInterval();
    doc.SetFixedStep(0.0625f);
    doc.SetMaxStep(0.0625f);
    doc.OnStartStop();
    movable->RequestOpenDoor(w, 3);
    for (int i = 0; i < 2000 && movable->GetOpenBank(w) != 3; ++i) doc.Tick(0.0);
    ASSERT_EQ(movable->GetOpenBank(w), 3);
    w->SetBankBayLevel(1, 1, 1);
    int nearFlag = 0, farFlag = 0;
    float nx = 0, nz = 0, fx = 0, fz = 0;
    movable->GetAisleEntrances(3, &nearFlag, &nx, &nz, &farFlag, &fx, &fz);

    // Without aisle groups: straight to the aisle end nearest to the worker, then out to the rack.
    float px = 0, py = 0, pz = 0, ex = 0, ez = 0;
    w->GetWorldPosition(&px, &py, &pz);
    movable->GetAisleEntryNear(px, pz, 3, 0, &ex, &ez);
    w->m_nEnableStreetGroup = 0;
    w->m_strCurrentAisleStock = "MS";
    w->WalkInMovableStock("STOCK_00001", 1, 1);
    EXPECT_EQ(w->m_nMovableStockMode, 1);
    EXPECT_EQ(w->m_nMovableStockSteps, 1);
    EXPECT_EQ(w->m_strMovableStockName, "MS");
    EXPECT_EQ(w->m_strCurrentAisleStock, "STOCK_00001");
    EXPECT_NEAR(w->GetGotoAction().GetTargetX(), ex, 1e-4);
    EXPECT_NEAR(w->GetGotoAction().GetTargetZ(), ez, 1e-4);
    EXPECT_FALSE(w->GetGotoAction().GetSavedRoute().empty());
    EXPECT_EQ(w->m_pStreetEntrancePoint, nullptr);

    // Through the group: to an open end of the aisle, the group's entrance kept for the walk on;
    // no reference to the aisle's ends survives.
    w->m_nEnableStreetGroup = 1;
    w->m_strCurrentAisleStock = "MS";
    w->WalkInMovableStock("STOCK_00001", 1, 1);
    EXPECT_EQ(w->m_nMovableStockSteps, 1);
    EXPECT_EQ(w->m_strMovableStockName, "MS");
    EXPECT_EQ(w->m_pStreetExitPoint, nullptr);
    const float tx = w->GetGotoAction().GetTargetX(), tz = w->GetGotoAction().GetTargetZ();
    if (w->m_pStreetEntrancePoint) {
        EXPECT_EQ(w->m_pStreetEntrancePoint, entrance);
        const bool atNear = nearFlag && std::fabs(tx - nx) < 1e-4 && std::fabs(tz - nz) < 1e-4;
        const bool atFar = farFlag && std::fabs(tx - fx) < 1e-4 && std::fabs(tz - fz) < 1e-4;
        EXPECT_TRUE(atNear || atFar) << tx << ", " << tz;
    } else {
        EXPECT_NEAR(tx, ex, 1e-4);  // no pair of exit and entrance: out as without groups
        EXPECT_NEAR(tz, ez, 1e-4);
    }
    // The stock lets the worker go: it walks on through the group's entrance to the cell.
    w->m_strCommand = "GOTO";
    w->m_nState = 2;
    w->SetPosition(tx, 0.0f, tz);
    const CGLElement* kept = w->m_pStreetEntrancePoint;
    EXPECT_NE(kept, nullptr);
    w->UpdateStep(0.0625f, FALSE, nullptr);
    EXPECT_EQ(w->GetLastAisleAnswer(), "RELEASE_STOCK");
    EXPECT_EQ(movable->GetOpenBank(w), 0);
    EXPECT_EQ(w->m_nMovableStockSteps, 0);
    EXPECT_EQ(w->m_pStreetEntrancePoint, nullptr);
    if (kept) {
        EXPECT_EQ(w->m_nState, 2);
        // The entrance point's centre.
        EXPECT_NEAR(w->GetGotoAction().GetTargetX(), entrance->GetX(), 0.5);
        EXPECT_NEAR(w->GetGotoAction().GetTargetZ(), entrance->GetZ(), 0.5);
    }
}

TEST_F(RackStockWalkTest, AStockLocationIsRecordedAndWalkedToOnTheSideOfTheWork) {
    AddWorkedRack("R1", 1);
    CGLInstructionListMan* w = AddRackWorker(0.0f, -6.0f);
    float fx = 0, fy = 0, fz = 0;
    stock->GetCellPoint2(1, 4, 2, &fx, &fy, &fz);
    struct Case {
        int kind;
        float armA, armB;  // the pick posture for taking out, the delivery posture for putting in
        float standX;
    };
    for (const Case& c : {Case{1, 180.0f, -20.0f, 5.0f}, Case{0, 140.0f, -20.0f, 6.0f}}) {
        SCOPED_TRACE(c.kind);
        w->m_strCurrentAisleStock.Empty();
        w->m_strTargetName = "STOCK_00001";
        GroupDevice load;
        CMessage instruction;
        instruction.SetCommand("PICKUP_LOCATION");
        w->GoToStockLocation(c.kind, stock, &load, &instruction, 1, 4, 2);
        EXPECT_EQ(std::vector<int>({w->GetBank(), w->GetBay(), w->GetLevel()}), std::vector<int>({1, 4, 2}));
        EXPECT_EQ(std::vector<int>({load.GetBank(), load.GetBay(), load.GetLevel()}), std::vector<int>({1, 4, 2}));
        EXPECT_EQ(std::vector<int>({instruction.GetInt("Bank"), instruction.GetInt("Bay"), instruction.GetInt("Level")}),
                  std::vector<int>({1, 4, 2}));
        EXPECT_EQ(w->m_nState, 2);
        EXPECT_EQ(w->m_nQueueKind, c.kind);
        EXPECT_EQ(w->m_strCurrentAisleStock, "STOCK_00001");
        EXPECT_FLOAT_EQ(w->m_fArmTargetA, c.armA);
        EXPECT_FLOAT_EQ(w->m_fArmTargetB, c.armB);
        // Facing the cell from the stand point of the side.
        EXPECT_FLOAT_EQ(w->m_fTargetX, fx);
        EXPECT_FLOAT_EQ(w->m_fTargetY, fy);
        EXPECT_FLOAT_EQ(w->m_fTargetZ, fz);
        EXPECT_FLOAT_EQ(w->GetGotoAction().GetTargetX(), c.standX);
        EXPECT_FLOAT_EQ(w->GetGotoAction().GetTargetZ(), 4.0f);
    }

    // A target that is no stock is walked to at its output or input; the location is recorded.
    GroupDevice other;
    other.SetPosition(3.0f, 0.0f, 3.0f);
    for (const Case& c : {Case{1, 180.0f, -20.0f, 0.0f}, Case{0, 140.0f, -20.0f, 0.0f}}) {
        SCOPED_TRACE(c.kind);
        w->m_nState = 0;
        w->GoToStockLocation(c.kind, &other, nullptr, nullptr, 2, 5, 1);
        EXPECT_EQ(w->m_nState, 2);
        EXPECT_EQ(std::vector<int>({w->GetBank(), w->GetBay(), w->GetLevel()}), std::vector<int>({2, 5, 1}));
        EXPECT_FLOAT_EQ(w->m_fArmTargetA, c.armA);
    }
    // No target: nothing happens.
    w->m_nState = 0;
    w->GoToStockLocation(1, nullptr, nullptr, nullptr, 3, 3, 3);
    EXPECT_EQ(w->m_nState, 0);
    EXPECT_EQ(w->GetBank(), 2);
}

TEST_F(RackStockWalkTest, OnlyAStockOfRacksWhoseAisleGroupHasAnExitCountsAsAStreetGroup) {
    CGLRack* withExit = AddRack("R1", 1, 1);
    withExit->SetStreetGroupText("G");
    AddPoint(withExit, CGLStockIOpoint::kExit, 3.0f, -2.0f);
    CGLRack* withEntrance = AddRack("R2", 2, 1);
    withEntrance->SetStreetGroupText("H");
    AddPoint(withEntrance, CGLStockIOpoint::kEntrance, 3.0f, -2.0f);
    auto* movable = new CGLMovableStock(20.0f, 0.0f, 0.0f, "MS", 2, &doc);
    doc.AddElement(movable, TRUE);
    CGLInstructionListMan* w = AddRackWorker(0.0f, 5.0f);
    struct Case {
        const char* what;
        CGLElement* element;
        int bank;
        bool street;
    };
    const Case cases[] = {
        {"group with an exit", stock, 1, true},   {"group with an entrance only", stock, 2, false},
        {"no rack there", stock, 7, false},       {"a movable stock", movable, 1, false},
        {"a rack, not a stock", withExit, 1, false}, {"nothing", nullptr, 1, false},
    };
    for (const Case& c : cases) EXPECT_EQ(w->IsInSameStreetGroup(c.element, c.bank, 1), c.street) << c.what;
}

TEST_F(RackStockWalkTest, AWalkFromAnAisleGroupLeavesThroughItsExitUnlessStreetGroupsAreOff) {
    CGLRack* rack = AddRack("R1", 1, 1);
    rack->SetStreetGroupText("G");
    CGLStockIOpoint* exit = AddPoint(rack, CGLStockIOpoint::kExit, 3.0f, -2.0f);
    CGLInstructionListMan* w = AddRackWorker(1.0f, 1.0f);
    auto inAisle = [&] { PutInAisle(w); };
    float ex = 0, ez = 0;
    ASSERT_EQ(stock->ChooseExitPoint(stock->GetRackGroup(1, 1), 1.0f, 1.0f, 10.0f, 10.0f, w->m_fAvoidanceLength, 0,
                                     &ex, &ez),
              exit);

    inAisle();
    w->WalkToPoint(10.0f, 0.0f, 10.0f, 11.0f, 0.5f, 10.0f);
    EXPECT_EQ(w->m_pStreetExitPoint, exit);
    EXPECT_FLOAT_EQ(w->GetGotoAction().GetTargetX(), ex);
    EXPECT_FLOAT_EQ(w->GetGotoAction().GetTargetZ(), ez);
    ASSERT_FALSE(w->GetGotoAction().GetRoute().empty());
    EXPECT_EQ(w->GetGotoAction().GetRoute().back(), (CGotoAction::RoutePoint{10.0, 10.0}));
    EXPECT_EQ(w->GetGotoAction().GetRouteName(0), "STOCK_00001");
    EXPECT_EQ(w->GetGotoAction().GetRouteName(1), stock->GetRackGroup(1, 1));
    EXPECT_EQ(std::vector<float>({w->m_fStreetWalkX, w->m_fStreetWalkZ, w->m_fStreetFaceX, w->m_fStreetFaceZ}),
              std::vector<float>({10.0f, 10.0f, 11.0f, 10.0f}));
    EXPECT_EQ(std::vector<float>({w->m_fTargetX, w->m_fTargetY, w->m_fTargetZ}),
              std::vector<float>({11.0f, 0.5f, 10.0f}));
    EXPECT_EQ(w->m_nState, 2);
    EXPECT_TRUE(w->m_strCurrentAisleStock.IsEmpty());

    // The walk passes the exit and ends at the walk point.
    w->m_strCommand = "GOTO_POS";
    for (int i = 0; i < 400 && !w->m_strCommand.IsEmpty(); ++i) w->UpdateStep(0.0625f, FALSE, nullptr);
    EXPECT_TRUE(w->m_strCommand.IsEmpty());
    EXPECT_NEAR(w->GetX(), 10.0f, 1e-3);
    EXPECT_NEAR(w->GetZ(), 10.0f, 1e-3);

    // Without street groups, or outside the group, the walk goes to the point over the floor.
    for (int streets : {0, 1}) {
        SCOPED_TRACE(streets);
        w->SetPosition(1.0f, 0.0f, 1.0f);
        w->m_pStreetExitPoint = nullptr;
        w->m_nEnableStreetGroup = streets;
        if (!streets) inAisle();
        const size_t plans = planner->plans.size();
        w->WalkToPoint(10.0f, 0.0f, 10.0f, 11.0f, 0.0f, 10.0f);
        EXPECT_EQ(w->m_pStreetExitPoint, nullptr);
        EXPECT_FLOAT_EQ(w->GetGotoAction().GetTargetX(), 10.0f);
        EXPECT_FLOAT_EQ(w->GetGotoAction().GetTargetZ(), 10.0f);
        EXPECT_EQ(planner->plans.size(), plans + 1);
    }
}

}  // namespace
