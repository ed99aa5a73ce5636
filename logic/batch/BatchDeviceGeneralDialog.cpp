/*
 * Keeps the batch device's rules apart from the one being edited. Choosing an entry in the rule
 * panel copies the rule of that name from m_Rules into m_WorkRule and binds the rule pages to it;
 * registering gathers the pages' input, compiles it and copies the result back; deleting drops the
 * rule with its entry and falls back to the first entry. The entry text is the only link between
 * the panel and m_Rules, and m_strCurrentRule carries it into the next opening of the sheet.
 */
#include "logic/batch/BatchDeviceGeneralDialog.h"

#include <iterator>

#include "fw/ui/StringTable.h"
#include "fw/ui/UiHost.h"
#include "logic/batch/BatchDeviceValues.h"
#include "logic/batch/GLBatchDevice.h"
#include "logic/batch/RuleParameterNames.h"
#include "text/DialogSupport.h"

namespace {

const StringTableEntry kRuleSheetStrings[] = {
    {845, nullptr, "自设备"},
    {11566, "IDS_RULE_NO", "规则编号"},
    {11567, "IDS_REGISTER_RULE", "登录规则"},
    {11568, "IDS_DELETE_RULE", "删除规则"},
    {11570, "IDS_NEW", "新建"},
    {11831, nullptr, "执行部分对话框(ELSE)"},
};
const StringTableRegistrar kRegisterRuleSheetStrings(kRuleSheetStrings, std::size(kRuleSheetStrings));

CString PanelText(UINT id, const char* key) {
    CString text;
    LoadStringOrError(text, id, key);
    return text;
}

} // namespace

CBatchDeviceGeneralDialog::CBatchDeviceGeneralDialog(const char* caption, CDialog* parent, int selectPage)
    : CGeneralDialog(caption, parent, selectPage) {
    m_rulePanel.AddControl(0, ControlKind::Static, PanelText(11566, "IDS_RULE_NO").c_str(), {5, 27, 65, 40});
    m_rulePanel.AddControl(IDC_RULE_LIST, ControlKind::Combo, "", {5, 40, 65, 107}, StyleDropList);
    m_rulePanel.AddControl(IDC_REGISTER_RULE, ControlKind::Button, PanelText(11567, "IDS_REGISTER_RULE").c_str(),
                           {5, 80, 65, 100});
    m_rulePanel.AddControl(IDC_DELETE_RULE, ControlKind::Button, PanelText(11568, "IDS_DELETE_RULE").c_str(),
                           {5, 120, 65, 140});
    // The handlers capture this, which holds because the panel is a member and cannot outlive the
    // sheet.
    m_rulePanel.OnChangeId(IDC_RULE_LIST, [this] { OnRuleSelected(); });
    m_rulePanel.OnCommandId(IDC_REGISTER_RULE, [this] { OnRegisterRule(); });
    m_rulePanel.OnCommandId(IDC_DELETE_RULE, [this] { OnDeleteRule(); });
    AddRulePages();
}

CBatchDeviceGeneralDialog::~CBatchDeviceGeneralDialog() {
    if (IsOpen()) DestroyWindow();
    // PostNcDestroy may have closed the panel already, so the test keeps HostClosed from running a
    // second time.
    if (m_rulePanel.IsOpen()) m_rulePanel.HostClosed();
    // The pages are members of this class: they leave the sheet before they are destroyed.
    for (CPropertyPage* page : {static_cast<CPropertyPage*>(&m_SchedulePage), static_cast<CPropertyPage*>(&m_IfPage),
                                static_cast<CPropertyPage*>(&m_ThenPage), static_cast<CPropertyPage*>(&m_ElsePage),
                                static_cast<CPropertyPage*>(&m_VariablePage)})
        RemovePage(page);
    // The list holds bare pointers to rules made with new, so the sheet has to free them itself.
    DeleteAllObjects(m_Rules);
}

void CBatchDeviceGeneralDialog::AddRulePages() {
    m_nNextRuleNumber = 1;
    AddPage(&m_SchedulePage);
    AddPage(&m_IfPage);
    AddPage(&m_ThenPage);
    AddPage(&m_ElsePage);
    AddPage(&m_VariablePage);
    FillRuleParameterNames();
}

void CBatchDeviceGeneralDialog::PostNcDestroy() {
    if (m_rulePanel.IsOpen()) m_rulePanel.HostClosed();
    CGeneralDialog::PostNcDestroy();
}

void CBatchDeviceGeneralDialog::OnInitSheet() {
    CGeneralDialog::OnInitSheet();
    // The host opens the panel with the sheet; one that does not gets it opened here.
    if (!m_rulePanel.IsOpen()) m_rulePanel.HostOpen(GetHost(), nullptr, false);
    m_rulePanel.ResetContent(IDC_RULE_LIST);
    m_rulePanel.AddItem(IDC_RULE_LIST, PanelText(11570, "IDS_NEW").c_str());
    m_rulePanel.SetCurSel(IDC_RULE_LIST, 0);
    // Every page once, the first last, so that all pages have their controls.
    for (int i = GetPageCount() - 1; i >= 0; --i) SetActivePage(i);
    for (CObject* o : m_Rules)
        if (o) m_rulePanel.AddItem(IDC_RULE_LIST, static_cast<CBatchDeviceExpr*>(o)->m_strName.c_str());
    // Entry 0 is "新建", so the first rule of the list sits at index 1 and the second at 2. Without
    // a rule of the current name, entry 0 stays selected.
    int index = 1;
    for (CObject* o : m_Rules) {
        if (o && static_cast<CBatchDeviceExpr*>(o)->m_strName == m_strCurrentRule) {
            m_rulePanel.SetCurSel(IDC_RULE_LIST, index);
            OnRuleSelected();
            break;
        }
        ++index;
    }
}

// The three pages get the address of the same working rule, so whatever each of them stores ends
// up in one object that can be compiled as a whole.
void CBatchDeviceGeneralDialog::BindRulePages() {
    m_IfPage.SetRule(&m_WorkRule);
    m_ThenPage.SetRule(&m_WorkRule);
    m_ElsePage.SetRule(&m_WorkRule);
}

void CBatchDeviceGeneralDialog::OnRuleSelected() {
    m_rulePanel.UpdateData(TRUE);
    const int index = m_rulePanel.GetCurSel(IDC_RULE_LIST);
    if (index < 0) return;
    m_strCurrentRule = m_rulePanel.GetItemText(IDC_RULE_LIST, index);
    // The rule is copied, so edits stay out of m_Rules until they are registered. An entry that
    // names no rule, such as "新建", starts from a blank working rule.
    if (CBatchDeviceExpr* rule = CGLBatchDevice::FindRuleByName(m_Rules, m_strCurrentRule)) m_WorkRule = *rule;
    else m_WorkRule.Init();
    BindRulePages();
    m_rulePanel.Invalidate();
    m_rulePanel.UpdateData(TRUE);
}

void CBatchDeviceGeneralDialog::OnRegisterRule() {
    m_rulePanel.UpdateData(TRUE);
    const int index = m_rulePanel.GetCurSel(IDC_RULE_LIST);
    if (index < 0) return;
    // The latest input may still be only in the pages' controls. It has to reach the working rule
    // before Compile, or the old content would be checked and registered.
    m_IfPage.StoreRule();
    m_ThenPage.StoreBranch();
    m_ElsePage.StoreBranch();
    CString message;
    // A nonzero result leaves m_Rules as it was; the working rule keeps the input for correction.
    if (m_WorkRule.Compile(message) != 0) {
        m_rulePanel.MessageBox(message.c_str(), nullptr, MB_OK);
        return;
    }
    CString name = m_rulePanel.GetItemText(IDC_RULE_LIST, index);
    if (CBatchDeviceExpr* rule = CGLBatchDevice::FindRuleByName(m_Rules, name)) {
        *rule = m_WorkRule;
    } else {
        // With the counter at 1 the new rule becomes Rule1 and the counter 2. Deleting a rule does
        // not lower the counter.
        name = FormatString("Rule%d", m_nNextRuleNumber++);
        m_WorkRule.m_strName = name;
        m_rulePanel.SetCurSel(IDC_RULE_LIST, m_rulePanel.AddItem(IDC_RULE_LIST, name.c_str()));
        // The name must be set before this copy is made, because later lookups go by it. The list
        // owns the copy, and the working rule stays free for editing.
        m_Rules.AddTail(new CBatchDeviceExpr(m_WorkRule));
    }
    m_strCurrentRule = name;
}

void CBatchDeviceGeneralDialog::OnDeleteRule() {
    const int index = m_rulePanel.GetCurSel(IDC_RULE_LIST);
    if (index < 0) return;
    const CString name = m_rulePanel.GetItemText(IDC_RULE_LIST, index);
    if (!CGLBatchDevice::DeleteRuleByName(m_Rules, name)) return;
    // The selection moves to "新建" before the entry goes, so that OnRuleSelected below finds a
    // valid entry and blanks the working rule.
    m_rulePanel.SetCurSel(IDC_RULE_LIST, 0);
    const int entry = m_rulePanel.FindItemExact(IDC_RULE_LIST, name.c_str());
    // Greater than zero covers both a name that was not found and the "新建" entry, which must stay.
    if (entry > 0) m_rulePanel.DeleteItem(IDC_RULE_LIST, entry);
    OnRuleSelected();
}

// The working rule is a separate copy and needs its own pass; otherwise registering it would bring
// the deleted element back into the list.
void CBatchDeviceGeneralDialog::RemoveReference(CObject* element) {
    for (CObject* o : m_Rules)
        if (o) static_cast<CBatchDeviceExpr*>(o)->RemoveReference(element);
    m_WorkRule.RemoveReference(element);
}
