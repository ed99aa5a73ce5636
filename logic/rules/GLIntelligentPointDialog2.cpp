/*
 * Runs the rule editor of one point: a property sheet with condition, then and else pages, beside
 * a strip that holds the rule list and its buttons. Choosing a list entry looks the rule up in the
 * point by its text and loads it into the three rule pages; registering collects the same pages
 * into a new rule object and gives that to the point. Entry 0 of the list stands for a rule not
 * yet registered, so rule names start at entry 1. Registering and deleting change the point at
 * once, without waiting for OK or Apply.
 */
#include "logic/rules/GLIntelligentPointDialog2.h"

#include <iterator>
#include <memory>

#include "fw/ui/StringTable.h"
#include "fw/ui/UiHost.h"
#include "logic/rules/GLIntellPointRule.h"
#include "logic/rules/GLIntelligentPoint.h"
#include "propsheet/RuleSheetCommands.h"

KX_IMPLEMENT_DYNAMIC(CGLIntelligentPointDialog2, CObject)

namespace {

const StringTableEntry kRuleSheetStrings[] = {
    {0, "IDS_RULE_NO", "规则编号"},
    {0, "IDS_REGISTER_RULE", "登录规则"},
    {0, "IDS_DELETE_RULE", "删除规则"},
    {0, "IDS_SHOW_COUNTER", "显示Counter"},
    {0, "IDS_NEW", "新建"},
};
// Registered during static initialisation; OnInitSheet asks for the texts by the same keys, so a
// key changed in the table must change there too.
const StringTableRegistrar kRegisterRuleSheetStrings(kRuleSheetStrings, std::size(kRuleSheetStrings));

// Pixels of the strip in dialog units of the dialogs' font (6 by 13 pixels per 4 by 8 units).
UiRect StripRect(int left, int top, int right, int bottom) {
    // Multiplying before dividing matters in integer arithmetic, since 4 / 6 alone would be 0. The
    // label's 10, 40, 100, 60 becomes 6, 24, 66, 36, with fractions dropped.
    return {left * 4 / 6, top * 8 / 13, right * 4 / 6, bottom * 8 / 13};
}

}  // namespace

CGLIntelligentPointDialog2::CGLIntelligentPointDialog2(CGLIntelligentPoint* point, const char* caption,
                                                       CDialog* parent, int selectPage)
    : CGeneralDialog(caption, parent, selectPage), m_pPoint(point) {
    // This sheet shows its own set of pages, in this order.
    while (GetPageCount() > 0) RemovePage(GetPage(GetPageCount() - 1));
    // The pages are members of this sheet, so the sheet base only refers to them and the
    // destructor takes them out again.
    AddPage(&m_ifPage);
    AddPage(&m_thenPage);
    AddPage(&m_elsePage);
    AddPage(&m_generalPage);
    AddPage(&m_colorFormPage);
    AddPage(&m_layerPage);
    // The pages and the counter window get pointers into the point, not copies, so the point must
    // exist for as long as they use them.
    if (point) {
        for (CGLIPRulePage* page : {static_cast<CGLIPRulePage*>(&m_ifPage), static_cast<CGLIPRulePage*>(&m_thenPage),
                                    static_cast<CGLIPRulePage*>(&m_elsePage)})
            page->SetDeviceMaps(&point->GetNextDeviceMap(), &point->GetPreviousDeviceMap(), &point->GetNamedLinks2());
        m_counterDialog.SetCounterLinks(point->GetCounterLinks());
    }

    // The strip right of the pages: its texts come when the sheet opens.
    m_strip.AddControl(IDC_RULE_LABEL, ControlKind::Static, "", StripRect(10, 40, 100, 60));
    m_strip.AddControl(IDC_RULE_LIST, ControlKind::Combo, "", StripRect(10, 60, 100, 160), StyleDropList);
    m_strip.AddControl(IDC_REGISTER_RULE, ControlKind::Button, "", StripRect(10, 120, 100, 150));
    m_strip.AddControl(IDC_DELETE_RULE, ControlKind::Button, "", StripRect(10, 180, 100, 210));
    m_strip.AddControl(IDC_SHOW_COUNTER, ControlKind::Button, "", StripRect(10, 240, 100, 270));
    m_strip.OnChangeId(IDC_RULE_LIST, [this] { OnSelectRule(); });
    m_strip.OnCommandId(IDC_REGISTER_RULE, [this] { OnRegisterRule(); });
    m_strip.OnCommandId(IDC_DELETE_RULE, [this] { OnDeleteRule(); });
    m_strip.OnCommandId(IDC_SHOW_COUNTER, [this] { OnShowCounter(); });
}

CGLIntelligentPointDialog2::~CGLIntelligentPointDialog2() {
    // The counter window and the sheet's window close while the pages and the strip still live.
    if (m_counterDialog.IsOpen()) m_counterDialog.DestroyWindow();
    // Members are destroyed before the base class part, so the pages are also taken out of the
    // sheet here, while they are still whole.
    if (IsOpen()) DestroyWindow();
    while (GetPageCount() > 0) RemovePage(GetPage(GetPageCount() - 1));
}

void CGLIntelligentPointDialog2::OnInitSheet() {
    CGeneralDialog::OnInitSheet();
    m_strip.SetDlgItemText(IDC_RULE_LABEL, LoadUiStringOrTell("IDS_RULE_NO"));
    m_strip.SetDlgItemText(IDC_REGISTER_RULE, LoadUiStringOrTell("IDS_REGISTER_RULE"));
    m_strip.SetDlgItemText(IDC_DELETE_RULE, LoadUiStringOrTell("IDS_DELETE_RULE"));
    m_strip.SetDlgItemText(IDC_SHOW_COUNTER, LoadUiStringOrTell("IDS_SHOW_COUNTER"));
    m_strip.ResetContent(IDC_RULE_LIST);
    m_strip.AddItem(IDC_RULE_LIST, LoadUiStringOrTell("IDS_NEW"));
    m_strip.SetCurSel(IDC_RULE_LIST, 0);

    // Every page makes its controls before a rule is shown; the condition page ends in front.
    for (int i = GetPageCount() - 1; i >= 0; --i) SetActivePage(i);

    if (!m_pPoint) return;
    CStringList& names = m_pPoint->GetRuleNameList();
    for (POSITION pos = names.GetHeadPosition(); pos;) m_strip.AddItem(IDC_RULE_LIST, names.GetNext(pos));
    // With no rule remembered from before, the first one is shown; SelectEntry also sets
    // m_strCurrentRule, which the search below then finds.
    if (!names.IsEmpty() && m_strCurrentRule.IsEmpty()) SelectEntry(1);
    // A copy, because SelectEntry assigns m_strCurrentRule while the loop is still comparing. If
    // the name is no longer listed, the list stays on entry 0.
    const CString current = m_strCurrentRule;
    for (int k = 1; k < m_strip.GetItemCount(IDC_RULE_LIST); ++k)
        if (m_strip.GetItemText(IDC_RULE_LIST, k) == current) SelectEntry(k);
}

void CGLIntelligentPointDialog2::SelectEntry(int index) {
    m_strip.SetCurSel(IDC_RULE_LIST, index);
    // Called directly so that the pages follow a selection made by code as well as one made by the
    // user.
    OnSelectRule();
}

void CGLIntelligentPointDialog2::OnSelectRule() {
    int sel = m_strip.GetCurSel(IDC_RULE_LIST);
    m_strCurrentRule = sel < 0 ? CString() : m_strip.GetItemText(IDC_RULE_LIST, sel);
    // Entry 0 normally matches no rule, so the pages then receive null, as they do without a
    // point.
    CGLIntellPointRule* rule = m_pPoint ? m_pPoint->FindRule(m_strCurrentRule) : nullptr;
    m_ifPage.LoadFromRule(rule);
    m_thenPage.LoadFromRule(rule);
    m_elsePage.LoadFromRule(rule);
}

void CGLIntelligentPointDialog2::OnRegisterRule() {
    if (!m_pPoint) return;
    auto rule = std::make_unique<CGLIntellPointRule>();
    int sel = m_strip.GetCurSel(IDC_RULE_LIST);
    CString name = sel < 0 ? CString() : m_strip.GetItemText(IDC_RULE_LIST, sel);
    m_ifPage.SaveToRule(*rule);
    m_thenPage.SaveToRule(*rule);
    m_elsePage.SaveToRule(*rule);
    // Entry 0 or no selection leads here: with next number 4 the rule becomes "Rule4", the counter
    // goes to 5 and the added entry is selected, so registering again replaces "Rule4".
    if (!m_pPoint->FindRule(name)) {
        // A new rule takes the next number; numbers are never given twice.
        name.Format("Rule%d", m_pPoint->GetNextRuleNumber());
        m_pPoint->SetNextRuleNumber(m_pPoint->GetNextRuleNumber() + 1);
        m_strip.SetCurSel(IDC_RULE_LIST, m_strip.AddItem(IDC_RULE_LIST, name));
    }
    m_strCurrentRule = name;
    // A rule of that name is replaced in place; a new name joins the end of the point's list.
    m_pPoint->AddRule(name, std::move(rule));
}

void CGLIntelligentPointDialog2::OnDeleteRule() {
    int sel = m_strip.GetCurSel(IDC_RULE_LIST);
    CString name = sel < 0 ? CString() : m_strip.GetItemText(IDC_RULE_LIST, sel);
    if (m_pPoint && m_pPoint->FindRule(name)) {
        m_pPoint->RemoveRule(name);
        m_strip.SetCurSel(IDC_RULE_LIST, 0);
        int entry = m_strip.FindItemExact(IDC_RULE_LIST, name);
        // The test for an entry above 0 covers a name that is not found and keeps the entry for a
        // new rule in the list.
        if (entry > 0) m_strip.DeleteItem(IDC_RULE_LIST, entry);
    }
    // Done even if nothing was deleted, so the rule pages always end on the entry for a new rule.
    SelectEntry(0);
}

void CGLIntelligentPointDialog2::OnShowCounter() { m_counterDialog.ShowCounters(&m_strip); }

BOOL CGLIntelligentPointDialog2::PressOK() { return ForwardOKCommand(*this) ? TRUE : FALSE; }

BOOL CGLIntelligentPointDialog2::PressApply() { return ForwardApplyCommand(*this) ? TRUE : FALSE; }

void CGLIntelligentPointDialog2::PressCancel() { ForwardCancelCommand(*this); }
