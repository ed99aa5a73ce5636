// The customer's movable stock: its repairs, its location and stock files, the aisle openings it
// queues and drives, its answers to the workers, its sheet and its record.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <GL/gl.h>

#include "PradolDocFixture.h"
#include "common/GlTestContext.h"
#include "common/FileBytes.h"
#include "core/Message.h"
#include "core/ParameterList.h"
#include "custom/pradol/PradolMan.h"
#include "custom/pradol/PradolMan2.h"
#include "custom/pradol/PradolMovableStock.h"
#include "custom/pradol/PradolMovableStockMapper.h"
#include "custom/pradol/PradolPallet.h"
#include "fw/Archive.h"
#include "fw/ui/CommandTable.h"
#include "propsheet/GeneralDialog.h"

namespace {

// A load that keeps where the model-view matrix put it when it was drawn.
class DrawnLoad : public CGLElement {
public:
    float drawnX = -1.0f;
    void Draw(DrawingView*, int, int) override {
        float m[16];
        glGetFloatv(GL_MODELVIEW_MATRIX, m);
        drawnX = m[12];
    }
};

int BoxCountOf(CGLElement* e) {
    auto* pallet = DynamicDownCast<CPradolPallet>(e);
    return pallet ? pallet->GetCount() : -1;
}

class MovableStockTest : public PradolDocFixture {
protected:
    // Six racks in three double units, rack separation 2, speed 1; a Hiraoki block whose product P
    // lives at bank 3, bay 2, level 1.
    CPradolMovableStock* NewStock(int form = CPradolStock::kFormHiraoki) {
        auto* s = Add(new CPradolMovableStock, "MSTOCK");
        s->SetStockCount(6.0f);
        s->SetRackSeparation(2.0f);
        s->SetSpeed(1.0f);
        s->SetStockForm(form);
        s->Validate();
        s->RebuildLocationArray();
        s->AfterCreate();
        return s;
    }
    void KnowProductP() {
        ASSERT_EQ(thePradolProductMaster.ReadFile(nullptr, WriteShiftJis("master.txt", "P\tN\t20\t1\t0.4\t0.3\t0.2\n").c_str()),
                  1);
    }
    // P at bank 3, bay 2, level 1 holding count boxes.
    CGLElement* StoreP(CPradolMovableStock* s, int count) {
        KnowProductP();
        EXPECT_EQ(s->LoadLocationFile(WriteShiftJis("loc.txt", "P\t2\t3\r\n").c_str()), 1);
        EXPECT_EQ(s->LoadStockFile(WriteShiftJis("zaiko.txt", "P\t" + std::to_string(count) + "\r\n").c_str()), 1);
        return s->GetLocationArray()->GetLoadAt(3, 2, 1);
    }
    CPradolMan* NewWorker(const char* name) { return Add(new CPradolMan, name); }
    std::unique_ptr<CMessage> Ask(const char* command, const char* code = "P", int count = 5) {
        auto m = std::make_unique<CMessage>();
        m->SetCommand(command);
        m->SetString("Server", "MSTOCK");
        m->SetString("Code", code);
        m->SetInt("Count", count);
        m->SetInt("Bank", 3);
        m->SetInt("Bay", 2);
        m->SetString("Comment", "c");
        return m;
    }
    // The commands the stock answers, by name; the list's messages are deleted.
    std::vector<std::string> Answer(CPradolMovableStock* s, const char* command, CGLElement* worker,
                                    CObList* keep = nullptr) {
        CObList list;
        std::unique_ptr<CMessage> ask = Ask(command);
        s->BuildWorkCommands(ask.get(), worker, list);
        std::vector<std::string> names;
        for (CObject* o : list) names.push_back(static_cast<CMessage*>(o)->GetCommand().str());
        if (keep) keep->AddTail(list);
        else
            for (CObject* o : list) delete o;
        return names;
    }
    void RunUntilLocked(CPradolMovableStock* s) {
        for (int i = 0; i < 100 && s->GetMoveState() != CPradolMovableStock::kLocked; ++i) s->UpdateStep(0.5f, FALSE, nullptr);
        ASSERT_EQ(s->GetMoveState(), CPradolMovableStock::kLocked);
    }
};

using Names = std::vector<std::string>;

// ---- Parameters --------------------------------------------------------------------------------------

TEST_F(MovableStockTest, RepairsGiveAQuarterCellFirstLevelOneWallAndAPositiveSpeed) {
    CPradolMovableStock* s = NewStock();
    s->SetCellHeight(2.0f);
    s->SetFirstLevelHeight(1.7f);
    s->SetWall1(1);
    s->SetWall2(1);
    s->SetSpeed(0.0f);
    s->SetStockCount(0.2f);
    s->Validate();
    EXPECT_FLOAT_EQ(s->GetFirstLevelHeight(), 0.5f);
    EXPECT_EQ(s->HasWall1(), 1);
    EXPECT_EQ(s->HasWall2(), 0);
    EXPECT_FLOAT_EQ(s->GetSpeed(), 1.0f);
    EXPECT_FLOAT_EQ(s->GetStockCount(), 1.0f);
    s->SetSpeed(-3.0f);
    s->Validate();
    EXPECT_FLOAT_EQ(s->GetSpeed(), 1.0f);
    EXPECT_EQ(s->GetMoveState(), CPradolMovableStock::kInitialized);
}

// Every bank of the block, the last one of a part rack included, stores a load, finds it again
// and draws it over its own rack while the units stand packed (unit k at the width of the racks
// before it, rack of bank b from (b - 1) to b cell widths).
TEST_F(MovableStockTest, EachBankOfTheBlockStoresFindsAndDrawsItsLoadOverItsRack) {
    KX_REQUIRE_GL();
    const struct {
        float count;
        int racks, units;
    } blocks[] = {{4.0f, 4, 2}, {2.5f, 3, 2}};
    for (const auto& block : blocks) {
        SCOPED_TRACE(block.count);
        CPradolMovableStock* s = Add(new CPradolMovableStock, block.count > 3.0f ? "MSTOCK4" : "MSTOCK25");
        s->SetStockCount(block.count);
        s->SetStockForm(CPradolStock::kFormStock);
        s->Validate();
        s->RebuildLocationArray();
        s->AfterCreate();
        ASSERT_EQ(s->GetUnitListCount(), block.units);
        const float width = s->GetCellWidth();
        std::vector<DrawnLoad*> loads;
        for (int bank = 1; bank <= block.racks; ++bank) {
            auto* load = Add(new DrawnLoad, ("LOAD_" + std::to_string(bank) + (block.count > 3.0f ? "A" : "B")).c_str());
            s->PlaceLoad(load, bank, 1, 1);
            EXPECT_EQ(s->GetLocationArray()->GetLoadAt(bank, 1, 1), load) << bank;
            EXPECT_EQ(load->GetParent(), s->GetUnit((bank - 1) / 2)) << bank;
            loads.push_back(load);
        }
        GlTestContext::Get()->Reset();
        s->Draw(nullptr, 1, 1);
        for (int bank = 1; bank <= block.racks; ++bank)
            EXPECT_NEAR(loads[size_t(bank - 1)]->drawnX, width * (float(bank) - 0.5f), 1e-4) << bank;
    }
}

// The wall drawn after the units is picked as the stock, not as the last unit drawn.
TEST_F(MovableStockTest, TheWallDrawnAfterTheUnitsIsPickedAsTheStock) {
    KX_REQUIRE_GL();
    CPradolMovableStock* s = Add(new CPradolMovableStock, "MSTOCK");
    s->SetStockCount(4.0f);
    s->SetWall1(1);
    s->Validate();
    s->RebuildLocationArray();
    s->AfterCreate();
    ASSERT_EQ(s->GetUnitListCount(), 2);
    GlTestContext::Get()->ResetToPlanView(20.0);
    const std::vector<unsigned> names = CapturePickNames([&] { s->Draw(nullptr, 0, 1); });
    GlTestContext::Get()->Reset();
    ASSERT_FALSE(names.empty());
    EXPECT_NE(std::find(names.begin(), names.end(), unsigned(s->GetUnit(1)->GetElementNumber())), names.end());
    EXPECT_EQ(names.back(), unsigned(s->GetElementNumber()));
}

TEST_F(MovableStockTest, SheetSetsWallsRackTypeLoadingPositionAndRebuildsTheUnits) {
    CPradolMovableStock* s = NewStock();
    s->SetWall2(1);
    s->SetLoadingPosition(2);
    ASSERT_EQ(s->EditProperties(), 1);
    CGeneralDialog* sheet = s->GetPropertySheet();
    EXPECT_EQ(sheet->GetTitle(), "MovableStock Parameters");
    EXPECT_EQ(sheet->m_parameterPage.m_nSelect[1], 2);  // wall 2
    EXPECT_EQ(sheet->m_parameterPage.m_nSelect[2], 0);  // the loading position was cleared
    EXPECT_EQ(sheet->m_parameterPage.m_nSelect[3], 1);  // double
    sheet->m_parameterPage.m_nSelect[1] = 1;
    sheet->m_parameterPage.m_nSelect[2] = 1;  // outside
    sheet->m_parameterPage.m_nSelect[3] = 0;  // single racks
    EXPECT_EQ(sheet->OnApplyButton(), 1);
    s->DestroyProperties();
    EXPECT_EQ(s->HasWall1(), 1);
    EXPECT_EQ(s->HasWall2(), 0);
    EXPECT_EQ(s->IsDoubleRack(), 0);
    EXPECT_EQ(s->GetLoadingPosition(), 1);
    EXPECT_EQ(s->GetUnitListCount(), 6);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(s->GetUnit(i)->GetLocationMapper(), s->GetLocationMapper());

    // Outside loading holds for single racks only.
    ASSERT_EQ(s->EditProperties(), 1);
    s->GetPropertySheet()->m_parameterPage.m_nSelect[2] = 1;
    s->GetPropertySheet()->m_parameterPage.m_nSelect[3] = 1;
    EXPECT_EQ(s->GetPropertySheet()->OnApplyButton(), 1);
    s->DestroyProperties();
    EXPECT_EQ(s->GetLoadingPosition(), 0);
    EXPECT_EQ(s->GetUnitListCount(), 3);

}

// The list is the customer stock's (cell sizes, walls, ids) and the movable stock's own; each name
// once. Both walls set through it leave wall 1 once the stock is checked.
TEST_F(MovableStockTest, ParametersAreTheStocksAndItsOwnEachOnce) {
    CPradolMovableStock* s = NewStock();
    CPtrList params;
    s->BuildParameterList(&params);
    std::vector<std::string> names;
    for (void* p : params) names.push_back(static_cast<CGLElementParamProperty*>(p)->GetName().str());
    for (const char* name : {"MoveRestTime", "FloorID", "AreaID", "LevelID", "RackCellLength", "RackCellHeight",
                             "RackCellWidth", "RackBackSeparation", "BayCount", "Wall1", "Wall2", "StockForm", "Speed",
                             "RackSeperation", "RackBarDiameter", "Rack1stLevelHeight", "RackCount", "1stVisible",
                             "WallWork", "StatusWork", "PairWork", "SpanCount", "SpanCellCount", "LevelCount",
                             "FloorIDWork", "AreaIDWork", "LevelIDWork"})
        EXPECT_EQ(std::count(names.begin(), names.end(), name), 1) << name;
    EXPECT_EQ(FindParameter(&params, "Color3R"), nullptr);
    for (const char* wall : {"Wall1", "Wall2"}) FindParameter(&params, wall)->SetValueFromText(s, "1", "");
    FindParameter(&params, "RackCellLength")->SetValueFromText(s, "1.5", "");
    DeleteParameterList(&params);
    s->Validate();
    EXPECT_EQ(s->HasWall1(), 1);
    EXPECT_EQ(s->HasWall2(), 0);
    EXPECT_FLOAT_EQ(s->GetCellLength(), 1.5f);
}

// ---- Files -----------------------------------------------------------------------------------------------

TEST_F(MovableStockTest, LocationAndStockLinesAndTheirErrors) {
    CPradolMovableStock* s = NewStock();
    std::unique_ptr<CMessage> three(s->ParseLocationMasterLine("P1\t2\t3"));
    ASSERT_NE(three, nullptr);
    EXPECT_EQ(three->GetCommand(), "LOCATION_MASTER");
    EXPECT_EQ(three->GetString("Code"), "P1");
    EXPECT_EQ(three->GetString("Bay"), "2");
    EXPECT_EQ(three->GetString("Bank"), "3");
    EXPECT_EQ(three->GetString("Level"), "1");
    std::unique_ptr<CMessage> four(s->ParseLocationMasterLine("P1\t2\t3\t4"));
    EXPECT_EQ(four->GetString("Level"), "4");
    EXPECT_EQ(s->ParseLocationMasterLine("P1\t2"), nullptr);

    // A stored pallet goes to the unit of its bank and into the block's locations.
    CGLElement* p = StoreP(s, 7);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(BoxCountOf(p), 7);
    EXPECT_EQ(p->GetParent(), s->GetUnit(1));
    EXPECT_EQ(s->GetUnit(1)->GetChildList()->GetCount(), 1);

    // A line of an unknown product is logged; the rest of the file is read.
    EXPECT_EQ(s->LoadStockFile(WriteShiftJis("bad.txt", "X9\t3\r\nP\t4\r\n").c_str()), 1);
    EXPECT_TRUE(LoggedAs("X9\t3 LoadZaiko Error. ", EVENT_LEVEL_ERROR, EVENT_SYSTEM_MSG));
    ASSERT_NE(s->GetLocationArray()->GetLoadAt(3, 2, 1), nullptr);
    EXPECT_EQ(BoxCountOf(s->GetLocationArray()->GetLoadAt(3, 2, 1)), 4);

    // Files that are not there.
    EXPECT_EQ(s->LoadLocationFile(m_scratch.file("none.txt").c_str()), 0);
    EXPECT_EQ(s->LoadStockFile(m_scratch.file("none.txt").c_str()), 0);
    ASSERT_EQ(m_host.MessageBoxes().size(), 2u);
    EXPECT_EQ(m_host.MessageBoxes()[0].text, "Open Err!");
    EXPECT_EQ(s->GetLocationMasterRecords().GetCount(), 1);  // kept
}

// ---- Moves ------------------------------------------------------------------------------------------------

TEST_F(MovableStockTest, AUnitArrivingWithinAStepLeavesTheRestOfTheStepToTheLock) {
    CPradolMovableStock* s = NewStock();
    const float x0 = s->GetUnit(0)->GetX(), x1 = s->GetUnit(1)->GetX();
    s->GetUnit(0)->SetMoveRestTime(0.3f);
    s->GetUnit(2)->SetMoveRestTime(-0.2f);
    s->SetMoveState(CPradolMovableStock::kMoving);
    s->UpdateStep(0.5f, FALSE, nullptr);
    EXPECT_NEAR(s->GetUnit(0)->GetX() - x0, 0.3f, 1e-6f);
    EXPECT_FLOAT_EQ(s->GetUnit(1)->GetX(), x1);
    EXPECT_EQ(s->GetMoveState(), CPradolMovableStock::kLocked);
    EXPECT_NEAR(s->GetLockTime(), 0.2, 1e-6);
    EXPECT_TRUE(LoggedAs(" Stock Conditionis STOCK_ROCKED:Last ReqBank ~ 0:Client is None", 3, EVENT_SYSTEM_MSG));

    // A longer travel is cut at the step and goes on.
    float leftover = 0, remaining = 0;
    s->GetUnit(0)->SetMoveRestTime(1.2f);
    EXPECT_EQ(s->MoveStep(0.5f, &leftover, &remaining), 1);
    EXPECT_FLOAT_EQ(leftover, 0.0f);
    EXPECT_NEAR(remaining, 0.7f, 1e-6f);
}

TEST_F(MovableStockTest, TwoWorkersTakeTheStockInTurn) {
    CPradolMovableStock* s = NewStock();
    ASSERT_NE(StoreP(s, 20), nullptr);
    CPradolMan* w1 = NewWorker("W1");
    CPradolMan* w2 = NewWorker("W2");

    EXPECT_EQ(Answer(s, "ASK_PICKUP", w1), (Names{"GOTO_POS", "ASK_OPENBANK", "DO_PICKUP", "GOTO_POS", "ASK_END"}));
    EXPECT_EQ(s->GetClient(), w1);
    EXPECT_EQ(s->GetMoveState(), CPradolMovableStock::kReserved);
    EXPECT_EQ(s->GetLastBank(), 3);

    // The second worker, and an early or foreign ASK_END, wait and ask again.
    CObList kept;
    EXPECT_EQ(Answer(s, "ASK_PICKUP", w2, &kept), (Names{"WAIT", "ASK_PICKUP"}));
    EXPECT_EQ(static_cast<CMessage*>(kept.GetTail())->GetInt("Retry"), 1);
    EXPECT_FLOAT_EQ(float(static_cast<CMessage*>(kept.GetHead())->GetFloat("Seconds")), 5.0f);
    for (CObject* o : kept) delete o;
    EXPECT_EQ(Answer(s, "ASK_END", w2), (Names{"WAIT", "ASK_END"}));
    EXPECT_EQ(Answer(s, "ASK_END", w1), (Names{"WAIT", "ASK_END"}));

    // The client's opening is queued and driven to; the aisle is then held for it.
    EXPECT_TRUE(Answer(s, "ASK_OPENBANK", w1).empty());
    ASSERT_EQ(s->GetRequestList().GetCount(), 1);
    auto* move = static_cast<CMessage*>(s->GetRequestList().GetHead());
    EXPECT_EQ(move->GetCommand(), "MOVE");
    EXPECT_EQ(move->GetInt("TargetBank"), 3);
    EXPECT_EQ(move->GetString("Client"), "W1");
    RunUntilLocked(s);
    EXPECT_TRUE(LoggedAs(" Stock Conditionis STOCK_ROCKED:Last ReqBank ~ 3:Client is W1", 3, EVENT_SYSTEM_MSG));
    // The unit holding bank 3 stands where the mapper opens that aisle.
    CFloatArray targets;
    s->GetOpeningTargets(3, targets);
    for (int i = 0; i < s->GetUnitListCount(); ++i) EXPECT_NEAR(s->GetUnit(i)->GetX(), targets[i], 1e-4f) << i;

    // Asking again for the opening that is open costs half a separation over the speed.
    EXPECT_FLOAT_EQ(s->EstimateOpening(w1, 3, 2), 1.0f);
    s->ClearRequests();

    EXPECT_TRUE(Answer(s, "ASK_END", w1).empty());
    EXPECT_EQ(s->GetMoveState(), CPradolMovableStock::kFree);
    EXPECT_EQ(s->GetClient(), nullptr);
    EXPECT_TRUE(LoggedAs(" Ask command is ASK_END Stock Conditionis STOCK_FREE", 3, EVENT_SYSTEM_MSG));
    // The aisle it asks for is the one last asked for: no walk to it.
    EXPECT_EQ(Answer(s, "ASK_PICKUP", w2), (Names{"ASK_OPENBANK", "DO_PICKUP", "GOTO_POS", "ASK_END"}));
    EXPECT_EQ(s->GetClient(), w2);
    EXPECT_EQ(CountLogged(" Ask command is "), 7);
    EXPECT_TRUE(LoggedAs(" Ask command is ASK_PICKUP Stock Conditionis  Target Bank = 3:Last ReqBank ~ 3:Next Bank = -2 "
                         "Last Client is =W2",
                         3, EVENT_SYSTEM_MSG));
}

TEST_F(MovableStockTest, APickupLongerThanThePalletWaitsForTheRest) {
    CPradolMovableStock* s = NewStock();
    ASSERT_NE(StoreP(s, 3), nullptr);
    CPradolMan* w1 = NewWorker("W1");
    CObList kept;
    EXPECT_EQ(Answer(s, "ASK_PICKUP", w1, &kept),
              (Names{"GOTO_POS", "ASK_OPENBANK", "DO_PICKUP", "GOTO_POS", "ASK_END", "WAIT", "ASK_PICKUP"}));
    auto* pickup = static_cast<CMessage*>(kept.GetAt(kept.FindIndex(2)));
    EXPECT_EQ(pickup->GetInt("Count"), 3);
    EXPECT_EQ(pickup->GetString("Device"), "MSTOCK");
    EXPECT_EQ(pickup->GetInt("Bank"), 3);
    EXPECT_FLOAT_EQ(float(static_cast<CMessage*>(kept.GetTail())->GetFloat("Count")), 2.0f);
    for (CObject* o : kept) delete o;

    // No pallet at all: the stock stays reserved by the worker and nothing is asked of it.
    auto* other = NewWorker("W9");
    ASSERT_EQ(s->GetClient(), w1);
    s->RemoveReference(w1);  // the client leaves: the stock is free again
    EXPECT_EQ(s->GetClient(), nullptr);
    EXPECT_EQ(s->GetMoveState(), CPradolMovableStock::kFree);
    CObList list;
    std::unique_ptr<CMessage> ask = Ask("ASK_PICKUP", "NONE");
    s->BuildWorkCommands(ask.get(), other, list);
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(s->GetClient(), other);
    EXPECT_EQ(s->GetLastBank(), 0);
}

TEST_F(MovableStockTest, ASecondKindOfWorkerIsPlannedAndADeletedClientFreesTheStock) {
    CPradolMovableStock* s = NewStock();
    ASSERT_NE(StoreP(s, 20), nullptr);
    auto* w2 = Add(new CPradolMan2, "M2");
    EXPECT_TRUE(Answer(s, "ASK_OPENBANK", w2).empty());
    ASSERT_EQ(s->GetRequestList().GetCount(), 1);
    EXPECT_EQ(static_cast<CMessage*>(s->GetRequestList().GetHead())->GetString("Client"), "M2");
    EXPECT_GT(s->GetQueuedTime(), 0.0f);

    CPradolMan* w1 = NewWorker("W1");
    s->ClearRequests();
    s->SetMoveState(CPradolMovableStock::kFree);
    Answer(s, "ASK_PICKUP", w1);
    Answer(s, "ASK_OPENBANK", w1);
    ASSERT_EQ(s->GetClient(), w1);
    ASSERT_EQ(s->GetRequestList().GetCount(), 1);
    m_doc.RemoveElement(w1, TRUE);
    EXPECT_EQ(s->GetClient(), nullptr);
    EXPECT_EQ(s->GetMoveState(), CPradolMovableStock::kFree);
    EXPECT_TRUE(s->GetRequestList().IsEmpty());
}

// An end ask that comes before the stock holds the aisle is answered with a wait and the ask
// again: the second kind of worker runs that answer from its own queue, the first lets it go.
TEST_F(MovableStockTest, AnEarlyEndAskOfTheSecondKindOfWorkerIsAskedAgain) {
    CPradolMovableStock* s = NewStock();
    ASSERT_NE(StoreP(s, 20), nullptr);
    auto* w2 = Add(new CPradolMan2, "M2");
    CPradolMan* w1 = NewWorker("W1");
    auto queued = [](CPradolMan* worker) {
        Names names;
        for (int i = 0; i < worker->GetQueueLength(); ++i) names.push_back(worker->GetQueuedCommand(i)->GetCommand().str());
        return names;
    };
    for (CPradolMan* worker : {static_cast<CPradolMan*>(w2), w1}) {
        worker->AddJob(worker->CreateAskMessage("ASK_END", s->GetName()));
        worker->UpdateStep(0.1f, FALSE, nullptr);
    }
    const Names second = queued(w2);
    EXPECT_NE(std::find(second.begin(), second.end(), "ASK_END"), second.end()) << second.size();
    EXPECT_TRUE(queued(w1).empty());
}

// ---- Record -------------------------------------------------------------------------------------------------

TEST_F(MovableStockTest, RecordRoundTripsAndTheUnitsComeBackWithTheirPallets) {
    CPradolMovableStock* s = NewStock(CPradolStock::kFormStock);
    KnowProductP();
    ASSERT_EQ(s->LoadStockFile(WriteShiftJis("zaiko.txt", "P\t20\r\n").c_str()), 1);
    CGLElement* p = s->GetLocationArray()->GetLoadAt(1, 1, 1);
    ASSERT_NE(p, nullptr);
    CPradolMan* w1 = NewWorker("W1");
    Answer(s, "ASK_PICKUP", w1);
    std::unique_ptr<CMessage> open = Ask("ASK_OPENBANK");
    open->SetInt("Bank", 3);
    CObList none;
    s->BuildWorkCommands(open.get(), w1, none);
    s->UpdateStep(0.25f, FALSE, nullptr);  // on the way
    ASSERT_EQ(s->GetMoveState(), CPradolMovableStock::kMoving);
    s->EstimateOpening(w1, 5, 1);  // one request left in the queue

    // The record: the stock's, the requests, then version 2, double, lock time, units, form.
    CArchive out;
    s->Serialize(out);
    CArchive expected;
    s->CPradolStock::Serialize(expected);
    SerializeObList(expected, s->GetRequestList(), RUNTIME_CLASS(CMessage));
    expected << int32_t(2) << int32_t(1) << s->GetLockTime() << int32_t(3) << int32_t(CPradolStock::kFormStock);
    EXPECT_TRUE(out.TakeBuffer() == expected.TakeBuffer());

    // The model file: the units come back where they stood, with their pallets and the queue.
    auto reopen = [&](const std::string& path, CKorvexDoc& into) {
        into.SetLogSettings(&m_logSettings);
        EXPECT_TRUE(into.OnOpenDocument(path.c_str()));
        return dynamic_cast<CPradolMovableStock*>(into.FindElementByName("MSTOCK"));
    };
    const std::string path = m_scratch.file("movable.emu");
    ASSERT_TRUE(m_doc.OnSaveDocument(path.c_str()));
    {
        CKorvexDoc reopened;
        CPradolMovableStock* back = reopen(path, reopened);
        ASSERT_NE(back, nullptr);
        // The units come back with the stock, not as elements of the model.
        EXPECT_EQ(reopened.GetModelList().GetCount(), m_doc.GetModelList().GetCount());
        ASSERT_EQ(back->GetUnitListCount(), 3);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(back->GetUnit(i)->GetParent(), back);
            EXPECT_EQ(back->GetUnit(i)->GetLocationMapper(), back->GetLocationMapper());
            EXPECT_FLOAT_EQ(back->GetUnit(i)->GetX(), s->GetUnit(i)->GetX());
            EXPECT_FLOAT_EQ(back->GetUnit(i)->GetMoveRestTime(), s->GetUnit(i)->GetMoveRestTime());
        }
        EXPECT_EQ(back->GetMoveState(), CPradolMovableStock::kMoving);
        CGLElement* stored = back->GetLocationArray()->GetLoadAt(1, 1, 1);
        ASSERT_NE(stored, nullptr);
        EXPECT_EQ(stored->GetName(), p->GetName());
        EXPECT_EQ(stored->GetParent(), back->GetUnit(0));
        ASSERT_EQ(back->GetRequestList().GetCount(), 1);
        auto* request = static_cast<CMessage*>(back->GetRequestList().GetHead());
        EXPECT_EQ(request->GetInt("TargetBank"), 5);
        EXPECT_EQ(request->GetString("Client"), "W1");
        reopened.OnCloseDocument();
    }
    // With the queue empty, saved again it is the same file byte for byte.
    s->ClearRequests();
    const std::string first = m_scratch.file("first.emu"), again = m_scratch.file("again.emu");
    ASSERT_TRUE(m_doc.OnSaveDocument(first.c_str()));
    CKorvexDoc reopened;
    ASSERT_NE(reopen(first, reopened), nullptr);
    ASSERT_TRUE(reopened.OnSaveDocument(again.c_str()));
    reopened.OnCloseDocument();
    EXPECT_TRUE(ReadBytes(first) == ReadBytes(again));
}

}  // namespace

TEST_F(MovableStockTest, TheMenuRowPlacesAMovableStockWithItsRackUnits) {
    CCommandTable commands;
    m_doc.AddDocumentCommands(commands);
    ASSERT_TRUE(commands.Execute(33063));
    m_doc.OnPlacementClick();
    auto* stock = DynamicDownCast<CPradolMovableStock>(static_cast<CGLElement*>(m_doc.GetModelList().GetTail()));
    ASSERT_NE(stock, nullptr);
    EXPECT_EQ(stock->GetName().Left(15), CString("MOVABLE_STOCK2_"));
    EXPECT_EQ(stock->GetName().GetLength(), 20);
    EXPECT_GT(stock->GetUnitCount(), 0);
}
