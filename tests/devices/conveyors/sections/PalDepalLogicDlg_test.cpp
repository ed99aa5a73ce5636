// The multi-function station's rule page, driven headless through the station's real sheet: what it
// shows when it opens, the names of new rows, the editor's boxes, copy and delete, the radios and
// the unconditional switch, and what Cancel, Apply and OK leave in the station.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devices/conveyors/sections/GLPalDepalSectionConveyer.h"
#include "devices/conveyors/sections/InOutSectionTestSupport.h"
#include "devices/conveyors/sections/PalDepalLogicDlg.h"
#include "devices/stations/DepalLogicDlg.h"
#include "fw/StringArrayObject.h"
#include "fw/ui/PropertySheet.h"
#include "propsheet/GeneralDialog.h"

namespace {

using P = CGLPalDepalSectionConveyer;
using D = CPalDepalLogicDlg;
using Row = std::vector<std::string>;

std::vector<Row> Rows(const CObList& rules) {
    std::vector<Row> rows;
    for (CObject* o : rules) {
        const CStringArray& texts = static_cast<CStringArrayObject*>(o)->m_texts;
        Row row;
        for (int i = 0; i < texts.GetSize(); ++i) row.push_back(texts[i].str());
        rows.push_back(row);
    }
    return rows;
}

std::vector<std::string> Items(const CDialog& page, UINT id) {
    std::vector<std::string> items;
    for (int i = 0; i < page.GetItemCount(id); ++i) items.push_back(page.GetItemText(id, i).str());
    return items;
}

const std::vector<std::string> kOperators{"  <", "  <=", "  >", "  >=", "  ==", "  !="};

class RulePageTest : public InOutSectionFixture {
protected:
    void SetUp() override {
        InOutSectionFixture::SetUp();
        station = Add(new P, "MULTI_FUNCTION_ST_00001");
        station->SetForm(P::kCross1);
        station->AfterCreate();
        lamp = Add(new CGLBox, "LAMP");
        lamp2 = Add(new CGLBox, "LAMP2");
        // LAMP2 stands first on the port: a row on LAMP must not show LAMP2.
        station->AddControlLink1(P::kControlPort, lamp2);
        station->AddControlLink1(P::kControlPort, lamp);
    }
    void TearDown() override {
        if (station->GetPropertySheet()) station->DestroyProperties();
    }
    // Opens the sheet and brings the rule page to the front.
    D& Open() {
        EXPECT_EQ(station->EditProperties(), 1);
        CGeneralDialog* sheet = station->GetPropertySheet();
        D* page = FindSheetPage<D>(sheet);
        EXPECT_NE(page, nullptr);
        EXPECT_TRUE(sheet->SetActivePage(sheet->GetPageIndex(page)));
        return *page;
    }
    // A new row of the set renamed through the editor.
    static void NewNamed(D& page, int set, const char* name) {
        ASSERT_TRUE(page.UserClick(set == 1 ? D::IDC_NEW_RULE1 : D::IDC_NEW_RULE2));
        ASSERT_TRUE(page.UserSetText(D::IDC_RULE_NAME, name));
        ASSERT_TRUE(page.UserClick(D::IDC_APPLY_RULE));
    }

    P* station = nullptr;
    CGLBox* lamp = nullptr;
    CGLBox* lamp2 = nullptr;
};

}  // namespace

TEST_F(RulePageTest, OpensWithCopiesOfTheRowsBetweenTheGeneralAndTheAdvancedPage) {
    station->GetRuleList1().AddTail(P::MakeRuleRow("LEVEL", "", P::kItemLevel, "  ==", "3"));
    station->GetRuleList1().AddTail(P::MakeRuleRow("GONE", "STRANGER", P::kItemSwitch, P::kSwitchOn, ""));
    station->GetRuleList1().AddTail(P::MakeRuleRow("ON", "LAMP", P::kItemSwitch, P::kSwitchOn, ""));
    station->GetRuleList2().AddTail(P::MakeRuleRow("CODE", "", P::kItemLoadInfo, P::kAttrBarcode, "B*"));
    station->SetRule1Enabled(1);
    station->SetRuleLogic(P::kRules1And | P::kRules2Or);
    D& page = Open();
    CGeneralDialog* sheet = station->GetPropertySheet();
    EXPECT_EQ(sheet->GetTitle(), "MultiFunction Station Parameters");
    EXPECT_EQ(page.GetCaption(), "装货/卸货结束时的分流条件");
    EXPECT_EQ(sheet->GetPage(0), &sheet->m_generalPage);
    EXPECT_EQ(sheet->m_generalPage.m_strClass, "M-Station");
    EXPECT_EQ(sheet->GetPageIndex(FindSheetPage<CDepalLogicDlg>(sheet)), sheet->GetPageIndex(&page) + 1);
    // The row on a device not on the control port is left out of the page, not out of the station.
    EXPECT_EQ(Items(page, D::IDC_RULES1), (std::vector<std::string>{"LEVEL", "ON"}));
    EXPECT_EQ(Items(page, D::IDC_RULES2), (std::vector<std::string>{"CODE"}));
    EXPECT_EQ(station->GetRuleList1().GetCount(), 3);
    EXPECT_EQ(page.IsDlgButtonChecked(D::IDC_RULE1_ENABLED), 1);
    EXPECT_EQ(page.IsDlgButtonChecked(D::IDC_RULE2_ENABLED), 0);
    EXPECT_EQ(page.GetCheckedRadioButton(D::IDC_RULE1_OR, D::IDC_RULE1_AND), UINT(D::IDC_RULE1_AND));
    EXPECT_EQ(page.GetCheckedRadioButton(D::IDC_RULE2_OR, D::IDC_RULE2_AND), UINT(D::IDC_RULE2_OR));
    for (UINT id : {D::IDC_RULE_NAME, D::IDC_DEVICE, D::IDC_ITEM, D::IDC_COLUMN3, D::IDC_VALUE})
        EXPECT_FALSE(page.IsControlEnabled(id)) << id;
    EXPECT_TRUE(page.IsControlEnabled(D::IDC_RULES2));

    // A row on a device shows that device (not LAMP2, which LAMP begins) with its items.
    ASSERT_TRUE(page.UserSelect(D::IDC_RULES1, 1));
    EXPECT_EQ(Items(page, D::IDC_DEVICE), (std::vector<std::string>{D::kNoDevice, "LAMP2", "LAMP"}));
    EXPECT_EQ(page.GetDlgItemText(D::IDC_DEVICE), "LAMP");
    EXPECT_EQ(Items(page, D::IDC_ITEM), (std::vector<std::string>{P::kItemSwitch, P::kItemDeviceCount}));
    EXPECT_EQ(page.GetDlgItemText(D::IDC_COLUMN3), P::kSwitchOn);
    EXPECT_FALSE(page.IsControlEnabled(D::IDC_VALUE));
    // Choosing a row of the other set takes the selection away from this one.
    ASSERT_TRUE(page.UserSelect(D::IDC_RULES2, 0));
    EXPECT_EQ(page.GetCurSel(D::IDC_RULES1), -1);
    EXPECT_EQ(page.GetDlgItemText(D::IDC_RULE_NAME), "CODE");
    EXPECT_EQ(page.GetDlgItemText(D::IDC_DEVICE), D::kNoDevice);
    EXPECT_EQ(page.GetDlgItemText(D::IDC_COLUMN3), P::kAttrBarcode);
    EXPECT_EQ(page.GetDlgItemText(D::IDC_VALUE), "B*");
    EXPECT_TRUE(page.IsControlEnabled(D::IDC_VALUE));
}

TEST_F(RulePageTest, NewRowsTakeTheFirstNameNoEntryBeginsWith) {
    D& page = Open();
    ASSERT_TRUE(page.UserClick(D::IDC_NEW_RULE1));
    EXPECT_EQ(Items(page, D::IDC_RULES1), (std::vector<std::string>{"Rule1_1"}));
    ASSERT_TRUE(page.UserClick(D::IDC_NEW_RULE1));
    EXPECT_EQ(page.MakeRuleName(1), "Rule1_3");
    // Without Rule1_1, count + 1 = 2 is taken by Rule1_2.
    ASSERT_TRUE(page.UserSelect(D::IDC_RULES1, 0));
    ASSERT_TRUE(page.UserClick(D::IDC_DELETE_RULE1));
    EXPECT_EQ(Items(page, D::IDC_RULES1), (std::vector<std::string>{"Rule1_2"}));
    EXPECT_EQ(page.MakeRuleName(1), "Rule1_3");
    ASSERT_TRUE(page.UserClick(D::IDC_DELETE_RULE1));  // the selection went with the row: nothing
    EXPECT_EQ(page.GetItemCount(D::IDC_RULES1), 1);

    // A single row renamed: a name it begins with, in any case, counts as taken.
    struct Case {
        const char* rename;
        const char* next;
    } cases[] = {{"Rule1_23", "Rule1_3"}, {"rule1_2x", "Rule1_3"}, {"Other", "Rule1_2"}};
    for (const Case& c : cases) {
        ASSERT_TRUE(page.UserSelect(D::IDC_RULES1, 0));
        ASSERT_TRUE(page.UserSetText(D::IDC_RULE_NAME, c.rename));
        ASSERT_TRUE(page.UserClick(D::IDC_APPLY_RULE));
        EXPECT_EQ(Items(page, D::IDC_RULES1), (std::vector<std::string>{c.rename}));
        EXPECT_EQ(page.MakeRuleName(1), c.next) << c.rename;
    }
    ASSERT_TRUE(page.UserClick(D::IDC_NEW_RULE2));
    EXPECT_EQ(Items(page, D::IDC_RULES2), (std::vector<std::string>{"Rule2_1"}));
    EXPECT_EQ(page.IsDlgButtonChecked(D::IDC_RULE2_ENABLED), 1);
}

TEST_F(RulePageTest, TheEditorOffersTheItemsOfTheLoadAndOfADevice) {
    D& page = Open();
    ASSERT_EQ(page.IsDlgButtonChecked(D::IDC_RULE1_ENABLED), 0);
    ASSERT_TRUE(page.UserClick(D::IDC_NEW_RULE1));
    // A new row: the load's barcode "barcode001", rules 1 switched on, the row selected.
    EXPECT_EQ(page.IsDlgButtonChecked(D::IDC_RULE1_ENABLED), 1);
    EXPECT_EQ(page.GetCurSel(D::IDC_RULES1), 0);
    EXPECT_EQ(page.GetDlgItemText(D::IDC_RULE_NAME), "Rule1_1");
    EXPECT_EQ(page.GetCurSel(D::IDC_DEVICE), 0);
    EXPECT_EQ(Items(page, D::IDC_ITEM), (std::vector<std::string>{P::kItemLoadInfo, P::kItemBank, P::kItemBay,
                                                                  P::kItemLevel, P::kItemRemaining}));
    EXPECT_EQ(Items(page, D::IDC_COLUMN3),
              (std::vector<std::string>{P::kAttrBarcode, P::kAttrDestination, P::kAttrSortCode}));
    EXPECT_EQ(page.GetDlgItemText(D::IDC_VALUE), D::kNewRuleValue);
    for (UINT id : {D::IDC_RULE_NAME, D::IDC_DEVICE, D::IDC_ITEM, D::IDC_COLUMN3, D::IDC_VALUE})
        EXPECT_TRUE(page.IsControlEnabled(id)) << id;

    // The level: operators, and the value rewritten as the number it starts with.
    ASSERT_TRUE(page.UserSelect(D::IDC_ITEM, 3));
    EXPECT_EQ(Items(page, D::IDC_COLUMN3), kOperators);
    EXPECT_EQ(page.GetCurSel(D::IDC_COLUMN3), 0);
    EXPECT_EQ(page.GetDlgItemText(D::IDC_VALUE), "0");
    ASSERT_TRUE(page.UserSetText(D::IDC_VALUE, "12abc"));
    ASSERT_TRUE(page.UserSelect(D::IDC_ITEM, 4));
    EXPECT_EQ(page.GetDlgItemText(D::IDC_VALUE), "12");
    // A device: its switch empties and locks the value; its load count opens it again.
    ASSERT_TRUE(page.UserSelect(D::IDC_DEVICE, 2));
    EXPECT_EQ(Items(page, D::IDC_ITEM), (std::vector<std::string>{P::kItemSwitch, P::kItemDeviceCount}));
    EXPECT_EQ(Items(page, D::IDC_COLUMN3), (std::vector<std::string>{P::kSwitchOn, P::kSwitchOff}));
    EXPECT_EQ(page.GetDlgItemText(D::IDC_VALUE), "");
    EXPECT_FALSE(page.IsControlEnabled(D::IDC_VALUE));
    ASSERT_TRUE(page.UserSelect(D::IDC_ITEM, 1));
    EXPECT_TRUE(page.IsControlEnabled(D::IDC_VALUE));
    EXPECT_EQ(Items(page, D::IDC_COLUMN3), kOperators);
    EXPECT_EQ(page.GetDlgItemText(D::IDC_VALUE), "0");
    ASSERT_TRUE(page.UserSelect(D::IDC_ITEM, 0));
    ASSERT_TRUE(page.UserSelect(D::IDC_COLUMN3, 1));
    ASSERT_TRUE(page.UserClick(D::IDC_APPLY_RULE));
    EXPECT_EQ(Rows(page.GetPageRules(1)), (std::vector<Row>{{"Rule1_1", "LAMP", P::kItemSwitch, P::kSwitchOff, ""}}));
    EXPECT_EQ(page.GetEditRule(), nullptr);
    EXPECT_FALSE(page.IsControlEnabled(D::IDC_RULE_NAME));

    // Back on the load: the first device entry stores an empty device; the count row keeps its
    // empty item text.
    ASSERT_TRUE(page.UserSelect(D::IDC_RULES1, 0));
    ASSERT_TRUE(page.UserSelect(D::IDC_DEVICE, 0));
    EXPECT_TRUE(page.IsControlEnabled(D::IDC_VALUE));
    ASSERT_TRUE(page.UserSelect(D::IDC_ITEM, 3));
    ASSERT_TRUE(page.UserSelect(D::IDC_COLUMN3, 4));
    ASSERT_TRUE(page.UserSetText(D::IDC_VALUE, "3"));
    ASSERT_TRUE(page.UserClick(D::IDC_APPLY_RULE));
    ASSERT_TRUE(page.UserClick(D::IDC_NEW_RULE1));
    ASSERT_TRUE(page.UserSelect(D::IDC_DEVICE, 2));
    ASSERT_TRUE(page.UserSelect(D::IDC_ITEM, 1));
    ASSERT_TRUE(page.UserSelect(D::IDC_COLUMN3, 0));
    ASSERT_TRUE(page.UserSetText(D::IDC_VALUE, "2"));
    ASSERT_TRUE(page.UserClick(D::IDC_APPLY_RULE));
    EXPECT_EQ(Rows(page.GetPageRules(1)), (std::vector<Row>{{"Rule1_1", "", P::kItemLevel, "  ==", "3"},
                                                            {"Rule1_2", "LAMP", P::kItemDeviceCount, "  <", "2"}}));
    // Shown again, the count row selects its own (empty) item, not the switch.
    ASSERT_TRUE(page.UserSelect(D::IDC_RULES1, 1));
    EXPECT_EQ(page.GetCurSel(D::IDC_ITEM), 1);
    EXPECT_EQ(page.GetDlgItemText(D::IDC_COLUMN3), "  <");
    EXPECT_EQ(page.GetDlgItemText(D::IDC_VALUE), "2");
}

TEST_F(RulePageTest, CopyDeleteRadiosAndTheUnconditionalSwitch) {
    D& page = Open();
    ASSERT_TRUE(page.UserClick(D::IDC_COPY_RULE1));  // nothing selected: nothing copied
    EXPECT_EQ(page.GetItemCount(D::IDC_RULES1), 0);
    ASSERT_TRUE(page.UserClick(D::IDC_NEW_RULE1));
    ASSERT_TRUE(page.UserClick(D::IDC_COPY_RULE1));
    EXPECT_EQ(Items(page, D::IDC_RULES1), (std::vector<std::string>{"Rule1_1", "Rule1_1 copy"}));
    EXPECT_EQ(page.GetDlgItemText(D::IDC_RULE_NAME), "Rule1_1 copy");
    // The editor shows the copy: applying renames the copy, not the row it came from.
    ASSERT_TRUE(page.UserSetText(D::IDC_RULE_NAME, "Second"));
    ASSERT_TRUE(page.UserClick(D::IDC_APPLY_RULE));
    EXPECT_EQ(Items(page, D::IDC_RULES1), (std::vector<std::string>{"Rule1_1", "Second"}));
    EXPECT_EQ(Rows(page.GetPageRules(1))[1],
              (Row{"Second", "", P::kItemLoadInfo, P::kAttrBarcode, D::kNewRuleValue}));

    // Radios keep one bit of each pair.
    ASSERT_TRUE(page.UserClick(D::IDC_RULE1_AND));
    ASSERT_TRUE(page.UserClick(D::IDC_RULE2_AND));
    EXPECT_EQ(page.GetRuleLogic(), P::kRules1And | P::kRules2And);
    ASSERT_TRUE(page.UserClick(D::IDC_RULE1_OR));
    EXPECT_EQ(page.GetRuleLogic(), P::kRules1Or | P::kRules2And);

    // 119 greys the whole rules-2 group and clears the editor; Apply then writes nothing.
    const UINT group2[] = {D::IDC_RULE2_ENABLED, D::IDC_RULE2_OR,     D::IDC_RULE2_AND, D::IDC_RULES2,
                           D::IDC_NEW_RULE2,     D::IDC_DELETE_RULE2, D::IDC_COPY_RULE2};
    ASSERT_TRUE(page.UserSelect(D::IDC_RULES1, 0));
    ASSERT_TRUE(page.UserClick(D::IDC_UNCONDITIONAL));
    for (UINT id : group2) EXPECT_FALSE(page.IsControlEnabled(id)) << id;
    EXPECT_FALSE(page.UserClick(D::IDC_NEW_RULE2));
    EXPECT_EQ(page.GetRuleLogic(), P::kRules1Or | P::kRules2And | P::kUnconditional);
    EXPECT_EQ(page.GetDlgItemText(D::IDC_RULE_NAME), "");
    ASSERT_TRUE(page.UserClick(D::IDC_APPLY_RULE));
    EXPECT_EQ(Rows(page.GetPageRules(1))[0][0], "Rule1_1");
    ASSERT_TRUE(page.UserClick(D::IDC_UNCONDITIONAL));
    for (UINT id : group2) EXPECT_TRUE(page.IsControlEnabled(id)) << id;
    EXPECT_EQ(page.GetRuleLogic(), P::kRules1Or | P::kRules2And);

    // Deleting the selected row takes it out of the list and the page.
    ASSERT_TRUE(page.UserSelect(D::IDC_RULES1, 0));
    ASSERT_TRUE(page.UserClick(D::IDC_DELETE_RULE1));
    EXPECT_EQ(Items(page, D::IDC_RULES1), (std::vector<std::string>{"Second"}));
    EXPECT_EQ(page.GetPageRules(1).GetCount(), 1);
    EXPECT_FALSE(page.IsControlEnabled(D::IDC_RULE_NAME));
}

TEST_F(RulePageTest, CancelLeavesTheStationApplyTakesCopiesAndPrunes) {
    station->GetRuleList1().AddTail(P::MakeRuleRow("KEEP", "", P::kItemLevel, "  ==", "3"));
    station->GetRuleList1().AddTail(P::MakeRuleRow("GONE", "STRANGER", P::kItemSwitch, P::kSwitchOn, ""));
    station->SetRuleLogic(P::kRules1Or | P::kRules2Or);
    const std::vector<Row> before = Rows(station->GetRuleList1());
    {
        D& page = Open();
        ASSERT_TRUE(page.UserClick(D::IDC_NEW_RULE1));
        ASSERT_TRUE(page.UserClick(D::IDC_NEW_RULE2));
        ASSERT_TRUE(page.UserClick(D::IDC_UNCONDITIONAL));
        station->GetPropertySheet()->PressCancel();
    }
    EXPECT_EQ(station->GetPropertySheet(), nullptr);
    EXPECT_EQ(Rows(station->GetRuleList1()), before);
    EXPECT_EQ(station->GetRuleList2().GetCount(), 0);
    EXPECT_EQ(station->GetRule1Enabled(), 0);
    EXPECT_EQ(station->GetRuleLogic(), P::kRules1Or | P::kRules2Or);

    D& page = Open();
    ASSERT_TRUE(page.UserClick(D::IDC_NEW_RULE1));
    ASSERT_TRUE(page.UserSelect(D::IDC_DEVICE, 2));  // LAMP, switch on
    ASSERT_TRUE(page.UserClick(D::IDC_APPLY_RULE));
    ASSERT_TRUE(page.UserClick(D::IDC_NEW_RULE2));
    ASSERT_TRUE(page.UserClick(D::IDC_RULE2_AND));
    ASSERT_TRUE(page.UserClick(D::IDC_UNCONDITIONAL));
    ASSERT_TRUE(station->GetPropertySheet()->PressApply());
    EXPECT_EQ(Rows(station->GetRuleList1()),
              (std::vector<Row>{{"KEEP", "", P::kItemLevel, "  ==", "3"}, {"Rule1_2", "LAMP", P::kItemSwitch, P::kSwitchOn, ""}}));
    EXPECT_EQ(station->GetRuleList2().GetCount(), 1);
    EXPECT_EQ(station->GetRule1Enabled(), 1);
    EXPECT_EQ(station->GetRule2Enabled(), 1);
    EXPECT_EQ(station->GetRuleLogic(), P::kRules1Or | P::kRules2And | P::kUnconditional);
    // The station holds copies: the page's rows are its own.
    EXPECT_NE(station->GetRuleList1().GetTail(), page.GetPageRules(1).GetTail());
    // LAMP leaves the control port while the sheet is open: its row is dropped when applied.
    station->RemoveControlLink1(lamp);
    ASSERT_TRUE(page.UserClick(D::IDC_RULE1_ENABLED));
    ASSERT_TRUE(station->GetPropertySheet()->PressOK());
    EXPECT_EQ(station->GetPropertySheet(), nullptr);
    EXPECT_EQ(Rows(station->GetRuleList1()), (std::vector<Row>{{"KEEP", "", P::kItemLevel, "  ==", "3"}}));
    EXPECT_EQ(station->GetRule1Enabled(), 0);
}
