// The crane's jobs run in a document stepped in 1/16 s: storing from an in/out section with the
// fork, retrieval to an exit with and without the fork, retrieval to an output section chosen from
// a stored pallet's menu, reset, the loss of a carried pallet, and the height the crane is bound for.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "CraneRunSupport.h"
#include "common/CraneFlowModel.h"
#include "core/ParameterList.h"
#include "devices/buffers/GLAutoWareHouseSIM.h"
#include "devices/conveyors/straight/GLConveyer.h"
#include "devices/conveyors/sections/GLInputSection.h"
#include "devices/loads/CraneShippingMenu.h"

namespace {

// Adds to the base fixture what these tests share: a conveyor exit, settings by key and a short
// way to queue a retrieval. The crane, the document, the stepping and the log queries come from
// CraneRunTest.
class CraneStepTest : public CraneRunTest {
protected:
    // A conveyor at the crane's z = -1.0, 0.7 m high, linked as output section 1.
    CGLConveyer* AddExit1() {
        // The conveyor is created in the document, added to it and only then linked to the crane.
        // The caller gets a plain pointer and none of the tests deletes it.
        auto* exit = new CGLConveyer(0.0f, 0.0f, -1.0f, "CONVEYER_00001", 1, &doc);
        doc.AddElement(exit, TRUE);
        exit->SetHeight(0.7f);
        // Only the output side of section 1 is linked. The null input leaves a station the crane
        // can deliver to but not collect from.
        crane->SetIOSection(1, nullptr, exit);
        return exit;
    }
    // A setting set by its key, as a device-parameter file sets it.
    void SetParameter(const char* key, const char* text) {
        CPtrList list;
        crane->BuildParameterList(&list);
        CGLElementParamProperty* row = FindParameter(&list, key);
        // The row is taken from the list, so it has to be used before the list is deleted below.
        // If the key is unknown the && stops at the null row, and the check fails with the key in
        // its message instead of crashing.
        EXPECT_TRUE(row && row->SetValueFromText(crane, text, "")) << key;
        DeleteParameterList(&list);
    }
    void QueueRetrieval(int type, int bank, int bay, int level) {
        crane->AddJob(CraneWorkMessage(type, "", bank, bay, level));
    }
};

}  // namespace

// Follows one pallet from the section to its cell. It is created with bank, bay and level 0, so
// the cell 1-1-1 it ends in is chosen for it on the way and not given by the test.
TEST_F(CraneStepTest, AnInputSectionsPalletIsStoredWithTheForkAndReportedOnce) {
    CGLIOSection2* section = AddSection("IOSECTION_00001", 0);
    EXPECT_FLOAT_EQ(section->GetX(), 1.3f);
    EXPECT_FLOAT_EQ(section->GetZ(), 0.8f);
    Start();
    RegisterReport("FinishStoring");
    CGLPallet* p1 = AddPalletToDocument(doc, "P1", 0, 0, 0);
    ASSERT_TRUE(section->AcceptLoad(p1));
    // Accepting the pallet is enough to queue the job and to put the section in WaitCrane; no step
    // has run yet. The crane takes the job up in the step that follows.
    EXPECT_EQ(crane->GetWorkList().GetCount(), 1);
    EXPECT_EQ(section->GetState(), CGLIOSection2::WaitCrane);
    Run(kStep);
    // Where the pallet stands on the section (0.05 of its height above the deck), from the
    // section's world position in the crane's frame.
    EXPECT_NEAR(crane->GetTravelTarget(), 0.2f, 1e-5);
    // The second term is the gap above the deck: 0.05 of a pallet height of 0.3 gives 0.015. Both
    // targets come out of float arithmetic on world positions, hence a tolerance and not equality.
    EXPECT_NEAR(crane->GetLiftTarget(), 0.17f + 0.015f, 1e-5);
    EXPECT_EQ(crane->GetJobState(), 5);
    Run(25.0);
    // Every time is a whole number of 1/16 s steps: 0.0625 is step 1, 8.0 step 128, 17.375 step
    // 278 and 19.6875 step 315. Such fractions are exact in binary, so they can be compared as
    // doubles. The 25 s run reaches past the last of them.
    const struct { const char* text; double time; } expected[] = {
        {" Crane Start.", 0.0625}, {" Picked Up P1,-01-01-01", 8.0}, {" Put down P1", 17.375}, {" Crane Stop.", 19.6875}};
    for (const auto& e : expected) EXPECT_DOUBLE_EQ(TimeOf(e.text), e.time) << e.text;
    // More than five simulated seconds pass after the stop line, so a report repeated by the idle
    // crane would be counted here too.
    EXPECT_EQ(Reports("FinishStoring"), 1);
    EXPECT_EQ(crane->GetCellLoad(1, 1, 1), p1);
    EXPECT_EQ(p1->GetParent(), crane);
    EXPECT_EQ(section->GetLoadCount(), 0);
    EXPECT_EQ(section->GetState(), CGLIOSection2::Idle);
    EXPECT_EQ(crane->GetJobState(), 0);
    EXPECT_EQ(crane->GetArmState(), 0);
}

namespace {

// The arm mode and the times of the pick-up, the exit's arrival and the stop text (-1: none).
struct ExitRetrievalCase {
    int armMode;
    double pickedUp, arrived, stop;
};

// Joins the crane fixture with the parameter interface, so that one test body runs once for each
// arm mode in the instantiation below.
class CraneExitRetrievalTest : public CraneStepTest, public ::testing::WithParamInterface<ExitRetrievalCase> {};

}  // namespace

// Runs the same retrieval in both arm modes. The route and the result are the same, and only the
// times and the stop line differ, so those are the parameters.
TEST_P(CraneExitRetrievalTest, ARetrievalToExit1PicksThePalletUpAndHandsItToTheExit) {
    const ExitRetrievalCase& c = GetParam();
    crane->SetArmMode(c.armMode);
    CGLConveyer* exit = AddExit1();
    CGLPallet* a = Store("PALLET_A", 1, 3, 2);
    Start();
    RegisterReport("FinishShippingToExit1");
    QueueRetrieval(0, 1, 3, 2);
    Run(25.0);
    EXPECT_DOUBLE_EQ(TimeOf(" Picked Up PALLET_A,-01-03-02"), c.pickedUp);
    EXPECT_DOUBLE_EQ(TimeOf("CONVEYER_00001,PALLET_A arrived at here."), c.arrived);
    // For arm mode 0 the expected value is -1.0, which makes this line check that no stop text was
    // logged at all.
    EXPECT_DOUBLE_EQ(TimeOf(" Crane Stop."), c.stop);
    EXPECT_EQ(Reports("FinishShippingToExit1"), 1);
    EXPECT_EQ(a->GetParent(), exit);
    EXPECT_EQ(crane->GetCellLoad(1, 3, 2), nullptr);
    EXPECT_EQ(crane->GetJobState(), 0);
    EXPECT_EQ(crane->HasCraneIOLogic(1), 1);  // the exit stays linked

    // A second retrieval of the same kind serves the same exit once it has room again.
    doc.RemoveElement(a, 1);
    // The second pallet comes from the other bank and another bay, so the exit is shown to depend
    // on the message type and not on the cell. The report count below is cumulative: one from each
    // retrieval.
    CGLPallet* b = Store("PALLET_B", 2, 5, 1);
    QueueRetrieval(0, 2, 5, 1);
    Run(40.0);
    EXPECT_EQ(b->GetParent(), exit);
    EXPECT_EQ(Reports("FinishShippingToExit1"), 2);
}

// The times are in steps of 1/16 s: without the fork the pick-up falls on step 94 (5.875 s), with
// it on step 131 (8.1875 s). A change to the crane's motion or to the order of its states moves
// these figures even if the pallet still arrives.
INSTANTIATE_TEST_SUITE_P(ArmModes, CraneExitRetrievalTest,
                         ::testing::Values(ExitRetrievalCase{0, 5.875, 10.875, -1.0},
                                           ExitRetrievalCase{1, 8.1875, 18.25, 20.5625}));

// A retrieval that has nowhere to go is given up before the pallet is touched. The error is logged
// once in 15 s and the state is back at 0, so the job is not tried again.
TEST_F(CraneStepTest, WithoutALinkedExitTheRetrievedPalletStaysInItsCell) {
    CGLPallet* a = Store("PALLET_A", 1, 3, 2);
    Start();
    QueueRetrieval(0, 1, 3, 2);
    Run(15.0);
    EXPECT_EQ(crane->GetCellLoad(1, 3, 2), a);
    EXPECT_EQ(Count("CRANE_ERROR No Exit PALLET_A"), 1);
    EXPECT_EQ(Count(" Picked Up "), 0);
    EXPECT_EQ(crane->GetJobState(), 0);
}

TEST_F(CraneStepTest, AShippingOrderFromAStoredPalletsMenuDeliversItToTheChosenOutputSection) {
    AddSection("IOSECTION_00001", 1);
    AddSection("IOSECTION_00002", 0);
    // Three sections are linked but the menu below offers two. The one added with 0 is left out,
    // so IOSECTION_00003 is the second entry although it is the third section.
    CGLIOSection2* second = AddSection("IOSECTION_00003", 1);
    EXPECT_FLOAT_EQ(second->GetX(), -1.3f);
    EXPECT_FLOAT_EQ(second->GetYRotation(), 90.0f);
    CGLPallet* pallet = Store("PALLET_C", 2, 4, 3);
    Start();
    doc.SelectElement(pallet);
    {
        // The menu lives in its own block, so it is closed and destroyed before the selection is
        // cleared and the crane starts to move. Its onClose handler may be empty, which is why it
        // is tested before the call.
        ElementContextMenu menu = pallet->BuildContextMenu();
        EXPECT_EQ(menu.popup.text, "pallet3");
        // Asserted and not just expected, because the next line indexes the items; the same holds
        // for the count of orders.
        ASSERT_GE(menu.popup.items.size(), 2u);
        const MenuItem& orders = menu.popup.items[1];
        EXPECT_EQ(orders.text, "指示从IOSection出库");
        ASSERT_EQ(orders.items.size(), 2u);
        EXPECT_EQ(orders.items[1].text, "IOSECTION_00003");
        EXPECT_TRUE(menu.commands.Execute(40001));
        if (menu.onClose) menu.onClose();
    }
    doc.ClearSelection();
    ASSERT_EQ(crane->GetWorkList().GetCount(), 1);
    // The message still belongs to the crane's list. Its fields are read before the next step, in
    // which the crane takes the job up.
    const auto* job = static_cast<CMessage*>(crane->GetWorkList().GetHead());
    EXPECT_EQ(job->GetInt("m_nMessageType"), 6);
    EXPECT_EQ(job->GetInt("m_nCraneExitNO"), 1);
    EXPECT_EQ(job->GetInt("m_nNyuSyukoMode"), 3);
    Run(kStep);
    EXPECT_EQ(crane->GetJobState(), 13);
    EXPECT_EQ(crane->GetCurrentExitSection(), second);
    // The reservation is set as soon as the job starts and is back at 0 once the pallet has
    // arrived.
    EXPECT_EQ(second->GetDeliveryReserved(), 1);
    Run(40.0);
    EXPECT_EQ(pallet->GetParent(), second);
    EXPECT_EQ(pallet->GetAreaName(), "CRANE_00001");
    EXPECT_EQ(second->GetDeliveryReserved(), 0);
    EXPECT_EQ(Count("IOSECTION_00003,PALLET_C arrived at here."), 1);
    EXPECT_EQ(Count(" Put down PALLET_C"), 1);
    EXPECT_EQ(crane->GetJobState(), 0);
}

// Start and Run are not called here, so the two queued jobs cannot be taken up by a step and only
// the reset can remove them.
TEST_F(CraneStepTest, ResetDiscardsQueuedWorkAndReturnsTheCraneButKeepsItsPallets) {
    CGLPallet* a = Store("PALLET_A", 1, 3, 2);
    crane->SetTargetCell(1, 3, 2);
    crane->SetCellFlag2(1, 4, 1, true);
    crane->SetCellFlag4(1, 3, 2, true);
    // Moves the crane away from where the reset sends it; otherwise the check for position 1.0
    // could pass without any movement.
    crane->SetTravelPosition(4.0f);
    QueueRetrieval(0, 1, 3, 2);
    QueueRetrieval(0, 1, 3, 2);
    // Drops what the preparation logged, so that the counts below see only the lines of the reset.
    host.events.clear();
    KeepLogLines();
    EXPECT_TRUE(crane->Reset());
    EXPECT_EQ(LevelAndKindOf(" This Device Reset. "), "S,RESET");
    EXPECT_EQ(LevelAndKindOf(" CraneBankDestination "), "I,DEVICE_DATA");
    EXPECT_EQ(Count("CRANE_00001, This Device Reset. "), 2);
    // The line carries the target cell 1-3-2 set above, so the reset logs the destination it
    // found.
    EXPECT_EQ(Count(" CraneBankDestination 1 CraneBayDestination 3 CraneLevekDestination 2 Reset "), 1);
    EXPECT_TRUE(crane->GetWorkList().IsEmpty());
    EXPECT_FLOAT_EQ(crane->GetTravelPosition(), 1.0f);
    EXPECT_FLOAT_EQ(crane->GetLiftPosition(), 1.0f);
    // The mask 0x06 picks out bits 2 and 4. One mark was set on cell 1-4-1 and the other on 1-3-2,
    // and neither bit may remain on either cell; the other status bits are not looked at.
    EXPECT_EQ(crane->GetCellStatus(1, 4, 1) & 0x06, 0);
    EXPECT_EQ(crane->GetCellStatus(1, 3, 2) & 0x06, 0);
    EXPECT_EQ(crane->GetCellLoad(1, 3, 2), a);
    EXPECT_EQ(crane->GetJobState(), 0);
}

TEST_F(CraneStepTest, DeletingTheCarriedPalletEndsTheJob) {
    AddExit1();
    CGLPallet* a = Store("PALLET_A", 1, 3, 2);
    crane->SetArmMode(0);
    Start();
    QueueRetrieval(0, 1, 3, 2);
    // In arm mode 0 this retrieval picks its pallet up at 5.875 s and delivers it at 10.875 s, as
    // the exit test shows. At 6.0 s the pallet has been on board for two steps, so it is deleted
    // in transit.
    Run(6.0);
    ASSERT_EQ(crane->GetLoad2(), a);
    EXPECT_EQ(crane->GetJobState(), 3);
    doc.RemoveElement(a, 1);
    // The crane lets go of the pallet during the removal itself, before another step runs. A step
    // that still used the old pointer would reach a removed pallet.
    EXPECT_EQ(crane->GetLoad2(), nullptr);
    EXPECT_EQ(crane->GetJobState(), 0);
    Run(10.0);
    EXPECT_EQ(crane->GetJobState(), 0);
}

TEST_F(CraneStepTest, WithoutAForkAStoredPalletIsReportedToTheHostAndABaraRetrievalReachesItsTableExit) {
    struct StoredReport {
        int group;
        CString crane, barcode;
        int bank, bay, level;
    };
    // Stands in for the warehouse host and keeps the arguments of each storage report, so the test
    // can check both their values and how many there were.
    struct RecordingHost : CGLAutoWareHouseSIM {
        std::vector<StoredReport> stored;
        void ReportStorageFinished(int group, const CString& crane, const CString& barcode, int bank, int bay,
                                   int level) override {
            stored.push_back({group, crane, barcode, bank, bay, level});
        }
    } host5;
    host5.SetDeviceNameEx("AUTO_WAREHOUSE", FALSE);
    crane->AddControlLink2("ControlConnect5", &host5);
    crane->SetArmMode(0);
    crane->SetGroupNo(4);
    CGLIOSection2* input = AddSection("IOSECTION_00001", 0);
    Start();
    RegisterReport("FinishStoring");
    CGLPallet* p = AddPalletToDocument(doc, "P1", 0, 0, 0);
    p->SetBarcode("BC-P1");
    ASSERT_TRUE(input->AcceptLoad(p));
    Run(30.0);
    EXPECT_EQ(crane->GetCellLoad(1, 1, 1), p);
    EXPECT_EQ(Reports("FinishStoring"), 1);
    ASSERT_EQ(host5.stored.size(), 1u);
    const auto& stored = host5.stored[0];
    EXPECT_EQ(stored.group, 4);
    EXPECT_EQ(stored.crane, "CRANE_00001");
    EXPECT_EQ(stored.barcode, "BC-P1");
    // Packs the cell into one number: bank 1, bay 1, level 1 gives 100 + 10 + 1 = 111.
    EXPECT_EQ(stored.bank * 100 + stored.bay * 10 + stored.level, 111);
    // The host is a local of this test, while the crane lives on in the fixture until after the
    // body has ended. Without this line the crane would keep a link to a destroyed object.
    crane->RemoveControlLink2(&host5);

    // A retrieval for output-table exit 1 (row 0, column 1) ends at that exit.
    auto* exit = new CGLConveyer(0.0f, 0.0f, -1.0f, "CONVEYER_00001", 1, &doc);
    doc.AddElement(exit, TRUE);
    // The setter counts columns from 0, so the exit's column 1 is index 0 here.
    crane->SetOutputSectionAt(0, 0, exit);
    auto bara = CraneWorkMessage(4, "", 1, 1, 1);
    bara->SetInt("m_nCraneExitNO", 1);
    // The message is handed over with its ownership, so the exit number has to be set before this
    // line and the pointer must not be used after it.
    crane->AddJob(std::move(bara));
    Run(kStep);
    EXPECT_EQ(crane->GetJobState(), 8);
    Run(30.0);
    EXPECT_EQ(p->GetParent(), exit);
    EXPECT_EQ(crane->GetJobState(), 0);
    EXPECT_EQ(crane->GetCellLoad(1, 1, 1), nullptr);
    crane->SetOutputSectionAt(0, 0, nullptr);
}

TEST_F(CraneStepTest, TheCraneIsBoundForItsStationsDeckThenItsCellEvenAcrossASave) {
    doc.SetFloorElevation(1, 3.0);
    auto* section = new CGLInputSection(0.0f, 0.0f, 0.0f, "INPUT_00002", 2, &doc, crane);
    doc.AddElement(section, TRUE);
    ASSERT_EQ(crane->AttachInputSectionAt(section, 2, 0), 1);
    Start();
    CGLPallet* pallet = AddPalletToDocument(doc, "P1", 1, 4, 3);
    ASSERT_TRUE(section->AcceptLoad(pallet));
    Run(kStep);
    ASSERT_EQ(crane->GetJobState(), 5);
    // The deck of the section on the second floor.
    const float deck = 3.0f + section->GetHeight();
    EXPECT_FLOAT_EQ(crane->GetDestinationY(), deck);

    // Saved on the way and opened again: the reopened crane is bound for the same height.
    Run(1.0);
    // The save below only proves something while the crane is still under way, so the test stops
    // here if the axes have already arrived.
    ASSERT_FALSE(crane->HaveAxesArrived());
    const std::vector<uint8_t> saved = doc.SaveToBytes();
    {
        // The copy is a second document with its own crane, found by name. It is closed inside
        // this block, and the pointer to its crane must not be used outside it.
        CKorvexDoc again;
        ASSERT_TRUE(again.LoadFromBytes(saved));
        auto* reopened = DynamicDownCast<CGLCrane>(again.FindElementByName("CRANE_00001"));
        ASSERT_TRUE(reopened);
        EXPECT_FLOAT_EQ(reopened->GetDestinationY(), deck);
        again.OnCloseDocument();
    }

    // Once the pallet is on the fork the crane is bound for the level of the cell it stores into.
    for (int i = 0; i < 800 && crane->GetJobState() != 6; ++i) Run(kStep);
    // The loop above allows at most 800 steps, 50 s at 1/16 s each, and then gives up. This line
    // tells a crane that got there from one that never did.
    ASSERT_EQ(crane->GetJobState(), 6);
    ASSERT_EQ(crane->GetLoad2(), pallet);
    // The destination is the level base itself, whereas the lift target in the double mode test
    // below has the crane's base height taken off.
    EXPECT_FLOAT_EQ(crane->GetDestinationY(), crane->GetLevelBase(pallet->GetLevel()));
    EXPECT_LT(crane->GetDestinationY(), deck);
}

TEST_F(CraneStepTest, InDoubleModeTheCraneWaitsForASecondPalletThenStoresBoth) {
    SetParameter("DoubleMode", "TRUE");
    // The setting is made by its text key, so this confirms that it reached the crane before
    // anything relies on it.
    ASSERT_NE(crane->GetTrackMember(), 0);
    Start();
    CGLPallet* first = AddPalletToDocument(doc, "P1", 1, 2, 1);
    CGLPallet* second = AddPalletToDocument(doc, "P2", 2, 6, 4);
    CGLPallet* third = AddPalletToDocument(doc, "P3", 1, 8, 2);

    // The first pallet is taken on board, and the crane stays where it is.
    ASSERT_TRUE(crane->AcceptLoad(first));
    // The first pallet goes into the slot read by GetLoad2 and the second into the one read by
    // GetLoad. While only the first is held, no job starts.
    EXPECT_EQ(crane->GetLoad2(), first);
    EXPECT_EQ(first->GetParent(), crane);
    const float travel = crane->GetTravelPosition(), lift = crane->GetLiftPosition();
    Run(3.0);
    EXPECT_FLOAT_EQ(crane->GetTravelPosition(), travel);
    EXPECT_FLOAT_EQ(crane->GetLiftPosition(), lift);
    EXPECT_EQ(crane->GetJobState(), 0);

    // The second drives it to the second pallet's cell; a third is refused while both are held.
    ASSERT_TRUE(crane->AcceptLoad(second));
    EXPECT_EQ(crane->GetLoad(), second);
    EXPECT_EQ(crane->GetJobState(), 6);
    // The target is the bay number times the cell length. With the default length of 1.1, bay 6
    // lies at 6.6.
    EXPECT_FLOAT_EQ(crane->GetTravelTarget(), 6 * crane->GetRackCellLength());
    EXPECT_FLOAT_EQ(crane->GetLiftTarget(), crane->GetLevelBase(4) - crane->GetCraneBaseHeight());
    // The refused pallet is left as it was, so the same one can be handed over again at the end of
    // the test.
    EXPECT_FALSE(crane->AcceptLoad(third));
    EXPECT_EQ(Count(" Picked Up "), 2);
    Run(kStep);
    EXPECT_NE(crane->GetTravelPosition(), travel);

    Run(40.0);
    // The crane went to the second pallet's cell first, yet each pallet has to end in the cell it
    // was created with.
    EXPECT_EQ(crane->GetCellLoad(1, 2, 1), first);
    EXPECT_EQ(crane->GetCellLoad(2, 6, 4), second);
    EXPECT_EQ(crane->GetLoad(), nullptr);
    EXPECT_EQ(crane->GetLoad2(), nullptr);
    EXPECT_EQ(crane->GetJobState(), 0);
    // Single again: a pallet handed over drives the crane off at once.
    SetParameter("DoubleMode", "FALSE");
    ASSERT_TRUE(crane->AcceptLoad(third));
    EXPECT_EQ(crane->GetJobState(), 6);
    EXPECT_FLOAT_EQ(crane->GetTravelTarget(), 8 * crane->GetRackCellLength());
}
