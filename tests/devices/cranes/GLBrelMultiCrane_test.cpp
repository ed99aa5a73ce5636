// The double-fork crane: its defaults and record, its sheet and what applying it does to the rack
// and the cell marks, its location-edit boxes, the stored-pallet lookups, pair checks and the
// relocation check, its stored defaults, parameter list and context menus.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "CraneTestSupport.h"
#include "common/DocTestSupport.h"
#include "common/FileBytes.h"
#include "common/FixedCameraView.h"
#include "common/GlTestContext.h"
#include "common/ParameterNames.h"
#include "common/ScratchDir.h"
#include "common/SettingsFile.h"
#include "core/ElementContextMenus.h"
#include "core/Message.h"
#include "core/ParameterList.h"
#include "core/ProfileDefaults.h"
#include "core/Timer.h"
#include "core/doc/AddDeviceTable.h"
#include "core/doc/KorvexDoc.h"
#include "devices/cranes/GLBrelEditLocationBox.h"
#include "devices/cranes/GLBrelMultiCrane.h"
#include "fw/Archive.h"
#include "fw/ProfileFile.h"
#include "fw/ui/CommandTable.h"
#include "fw/ui/ContextMenuHost.h"
#include "fw/ui/HeadlessUiHost.h"
#include "propsheet/DialogPage4Sub.h"
#include "propsheet/GeneralDialog.h"

namespace {

using Cell = CGLBrelMultiCrane::Cell;

// A double-fork crane in a document, made with its built-in defaults.
class BrelCraneTest : public ::testing::Test {
protected:
    // The key is held before the crane is constructed, because the constructor reads stored
    // defaults unless Control is down. Setting it later would let the settings file change the
    // values these tests compare against. Setting the unit codes also makes lengths typed in the
    // sheet count as millimetres.
    BrelCraneTest() {
        doc.SetUnitCodes(0, 0, 0);  // mm, s, m/min
        ui.SetKeyHeld(UiKey::Control, true);
        crane = new CGLBrelMultiCrane;
        crane->SetDeviceNameEx("MULTI_CRANE_00001", FALSE);
        crane->SetDocument(&doc);
        doc.AddElement(crane, TRUE);
        doc.AddDocumentCommands(commands);
    }
    // The sheet is destroyed here while the document and the UI host still exist, since members
    // are destroyed only after this body has run.
    ~BrelCraneTest() override { crane->DestroyProperties(); }
    // The three setters are followed by one UpdateRackLayout, which fits the banks and cells to
    // the new numbers. Tests call this before they store pallets or set marks, so that banks 3 and
    // 4 exist by then.
    void Layout(int doubleRack, int bays, int levels) {
        crane->SetDoubleRack(doubleRack);
        crane->SetBayCount(bays);
        crane->SetLevelCount(levels);
        crane->UpdateRackLayout();
    }
    // Each bank has its own add method, and any bank other than 1 to 3 goes to rack 4. A failed
    // store is reported under the pallet's name but does not stop the test, so the returned pallet
    // may then be in the document without being in the rack.
    CGLPallet* StoreOn(const char* name, int bank, int bay, int level) {
        CGLPallet* p = AddPalletToDocument(doc, name, bank, bay, level);
        const int stored = bank == 1   ? crane->AddPalletToRack1(p)
                           : bank == 2 ? crane->AddPalletToRack2(p)
                           : bank == 3 ? crane->AddPalletToRack3(p)
                                       : crane->AddPalletToRack4(p);
        EXPECT_EQ(stored, 1) << name;
        return p;
    }
    CGeneralDialog* OpenSheet() {
        EXPECT_EQ(crane->EditProperties(), 1);
        return crane->GetPropertySheet();
    }
    // The page is looked up through the crane on each call, so it belongs to the sheet that is
    // open now, even after a test has closed one sheet and opened another.
    CDialogPage4Sub* ControlPage() { return FindSheetPage<CDialogPage4Sub>(crane->GetPropertySheet()); }
    int Apply() { return crane->GetPropertySheet()->OnApplyButton(); }
    // Finds a box only while the boxes are shown, as hiding them empties the marker list;
    // otherwise the result is null. The static_cast relies on the list holding nothing but boxes
    // of this class, which the location box test checks with a dynamic cast.
    CGLBrelEditLocationBox* BoxAt(int bank, int bay, int level) {
        for (CObject* o : crane->GetLocationMarkers()) {
            auto* box = static_cast<CGLBrelEditLocationBox*>(o);
            if (box->GetBank() == bank && box->GetBay() == bay && box->GetLevel() == level) return box;
        }
        return nullptr;
    }
    // The status is a set of bits: 0x01 disabled, 0x02 reserved for storing, 0x04 reserved for
    // retrieval, 0x08 exchange shelf. They combine, so 0x09 is a disabled exchange shelf and 0x0C
    // a shelf with a retrieval reserved on it.
    int Status(int bank, int bay, int level) { return crane->GetCellStatus(bank, bay, level); }

    // The declaration order matters. The scope takes a reference to ui and so must follow it, and
    // the document comes later still, so it is destroyed while the host is in place.
    ScratchDir dir;
    CHeadlessUiHost ui;
    ScopedUiHost scope{ui};
    CKorvexDoc doc;
    CCommandTable commands;
    CGLBrelMultiCrane* crane = nullptr;
};

// The cast fixes each value at four bytes, whatever the size of int, so the expected bytes do not
// depend on the platform.
void Ints(CArchive& ar, std::initializer_list<int> values) {
    for (int v : values) ar << int32_t(v);
}
void Floats(CArchive& ar, std::initializer_list<float> values) {
    for (float v : values) ar << v;
}
// A null object pointer is written as a 16-bit zero tag with nothing after it.
void Null(CArchive& ar) { ar << uint16_t(0); }

// The crane's record as the layout table gives it: the crane record of `model`, the version, the
// two-arm members, the three options, (version 2) fork side and shelf check, an empty action list.
std::vector<uint8_t> BrelRecord(CGLBrelMultiCrane& model, int version) {
    CArchive ar;
    // The qualified call bypasses the override and writes only the base part. That part is taken
    // from the model, while the rest is spelled out by hand, so the comparison tests the layout of
    // the derived part alone.
    model.CGLCrane::Serialize(ar);
    Ints(ar, {version});
    // 3, 5, 1, 7 and 4 are what GiveRecordValues sets. The two functions must be changed together,
    // and the order here is the order in the file.
    Ints(ar, {3, 5, 1, 7, 0, 4});  // bank, cycle mode, next action, action, motion started, bank 2
    Null(ar);                      // fork 2's I/O section
    Ints(ar, {6, 1});              // fork 2's phase, double rack
    ar.WriteCount(0), ar.WriteCount(0);
    Null(ar);                                        // fork 2's pallet
    Ints(ar, {0, 1});                                // int, platform count
    // 0.5, 0.04, 3 and 45 come from GiveRecordValues. The zeros and 10.0 are not set there, so
    // they are what a newly made crane already holds.
    Floats(ar, {0.5f}), Ints(ar, {0, 0}), Floats(ar, {0.04f, 10.0f}), Ints(ar, {3}), Floats(ar, {45.0f});
    // The timer is written as an object of its own, and its limit equals the cycle wait time of 45
    // written just before it.
    CTimer pairing;
    pairing.SetLimit(45.0f);
    pairing.Serialize(ar);
    for (int i = 0; i < 5; ++i) ar.WriteCount(0);
    Ints(ar, {1});          // retrieval priority
    Ints(ar, {1, 2, 1});    // double fork, priority mode, restricted movement
    // These two values exist only from version 2 on. Leaving them out gives a version 1 record, in
    // which the empty action list follows the options directly.
    if (version > 1) Ints(ar, {0, 2});
    ar.WriteCount(0);
    return ar.GetBuffer();
}

// The last two options are set away from their defaults, 0 instead of 1 and 2 instead of 0. A
// reader that skipped them, or took them from the wrong place, would therefore show up.
void GiveRecordValues(CGLBrelMultiCrane& c) {
    c.SetDoubleRack(1);
    c.SetBayCount(4);
    c.SetLevelCount(3);
    c.UpdateRackLayout();
    c.SetTransferBank(3), c.SetRelocationState(5), c.SetActionDone(1), c.SetCurrentAction(7);
    c.SetTransferBank2(4), c.SetJobState2(6);
    c.SetSecondArmPosition(0.5f), c.SetSecondForkMotion(0.04f), c.SetArmState2(3), c.SetCycleWaitTime(45.0f);
    c.SetPriorityOut(1);
    c.SetDoubleFork(1), c.SetPriorityMode(2), c.SetRestrictCraneMove(1), c.SetFork1HighBay(0), c.SetShelfCheck(2);
}

}  // namespace

// ---- Defaults and record --------------------------------------------------------------------------

TEST_F(BrelCraneTest, ANewCraneHasItsDefaults) {
    EXPECT_EQ(crane->GetBrelVersion(), 2);
    EXPECT_EQ(crane->IsDoubleFork(), 0);
    EXPECT_EQ(crane->GetPriorityMode(), 0);
    EXPECT_EQ(crane->GetRestrictCraneMove(), 0);
    EXPECT_EQ(crane->GetFork1HighBay(), 1);
    EXPECT_EQ(crane->GetShelfCheck(), 0);
    EXPECT_EQ(crane->GetDepalletizeCount1(), -1);
    EXPECT_EQ(crane->GetDepalletizeCount2(), -1);
    EXPECT_EQ(crane->GetPlatformKind(), 1);
    // The platform length is tied to the rack cell length rather than to a fixed number, a
    // relation the sheet test sees again with the double fork.
    EXPECT_FLOAT_EQ(crane->GetCranePlatformLength(), crane->GetRackCellLength());
    EXPECT_EQ(crane->GetBankCount(), 2);
}

TEST_F(BrelCraneTest, TheRecordFollowsItsLayoutAndAVersionOneRecordKeepsTheLaterDefaults) {
    CGLBrelMultiCrane model;
    GiveRecordValues(model);
    CArchive written;
    model.Serialize(written);
    // Comparing whole buffers catches a changed order or width even where writer and reader
    // changed together and would still agree with each other.
    EXPECT_EQ(written.GetBuffer(), BrelRecord(model, 2));

    CGLBrelMultiCrane read;
    CArchive in(written.GetBuffer());
    read.Serialize(in);
    // Reaching the end shows that the reader consumed exactly what was written. A leftover byte
    // would shift whatever follows the crane in a saved document.
    EXPECT_TRUE(in.IsAtEnd());
    EXPECT_EQ(read.IsDoubleFork(), 1);
    EXPECT_EQ(read.GetPriorityMode(), 2);
    EXPECT_EQ(read.GetRestrictCraneMove(), 1);
    EXPECT_EQ(read.GetFork1HighBay(), 0);
    EXPECT_EQ(read.GetShelfCheck(), 2);
    EXPECT_EQ(read.IsDoubleRack(), 1);
    EXPECT_EQ(read.GetJobState2(), 6);
    EXPECT_FLOAT_EQ(read.GetCycleWaitTime(), 45.0f);
    // No relocation cells are marked after loading, unlike the two-arm crane.
    EXPECT_EQ(read.GetCellStatus(1, 1, 1), 0);
    // Writing the loaded crane again covers the members that have no check of their own above.
    CArchive again;
    read.Serialize(again);
    EXPECT_EQ(again.GetBuffer(), written.GetBuffer());

    CGLBrelMultiCrane old;
    // The record stops short of the last two options, so the reader has to go by the version
    // number. Fork side and shelf check stay at 1 and 0 although the model holds 0 and 2, while
    // the restricted movement comes from the part both versions share.
    CArchive oldIn(BrelRecord(model, 1));
    old.Serialize(oldIn);
    EXPECT_TRUE(oldIn.IsAtEnd());
    EXPECT_EQ(old.GetFork1HighBay(), 1);
    EXPECT_EQ(old.GetShelfCheck(), 0);
    EXPECT_EQ(old.GetRestrictCraneMove(), 1);
}

TEST_F(BrelCraneTest, ASavedModelReopensWithItsOptionsMarksAndBackRackPallets) {
    Layout(1, 3, 2);
    crane->SetDoubleFork(1);
    // Bank 3 exists only with the double rack, so reading this mark back also shows that the rack
    // was rebuilt with four banks before the marks were restored.
    crane->SetCellStatus(3, 2, 1, 0x09);
    StoreOn("P4", 4, 3, 2);
    CKorvexDoc again;
    ASSERT_TRUE(again.LoadFromBytes(doc.SaveToBytes()));
    CObList cranes;
    again.GetElementsOfClass(RUNTIME_CLASS(CGLBrelMultiCrane), cranes);
    ASSERT_EQ(cranes.GetCount(), 1);
    auto* read = static_cast<CGLBrelMultiCrane*>(cranes.GetHead());
    EXPECT_EQ(read->IsDoubleFork(), 1);
    EXPECT_EQ(read->GetBankCount(), 4);
    EXPECT_EQ(read->GetCellStatus(3, 2, 1), 0x09);
    ASSERT_NE(read->GetCellLoad(4, 3, 2), nullptr);
    EXPECT_EQ(read->GetCellLoad(4, 3, 2)->GetName(), "P4");
    again.OnCloseDocument();
}

TEST_F(BrelCraneTest, ResetClearsTheCyclesFlagsAndTheForkTargets) {
    Layout(1, 3, 2);
    CMessage job;
    // Mode 8 is a job with two cells: the plain fields fill the first target and those ending in 2
    // the second.
    job.SetInt("m_nNyuSyukoMode", 8);
    job.SetInt("m_nBank", 3), job.SetInt("m_nBay", 2), job.SetInt("m_nLevel", 1);
    job.SetInt("m_nBank2", 1), job.SetInt("m_nBay2", 3), job.SetInt("m_nLevel2", 2);
    EXPECT_TRUE(crane->LoadPairLocations(job));
    EXPECT_EQ(crane->GetTarget1(), (Cell{3, 2, 1}));
    EXPECT_EQ(crane->GetTarget2(), (Cell{1, 3, 2}));
    crane->SetAdjacentPair(1), crane->SetUseExchangeShelf(1), crane->SetEndBays(1, 1);
    EXPECT_EQ(crane->Reset(), 1);
    EXPECT_EQ(crane->GetTarget1(), Cell{});
    EXPECT_EQ(crane->GetTarget2(), Cell{});
    // The flags are only ever set to 1 in this test, so a sum of 0 shows in one check that all
    // four were cleared.
    EXPECT_EQ(crane->GetAdjacentPair() + crane->GetUseExchangeShelf() + crane->GetEndBay1() + crane->GetEndBay2(), 0);
}

// ---- Sheet ---------------------------------------------------------------------------------------

TEST_F(BrelCraneTest, ApplyingTheSheetSetsForkStyleRackAndDoubleFork) {
    // Arm mode 0 with a single bay is the starting point of the first step, which expects the
    // change to arm mode 1 to raise the bay count to 2.
    crane->SetArmMode(0);
    crane->SetBayCount(1);
    crane->UpdateRackLayout();
    CGeneralDialog* sheet = OpenSheet();
    ASSERT_NE(sheet, nullptr);
    ASSERT_NE(ControlPage(), nullptr);
    EXPECT_EQ(sheet->m_dimensionPage.m_bDimShown[5], 1);  // platform length, single fork

    // One row is what is entered in the sheet and what the crane must hold afterwards. An arm
    // height of 0 means that the arm sizes are not checked in that row.
    struct Step {
        const char* what;
        int armMode, doubleRack, doubleFork;
        int bays, banks;
        float armHeight, armDepth;
    };
    const Step steps[] = {
        // Arm sizes 0: what the sheet shows is written back, the arm mode stays.
        {"arm mode 0 -> 1 at one bay", 1, 0, 0, 2, 2, 0.01f, 0.5f},
        {"arm mode 2", 2, 0, 0, 2, 2, 0.4f, 0.1f},
        {"double rack on", 2, 1, 0, 2, 4, 0.0f, 0.0f},
        {"double rack off again", 2, 0, 0, 2, 2, 0.0f, 0.0f},
        {"double fork on", 2, 0, 1, 2, 2, 0.0f, 0.0f},
    };
    // The rows share one open sheet and one crane, so each starts from the state the row before it
    // left, and their order is part of the test.
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        sheet->m_parameterPage.m_nSelect[1] = s.armMode;
        // The first row types in 1 bay and expects 2 after applying; the later rows type in the 2
        // bays the crane then has.
        sheet->m_parameterPage.m_nParam[2] = crane->GetBayCount() < 2 ? 1 : crane->GetBayCount();
        // With millimetres as the unit, 3000 becomes 3.0 in the crane. The double fork overrides
        // it, so the last row gets the rack cell length back instead of the typed value.
        sheet->m_dimensionPage.m_fDimension[5] = 3000.0f;  // a platform length typed in
        ControlPage()->m_bDoubleDeep = s.doubleRack;
        ControlPage()->m_bTwoForks = s.doubleFork;
        // The mark is set again in each row because an apply without the double rack clears it.
        // Without this the row that turns the rack on would have nothing to keep.
        crane->SetCellStatus(1, 1, 1, 0x08);  // an exchange shelf: kept only with the double rack
        ASSERT_EQ(Apply(), 1);
        EXPECT_EQ(Status(1, 1, 1), s.doubleRack ? 0x08 : 0);
        EXPECT_EQ(crane->GetArmMode(), s.armMode);
        EXPECT_EQ(crane->GetBayCount(), s.bays);
        EXPECT_EQ(crane->GetBankCount(), s.banks);
        if (s.armHeight > 0) {
            EXPECT_FLOAT_EQ(crane->GetCraneArmHeight(), s.armHeight);
            EXPECT_FLOAT_EQ(crane->GetCraneArmDepth(), s.armDepth);
        }
        EXPECT_TRUE(crane->GetShelfScan().empty());
        EXPECT_FLOAT_EQ(crane->GetCranePlatformLength(), s.doubleFork ? crane->GetRackCellLength() : 3.0f);
    }
    // The sheet is closed and opened again because the hidden length field is checked on a sheet
    // built after the double fork was set.
    ASSERT_EQ(sheet->OnOKButton(), 1);
    sheet = OpenSheet();
    EXPECT_EQ(sheet->m_dimensionPage.m_bDimShown[5], 0);  // hidden with the double fork
    EXPECT_EQ(sheet->m_dimensionPage.m_strDimLabel[6], "升降台的高度");
}

TEST_F(BrelCraneTest, CellMarksSurviveARackChangeWhereTheirCellStillExists) {
    Layout(1, 3, 2);
    // 0x09 holds only marks, disabled and exchange shelf, so all of it must survive the apply. The
    // reservation below must be gone although its cell still exists.
    crane->SetCellStatus(3, 3, 2, 0x09);
    crane->SetCellStatus(2, 1, 1, 0x02);  // a reservation is no mark
    CGeneralDialog* sheet = OpenSheet();
    // Parameter 2 of this page is the bay count.
    sheet->m_parameterPage.m_nParam[2] = 5;
    ASSERT_EQ(Apply(), 1);
    ASSERT_EQ(crane->GetBayCount(), 5);
    EXPECT_EQ(Status(3, 3, 2), 0x09);
    EXPECT_EQ(Status(2, 1, 1), 0);
    // Both cells lie in bay 5, which exists only while the rack has 5 bays. Shrinking to 3 drops
    // their marks, and growing back to 5 must not bring them back, while the mark in bay 3 lives
    // through both changes.
    crane->SetCellStatus(4, 5, 1, 0x08);
    crane->SetCellStatus(1, 5, 2, 0x01);
    sheet->m_parameterPage.m_nParam[2] = 3;
    ASSERT_EQ(Apply(), 1);
    sheet->m_parameterPage.m_nParam[2] = 5;
    ASSERT_EQ(Apply(), 1);
    EXPECT_EQ(Status(3, 3, 2), 0x09);
    EXPECT_EQ(Status(4, 5, 1), 0);
    EXPECT_EQ(Status(1, 5, 2), 0);
}

TEST_F(BrelCraneTest, TheControlPageDrivenHeadlessSetsPriorityAndDoubleRack) {
    CGeneralDialog* sheet = OpenSheet();
    CDialogPage4Sub* page = ControlPage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetCaption(), "控制2");
    // The page is made active before the clicks, as a user would reach it. The clicks change only
    // the page; the crane is checked after OK has passed the values on.
    ASSERT_TRUE(sheet->SetActivePage(sheet->GetPageIndex(page)));
    ASSERT_TRUE(page->UserClick(CDialogPage4Sub::IDC_PRIORITY_STORE));  // "入库"
    ASSERT_TRUE(page->UserClick(CDialogPage4Sub::IDC_DOUBLE_DEEP));     // "两排货位"
    ASSERT_EQ(sheet->OnOKButton(), 1);
    EXPECT_EQ(crane->GetPriorityMode(), 1);
    EXPECT_EQ(crane->IsDoubleRack(), 1);
    EXPECT_EQ(crane->GetBankCount(), 4);
}

// ---- Location-edit boxes --------------------------------------------------------------------------

TEST_F(BrelCraneTest, LocationBoxesShowAndSetTheMarksOfTheirCellsAndPartners) {
    Layout(1, 3, 2);
    crane->SetCellStatus(1, 1, 1, 0x02);  // a storing job's cell
    crane->SetCellStatus(2, 3, 2, 0x01);
    // The command acts on the selected element, so the crane is selected before it is executed.
    doc.SelectElement(crane);
    ASSERT_TRUE(commands.Execute(CGLCrane::ID_TOGGLE_LOCATION_EDITING));
    // 4 banks times 3 bays times 2 levels give 24 boxes, one for each cell.
    ASSERT_EQ(crane->GetLocationMarkers().GetCount(), 24);
    for (CObject* o : crane->GetLocationMarkers()) {
        auto* box = DynamicDownCast<CGLBrelEditLocationBox>(o);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->GetName().Left(5), "EDIT_");
        EXPECT_TRUE(box->IsLocked());
        // Length and width change places between box and cell: the box's length is the cell's
        // width and its width the cell's length. The height is asked for by level, since levels
        // need not be equally high.
        EXPECT_FLOAT_EQ(box->GetLength(), crane->GetRackCellWidth());
        EXPECT_FLOAT_EQ(box->GetHeight(), crane->GetLevelClearHeight(box->GetLevel()));
        EXPECT_FLOAT_EQ(box->GetWidth(), crane->GetRackCellLength());
    }
    EXPECT_EQ(Status(1, 1, 1), 0x02);  // kept
    EXPECT_EQ(BoxAt(2, 3, 2)->GetLocationState(), 0x01);

    CGLBrelEditLocationBox* box = BoxAt(1, 2, 1);
    ASSERT_NE(box, nullptr);
    // The crane is deselected first, so that the commands below reach the box alone.
    doc.ClearSelection();
    doc.SelectElement(box);
    // Set after the box was made. The 0x04 bit must come through all the commands below, which
    // shows that they change the crane's present status and do not write back a state remembered
    // by the box.
    crane->SetCellStatus(1, 2, 1, 0x04);  // a retrieval's reservation
    // The partner is the cell of the same bay and level in the other rack on that side, here bank
    // 3 for bank 1. A partnerBefore of -1 leaves the partner as the previous row left it.
    struct Case {
        const char* what;
        UINT command;
        int partnerBefore;
        int cell, partner;
    };
    const Case cases[] = {
        {"exchange shelf marks the partner", CGLBrelMultiCrane::ID_LOCATION_EXCHANGE_SHELF, 0, 0x0C, 0x08},
        {"valid releases a plain shelf partner", CGLBrelMultiCrane::ID_LOCATION_VALID, -1, 0x04, 0x00},
        {"valid keeps a disabled shelf partner", CGLBrelMultiCrane::ID_LOCATION_VALID, 0x09, 0x04, 0x09},
        {"invalid clears the shelf mark, partner untouched", CGLBrelMultiCrane::ID_LOCATION_INVALID, 0x08, 0x05, 0x08},
    };
    // The rows run on the same cell. The first turns 0x04 into 0x0C and gives the partner 0x08;
    // the second takes both shelf bits away again. In the third the partner starts as 0x09 and
    // keeps it, because it is disabled as well.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.partnerBefore >= 0) crane->SetCellStatus(3, 2, 1, c.partnerBefore);
        ASSERT_TRUE(commands.Execute(c.command));
        EXPECT_EQ(Status(1, 2, 1), c.cell);
        EXPECT_EQ(Status(3, 2, 1), c.partner);
    }

    // Without the double rack no partner changes.
    crane->SetDoubleRack(0);
    // Only the double rack flag was switched off. The layout is not rebuilt, so bank 3 can still
    // be set and read here to show that the command leaves it alone.
    crane->SetCellStatus(3, 2, 1, 0);
    ASSERT_TRUE(commands.Execute(CGLBrelMultiCrane::ID_LOCATION_EXCHANGE_SHELF));
    EXPECT_EQ(Status(1, 2, 1), 0x0C);
    EXPECT_EQ(Status(3, 2, 1), 0);
    crane->SetDoubleRack(1);

    // The shelf list is rebuilt with the boxes, highest cell index first.
    crane->SetCellStatus(4, 1, 1, 0x08);
    crane->SetCellStatus(2, 1, 1, 0x08);
    // Hiding the boxes also rebuilds the shelf list from the marks. The third shelf expected
    // below, bank 1 bay 2, is the one the last command marked.
    crane->ShowLocationMarkers(0);
    EXPECT_EQ(crane->GetLocationMarkers().GetCount(), 0);
    const std::vector<Cell> shelves = {{4, 1, 1}, {2, 1, 1}, {1, 2, 1}};
    EXPECT_EQ(crane->GetExchangeShelves(), shelves);

    // The box's pop-up.
    crane->ShowLocationMarkers(1);
    CHeadlessContextMenuHost menus;
    // The host is shared by the whole process, so the previous one is put back before the local
    // one goes out of scope.
    ContextMenuHost* previous = SetContextMenuHost(&menus);
    menus.AnswerPopupMenu(CGLBrelMultiCrane::ID_LOCATION_VALID);
    BoxAt(4, 1, 1)->GetContextMenu(nullptr, 0, 0);
    SetContextMenuHost(previous);
    ASSERT_EQ(menus.PopupMenus().size(), 1u);
    EXPECT_EQ(menus.PopupMenus()[0].ids, (std::vector<UINT>{32777, 33732, 33733, 33734}));
    EXPECT_EQ(menus.PopupMenus()[0].texts.back(), "替换货架");
}

TEST_F(BrelCraneTest, ABoxIsDrawnInTheColourOfItsMark) {
    // Drawing needs a GL context, so the test is skipped where none can be made. The macro returns
    // from the test body.
    if (!GlTestContext::Get()) GTEST_SKIP() << "no X display for GL";
    Layout(1, 2, 1);
    // The marks are set before the boxes are shown, so the boxes start out with these states.
    crane->SetCellStatus(1, 1, 1, 0x08);
    crane->SetCellStatus(1, 2, 1, 0x09);
    crane->ShowLocationMarkers(1);
    FixedCameraView view;
    // A plain exchange shelf is green. With the disabled bit added, 0x09, the box is dark red, so
    // the disabled colour wins over that of the shelf.
    const struct {
        int bay;
        std::array<float, 3> colour;
    } cases[] = {{1, {0.2f, 0.8f, 0.2f}}, {2, {0.4f, 0.1f, 0.1f}}};
    for (const auto& c : cases) {
        GlTestContext::Get()->Reset();
        BoxAt(1, c.bay, 1)->Draw(&view, 1, 1);
        float current[4] = {};
        // The current colour is the last one Draw set. The reset before each box keeps the colour
        // of the box before it from being read by mistake.
        glGetFloatv(GL_CURRENT_COLOR, current);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(current[i], c.colour[size_t(i)], 1e-6) << c.bay;
    }
    GlTestContext::Get()->Reset();
}

TEST_F(BrelCraneTest, WithTheDoubleForkThePlatformIsTwoPlatformLengthsLong) {
    if (!GlTestContext::Get()) GTEST_SKIP() << "no X display for GL";
    // Without arms, nothing but the platform adds to the depth range measured below.
    crane->SetArmMode(0);  // the platform alone
    FixedCameraView view;
    for (int doubleFork : {0, 1}) {
        crane->SetDoubleFork(doubleFork);
        GlTestContext::Get()->Reset();
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // The view volume is 20 deep and window depth runs from 0 to 1, so a difference in depth
        // times 20 is a length in model units. A platform of 1.1 covers 0.055 of the range, two of
        // them 0.11.
        glOrtho(-10, 10, -10, 10, -10, 10);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        // The start values are the opposite ends of the depth range, so the first vertex replaces
        // both.
        float nearest = 1.0f, farthest = 0.0f;
        for (const FeedbackPrimitive& p : CaptureFeedback([&] { crane->DrawCranePlatform(&view, 1, 1, 1, 0); }))
            for (const auto& v : p.vertices) nearest = std::min(nearest, v[2]), farthest = std::max(farthest, v[2]);
        EXPECT_NEAR((farthest - nearest) * 20.0f, (doubleFork ? 2 : 1) * crane->GetCranePlatformLength(), 1e-3)
            << doubleFork;
    }
    GlTestContext::Get()->Reset();
}

// ---- Lookups, pair checks, relocation check -------------------------------------------------------

TEST_F(BrelCraneTest, LookupsAndPairChecks) {
    Layout(1, 10, 2);
    // With banks numbered from 5, bank 4 is reported as 4 + 5 - 1 = 8. FindLoadLocation, which
    // searches by barcode, applies this shift; the lookup by name further down returns the crane's
    // own bank 4.
    crane->SetBankStartNumber(5);
    crane->SetJobArea("WH1");
    CGLPallet* back = StoreOn("P4", 4, 3, 2);
    back->SetBarcode("B4");
    StoreOn("P1", 1, 2, 1);

    CString area = "x";
    // The values are filled in beforehand so that an output the call leaves alone can be told from
    // one it sets.
    int bank = 9, bay = 9, level = 9;
    EXPECT_TRUE(crane->FindLoadLocation("B4", area, bank, bay, level));
    EXPECT_EQ(area, "WH1");
    EXPECT_EQ((Cell{bank, bay, level}), (Cell{8, 3, 2}));
    // A miss clears the area and all three numbers, so no result of an earlier search remains.
    EXPECT_FALSE(crane->FindLoadLocation("B?", area, bank, bay, level));
    EXPECT_EQ(area, "");
    EXPECT_EQ((Cell{bank, bay, level}), Cell{});
    EXPECT_EQ(crane->FindStoredLoadAt(4, 3, 2), back);

    // On a miss this lookup leaves its outputs as they were, unlike the one by barcode. Callers
    // must set them beforehand to recognise a miss.
    bank = bay = level = 7;
    crane->FindStoredLoadLocation("NOBODY", bank, bay, level);
    EXPECT_EQ((Cell{bank, bay, level}), (Cell{7, 7, 7}));
    crane->FindStoredLoadLocation("P4", bank, bay, level);
    EXPECT_EQ((Cell{bank, bay, level}), (Cell{4, 3, 2}));

    // The first cell is bay 4, level 1. Banks 3 and 4 lie behind 1 and 2, so the back cell has to
    // be filled first: 3 then 1 is valid, 1 then 3 is not. The same cell twice is refused, and on
    // another level the order does not matter.
    const struct {
        int bank1, bank2, level2;
        bool valid;
    } pairs[] = {{1, 3, 1, false}, {3, 1, 1, true}, {2, 2, 1, false}, {2, 4, 1, false}, {4, 2, 1, true}, {1, 3, 2, true}};
    for (const auto& p : pairs) {
        CMessage job;
        job.SetInt("m_nNyuSyukoMode", 8);
        job.SetInt("m_nBank", p.bank1), job.SetInt("m_nBay", 4), job.SetInt("m_nLevel", 1);
        job.SetInt("m_nBank2", p.bank2), job.SetInt("m_nBay2", 4), job.SetInt("m_nLevel2", p.level2);
        EXPECT_EQ(crane->IsStoringPairValid(job), p.valid) << p.bank1 << p.bank2 << p.level2;
    }

    // 10 bays of 1.1: half the rack is 5.5.
    const struct {
        float z;
        int high;
    } sides[] = {{-5.5f, 0}, {-5.6f, 1}, {0.0f, 0}};
    for (const auto& s : sides) {
        CMessage cycle;
        cycle.SetFloat("ZDisplacement", s.z);
        // The option is first set to the opposite of the expected value, so a call that changes
        // nothing fails the check.
        crane->SetFork1HighBay(1 - s.high);
        crane->SetForkSideFromJob(cycle);
        EXPECT_EQ(crane->GetFork1HighBay(), s.high) << s.z;
    }

    // A job on an exchange shelf leaves no reservation on it; elsewhere nothing changes.
    crane->SetCellStatus(2, 5, 1, 0x0A);
    crane->SetCellStatus(2, 6, 1, 0x02);
    crane->ShowLocationMarkers(0);  // the shelf list from the marks
    // This takes the shelf bit away after the list was built. The 0x08 expected below therefore
    // comes from the shelf list and not from the bits the cell still has; bay 6 is not in the list
    // and keeps its 0x02.
    crane->SetCellStatus(2, 5, 1, 0x02);
    for (int bay : {5, 6}) {
        CMessage storing;
        storing.SetInt("m_nMessageType", 2);
        storing.SetInt("m_nBank", 2), storing.SetInt("m_nBay", bay), storing.SetInt("m_nLevel", 1);
        crane->ReleaseExchangeShelfReservation(storing);
    }
    EXPECT_EQ(Status(2, 5, 1), 0x08);
    EXPECT_EQ(Status(2, 6, 1), 0x02);
    CMessage retrieval;
    // A retrieval, type 6, names its cell in the crane destination fields, while the storing job
    // above uses the plain bank, bay and level fields.
    retrieval.SetInt("m_nMessageType", 6);
    retrieval.SetInt("m_nCraneBankDestination", 2), retrieval.SetInt("m_nCraneBayDestination", 5);
    retrieval.SetInt("m_nCraneLevelDestination", 1);
    crane->SetCellStatus(2, 5, 1, 0x04);
    crane->ReleaseExchangeShelfReservation(retrieval);
    EXPECT_EQ(Status(2, 5, 1), 0x08);
}

namespace {
// Builds a retrieval with one cell. MarkRelocations writes its escape flag into the message, so a
// test that reads the flag must keep the returned pointer for that long.
std::unique_ptr<CMessage> SingleRetrieval(int bank, int bay, int level) {
    auto job = std::make_unique<CMessage>();
    job->SetInt("m_nMessageType", 6);
    job->SetInt("m_nNyuSyukoMode", 3);
    job->SetInt("m_nCraneBankDestination", bank), job->SetInt("m_nCraneBayDestination", bay);
    job->SetInt("m_nCraneLevelDestination", level);
    return job;
}
}  // namespace

TEST_F(BrelCraneTest, ARetrievalBehindAnOccupiedFrontCellUsesTheHighestEmptyCellWithoutAShelf) {
    Layout(1, 3, 2);
    // Bank 3 is the back rack behind bank 1, so FRONT, in the same bay and level, stands in the
    // way of BACK.
    StoreOn("BACK", 3, 2, 1);
    StoreOn("FRONT", 1, 2, 1);
    const auto owned = SingleRetrieval(3, 2, 1);
    CMessage& job = *owned;
    // Set to 1 first, so that the 0 expected below shows that the search cleared it after finding
    // no shelf.
    crane->SetUseExchangeShelf(1);
    EXPECT_EQ(crane->MarkRelocations(job), 1);
    // No cell is marked as a shelf, so the search falls back to empty cells and takes the last
    // one: bank 4 of 4, bay 3 of 3, level 2 of 2. The shelf check value of 2 records this, where
    // the shelf test below gets 1.
    EXPECT_EQ(crane->GetExchangeShelf1(), (Cell{4, 3, 2}));
    EXPECT_TRUE(job.GetBool("m_bEscape"));
    EXPECT_EQ(Status(3, 2, 1), 0x04);
    EXPECT_EQ(crane->GetRelocateJob1(), 1);
    EXPECT_EQ(crane->GetUseExchangeShelf(), 0);
    EXPECT_EQ(crane->GetShelfCheck(), 2);

    // A front cell, or a back cell with nothing before it, needs no move.
    for (const Cell& c : {Cell{1, 2, 1}, Cell{3, 1, 1}}) {
        // A new job is made for each cell, so the escape flag cannot be left over from the one
        // before.
        const auto plain = SingleRetrieval(c.bank, c.bay, c.level);
        EXPECT_EQ(crane->MarkRelocations(*plain), 1);
        EXPECT_FALSE(plain->GetBool("m_bEscape"));
    }
    // Cells count from 1, so bay 0 is no cell and the job is refused.
    EXPECT_EQ(crane->MarkRelocations(*SingleRetrieval(3, 0, 1)), 0);
}

TEST_F(BrelCraneTest, ARetrievalBehindAnOccupiedFrontCellIsRefusedWhenEveryCellIsFull) {
    Layout(1, 3, 2);
    int n = 0;
    // All 4 x 3 x 2 = 24 cells are filled, each pallet under its own name from P1 to P24, so there
    // is neither a shelf nor an empty cell to move FRONT to.
    for (int bank = 1; bank <= 4; ++bank)
        for (int bay = 1; bay <= 3; ++bay)
            for (int level = 1; level <= 2; ++level) StoreOn(("P" + std::to_string(++n)).c_str(), bank, bay, level);
    const auto owned = SingleRetrieval(3, 2, 1);
    CMessage& job = *owned;
    EXPECT_EQ(crane->MarkRelocations(job), 0);
    EXPECT_FALSE(job.GetBool("m_bEscape"));
}

TEST_F(BrelCraneTest, TheNearestExchangeShelfIsReservedForFork1AndReleasedByFork2) {
    Layout(1, 5, 2);
    StoreOn("FRONT", 1, 2, 1);
    StoreOn("BACK", 3, 2, 1);
    // Two shelves one bay either side: the higher cell index wins.
    crane->SetCellStatus(1, 1, 1, 0x08);
    crane->SetCellStatus(1, 3, 1, 0x08);
    const auto owned = SingleRetrieval(3, 2, 1);
    CMessage& job = *owned;
    crane->SetDoubleFork(1);  // the shelf search alone
    EXPECT_EQ(crane->MarkRelocations(job), 1);
    EXPECT_EQ(crane->GetShelfCheck(), 1);
    // The shelf chosen is bank 1, bay 3, but the pallet goes to bank 3 behind it. Filling the
    // front cell first would block the back one.
    EXPECT_EQ(crane->GetExchangeShelf1(), (Cell{3, 3, 1}));  // the back cell of an empty pair
    EXPECT_EQ(Status(3, 3, 1) & 0x02, 0x02);
    EXPECT_TRUE(job.GetBool("m_bEscape"));

    // Fork 2's search passes the reserved back cell by, takes the front cell of that shelf and
    // releases fork 1's reservation.
    CMessage pair;
    pair.SetInt("m_nMessageType", 6), pair.SetInt("m_nMessageType2", 6);
    crane->MarkRelocations(pair);  // records the halves' types (cells 0: refused)
    // FRONT has not been moved, so the same back cell needs a relocation for fork 2 as well, and
    // setting the target starts that search.
    EXPECT_TRUE(crane->SetTarget2(3, 2, 1));
    EXPECT_EQ(crane->GetExchangeShelf2(), (Cell{1, 3, 1}));
    EXPECT_EQ(Status(3, 3, 1) & 0x02, 0);
}

// ---- Stored defaults, parameters, menu ----------------------------------------------------------

namespace {
class BrelDefaultsTest : public ::testing::Test {
protected:
    // Control is not held here, so cranes made in these tests read the stored defaults. The path
    // of the settings is shared by the whole process, which is why the old one is kept and the
    // destructor restores it.
    BrelDefaultsTest() {
        previous = GetDefaultParametersPath();
        ResetDefaultParametersPath();
    }
    ~BrelDefaultsTest() override { SetDefaultParametersPath(previous); }
    // The fallback text tells a missing key from one that is stored with an empty value.
    CString Key(const char* key) { return fw::ReadProfileString(SettingsFile(), "MultiCrane", key, "<none>"); }
    // Reads the file as text because reading single keys cannot show the order in which they were
    // written.
    std::vector<std::string> Keys() {
        std::vector<std::string> keys;
        bool inSection = false;
        std::string line;
        // The added newline ends the last line even if the file does not, so its key is not lost.
        // Carriage returns are dropped so that the section name compares equal.
        for (char c : ReadBytes(SettingsFile()) + "\n") {
            if (c != '\n') {
                if (c != '\r') line += c;
                continue;
            }
            // Any other section header switches the flag off again, so keys of later sections are
            // not collected.
            if (!line.empty() && line[0] == '[') inSection = line == "[MultiCrane]";
            else if (inSection && line.find('=') != std::string::npos) keys.push_back(line.substr(0, line.find('=')));
            line.clear();
        }
        return keys;
    }

    ScratchDir dir;
    CHeadlessUiHost ui;
    ScopedUiHost scope{ui};
    CString previous;
};
}  // namespace

TEST_F(BrelDefaultsTest, TheRowPlacesACraneThatWritesItsSectionInOrder) {
    // The host is declared before the document, so it is still there when the document is
    // destroyed.
    RecordingHost host;
    CKorvexDoc doc;
    doc.SetHost(&host);
    CCommandTable commands;
    doc.AddDocumentCommands(commands);
    ASSERT_TRUE(commands.Update(33735).m_bEnabled);
    // The command alone places nothing yet; the click that follows puts the crane into the
    // document.
    commands.Execute(33735);
    doc.OnPlacementClick();
    CObList cranes;
    doc.GetElementsOfClass(RUNTIME_CLASS(CGLBrelMultiCrane), cranes);
    ASSERT_EQ(cranes.GetCount(), 1);
    EXPECT_EQ(static_cast<CGLElement*>(cranes.GetHead())->GetName().Left(12), "MULTI_CRANE_");
    // The full order is compared, so an added, missing or moved key fails the test.
    const std::vector<std::string> order = {
        "CraneVerticalSpeed", "CraneHorizontalSpeed", "CraneBaseLength", "CraneBaseHeight", "CraneBaseWidth",
        "CranePlatformLength", "CranePlatformHeight", "CranePlatformWidth", "RackCellLength", "RackCellHeight",
        "RackCellWidth", "RackSeperation", "CraneColumnDiameter", "Rack1stLevelHeight", "CraneArmWidth",
        "CraneArmHeight", "CraneArmDepth", "BayCount", "LevelCount", "Color_1_Red", "Color_1_Green", "Color_1_Blue",
        "Color_2_Red", "Color_2_Green", "Color_2_Blue", "Color_3_Red", "Color_3_Green", "Color_3_Blue",
        "Color_4_Red", "Color_4_Green", "Color_4_Blue", "Color_5_Red", "Color_5_Green", "Color_5_Blue", "Form_1",
        "Form_2", "Form_3", "DoubleRack", "PalletVisible", "DoubleFork"};
    EXPECT_EQ(Keys(), order);
    EXPECT_EQ(Key("CraneVerticalSpeed"), "42.000000");
    EXPECT_EQ(Key("BayCount"), "10");
    EXPECT_EQ(Key("Color_5_Red"), "127");  // 0.5, cut
    EXPECT_EQ(Key("Form_1"), "1");
    EXPECT_EQ(Key("DoubleFork"), "FALSE");
    doc.OnCloseDocument();
}

TEST_F(BrelDefaultsTest, ReadDefaultsRebuildTheRackAndCtrlSkipsThem) {
    // The settings are written before a crane exists, because they are read when one is
    // constructed.
    fw::WriteProfileString(SettingsFile(), "MultiCrane", "DoubleFork", "TRUE");
    fw::WriteProfileString(SettingsFile(), "MultiCrane", "DoubleRack", "TRUE");
    fw::WriteProfileString(SettingsFile(), "MultiCrane", "CranePlatformLength", "3.000000");
    fw::WriteProfileString(SettingsFile(), "MultiCrane", "BayCount", "4");
    {
        CGLBrelMultiCrane crane;
        EXPECT_EQ(crane.IsDoubleFork(), 1);
        EXPECT_EQ(crane.GetBankCount(), 4);
        EXPECT_EQ(crane.GetBayCount(), 4);
        // The stored length of 3 gives way to the rack cell length because the stored double fork
        // is on, the same rule the sheet follows.
        EXPECT_FLOAT_EQ(crane.GetCranePlatformLength(), crane.GetRackCellLength());
        EXPECT_EQ(crane.GetCellStatus(4, 4, 5), 0);  // the status table fits the rack
        EXPECT_EQ(Key("Form_3"), "1");                 // missing keys written
    }
    // 7 differs both from the 4 read above and from the built-in 10, so the bay count shows which
    // source the held crane used.
    fw::WriteProfileString(SettingsFile(), "MultiCrane", "BayCount", "7");
    ui.SetKeyHeld(UiKey::Control, true);
    CGLBrelMultiCrane held;
    EXPECT_EQ(held.IsDoubleFork(), 0);
    EXPECT_EQ(held.GetBayCount(), 10);
}

TEST_F(BrelCraneTest, TheParameterListEndsWithTheTwoOptionsAndTheMenuFollowsTheDoubleRack) {
    CPtrList grouped{10}, base{10};
    crane->BuildGroupedParameterList(&grouped);
    crane->CGLCrane::BuildGroupedParameterList(&base);
    // The expected names start from the base crane's own list, so a parameter added there needs no
    // change here.
    std::vector<std::string> expected = ParameterNames(&base);
    expected.push_back("DoubleFork");
    expected.push_back("DoubleRack");
    EXPECT_EQ(ParameterNames(&grouped), expected);
    // Setting the value goes straight to the crane. It also leaves the double rack on, which the
    // first menu below depends on.
    EXPECT_TRUE(FindParameter(&grouped, "DoubleRack")->SetValueFromText(crane, "1", ""));
    EXPECT_EQ(crane->IsDoubleRack(), 1);
    // The lists hold plain pointers and do not free what they point to, so the parameters are
    // deleted here, after their last use.
    DeleteParameterList(&grouped);
    DeleteParameterList(&base);

    CHeadlessContextMenuHost menus;
    ContextMenuHost* previous = SetContextMenuHost(&menus);
    menus.AnswerPopupMenu(0);
    crane->GetContextMenu(nullptr, 0, 0);
    // Only the flag is switched between the two menus, which is enough to change the title from
    // the double rack menu to the plain one.
    crane->SetDoubleRack(0);
    menus.AnswerPopupMenu(0);
    crane->GetContextMenu(nullptr, 0, 0);
    SetContextMenuHost(previous);
    ASSERT_EQ(menus.PopupMenus().size(), 2u);
    EXPECT_EQ(menus.PopupMenus()[0].title, "多功能起重机2[165]");
    EXPECT_EQ(menus.PopupMenus()[0].texts[2], "货架3增加托盘(&1)");
    EXPECT_EQ(menus.PopupMenus()[1].title, "多功能起重机(138)");

    // The back-rack pallet rows store into banks 3 and 4 as on the two-arm crane.
    Layout(1, 3, 2);
    // The flag was switched off for the second menu, so the four-bank layout is set up again
    // before the rows are used. The crane must be selected for its commands to be enabled.
    doc.SelectElement(crane);
    ASSERT_TRUE(commands.Update(33757).m_bEnabled);
    commands.Execute(33757);
    commands.Execute(33758);
    EXPECT_EQ(crane->GetRackSide(3).GetCount(), 1);
    EXPECT_EQ(crane->GetRackSide(4).GetCount(), 1);
}
