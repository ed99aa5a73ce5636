#include "devices/conveyors/sections/PalDepalLogicDlg.h"

#include <cstdlib>

#include "devices/conveyors/sections/GLPalDepalSectionConveyer.h"
#include "fw/StringArrayObject.h"
#include "fw/ui/DataExchange.h"
#include "propsheet/PageTemplate.h"

KX_IMPLEMENT_DYNCREATE(CPalDepalLogicDlg, CObject)

namespace {

using D = CPalDepalLogicDlg;
using Station = CGLPalDepalSectionConveyer;

// The page's template, in control order. A radio group ends at the next control with StyleGroup.
const PageControl kRuleControls[] = {
    {0, ControlKind::GroupBox, "添加分流对象1的条件规则", {6, 4, 200, 112}, 0},
    {D::IDC_RULE1_ENABLED, ControlKind::Check, "有效", {12, 22, 52, 34}, 0},
    {0, ControlKind::GroupBox, "验证规则", {56, 14, 196, 36}, 0},
    {D::IDC_RULE1_OR, ControlKind::Radio, "OR条件", {62, 23, 124, 34}, StyleGroup},
    {D::IDC_RULE1_AND, ControlKind::Radio, "AND条件", {128, 23, 192, 34}, 0},
    {D::IDC_RULES1, ControlKind::List, "", {12, 38, 130, 92}, StyleGroup},
    {D::IDC_NEW_RULE1, ControlKind::Button, "新建", {136, 38, 196, 52}, 0},
    {D::IDC_COPY_RULE1, ControlKind::Button, "复制条件", {136, 56, 196, 70}, 0},
    {D::IDC_DELETE_RULE1, ControlKind::Button, "删除条件", {136, 74, 196, 88}, 0},
    {D::IDC_UNCONDITIONAL, ControlKind::Check, "如未能向分流对象1分流，则进行无条件分流", {12, 96, 196, 108}, 0},
    {0, ControlKind::GroupBox, "添加分流对象2的条件规则", {6, 116, 200, 212}, 0},
    {D::IDC_RULE2_ENABLED, ControlKind::Check, "有效", {12, 134, 52, 146}, 0},
    {0, ControlKind::GroupBox, "验证规则", {56, 126, 196, 148}, 0},
    {D::IDC_RULE2_OR, ControlKind::Radio, "OR条件", {62, 135, 124, 146}, StyleGroup},
    {D::IDC_RULE2_AND, ControlKind::Radio, "AND条件", {128, 135, 192, 146}, 0},
    {D::IDC_RULES2, ControlKind::List, "", {12, 150, 130, 206}, StyleGroup},
    {D::IDC_NEW_RULE2, ControlKind::Button, "新建", {136, 150, 196, 164}, 0},
    {D::IDC_COPY_RULE2, ControlKind::Button, "复制规则", {136, 168, 196, 182}, 0},
    {D::IDC_DELETE_RULE2, ControlKind::Button, "删除规则", {136, 186, 196, 200}, 0},
    {0, ControlKind::GroupBox, "编辑规则", {206, 4, 336, 212}, 0},
    {0, ControlKind::Static, "规则名", {212, 18, 330, 28}, 0},
    {D::IDC_RULE_NAME, ControlKind::Edit, "", {212, 30, 330, 42}, 0},
    {0, ControlKind::Static, "设备", {212, 50, 330, 60}, 0},
    {D::IDC_DEVICE, ControlKind::Combo, "", {212, 62, 330, 140}, StyleDropList},
    {0, ControlKind::Static, "条件", {212, 82, 330, 92}, 0},
    {D::IDC_ITEM, ControlKind::Combo, "", {212, 94, 330, 170}, StyleDropList},
    {D::IDC_COLUMN3, ControlKind::Combo, "", {212, 112, 330, 190}, StyleDropList},
    {D::IDC_VALUE, ControlKind::Edit, "", {212, 130, 330, 142}, 0},
    {D::IDC_APPLY_RULE, ControlKind::Button, "应用", {270, 190, 330, 204}, 0},
};

const UINT kEditorControls[] = {D::IDC_RULE_NAME, D::IDC_DEVICE, D::IDC_ITEM, D::IDC_COLUMN3, D::IDC_VALUE};
const UINT kRules2Group[] = {D::IDC_RULE2_ENABLED, D::IDC_RULE2_OR, D::IDC_RULE2_AND, D::IDC_RULES2,
                             D::IDC_NEW_RULE2,     D::IDC_DELETE_RULE2, D::IDC_COPY_RULE2};

// The items of a row on the load at the station, and of a row on a device.
const char* const kLoadItems[] = {Station::kItemLoadInfo, Station::kItemBank, Station::kItemBay, Station::kItemLevel,
                                  Station::kItemRemaining};
const char* const kDeviceItems[] = {Station::kItemSwitch, Station::kItemDeviceCount};
const char* const kAttributes[] = {Station::kAttrBarcode, Station::kAttrDestination, Station::kAttrSortCode};
const char* const kSwitchStates[] = {Station::kSwitchOn, Station::kSwitchOff};
const char* const kOperators[] = {"  <", "  <=", "  >", "  >=", "  ==", "  !="};

const CString& Text(const CStringArrayObject* row, int i) {
    static const CString empty;
    return row && i < row->m_texts.GetSize() ? row->m_texts[i] : empty;
}

template <size_t N>
void FillBox(CDialog& page, UINT id, const char* const (&texts)[N]) {
    page.ResetContent(id);
    for (const char* t : texts) page.AddItem(id, t);
    page.SetCurSel(id, 0);
}

// The entry of the box holding the text; the first entry when none does.
void SelectText(CDialog& page, UINT id, const CString& text) {
    const int found = page.FindItemExact(id, text);
    page.SetCurSel(id, found >= 0 ? found : 0);
}

}  // namespace

CPalDepalLogicDlg::CPalDepalLogicDlg() : CPropertyPage(IDD, "装货/卸货结束时的分流条件") {
    AddPageControls(*this, kRuleControls);
    OnCommandId(IDC_RULE1_ENABLED, [this] { m_bRule1Enabled = !m_bRule1Enabled; });
    OnCommandId(IDC_RULE2_ENABLED, [this] { m_bRule2Enabled = !m_bRule2Enabled; });
    for (UINT id : {IDC_RULE1_OR, IDC_RULE1_AND, IDC_RULE2_OR, IDC_RULE2_AND})
        OnCommandId(id, [this, id] { OnLogicRadio(id); });
    OnCommandId(IDC_UNCONDITIONAL, [this] { OnUnconditional(); });
    for (int set : {1, 2}) {
        OnCommandId(set == 1 ? IDC_NEW_RULE1 : IDC_NEW_RULE2, [this, set] { OnNewRule(set); });
        OnCommandId(set == 1 ? IDC_COPY_RULE1 : IDC_COPY_RULE2, [this, set] { OnCopyRule(set); });
        OnCommandId(set == 1 ? IDC_DELETE_RULE1 : IDC_DELETE_RULE2, [this, set] { OnDeleteRule(set); });
        // The list model knows no double click: choosing a row is the double click on it.
        OnChangeId(ListOf(set), [this, set] { OnRuleSelected(set); });
    }
    OnChangeId(IDC_DEVICE, [this] { FillItems(); });
    OnChangeId(IDC_ITEM, [this] { FillColumn3(); });
    OnCommandId(IDC_APPLY_RULE, [this] { ApplyRule(); });
}

CPalDepalLogicDlg::~CPalDepalLogicDlg() {
    Station::DeleteRules(m_RuleList1);
    Station::DeleteRules(m_RuleList2);
}

void CPalDepalLogicDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Check(pDX, IDC_RULE1_ENABLED, m_bRule1Enabled);
    DDX_Check(pDX, IDC_RULE2_ENABLED, m_bRule2Enabled);
    DDX_Check(pDX, IDC_UNCONDITIONAL, m_bUnconditional);
}

BOOL CPalDepalLogicDlg::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    for (int set : {1, 2}) {
        ResetContent(ListOf(set));
        for (CObject* o : Rules(set)) AddItem(ListOf(set), Text(static_cast<CStringArrayObject*>(o), 0));
    }
    CheckRadioButton(IDC_RULE1_OR, IDC_RULE1_AND, (m_nRuleLogic & Station::kRules1Or) ? IDC_RULE1_OR : IDC_RULE1_AND);
    CheckRadioButton(IDC_RULE2_OR, IDC_RULE2_AND, (m_nRuleLogic & Station::kRules2Or) ? IDC_RULE2_OR : IDC_RULE2_AND);
    m_pEditRule = nullptr;
    EnableEditor(false);
    EnableRules2Group(!m_bUnconditional);
    return TRUE;
}

// ---- Filled and read by the station ----------------------------------------------------------------

void CPalDepalLogicDlg::AddDeviceName(const CString& name) { m_DeviceNames.AddTail(name); }

void CPalDepalLogicDlg::SetRules(const CObList& rules1, const CObList& rules2, int ruleLogic) {
    m_pEditRule = nullptr;
    Station::DeleteRules(m_RuleList1);
    Station::DeleteRules(m_RuleList2);
    Station::CopyRules(rules1, m_RuleList1);
    Station::CopyRules(rules2, m_RuleList2);
    m_nRuleLogic = ruleLogic;
    m_bUnconditional = (ruleLogic & Station::kUnconditional) ? 1 : 0;
}

void CPalDepalLogicDlg::SetEnableFlags(int rule1, int rule2) {
    m_bRule1Enabled = rule1 ? 1 : 0;
    m_bRule2Enabled = rule2 ? 1 : 0;
}

void CPalDepalLogicDlg::GetRules(CObList& rules1, CObList& rules2) const {
    Station::DeleteRules(rules1);
    Station::DeleteRules(rules2);
    Station::CopyRules(m_RuleList1, rules1);
    Station::CopyRules(m_RuleList2, rules2);
}

void CPalDepalLogicDlg::GetEnableFlags(int& rule1, int& rule2) const {
    rule1 = m_bRule1Enabled;
    rule2 = m_bRule2Enabled;
}

// ---- The editor ----------------------------------------------------------------------------------

CString CPalDepalLogicDlg::MakeRuleName(int set) const {
    for (int n = GetPageRules(set).GetCount() + 1;; ++n) {
        CString name = FormatString("Rule%d_%d", set, n);
        if (FindItemPrefix(ListOf(set), name) < 0) return name;
    }
}

CStringArrayObject* CPalDepalLogicDlg::NewRuleRow(int set) const {
    return Station::MakeRuleRow(MakeRuleName(set), "", Station::kItemLoadInfo, Station::kAttrBarcode, kNewRuleValue);
}

bool CPalDepalLogicDlg::DeviceSelected() const { return GetCurSel(IDC_DEVICE) > 0; }

void CPalDepalLogicDlg::ShowRule(const CStringArrayObject* row) {
    if (!row) return;
    SetDlgItemText(IDC_RULE_NAME, Text(row, 0));
    ResetContent(IDC_DEVICE);
    AddItem(IDC_DEVICE, kNoDevice);
    for (const CString& name : m_DeviceNames) AddItem(IDC_DEVICE, name);
    int device = 0;
    if (const CString& name = Text(row, 1); !name.IsEmpty()) {
        // A name that only begins another device's name must not pick that device.
        device = FindItemExact(IDC_DEVICE, name);
        if (device < 0) device = FindItemPrefix(IDC_DEVICE, name);
        if (device < 0) device = 0;
    }
    SetCurSel(IDC_DEVICE, device);
    FillItems();
    SelectText(*this, IDC_ITEM, Text(row, 2));
    FillColumn3();
    SelectText(*this, IDC_COLUMN3, Text(row, 3));
    SetDlgItemText(IDC_VALUE, Text(row, 4));
    EnableEditor(true);
    EnableControl(IDC_VALUE, GetDlgItemText(IDC_ITEM) != Station::kItemSwitch);
}

void CPalDepalLogicDlg::FillItems() {
    if (DeviceSelected())
        FillBox(*this, IDC_ITEM, kDeviceItems);
    else
        FillBox(*this, IDC_ITEM, kLoadItems);
    FillColumn3();
}

void CPalDepalLogicDlg::FillColumn3() {
    const int item = GetCurSel(IDC_ITEM);
    if (DeviceSelected() && item == 0) {
        FillBox(*this, IDC_COLUMN3, kSwitchStates);
        SetDlgItemText(IDC_VALUE, "");
        EnableControl(IDC_VALUE, false);
        return;
    }
    // A value locked by a switch row opens again for any other item.
    EnableControl(IDC_VALUE, true);
    if (!DeviceSelected() && item == 0)
        FillBox(*this, IDC_COLUMN3, kAttributes);
    else
        FillOperators();
}

void CPalDepalLogicDlg::FillOperators() {
    FillBox(*this, IDC_COLUMN3, kOperators);
    SetDlgItemText(IDC_VALUE, FormatString("%d", std::atoi(GetDlgItemText(IDC_VALUE).c_str())));
}

void CPalDepalLogicDlg::ApplyRule() {
    if (!m_pEditRule) return;
    CStringArray& t = m_pEditRule->m_texts;
    if (t.GetSize() < 5) t.SetSize(5);
    t[0] = GetDlgItemText(IDC_RULE_NAME);
    t[1] = DeviceSelected() ? GetDlgItemText(IDC_DEVICE) : CString();
    t[2] = GetDlgItemText(IDC_ITEM);
    t[3] = GetDlgItemText(IDC_COLUMN3);
    t[4] = GetDlgItemText(IDC_VALUE);
    for (int set : {1, 2}) {
        int index = 0;
        for (CObject* o : Rules(set)) {
            if (o == m_pEditRule) {
                DeleteItem(ListOf(set), index);
                InsertItem(ListOf(set), index, t[0]);
            }
            ++index;
        }
    }
    ClearEditor();
}

// The editor is emptied and greyed, and no row is edited any more: Apply on an empty editor must
// not wipe the row that was shown last.
void CPalDepalLogicDlg::ClearEditor() {
    SetDlgItemText(IDC_RULE_NAME, "");
    ResetContent(IDC_DEVICE);
    ResetContent(IDC_ITEM);
    ResetContent(IDC_COLUMN3);
    SetDlgItemText(IDC_VALUE, "");
    EnableEditor(false);
    m_pEditRule = nullptr;
}

void CPalDepalLogicDlg::EnableEditor(bool enable) {
    for (UINT id : kEditorControls) EnableControl(id, enable);
}

void CPalDepalLogicDlg::EnableRules2Group(bool enable) {
    for (UINT id : kRules2Group) EnableControl(id, enable);
}

void CPalDepalLogicDlg::SetEnableFlag(int set) {
    (set == 1 ? m_bRule1Enabled : m_bRule2Enabled) = 1;
    CheckDlgButton(set == 1 ? IDC_RULE1_ENABLED : IDC_RULE2_ENABLED, 1);
}

void CPalDepalLogicDlg::AppendRow(int set, CStringArrayObject* row) {
    Rules(set).AddTail(row);
    SetCurSel(ListOf(set), AddItem(ListOf(set), Text(row, 0)));
    m_pEditRule = row;
}

POSITION CPalDepalLogicDlg::SelectedRow(int set) {
    const int selected = GetCurSel(ListOf(set));
    return selected >= 0 ? Rules(set).FindIndex(selected) : nullptr;
}

void CPalDepalLogicDlg::OnNewRule(int set) {
    CStringArrayObject* row = NewRuleRow(set);
    SetEnableFlag(set);
    ShowRule(row);
    AppendRow(set, row);
}

// The copy is the row being edited: the editor shows it, so Apply must write into it and not into
// the row it was copied from.
void CPalDepalLogicDlg::OnCopyRule(int set) {
    const POSITION pos = SelectedRow(set);
    if (!pos) return;
    auto* row = new CStringArrayObject(static_cast<CStringArrayObject*>(Rules(set).GetAt(pos))->m_texts);
    if (row->m_texts.GetSize() < 1) row->m_texts.SetSize(1);
    row->m_texts[0] += " copy";
    ShowRule(row);
    AppendRow(set, row);
}

void CPalDepalLogicDlg::OnDeleteRule(int set) {
    const POSITION pos = SelectedRow(set);
    if (!pos) return;
    CObject* row = Rules(set).GetAt(pos);
    Rules(set).RemoveAt(pos);
    DeleteItem(ListOf(set), GetCurSel(ListOf(set)));
    ClearEditor();
    delete row;
}

void CPalDepalLogicDlg::OnRuleSelected(int set) {
    const POSITION pos = SelectedRow(set);
    if (!pos) return;
    SetCurSel(ListOf(set == 1 ? 2 : 1), -1);
    m_pEditRule = static_cast<CStringArrayObject*>(Rules(set).GetAt(pos));
    ShowRule(m_pEditRule);
}

void CPalDepalLogicDlg::OnLogicRadio(UINT id) {
    switch (id) {
    case IDC_RULE1_OR: m_nRuleLogic = (m_nRuleLogic | Station::kRules1Or) & ~Station::kRules1And; break;
    case IDC_RULE1_AND: m_nRuleLogic = (m_nRuleLogic | Station::kRules1And) & ~Station::kRules1Or; break;
    case IDC_RULE2_OR: m_nRuleLogic = (m_nRuleLogic | Station::kRules2Or) & ~Station::kRules2And; break;
    case IDC_RULE2_AND: m_nRuleLogic = (m_nRuleLogic | Station::kRules2And) & ~Station::kRules2Or; break;
    default: break;
    }
}

void CPalDepalLogicDlg::OnUnconditional() {
    m_bUnconditional = !m_bUnconditional;
    if (m_bUnconditional)
        m_nRuleLogic |= Station::kUnconditional;
    else
        m_nRuleLogic &= ~Station::kUnconditional;
    ClearEditor();
    EnableRules2Group(!m_bUnconditional);
}
