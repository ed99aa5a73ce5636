// The straight conveyor's pass-control page and the sheet steps around it, driven headless through
// the real sheet: the page filled from the conveyor, the planner's clicks, and what applying the
// sheet writes back (pass-control bits, condition table, group number, log flag).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devices/conveyors/ConveyorTestSupport.h"
#include "devices/conveyors/straight/ConveyerPassCtrlDlg.h"
#include "fw/StringArrayObject.h"
#include "propsheet/GeneralDialog.h"

namespace {

using D = CConveyerPassCtrlDlg;
using Row = std::vector<std::string>;

std::vector<Row> Table(CGLConveyer& c) {
    std::vector<Row> rows;
    for (CObject* o : c.GetPassConditions()) {
        const CStringArray& texts = static_cast<CStringArrayObject*>(o)->m_texts;
        Row row;
        for (int i = 0; i < texts.GetSize(); ++i) row.push_back(texts[i].str());
        rows.push_back(row);
    }
    return rows;
}

const char* const kMatch = "一致的时侯，通过";
const char* const kNoMatch = "不一致的时侯，通过";

class ConveyorPassControlTest : public ConveyorTest {
protected:
    ConveyorPassControlTest() { m_doc.SetUnitCodes(0, 0, 0); }
    // Opens the conveyor's sheet and brings its pass-control page to the front.
    D& OpenPage(CGLConveyer& c) {
        EXPECT_EQ(c.EditProperties(), 1);
        CGeneralDialog* sheet = c.GetPropertySheet();
        D* page = FindSheetPage<D>(sheet);
        EXPECT_NE(page, nullptr);
        EXPECT_TRUE(sheet->SetActivePage(sheet->GetPageIndex(page)));
        return *page;
    }
    // The planner's settings of the acceptance: pass control on, destination "A*" and barcode "P*"
    // both passing on a match, power-off, and the radio button given.
    static void SetConditions(D& page, UINT combineRadio) {
        ASSERT_TRUE(page.UserClick(D::IDC_PASS_CONTROL));
        ASSERT_TRUE(page.UserClick(D::IDC_USE_DESTINATION));
        ASSERT_TRUE(page.UserSetText(D::IDC_DESTINATION, "A*"));
        ASSERT_TRUE(page.UserSelect(D::IDC_DESTINATION_CONDITION, 0));
        ASSERT_TRUE(page.UserClick(D::IDC_USE_BARCODE));
        ASSERT_TRUE(page.UserSetText(D::IDC_BARCODE, "P*"));
        ASSERT_TRUE(page.UserSelect(D::IDC_BARCODE_CONDITION, 0));
        ASSERT_TRUE(page.UserClick(D::IDC_POWER_OFF));
        ASSERT_TRUE(page.UserClick(combineRadio));
    }
};

TEST_F(ConveyorPassControlTest, ThePageOpensWithItsListsAndGreysTheConditionsWhileOff) {
    CGLConveyer& c = *AddConveyor("CONV");
    D& page = OpenPage(c);
    EXPECT_EQ(page.GetCaption(), "通过控制");
    EXPECT_EQ(page.GetItemCount(D::IDC_BRANCH_CONDITION), 2);
    EXPECT_EQ(page.GetItemText(D::IDC_BRANCH_CONDITION, 0), "0 的时侯，通过");
    EXPECT_EQ(page.GetItemText(D::IDC_BRANCH_CONDITION, 1), "1 的时侯，通过");
    for (UINT list : {D::IDC_DESTINATION_CONDITION, D::IDC_BARCODE_CONDITION, D::IDC_SORT_CODE_CONDITION}) {
        EXPECT_EQ(page.GetItemText(list, 0), kMatch);
        EXPECT_EQ(page.GetItemText(list, 1), kNoMatch);
        EXPECT_EQ(page.GetCurSel(list), 0);
    }
    const UINT conditionControls[] = {D::IDC_USE_BRANCH_CODE, D::IDC_USE_DESTINATION, D::IDC_USE_BARCODE,
                                      D::IDC_USE_SORT_CODE,   D::IDC_POWER_OFF,       D::IDC_BRANCH_CODE,
                                      D::IDC_DESTINATION,     D::IDC_BARCODE,         D::IDC_SORT_CODE,
                                      D::IDC_BRANCH_CONDITION, D::IDC_DESTINATION_CONDITION,
                                      D::IDC_BARCODE_CONDITION, D::IDC_SORT_CODE_CONDITION};
    for (UINT id : conditionControls) EXPECT_FALSE(page.IsControlEnabled(id)) << id;
    ASSERT_TRUE(page.UserClick(D::IDC_PASS_CONTROL));
    for (UINT id : conditionControls) EXPECT_TRUE(page.IsControlEnabled(id)) << id;
    ASSERT_TRUE(page.UserClick(D::IDC_PASS_CONTROL));  // unticking 117 greys them again
    for (UINT id : conditionControls) EXPECT_FALSE(page.IsControlEnabled(id)) << id;
    c.DestroyProperties();
    EXPECT_EQ(c.GetPassControlPage(), nullptr);
}

// "OR 执行" lets a load pass when any condition passes (bit 2); reopened, the page shows what was
// applied.
TEST_F(ConveyorPassControlTest, ApplyingThePageWritesTheBitsAndTheTableAndReopensTheSame) {
    CGLConveyer& c = *AddConveyor("CONV");
    SetConditions(OpenPage(c), D::IDC_OR);
    ASSERT_EQ(c.GetPropertySheet()->OnApplyButton(), 1);
    EXPECT_EQ(c.GetPassControl(), 7);
    EXPECT_EQ(Table(c), (std::vector<Row>{{"USE_DEST", "A*", kMatch}, {"USE_BARCODE", "P*", kMatch}}));
    c.DestroyProperties();

    D& page = OpenPage(c);
    EXPECT_EQ(page.IsDlgButtonChecked(D::IDC_PASS_CONTROL), 1);
    EXPECT_EQ(page.IsDlgButtonChecked(D::IDC_OR), 1);
    EXPECT_EQ(page.IsDlgButtonChecked(D::IDC_AND), 0);
    EXPECT_EQ(page.IsDlgButtonChecked(D::IDC_USE_DESTINATION), 1);
    EXPECT_EQ(page.IsDlgButtonChecked(D::IDC_USE_BRANCH_CODE), 0);
    EXPECT_EQ(page.GetDlgItemText(D::IDC_BARCODE), "P*");
    EXPECT_EQ(page.IsDlgButtonChecked(D::IDC_POWER_OFF), 1);

    // "AND 执行", the second destination choice and no power-off: every condition must pass.
    ASSERT_TRUE(page.UserClick(D::IDC_AND));
    ASSERT_TRUE(page.UserSelect(D::IDC_DESTINATION_CONDITION, 1));
    ASSERT_TRUE(page.UserClick(D::IDC_POWER_OFF));
    ASSERT_TRUE(page.UserClick(D::IDC_USE_BARCODE));
    ASSERT_EQ(c.GetPropertySheet()->OnApplyButton(), 1);
    EXPECT_EQ(c.GetPassControl(), 1);
    EXPECT_EQ(Table(c), (std::vector<Row>{{"USE_DEST", "A*", kNoMatch}}));
    c.DestroyProperties();

    // Pass control off: bit 1 cleared, the table still rebuilt from the checked kinds.
    D& again = OpenPage(c);
    EXPECT_EQ(again.GetCurSel(D::IDC_DESTINATION_CONDITION), 1);
    EXPECT_EQ(again.IsDlgButtonChecked(D::IDC_AND), 1);
    ASSERT_TRUE(again.UserClick(D::IDC_PASS_CONTROL));
    ASSERT_EQ(c.GetPropertySheet()->OnApplyButton(), 1);
    EXPECT_EQ(c.GetPassControl(), 0);
    EXPECT_EQ(Table(c).size(), 1u);
    c.DestroyProperties();
}

// A sheet applied without the page ever shown keeps the table as it was, branch code included.
TEST_F(ConveyorPassControlTest, ApplyingWithoutShowingThePageKeepsTheTable) {
    CGLConveyer& c = *AddConveyor("CONV");
    c.SetPassControl(3);
    c.AddPassCondition("USE_BUNKI", "2", "1 的时侯，通过");
    c.AddPassCondition("USE_ASSORTCODE", "S1", kNoMatch);
    c.AddPassCondition("USE_ASSORTCODE", "S2", kMatch);  // a kind twice: the last one counts
    ASSERT_EQ(c.EditProperties(), 1);
    D* page = c.GetPassControlPage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->m_nBranchCondition, 1);
    EXPECT_EQ(page->m_strSortCodePattern, "S2");
    EXPECT_EQ(page->m_nSortCodeCondition, 0);
    ASSERT_EQ(c.GetPropertySheet()->OnApplyButton(), 1);
    EXPECT_EQ(c.GetPassControl(), 3);
    EXPECT_EQ(Table(c), (std::vector<Row>{{"USE_BUNKI", "2", "1 的时侯，通过"}, {"USE_ASSORTCODE", "S2", kMatch}}));
    c.DestroyProperties();
}

// The other steps of applying the sheet: the group number of the general page, the input
// rotation, the section type, and the log-variable row.
TEST_F(ConveyorPassControlTest, TheSheetsGeneralAndDataLogRows) {
    CGLConveyer& c = *AddConveyor("CONV", 3.0f);
    c.SetWidth(0.6f);
    c.SetForm3(1);
    c.SetInputRotation(1);
    c.SetGroupNo(4);
    ASSERT_EQ(c.EditProperties(), 1);
    CGeneralDialog& sheet = *c.GetPropertySheet();
    CGeneralDialogPage1& general = sheet.m_generalPage;
    EXPECT_EQ(general.m_strGroupNoLabel, "小组号码");
    EXPECT_TRUE(general.IsControlEnabled(CGeneralDialogPage1::IDC_GROUP_NO));
    EXPECT_EQ(general.GetDlgItemInt(CGeneralDialogPage1::IDC_GROUP_NO), 4);
    EXPECT_EQ(sheet.m_dataLogPage.m_strLogLabel, "传送带上的箱数");
    EXPECT_EQ(sheet.m_dataLogPage.m_bLogShown, 1);
    sheet.m_dataLogPage.m_bLogVariable = 1;
    ASSERT_TRUE(general.UserSetText(CGeneralDialogPage1::IDC_GROUP_NO, "7"));
    ASSERT_EQ(sheet.OnApplyButton(), 1);
    EXPECT_EQ(c.GetGroupNo(), 7);
    EXPECT_FLOAT_EQ(c.GetInputRotationAngle(), -90.0f);
    EXPECT_FLOAT_EQ(c.GetLength(), 0.6f);
    EXPECT_FLOAT_EQ(c.GetTurnPointPosition(), 1.5f);
    EXPECT_EQ(c.GetBoxCountLogFlag(), 1);
    c.DestroyProperties();
}

// Another element's sheet keeps its group-number row greyed.
TEST_F(ConveyorPassControlTest, OtherSheetsKeepTheGroupNumberGreyed) {
    CGeneralDialog sheet("other");
    CHeadlessUiHost host;
    ScopedUiHost scope(host);
    ASSERT_TRUE(sheet.CreateModeless(nullptr));
    EXPECT_FALSE(sheet.m_generalPage.IsControlEnabled(CGeneralDialogPage1::IDC_GROUP_NO));
    sheet.DestroyWindow();
}

// A conveyor deleted while its sheet is open closes the sheet with the page.
TEST_F(ConveyorPassControlTest, DeletingTheConveyorClosesItsSheet) {
    auto* c = new CGLConveyer(0, 0, 0, "LONE", 1, nullptr);
    ASSERT_EQ(c->EditProperties(), 1);
    ASSERT_NE(c->GetPassControlPage(), nullptr);
    delete c;  // ASan: neither sheet nor page leaks or is used after it is gone
}

} // namespace
