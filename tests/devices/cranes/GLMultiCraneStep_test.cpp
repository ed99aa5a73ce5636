// The two-arm crane at work in a document stepped in 1/16 s: a storing job from its input section
// without a fork, the action lists of both arms with the fork in arm modes 1 and 2, relocation
// states, and a put that waits at a full exit.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "MultiCraneTestSupport.h"
#include "core/undo/UndoManager.h"
#include "fw/ui/CommandTable.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"

namespace {

// A new two-arm crane (10 bays, 5 levels, two rack sides).
class MultiCraneStepTest : public CraneRunTest {
protected:
    void SetUp() override {
        doc.SetHost(&host);
        multi = AddMultiCraneToDocument(doc, 10, 5, 0);
        crane = multi;
    }
    CGLMultiCrane* multi = nullptr;
};

}  // namespace

TEST_F(MultiCraneStepTest, AnInputSectionsPalletIsStoredWithoutAForkActionByAction) {
    multi->SetArmMode(0);
    CGLIOSection2* section = AddSection("IOSECTION_00001", 0);
    EXPECT_FLOAT_EQ(section->GetX(), 1.3f);
    EXPECT_FLOAT_EQ(section->GetZ(), 0.8f);
    Start();
    RegisterReport("FinishStoring");
    CGLPallet* p1 = AddPalletToDocument(doc, "P1", 0, 0, 0);
    ASSERT_TRUE(section->AcceptLoad(p1));
    double idleAt = -1.0;
    for (int i = 0; i < 16 * 20 && idleAt < 0; ++i) {
        Run(kStep);
        if (Count(" Put down P1") && multi->GetActionList().IsEmpty() && multi->GetJobState() == 0) idleAt = host.now;
    }
    const struct { const char* text; double time; } expected[] = {
        {" Crane Start.", 0.0625}, {" Picked Up P1,-01-01-01", 5.75}, {" Put down P1", 9.875}, {",Location 01-01-01.", 9.875}};
    for (const auto& e : expected) EXPECT_DOUBLE_EQ(TimeOf(e.text), e.time) << e.text;
    EXPECT_EQ(Count(" Crane Start."), 1);
    EXPECT_EQ(Reports("FinishStoring"), 1);
    EXPECT_EQ(multi->GetCellLoad(1, 1, 1), p1);
    EXPECT_DOUBLE_EQ(idleAt, 9.875 + kStep);
}

namespace {

// Sub-jobs that move pallets between front cells and relocation cells, run with the fork.
class MultiCraneArmTest : public MultiCraneTest, public ::testing::WithParamInterface<int> {
protected:
    // A relocation sub-job of one arm (suffix "") or of the second arm's keys (suffix "2").
    static void AddMove(CMessage& sub, const char* suffix, int type, std::array<int, 3> from, std::array<int, 3> to) {
        const CString s = suffix;
        sub.SetInt("m_nMessageType" + s, type);
        sub.SetInt("m_nCraneBankOriginal" + s, from[0]);
        sub.SetInt("m_nCraneBayOriginal" + s, from[1]);
        sub.SetInt("m_nCraneLevelOriginal" + s, from[2]);
        sub.SetInt("m_nCraneBankDestination" + s, to[0]);
        sub.SetInt("m_nCraneBayDestination" + s, to[1]);
        sub.SetInt("m_nCraneLevelDestination" + s, to[2]);
    }
    // Runs until the crane is idle with an empty action list; the relocation states it went
    // through, in order (the in/out modes of the work in hand it told go to `modes`).
    std::vector<int> RunUntilIdle(double limit) {
        std::vector<int> states;
        modes.clear();
        for (double t = 0.0; t < limit; t += kStep) {
            Run(kStep);
            if (modes.empty() || modes.back() != multi->GetWorkInOutMode()) modes.push_back(multi->GetWorkInOutMode());
            if (states.empty() || states.back() != multi->GetRelocationState())
                states.push_back(multi->GetRelocationState());
            if (multi->GetActionList().IsEmpty() && multi->GetJobState() == 0 && multi->GetJobState2() == 0 &&
                !multi->HasSubJobs())
                break;
        }
        return states;
    }
    std::vector<int> modes;
};

}  // namespace

TEST_P(MultiCraneArmTest, ATwoArmListEndsWithTheSecondArmsStopTextAndTracksRelocation) {
    multi->SetArmMode(GetParam());
    CGLPallet* a = StoreOn("PA", 1, 2, 1);
    CGLPallet* b = StoreOn("PB", 2, 3, 1);
    Start();
    KeepLogLines();
    auto out = std::make_unique<CMessage>();
    out->SetInt("m_nNyuSyukoMode", 5);
    AddMove(*out, "", 9, {1, 2, 1}, {3, 1, 1});
    AddMove(*out, "2", 9, {2, 3, 1}, {3, 2, 1});
    multi->GetSubJobList().AddTail(out.release());
    EXPECT_EQ(RunUntilIdle(200.0), (std::vector<int>{0, 1, 5}));
    EXPECT_EQ(modes, (std::vector<int>{5, 0})) << "the work in hand tells its in/out mode until its list ends";
    EXPECT_EQ(multi->GetCellLoad(3, 1, 1), a);
    EXPECT_EQ(multi->GetCellLoad(3, 2, 1), b);
    EXPECT_EQ(multi->GetCellLoad(1, 2, 1), nullptr);
    EXPECT_EQ(Count(" Crane Start."), 1);
    EXPECT_EQ(Count(" Crane Stop."), 1);
    EXPECT_EQ(LevelAndKindOf(" Crane Stop."), "S,CRANE_STOP");

    // Back again: the first arm's put leaves the state while the second arm still works.
    host.events.clear();
    auto back = std::make_unique<CMessage>();
    back->SetInt("m_nNyuSyukoMode", 6);
    AddMove(*back, "", 10, {3, 1, 1}, {1, 2, 1});
    AddMove(*back, "2", 10, {3, 2, 1}, {2, 3, 1});
    multi->GetSubJobList().AddTail(back.release());
    EXPECT_EQ(RunUntilIdle(200.0), (std::vector<int>{5, 0}));
    EXPECT_EQ(multi->GetCellLoad(1, 2, 1), a);
    EXPECT_EQ(multi->GetCellLoad(2, 3, 1), b);
    EXPECT_EQ(Count(" Crane Stop."), 1);
    EXPECT_FLOAT_EQ(multi->GetArmPosition(), 0.0f);
    EXPECT_FLOAT_EQ(multi->GetSecondArmPosition(), 0.0f);

    // A one-arm list ends with the first arm's stop text.
    host.events.clear();
    auto single = std::make_unique<CMessage>();
    single->SetInt("m_nNyuSyukoMode", 1);
    AddMove(*single, "", 9, {1, 2, 1}, {3, 1, 1});
    multi->GetSubJobList().AddTail(single.release());
    EXPECT_EQ(RunUntilIdle(200.0), (std::vector<int>{0, 1}));
    EXPECT_EQ(modes, (std::vector<int>{1, 0}));
    EXPECT_EQ(multi->GetCellLoad(3, 1, 1), a);
    EXPECT_EQ(Count(" Crane Stop."), 1);
    EXPECT_EQ(TimeOf(" Crane Stop."), host.now - kStep);  // action 0 empties the list a sub-step later
}

INSTANTIATE_TEST_SUITE_P(ArmModes, MultiCraneArmTest, ::testing::Values(1, 2));

namespace {

// The document's own command table on the two-arm crane.
class MultiCraneCommandTest : public MultiCraneTest {
protected:
    void SetUp() override {
        MultiCraneTest::SetUp();
        doc.AddDocumentCommands(commands);
    }
    int UndoCount() { return doc.GetUndoManager()->GetUndoCount(); }
    CHeadlessUiHost ui;
    ScopedUiHost scopedUi{ui};
    CCommandTable commands;
};

}  // namespace

TEST_F(MultiCraneCommandTest, TheAddDeviceRowPlacesATwoArmCraneInOneUndoStep) {
    ASSERT_TRUE(commands.Update(33702).m_bEnabled);
    const int undo = UndoCount();
    const int models = doc.GetModelList().GetCount();
    commands.Execute(33702);
    doc.OnPlacementClick();
    ASSERT_EQ(doc.GetModelList().GetCount(), models + 1);
    auto* placed = dynamic_cast<CGLMultiCrane*>(static_cast<CGLElement*>(doc.GetModelList().GetTail()));
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->GetName().Left(12), "MULTI_CRANE_");
    EXPECT_EQ(UndoCount(), undo + 1);
}

TEST_F(MultiCraneCommandTest, TheBackRackRowsStoreAPalletOfTheirBankOnlyInDoubleRackMode) {
    KeepLogLines();
    for (UINT id : {33757u, 33758u}) {
        SCOPED_TRACE(id);
        const int side = id == 33757u ? 3 : 4;
        doc.ClearSelection();
        doc.SelectElement(multi);
        ASSERT_TRUE(commands.Update(id).m_bEnabled);
        const int undo = UndoCount();
        commands.Execute(id);
        ASSERT_EQ(multi->GetRackSide(side).GetCount(), 1);
        auto* pallet = static_cast<CGLElement*>(multi->GetRackSide(side).GetHead());
        EXPECT_EQ(pallet->GetName().Left(7), "PALLET_");
        EXPECT_EQ(pallet->GetBank(), side);
        EXPECT_EQ(multi->GetCellLoad(side, pallet->GetBay(), pallet->GetLevel()), pallet);
        EXPECT_EQ(multi->GetCellLoad(side - 2, pallet->GetBay(), pallet->GetLevel()), nullptr);
        EXPECT_EQ(LevelAndKindOf(pallet->GetName().str() + ",CRANE_00001,Location 0" + std::to_string(side)),
                  "S,SET_LOCATION");
        EXPECT_EQ(UndoCount(), undo + 1);
    }
    // Two rack sides only: the pallet is refused and leaves the model, nothing to undo.
    multi->SetDoubleRackMode(0);
    multi->UpdateRackLayout();
    ASSERT_EQ(multi->GetBankCount(), 2);
    const int models = doc.GetModelList().GetCount(), undo = UndoCount();
    commands.Execute(33757);
    EXPECT_EQ(doc.GetModelList().GetCount(), models);
    EXPECT_EQ(UndoCount(), undo);
}

namespace {

// A one-arm retrieval sub-job of the pallet in (1,2,1) to the section IOSECTION_00001.
std::unique_ptr<CMessage> RetrievalSubJob() {
    auto sub = Job(6);
    sub->SetInt("m_nNyuSyukoMode", 3);
    sub->SetInt("m_nCraneBankDestination", 1);
    sub->SetInt("m_nCraneBayDestination", 2);
    sub->SetInt("m_nCraneLevelDestination", 1);
    sub->SetString("m_strIOSecitionName", "IOSECTION_00001");
    return sub;
}

}  // namespace

TEST_F(MultiCraneTest, APutAtAFullExitWaitsWithTheForkOutUntilThereIsRoom) {
    multi->SetArmMode(1);
    CGLIOSection2* exit = AddSection("IOSECTION_00001", 1);
    CGLPallet* pallet = StoreOn("P1", 1, 2, 1);
    Start();
    // An exit no longer than the pallet has no room for it.
    const float length = exit->GetLength();
    exit->SetLength(pallet->GetLength());
    multi->GetSubJobList().AddTail(RetrievalSubJob().release());
    Run(60.0);
    EXPECT_EQ(multi->GetJobState(), 14);
    EXPECT_EQ(multi->GetArmState(), 10);
    EXPECT_EQ(multi->GetLoad2(), pallet);
    EXPECT_EQ(Count(" Put down P1"), 0);
    // Room at the exit: the pallet is handed over and the fork comes back.
    exit->SetLength(length + pallet->GetLength());
    Run(30.0);
    EXPECT_EQ(Count(" Put down P1"), 1);
    EXPECT_EQ(pallet->GetParent(), exit);
    EXPECT_EQ(multi->GetJobState(), 0);
    EXPECT_EQ(multi->GetArmState(), 0);
    EXPECT_EQ(Count(" Crane Stop."), 1);
}
