// The condition page and the THEN and ELSE pages of the batch device's sheet, driven headless in
// the sheet the device opens: rows made by their check boxes, the operand and operator lists by
// type, what each row's enabling allows, the trigger and outcome parts, paging, and the IP
// device's sheet without its trigger and outcome controls.
#include <gtest/gtest.h>

#include <vector>

#include "logic/batch/BatchDeviceGeneralDialog.h"
#include "logic/batch/BatchDeviceModel.h"
#include "logic/batch/BatchDeviceRuleLists.h"
#include "logic/batch/RuleParameterNames.h"

namespace {

using Sheet = CBatchDeviceGeneralDialog;
using IF = CBatchDeviceIFPage;
using Then = CBatchDeviceThenPage;

// A device whose switch position and label other devices read and write through its value protocol.
class SwitchDevice : public CGLElement {
public:
    // The schema is a flat list of name and type pairs, and the count is the number of pairs: six
    // fields give 3.
    CString GetReadValueSchema(int* count) override {
        *count = 3;
        return "PreviousSwitch,INTEGER,Label,STRING,Level,FLOAT";
    }
    // Level is missing here, which makes it a variable that can be read but not set.
    CString GetWriteValueSchema(int* count) override {
        *count = 2;
        return "PreviousSwitch,INTEGER,Label,STRING";
    }
};

std::vector<CString> Items(const CDialog& page, UINT id) {
    std::vector<CString> items;
    for (int i = 0; i < page.GetItemCount(id); ++i) items.push_back(page.GetItemText(id, i));
    return items;
}

// Each test works on one device in a small model, opens that device's sheet and then acts on the
// pages as a user would. Results are read from the sheet's work rule or, after registering, from
// its rule list.
class RulePagesTest : public ::testing::Test {
protected:
    BatchModel m;
    CGLBatchDevice* ip = nullptr;
    // The sheet belongs to the device; this pointer is only valid after OpenNewRule.
    Sheet* sheet = nullptr;

    // No test here fills the names itself, so the lists the pages show depend on the names being
    // filled after this reset.
    RulePagesTest() {
        ResetRuleParameterNames();
        ip = m.Device("IP2_00001");
    }
    ~RulePagesTest() override {
        // The sheet stays open when a test ends. It is cancelled here, in the destructor body,
        // while the model and the device still exist. The pointer is null if no sheet was opened.
        if (ip->GetPropertySheet()) ip->GetPropertySheet()->PressCancel();
        ResetRuleParameterNames();
    }
    // Opens the device's sheet on a new rule.
    void OpenNewRule() {
        ASSERT_EQ(ip->EditProperties(), 1);
        sheet = dynamic_cast<Sheet*>(ip->GetPropertySheet());
        ASSERT_NE(sheet, nullptr);
        // Selecting row 0 of the rule list starts the new rule; the tests then find it empty in
        // m_WorkRule.
        ASSERT_TRUE(sheet->GetSheetStrip().UserSelect(Sheet::IDC_RULE_LIST, 0));
    }
    // Entries are chosen by text, so a test does not depend on their position. The function
    // returns void because the ASSERT macros need that. UserSelect goes through the page's own
    // handling, so dependent lists are refilled and controls enabled as for a real choice.
    static void Pick(CDialog& page, UINT id, const char* text) {
        const int index = page.FindItemExact(id, text);
        ASSERT_GE(index, 0) << text;
        ASSERT_TRUE(page.UserSelect(id, index));
    }
    // Returns null when the list has no term n, so callers can only follow the pointer for terms
    // known to exist.
    static CBatchDeviceExprTerm* Term(CObList& terms, int n) {
        POSITION pos = terms.FindIndex(n);
        return pos ? static_cast<CBatchDeviceExprTerm*>(terms.GetAt(pos)) : nullptr;
    }
    static bool Enabled(const CDialog& page, UINT id) { return page.IsControlEnabled(id); }
};

// ---- condition page ------------------------------------------------------------------------------

TEST_F(RulePagesTest, RowChecksMakeTermsAndEarlierRowsStayInvalid) {
    OpenNewRule();
    IF& page = sheet->m_IfPage;
    // The pager counts the terms plus one empty row for the next term: no terms give 1, one term
    // gives 2 and four terms give 5.
    EXPECT_EQ(page.GetPager().GetItemCount(), 1);
    EXPECT_EQ(page.GetDlgItemText(IF::IDC_PAGE_LABEL), "1/1");
    EXPECT_EQ(page.IsDlgButtonChecked(IF::RowCheckId(0)), 0);
    EXPECT_FALSE(Enabled(page, IF::LeftDeviceId(0)));

    ASSERT_TRUE(page.UserClick(IF::RowCheckId(0)));
    EXPECT_EQ(sheet->m_WorkRule.m_IfTerms.GetCount(), 1);
    EXPECT_EQ(page.GetPager().GetItemCount(), 2);
    ASSERT_TRUE(page.UserClick(IF::RowCheckId(0)));  // cleared again: the term stays

    // Rows and terms share their index, so checking row 3 creates every term up to it: rows 1 and
    // 2 get terms although nobody checked them.
    ASSERT_TRUE(page.UserClick(IF::RowCheckId(3)));
    CObList& terms = sheet->m_WorkRule.m_IfTerms;
    ASSERT_EQ(terms.GetCount(), 4);
    EXPECT_EQ(page.GetPager().GetItemCount(), 5);
    // This entry stands for the device that owns the sheet; the registered term below holds the
    // device pointer itself.
    EXPECT_EQ(GetSelectedText(&page, IF::LeftDeviceId(3)), "自设备");
    EXPECT_EQ(GetSelectedText(&page, IF::LeftVariableId(3)), "Power");
    EXPECT_EQ(page.GetLeftType(3), "BOOL");
    EXPECT_EQ(GetSelectedText(&page, IF::RightDeviceId(3)), "自设备");
    EXPECT_TRUE(Enabled(page, IF::LeftVariableId(3)));

    ASSERT_TRUE(sheet->GetSheetStrip().UserClick(Sheet::IDC_REGISTER_RULE));
    ASSERT_EQ(sheet->m_Rules.GetCount(), 1);
    auto* rule = static_cast<CBatchDeviceExpr*>(sheet->m_Rules.GetHead());
    // Term 0 was checked and cleared, terms 1 and 2 were only created to fill the gap. All three
    // keep their place in the list but are marked invalid.
    for (int n = 0; n < 3; ++n) EXPECT_EQ(Term(rule->m_IfTerms, n)->m_bValid, 0) << n;
    CBatchDeviceExprTerm* last = Term(rule->m_IfTerms, 3);
    EXPECT_EQ(last->m_bValid, 1);
    EXPECT_EQ(last->m_pDevice, ip);
    EXPECT_EQ(last->m_strVariable, "Power");
    EXPECT_EQ(last->m_strType, "BOOL");
    EXPECT_EQ(last->m_strOperator, "==");
    // One valid term is enough, even behind three invalid ones.
    EXPECT_TRUE(rule->HasCondition());
}

TEST_F(RulePagesTest, LeftTypeChoosesOperatorsDefaultConstantAndRightList) {
    OpenNewRule();
    IF& page = sheet->m_IfPage;
    ASSERT_TRUE(page.UserClick(IF::RowCheckId(0)));

    // Choosing a variable changes three things by its type: the operators, the default constant
    // and the right operand's list. For a STRING the right list holds only STRING variables, 32 of
    // them.
    Pick(page, IF::LeftVariableId(0), "Str1");
    EXPECT_EQ(Items(page, IF::OperatorId(0)),
              (std::vector<CString>{"==", "REGEXP", ">", "<", "!=", ">=", "<="}));
    EXPECT_EQ(page.GetDlgItemText(IF::ConstantId(0)), "");
    const std::vector<CString> right = Items(page, IF::RightVariableId(0));
    ASSERT_EQ(right.size(), 32u);
    for (const CString& v : right) EXPECT_EQ(GetVariableType(ip, FALSE, v, ""), "STRING") << v.str();

    // INTEGER to FLOAT keeps the right operand; BOOL refills it.
    Pick(page, IF::LeftVariableId(0), "StartStopCounter");
    EXPECT_EQ(page.GetDlgItemText(IF::ConstantId(0)), "0");
    // Float5 can be picked while the left side is INTEGER because the number types fit one
    // another. That is also why it survives the change to FLOAT, although the constant goes from
    // "0" to "0.0".
    Pick(page, IF::RightVariableId(0), "Float5");
    Pick(page, IF::LeftVariableId(0), "Float1");
    EXPECT_EQ(page.GetDlgItemText(IF::ConstantId(0)), "0.0");
    EXPECT_EQ(GetSelectedText(&page, IF::RightVariableId(0)), "Float5");
    Pick(page, IF::LeftVariableId(0), "Flag1");
    // A BOOL has no order, so only equality and inequality remain. Float5 no longer fits, and the
    // refilled right list starts at its first entry, Power.
    EXPECT_EQ(Items(page, IF::OperatorId(0)), (std::vector<CString>{"==", "!="}));
    EXPECT_EQ(page.GetDlgItemText(IF::ConstantId(0)), "TRUE");
    EXPECT_EQ(GetSelectedText(&page, IF::RightVariableId(0)), "Power");

    // A group variable: its member decides the type.
    Pick(page, IF::LeftVariableId(0), "TimerCounter2");
    EXPECT_EQ(Items(page, IF::LeftMemberId(0)), (std::vector<CString>{"CountUpEnabled", "Counter"}));
    // The first member, CountUpEnabled, is selected on its own and makes the row BOOL until
    // another member is picked.
    EXPECT_EQ(page.GetLeftType(0), "BOOL");
    Pick(page, IF::LeftMemberId(0), "Counter");
    EXPECT_EQ(page.GetLeftType(0), "INTEGER");
    EXPECT_EQ(Items(page, IF::OperatorId(0)).size(), 6u);

    // The value check switches the right operand for the constant.
    EXPECT_FALSE(Enabled(page, IF::ConstantId(0)));
    // The check decides which of the two right sides counts, so exactly one of constant and right
    // variable can be edited.
    ASSERT_TRUE(page.UserClick(IF::ConstantCheckId(0)));
    EXPECT_TRUE(Enabled(page, IF::ConstantId(0)));
    EXPECT_FALSE(Enabled(page, IF::RightVariableId(0)));
    ASSERT_TRUE(page.UserSetText(IF::ConstantId(0), "12"));
    // The controls are copied into the work rule by StoreRule, so the term is read only after this
    // call.
    page.StoreRule();
    CBatchDeviceExprTerm* t = Term(sheet->m_WorkRule.m_IfTerms, 0);
    EXPECT_EQ(t->m_strVariable, "TimerCounter2");
    EXPECT_EQ(t->m_strMember, "Counter");
    EXPECT_EQ(t->m_strType, "INTEGER");
    EXPECT_EQ(t->m_bConstant, 1);
    EXPECT_EQ(t->m_strConstant, "12");
}

TEST_F(RulePagesTest, SwitchVariableOffersHeadAndTailWhichTakeTheRestOfTheRow) {
    auto* sw = m.Add(new SwitchDevice, "SW");
    // The two devices are linked in both directions before the sheet opens, so that SW is there
    // when the device lists are filled.
    ip->AddNamedLink2(sw);
    sw->AddNamedLink2(ip);
    OpenNewRule();
    IF& page = sheet->m_IfPage;
    ASSERT_TRUE(page.UserClick(IF::RowCheckId(0)));
    Pick(page, IF::LeftDeviceId(0), "SW");
    // The variables follow the order of the read schema. The first one is selected at once, which
    // gives the row its INTEGER type without a further pick.
    EXPECT_EQ(Items(page, IF::LeftVariableId(0)).front(), "PreviousSwitch");
    EXPECT_EQ(page.GetLeftType(0), "INTEGER");
    EXPECT_EQ(Items(page, IF::OperatorId(0)).front(), "IS_HEAD");
    EXPECT_EQ(GetSelectedText(&page, IF::OperatorId(0)), "IS_HEAD");
    // IS_HEAD needs no right operand, and it also closes off the rest of the row, the closing
    // parenthesis and the conjunction included.
    for (UINT id : {IF::RightDeviceId(0), IF::RightVariableId(0), IF::RightMemberId(0), IF::ConstantCheckId(0),
                    IF::ConstantId(0), IF::CloseId(0), IF::ConjunctionId(0)})
        EXPECT_FALSE(Enabled(page, id)) << id;
    // The left half has to stay usable, as otherwise the user could not leave IS_HEAD for another
    // operator.
    for (UINT id : {IF::NotId(0), IF::OpenId(0), IF::LeftVariableId(0), IF::OperatorId(0)})
        EXPECT_TRUE(Enabled(page, id)) << id;
    Pick(page, IF::OperatorId(0), "==");
    EXPECT_TRUE(Enabled(page, IF::RightVariableId(0)));
    EXPECT_TRUE(Enabled(page, IF::ConjunctionId(0)));
    // A STRING variable of another device refills the right list from the right device.
    Pick(page, IF::LeftVariableId(0), "Label");
    Pick(page, IF::RightDeviceId(0), "SW");
    // Of the three readable variables on SW only Label is a STRING; PreviousSwitch and Level are
    // numbers and are filtered out.
    EXPECT_EQ(Items(page, IF::RightVariableId(0)), std::vector<CString>{"Label"});
    page.StoreRule();
    EXPECT_EQ(Term(sheet->m_WorkRule.m_IfTerms, 0)->m_pRightDevice, sw);
    EXPECT_EQ(Term(sheet->m_WorkRule.m_IfTerms, 0)->m_pDevice, sw);
}

TEST_F(RulePagesTest, TriggerControlsFollowTheTriggerCheckAndAreStoredWhenDisabled) {
    auto* previous = m.Add(new SwitchDevice, "P1");
    // The direction matters: P1 leads into the device and so appears as a source, after the fixed
    // entry ANY.
    BatchModel::Connect(previous, ip);
    OpenNewRule();
    IF& page = sheet->m_IfPage;
    EXPECT_EQ(Items(page, IF::IDC_SOURCE), (std::vector<CString>{"ANY", "P1"}));
    EXPECT_FALSE(Enabled(page, IF::IDC_SOURCE));
    ASSERT_TRUE(page.UserClick(IF::IDC_ON_EVENT));
    for (UINT id : {IF::IDC_EVENT, IF::IDC_SOURCE, IF::IDC_BARCODE_FILTER, IF::IDC_DEST_FILTER})
        EXPECT_TRUE(Enabled(page, id)) << id;
    // The pattern needs two checks, the trigger and its own filter, and only the first is on so
    // far.
    EXPECT_FALSE(Enabled(page, IF::IDC_BARCODE_PATTERN));
    Pick(page, IF::IDC_SOURCE, "ANY");
    // Each filter opens its own fields only, so the destination's fields stay disabled.
    ASSERT_TRUE(page.UserClick(IF::IDC_BARCODE_FILTER));
    EXPECT_TRUE(Enabled(page, IF::IDC_BARCODE_REGEXP));
    EXPECT_FALSE(Enabled(page, IF::IDC_DEST_REGEXP));
    ASSERT_TRUE(page.UserSetText(IF::IDC_BARCODE_PATTERN, "A.*"));
    // Switching the trigger off disables the fields but does not empty them. The values stored
    // below come from disabled controls, so m_bOnEvent alone tells whether they apply.
    ASSERT_TRUE(page.UserClick(IF::IDC_ON_EVENT));
    for (UINT id : {IF::IDC_EVENT, IF::IDC_SOURCE, IF::IDC_BARCODE_FILTER, IF::IDC_BARCODE_PATTERN})
        EXPECT_FALSE(Enabled(page, id)) << id;
    page.StoreRule();
    CBatchDeviceExpr& rule = sheet->m_WorkRule;
    EXPECT_EQ(rule.m_bOnEvent, 0);
    // The test never picks an event, so this is the entry the page selects by itself.
    EXPECT_EQ(rule.m_strEvent, "ArrivedBox");
    // ANY is kept as a name with a null device, while a real source is kept as a pointer with an
    // empty name. Code that reads a rule has to look at both fields.
    EXPECT_EQ(rule.m_strSourceName, "ANY");
    EXPECT_EQ(rule.m_pSourceDevice, nullptr);
    EXPECT_EQ(rule.m_bBarcodeFilter, 1);
    EXPECT_EQ(rule.m_strBarcodePattern, "A.*");

    ASSERT_TRUE(page.UserClick(IF::IDC_ON_EVENT));
    Pick(page, IF::IDC_SOURCE, "P1");
    page.StoreRule();
    EXPECT_EQ(rule.m_pSourceDevice, previous);
    EXPECT_EQ(rule.m_strSourceName, "");
    // Shown again, the device's entry is selected.
    page.SetRule(&rule);
    EXPECT_EQ(GetSelectedText(&page, IF::IDC_SOURCE), "P1");
}

TEST_F(RulePagesTest, PagingStoresTheShownRowsAndShowsThemAsStored) {
    OpenNewRule();
    IF& page = sheet->m_IfPage;
    // A page has five rows. Five terms and the empty row after them make six, hence the second
    // page in the label "1/2".
    for (int r = 0; r < IF::kRows; ++r) ASSERT_TRUE(page.UserClick(IF::RowCheckId(r)));
    ASSERT_TRUE(page.UserSelect(IF::NotId(1), 1));
    // The index in the parenthesis lists is the number of parentheses, so entry 3 is stored as 3.
    ASSERT_TRUE(page.UserSelect(IF::OpenId(4), 3));
    EXPECT_EQ(page.GetDlgItemText(IF::IDC_PAGE_LABEL), "1/2");
    // No StoreRule is called in this test: changing the page must store the visible rows first, or
    // their edits would be lost when the controls are reused.
    ASSERT_TRUE(page.UserClick(IF::IDC_NEXT_PAGE));
    EXPECT_EQ(page.GetDlgItemText(IF::IDC_PAGE_LABEL), "2/2");
    CObList& terms = sheet->m_WorkRule.m_IfTerms;
    EXPECT_EQ(Term(terms, 1)->m_bNot, 1);
    EXPECT_EQ(Term(terms, 4)->m_nOpenParen, 3);
    // The page after the last term shows one empty row.
    EXPECT_EQ(page.IsDlgButtonChecked(IF::RowCheckId(0)), 0);
    // A row without a term has no selection at all, which differs from index 0, a real choice.
    EXPECT_EQ(page.GetCurSel(IF::NotId(0)), -1);
    // Row 0 of the second page is term 5, that is one page of five rows plus row 0.
    ASSERT_TRUE(page.UserClick(IF::RowCheckId(0)));
    ASSERT_TRUE(page.UserSelect(IF::CloseId(0), 2));
    ASSERT_TRUE(page.UserClick(IF::IDC_PREVIOUS_PAGE));
    EXPECT_EQ(Term(terms, 5)->m_nCloseParen, 2);
    // The first page is filled from the terms again, so these checks read stored values and not
    // leftovers of the second page.
    EXPECT_EQ(page.GetCurSel(IF::NotId(1)), 1);
    EXPECT_EQ(page.GetCurSel(IF::OpenId(4)), 3);
    EXPECT_EQ(page.IsDlgButtonChecked(IF::RowCheckId(2)), 1);
}

// ---- action pages --------------------------------------------------------------------------------

TEST_F(RulePagesTest, TargetTypeDecidesOperatorsRightOperandAndMid) {
    OpenNewRule();
    Then& page = sheet->m_ThenPage;
    ASSERT_TRUE(page.UserClick(Then::RowCheckId(0)));
    EXPECT_EQ(GetSelectedText(&page, Then::TargetDeviceId(0)), "自设备");
    // RESET is not a variable but a command, listed after the variables of the own device.
    EXPECT_EQ(Items(page, Then::TargetVariableId(0)).back(), "RESET");

    // A command takes no value, so the operator list is emptied and everything to its right is
    // disabled.
    Pick(page, Then::TargetVariableId(0), "RESET");
    EXPECT_EQ(page.GetTargetType(0), "COMMAND");
    EXPECT_EQ(page.GetItemCount(Then::OperatorId(0)), 0);
    for (UINT id : {Then::OperatorId(0), Then::RightDeviceId(0), Then::RightVariableId(0), Then::RightMemberId(0),
                    Then::ConstantCheckId(0), Then::ConstantId(0), Then::FunctionId(0)})
        EXPECT_FALSE(Enabled(page, id)) << id;
    page.StoreBranch();
    EXPECT_EQ(Term(sheet->m_WorkRule.m_ThenTerms, 0)->m_strType, "COMMAND");
    EXPECT_EQ(Term(sheet->m_WorkRule.m_ThenTerms, 0)->m_strVariable, "RESET");

    Pick(page, Then::TargetVariableId(0), "Flag1");
    EXPECT_EQ(Items(page, Then::OperatorId(0)), (std::vector<CString>{"=", "P"}));
    EXPECT_TRUE(Enabled(page, Then::RightVariableId(0)));
    // The operator alone can also switch off the right side: with "P" the target needs no operand,
    // although its type is still BOOL.
    Pick(page, Then::OperatorId(0), "P");
    for (UINT id : {Then::RightDeviceId(0), Then::RightVariableId(0), Then::ConstantCheckId(0)})
        EXPECT_FALSE(Enabled(page, id)) << id;

    Pick(page, Then::TargetVariableId(0), "Str3");
    EXPECT_EQ(Items(page, Then::OperatorId(0)), (std::vector<CString>{"=", "+="}));
    // The function and its two numbers apply to STRING targets only.
    for (UINT id : {Then::FunctionId(0), Then::MidStartId(0), Then::MidCountId(0)}) EXPECT_TRUE(Enabled(page, id));
    Pick(page, Then::FunctionId(0), "MID");
    ASSERT_TRUE(page.UserSetText(Then::MidStartId(0), "2"));
    ASSERT_TRUE(page.UserSetText(Then::MidCountId(0), "3"));
    // Moving to a FLOAT target disables the function fields but keeps their contents, and
    // StoreBranch writes them anyway. A term with type FLOAT can therefore carry MID, 2 and 3, and
    // the type must be looked at before the function is used.
    Pick(page, Then::TargetVariableId(0), "Float4");
    for (UINT id : {Then::FunctionId(0), Then::MidStartId(0), Then::MidCountId(0)}) EXPECT_FALSE(Enabled(page, id));
    EXPECT_EQ(page.GetDlgItemText(Then::MidStartId(0)), "2");
    page.StoreBranch();
    CBatchDeviceExprTerm* t = Term(sheet->m_WorkRule.m_ThenTerms, 0);
    EXPECT_EQ(t->m_strType, "FLOAT");
    EXPECT_EQ(t->m_strFunction, "MID");
    EXPECT_EQ(t->m_nMidStart, 2);
    EXPECT_EQ(t->m_nMidCount, 3);
    EXPECT_TRUE(sheet->m_WorkRule.m_ElseTerms.IsEmpty());
}

TEST_F(RulePagesTest, OutcomeControlsAndNextDeviceChoice) {
    auto* next = m.Add(new SwitchDevice, "N1");
    // Here the link leads away from the device, so N1 is offered as a next device, after the two
    // fixed entries.
    BatchModel::Connect(ip, next);
    OpenNewRule();
    Then& page = sheet->m_ThenPage;
    EXPECT_EQ(Items(page, Then::IDC_NEXT_DEVICE), (std::vector<CString>{"ANY", "SELECT_DEVICE", "N1"}));
    EXPECT_FALSE(Enabled(page, Then::IDC_COMMAND));
    ASSERT_TRUE(page.UserClick(Then::IDC_NEXT_DEVICE_CHECK));
    EXPECT_TRUE(Enabled(page, Then::IDC_COMMAND));
    // The policy needs both the next-device check and the SELECT_DEVICE entry; either one alone
    // leaves it disabled.
    EXPECT_FALSE(Enabled(page, Then::IDC_POLICY));
    Pick(page, Then::IDC_NEXT_DEVICE, "SELECT_DEVICE");
    EXPECT_TRUE(Enabled(page, Then::IDC_POLICY));
    Pick(page, Then::IDC_POLICY, "LESSER_WORK_COUNT");
    // The check is cleared and set again to show that the chosen mode and policy outlive being
    // disabled.
    ASSERT_TRUE(page.UserClick(Then::IDC_NEXT_DEVICE_CHECK));
    EXPECT_FALSE(Enabled(page, Then::IDC_POLICY));
    ASSERT_TRUE(page.UserClick(Then::IDC_NEXT_DEVICE_CHECK));
    page.StoreBranch();
    EXPECT_EQ(sheet->m_WorkRule.m_ThenOutcome.m_strMode, "SELECT_DEVICE");
    EXPECT_EQ(sheet->m_WorkRule.m_ThenOutcome.m_strPolicy, "LESSER_WORK_COUNT");
    // The command list was never touched, so AddBox is the page's own first choice.
    EXPECT_EQ(sheet->m_WorkRule.m_ThenOutcome.m_strAction, "AddBox");

    Pick(page, Then::IDC_NEXT_DEVICE, "N1");
    EXPECT_FALSE(Enabled(page, Then::IDC_POLICY));
    ASSERT_TRUE(page.UserClick(Then::IDC_SET_BARCODE));
    ASSERT_TRUE(page.UserSetText(Then::IDC_BARCODE, "B-1"));
    page.StoreBranch();
    // This is a reference into the work rule, so it shows what the last StoreBranch wrote. A named
    // device is stored as a pointer and the mode left empty, as with the trigger's source.
    const CBatchDeviceNextInf& outcome = sheet->m_WorkRule.m_ThenOutcome;
    EXPECT_EQ(outcome.m_bNextDevice, 1);
    EXPECT_EQ(outcome.m_pDevice, next);
    EXPECT_EQ(outcome.m_strMode, "");
    EXPECT_EQ(outcome.m_bSetBarcode, 1);
    EXPECT_EQ(outcome.m_strBarcode, "B-1");
    EXPECT_EQ(sheet->m_WorkRule.m_ElseOutcome.m_bNextDevice, 0);
}

TEST_F(RulePagesTest, ElsePageEditsOnlyTheElseBranchAndTheSwatchStoresTheColour) {
    OpenNewRule();
    Then& elsePage = sheet->m_ElsePage;
    // Both action pages are of one class, and this flag decides which branch a page edits and
    // which title its group shows.
    EXPECT_EQ(elsePage.m_bElse, 1);
    EXPECT_EQ(elsePage.GetDlgItemText(Then::IDC_ROWS_GROUP), "ELSE");
    EXPECT_EQ(sheet->m_ThenPage.GetDlgItemText(Then::IDC_ROWS_GROUP), "THEN");
    // Checking row 1 also creates term 0, so the ELSE branch ends up with two terms.
    ASSERT_TRUE(elsePage.UserClick(Then::RowCheckId(1)));
    ASSERT_TRUE(elsePage.UserClick(Then::IDC_NEXT_DEVICE_CHECK));
    Pick(elsePage, Then::IDC_COMMAND, "DeleteBox");

    // The swatch takes a click only while the colour check is on.
    const UiRect area = elsePage.GetControl(Then::IDC_COLOR_SWATCH)->rect;
    // The point lies two units inside the swatch's top left corner, in the page's coordinates.
    const DialogInput click{DialogInput::LeftButtonDown, 0, area.left + 2, area.top + 2};
    EXPECT_FALSE(elsePage.GetSwatch().IsEnabled());
    EXPECT_FALSE(elsePage.GetSwatch().OnClick(0, click.x, click.y));
    ASSERT_TRUE(elsePage.UserClick(Then::IDC_SET_COLOR));
    EXPECT_TRUE(elsePage.GetSwatch().IsEnabled());
    // The answer has to be set before the click, because the click asks for the colour and takes
    // the answer at once.
    m.ui.AnswerColor(RGB(0, 255, 51));
    elsePage.UserInput(click);

    ASSERT_TRUE(sheet->GetSheetStrip().UserClick(Sheet::IDC_REGISTER_RULE));
    auto* rule = static_cast<CBatchDeviceExpr*>(sheet->m_Rules.GetHead());
    EXPECT_EQ(rule->m_ElseTerms.GetCount(), 2);
    EXPECT_TRUE(rule->m_ThenTerms.IsEmpty());
    EXPECT_EQ(rule->m_ElseOutcome.m_strAction, "DeleteBox");
    EXPECT_EQ(rule->m_ElseOutcome.m_bSetColor, 1);
    // Each channel is stored as a fraction of 255: 0 gives 0.0, 255 gives 1.0 and 51 gives 0.2.
    EXPECT_FLOAT_EQ(rule->m_ElseOutcome.m_fRed, 0.0f);
    EXPECT_FLOAT_EQ(rule->m_ElseOutcome.m_fGreen, 1.0f);
    EXPECT_FLOAT_EQ(rule->m_ElseOutcome.m_fBlue, 0.2f);
    EXPECT_EQ(rule->m_ThenOutcome.m_bNextDevice, 0);
    EXPECT_EQ(rule->m_ThenOutcome.m_bSetColor, 0);
}

TEST_F(RulePagesTest, IpDeviceSheetHidesTriggerAndOutcomeControls) {
    Sheet ipSheet("IP Device Parameters");
    // The flags are set before the sheet is created, so the controls are already hidden when the
    // pages first appear.
    ipSheet.m_IfPage.m_bShowTrigger = 0;
    ipSheet.m_ThenPage.m_bShowOutcome = 0;
    ipSheet.m_ElsePage.m_bShowOutcome = 0;
    ASSERT_TRUE(ipSheet.CreateModeless(nullptr));
    // Control ids are unique only within a page: 2081, 2082 and 1091 occur in this list and in the
    // outcome list below.
    const UINT trigger[] = {1672, 2076, 2077, 2081, 2082, 1091, 1089, 1121, 1186, 1116, 1133, 1187, 1134};
    for (UINT id : trigger) EXPECT_FALSE(ipSheet.m_IfPage.IsControlVisible(id)) << id;
    EXPECT_TRUE(ipSheet.m_IfPage.IsControlVisible(IF::RowCheckId(0)));
    const UINT outcome[] = {1730, 1731, 1732, 2081, 2082, 1131, 1132, 1137, 1138, 2078, 2079, 2080, 1091};
    for (Then* page : {&ipSheet.m_ThenPage, &ipSheet.m_ElsePage}) {
        for (UINT id : outcome) EXPECT_FALSE(page->IsControlVisible(id)) << id;
        // Colour is not among the hidden outcome controls, so the check and its swatch remain.
        EXPECT_TRUE(page->IsControlVisible(Then::IDC_SET_COLOR));
        EXPECT_TRUE(page->IsControlVisible(Then::IDC_COLOR_SWATCH));
    }
    // The device's own sheet shows them.
    OpenNewRule();
    EXPECT_TRUE(sheet->m_IfPage.IsControlVisible(IF::IDC_SOURCE));
    EXPECT_TRUE(sheet->m_ThenPage.IsControlVisible(Then::IDC_POLICY));
    // The fixture's destructor closes only the device's own sheet, so this local one is closed
    // here.
    ipSheet.PressCancel();
}

} // namespace
