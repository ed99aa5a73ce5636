// The crane's property sheet: its rows and pages, a single sheet per crane, and what applying it
// does to the counts, motion values, fork style, level table and storage logic.
#include <gtest/gtest.h>

#include "common/ScratchDir.h"
#include "core/doc/KorvexDoc.h"
#include "devices/cranes/CraneIOLogicPage.h"
#include "core/LinkInfo.h"
#include "devices/buffers/GLAutoWareHouseSIM.h"
#include "devices/cranes/GLCrane.h"
#include "fw/ui/HeadlessUiHost.h"
#include "propsheet/AccelMotionDialog.h"
#include "propsheet/EditLevelDlg.h"
#include "propsheet/GeneralDialog.h"
#include "wms/KWTLocationMasterDlg.h"

namespace {

// Each test starts with one default crane in its own document. The constructor body runs after all
// members exist, so the headless host is already in scope when the crane is created. Destruction
// runs in reverse, so the document goes before the host.
class CraneSheetTest : public ::testing::Test {
protected:
    CraneSheetTest() {
        doc.SetUnitCodes(0, 0, 0);  // mm, s, m/min
        // Control is held just while the crane is constructed and released straight after, so the
        // later steps run without it.
        ui.SetKeyHeld(UiKey::Control, true);  // built-in defaults
        crane = new CGLCrane;
        ui.SetKeyHeld(UiKey::Control, false);
        crane->SetDeviceNameEx("CRANE_00001", FALSE);
        doc.AddElement(crane, TRUE);
    }
    CGeneralDialog* Open() {
        // EXPECT is used because ASSERT returns without a value and so cannot stand in a function
        // that returns a pointer. Callers check the sheet themselves where it matters.
        EXPECT_EQ(crane->EditProperties(), 1);
        return crane->GetPropertySheet();
    }
    // Needs an open sheet, since GetPropertySheet gives null once DestroyProperties has run.
    int Apply() { return crane->GetPropertySheet()->OnApplyButton(); }

    ScratchDir dir;
    CHeadlessUiHost ui;
    ScopedUiHost scope{ui};
    CKorvexDoc doc;
    CGLCrane* crane = nullptr;
};

// A location kind page that tells when it is deleted.
class WatchedLocationPage : public CKWTLocationMasterDlg {
public:
    // The flag is held by reference, so it must outlive the page, which sets it from its
    // destructor.
    explicit WatchedLocationPage(bool& deleted) : m_deleted(deleted) {}
    ~WatchedLocationPage() override { m_deleted = true; }

private:
    bool& m_deleted;
};

}  // namespace

TEST_F(CraneSheetTest, ALocationKindPageInTheSheetGoesWithIt) {
    CGeneralDialog* sheet = Open();
    ASSERT_NE(sheet, nullptr);
    bool deleted = false;
    // The test never deletes the page. Destroying the crane's sheet must do it, and the flag set
    // by the destructor shows that it did.
    sheet->AddPage(new WatchedLocationPage(deleted));
    crane->DestroyProperties();
    EXPECT_TRUE(deleted);
}

TEST_F(CraneSheetTest, TheSheetShowsTheCranesRowsAndPagesAndOpensOnce) {
    CGeneralDialog* sheet = Open();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->GetTitle(), "Crane Parameters");
    EXPECT_EQ(sheet->m_generalPage.m_strClass, "Stacker Crane");
    EXPECT_EQ(sheet->m_generalPage.m_strStatus, "OK");
    // The sheet shows values in the document's units: 0.7 m/s * 60 = 42 m/min.
    EXPECT_FLOAT_EQ(sheet->m_generalPage.m_fSpeed1, 42.0f);  // m/min
    const char* dimensions[] = {"主体长度", "主体高度", "主体宽度", "起重机的高度", "升降台的长度", "升降台的高度",
                                "升降台的宽度", "货格长度", "货格高度", "货格宽度", "货架间隔", "柱子的直径",
                                "第1层货架的高度", "货叉的长度", "货叉的高度", "货叉的宽度"};
    // The page counts its rows from 1 and the array from 0, hence row - 1.
    for (int row = 1; row <= 16; ++row) EXPECT_EQ(sheet->m_dimensionPage.m_strDimLabel[row], dimensions[row - 1]) << row;
    EXPECT_FLOAT_EQ(sheet->m_dimensionPage.m_fDimension[1], 1700.0f);
    EXPECT_EQ(sheet->m_colorFormPage.m_strColorLabel[4], "货架颜色");
    EXPECT_EQ(sheet->m_colorFormPage.m_strColorLabel[5], "货叉颜色");
    EXPECT_EQ(sheet->m_parameterPage.m_strParamLabel[2], "列数");
    EXPECT_EQ(sheet->m_parameterPage.m_nParam[2], 10);
    EXPECT_EQ(sheet->m_parameterPage.m_strSelectTitle[1], "起重机货叉样式");
    CAccelMotionDialog* motion = FindAccelMotionPage(sheet);
    ASSERT_NE(motion, nullptr);
    EXPECT_NE(FindSheetPage<CEditLevelDlg>(sheet), nullptr);
    CCraneIOLogicPage* logic = FindSheetPage<CCraneIOLogicPage>(sheet);
    ASSERT_NE(logic, nullptr);
    EXPECT_EQ(logic->GetCaption(), "入出库逻辑");
    EXPECT_EQ(logic->m_bReassign, 1);
    EXPECT_TRUE(ui.MessageBoxes().empty());

    // With the sheet already open, a second call still returns 1 and leaves the same sheet in
    // place.
    EXPECT_EQ(crane->EditProperties(), 1);
    EXPECT_EQ(crane->GetPropertySheet(), sheet);
    // The page count is taken before DestroyProperties, because the sheet pointer is dead
    // afterwards.
    const int pages = sheet->GetPageCount();
    crane->DestroyProperties();
    EXPECT_EQ(crane->GetPropertySheet(), nullptr);
    EXPECT_GT(pages, 3);
}

TEST_F(CraneSheetTest, ApplyingBoundsTheCountsAndMotionValuesAndRebuildsTheLevels) {
    CGeneralDialog* sheet = Open();
    // The general page is shown: its fields are typed.
    ASSERT_TRUE(sheet->m_generalPage.UserSetText(CGeneralDialogPage1::IDC_SPEED1, "0"));   // vertical
    ASSERT_TRUE(sheet->m_generalPage.UserSetText(CGeneralDialogPage1::IDC_SPEED2, "30"));  // horizontal, m/min
    // All three counts are out of range. Three banks come back as 2, while -2 bays and 0 levels
    // come back as 1.
    sheet->m_parameterPage.m_nParam[1] = 3;
    sheet->m_parameterPage.m_nParam[2] = -2;
    sheet->m_parameterPage.m_nParam[3] = 0;
    sheet->m_dimensionPage.m_fDimension[9] = 1000.0f;   // cell height
    sheet->m_dimensionPage.m_fDimension[13] = 500.0f;   // first level
    sheet->m_dimensionPage.m_fDimension[4] = 9000.0f;   // crane height, overwritten
    ASSERT_EQ(Apply(), 1);
    EXPECT_EQ(crane->GetBankCount(), 2);
    EXPECT_EQ(crane->GetBayCount(), 1);
    EXPECT_EQ(crane->GetLevelCount(), 1);
    EXPECT_FLOAT_EQ(crane->GetVerticalSpeed(), 0.7f);
    EXPECT_NEAR(crane->GetHorizontalSpeed(), 0.5f, 1e-6);
    // The height follows from the levels, not from the 9000 typed above: first level 0.5 m + 1
    // level * (1.0 m cell + 0.1 m gap) = 1.6 m.
    EXPECT_FLOAT_EQ(crane->GetCraneHeight(), 1.6f);
    EXPECT_FLOAT_EQ(crane->GetHeight(), 1.6f);
    // The lift profile is refreshed from the corrected speed. It stores doubles, so the expected
    // value is the widened float and not the literal 0.7.
    EXPECT_DOUBLE_EQ(crane->GetLiftMotion().m_values.m_aSpeed[0], double(0.7f));

    // The warehouse host on "ControlConnect5" is asked to read the rack sizes again.
    struct CountingHost : CGLAutoWareHouseSIM {
        int updates = 0;
        void UpdateCraneInfo() override { ++updates; }
    } host;
    // The link points at a local object, so it is unlinked and deleted below, before the host goes
    // out of scope.
    crane->GetControlLinks1().AddTail(new CLinkInfo("ControlConnect5", &host));
    ASSERT_EQ(Apply(), 1);
    EXPECT_EQ(host.updates, 1);
    delete crane->GetControlLinks1().RemoveTail();
    crane->DestroyProperties();
}

TEST_F(CraneSheetTest, TheForkStyleSetsTheForkSizeOnlyWhenItChanges) {
    CGeneralDialog* sheet = Open();
    sheet->m_parameterPage.m_nSelect[1] = 2;  // two forks
    ASSERT_EQ(Apply(), 1);
    EXPECT_EQ(crane->GetArmMode(), 2);
    EXPECT_FLOAT_EQ(crane->GetCraneArmHeight(), 0.4f);
    EXPECT_FLOAT_EQ(crane->GetCraneArmDepth(), 0.1f);
    // The style stays at 2 here, so the typed 300 mm must survive as 0.3 m. Setting the style's
    // size on every apply would bring back 0.4.
    sheet->m_dimensionPage.m_fDimension[15] = 300.0f;  // fork height typed
    ASSERT_EQ(Apply(), 1);
    EXPECT_FLOAT_EQ(crane->GetCraneArmHeight(), 0.3f);
    // The fork is left in mid-movement, so that the change of style can be seen to reset both its
    // state and its motion.
    crane->SetArmState(3);
    crane->SetForkMotion(0.02f);
    sheet->m_parameterPage.m_nSelect[1] = 0;  // normal
    ASSERT_EQ(Apply(), 1);
    EXPECT_EQ(crane->GetArmState(), 0);
    EXPECT_FLOAT_EQ(crane->GetForkMotion(), 0.0f);
    crane->DestroyProperties();
}

TEST_F(CraneSheetTest, TheLogicPageReachesTheCraneOnlyWhenApplied) {
    crane->SetStorageOrder(1);
    CGeneralDialog* sheet = Open();
    CCraneIOLogicPage* logic = FindSheetPage<CCraneIOLogicPage>(sheet);
    ASSERT_NE(logic, nullptr);
    EXPECT_EQ(logic->m_nStorageOrder, 1);
    logic->m_nStorageOrder = 4;
    logic->m_nSelectionLogic = 1;
    logic->m_bReassign = 0;
    // The page edits its own copies, so the crane still has the old order until the apply.
    EXPECT_EQ(crane->GetStorageOrder(), 1);
    ASSERT_EQ(Apply(), 1);
    EXPECT_EQ(crane->GetStorageOrder(), 4);
    EXPECT_EQ(crane->GetSelectionLogic(), 1);
    EXPECT_EQ(crane->GetReassignLocation(), 0);
    crane->DestroyProperties();
}

TEST_F(CraneSheetTest, EditedLevelHeightsFromTheLevelPageMakeTheLevelTable) {
    crane->SetLevelCount(3);
    crane->SetRackCellHeight(1.5f);
    crane->SetRack1stLevelHeight(0.3f);
    crane->UpdateRackLayout();
    CGeneralDialog* sheet = Open();
    CEditLevelDlg* levels = FindSheetPage<CEditLevelDlg>(sheet);
    ASSERT_NE(levels, nullptr);
    // Three levels give four entries: the height of the first level, then the cell heights.
    ASSERT_EQ(levels->GetLevelHeights().size(), 4u);
    EXPECT_FLOAT_EQ(levels->GetLevelHeights()[1], 1.5f);
    levels->m_bEditHeights = 1;
    levels->GetLevelHeights()[0] = 0.5f;
    levels->GetLevelHeights()[1] = 1.2f;
    ASSERT_EQ(Apply(), 1);
    EXPECT_EQ(crane->GetLevelHeightsEdited(), 1);
    // Each base is the one below plus the cell height and a 0.1 gap: 0.5, then 0.5 + 1.2 + 0.1 =
    // 1.8, then 1.8 + 1.5 + 0.1 = 3.4, then 5.0. The last entry is also the crane height.
    const float bases[] = {0.5f, 1.8f, 3.4f, 5.0f};
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(crane->GetLevelTable()[i], bases[i], 1e-5) << i;
    EXPECT_FLOAT_EQ(crane->GetCraneHeight(), crane->GetLevelTable()[3]);
    crane->DestroyProperties();
}
