// The two-arm crane's property sheet: its caption and rows against the crane's sheet, and what
// confirming it does to the rack, the fork style and the cycle wait.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "common/ScratchDir.h"
#include "core/doc/KorvexDoc.h"
#include "devices/cranes/CraneIOLogicPage.h"
#include "devices/cranes/GLMultiCrane.h"
#include "fw/ui/HeadlessUiHost.h"
#include "propsheet/AccelMotionDialog.h"
#include "propsheet/EditLevelDlg.h"
#include "propsheet/GeneralDialog.h"

namespace {

class MultiCraneSheetTest : public ::testing::Test {
protected:
    MultiCraneSheetTest() {
        doc.SetUnitCodes(0, 0, 0);  // mm, s, m/min
        ui.SetKeyHeld(UiKey::Control, true);  // built-in defaults
        crane = new CGLMultiCrane;
        // The key matters while the crane is being constructed; it is let go so that later dialog
        // actions do not run with Control held.
        ui.SetKeyHeld(UiKey::Control, false);
        crane->SetDeviceNameEx("MULTI_CRANE_00001", FALSE);
        doc.AddElement(crane, TRUE);
    }
    // The destructor body runs before the members are destroyed, so the sheet is closed while the
    // UI host and the document still exist.
    ~MultiCraneSheetTest() override { crane->DestroyProperties(); }
    CGeneralDialog* Open() {
        EXPECT_EQ(crane->EditProperties(), 1);
        return crane->GetPropertySheet();
    }
    int Apply() { return crane->GetPropertySheet()->OnApplyButton(); }

    ScratchDir dir;
    CHeadlessUiHost ui;
    // Members are built in this order and destroyed in reverse: the host is installed before the
    // document is created and stays installed until the document is gone.
    ScopedUiHost scope{ui};
    CKorvexDoc doc;
    CGLMultiCrane* crane = nullptr;
};

bool HasChoice(const CGeneralDialogPage4& page, const char* label) {
    return std::find(std::begin(page.m_strChoiceLabel), std::end(page.m_strChoiceLabel), CString(label)) !=
           std::end(page.m_strChoiceLabel);
}

}  // namespace

TEST_F(MultiCraneSheetTest, TheSheetHasTheTwoArmRowsInPlaceOfTheRackSideChecksAndTheLogicPage) {
    CGeneralDialog* sheet = Open();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->GetTitle(), "MultiCrane Parameters");
    EXPECT_EQ(sheet->m_generalPage.m_strClass, "Stacker Crane");
    EXPECT_EQ(sheet->m_generalPage.m_strOptionLabel, "出库优先");
    EXPECT_EQ(sheet->m_generalPage.m_bOptionShown, 1);
    EXPECT_EQ(sheet->m_dimensionPage.m_strDimLabel[16], "货叉的宽度");
    const CGeneralDialogPage3List& forms = sheet->m_colorFormPage;
    EXPECT_EQ(forms.m_strFormCheckLabel[1], "双货架模式");
    EXPECT_EQ(forms.m_strFormCheckLabel[2], "显示");
    EXPECT_EQ(forms.m_strFormCheckLabel[3], "显示托盘");
    // The sum of the two flags is 0 when both rows are hidden.
    EXPECT_EQ(forms.m_bFormCheckShown[4] + forms.m_bFormCheckShown[5], 0);  // no rack-side checks
    EXPECT_EQ(forms.m_strColorLabel[4], "货架颜色");
    const CGeneralDialogPage4& params = sheet->m_parameterPage;
    EXPECT_EQ(params.m_strCheckLabel[1], "整合 Circle Time Out");
    EXPECT_FLOAT_EQ(params.m_fCheckValue[1], 30.0f);  // seconds
    EXPECT_EQ(params.m_strSelectTitle[1], "起重机货叉样式");
    EXPECT_EQ(params.m_strSelectTitle[2], "再分配位置");
    EXPECT_EQ(params.m_nSelect[2], 1);
    EXPECT_EQ(params.m_strSelectTitle[3], "自动入库逻辑");
    for (const char* order : {"列→层→排的顺序", "排→列→层的顺序", "层→列→排的顺序", "排→层→列的顺序", "随机"})
        EXPECT_TRUE(HasChoice(params, order)) << order;
    EXPECT_NE(FindAccelMotionPage(sheet), nullptr);
    EXPECT_NE(FindSheetPage<CEditLevelDlg>(sheet), nullptr);
    EXPECT_EQ(FindSheetPage<CCraneIOLogicPage>(sheet), nullptr);
    EXPECT_TRUE(ui.MessageBoxes().empty());
    // A second call while the sheet is open succeeds and keeps the same sheet instead of creating
    // another.
    EXPECT_EQ(crane->EditProperties(), 1);
    EXPECT_EQ(crane->GetPropertySheet(), sheet);
}

TEST_F(MultiCraneSheetTest, ConfirmingAppliesDoubleRackModeForkStyleAndCycleWait) {
    CGeneralDialog* sheet = Open();
    sheet->m_colorFormPage.m_bFormCheck[1] = 1;  // double rack
    // The typed counts do not survive: double rack mode sets the banks to 4, and the single bay is
    // raised to 2, which leaves room for the relocation cells in bays 1 and 2.
    sheet->m_parameterPage.m_nParam[1] = 7;      // bank count as typed
    sheet->m_parameterPage.m_nParam[2] = 1;      // one bay
    sheet->m_parameterPage.m_nSelect[1] = 2;     // two forks
    sheet->m_parameterPage.m_bCheck[1] = 1;
    sheet->m_parameterPage.m_fCheckValue[1] = 10.0f;
    sheet->m_parameterPage.m_nSelect[2] = 0;
    sheet->m_parameterPage.m_nSelect[3] = 4;
    ASSERT_TRUE(sheet->m_generalPage.UserClick(CGeneralDialogPage1::IDC_OPTION));  // the shown page's check
    ASSERT_EQ(Apply(), 1);
    EXPECT_EQ(crane->GetDoubleRackMode(), 1);
    EXPECT_EQ(crane->GetBankCount(), 4);
    EXPECT_EQ(crane->GetBayCount(), 2);
    EXPECT_EQ(crane->GetArmMode(), 2);
    // Changing the fork style to two forks also sets the fork's height and depth, here to 0.4 and
    // 0.1.
    EXPECT_FLOAT_EQ(crane->GetCraneArmHeight(), 0.4f);
    EXPECT_FLOAT_EQ(crane->GetCraneArmDepth(), 0.1f);
    EXPECT_EQ(crane->GetCycleMode(), 1);
    EXPECT_FLOAT_EQ(crane->GetCycleWaitTime(), 10.0f);
    // The wait time has to reach the running timer's limit as well as the stored setting.
    EXPECT_FLOAT_EQ(crane->GetCycleTimer().m_fLimit, 10.0f);
    EXPECT_EQ(crane->GetReassignLocation(), 0);
    EXPECT_EQ(crane->GetStorageOrder(), 4);
    EXPECT_EQ(crane->GetPriorityOut(), 1);
    for (int bank = 1; bank <= 4; ++bank)
        for (int bay = 1; bay <= 2; ++bay) {
            // Level 1 of bays 1 and 2 in banks 1 and 3 is marked for relocation, four cells in
            // all. The other cells of that level stay 0.
            const bool relocation = (bank == 1 || bank == 3) && (bay == 1 || bay == 2);
            EXPECT_EQ(crane->GetCellStatus(bank, bay, 1), relocation ? CGLMultiCrane::kCellRelocation : 0)
                << bank << bay;
        }

    // The fork style unchanged: typed fork sizes stay; double rack off gives two banks.
    sheet->m_dimensionPage.m_fDimension[15] = 300.0f;
    sheet->m_colorFormPage.m_bFormCheck[1] = 0;
    // Four banks are typed, but with double rack mode off the count comes out as 2.
    sheet->m_parameterPage.m_nParam[1] = 4;
    ASSERT_EQ(Apply(), 1);
    EXPECT_FLOAT_EQ(crane->GetCraneArmHeight(), 0.3f);
    EXPECT_EQ(crane->GetBankCount(), 2);
}
