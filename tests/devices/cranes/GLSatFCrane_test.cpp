// The satellite-fork crane: its flow-rack lanes (built from the sheet, kept across unrelated
// edits), pallets stored onto lanes, replenishing an emptied lane from storage, retrievals to any
// exit, the load file with its location table, and the crane's record.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "CraneRunSupport.h"
#include "common/CraneFlowModel.h"
#include "common/GlTestContext.h"
#include "common/HostProgram.h"
#include "devices/conveyors/sorters/GLShootConveyer.h"
#include "devices/cranes/GLSatFCrane.h"
#include "devices/cranes/LocTable.h"
#include "devices/loads/boxes/GLBox.h"
#include "devices/loads/boxes/GLBoxOfCarton.h"
#include "fw/Archive.h"
#include "fw/CrtRandom.h"
#include "fw/ui/HeadlessUiHost.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/GeneralDialogSatF.h"
#include "wms/ProductMaster.h"
#include "wms/ProductMasterDB.h"

namespace {

// Drives one crane through document, property sheet, load files and runs, and checks the state it
// leaves behind. The fixture puts a crane of 3 bays and 5 levels into the base fixture's document,
// and tests add lanes through BuildLanes or by applying the sheet. A pallet is first created in
// the document and then handed to the crane, which puts it on its cell's lane or into the cell
// itself. Tests of running behaviour store pallets first, call Start, trigger an event and let Run
// work off the queue.
class SatFCraneTest : public CraneRunTest {
protected:
    // Control counts as held only while the constructor runs, so the crane starts from its
    // built-in values and later calls see the key released. UpdateRackLayout comes last because it
    // works from the bay and level counts set just before it.
    void SetUp() override {
        doc.SetHost(&host);
        ui.SetKeyHeld(UiKey::Control, true);  // built-in defaults
        sat = new CGLSatFCrane;
        ui.SetKeyHeld(UiKey::Control, false);
        sat->SetDeviceNameEx("SATF_00001", FALSE);
        sat->SetDocument(&doc);
        doc.AddElement(sat, TRUE);
        sat->SetBayCount(3);
        sat->SetLevelCount(5);
        sat->UpdateRackLayout();
        crane = sat;
    }
    // The flow rack of the acceptance: 2 levels, 3.0 m to 2.0 m, 10 loads, 0.5 m/s.
    void BuildLanes() {
        // With 3 bays and both banks this gives 2 x 3 x 2 = 12 lanes, and levels 3 to 5 stay
        // ordinary storage cells. The function returns void because gtest's ASSERT macros need
        // that.
        sat->SetFlowRackUsed(1);
        sat->SetFlowRackLevelCount(2);
        sat->SetFirstLevelLength(3.0f);
        sat->SetTopLevelLength(2.0f);
        sat->SetFirstLevelCapacity(10);
        sat->SetSlideSpeed(0.5f);
        ASSERT_TRUE(sat->BuildFlowRackLanes());
    }
    // Gives null when the element found is of another class, so a non-null result also proves the
    // type.
    CGLShootConveyer* Lane(const char* name) {
        return DynamicDownCast<CGLShootConveyer>(doc.FindElementByName(name));
    }
    // The pallet only gets its cell numbers here; it is in no rack until a test passes it to
    // AddPalletToRack1 or AddPalletToRack2. The default length of 1.0 enters into the resting
    // position that the packing test expects.
    CGLPallet* Pallet(const char* name, const char* barcode, int bank, int bay, int level, float length = 1.0f) {
        CGLPallet* p = AddPalletToDocument(doc, name, bank, bay, level);
        p->SetBarcode(barcode);
        p->SetLength(length);
        return p;
    }
    // Copies the pointers as the list stands now. Fetch it again after a run, since a finished job
    // may have left the crane's list.
    std::vector<CMessage*> Work() {
        std::vector<CMessage*> list;
        for (CObject* o : sat->GetWorkList()) list.push_back(static_cast<CMessage*>(o));
        return list;
    }
    // Binary mode keeps the line ends as the test wrote them, so CRLF and LF input can both be
    // tried. The stream closes on return, which completes the file before the crane opens it. An
    // earlier file of the same name is replaced.
    void WriteFile(const std::string& name, const std::string& text) {
        std::ofstream out(dir.file(name), std::ios::binary);
        out << text;
    }
    CHeadlessUiHost ui;
    // Must stay below ui: members are built in order and destroyed in reverse, so the scope ends
    // while the host it refers to still exists.
    ScopedUiHost scope{ui};
    CGLSatFCrane* sat = nullptr;
};

}  // namespace

TEST_F(SatFCraneTest, TheFlowRackLevelCountIsLimitedToTheRack) {
    struct Case {
        int count;
        bool answer;
        int levels, used;
    };
    // The rack has 5 levels. A count of 9 is cut to 5 and still answered with true; -1 is refused
    // and leaves the default 4; 0 is answered with false, yet it is stored and switches the flow
    // rack off.
    const Case cases[] = {{3, true, 3, 1}, {9, true, 5, 1}, {-1, false, 4, 1}, {0, false, 0, 0}};
    for (const Case& c : cases) {
        // Puts the level count back to 4 before each case. Without it the -1 case would find the 5
        // left by the case before.
        sat->Init();
        sat->SetFlowRackUsed(1);
        SCOPED_TRACE(c.count);
        EXPECT_EQ(sat->LimitFlowRackLevelCount(c.count), c.answer);
        EXPECT_EQ(sat->GetFlowRackLevelCount(), c.levels);
        EXPECT_EQ(sat->IsFlowRackUsed(), c.used);
    }
    EXPECT_EQ(sat->GetArmMode(), 1);
    // Lengths, speed and capacity keep their limits.
    sat->SetFirstLevelLength(-1.0f);
    sat->SetSlideSpeed(0.0f);
    sat->SetFirstLevelCapacity(-3);
    // Refused values are dropped, not clamped: the built-in 3.0, 0.5 and 10 are still there. Zero
    // is refused for the speed just like a negative length.
    EXPECT_FLOAT_EQ(sat->GetFirstLevelLength(), 3.0f);
    EXPECT_FLOAT_EQ(sat->GetSlideSpeed(), 0.5f);
    EXPECT_EQ(sat->GetFirstLevelCapacity(), 10);
}

TEST_F(SatFCraneTest, ApplyingThePageBuildsALaneInEveryFlowRackCellAndKeepsThemAcrossOtherEdits) {
    // The page shows converted values: 3.0 m reads 3000 mm, and 0.5 m/s reads 0.5 x 60 = 30 m/min.
    doc.SetUnitCodes(0, 0, 0);  // mm, s, m/min
    ASSERT_EQ(sat->EditProperties(), 1);
    CGeneralDialog* sheet = sat->GetPropertySheet();
    auto* page = FindSheetPage<CGeneralDialogSatF>(sheet);
    ASSERT_NE(page, nullptr);
    // The seven values in the document's units.
    EXPECT_EQ(page->m_bUseSlideRack, 0);
    EXPECT_FLOAT_EQ(page->m_fFirstLevelLength, 3000.0f);
    EXPECT_FLOAT_EQ(page->m_fTopLevelLength, 2000.0f);
    EXPECT_FLOAT_EQ(page->m_fIncline, 5.0f);
    EXPECT_EQ(page->m_nLevelCount, 4);
    EXPECT_EQ(page->m_nFirstLevelMaxCount, 10);
    EXPECT_FLOAT_EQ(page->m_fSlideSpeed, 30.0f);
    EXPECT_EQ(page->m_strLengthUnit1, doc.GetLengthUnitName());
    EXPECT_EQ(page->m_strSpeedUnit, doc.GetSpeedUnitName());

    page->m_bUseSlideRack = 1;
    page->m_nLevelCount = 2;
    page->m_fSlideSpeed = -6.0f;  // refused: the speed stays
    ASSERT_EQ(sheet->OnApplyButton(), 1);
    // The numbers in a name are bank, bay and level, in that order. The later checks use lanes[1],
    // which is bank 1, bay 2, level 1.
    const char* names[] = {"FLOWRACK-01-01-01", "FLOWRACK-01-02-01", "FLOWRACK-01-03-01", "FLOWRACK-01-01-02",
                           "FLOWRACK-01-02-02", "FLOWRACK-01-03-02", "FLOWRACK-02-01-01", "FLOWRACK-02-02-01",
                           "FLOWRACK-02-03-01", "FLOWRACK-02-01-02", "FLOWRACK-02-02-02", "FLOWRACK-02-03-02"};
    std::vector<CGLShootConveyer*> lanes;
    for (const char* name : names) {
        SCOPED_TRACE(name);
        CGLShootConveyer* lane = Lane(name);
        ASSERT_NE(lane, nullptr);
        lanes.push_back(lane);
        const int level = lane->GetLevel();
        // Skipping 8 characters drops FLOWRACK and keeps the dash, so FLOWRACK-01-02-01 goes with
        // the barcode bar-01-02-01.
        EXPECT_EQ(lane->GetBarcode(), CString("bar") + (name + 8));
        // The second of two levels is halfway between 3.0 and 2.0, so the top length itself is not
        // reached. The capacity shrinks with the length: 10 x 2.5 / 3.0 = 8.33, of which 8 remain.
        EXPECT_FLOAT_EQ(lane->GetLength(), level == 1 ? 3.0f : 2.5f);
        EXPECT_EQ(lane->GetBoxLimit(), level == 1 ? 10 : 8);
        // Still the old speed, although the page held -6 when it was applied; the other edits of
        // the same page went through.
        EXPECT_FLOAT_EQ(lane->GetSpeed(), 0.5f);
        EXPECT_EQ(lane->GetParent(), sat);
        EXPECT_EQ(sat->FindStoredLoadAt(lane->GetBank(), lane->GetBay(), level), lane);
    }
    // A lane counts as one stored load of its bank: 2 banks x 3 bays x 2 levels.
    EXPECT_EQ(sat->GetStoredLoadCount(1) + sat->GetStoredLoadCount(2), 12);

    // An unrelated edit keeps the lanes and what lies on them.
    CGLPallet* onLane = Pallet("P1", "X", 1, 2, 1);
    ASSERT_EQ(sat->AddPalletToRack1(onLane), 1);
    // Writes the name the crane already has, so this apply changes nothing that the lanes depend
    // on.
    sheet->m_generalPage.m_strName = "SATF_00001";
    ASSERT_EQ(sheet->OnApplyButton(), 1);
    // Comparing pointers tells a kept lane from a new one that was given the same name.
    EXPECT_EQ(Lane("FLOWRACK-01-02-01"), lanes[1]);
    EXPECT_EQ(onLane->GetParent(), lanes[1]);

    // A level count above the rack's is cut to it: lanes for the five levels, none beyond.
    page->m_nLevelCount = 9;
    ASSERT_EQ(sheet->OnApplyButton(), 1);
    EXPECT_EQ(sat->GetFlowRackLevelCount(), 5);
    // 2 banks x 3 bays x 5 levels; a count of 9 taken as it stands would give 54.
    EXPECT_EQ(sat->GetStoredLoadCount(1) + sat->GetStoredLoadCount(2), 30);
    EXPECT_EQ(doc.FindElementByName("P1"), nullptr);  // rebuilt: the cell's pallet went with its lane
    sat->DestroyProperties();
    EXPECT_EQ(sat->GetPropertySheet(), nullptr);
}

TEST_F(SatFCraneTest, APalletStoredWhileStoppedLiesPackedOnTheLaneOfItsCell) {
    BuildLanes();
    CGLPallet* p = Pallet("P1", "X", 1, 2, 1);
    ASSERT_EQ(sat->AddPalletToRack1(p), 1);
    CGLShootConveyer* lane = Lane("FLOWRACK-01-02-01");
    EXPECT_EQ(p->GetParent(), lane);
    // Positions are centres: on a 3.0 m lane a 1.0 m pallet touching the far end lies at 3.0 - 0.5
    // = 2.5.
    EXPECT_NEAR(p->GetX(), 2.5f, 1e-6);
    // The rack side holds the lane, and the pallet is reached only through the lane as its parent.
    // Code that walks the rack side does not meet it directly.
    EXPECT_FALSE(sat->GetRackSide(1).Find(p));
    // A cell without a lane stores as the crane does.
    CGLPallet* q = Pallet("P2", "X", 1, 2, 4);
    // Level 4 lies above the two lane levels, so the pallet itself becomes the cell's stored load.
    ASSERT_EQ(sat->AddPalletToRack1(q), 1);
    EXPECT_EQ(sat->FindStoredLoadAt(1, 2, 4), q);
    // Lanes are found by barcode with room; stored pallets skip lanes and claimed pallets.
    int bank = 0, bay = 0, level = 0;
    EXPECT_EQ(sat->LookUpBarcodeCell("bar-02-03-02", bank, bay, level, 0), Lane("FLOWRACK-02-03-02"));
    // Packs the three results into one number: bank 2, bay 3, level 2 gives 232.
    EXPECT_EQ(bank * 100 + bay * 10 + level, 232);
    // The same barcode that found the lane above finds nothing here, because this search looks for
    // pallets.
    EXPECT_EQ(sat->FindStoredLoadByBarcode("bar-02-03-02"), nullptr);
    CString location;
    // Two pallets carry X, one on a lane at level 1 and one in the cell at level 4. The one on the
    // lane is reported, so this search does look into lanes. Each number is padded to two places.
    EXPECT_TRUE(sat->FindLocationCode("X", location));
    EXPECT_EQ(location, "- 1- 2- 1");
}

TEST_F(SatFCraneTest, ADeletedLaneTakesItsPalletsAndLeavesItsCell) {
    BuildLanes();
    CGLShootConveyer* lane = Lane("FLOWRACK-01-02-01");
    ASSERT_EQ(sat->AddPalletToRack1(Pallet("P1", "X", 1, 2, 1)), 1);
    // Makes sure the lane was registered in the rack, so that the empty cell found after the
    // removal means something.
    ASSERT_TRUE(sat->GetRackSide(1).Find(lane));
    // Removing the lane must also clean up its pallet and its entry in the rack; an entry left
    // behind would point to an element the document no longer has.
    doc.RemoveElement(lane, 0);
    EXPECT_EQ(doc.FindElementByName("FLOWRACK-01-02-01"), nullptr);
    EXPECT_EQ(doc.FindElementByName("P1"), nullptr);
    EXPECT_EQ(sat->FindStoredLoadAt(1, 2, 1), nullptr);
    EXPECT_EQ(sat->GetLaneAt(1, 2, 1), nullptr);
    // A pallet for that cell is stored as the crane stores; a rebuild puts a new lane there.
    CGLPallet* q = Pallet("P2", "X", 1, 2, 1);
    ASSERT_EQ(sat->AddPalletToRack1(q), 1);
    EXPECT_EQ(sat->FindStoredLoadAt(1, 2, 1), q);
    // A rebuild claims its cells whatever they hold: the new lane takes the place of P2, and P2
    // leaves the document.
    ASSERT_TRUE(sat->BuildFlowRackLanes());
    EXPECT_NE(Lane("FLOWRACK-01-02-01"), nullptr);
    EXPECT_EQ(doc.FindElementByName("P2"), nullptr);
}

TEST_F(SatFCraneTest, AnEmptiedLaneIsRefilledFromStorageByATransfer) {
    BuildLanes();
    CGLShootConveyer* lane = Lane("FLOWRACK-01-02-01");
    // Both pallets carry the lane's own barcode, which is what ties a stored pallet to the lane it
    // can refill.
    CGLPallet* first = Pallet("P1", "bar-01-02-01", 1, 2, 1);
    ASSERT_EQ(sat->AddPalletToRack1(first), 1);
    CGLPallet* stock = Pallet("P2", "bar-01-02-01", 2, 3, 5);
    ASSERT_EQ(sat->AddPalletToRack2(stock), 1);
    // Both pallets are stored before the start, so the work list seen below comes from the removal
    // alone.
    Start();

    doc.RemoveElement(first, 0);  // a worker took the lane's last pallet
    std::vector<CMessage*> work = Work();
    ASSERT_EQ(work.size(), 1u);
    // The destination fields of this job name the cell the pallet is fetched from, bank 2, bay 3,
    // level 5, and not the lane it goes to.
    EXPECT_EQ(work[0]->GetInt("m_nMessageType"), 7);
    EXPECT_EQ(work[0]->GetInt("m_nCraneBankDestination"), 2);
    EXPECT_EQ(work[0]->GetInt("m_nCraneBayDestination"), 3);
    EXPECT_EQ(work[0]->GetInt("m_nCraneLevelDestination"), 5);
    EXPECT_EQ(work[0]->GetString("m_strPalletName"), "P2");
    // The flag marks the pallet as claimed while its job is open, and it is back at 0 once the
    // pallet has arrived.
    EXPECT_EQ(stock->GetTypeFlag(), 1);
    EXPECT_EQ(lane->GetPendingCount(), 1);
    // The lane is empty and has 10 places. With argument 0 the announced pallet blocks it
    // completely, which prevents a second refill; with argument 1 all 10 places are reported.
    EXPECT_EQ(lane->GetFreePlaces(0), 0);
    EXPECT_EQ(lane->GetFreePlaces(1), 10);

    Run(120.0);
    EXPECT_EQ(stock->GetParent(), lane);
    EXPECT_EQ(lane->GetPendingCount(), 0);
    EXPECT_EQ(stock->GetTypeFlag(), 0);
    EXPECT_EQ(sat->GetJobState(), 0);
    // The pallet has also left its old rack side, so it is not registered in two places.
    EXPECT_FALSE(sat->GetRackSide(2).Find(stock));

    // Without a stored pallet of the barcode nothing is queued.
    doc.RemoveElement(stock, 0);
    // The removed pallet was the last one with this barcode, so the emptied lane finds no stock
    // and must not wait for a delivery.
    EXPECT_TRUE(sat->GetWorkList().IsEmpty());
    EXPECT_EQ(lane->GetPendingCount(), 0);
}

// A transfer whose lane has no room when the pallet is picked carries the pallet back into its
// cell; the lane's notice is worked off, so the lane takes the next pallet brought to the crane.
TEST_F(SatFCraneTest, ATransferCarriedBackLeavesTheLaneOpenForTheNextPallet) {
    BuildLanes();
    CGLShootConveyer* lane = Lane("FLOWRACK-01-02-01");
    CGLPallet* first = Pallet("P1", "bar-01-02-01", 1, 2, 1);
    ASSERT_EQ(sat->AddPalletToRack1(first), 1);
    CGLPallet* stock = Pallet("P2", "bar-01-02-01", 2, 3, 5);
    ASSERT_EQ(sat->AddPalletToRack2(stock), 1);
    Start();

    doc.RemoveElement(first, 0);
    // The transfer is under way before the limit drops to 0. Lowering the limit first would test a
    // refused order instead of a pallet carried back.
    ASSERT_EQ(lane->GetPendingCount(), 1);
    lane->SetBoxLimit(0);  // no room by the time the pallet is picked
    Run(120.0);
    EXPECT_EQ(sat->FindStoredLoadAt(2, 3, 5), stock);
    EXPECT_EQ(sat->GetJobState(), 0);
    // A count left at 1 would keep the lane closed, as a pending pallet makes GetFreePlaces(0)
    // answer 0.
    EXPECT_EQ(lane->GetPendingCount(), 0);

    lane->SetBoxLimit(10);
    // Cell 0, 0, 0 means no place yet. The crane has to find the lane through the barcode and
    // write its cell into the pallet: bank 1, bay 2, level 1, read below as 121.
    CGLPallet* input = Pallet("P3", "bar-01-02-01", 0, 0, 0);
    ASSERT_EQ(sat->AcceptLoadByArm(input), 1);
    EXPECT_EQ(input->GetBank() * 100 + input->GetBay() * 10 + input->GetLevel(), 121);
    Run(120.0);
    EXPECT_EQ(input->GetParent(), lane);
}

TEST_F(SatFCraneTest, AnAnyExitRetrievalWithoutAnExitIsLoggedAndOneWithLanesPicksByTheRunsGenerator) {
    // Level 4 is above the lanes built later, so the pallet keeps its cell through BuildLanes and
    // can serve all the jobs in this test.
    Pallet("P1", "A", 1, 1, 4);
    ASSERT_EQ(sat->AddPalletToRack1(static_cast<CGLElement*>(doc.FindElementByName("P1"))), 1);
    auto none = CraneWorkMessage(3, "P1", 1, 1, 4);
    EXPECT_FALSE(sat->StartJob(none));
    // A refused job is consumed as well: the caller's pointer is empty after StartJob and the
    // message cannot be used again.
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(Count("No Exit For Job P1"), 1);
    EXPECT_EQ(sat->GetJobState(), 0);

    // No exit section is linked in this test, so from here on the lanes are the only exits to
    // choose from.
    BuildLanes();
    // The same seed picks the same lane.
    std::vector<CString> picked;
    for (int run = 0; run < 2; ++run) {
        // Seeding inside the outer loop starts both runs from the same generator state; seeding
        // once before it would let the second run continue the first one's sequence.
        fw::SeedRunRandom(1);
        for (int i = 0; i < 3; ++i) {
            auto m = CraneWorkMessage(3, "P1", 1, 1, 4);
            ASSERT_TRUE(sat->StartJob(m));
            EXPECT_EQ(sat->GetJobState(), 17);
            ASSERT_NE(sat->GetCurrentExitSection(), nullptr);
            picked.push_back(sat->GetCurrentExitSection()->GetName());
            // Ends the job before anything moves, so the crane is free for the next StartJob and
            // the pallet is still in its cell.
            sat->EndJob(0);
        }
    }
    // Entries 0 to 2 come from the first run and 3 to 5 from the second. The ASSERTs in the loop
    // leave the test on failure, so six entries exist here.
    EXPECT_TRUE(std::equal(picked.begin(), picked.begin() + 3, picked.begin() + 3));
    CString name;
    // Unlike the retrievals above, this call does not draw at random: the first lane in bank, bay
    // and level order is expected.
    EXPECT_TRUE(sat->TakeNextExitName(name));
    EXPECT_EQ(name, "FLOWRACK-01-01-01");
    EXPECT_TRUE(sat->HasIOConnection());
}

TEST_F(SatFCraneTest, TheLoadFileMakesBoxesInTheirCellsAndItsLocationTableQueuesTheFirstRow) {
    struct Case {
        const char* line;
        float length, height, width;
    };
    // The first field is the cell, 10203 being bank 1, bay 02, level 03, and the second the
    // barcode. Three sizes are read as length, height, width; two as length and width, with height
    // 0; with none the box gets 0.4, 0.3 and 0.4.
    const Case cases[] = {{"10203,PX,0.8,0.6,0.5", 0.8f, 0.6f, 0.5f},
                          {"10203,PX,0.8,0.6", 0.8f, 0.0f, 0.6f},
                          {"10203,PX", 0.4f, 0.3f, 0.4f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        WriteFile("load.txt", std::string(c.line) + "\r\n");
        sat->ReadLoadFile(CString(dir.file("load.txt").c_str()));
        CGLElement* box = sat->FindStoredLoadAt(1, 2, 3);
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->IsKindOf(RUNTIME_CLASS(CGLBox)));
        EXPECT_EQ(box->GetName().Left(4), "BOX_");
        EXPECT_EQ(box->GetBarcode(), "PX");
        EXPECT_FLOAT_EQ(box->GetLength(), c.length);
        EXPECT_FLOAT_EQ(box->GetHeight(), c.height);
        EXPECT_FLOAT_EQ(box->GetWidth(), c.width);
        EXPECT_TRUE(sat->GetRackSide(1).Find(box));
        // Empties the cell, so the next pass finds the box of its own line and not the one from
        // this pass.
        sat->DeleteStoredLoads();
    }
    // A malformed first line ends the read: no box, no table.
    WriteFile("LocTableData.dat", "20305,AB\n10101,CD\n");
    // In turn: a cell of four digits, a leading blank, an empty barcode and an empty cell. A valid
    // table lies beside the file, so an empty location table shows that it was not opened.
    for (const char* bad : {"1020,X", " 10203,X", "10101,,1,1,1", ",X"}) {
        WriteFile("load.txt", std::string(bad) + "\n");
        sat->ReadLoadFile(CString(dir.file("load.txt").c_str()));
        EXPECT_EQ(sat->GetStoredLoadCount(1) + sat->GetStoredLoadCount(2), 0) << bad;
        EXPECT_TRUE(sat->GetLocTable().IsEmpty()) << bad;
        EXPECT_TRUE(sat->GetWorkList().IsEmpty()) << bad;
    }

    // An empty table queues nothing.
    WriteFile("LocTableData.dat", "");
    // The box line is valid here, so the box must appear although the table gives no work.
    WriteFile("load.txt", "10203,PX\n");
    sat->ReadLoadFile(CString(dir.file("load.txt").c_str()));
    EXPECT_NE(sat->FindStoredLoadAt(1, 2, 3), nullptr);
    EXPECT_TRUE(sat->GetWorkList().IsEmpty());
    sat->DeleteStoredLoads();
    // A table line without a comma has no code: the table's reading ends there and queues nothing.
    WriteFile("LocTableData.dat", "20305,AB\n10101\n30101,EF\n");
    sat->ReadLoadFile(CString(dir.file("load.txt").c_str()));
    // The row read before the broken line stays in the table, but it is not queued, since the
    // reading did not reach the end.
    ASSERT_EQ(sat->GetLocTable().GetCount(), 1);
    EXPECT_EQ(static_cast<CLocTable*>(sat->GetLocTable().GetHead())->m_strLocationCode, "20305");
    EXPECT_TRUE(sat->GetWorkList().IsEmpty());
    // Deleting the loads leaves the table rows in place. They are deleted separately, otherwise
    // the count of 2 expected after the sheet's read would be 3.
    sat->DeleteStoredLoads();
    while (!sat->GetLocTable().IsEmpty()) delete sat->GetLocTable().RemoveHead();

    // Named in the sheet's data-file row: read once between resets, the table beside it.
    WriteFile("load.txt", "20305,AB\n");
    WriteFile("LocTableData.dat", "20305,AB\n10101,CD\n");
    ASSERT_EQ(sat->EditProperties(), 1);
    CGeneralDialog* sheet = sat->GetPropertySheet();
    // Only the load file is named; the crane finds LocTableData.dat in the same directory.
    sheet->m_generalPage.m_strDataFile = dir.file("load.txt").c_str();
    ASSERT_EQ(sheet->OnApplyButton(), 1);
    ASSERT_EQ(sat->GetLocTable().GetCount(), 2);
    auto* row = static_cast<CLocTable*>(sat->GetLocTable().GetHead());
    EXPECT_EQ(row->m_strLocationCode, "20305");
    EXPECT_EQ(row->m_strData, "AB");
    std::vector<CMessage*> work = Work();
    ASSERT_EQ(work.size(), 1u);
    EXPECT_EQ(work[0]->GetInt("m_nMessageType"), 7);
    // Puts the cell back into the file's form: 2 x 10000 + 3 x 100 + 5 = 20305. Only the first of
    // the two rows has become a job.
    EXPECT_EQ(work[0]->GetInt("m_nCraneBankDestination") * 10000 + work[0]->GetInt("m_nCraneBayDestination") * 100 +
                  work[0]->GetInt("m_nCraneLevelDestination"),
              20305);
    EXPECT_NE(sat->FindStoredLoadAt(2, 3, 5), nullptr);
    ASSERT_EQ(sheet->OnApplyButton(), 1);
    EXPECT_EQ(sat->GetLocTable().GetCount(), 2);  // not read again before a reset
    EXPECT_EQ(sat->GetWorkList().GetCount(), 1);
    sat->DestroyProperties();

    // After a reset a read appends its rows and queues the first row again.
    sat->Reset();
    sat->DeleteStoredLoads();
    sat->ReadLoadFile(CString(dir.file("load.txt").c_str()));
    // Reset allows another read but keeps the rows: 2 old and 2 new. The work list holds one job
    // again, so the earlier one is gone.
    EXPECT_EQ(sat->GetLocTable().GetCount(), 4);
    ASSERT_EQ(sat->GetWorkList().GetCount(), 1);
    EXPECT_EQ(Work()[0]->GetInt("m_nCraneBayDestination"), 3);
}

TEST_F(SatFCraneTest, TheRecordRoundTripsAndAVersionOneRecordTurnsItsLanes) {
    BuildLanes();
    sat->SetAutoDeletePallet(1);
    CGLPallet* p = Pallet("P1", "X", 1, 2, 1);
    ASSERT_EQ(sat->AddPalletToRack1(p), 1);
    const std::vector<uint8_t> saved = doc.SaveToBytes();
    CKorvexDoc copy;
    ASSERT_TRUE(copy.LoadFromBytes(saved)) << copy.GetLoadError().c_str();
    auto* loaded = DynamicDownCast<CGLSatFCrane>(copy.FindElementByName("SATF_00001"));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetAutoDeletePallet(), 1);
    EXPECT_EQ(loaded->GetFlowRackLevelCount(), 2);
    auto* lane = DynamicDownCast<CGLShootConveyer>(loaded->FindStoredLoadAt(1, 2, 1));
    ASSERT_NE(lane, nullptr);
    EXPECT_EQ(lane->GetChildList()->GetCount(), 1);
    // Reopened, the lane still tells its crane when it empties.
    EXPECT_EQ(lane->GetParent(), loaded);
    // Saving the loaded copy must give the same bytes, which also covers fields that have no check
    // of their own here.
    EXPECT_EQ(copy.SaveToBytes(), saved);

    // A version-1 record: the same fields with version 1 in place of 2.
    CArchive tail;
    // Repeats the crane's settings in record order, with the version first; the values must match
    // BuildLanes and the auto-delete switch set above, or the search finds nothing. Overwriting
    // the first byte is enough, as it is the low byte of the version.
    tail << int32_t(2) << int32_t(1) << 2.0f << 3.0f << int32_t(2) << 5.0f << 0.5f << int32_t(10) << int32_t(1);
    const std::vector<uint8_t>& pattern = tail.GetBuffer();
    std::vector<uint8_t> old = saved;
    auto at = std::search(old.begin(), old.end(), pattern.begin(), pattern.end());
    ASSERT_NE(at, old.end());
    *at = 1;
    CGLShootConveyer* before = DynamicDownCast<CGLShootConveyer>(sat->FindStoredLoadAt(2, 3, 2));
    ASSERT_NE(before, nullptr);
    CKorvexDoc converted;
    ASSERT_TRUE(converted.LoadFromBytes(old)) << converted.GetLoadError().c_str();
    auto* crane1 = DynamicDownCast<CGLSatFCrane>(converted.FindElementByName("SATF_00001"));
    ASSERT_NE(crane1, nullptr);
    auto* after = DynamicDownCast<CGLShootConveyer>(crane1->FindStoredLoadAt(2, 3, 2));
    ASSERT_NE(after, nullptr);
    // The positions in the bytes are unchanged, so the loader alone causes the difference: it
    // turns the lane by -90 degrees, moves the old Y to X and the old X to Z, and sets Y to 0.
    EXPECT_NEAR(after->GetYRotation(), before->GetYRotation() - 90.0f, 1e-4);
    EXPECT_FLOAT_EQ(after->GetX(), before->GetY());
    EXPECT_FLOAT_EQ(after->GetY(), 0.0f);
    EXPECT_FLOAT_EQ(after->GetZ(), before->GetX());
    copy.OnCloseDocument();
    converted.OnCloseDocument();
}

TEST_F(SatFCraneTest, AWorkerTakesProductsFromTheLanesPalletsAndAutoDeleteClearsTheEmptiedOne) {
    BuildLanes();
    // Needed for the check on P1 below: this switch is what lets the emptied pallet be removed.
    sat->SetAutoDeletePallet(1);
    auto* record = new CProductMaster;
    record->SetUnitDimensions(1, 0.4f, 0.3f, 0.2f);
    ASSERT_TRUE(doc.GetProductMasterDB()->AddProductMaster("P", record));
    // Makes a carton that lies nowhere yet; AcceptLoad then puts it on a pallet. The quantity is
    // the number of pieces that TakeProducts can draw from.
    auto carton = [&](int quantity) {
        auto* c = static_cast<CGLBoxOfCarton*>(doc.CreateBoxOfCarton());
        c->SetDimensions(0.2f, 0.2f, 0.2f);
        c->SetProductCode("P");
        c->SetQuantity(quantity);
        return c;
    };
    CGLPallet* head = Pallet("P1", "X", 1, 2, 1);
    CGLPallet* next = Pallet("P2", "X", 1, 2, 1);
    for (CGLPallet* p : {head, next}) p->SetDimensions(1.0f, 1.0f, 1.0f);
    ASSERT_TRUE(head->AcceptLoad(carton(3)));
    ASSERT_TRUE(next->AcceptLoad(carton(4)));
    // The order decides who is emptied first: the pallet stored first is the head of the lane.
    ASSERT_EQ(sat->AddPalletToRack1(head), 1);
    ASSERT_EQ(sat->AddPalletToRack1(next), 1);
    CGLShootConveyer* lane = Lane("FLOWRACK-01-02-01");
    ASSERT_EQ(lane->GetChildList()->GetCount(), 2);

    int total = 0;
    // Five pieces are more than the head holds, so the call takes its 3 and then 2 of the 4 on the
    // next pallet, leaving 2 there. They come back as one carton.
    auto* taken = DynamicDownCast<CGLBoxOfCarton>(lane->TakeProducts("P", "", 0, 5, total));
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(total, 5);
    EXPECT_EQ(taken->GetItemCount(), 5);
    EXPECT_EQ(next->SumChildProducts("P", ""), 2);
    // The emptied head left the lane and the document; the other stays.
    EXPECT_EQ(doc.FindElementByName("P1"), nullptr);
    ASSERT_EQ(lane->GetChildList()->GetCount(), 1);
    EXPECT_EQ(lane->GetChildList()->GetHead(), next);
    EXPECT_EQ(lane->TakeProducts("Q", "", 0, 5, total), nullptr);
    // The total is written even when nothing is found; otherwise the 5 of the call before would
    // remain.
    EXPECT_EQ(total, 0);
}

TEST_F(SatFCraneTest, AModelWithLanesDrawsAndRunsInTheHeadlessHost) {
    BuildLanes();
    CGLPallet* onLane = Pallet("P1", "bar-01-02-01", 1, 2, 1);
    ASSERT_EQ(sat->AddPalletToRack1(onLane), 1);
    CGLPallet* stored = Pallet("P2", "bar-01-02-01", 2, 3, 5);
    ASSERT_EQ(sat->AddPalletToRack2(stored), 1);
    // Drawing needs an OpenGL context; where there is none, only this part is left out.
    if (GlTestContext::Get()) {
        GlTestContext::Get()->Reset();
        sat->Draw(nullptr, 0, 1);
    }
    const std::string path = dir.file("satf.emu");
    ASSERT_TRUE(fw::WriteFileBytes(path, doc.SaveToBytes()));
    // Starts at a failure value, so the 0 expected below has to come from the program's run.
    int status = -1;
    const std::string out = RunHostProgram(dir, path + " --step 0.0625 --seconds 60 --seed 1", status);
    EXPECT_EQ(status, 0) << out;
}
