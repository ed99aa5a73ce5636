/*
 * Builds an action page of the rule editor and carries its rows to and from a rule's term list.
 * The constructor lays out the controls, OnInitDialog fills their lists and hooks up the ticks,
 * and from then on the tick members decide, through EnableRows, which controls can be used.
 * SaveToRule appends one term per ticked row to the list TermList names; LoadFromRule clears the
 * page and spreads such a list over the rows again. The two must agree on term kinds, on the names
 * BARCODE and DEST, and on the text form of a random operand.
 */
#include "logic/rules/GLIPActionDialogPage.h"

#include <cstdlib>
#include <vector>

#include "core/GLElement.h"
#include "core/OrderedStringMap.h"
#include "fw/ui/DataExchange.h"
#include "logic/rules/GLIntellPointRule.h"
#include "logic/rules/GLIntellPointRuleTerm.h"
#include "logic/rules/IntellPointRuleTypes.h"

KX_IMPLEMENT_DYNAMIC(CGLIPActionDialogPage, CGLIPRulePage)

namespace {

// Added in this order, so index 0, which TickCounterRow preselects, is plain assignment. The text
// itself goes into the term and is looked up again on load, so a changed spelling would not match
// rules that hold the old one.
const char* const kCounterOperators[] = {"=", "+=", "-=", "%=", "/=", "*="};
// Value type of a counter term whose operand is two numbers joined by a colon; LoadFromRule splits
// the text only for this type.
constexpr int kRandomType = 6;

// The page's controls in tab order, placed by their row.
void AddActionControls(CDialog& page, const CGLIPActionDialogPage::Ids& ids) {
    constexpr DWORD kList = StyleDropList;
    // Controls with id 0 are labels that no code addresses. The tilde is a label too but has an
    // id, because EnableRows shows and hides it with the bound.
    page.AddControl(ids.nextCheck, ControlKind::Check, "有效", {7, 9, 40, 17});
    page.AddControl(0, ControlKind::Static, "下一个设备", {44, 9, 90, 17});
    page.AddControl(ids.nextDevice, ControlKind::Combo, "", {94, 7, 180, 90}, kList);
    page.AddControl(0, ControlKind::Static, "命令", {186, 9, 210, 17});
    page.AddControl(ids.command, ControlKind::Combo, "", {214, 7, 280, 60}, kList);
    for (int row = 0; row < 2; ++row) {
        const auto& r = ids.counter[row];
        // Rows stand 16 units apart: row 0 at 27, row 1 at 43. A combo's height takes in its
        // dropped-down list, hence y + 90.
        int y = 27 + 16 * row;
        page.AddControl(r.check, ControlKind::Check, "计数", {7, y, 40, y + 8});
        page.AddControl(r.counter, ControlKind::Combo, "", {44, y - 2, 110, y + 90}, kList);
        page.AddControl(r.op, ControlKind::Combo, "", {114, y - 2, 144, y + 70}, kList);
        page.AddControl(r.value, ControlKind::Edit, "0", {148, y - 2, 180, y + 10});
        page.AddControl(r.random, ControlKind::Check, "使用随机数", {184, y, 240, y + 8});
        page.AddControl(r.tilde, ControlKind::Static, "～", {244, y, 252, y + 8});
        page.AddControl(r.bound, ControlKind::Edit, "0", {256, y - 2, 290, y + 10});
    }
    page.AddControl(ids.barcodeCheck, ControlKind::Check, "条形码", {7, 61, 60, 69});
    page.AddControl(ids.barcode, ControlKind::Edit, "", {64, 59, 200, 71});
    page.AddControl(ids.destCheck, ControlKind::Check, "目的地", {7, 77, 60, 85});
    page.AddControl(ids.dest, ControlKind::Edit, "", {64, 75, 200, 87});
    page.AddControl(0, ControlKind::Static, "更新设备", {44, 95, 110, 103});
    page.AddControl(0, ControlKind::Static, "参数名", {114, 95, 180, 103});
    for (int row = 0; row < 2; ++row) {
        const auto& r = ids.device[row];
        int y = 109 + 16 * row;
        page.AddControl(r.check, ControlKind::Check, "", {7, y, 40, y + 8});
        page.AddControl(r.device, ControlKind::Combo, "", {44, y - 2, 110, y + 80}, kList);
        page.AddControl(r.variable, ControlKind::Combo, "", {114, y - 2, 180, y + 80}, kList);
        page.AddControl(r.op, ControlKind::Combo, "", {184, y - 2, 214, y + 70}, kList);
        page.AddControl(r.value, ControlKind::Edit, "", {218, y - 2, 290, y + 10});
    }
}

}  // namespace

CGLIPActionDialogPage::CGLIPActionDialogPage(UINT templateId, const char* caption, const Ids& ids)
    : CGLIPRulePage(templateId, caption, ids.device), m_ids(ids) {
    // The controls are added during construction, so OnInitDialog finds them when it fills the
    // lists.
    AddActionControls(*this, ids);
}

CString CGLIPActionDialogPage::ValueSchema(CGLElement* device, int* count) {
    // An action assigns to a device's variables, so the device rows offer its write schema; the IF
    // page asks for the read schema instead.
    return device->GetWriteValueSchema(count);
}

BOOL CGLIPActionDialogPage::OnInitDialog() {
    CGLIPRulePage::OnInitDialog();
    ResetContent(m_ids.nextDevice);
    // These four words share a sorted list with the next devices' names, so none of them has a
    // fixed index and code must find them by text. Without a device map they are the whole list.
    std::vector<CString> devices = {"THIS", "ANY", "SELECT_DEVICE", "NO_DEVICE"};
    if (m_pNextDeviceMap)
        for (const CString& name : OrderedMapKeys(*m_pNextDeviceMap)) devices.push_back(name);
    for (const CString& name : devices) AddSortedItem(*this, m_ids.nextDevice, name);
    ResetContent(m_ids.command);
    AddSortedItem(*this, m_ids.command, "AddBox");
    AddSortedItem(*this, m_ids.command, "DeleteBox");
    for (const CounterRowIds& r : m_ids.counter) {
        ResetContent(r.counter);
        AddCounterNames(*this, r.counter);
        ResetContent(r.op);
        for (const char* op : kCounterOperators) AddItem(r.op, op);
    }
    InitDeviceRows();

    OnCommandId(m_ids.nextCheck, [this] { TickNextRow(IsDlgButtonChecked(m_ids.nextCheck) != 0); });
    for (int row = 0; row < 2; ++row) {
        OnCommandId(m_ids.counter[row].check,
                    [this, row] { TickCounterRow(row, IsDlgButtonChecked(m_ids.counter[row].check) != 0); });
        OnCommandId(m_ids.counter[row].random, [this, row] {
            m_bRandom[row] = IsDlgButtonChecked(m_ids.counter[row].random);
            EnableRows();
        });
        // Choosing another operator in a device row overwrites the value typed there.
        OnChangeId(m_ids.device[row].op, [this, row] { SetNeutralOperand(row); });
    }
    OnCommandId(m_ids.barcodeCheck, [this] {
        // EnableRows looks at the member, not at the box, so the member must be brought up to date
        // first. The text field keeps its content when the tick goes.
        m_bBarcode = IsDlgButtonChecked(m_ids.barcodeCheck);
        EnableRows();
    });
    OnCommandId(m_ids.destCheck, [this] {
        m_bDest = IsDlgButtonChecked(m_ids.destCheck);
        EnableRows();
    });

    SetCheck(m_ids.nextCheck, m_bNext, 0);
    SetCheck(m_ids.barcodeCheck, m_bBarcode, 0);
    SetCheck(m_ids.destCheck, m_bDest, 0);
    for (int row = 0; row < 2; ++row) {
        SetCheck(m_ids.counter[row].check, m_bCounter[row], 0);
        SetCheck(m_ids.counter[row].random, m_bRandom[row], 0);
        SetCheck(m_ids.device[row].check, m_bDeviceRow[row], 0);
    }
    EnableRows();
    return TRUE;
}

// The ticks come before the number fields, so they have already been passed on when a number is
// refused. The lists are not exchanged; SaveToRule reads their selected text directly.
void CGLIPActionDialogPage::DoDataExchange(CDataExchange* pDX) {
    DDX_Check(pDX, m_ids.nextCheck, m_bNext);
    for (int row = 0; row < 2; ++row) {
        DDX_Check(pDX, m_ids.counter[row].check, m_bCounter[row]);
        DDX_Check(pDX, m_ids.counter[row].random, m_bRandom[row]);
    }
    DDX_Check(pDX, m_ids.barcodeCheck, m_bBarcode);
    DDX_Check(pDX, m_ids.destCheck, m_bDest);
    for (int row = 0; row < 2; ++row) DDX_Check(pDX, m_ids.device[row].check, m_bDeviceRow[row]);
    for (int row = 0; row < 2; ++row) {
        DDX_Text(pDX, m_ids.counter[row].value, m_nCounterValue[row]);
        DDX_Text(pDX, m_ids.counter[row].bound, m_nBound[row]);
    }
    DDX_Text(pDX, m_ids.barcode, m_strBarcode);
    DDX_Text(pDX, m_ids.dest, m_strDest);
    for (int row = 0; row < 2; ++row) DDX_Text(pDX, m_ids.device[row].value, m_strDeviceValue[row]);
}

// INTEGER, for example, gets six operators and the start value "0"; FLOAT gets five and "0.0",
// because the remainder is offered for whole numbers only.
void CGLIPActionDialogPage::FillAssignmentOperators(const CString& type, int row) {
    const DeviceRowIds& ids = m_deviceIds[row];
    ResetContent(ids.op);
    std::vector<const char*> ops;
    // Stays null for a type no branch knows, and the check below then leaves the value field
    // untouched.
    const char* value = nullptr;
    if (type == "FLOAT" || type == "DOUBLE") {
        ops = {"=", "+=", "-=", "/=", "*="};
        value = "0.0";
    } else if (type == "INTEGER") {
        ops = {"=", "+=", "-=", "%=", "/=", "*="};
        value = "0";
    } else if (type == "STRING") {
        ops = {"=", "+="};
        value = "";
    } else if (type == "BOOL") {
        ops = {"="};
        value = "TRUE";
    }
    for (const char* op : ops) AddItem(ids.op, op);
    if (value) SetDlgItemText(ids.value, value);
}

void CGLIPActionDialogPage::SetNeutralOperand(int row) {
    CString op = SelectedItemText(*this, m_deviceIds[row].op);
    bool integer = m_strRowType[row] == "INTEGER";
    // A divisor starts at 1, since 0 cannot divide: "/=" on an INTEGER variable puts "1" into the
    // field, "+=" puts "0".
    bool divides = op == "/=" || op == "%=";
    SetDlgItemText(m_deviceIds[row].value, divides ? (integer ? "1" : "1.0") : (integer ? "0" : "0.0"));
}

// Ticking selects the first entry of both lists, so that a ticked row has something to save; -1
// takes the selection away.
void CGLIPActionDialogPage::TickNextRow(bool on) {
    m_bNext = on ? 1 : 0;
    SetCurSel(m_ids.nextDevice, on ? 0 : -1);
    SetCurSel(m_ids.command, on ? 0 : -1);
    EnableRows();
}

void CGLIPActionDialogPage::TickCounterRow(int row, bool on) {
    const CounterRowIds& r = m_ids.counter[row];
    m_bCounter[row] = on ? 1 : 0;
    SetCurSel(r.counter, on ? 0 : -1);
    SetCurSel(r.op, on ? 0 : -1);
    // An unticked row drops its random tick as well, so ticking it again starts with a single
    // operand.
    if (!on) SetCheck(r.random, m_bRandom[row], 0);
    EnableRows();
}

void CGLIPActionDialogPage::EnableRows() {
    EnableControl(m_ids.nextDevice, m_bNext != 0);
    EnableControl(m_ids.command, m_bNext != 0);
    for (int row = 0; row < 2; ++row) {
        const CounterRowIds& r = m_ids.counter[row];
        bool on = m_bCounter[row] != 0;
        for (UINT id : {r.counter, r.op, r.value, r.random}) EnableControl(id, on);
        // The bound and the tilde need both ticks: with the row on and random off a single value
        // field remains, and with the row off they are hidden whatever the random member holds.
        bool bound = on && m_bRandom[row] != 0;
        for (UINT id : {r.bound, r.tilde}) {
            EnableControl(id, bound);
            ShowControl(id, bound);
        }
        EnableDeviceRow(row, m_bDeviceRow[row] != 0);
    }
    EnableControl(m_ids.barcode, m_bBarcode != 0);
    EnableControl(m_ids.dest, m_bDest != 0);
}

// Appends to the rule's list without emptying it, so saving twice into one rule would put each
// action there twice. Unticked rows leave no trace: if only the second counter row is ticked, its
// term is the first counter in the list, and LoadFromRule shows it in the first row.
void CGLIPActionDialogPage::SaveToRule(CGLIntellPointRule& rule) {
    // A field the exchange refuses keeps its former value; the rule is written all the same.
    UpdateData(TRUE);
    CObList* list = TermList(rule);
    auto append = [list](const CGLIntellPointRuleTerm& term) {
        // The list keeps pointers and the local terms end with their blocks, so each entry is a
        // new object that outlives this call.
        auto* copy = new CGLIntellPointRuleTerm;
        copy->CopyFrom(term);
        list->AddTail(copy);
    };
    if (m_bNext) {
        CGLIntellPointRuleTerm term;
        term.SetNextDeviceTerm(SelectedItemText(*this, m_ids.nextDevice), SelectedItemText(*this, m_ids.command));
        append(term);
    }
    for (int row = 0; row < 2; ++row) {
        if (!m_bCounter[row]) continue;
        const CounterRowIds& r = m_ids.counter[row];
        CGLIntellPointRuleTerm term;
        // Value 3 and bound 9 are stored as "3:9" with kRandomType; without the random tick the
        // same row is stored as "3" with type 1.
        if (m_bRandom[row])
            term.SetLoadAssignment(0, SelectedItemText(*this, r.counter), SelectedItemText(*this, r.op), kRandomType,
                                   FormatString("%d:%d", m_nCounterValue[row], m_nBound[row]));
        else
            term.SetLoadAssignment(0, SelectedItemText(*this, r.counter), SelectedItemText(*this, r.op), 1,
                                   FormatString("%d", m_nCounterValue[row]));
        append(term);
    }
    // On load this row and the destination row are told from counter rows by their names alone.
    if (m_bBarcode) {
        CGLIntellPointRuleTerm term;
        term.SetLoadAssignment(0, "BARCODE", "==", 2, m_strBarcode);
        append(term);
    }
    if (m_bDest) {
        CGLIntellPointRuleTerm term;
        term.SetLoadAssignment(0, "DEST", "==", 2, m_strDest);
        append(term);
    }
    for (int row = 0; row < 2; ++row) {
        if (!m_bDeviceRow[row]) continue;
        DeviceTermFields f = ReadDeviceRow(row);
        CGLIntellPointRuleTerm term;
        term.SetDeviceAssignment(f.device, 0, f.variable, f.op, f.valueType, f.value);
        append(term);
    }
}

// Clears every tick and selection first, since the terms only switch rows on. A null rule
// therefore leaves a page with nothing ticked.
void CGLIPActionDialogPage::LoadFromRule(CGLIntellPointRule* rule) {
    SetCheck(m_ids.nextCheck, m_bNext, 0);
    SetCheck(m_ids.barcodeCheck, m_bBarcode, 0);
    SetCheck(m_ids.destCheck, m_bDest, 0);
    SetCurSel(m_ids.nextDevice, -1);
    SetCurSel(m_ids.command, -1);
    for (int row = 0; row < 2; ++row) {
        const CounterRowIds& r = m_ids.counter[row];
        SetCheck(r.check, m_bCounter[row], 0);
        SetCheck(r.random, m_bRandom[row], 0);
        SetCurSel(r.counter, -1);
        SetCurSel(r.op, -1);
        ClearDeviceRow(row);
    }
    if (rule) {
        int counters = 0, devices = 0;
        for (CObject* o : *TermList(*rule)) {
            // The cast is unchecked, so the list must hold nothing but rule terms.
            const auto* term = static_cast<const CGLIntellPointRuleTerm*>(o);
            if (term->m_nKind == CGLIntellPointRuleTerm::kNextDevice) {
                SetCheck(m_ids.nextCheck, m_bNext, 1);
                SelectItemNoCase(*this, m_ids.nextDevice, term->m_strNextDevice);
                SelectItemNoCase(*this, m_ids.command, term->m_strCommand);
            } else if (term->m_nKind == CGLIntellPointRuleTerm::kDeviceAssignment) {
                // There are two device rows; further device terms are passed over.
                if (devices < 2)
                    ShowDeviceTerm(devices++, term->m_nValueType, term->m_strTargetDevice, term->m_strName,
                                   term->m_strOperator, term->m_strValue);
            } else if (term->m_strName == "BARCODE") {
                SetCheck(m_ids.barcodeCheck, m_bBarcode, 1);
                SetDlgItemText(m_ids.barcode, term->m_strValue);
            } else if (term->m_strName == "DEST") {
                SetCheck(m_ids.destCheck, m_bDest, 1);
                SetDlgItemText(m_ids.dest, term->m_strValue);
            } else {
                // The first counter term goes to row 0 and each later one to row 1, so of three
                // terms row 1 ends up showing the third.
                int row = counters++ == 0 ? 0 : 1;
                const CounterRowIds& r = m_ids.counter[row];
                SetCheck(r.check, m_bCounter[row], 1);
                SelectItemNoCase(*this, r.counter, term->m_strName);
                SelectItemNoCase(*this, r.op, term->m_strOperator);
                if (term->m_nValueType == kRandomType) {
                    const CString& text = term->m_strValue;
                    // "3:9" gives value 3 and bound 9. Text without a colon is taken whole as the
                    // value, with bound 0.
                    int colon = text.Find(':');
                    int value = std::atoi(colon < 0 ? text : text.Left(colon));
                    int bound = colon < 0 ? 0 : std::atoi(text.Mid(colon + 1));
                    SetDlgItemText(r.value, FormatString("%d", value));
                    SetDlgItemText(r.bound, FormatString("%d", bound));
                    SetCheck(r.random, m_bRandom[row], 1);
                } else {
                    SetDlgItemText(r.value, term->m_strValue);
                    SetCheck(r.random, m_bRandom[row], 0);
                }
            }
        }
    }
    EnableRows();
    // The members follow what the controls now show.
    UpdateData(TRUE);
}
