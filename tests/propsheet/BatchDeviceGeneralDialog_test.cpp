// The batch device's sheet "IP2 Parameters" opened through the device's own EditProperties: the
// rule panel (register, replace, delete, default names), what OK, Apply and Cancel hand to the
// device, the device map the rule pages offer, and elements deleted while the sheet is open.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "logic/batch/BatchDeviceGeneralDialog.h"
#include "logic/batch/BatchDeviceModel.h"
#include "logic/batch/RuleParameterNames.h"

namespace {

using Sheet = CBatchDeviceGeneralDialog;
using IF = CBatchDeviceIFPage;

// Each test works on one batch device through its real sheet. Three places hold rules and must not
// be confused: the device's list, the sheet's m_Rules with the registered ones, and m_WorkRule,
// which the pages edit.
class BatchSheetTest : public ::testing::Test {
protected:
    BatchModel m;
    CGLBatchDevice* ip = nullptr;

    // The rule parameter names live outside the fixture, so they are reset before the device is
    // made and again in the destructor; otherwise one test's names could reach the next.
    BatchSheetTest() {
        ResetRuleParameterNames();
        ip = m.Device("IP2_00001");
    }
    ~BatchSheetTest() override { ResetRuleParameterNames(); }

    // Without an argument it opens the sheet of ip. The cast gives null if the device opened
    // another kind of sheet. It can be called again once the sheet has been closed by OK or
    // Cancel.
    Sheet* Open(CGLBatchDevice* device = nullptr) {
        device = device ? device : ip;
        EXPECT_EQ(device->EditProperties(), 1);
        auto* sheet = dynamic_cast<Sheet*>(device->GetPropertySheet());
        EXPECT_NE(sheet, nullptr);
        EXPECT_TRUE(sheet && sheet->IsOpen());
        return sheet;
    }
    // The panel belongs to the sheet, so the reference is good only while the sheet is open.
    static CDialog& Panel(Sheet* sheet) { return sheet->GetSheetStrip(); }
    static std::vector<CString> Entries(Sheet* sheet) {
        std::vector<CString> entries;
        for (int i = 0; i < Panel(sheet).GetItemCount(Sheet::IDC_RULE_LIST); ++i)
            entries.push_back(Panel(sheet).GetItemText(Sheet::IDC_RULE_LIST, i));
        return entries;
    }
    static CString Selected(Sheet* sheet) {
        const int index = Panel(sheet).GetCurSel(Sheet::IDC_RULE_LIST);
        return index < 0 ? CString("<none>") : Panel(sheet).GetItemText(Sheet::IDC_RULE_LIST, index);
    }
    // Matches the whole text, so "Rule1" cannot pick "Rule10". UserSelect acts as the user would,
    // which loads the chosen rule into the pages.
    static void Choose(Sheet* sheet, const char* entry) {
        const int index = Panel(sheet).FindItemExact(Sheet::IDC_RULE_LIST, entry);
        ASSERT_GE(index, 0) << entry;
        ASSERT_TRUE(Panel(sheet).UserSelect(Sheet::IDC_RULE_LIST, index));
    }
    static void Register(Sheet* sheet) { ASSERT_TRUE(Panel(sheet).UserClick(Sheet::IDC_REGISTER_RULE)); }
    static void Delete(Sheet* sheet) { ASSERT_TRUE(Panel(sheet).UserClick(Sheet::IDC_DELETE_RULE)); }
    // Keeps the list's order, so comparisons check the sequence of the rules as well as their
    // names.
    static std::vector<CString> Names(CObList& rules) {
        std::vector<CString> names;
        for (CObject* o : rules) names.push_back(static_cast<CBatchDeviceExpr*>(o)->m_strName);
        return names;
    }
    // Gives null when n is past the end. The term is still owned by its rule.
    static CBatchDeviceExprTerm* Term(CObList& terms, int n) {
        POSITION pos = terms.FindIndex(n);
        return pos ? static_cast<CBatchDeviceExprTerm*>(terms.GetAt(pos)) : nullptr;
    }
    // Picks by text and not by index, because the order in which devices are offered is not fixed.
    static void Pick(CDialog& page, UINT id, const char* text) {
        const int index = page.FindItemExact(id, text);
        ASSERT_GE(index, 0) << text;
        ASSERT_TRUE(page.UserSelect(id, index));
    }
};

TEST_F(BatchSheetTest, SheetHoldsTheRulePagesAfterTheGeneralPageAndThePanel) {
    Sheet* sheet = Open();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->GetTitle(), "IP2 Parameters");
    EXPECT_TRUE(m.ui.MessageBoxes().empty());
    // The other rule pages are checked relative to this index, so pages may be added before them,
    // but the five must stay next to each other in this order.
    const int schedule = sheet->GetPageIndex(&sheet->m_SchedulePage);
    EXPECT_GT(schedule, sheet->GetPageIndex(&sheet->m_generalPage));
    const CPropertyPage* order[] = {&sheet->m_SchedulePage, &sheet->m_IfPage, &sheet->m_ThenPage,
                                    &sheet->m_ElsePage, &sheet->m_VariablePage};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(sheet->GetPageIndex(order[i]), schedule + i);
        // Page 0 is the active one, yet the rule pages are already initialised, so the panel can
        // load a rule into them before the user visits them.
        EXPECT_TRUE(order[i]->IsInitialised());
    }
    EXPECT_EQ(sheet->GetActiveIndex(), 0);
    EXPECT_EQ(sheet->m_ElsePage.GetCaption(), "执行部分对话框(ELSE)");
    EXPECT_EQ(sheet->m_ThenPage.GetCaption(), "执行部分对话框(THEN)");
    EXPECT_TRUE(Panel(sheet).IsOpen());
    EXPECT_EQ(Panel(sheet).GetDlgItemText(Sheet::IDC_REGISTER_RULE), "登录规则");
    EXPECT_EQ(Panel(sheet).GetDlgItemText(Sheet::IDC_DELETE_RULE), "删除规则");
    EXPECT_EQ(Entries(sheet), std::vector<CString>{"新建"});
    EXPECT_EQ(GetRuleClassNameCount(), 43);
    sheet->PressCancel();
}

// The default name takes its number from a counter that only moves forward: Rule1 and Rule2 are
// made, Rule1 is deleted, and the next is Rule3, leaving 4 as the next number.
TEST_F(BatchSheetTest, RegisteringDeletingAndOkFollowTheDefaultNames) {
    Sheet* sheet = Open();
    ASSERT_NE(sheet, nullptr);
    Register(sheet);
    EXPECT_EQ(Entries(sheet), (std::vector<CString>{"新建", "Rule1"}));
    EXPECT_EQ(Selected(sheet), "Rule1");
    // Registering again replaces the selected rule.
    Register(sheet);
    EXPECT_EQ(Names(sheet->m_Rules), std::vector<CString>{"Rule1"});
    // Choosing "新建" is what makes Register add a rule; with a rule selected it would replace that
    // one.
    Choose(sheet, "新建");
    Register(sheet);
    EXPECT_EQ(Names(sheet->m_Rules), (std::vector<CString>{"Rule1", "Rule2"}));
    Choose(sheet, "Rule1");
    Delete(sheet);
    EXPECT_EQ(Entries(sheet), (std::vector<CString>{"新建", "Rule2"}));
    EXPECT_EQ(Selected(sheet), "新建");
    // Deleting with "新建" selected changes nothing; the deleted name is not used again.
    Delete(sheet);
    EXPECT_EQ(Names(sheet->m_Rules), std::vector<CString>{"Rule2"});
    // One rule is left at this point, so a number taken from the list's size would give Rule2 a
    // second time.
    Register(sheet);
    EXPECT_EQ(Selected(sheet), "Rule3");
    // Registering changes only the sheet's own list; the device receives it on OK.
    EXPECT_TRUE(ip->GetRules().IsEmpty());
    ASSERT_TRUE(sheet->PressOK());
    EXPECT_EQ(ip->GetPropertySheet(), nullptr);
    EXPECT_EQ(Names(ip->GetRules()), (std::vector<CString>{"Rule2", "Rule3"}));
    EXPECT_EQ(ip->GetNextRuleNumber(), 4);
    EXPECT_EQ(ip->GetCurrentRule(), "Rule3");

    // Opened again, the current rule is selected and loaded into the pages.
    sheet = Open();
    EXPECT_EQ(Selected(sheet), "Rule3");
    // The pages edit the sheet's working rule, not the registered one, so changes count only after
    // Register.
    EXPECT_EQ(sheet->m_IfPage.GetRule(), &sheet->m_WorkRule);
    EXPECT_EQ(sheet->m_WorkRule.m_strName, "Rule3");
    sheet->PressCancel();
}

TEST_F(BatchSheetTest, ConditionThatDoesNotCompileIsReportedAndNotRegistered) {
    Sheet* sheet = Open();
    ASSERT_NE(sheet, nullptr);
    IF& page = sheet->m_IfPage;
    // Nothing is loaded until an entry is picked.
    EXPECT_EQ(page.GetRule(), nullptr);
    Choose(sheet, "新建");
    ASSERT_TRUE(page.UserClick(IF::RowCheckId(0)));
    ASSERT_TRUE(page.UserSelect(IF::ConjunctionId(0), 1));  // a trailing AND
    // Counted first so that the check sees exactly one new box, whatever was shown before.
    const size_t boxes = m.ui.MessageBoxes().size();
    Register(sheet);
    ASSERT_EQ(m.ui.MessageBoxes().size(), boxes + 1);
    // Compiling a copy leaves the working rule untouched and yields the very message the sheet
    // should have shown. A non-zero result means it failed.
    CBatchDeviceExpr copy(sheet->m_WorkRule);
    CString expected;
    ASSERT_NE(copy.Compile(expected), 0);
    EXPECT_EQ(m.ui.MessageBoxes().back().text, expected);
    EXPECT_TRUE(sheet->m_Rules.IsEmpty());
    EXPECT_EQ(Entries(sheet), std::vector<CString>{"新建"});
    // The pages keep what was entered.
    EXPECT_EQ(page.GetCurSel(IF::ConjunctionId(0)), 1);
    sheet->PressCancel();
}

// Three rounds on one device: an edit that was never registered and then OK, a registration with
// Apply, and changes thrown away with Cancel.
TEST_F(BatchSheetTest, OnlyRegisteredRulesReachTheDeviceAndCancelChangesNothing) {
    std::unique_ptr<CBatchDeviceExpr> rule = ArrivalRule("Rule1", "ANY", "");
    ip->GetRules().AddTail(rule.release());
    // Has to match the rule added by hand; with the counter still at 1 the next registration would
    // be named Rule1 too.
    ip->SetNextRuleNumber(2);
    ip->SetCurrentRule("Rule1");

    Sheet* sheet = Open();
    ASSERT_NE(sheet, nullptr);
    // Ticking the row adds a term to the working rule at once. Register is not pressed, so OK
    // passes on Rule1 without that term.
    ASSERT_TRUE(sheet->m_IfPage.UserClick(IF::RowCheckId(0)));
    EXPECT_EQ(sheet->m_WorkRule.m_IfTerms.GetCount(), 1);
    ASSERT_TRUE(sheet->PressOK());
    auto* kept = static_cast<CBatchDeviceExpr*>(ip->GetRules().GetHead());
    EXPECT_TRUE(kept->m_IfTerms.IsEmpty());
    EXPECT_EQ(Names(ip->GetRules()), std::vector<CString>{"Rule1"});

    // Apply hands the registered rules over and the sheet stays open.
    sheet = Open();
    Choose(sheet, "新建");
    Register(sheet);
    ASSERT_TRUE(sheet->PressApply());
    EXPECT_EQ(ip->GetPropertySheet(), sheet);
    EXPECT_EQ(Names(ip->GetRules()), (std::vector<CString>{"Rule1", "Rule2"}));
    EXPECT_EQ(ip->GetNextRuleNumber(), 3);
    sheet->PressCancel();
    // Rule2 has already been applied and stays with the device after Cancel, so the counter, the
    // current rule and the list are put back by hand for the last round.
    ip->SetNextRuleNumber(2);
    ip->SetCurrentRule("Rule1");
    CGLBatchDevice::DeleteRuleByName(ip->GetRules(), "Rule2");

    sheet = Open();
    // Adds one rule and deletes another, so Cancel has to discard both, along with the number the
    // new rule used up.
    Choose(sheet, "新建");
    Register(sheet);
    Choose(sheet, "Rule1");
    Delete(sheet);
    sheet->PressCancel();
    EXPECT_EQ(ip->GetPropertySheet(), nullptr);
    EXPECT_EQ(Names(ip->GetRules()), std::vector<CString>{"Rule1"});
    EXPECT_EQ(ip->GetNextRuleNumber(), 2);
    EXPECT_EQ(ip->GetCurrentRule(), "Rule1");
}

// A current rule name that matches nothing is not replaced by the first rule: no rule is loaded,
// the list shows "新建", and the rows stay unticked with empty boxes.
TEST_F(BatchSheetTest, CurrentRuleNotAmongTheRulesOpensWithEmptyPages) {
    ip->GetRules().AddTail(ArrivalRule("Rule1", "ANY", "").release());
    ip->SetCurrentRule("Rule7");
    Sheet* sheet = Open();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->m_IfPage.GetRule(), nullptr);
    EXPECT_EQ(sheet->m_ThenPage.GetRule(), nullptr);
    EXPECT_EQ(Selected(sheet), "新建");
    EXPECT_EQ(Entries(sheet), (std::vector<CString>{"新建", "Rule1"}));
    EXPECT_EQ(sheet->m_IfPage.IsDlgButtonChecked(IF::RowCheckId(0)), 0);
    EXPECT_EQ(sheet->m_IfPage.GetItemCount(IF::LeftVariableId(0)), 0);
    sheet->PressCancel();
}

// The links form a chain, ip to D1 to D2, each entered in both directions. ip has no direct link
// to D2, so D2 can only be offered by following the links.
TEST_F(BatchSheetTest, DeviceMapFollowsNamedLinksAndDeletedDevicesLeaveTheSheet) {
    CGLBatchDevice* d1 = m.Device("D1");
    CGLBatchDevice* d2 = m.Device("D2");
    ip->AddNamedLink2(d1);
    d1->AddNamedLink2(ip);
    d1->AddNamedLink2(d2);
    d2->AddNamedLink2(d1);

    Sheet* sheet = Open();
    ASSERT_NE(sheet, nullptr);
    IF& page = sheet->m_IfPage;
    // The device itself, always in the first row here, plus D1 and D2.
    ASSERT_EQ(page.GetItemCount(IF::LeftDeviceId(0)), 3);
    EXPECT_EQ(page.GetItemText(IF::LeftDeviceId(0), 0), "自设备");
    // Compared as a set because the map does not promise an order.
    const std::set<CString> offered = {page.GetItemText(IF::LeftDeviceId(0), 1),
                                       page.GetItemText(IF::LeftDeviceId(0), 2)};
    EXPECT_EQ(offered, (std::set<CString>{"D1", "D2"}));
    void* value = nullptr;
    EXPECT_TRUE(ip->GetNamedLinks2().Lookup("D2", value) && value == d2);
    EXPECT_TRUE(d2->GetNamedLinks2().Lookup("IP2_00001", value) && value == ip);
    // The device itself is not in the map; its row in the box is added separately.
    EXPECT_EQ(ip->GetDeviceMap().GetCount(), 2);

    // A rule naming D2 on the left and D1 on the right, registered; the working rule keeps it too.
    Choose(sheet, "新建");
    ASSERT_TRUE(page.UserClick(IF::RowCheckId(0)));
    Pick(page, IF::LeftDeviceId(0), "D2");
    Pick(page, IF::RightDeviceId(0), "D1");
    Register(sheet);
    ASSERT_EQ(sheet->m_Rules.GetCount(), 1);
    auto* registered = static_cast<CBatchDeviceExpr*>(sheet->m_Rules.GetHead());
    ASSERT_EQ(Term(registered->m_IfTerms, 0)->m_pDevice, d2);
    EXPECT_EQ(Term(registered->m_IfTerms, 0)->m_pRightDevice, d1);

    // Both rules hold a raw pointer to D2, so deleting it must clear the pointer and mark the term
    // invalid in each. After this call d2 itself must not be used.
    m.doc.RemoveElement(d2, 1);
    for (CBatchDeviceExpr* rule : {registered, &sheet->m_WorkRule}) {
        CBatchDeviceExprTerm* t = Term(rule->m_IfTerms, 0);
        EXPECT_EQ(t->m_pDevice, nullptr);
        EXPECT_EQ(t->m_bValid, 0);
    }
    EXPECT_FALSE(ip->GetDeviceMap().Lookup("D2", value));

    // A name the map no longer holds is stored as no device.
    ip->GetDeviceMap().RemoveKey("D1");
    page.StoreRule();
    EXPECT_EQ(Term(sheet->m_WorkRule.m_IfTerms, 0)->m_pRightDevice, nullptr);
    sheet->PressCancel();
}

} // namespace
