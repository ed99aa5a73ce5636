// The command-parameter pages of a job manager's sheet: text parameters paged ten at a time,
// choice parameters as radio rows, and OK writing both back into the job manager only.
#include <gtest/gtest.h>

#include <vector>

#include "common/PropertySheetTestDevice.h"
#include "fw/ui/HeadlessUiHost.h"
#include "logic/jobs/GLJobManager.h"
#include "propsheet/CommandParaProperty1Page.h"
#include "propsheet/CommandParaProperty2Page.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/ParameterSheetBuilder.h"

namespace {

using P1 = CCommandParaProperty1Page;
using P2 = CCommandParaProperty2Page;

// A job manager whose table 1 uses the given parameters (named "N<j>", described "D<j>", valued
// "V<j>").
void DefineTextParameters(CGLJobManager& jm, const std::vector<int>& used) {
    for (int j : used) {
        jm.m_nParam1Used[j] = 1;
        jm.m_strParam1Name[j] = FormatString("N%d", j);
        jm.m_strParam1Text[j] = FormatString("D%d", j);
        jm.m_strParam1Value[j] = FormatString("V%d", j);
    }
}

struct SheetFixture : ::testing::Test {
    CHeadlessUiHost host;
    ScopedUiHost scope{host};
};

using CommandPage1 = SheetFixture;

TEST_F(CommandPage1, PageCountLabelAndPagingButtons) {
    struct Case {
        std::vector<int> used;
        int pages;
    } cases[] = {{{}, 1}, {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24}, 3},
                 {{57}, 6}, {{9}, 1}, {{10}, 2}, {{99}, 10}};
    for (const Case& k : cases) {
        CString none[100];
        int used[100] = {};
        for (int j : k.used) used[j] = 1;
        P1 page;
        page.SetParameters("t", used, none, none, none);
        EXPECT_EQ(page.m_nPageCount, k.pages) << k.used.size();
        CPropertySheet sheet("s");
        sheet.AddPage(&page);
        ASSERT_TRUE(sheet.Create());
        EXPECT_EQ(page.GetDlgItemText(P1::IDC_PAGE_LABEL), FormatString("1/%dﾍﾟｰｼﾞ", k.pages));
        page.UserClick(P1::IDC_PREV);  // on page 1: nothing
        EXPECT_EQ(page.m_nPage, 1);
        for (int n = 1; n < k.pages + 2; ++n) page.UserClick(P1::IDC_NEXT);  // stops at the last page
        EXPECT_EQ(page.m_nPage, k.pages);
        EXPECT_EQ(page.GetDlgItemText(P1::IDC_PAGE_LABEL), FormatString("%d/%dﾍﾟｰｼﾞ", k.pages, k.pages));
        sheet.DestroyWindow();
    }
}

TEST_F(CommandPage1, OnlyRowsOfParametersInUseAreEnabled) {
    CString names[100], none[100];
    int used[100] = {};
    used[57] = 1;
    names[57] = "Speed";
    P1 page;
    page.SetParameters("t", used, names, none, none);
    CPropertySheet sheet("s");
    sheet.AddPage(&page);
    ASSERT_TRUE(sheet.Create());
    for (int p = 1; p <= 6; ++p) {
        for (int i = 0; i < 10; ++i) {
            bool enabled = p == 6 && i == 7;
            EXPECT_EQ(page.IsControlEnabled(P1::kValueIds[i]), enabled) << p << " " << i;
            EXPECT_EQ(page.IsControlEnabled(P1::kNameIds[i]), enabled) << p << " " << i;
            EXPECT_EQ(page.IsControlEnabled(P1::kContentIds[i]), enabled) << p << " " << i;
        }
        if (p < 6) page.UserClick(P1::IDC_NEXT);
    }
    EXPECT_EQ(page.GetDlgItemText(P1::kNameIds[7]), "Speed");
    sheet.DestroyWindow();
}

TEST_F(CommandPage1, TypedValuesSurvivePagingAndOkCopiesAllValuesIntoTheJobManager) {
    CGLJobManager jm;
    DefineTextParameters(jm, {0, 11, 12, 24});
    jm.m_strParam1Value[13] = "kept";  // not in use
    ASSERT_EQ(jm.EditProperties(), 1);
    CGeneralDialog& sheet = *jm.GetPropertySheet();
    P1& page = sheet.m_commandPage1;
    int index = sheet.GetPageIndex(&page);
    ASSERT_GE(index, 0);
    EXPECT_EQ(page.GetCaption(), "命令参数1");
    ASSERT_TRUE(sheet.SetActivePage(index));
    EXPECT_EQ(page.GetDlgItemText(P1::IDC_PAGE_LABEL), "1/3ﾍﾟｰｼﾞ");

    ASSERT_TRUE(page.UserClick(P1::IDC_NEXT));
    EXPECT_EQ(page.GetDlgItemText(P1::kValueIds[1]), "V11");
    ASSERT_TRUE(page.UserSetText(P1::kValueIds[1], "typed"));
    EXPECT_FALSE(page.UserSetText(P1::kValueIds[3], "lost"));  // parameter 13 is not in use
    page.SetDlgItemText(P1::kValueIds[3], "lost");              // even when the field gets a text
    ASSERT_TRUE(page.UserClick(P1::IDC_NEXT));
    ASSERT_TRUE(page.UserSetText(P1::kValueIds[4], "last"));
    ASSERT_TRUE(page.UserClick(P1::IDC_PREV));
    EXPECT_EQ(page.GetDlgItemText(P1::kValueIds[1]), "typed");
    EXPECT_EQ(page.GetDlgItemText(P1::kValueIds[3]), "kept");

    // Another tab and back: the page shows what was typed.
    ASSERT_TRUE(sheet.SetActivePage(0));
    ASSERT_TRUE(sheet.SetActivePage(index));
    EXPECT_EQ(page.GetDlgItemText(P1::kValueIds[1]), "typed");

    ASSERT_EQ(sheet.OnOKButton(), 1);
    EXPECT_EQ(jm.GetPropertySheet(), nullptr);
    EXPECT_EQ(jm.m_strParam1Value[0], "V0");
    EXPECT_EQ(jm.m_strParam1Value[11], "typed");
    EXPECT_EQ(jm.m_strParam1Value[12], "V12");
    EXPECT_EQ(jm.m_strParam1Value[13], "kept");
    EXPECT_EQ(jm.m_strParam1Value[24], "last");
}

TEST_F(CommandPage1, OnlyAJobManagerTakesTheValuesAndARemovedPageAppliesNothing) {
    CString none[100], values[100];
    int used[100] = {};
    used[3] = 1;
    values[3] = "new";

    CSheetTestDevice device;
    ASSERT_EQ(device.EditProperties(), 1);
    device.GetSheetBuilder()->AddCommandPage1("T", used, none, none, values);
    EXPECT_EQ(device.GetPropertySheet()->OnApplyButton(), 1);  // nothing to write into: untouched
    device.DestroyProperties();

    CGLJobManager jm;
    DefineTextParameters(jm, {3});
    ASSERT_EQ(jm.EditProperties(), 1);
    CGeneralDialog& sheet = *jm.GetPropertySheet();
    CParameterSheetBuilder& b = *jm.GetSheetBuilder();
    int before = sheet.GetPageCount();
    b.AddCommandPage1("again", used, none, none, values);  // refills, never a second tab
    EXPECT_EQ(sheet.GetPageCount(), before);
    EXPECT_EQ(sheet.m_commandPage1.GetTitle(), "again");
    b.RemoveCommandPage1();
    EXPECT_LT(sheet.GetPageIndex(&sheet.m_commandPage1), 0);
    EXPECT_EQ(sheet.m_bCommandPage1Added, 0);
    ASSERT_EQ(sheet.OnOKButton(), 1);
    EXPECT_EQ(jm.m_strParam1Value[3], "V3");
}

using CommandPage2 = SheetFixture;

TEST_F(CommandPage2, ChoicesCaptionTheRadioButtonsAndSelectionsReachTheJobManager) {
    CGLJobManager jm;
    jm.m_nParam2Used[0] = 1;
    jm.m_strParam2Name[0] = "Mode";
    jm.m_strParam2Text[0] = "eight choices";
    for (int k = 1; k <= 8; ++k) jm.m_listParam2Choices[0].AddTail(FormatString("C%d", k));
    jm.m_nParam2Used[1] = 1;
    jm.m_listParam2Choices[1].AddTail("yes");
    jm.m_listParam2Choices[1].AddTail("no");
    jm.m_nParam2Sel[1] = -1;
    jm.m_nParam2Used[2] = 1;
    jm.m_listParam2Choices[2].AddTail("a");
    jm.m_listParam2Choices[2].AddTail("b");
    jm.m_nParam2Sel[2] = 1;
    ASSERT_EQ(jm.EditProperties(), 1);
    CGeneralDialog& sheet = *jm.GetPropertySheet();
    P2& p = sheet.m_commandPage2;
    ASSERT_TRUE(sheet.SetActivePage(sheet.GetPageIndex(&p)));
    EXPECT_EQ(p.GetCaption(), "命令参数2");
    EXPECT_LT(sheet.GetPageIndex(&sheet.m_commandPage1), 0);  // no text parameter in use

    const UINT row0 = P2::kFirstRadioIds[0], row1 = P2::kFirstRadioIds[1];
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(p.GetDlgItemText(row0 + UINT(k)), FormatString("C%d", k + 1));
        EXPECT_TRUE(p.IsControlEnabled(row0 + UINT(k)));
        EXPECT_EQ(p.IsControlEnabled(row1 + UINT(k)), k < 2) << k;
        if (k >= 2) {
            EXPECT_EQ(p.GetDlgItemText(row1 + UINT(k)), "") << k;
        }
    }
    EXPECT_EQ(p.GetDlgItemText(P2::kGroupIds[0]), "Mode");
    EXPECT_EQ(p.GetDlgItemText(P2::kExplanationIds[0]), "eight choices");
    EXPECT_FALSE(p.IsControlEnabled(P2::kGroupIds[3]));
    EXPECT_EQ(p.GetDlgItemText(P2::kGroupIds[3]), "");  // the exchange replaces the placeholder
    EXPECT_EQ(p.GetCheckedRadioButton(row1, row1 + 5), 0u);  // -1: none chosen
    EXPECT_EQ(p.GetCheckedRadioButton(row0, row0 + 5), row0);

    ASSERT_TRUE(p.UserClick(row0 + 4));
    ASSERT_TRUE(sheet.SetActivePage(0));  // leaving and coming back keeps the click
    ASSERT_TRUE(sheet.SetActivePage(sheet.GetPageIndex(&p)));
    EXPECT_EQ(p.GetCheckedRadioButton(row0, row0 + 5), row0 + 4);
    ASSERT_EQ(sheet.OnOKButton(), 1);
    EXPECT_EQ(jm.m_nParam2Sel[0], 4);
    EXPECT_EQ(jm.m_nParam2Sel[1], -1);
    EXPECT_EQ(jm.m_nParam2Sel[2], 1);
}

}  // namespace
