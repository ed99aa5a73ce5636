/*
 * Lets the user edit a rule's conditions and carries them to and from the rule. The controls come
 * from a fixed table, OnInitDialog fills the lists and attaches the handlers, and the tick members
 * then decide, through EnableRows, what can be used. SaveToRule writes the source device and the
 * event, one IF term per ticked row and, if ticked, the method for choosing the next device.
 * LoadFromRule reverses this, sorting load terms into rows by their name, so both methods must use
 * the same names and the same word for a regular expression.
 */
#include "logic/rules/GLIPIfDialogPage.h"

#include <cstdlib>

#include "core/GLElement.h"
#include "core/OrderedStringMap.h"
#include "fw/ui/DataExchange.h"
#include "logic/rules/GLIntellPointRule.h"
#include "logic/rules/GLIntellPointRuleTerm.h"
#include "logic/rules/IntellPointRuleTypes.h"
#include "propsheet/PageTemplate.h"

KX_IMPLEMENT_DYNAMIC(CGLIPIfDialogPage, CGLIPRulePage)

namespace {

using P = CGLIPIfDialogPage;

// Handed to the base class, whose device-row helpers reach the controls through it. The entries
// are positional: check box, device, variable, operator, value.
const CGLIPRulePage::DeviceRowIds kDeviceRows[2] = {
    {P::IDC_DEVICE1, P::IDC_DEVICE1_NAME, P::IDC_DEVICE1_VARIABLE, P::IDC_DEVICE1_OP, P::IDC_DEVICE1_VALUE},
    {P::IDC_DEVICE2, P::IDC_DEVICE2_NAME, P::IDC_DEVICE2_VARIABLE, P::IDC_DEVICE2_OP, P::IDC_DEVICE2_VALUE},
};

// The controls of one counter condition. Unlike the action page's counter rows, it has no random
// operand and so no bound.
struct CounterRowIds {
    UINT check, name, op, value;
};
const CounterRowIds kCounterRows[2] = {
    {P::IDC_COUNTER1, P::IDC_COUNTER1_NAME, P::IDC_COUNTER1_OP, P::IDC_COUNTER1_VALUE},
    {P::IDC_COUNTER2, P::IDC_COUNTER2_NAME, P::IDC_COUNTER2_OP, P::IDC_COUNTER2_VALUE},
};

// Shared by the counter, child count and device rows. "==" stands first because ticking a row
// selects index 0.
const char* const kComparisons[] = {"==", ">", "<", "!=", ">=", "<="};
// The chosen text itself is stored in the rule and looked up again on load, so respelling an entry
// would leave rules with the old text without a match.
const char* const kMethods[] = {"CYCLIC_STRICT", "CYCLIC_FIRST_FREE", "CYCLIC_NEXT_FREE", "LESSER_WORK_COUNT"};

constexpr DWORD kList = StyleDropList;

// The page's template, in control order.
const PageControl kIfControls[] = {
    {0, ControlKind::Static, "前一个设备", {7, 9, 60, 17}, 0},
    {P::IDC_SOURCE_DEVICE, ControlKind::Combo, "", {64, 7, 170, 90}, 0},
    {0, ControlKind::Static, "事件名", {180, 9, 220, 17}, 0},
    {P::IDC_EVENT, ControlKind::Combo, "", {224, 7, 320, 60}, kList},
    {P::IDC_COUNTER1, ControlKind::Check, "计数", {7, 27, 60, 35}, 0},
    {P::IDC_COUNTER1_NAME, ControlKind::Combo, "", {64, 25, 140, 120}, kList},
    {P::IDC_COUNTER1_OP, ControlKind::Combo, "", {144, 25, 184, 100}, kList},
    {P::IDC_COUNTER1_VALUE, ControlKind::Edit, "0", {188, 25, 240, 37}, 0},
    {P::IDC_COUNTER2, ControlKind::Check, "计数", {7, 43, 60, 51}, 0},
    {P::IDC_COUNTER2_NAME, ControlKind::Combo, "", {64, 41, 140, 136}, kList},
    {P::IDC_COUNTER2_OP, ControlKind::Combo, "", {144, 41, 184, 116}, kList},
    {P::IDC_COUNTER2_VALUE, ControlKind::Edit, "0", {188, 41, 240, 53}, 0},
    {P::IDC_CHILD, ControlKind::Check, "部件的状态", {7, 59, 60, 67}, 0},
    {P::IDC_CHILD_NAME, ControlKind::Combo, "", {64, 57, 140, 100}, kList},
    {P::IDC_CHILD_OP, ControlKind::Combo, "", {144, 57, 184, 132}, kList},
    {P::IDC_CHILD_VALUE, ControlKind::Edit, "", {188, 57, 240, 69}, 0},
    {0, ControlKind::GroupBox, "条形码", {7, 75, 160, 108}, 0},
    {P::IDC_BARCODE, ControlKind::Check, "有效", {13, 87, 50, 95}, 0},
    {P::IDC_BARCODE_REGEX, ControlKind::Check, "正规表达式", {54, 87, 120, 95}, 0},
    {P::IDC_BARCODE_TEXT, ControlKind::Edit, "", {13, 96, 154, 106}, 0},
    {0, ControlKind::GroupBox, "目的地", {166, 75, 320, 108}, 0},
    {P::IDC_DEST, ControlKind::Check, "有效", {172, 87, 210, 95}, 0},
    {P::IDC_DEST_REGEX, ControlKind::Check, "正规表达式", {214, 87, 280, 95}, 0},
    {P::IDC_DEST_TEXT, ControlKind::Edit, "", {172, 96, 314, 106}, 0},
    {P::IDC_METHOD, ControlKind::Check, "指定向下一个设备投放的方法", {7, 116, 130, 124}, 0},
    {P::IDC_METHOD_LIST, ControlKind::Combo, "", {134, 114, 250, 180}, kList},
    {0, ControlKind::Static, "参照设备", {64, 132, 140, 140}, 0},
    {0, ControlKind::Static, "参数名", {144, 132, 210, 140}, 0},
    {P::IDC_DEVICE1, ControlKind::Check, "", {7, 146, 60, 154}, 0},
    {P::IDC_DEVICE1_NAME, ControlKind::Combo, "", {64, 144, 140, 220}, kList},
    {P::IDC_DEVICE1_VARIABLE, ControlKind::Combo, "", {144, 144, 210, 220}, kList},
    {P::IDC_DEVICE1_OP, ControlKind::Combo, "", {214, 144, 250, 220}, kList},
    {P::IDC_DEVICE1_VALUE, ControlKind::Edit, "", {254, 144, 320, 156}, 0},
    {P::IDC_DEVICE2, ControlKind::Check, "", {7, 162, 60, 170}, 0},
    {P::IDC_DEVICE2_NAME, ControlKind::Combo, "", {64, 160, 140, 236}, kList},
    {P::IDC_DEVICE2_VARIABLE, ControlKind::Combo, "", {144, 160, 210, 236}, kList},
    {P::IDC_DEVICE2_OP, ControlKind::Combo, "", {214, 160, 250, 236}, kList},
    {P::IDC_DEVICE2_VALUE, ControlKind::Edit, "", {254, 160, 320, 172}, 0},
};

}  // namespace

// The whole control table is added during construction, so the controls are there when
// OnInitDialog fills them.
CGLIPIfDialogPage::CGLIPIfDialogPage() : CGLIPRulePage(IDD, "Rule  IF ", kDeviceRows) {
    AddPageControls(*this, kIfControls);
}

// Conditions look at a device's variables without changing them, hence the read schema; the action
// pages use the write schema.
CString CGLIPIfDialogPage::ValueSchema(CGLElement* device, int* count) { return device->GetReadValueSchema(count); }

// Fills the lists, attaches the handlers, then clears the ticks and calls EnableRows, so the page
// opens with only the source device, the event and the row ticks usable. Each list is emptied
// before it is filled, so a second run does not double its entries.
BOOL CGLIPIfDialogPage::OnInitDialog() {
    CGLIPRulePage::OnInitDialog();
    ResetContent(IDC_SOURCE_DEVICE);
    // ANY goes in ahead of the device names, so that index 0, the default selected below and in
    // LoadFromRule, means any source.
    AddItem(IDC_SOURCE_DEVICE, "ANY");
    if (m_pPreviousDeviceMap)
        for (const CString& name : OrderedMapKeys(*m_pPreviousDeviceMap)) AddItem(IDC_SOURCE_DEVICE, name);
    ResetContent(IDC_EVENT);
    AddSortedItem(*this, IDC_EVENT, "ArrivedBox");
    for (const CounterRowIds& r : kCounterRows) {
        ResetContent(r.name);
        AddCounterNames(*this, r.name);
        ResetContent(r.op);
        for (const char* op : kComparisons) AddItem(r.op, op);
    }
    ResetContent(IDC_CHILD_NAME);
    AddItem(IDC_CHILD_NAME, "childcount");
    ResetContent(IDC_CHILD_OP);
    for (const char* op : kComparisons) AddItem(IDC_CHILD_OP, op);
    ResetContent(IDC_METHOD_LIST);
    for (const char* m : kMethods) AddItem(IDC_METHOD_LIST, m);
    InitDeviceRows();
    // The device rows start with the full set of comparisons; FillConditionOperators replaces it
    // with what the variable's type allows.
    for (const DeviceRowIds& r : m_deviceIds) {
        ResetContent(r.op);
        for (const char* op : kComparisons) AddItem(r.op, op);
    }
    SetCurSel(IDC_SOURCE_DEVICE, 0);
    SetCurSel(IDC_EVENT, 0);

    for (int row = 0; row < 2; ++row)
        OnCommandId(kCounterRows[row].check, [this, row] { TickCounterRow(row, IsDlgButtonChecked(kCounterRows[row].check) != 0); });
    OnCommandId(IDC_CHILD, [this] { TickChildRow(IsDlgButtonChecked(IDC_CHILD) != 0); });
    // The member has to change before EnableRows, which reads members and not boxes. Unticking
    // only disables the text and its regular-expression box; what was typed stays.
    OnCommandId(IDC_BARCODE, [this] {
        m_bBarcode = IsDlgButtonChecked(IDC_BARCODE);
        EnableRows();
    });
    OnCommandId(IDC_DEST, [this] {
        m_bDest = IsDlgButtonChecked(IDC_DEST);
        EnableRows();
    });
    OnCommandId(IDC_METHOD, [this] { TickMethodRow(IsDlgButtonChecked(IDC_METHOD) != 0); });
    // The regular-expression boxes are read when the rule is registered.
    OnCommandId(IDC_BARCODE_REGEX, [] {});
    OnCommandId(IDC_DEST_REGEX, [] {});

    // CheckDlgButton changes the box alone, so the members are cleared by hand; otherwise
    // EnableRows could enable a row whose box is empty.
    m_bCounter[0] = m_bCounter[1] = 0;
    m_bChildCount = m_bBarcode = m_bDest = m_bMethod = 0;
    m_bDeviceRow[0] = m_bDeviceRow[1] = 0;
    for (UINT id : {IDC_COUNTER1, IDC_COUNTER2, IDC_CHILD, IDC_BARCODE, IDC_DEST, IDC_METHOD, IDC_DEVICE1, IDC_DEVICE2})
        CheckDlgButton(id, 0);
    EnableRows();
    return TRUE;
}

// The ticks precede the text fields, so they have already been passed on when a number is refused.
// Counter values are integers, while the child count is kept as text and goes into its term as
// typed. The lists are not exchanged; SaveToRule reads their selection.
void CGLIPIfDialogPage::DoDataExchange(CDataExchange* pDX) {
    DDX_Check(pDX, IDC_COUNTER1, m_bCounter[0]);
    DDX_Check(pDX, IDC_COUNTER2, m_bCounter[1]);
    DDX_Check(pDX, IDC_CHILD, m_bChildCount);
    DDX_Check(pDX, IDC_BARCODE, m_bBarcode);
    // The click handlers of the two regular-expression boxes do nothing, so a click reaches its
    // member only through this exchange.
    DDX_Check(pDX, IDC_BARCODE_REGEX, m_bBarcodeRegex);
    DDX_Check(pDX, IDC_DEST, m_bDest);
    DDX_Check(pDX, IDC_DEST_REGEX, m_bDestRegex);
    DDX_Check(pDX, IDC_METHOD, m_bMethod);
    DDX_Check(pDX, IDC_DEVICE1, m_bDeviceRow[0]);
    DDX_Check(pDX, IDC_DEVICE2, m_bDeviceRow[1]);
    DDX_Text(pDX, IDC_COUNTER1_VALUE, m_nCounterValue[0]);
    DDX_Text(pDX, IDC_COUNTER2_VALUE, m_nCounterValue[1]);
    DDX_Text(pDX, IDC_CHILD_VALUE, m_strChildCount);
    DDX_Text(pDX, IDC_BARCODE_TEXT, m_strBarcode);
    DDX_Text(pDX, IDC_DEST_TEXT, m_strDest);
    DDX_Text(pDX, IDC_DEVICE1_VALUE, m_strDeviceValue[0]);
    DDX_Text(pDX, IDC_DEVICE2_VALUE, m_strDeviceValue[1]);
}

// Rebuilds one device row's operators and start value. INTEGER gets all six comparisons and "0",
// DOUBLE the same six and "0.0"; BOOL has no order, so it gets only "==" and "!=" with "TRUE". An
// unknown type leaves the list empty and the value as it was.
void CGLIPIfDialogPage::FillConditionOperators(const CString& type, int row) {
    const DeviceRowIds& ids = m_deviceIds[row];
    ResetContent(ids.op);
    if (type == "FLOAT" || type == "DOUBLE" || type == "INTEGER" || type == "STRING") {
        for (const char* op : kComparisons) AddItem(ids.op, op);
        SetDlgItemText(ids.value, type == "INTEGER" ? "0" : type == "STRING" ? "" : "0.0");
    } else if (type == "BOOL") {
        AddItem(ids.op, "==");
        AddItem(ids.op, "!=");
        SetDlgItemText(ids.value, "TRUE");
    }
}

// Ticking selects the first counter and "==", so the row can be saved at once; unticking clears
// both selections but keeps the number.
void CGLIPIfDialogPage::TickCounterRow(int row, bool on) {
    const CounterRowIds& r = kCounterRows[row];
    m_bCounter[row] = on ? 1 : 0;
    SetCurSel(r.name, on ? 0 : -1);
    SetCurSel(r.op, on ? 0 : -1);
    EnableRows();
}

// The name list has a single entry, so index 0 is "childcount", the name by which LoadFromRule
// recognises this row.
void CGLIPIfDialogPage::TickChildRow(bool on) {
    m_bChildCount = on ? 1 : 0;
    SetCurSel(IDC_CHILD_NAME, on ? 0 : -1);
    SetCurSel(IDC_CHILD_OP, on ? 0 : -1);
    EnableRows();
}

void CGLIPIfDialogPage::TickMethodRow(bool on) {
    m_bMethod = on ? 1 : 0;
    SetCurSel(IDC_METHOD_LIST, on ? 0 : -1);
    EnableRows();
}

// Works from the tick members alone, so each caller must set them first. The tick boxes themselves
// are left enabled, or a row could not be switched on again.
void CGLIPIfDialogPage::EnableRows() {
    for (int row = 0; row < 2; ++row)
        for (UINT id : {kCounterRows[row].name, kCounterRows[row].op, kCounterRows[row].value})
            EnableControl(id, m_bCounter[row] != 0);
    for (UINT id : {IDC_CHILD_NAME, IDC_CHILD_OP, IDC_CHILD_VALUE}) EnableControl(id, m_bChildCount != 0);
    EnableControl(IDC_BARCODE_TEXT, m_bBarcode != 0);
    EnableControl(IDC_BARCODE_REGEX, m_bBarcode != 0);
    EnableControl(IDC_DEST_TEXT, m_bDest != 0);
    EnableControl(IDC_DEST_REGEX, m_bDest != 0);
    EnableControl(IDC_METHOD_LIST, m_bMethod != 0);
    for (int row = 0; row < 2; ++row) EnableDeviceRow(row, m_bDeviceRow[row] != 0);
}

// The terms are added in the page's row order, and LoadFromRule fills the rows in list order. An
// unticked row adds nothing, so a condition made in the second counter row alone comes back in the
// first.
void CGLIPIfDialogPage::SaveToRule(CGLIntellPointRule& rule) {
    // A field the exchange refuses keeps its former value; the rule is written all the same.
    UpdateData(TRUE);
    rule.SetSourceDevice(SelectedItemText(*this, IDC_SOURCE_DEVICE));
    rule.SetEvent(SelectedItemText(*this, IDC_EVENT));
    CGLIntellPointRuleTerm term;
    for (int row = 0; row < 2; ++row) {
        if (!m_bCounter[row]) continue;
        const CounterRowIds& r = kCounterRows[row];
        // Type 1 goes with the numeric operands, here and for the child count; the barcode and
        // destination texts below use type 2. A row with value 5 passes "5".
        term.SetLoadCondition(0, SelectedItemText(*this, r.name), SelectedItemText(*this, r.op), 1,
                              FormatString("%d", m_nCounterValue[row]));
        rule.AddIfTerm(term);
    }
    if (m_bChildCount) {
        term.SetLoadCondition(0, SelectedItemText(*this, IDC_CHILD_NAME), SelectedItemText(*this, IDC_CHILD_OP), 1,
                              m_strChildCount);
        rule.AddIfTerm(term);
    }
    if (m_bBarcode) {
        // The operator carries the choice of matching: "RegularExpression" if that box is ticked,
        // "==" for an exact text. LoadFromRule ticks the box again by comparing with this same
        // word.
        term.SetLoadCondition(0, "BARCODE", m_bBarcodeRegex ? "RegularExpression" : "==", 2, m_strBarcode);
        rule.AddIfTerm(term);
    }
    if (m_bDest) {
        term.SetLoadCondition(0, "DEST", m_bDestRegex ? "RegularExpression" : "==", 2, m_strDest);
        rule.AddIfTerm(term);
    }
    for (int row = 0; row < 2; ++row) {
        if (!m_bDeviceRow[row]) continue;
        DeviceTermFields f = ReadDeviceRow(row);
        term.SetDeviceCondition(f.device, 0, f.variable, f.op, f.valueType, f.value);
        rule.AddIfTerm(term);
    }
    // A ticked box without a selection must not pass an empty method name, so the rule's method is
    // then left as it is.
    if (m_bMethod && GetCurSel(IDC_METHOD_LIST) >= 0) rule.SetMethod(SelectedItemText(*this, IDC_METHOD_LIST));
}

// Sets the member along with the field, because LoadFromRule does not end with a data exchange:
// "12" puts 12 into the member and "12" into the field. Text that does not begin with a number
// gives 0 in the member.
void CGLIPIfDialogPage::ShowCounterTerm(int row, const CString& name, const CString& op, const CString& value) {
    const CounterRowIds& r = kCounterRows[row];
    SetCheck(r.check, m_bCounter[row], 1);
    SelectItemNoCase(*this, r.name, name);
    SelectItemNoCase(*this, r.op, op);
    m_nCounterValue[row] = std::atoi(value);
    SetDlgItemText(r.value, value);
}

// Everything a previous rule ticked or selected is cleared first, because the terms of the new
// rule only touch the rows they use.
void CGLIPIfDialogPage::LoadFromRule(CGLIntellPointRule* rule) {
    for (int row = 0; row < 2; ++row) {
        SetCheck(kCounterRows[row].check, m_bCounter[row], 0);
        SetCurSel(kCounterRows[row].name, -1);
        SetCurSel(kCounterRows[row].op, -1);
        ClearDeviceRow(row);
    }
    SetCheck(IDC_CHILD, m_bChildCount, 0);
    SetCheck(IDC_BARCODE, m_bBarcode, 0);
    SetCheck(IDC_BARCODE_REGEX, m_bBarcodeRegex, 0);
    SetCheck(IDC_DEST, m_bDest, 0);
    SetCheck(IDC_DEST_REGEX, m_bDestRegex, 0);
    SetCheck(IDC_METHOD, m_bMethod, 0);
    for (UINT id : {IDC_CHILD_NAME, IDC_CHILD_OP, IDC_METHOD_LIST}) SetCurSel(id, -1);
    m_strBarcode.Empty();
    m_strDest.Empty();
    SetDlgItemText(IDC_BARCODE_TEXT, "");
    SetDlgItemText(IDC_DEST_TEXT, "");

    // Without a rule the page goes back to its opening state: any source, the first event and no
    // ticked row.
    if (!rule) {
        SetCurSel(IDC_SOURCE_DEVICE, 0);
        SetCurSel(IDC_EVENT, 0);
        EnableRows();
        return;
    }
    SelectItemNoCase(*this, IDC_SOURCE_DEVICE, rule->GetSourceDeviceName());
    SelectItemNoCase(*this, IDC_EVENT, rule->GetEvent());
    if (rule->GetUseMethod()) {
        SetCheck(IDC_METHOD, m_bMethod, 1);
        SelectItemNoCase(*this, IDC_METHOD_LIST, rule->GetMethod());
    }
    // These count the counter and device terms met so far, which decides the row each one is shown
    // in.
    int counters = 0, devices = 0;
    for (CObject* o : *rule->GetIfList()) {
        const auto* term = static_cast<const CGLIntellPointRuleTerm*>(o);
        if (term->m_nKind == CGLIntellPointRuleTerm::kLoadCondition) {
            const CString& name = term->m_strName;
            bool regex = term->m_strOperator == "RegularExpression";
            // The name picks the row. A load condition that is neither BARCODE, DEST nor
            // childcount is taken to be a counter.
            if (name == "BARCODE") {
                SetCheck(IDC_BARCODE, m_bBarcode, 1);
                SetCheck(IDC_BARCODE_REGEX, m_bBarcodeRegex, regex ? 1 : 0);
                m_strBarcode = term->m_strValue;
                SetDlgItemText(IDC_BARCODE_TEXT, m_strBarcode);
            } else if (name == "DEST") {
                SetCheck(IDC_DEST, m_bDest, 1);
                SetCheck(IDC_DEST_REGEX, m_bDestRegex, regex ? 1 : 0);
                m_strDest = term->m_strValue;
                SetDlgItemText(IDC_DEST_TEXT, m_strDest);
            } else if (name == "childcount") {
                SetCheck(IDC_CHILD, m_bChildCount, 1);
                SelectItemNoCase(*this, IDC_CHILD_NAME, name);
                SelectItemNoCase(*this, IDC_CHILD_OP, term->m_strOperator);
                m_strChildCount = term->m_strValue;
                SetDlgItemText(IDC_CHILD_VALUE, m_strChildCount);
            } else {
                // The first counter goes to row 0 and any later one to row 1, so a third would
                // replace the second on the page.
                ShowCounterTerm(counters++ == 0 ? 0 : 1, name, term->m_strOperator, term->m_strValue);
            }
        } else if (term->m_nKind == CGLIntellPointRuleTerm::kDeviceCondition && devices < 2) {
            // Reached only while a device row is still free; the condition above passes over a
            // third device term.
            ShowDeviceTerm(devices++, term->m_nValueType, term->m_strReferenceDevice, term->m_strName,
                           term->m_strOperator, term->m_strValue);
        }
    }
    // Comes last, since the ticks set while reading the terms decide which controls are enabled.
    EnableRows();
}
