// The intelligent point's rule editor, driven as a planner drives it through the dialog models:
// the rule strip (register, select, delete, numbering), the condition and action pages with the
// variables a real conveyor offers, the counter window with its refresh timer, and the sheet's
// OK, Apply and Cancel on the real point.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "common/ScratchDir.h"
#include "IntelligentPointModel.h"
#include "devices/conveyors/straight/GLConveyer.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/StringTable.h"
#include "logic/rules/CounterDialog.h"
#include "logic/rules/GLIntelligentPointDialog2.h"
#include "logic/rules/IntellPointRuleTypes.h"
#include "propsheet/PropertySheetStrings.h"

namespace {

using If = CGLIPIfDialogPage;
using Sheet = CGLIntelligentPointDialog2;
// A term as (kind, name, operator, value type, value).
using TermRow = std::tuple<int, std::string, std::string, int, std::string>;

// Flattens a term list into comparable rows. The cast is unchecked, so the list must hold nothing
// but rule terms. The reference, target and next device names are not part of a row, so the tests
// read those from the term itself.
std::vector<TermRow> Rows(CObList* list) {
    std::vector<TermRow> rows;
    for (CObject* o : *list) {
        auto* t = static_cast<CGLIntellPointRuleTerm*>(o);
        rows.emplace_back(t->m_nKind, t->m_strName.str(), t->m_strOperator.str(), t->m_nValueType, t->m_strValue.str());
    }
    return rows;
}

// The entries come back in list order, so comparing the result checks the order a planner sees as
// well as the content.
std::vector<std::string> Items(const CDialog& dlg, UINT id) {
    std::vector<std::string> items;
    for (int i = 0; i < dlg.GetItemCount(id); ++i) items.push_back(dlg.GetItemText(id, i).str());
    return items;
}

// With nothing selected the control reports a negative index, which becomes an empty string here.
// An expected "" therefore stands for "no choice made".
std::string Selected(const CDialog& dlg, UINT id) {
    int sel = dlg.GetCurSel(id);
    return sel < 0 ? std::string() : dlg.GetItemText(id, sel).str();
}

// The member order matters: the UI host is built first, then installed by the scope, then the
// model. Destruction runs the other way, so the model and a sheet left open go away while the host
// is still installed. The sheet and strip pointers are borrowed, and hold only between Open and
// Close.
class RuleEditorTest : public ::testing::Test {
protected:
    RuleEditorTest() { RegisterPropertySheetStrings(); }
    ~RuleEditorTest() override = default;

    ScratchDir scratch;
    CHeadlessUiHost ui;
    ScopedUiHost scope{ui};
    PointModel m{0};
    Sheet* sheet = nullptr;
    CDialog* strip = nullptr;

    // A failed ASSERT leaves only this helper, not the calling test. The pointers start as null
    // and Close nulls them again, so after a failed Open the strip is null rather than a leftover
    // from an earlier sheet.
    void Open() {
        ASSERT_EQ(m.point->EditProperties(), 1);
        sheet = m.point->GetRuleDialog();
        ASSERT_NE(sheet, nullptr);
        strip = &sheet->GetSheetStrip();
    }
    // A successful OK ends the dialog, which the point shows by reporting no rule dialog.
    // References to its pages end with it, so a test that reopens the editor must fetch them
    // again.
    void Close() {
        ASSERT_TRUE(sheet->PressOK());
        ASSERT_EQ(m.point->GetRuleDialog(), nullptr);
        sheet = nullptr;
        strip = nullptr;
    }
    // What this does depends on the strip's selection: on the new-rule entry it adds a rule, on an
    // existing rule it replaces that one.
    void Register() { ASSERT_TRUE(strip->UserClick(Sheet::IDC_REGISTER_RULE)); }
    // Entry 0 is the new-rule entry, and the registered rules follow from 1. After deletions an
    // entry index no longer matches the number in a rule's name.
    void Choose(int entry) { ASSERT_TRUE(strip->UserSelect(Sheet::IDC_RULE_LIST, entry)); }
    // Chooses the entry with the text in a page's list.
    static void Pick(CDialog& page, UINT id, const char* text) {
        // The text is looked up first because UserSelect takes an index. The selection then goes
        // through the user path, so dependent controls, such as a variable's operator list, are
        // refilled as they would be for a planner.
        int index = page.FindItemExact(id, text);
        ASSERT_GE(index, 0) << text;
        ASSERT_TRUE(page.UserSelect(id, index)) << text;
    }
    // The two flags are independent. A reference link is made in both directions and offers the
    // conveyor in the device rows; a next connection offers it in the next-device list. ZONE is
    // used below with the second only, CONV_A with both.
    CGLConveyer* Conveyor(const char* name, bool reference, bool next) {
        auto* conveyor = m.Add(new CGLConveyer, name);
        if (reference) {
            m.point->AddNamedLink2(conveyor);
            conveyor->AddNamedLink2(m.point);
        }
        if (next) PointModel::Connect(m.point, conveyor);
        return conveyor;
    }
};

// ---- The shared type operations -----------------------------------------------------------------

TEST(RuleValueTypes, NamesCodesValueChecksAndSchemaWalks) {
    // The position in this array is the type code, and the same codes are the fourth field of a
    // TermRow: 1 is INTEGER, 2 is STRING, 3 is FLOAT and 5 is BOOL.
    const char* const names[] = {"VARIABLE", "INTEGER", "STRING", "FLOAT", "DOUBLE", "BOOL"};
    for (int code = 0; code < 6; ++code) {
        CString text;
        ASSERT_TRUE(ValueTypeToName(code, text));
        EXPECT_EQ(text, names[code]);
        int back = -1;
        ASSERT_TRUE(ValueTypeFromName(names[code], back));
        EXPECT_EQ(back, code);
    }
    CString kept = "kept";
    // Code 6 has no name, although counter terms use it for a random range such as "1:6". A failed
    // lookup must leave the caller's text as it was.
    EXPECT_FALSE(ValueTypeToName(6, kept));
    EXPECT_EQ(kept, "kept");
    // The start value 9 is not a valid code, so an output written on failure would show.
    int code = 9;
    EXPECT_FALSE(ValueTypeFromName("Bool", code));  // names are case-sensitive
    EXPECT_EQ(code, 9);

    // The value is passed in and out: `answer` is the returned verdict and `after` is the text the
    // call leaves behind.
    struct Check {
        int code;
        const char* value;
        bool answer;
        const char* after;
    };
    // Only BOOL text is trimmed, and that happens even when it is refused: " yes" fails but comes
    // back as "yes". INTEGER accepts " 3 " and keeps its blanks. Codes 0 and 6 are refused with
    // the text unchanged.
    const Check checks[] = {
        {5, "  TRUE ", true, "TRUE"}, {5, " yes", false, "yes"}, {1, " 3 ", true, " 3 "},
        {2, "", true, ""},            {0, "x", false, "x"},      {6, "1:2", false, "1:2"},
    };
    for (const Check& c : checks) {
        CString value = c.value;
        EXPECT_EQ(CheckValueText(c.code, "==", value), c.answer) << c.code << c.value;
        EXPECT_EQ(value, c.after) << c.code << c.value;
    }

    using Pairs = std::vector<std::pair<std::string, std::string>>;
    struct Walk {
        const char* schema;
        int count;
        Pairs pairs;
    };
    // A schema alternates names and types. A trailing comma adds no pair, the count caps the
    // result, and a name without a type is dropped: "A,INTEGER,B" with count 5 yields just A.
    const Walk walks[] = {
        {"A,INTEGER,B,STRING,", 2, {{"A", "INTEGER"}, {"B", "STRING"}}},
        {"A,INTEGER,B,STRING", 2, {{"A", "INTEGER"}, {"B", "STRING"}}},
        {"A,INTEGER,B,STRING,", 1, {{"A", "INTEGER"}}},
        {"A,INTEGER,B", 5, {{"A", "INTEGER"}}},
        {"A", 1, {}},
        {"", 0, {}},
    };
    for (const Walk& w : walks) {
        Pairs got;
        for (const auto& [name, type] : ReadValueSchema(w.schema, w.count)) got.emplace_back(name.str(), type.str());
        EXPECT_EQ(got, w.pairs) << w.schema << " " << w.count;
    }
}

// ---- The rule strip ------------------------------------------------------------------------------

TEST_F(RuleEditorTest, RegisterNumbersNewRulesReplacesTheSelectedOneAndDeleteNeverReusesANumber) {
    Open();
    EXPECT_EQ(sheet->GetPageCount(), 6);
    EXPECT_EQ(sheet->GetActivePage(), &sheet->m_ifPage);
    // Every page is initialised when the sheet opens, not when it is first shown. The other tests
    // rely on this when they drive the action pages without activating them.
    for (int i = 0; i < sheet->GetPageCount(); ++i) EXPECT_TRUE(sheet->GetPage(i)->IsInitialised()) << i;
    EXPECT_EQ(strip->GetDlgItemText(Sheet::IDC_RULE_LABEL), "规则编号");
    EXPECT_EQ(strip->GetDlgItemText(Sheet::IDC_REGISTER_RULE), "登录规则");
    EXPECT_EQ(strip->GetDlgItemText(Sheet::IDC_DELETE_RULE), "删除规则");
    EXPECT_EQ(strip->GetDlgItemText(Sheet::IDC_SHOW_COUNTER), "显示Counter");
    EXPECT_EQ(Items(*strip, Sheet::IDC_RULE_LIST), (std::vector<std::string>{"新建"}));
    EXPECT_EQ(strip->GetCurSel(Sheet::IDC_RULE_LIST), 0);
    EXPECT_EQ(sheet->m_ifPage.IsDlgButtonChecked(If::IDC_COUNTER1), 0);

    Register();
    EXPECT_EQ(Items(*strip, Sheet::IDC_RULE_LIST), (std::vector<std::string>{"新建", "Rule1"}));
    EXPECT_EQ(strip->GetCurSel(Sheet::IDC_RULE_LIST), 1);
    // The next number is kept on the point and moves on with each new rule: Rule1 has been given
    // out, so 2 is waiting.
    EXPECT_EQ(m.point->GetNextRuleNumber(), 2);
    ASSERT_NE(m.point->FindRule("Rule1"), nullptr);

    // With Rule1 selected, register builds it afresh from the pages and keeps its place.
    CGLIntellPointRule* first = m.point->FindRule("Rule1");
    ASSERT_TRUE(sheet->m_ifPage.UserClick(If::IDC_BARCODE));
    Register();
    EXPECT_EQ(Items(*strip, Sheet::IDC_RULE_LIST), (std::vector<std::string>{"新建", "Rule1"}));
    // Only the addresses are compared. The old pointer must not be read here, because registering
    // has put a new rule object in its place.
    EXPECT_NE(m.point->FindRule("Rule1"), first);
    EXPECT_EQ(Rows(m.point->FindRule("Rule1")->GetIfList()), (std::vector<TermRow>{{1, "BARCODE", "==", 2, ""}}));
    EXPECT_EQ(m.point->GetRuleNameList().GetCount(), 1);

    // Going back to the new-rule entry is what makes the next register add Rule2; with Rule1 still
    // selected it would replace Rule1 again.
    Choose(0);
    Register();  // Rule2
    ASSERT_TRUE(strip->UserClick(Sheet::IDC_DELETE_RULE));
    EXPECT_EQ(m.point->FindRule("Rule2"), nullptr);
    EXPECT_EQ(Items(*strip, Sheet::IDC_RULE_LIST), (std::vector<std::string>{"新建", "Rule1"}));
    // After a delete the strip falls back to the new-rule entry and the pages are emptied, so the
    // deleted rule's settings are not carried into the next one.
    EXPECT_EQ(strip->GetCurSel(Sheet::IDC_RULE_LIST), 0);
    EXPECT_EQ(sheet->m_strCurrentRule, "新建");
    EXPECT_EQ(sheet->m_ifPage.IsDlgButtonChecked(If::IDC_BARCODE), 0);
    // Delete on the new-rule entry removes nothing.
    ASSERT_TRUE(strip->UserClick(Sheet::IDC_DELETE_RULE));
    EXPECT_EQ(m.point->GetRuleNameList().GetCount(), 1);
    // Rule2 is gone, but the counter already stood at 3, so the new rule becomes Rule3 and the
    // counter moves to 4. Replacing Rule1 earlier used up no number.
    Register();
    EXPECT_EQ(Items(*strip, Sheet::IDC_RULE_LIST), (std::vector<std::string>{"新建", "Rule1", "Rule3"}));
    EXPECT_EQ(m.point->GetNextRuleNumber(), 4);
    Close();
    // OK stores the strip's selection as the point's current rule. Registering had left Rule3
    // selected.
    EXPECT_EQ(m.point->GetCurrentRule(), "Rule3");

    // The editor reopens on the point's current rule; the new-rule text opens empty pages.
    Open();
    EXPECT_EQ(Selected(*strip, Sheet::IDC_RULE_LIST), "Rule3");
    Choose(1);
    EXPECT_EQ(sheet->m_ifPage.IsDlgButtonChecked(If::IDC_BARCODE), 1);
    Choose(0);
    Close();
    EXPECT_EQ(m.point->GetCurrentRule(), "新建");
    Open();
    EXPECT_EQ(strip->GetCurSel(Sheet::IDC_RULE_LIST), 0);
    EXPECT_EQ(sheet->m_ifPage.IsDlgButtonChecked(If::IDC_BARCODE), 0);
}

TEST_F(RuleEditorTest, AMissingStripTextIsReportedAndLeavesTheControlEmpty) {
    // The text must be removed before Open, since the strip loads its labels while opening. The
    // table is one shared instance, so without the Reset at the end the change would outlast this
    // test.
    CStringTable::Instance().Remove(0, "IDS_SHOW_COUNTER");
    Open();
    EXPECT_EQ(strip->GetDlgItemText(Sheet::IDC_SHOW_COUNTER), "");
    ASSERT_FALSE(ui.MessageBoxes().empty());
    EXPECT_EQ(ui.MessageBoxes().back().text, "Error Loading String: IDS_SHOW_COUNTER");
    CStringTable::Instance().Reset();
}

// ---- The condition page --------------------------------------------------------------------------

TEST_F(RuleEditorTest, TheConditionPageWritesItsTickedRowsAndShowsThemAgain) {
    // The connection is made before the sheet opens so that the sender appears in the source list
    // after the fixed ANY entry.
    PointModel::Connect(m.sender, m.point);
    Open();
    If& page = sheet->m_ifPage;
    EXPECT_EQ(Items(page, If::IDC_SOURCE_DEVICE), (std::vector<std::string>{"ANY", "S"}));
    EXPECT_EQ(Selected(page, If::IDC_SOURCE_DEVICE), "ANY");
    EXPECT_EQ(Selected(page, If::IDC_EVENT), "ArrivedBox");
    EXPECT_EQ(page.GetItemCount(If::IDC_COUNTER1_NAME), 32);
    // The counter names are loaded up front, but the row stays disabled until its box is ticked.
    // Ticking also preselects the first counter and "==".
    EXPECT_FALSE(page.IsControlEnabled(If::IDC_COUNTER1_NAME));

    ASSERT_TRUE(page.UserClick(If::IDC_COUNTER1));
    EXPECT_EQ(Selected(page, If::IDC_COUNTER1_NAME), "Counter1");
    EXPECT_EQ(Selected(page, If::IDC_COUNTER1_OP), "==");
    Pick(page, If::IDC_COUNTER1_NAME, "Counter7");
    Pick(page, If::IDC_COUNTER1_OP, "<");
    ASSERT_TRUE(page.UserSetText(If::IDC_COUNTER1_VALUE, "3"));
    ASSERT_TRUE(page.UserClick(If::IDC_DEST));
    // The regular-expression box changes the term's operator, not its type: the destination term
    // is stored with "RegularExpression" and remains a STRING.
    ASSERT_TRUE(page.UserClick(If::IDC_DEST_REGEX));
    ASSERT_TRUE(page.UserSetText(If::IDC_DEST_TEXT, "OUT[12]"));
    ASSERT_TRUE(page.UserClick(If::IDC_METHOD));
    EXPECT_EQ(Selected(page, If::IDC_METHOD_LIST), "CYCLIC_STRICT");
    Pick(page, If::IDC_METHOD_LIST, "LESSER_WORK_COUNT");
    Register();
    CGLIntellPointRule* rule = m.point->FindRule("Rule1");
    ASSERT_NE(rule, nullptr);
    EXPECT_EQ(Rows(rule->GetIfList()),
              (std::vector<TermRow>{{1, "Counter7", "<", 1, "3"}, {1, "DEST", "RegularExpression", 2, "OUT[12]"}}));
    EXPECT_EQ(rule->GetSourceDeviceName(), "ANY");
    EXPECT_EQ(rule->GetEvent(), "ArrivedBox");
    // The method is held on the rule itself, so ticking it adds no row to the condition list
    // checked above.
    EXPECT_EQ(rule->GetUseMethod(), 1);
    EXPECT_EQ(rule->GetMethod(), "LESSER_WORK_COUNT");
    EXPECT_TRUE(rule->GetThenList()->IsEmpty());
    EXPECT_TRUE(rule->GetElseList()->IsEmpty());

    // Shown again after the empty pages: the same rows ticked, the same choices.
    Choose(0);
    EXPECT_EQ(page.IsDlgButtonChecked(If::IDC_COUNTER1), 0);
    EXPECT_EQ(Selected(page, If::IDC_METHOD_LIST), "");
    Choose(1);
    EXPECT_EQ(page.IsDlgButtonChecked(If::IDC_COUNTER1), 1);
    EXPECT_EQ(Selected(page, If::IDC_COUNTER1_NAME), "Counter7");
    EXPECT_EQ(Selected(page, If::IDC_COUNTER1_OP), "<");
    EXPECT_EQ(page.GetDlgItemText(If::IDC_COUNTER1_VALUE), "3");
    EXPECT_EQ(page.IsDlgButtonChecked(If::IDC_DEST), 1);
    EXPECT_EQ(page.IsDlgButtonChecked(If::IDC_DEST_REGEX), 1);
    EXPECT_TRUE(page.IsControlEnabled(If::IDC_DEST_REGEX));
    EXPECT_EQ(page.GetDlgItemText(If::IDC_DEST_TEXT), "OUT[12]");
    EXPECT_EQ(Selected(page, If::IDC_METHOD_LIST), "LESSER_WORK_COUNT");
    EXPECT_EQ(page.IsDlgButtonChecked(If::IDC_BARCODE), 0);

    // The child count keeps its blanks; a counter value is stored as a number; unticked rows
    // leave no term.
    ASSERT_TRUE(page.UserClick(If::IDC_DEST));
    ASSERT_TRUE(page.UserSetText(If::IDC_COUNTER1_VALUE, " 12 "));
    ASSERT_TRUE(page.UserClick(If::IDC_CHILD));
    EXPECT_EQ(Selected(page, If::IDC_CHILD_NAME), "childcount");
    ASSERT_TRUE(page.UserSetText(If::IDC_CHILD_VALUE, " 2"));
    // The strip still stands on Rule1, so this replaces it. The unticked destination row is
    // missing from the new list, and the child count takes its place after the counter.
    Register();
    EXPECT_EQ(Rows(m.point->FindRule("Rule1")->GetIfList()),
              (std::vector<TermRow>{{1, "Counter7", "<", 1, "12"}, {1, "childcount", "==", 1, " 2"}}));
}

TEST_F(RuleEditorTest, DeviceRowsListWhatTheReferenceDeviceReportsAndTrimABoolValue) {
    Conveyor("CONV_A", true, false);
    Open();
    If& page = sheet->m_ifPage;
    EXPECT_EQ(Items(page, If::IDC_DEVICE1_NAME), (std::vector<std::string>{"CONV_A"}));
    ASSERT_TRUE(page.UserClick(If::IDC_DEVICE1));
    EXPECT_EQ(Selected(page, If::IDC_DEVICE1_NAME), "CONV_A");
    EXPECT_EQ(Items(page, If::IDC_DEVICE1_VARIABLE),
              (std::vector<std::string>{"Speed", "EntrySpace", "Power", "ChildCount", "RemainSpace", "ChildHeadDest",
                                        "ChildHeadBarcode"}));
    // The row's type follows the chosen variable. Ticking the row preselected Speed, the first in
    // the list, which is a FLOAT.
    EXPECT_EQ(page.m_strRowType[0], "FLOAT");

    struct Case {
        const char* variable;
        std::vector<std::string> operators;
        const char* value;
    };
    const std::vector<std::string> six = {"==", ">", "<", "!=", ">=", "<="};
    // Each pick must refill both the operators and the default value for the new type. Power sits
    // between two variables with six operators, so a list left over from the previous pick would
    // show up.
    const Case cases[] = {
        {"ChildCount", six, "0"},
        {"Power", {"==", "!="}, "TRUE"},
        {"ChildHeadDest", six, ""},
        {"Speed", six, "0.0"},
    };
    for (const Case& c : cases) {
        Pick(page, If::IDC_DEVICE1_VARIABLE, c.variable);
        EXPECT_EQ(Items(page, If::IDC_DEVICE1_OP), c.operators) << c.variable;
        EXPECT_EQ(Selected(page, If::IDC_DEVICE1_OP), c.operators.front()) << c.variable;
        EXPECT_EQ(page.GetDlgItemText(If::IDC_DEVICE1_VALUE), c.value) << c.variable;
    }
    Pick(page, If::IDC_DEVICE1_VARIABLE, "Power");
    Pick(page, If::IDC_DEVICE1_OP, "!=");
    ASSERT_TRUE(page.UserSetText(If::IDC_DEVICE1_VALUE, " FALSE "));
    // Only the variable is picked for the second row, because ticking it already chose CONV_A, the
    // first device in its list.
    ASSERT_TRUE(page.UserClick(If::IDC_DEVICE2));
    Pick(page, If::IDC_DEVICE2_VARIABLE, "ChildCount");
    ASSERT_TRUE(page.UserSetText(If::IDC_DEVICE2_VALUE, "4"));
    Register();
    CObList* terms = m.point->FindRule("Rule1")->GetIfList();
    EXPECT_EQ(Rows(terms), (std::vector<TermRow>{{3, "Power", "!=", 5, "FALSE"}, {3, "ChildCount", "==", 1, "4"}}));
    EXPECT_EQ(static_cast<CGLIntellPointRuleTerm*>(terms->GetHead())->m_strReferenceDevice, "CONV_A");
    // Unticking clears the row's choices.
    ASSERT_TRUE(page.UserClick(If::IDC_DEVICE2));
    EXPECT_EQ(Selected(page, If::IDC_DEVICE2_NAME), "");
    EXPECT_FALSE(page.IsControlEnabled(If::IDC_DEVICE2_VARIABLE));
    Close();

    // A device that is no reference device any more leaves its row without a device chosen.
    m.point->GetNamedLinks2().RemoveKey("CONV_A");
    Open();
    // This is a new sheet, so the page is fetched again; the earlier reference belonged to the
    // closed one.
    If& again = sheet->m_ifPage;
    EXPECT_EQ(again.GetItemCount(If::IDC_DEVICE1_NAME), 0);
    EXPECT_EQ(again.IsDlgButtonChecked(If::IDC_DEVICE1), 1);
    EXPECT_EQ(Selected(again, If::IDC_DEVICE1_NAME), "");
    // Without a device there is no variable type to fill the operators from, yet the row stays
    // ticked and still shows the value stored in the rule's term.
    EXPECT_EQ(again.GetItemCount(If::IDC_DEVICE1_OP), 0);
    EXPECT_EQ(again.GetDlgItemText(If::IDC_DEVICE1_VALUE), "FALSE");
}

// ---- The action pages ----------------------------------------------------------------------------

TEST_F(RuleEditorTest, ActionPagesWriteRandomCountersNeutralOperandsAndSortedNextDevices) {
    // ZONE is added before CONV_A so that the sorted list checked below differs from the order in
    // which the devices were connected.
    Conveyor("ZONE", false, true);
    Conveyor("CONV_A", true, true);
    Open();
    CGLIPThenDialogPage& then = sheet->m_thenPage;
    CGLIPElseDialogPage& otherwise = sheet->m_elsePage;
    // Both action pages have the same layout but separate control ids, so each page must be driven
    // with its own table.
    const auto& t = CGLIPThenDialogPage::kIds;
    const auto& e = CGLIPElseDialogPage::kIds;
    EXPECT_EQ(Items(then, t.nextDevice),
              (std::vector<std::string>{"ANY", "CONV_A", "NO_DEVICE", "SELECT_DEVICE", "THIS", "ZONE"}));
    EXPECT_EQ(Items(otherwise, e.command), (std::vector<std::string>{"AddBox", "DeleteBox"}));
    EXPECT_FALSE(then.IsControlVisible(t.counter[1].bound));

    // THEN: counter row 2 with a random operand; the next device.
    ASSERT_TRUE(then.UserClick(t.counter[1].check));
    EXPECT_EQ(Selected(then, t.counter[1].counter), "Counter1");
    EXPECT_EQ(Selected(then, t.counter[1].op), "=");
    ASSERT_TRUE(then.UserClick(t.counter[1].random));
    EXPECT_TRUE(then.IsControlVisible(t.counter[1].bound));
    EXPECT_TRUE(then.IsControlVisible(t.counter[1].tilde));
    ASSERT_TRUE(then.UserSetText(t.counter[1].value, "1"));
    ASSERT_TRUE(then.UserSetText(t.counter[1].bound, "6"));
    ASSERT_TRUE(then.UserClick(t.nextCheck));
    EXPECT_EQ(Selected(then, t.nextDevice), "ANY");

    // ELSE: two device updates on the conveyor's settable variables.
    ASSERT_TRUE(otherwise.UserClick(e.device[0].check));
    // This list is shorter than the one on the condition page: EntrySpace, ChildCount and
    // RemainSpace can be compared there but not set here.
    EXPECT_EQ(Items(otherwise, e.device[0].variable),
              (std::vector<std::string>{"Speed", "Power", "ChildHeadDest", "ChildHeadBarcode"}));
    EXPECT_EQ(Items(otherwise, e.device[0].op), (std::vector<std::string>{"=", "+=", "-=", "/=", "*="}));
    Pick(otherwise, e.device[0].op, "/=");
    // The preset operand leaves the variable unchanged: dividing by 1.0 has no effect, just as
    // adding 0.0 has none. Choosing the operator alone therefore gives a harmless update.
    EXPECT_EQ(otherwise.GetDlgItemText(e.device[0].value), "1.0");
    ASSERT_TRUE(otherwise.UserClick(e.device[1].check));
    Pick(otherwise, e.device[1].variable, "ChildHeadDest");
    EXPECT_EQ(Items(otherwise, e.device[1].op), (std::vector<std::string>{"=", "+="}));
    Pick(otherwise, e.device[1].op, "+=");
    EXPECT_EQ(otherwise.GetDlgItemText(e.device[1].value), "0.0");
    ASSERT_TRUE(otherwise.UserSetText(e.device[1].value, "OUT3"));
    Register();

    CGLIntellPointRule* rule = m.point->FindRule("Rule1");
    ASSERT_NE(rule, nullptr);
    EXPECT_TRUE(rule->GetIfList()->IsEmpty());  // no row ticked: no term
    // The next-device term comes first and carries only its device name, so the other fields are
    // empty. The counter term follows with both numbers joined as "1:6" under type 6. The reads of
    // the list's head and tail in this test depend on that order.
    EXPECT_EQ(Rows(rule->GetThenList()), (std::vector<TermRow>{{0, "", "", 0, ""}, {2, "Counter1", "=", 6, "1:6"}}));
    EXPECT_EQ(static_cast<CGLIntellPointRuleTerm*>(rule->GetThenList()->GetHead())->m_strNextDevice, "ANY");
    EXPECT_EQ(Rows(rule->GetElseList()),
              (std::vector<TermRow>{{4, "Speed", "/=", 3, "1.0"}, {4, "ChildHeadDest", "+=", 2, "OUT3"}}));
    EXPECT_EQ(static_cast<CGLIntellPointRuleTerm*>(rule->GetElseList()->GetTail())->m_strTargetDevice, "CONV_A");

    // Shown again: the random box ticked with both numbers; a type-6 value without a colon.
    Choose(0);
    EXPECT_EQ(then.IsDlgButtonChecked(t.counter[1].check), 0);
    EXPECT_FALSE(then.IsControlVisible(t.counter[1].bound));
    Choose(1);
    // The first counter term is shown in the first counter row.
    EXPECT_EQ(then.IsDlgButtonChecked(t.counter[1].check), 0);
    EXPECT_EQ(then.IsDlgButtonChecked(t.counter[0].random), 1);
    EXPECT_EQ(then.GetDlgItemText(t.counter[0].value), "1");
    EXPECT_EQ(then.GetDlgItemText(t.counter[0].bound), "6");
    EXPECT_TRUE(then.IsControlVisible(t.counter[0].bound));
    EXPECT_EQ(then.m_nBound[0], 6);
    EXPECT_EQ(Selected(otherwise, e.device[1].variable), "ChildHeadDest");
    EXPECT_EQ(otherwise.GetDlgItemText(e.device[1].value), "OUT3");

    // The rule pointer is still valid because nothing has been registered since it was fetched.
    // The term keeps type 6 but loses its colon; leaving the rule and choosing it again makes the
    // page read it anew, as value 4 with bound 0.
    static_cast<CGLIntellPointRuleTerm*>(rule->GetThenList()->GetTail())->m_strValue = "4";
    Choose(0);
    Choose(1);
    EXPECT_EQ(then.GetDlgItemText(t.counter[0].value), "4");
    EXPECT_EQ(then.GetDlgItemText(t.counter[0].bound), "0");
    EXPECT_EQ(then.m_nBound[0], 0);
}

// ---- The counter window --------------------------------------------------------------------------

TEST_F(RuleEditorTest, TheCounterWindowSetsResetsAndRefreshesEverySecondAlsoWhenHidden) {
    for (int n = 1; n <= 4; ++n) m.point->SetCounter(n, 10 * n);
    Open();
    ASSERT_TRUE(strip->UserClick(Sheet::IDC_SHOW_COUNTER));
    // The counter window is a member of the sheet, so this reference must not be used once the
    // sheet has closed.
    CCounterDialog& dlg = sheet->m_counterDialog;
    ASSERT_TRUE(dlg.IsShown());
    EXPECT_TRUE(ui.HasTimer(dlg, CCounterDialog::kRefreshTimer));
    // The rows start on the first four counters. Row 2, for example, shows Counter3 with the value
    // 30 set above.
    for (int row = 0; row < 4; ++row) {
        EXPECT_EQ(Selected(dlg, CCounterDialog::kRows[row].counter), "Counter" + std::to_string(row + 1));
        EXPECT_EQ(dlg.GetDlgItemText(CCounterDialog::kRows[row].current), std::to_string(10 * (row + 1)));
    }

    // Two rows on one counter: the later row's value wins.
    Pick(dlg, CCounterDialog::kRows[0].counter, "Counter9");
    Pick(dlg, CCounterDialog::kRows[2].counter, "Counter9");
    ASSERT_TRUE(dlg.UserSetText(CCounterDialog::kRows[0].set, "4"));
    ASSERT_TRUE(dlg.UserSetText(CCounterDialog::kRows[2].set, "11"));
    ASSERT_TRUE(dlg.UserClick(CCounterDialog::IDC_SET_VALUE));
    EXPECT_EQ(m.point->GetCounter(9), 11);
    // Rows are applied from the top, and each shows the value it wrote itself. Row 0 still reads 4
    // although row 2 has since set Counter9 to 11; the next refresh brings it up to date.
    EXPECT_EQ(dlg.GetDlgItemText(CCounterDialog::kRows[0].current), "4");
    ui.AdvanceTime(1000);
    EXPECT_EQ(dlg.GetDlgItemText(CCounterDialog::kRows[0].current), "11");

    // Return hides the window; the timer goes on and shows what the rules changed, leaving what
    // is being typed.
    ASSERT_TRUE(dlg.UserSetText(CCounterDialog::kRows[1].set, "77"));
    ASSERT_TRUE(dlg.UserClick(IDOK));
    EXPECT_TRUE(dlg.IsOpen());
    EXPECT_FALSE(dlg.IsShown());
    m.point->SetCounter(2, 5);
    // The last refresh came exactly at the end of the previous advance, so 999 ms stays just short
    // of the next one and Counter2 still shows 20. One more millisecond fires the timer and shows
    // 5.
    ui.AdvanceTime(999);
    EXPECT_EQ(dlg.GetDlgItemText(CCounterDialog::kRows[1].current), "20");
    ui.AdvanceTime(1);
    EXPECT_EQ(dlg.GetDlgItemText(CCounterDialog::kRows[1].current), "5");
    EXPECT_EQ(dlg.GetDlgItemText(CCounterDialog::kRows[1].set), "77");

    // Reset clears all 32 counters, not just those chosen in the rows, and it works here while the
    // window is hidden.
    ASSERT_TRUE(dlg.UserClick(CCounterDialog::IDC_RESET_ALL));
    for (int n = 1; n <= 32; ++n) EXPECT_EQ(m.point->GetCounter(n), 0) << n;
    ASSERT_TRUE(strip->UserClick(Sheet::IDC_SHOW_COUNTER));
    EXPECT_TRUE(dlg.IsShown());
    // Hiding did not rebuild the window, so the row choices made before are still there when it is
    // shown again.
    EXPECT_EQ(Selected(dlg, CCounterDialog::kRows[0].counter), "Counter9");
    ui.AdvanceTime(1000);
    EXPECT_EQ(dlg.GetDlgItemText(CCounterDialog::kRows[0].current), "0");

    // The counter window closes with the sheet.
    sheet->PressCancel();
    EXPECT_EQ(m.point->GetRuleDialog(), nullptr);
    EXPECT_TRUE(ui.OpenSheets().empty());
}

// ---- OK, Apply, Cancel ---------------------------------------------------------------------------

TEST_F(RuleEditorTest, ADuplicateNameKeepsTheSheetOpenAndCancelKeepsRegisteredRules) {
    m.Add(new CGLElement, "TAKEN");
    Open();
    ASSERT_TRUE(sheet->SetActivePage(3));
    ASSERT_TRUE(sheet->m_generalPage.UserSetText(CGeneralDialogPage1::IDC_NAME, "TAKEN"));
    // A refused OK changes nothing: the sheet stays open for another try and the point keeps its
    // old name.
    EXPECT_FALSE(sheet->PressOK());
    EXPECT_EQ(m.point->GetRuleDialog(), sheet);
    ASSERT_FALSE(ui.MessageBoxes().empty());
    EXPECT_EQ(ui.MessageBoxes().back().text, "指定的名称已存在。请指定别的名称。");
    EXPECT_EQ(m.point->GetName(), "P");

    ASSERT_TRUE(sheet->m_generalPage.UserSetText(CGeneralDialogPage1::IDC_NAME, "P2"));
    Register();
    // Apply takes over the name and the strip's selected rule, as OK does, but leaves the sheet
    // open. The Cancel below therefore has only the later selection to discard; Rule1 went into
    // the point when it was registered.
    EXPECT_TRUE(sheet->PressApply());
    EXPECT_EQ(m.point->GetName(), "P2");
    EXPECT_EQ(m.point->GetCurrentRule(), "Rule1");
    Choose(0);
    sheet->PressCancel();
    EXPECT_EQ(m.point->GetRuleDialog(), nullptr);
    EXPECT_NE(m.point->FindRule("Rule1"), nullptr);
    EXPECT_EQ(m.point->GetCurrentRule(), "Rule1");  // Cancel does not take the rule shown
}

TEST_F(RuleEditorTest, RulesChangeThePointAtOnceWhileItIsDecidingALoad) {
    // This test needs two next devices, so it builds its own model instead of using the fixture's,
    // which has none. Open, Register and Choose work on the fixture's point and cannot be used
    // here.
    PointModel model(2);
    CGLIntelligentPoint* point = model.point;
    ASSERT_EQ(point->EditProperties(), 1);
    Sheet* s = point->GetRuleDialog();
    CDialog& st = s->GetSheetStrip();
    const auto& t = CGLIPThenDialogPage::kIds;
    ASSERT_TRUE(s->m_thenPage.UserClick(t.nextCheck));
    Pick(s->m_thenPage, t.nextDevice, "B");
    ASSERT_TRUE(st.UserClick(Sheet::IDC_REGISTER_RULE));
    CGLElement* box = model.Box();
    // Asking for entry space is what makes the point decide, so it must come before the selected
    // device is read. Rule1 has no condition term and its THEN names B, which gives the second
    // sink.
    EXPECT_GT(point->GetEntrySpace(model.sender, box), 0.0f);
    EXPECT_EQ(point->GetSelectedNextDevice(), model.sinks[1]);
    // Deleting the rule whose decision waits for the hand-over leaves nothing behind to run.
    ASSERT_TRUE(st.UserClick(Sheet::IDC_DELETE_RULE));
    EXPECT_EQ(point->FindRule("Rule1"), nullptr);
    // The hand-over follows the decision already made, so the box still goes to B although the
    // rule that chose it has been deleted.
    EXPECT_EQ(point->AcceptLoad(box), 1);
    EXPECT_EQ(point->GetLastNextDevice(), "B");
}

}  // namespace
