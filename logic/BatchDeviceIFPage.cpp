/*
 * Shows the IF part of a rule on a sheet page and writes it back: a trigger part on top and rows
 * of terms below, of which the pager shows one page at a time. SetRule supplies the rule, ShowRule
 * fills the controls from it, and StoreRule copies the controls back when the page is left or
 * turned. Within a row the choices depend on each other in order: device, variable, member, their
 * type, then the operators and the right operand. The handlers of these lists refill whatever
 * depends on a changed choice.
 */
#include "logic/BatchDeviceIFPage.h"

#include "fw/ui/DataExchange.h"
#include "logic/BatchDeviceExpr.h"
#include "logic/BatchDeviceExprTerm.h"
#include "logic/BatchDeviceRuleLists.h"
#include "propsheet/PageTemplate.h"

namespace {

// The ids of these controls do not step evenly from row to row, so they are looked up by row index
// 0 to 4; the accessors below use that index unchecked.
constexpr UINT kRightDevice[] = {1637, 1642, 1643, 1644, 1645};
constexpr UINT kRightVariable[] = {1638, 1654, 1655, 1656, 1657};
constexpr UINT kRightMember[] = {1639, 1658, 1659, 1660, 1661};
constexpr UINT kClose[] = {1641, 1650, 1651, 1652, 1653};
constexpr UINT kConjunction[] = {1640, 1646, 1647, 1648, 1649};

constexpr const char* kEvents[] = {"ArrivedBox"};
// Positions in this list and in kAndOr are data: the chosen index goes to the term through
// SetNotIndex or SetConjunctionIndex and comes back through the matching getter, so the order must
// stay.
constexpr const char* kNot[] = {"", "NOT"};
// The index equals the number of parentheses, here and in kCloseTexts, and ShowRow relies on it:
// an m_nOpenParen of 3 selects "(((".
constexpr const char* kOpen[] = {"", "(", "((", "(((", "((((", "((((("};
constexpr const char* kCloseTexts[] = {"", ")", "))", ")))", "))))", ")))))"};
constexpr const char* kAndOr[] = {"", "AND", "OR"};
// Operators travel between the term and the list as text, not as an index. A changed spelling
// would no longer be found for terms stored earlier, and UpdateRowEnabling compares with the first
// two by name.
constexpr const char* kSwitchOperators[] = {"IS_HEAD", "IS_TAIL", "==", ">", "<", "!=", ">=", "<="};
constexpr const char* kNumberOperators[] = {"==", ">", "<", "!=", ">=", "<="};
constexpr const char* kStringOperators[] = {"==", "REGEXP", ">", "<", "!=", ">=", "<="};
constexpr const char* kBoolOperators[] = {"==", "!="};

constexpr const char* kAny = "ANY";

// The controls of the upper part that the IP device hides.
constexpr UINT kTriggerControls[] = {1672, 2076, 2077, 2081, 2082, 1091, 1089, 1121, 1186, 1116, 1133, 1187, 1134};

// Rows stand 16 dialog units apart under the trigger part.
constexpr int kRowTop = 120;
constexpr int kRowStep = 16;

// Walks to the nth term and answers null past the end of the list, which the callers use to tell a
// blank row. The cast is unchecked, so the list may hold nothing but terms.
CBatchDeviceExprTerm* TermAt(CObList& list, int n) {
    POSITION pos = FindNthNode(n, list);
    return pos ? static_cast<CBatchDeviceExprTerm*>(list.GetAt(pos)) : nullptr;
}

} // namespace

UINT CBatchDeviceIFPage::RightDeviceId(int r) { return kRightDevice[r]; }
UINT CBatchDeviceIFPage::RightVariableId(int r) { return kRightVariable[r]; }
UINT CBatchDeviceIFPage::RightMemberId(int r) { return kRightMember[r]; }
UINT CBatchDeviceIFPage::CloseId(int r) { return kClose[r]; }
UINT CBatchDeviceIFPage::ConjunctionId(int r) { return kConjunction[r]; }

CBatchDeviceIFPage::CBatchDeviceIFPage() : CPropertyPage(IDD, "条件部分对话框") {
    static const PageControl trigger[] = {
        {IDC_ON_EVENT, ControlKind::Check, "", {7, 10, 17, 20}, 0},
        {IDC_SOURCE_LABEL, ControlKind::Static, "前一个设备", {20, 2, 110, 10}, 0},
        {IDC_SOURCE, ControlKind::Combo, "", {20, 10, 110, 80}, StyleDropList},
        {IDC_EVENT_LABEL, ControlKind::Static, "事件名", {120, 2, 200, 10}, 0},
        {IDC_EVENT, ControlKind::Combo, "", {120, 10, 200, 60}, StyleDropList},
        {IDC_BARCODE_GROUP, ControlKind::GroupBox, "条形码", {7, 30, 250, 70}, 0},
        {IDC_BARCODE_FILTER, ControlKind::Check, "有效", {12, 40, 52, 50}, 0},
        {IDC_BARCODE_REGEXP, ControlKind::Check, "正规表达式", {60, 40, 130, 50}, 0},
        {IDC_BARCODE_PATTERN, ControlKind::Edit, "", {12, 52, 245, 64}, 0},
        {IDC_DEST_GROUP, ControlKind::GroupBox, "目的地", {260, 30, 503, 70}, 0},
        {IDC_DEST_FILTER, ControlKind::Check, "有效", {265, 40, 305, 50}, 0},
        {IDC_DEST_REGEXP, ControlKind::Check, "正规表达式", {313, 40, 383, 50}, 0},
        {IDC_DEST_PATTERN, ControlKind::Edit, "", {265, 52, 498, 64}, 0},
        {0, ControlKind::GroupBox, "IF", {2, 76, 590, kRowTop + 5 * kRowStep + 4}, 0},
        {0, ControlKind::Static, "NOT运算符", {20, 86, 50, 94}, 0},
        {0, ControlKind::Static, "前扩号 (,,((", {52, 86, 82, 94}, 0},
        {0, ControlKind::Static, "设备名", {84, 86, 139, 94}, 0},
        {0, ControlKind::Static, "参数名", {141, 86, 196, 94}, 0},
        {0, ControlKind::Static, "辅助参数名", {198, 86, 243, 94}, 0},
        {0, ControlKind::Static, "计算运算符", {245, 86, 280, 94}, 0},
        {0, ControlKind::Static, "值", {282, 86, 332, 94}, 0},
        {0, ControlKind::Static, "设备名", {334, 86, 389, 94}, 0},
        {0, ControlKind::Static, "参数名", {391, 86, 446, 94}, 0},
        {0, ControlKind::Static, "辅助参数名", {448, 86, 493, 94}, 0},
        {0, ControlKind::Static, "后扩号 ),))", {495, 86, 525, 94}, 0},
        {0, ControlKind::Static, "AND/OR运算符", {527, 86, 587, 94}, 0},
    };
    AddPageControls(*this, trigger);
    for (int r = 0; r < kRows; ++r) {
        // A combo box's rectangle includes its dropped list, hence the separate lower edge. Row 2
        // has top 120 + 2 * 16 = 152, bottom 164 for its plain controls and 232 for its combo
        // boxes.
        const int top = kRowTop + r * kRowStep, bottom = top + 12, list = top + 80;
        AddControl(RowCheckId(r), ControlKind::Check, "", {7, top, 17, bottom});
        AddControl(NotId(r), ControlKind::Combo, "", {20, top, 50, list}, StyleDropList);
        AddControl(OpenId(r), ControlKind::Combo, "", {52, top, 82, list}, StyleDropList);
        AddControl(LeftDeviceId(r), ControlKind::Combo, "", {84, top, 139, list}, StyleDropList);
        AddControl(LeftVariableId(r), ControlKind::Combo, "", {141, top, 196, list}, StyleDropList);
        AddControl(LeftMemberId(r), ControlKind::Combo, "", {198, top, 243, list}, StyleDropList);
        AddControl(OperatorId(r), ControlKind::Combo, "", {245, top, 280, list}, StyleDropList);
        AddControl(ConstantCheckId(r), ControlKind::Check, "", {282, top, 292, bottom});
        AddControl(ConstantId(r), ControlKind::Edit, "", {294, top, 332, bottom});
        AddControl(RightDeviceId(r), ControlKind::Combo, "", {334, top, 389, list}, StyleDropList);
        AddControl(RightVariableId(r), ControlKind::Combo, "", {391, top, 446, list}, StyleDropList);
        AddControl(RightMemberId(r), ControlKind::Combo, "", {448, top, 493, list}, StyleDropList);
        AddControl(CloseId(r), ControlKind::Combo, "", {495, top, 525, list}, StyleDropList);
        AddControl(ConjunctionId(r), ControlKind::Combo, "", {527, top, 557, list}, StyleDropList);
        OnCommandId(RowCheckId(r), [this, r] { OnRowCheck(r); });
        // The constant switch shares the row's handler, since either check box changes which of
        // the row's controls are enabled.
        OnCommandId(ConstantCheckId(r), [this, r] { OnRowCheck(r); });
        OnChangeId(LeftDeviceId(r), [this, r] { OnLeftDeviceChange(r); });
        OnChangeId(LeftVariableId(r), [this, r] { OnLeftVariableChange(r); });
        OnChangeId(LeftMemberId(r), [this, r] { OnLeftMemberChange(r); });
        OnChangeId(RightDeviceId(r), [this, r] { OnRightDeviceChange(r); });
        OnChangeId(RightVariableId(r), [this, r] { OnRightVariableChange(r); });
        OnChangeId(OperatorId(r), [this, r] { OnOperatorChange(r); });
    }
    const int pagerTop = kRowTop + kRows * kRowStep + 8;
    AddControl(IDC_PREVIOUS_PAGE, ControlKind::Button, "<<", {440, pagerTop, 470, pagerTop + 14});
    AddControl(IDC_PAGE_LABEL, ControlKind::Static, "", {475, pagerTop + 2, 515, pagerTop + 12});
    AddControl(IDC_NEXT_PAGE, ControlKind::Button, ">>", {520, pagerTop, 550, pagerTop + 14});
    for (UINT id : {IDC_ON_EVENT, IDC_BARCODE_FILTER, IDC_DEST_FILTER}) OnCommandId(id, [this] { OnTrigger(); });
    OnCommandId(IDC_NEXT_PAGE, [this] { OnPage(true); });
    OnCommandId(IDC_PREVIOUS_PAGE, [this] { OnPage(false); });
    m_pager.Attach(this, IDC_NEXT_PAGE, IDC_PREVIOUS_PAGE, IDC_PAGE_LABEL, kRows);
}

// Combo boxes are exchanged as indexes only. The texts and device pointers a term needs are taken
// from the controls in StoreRule, because the contents of the variable and member lists change
// with the device chosen.
void CBatchDeviceIFPage::DoDataExchange(CDataExchange* pDX) {
    DDX_Check(pDX, IDC_ON_EVENT, m_bOnEvent);
    DDX_CBIndex(pDX, IDC_SOURCE, m_nSource);
    DDX_CBIndex(pDX, IDC_EVENT, m_nEvent);
    DDX_Check(pDX, IDC_BARCODE_FILTER, m_bBarcodeFilter);
    DDX_Check(pDX, IDC_BARCODE_REGEXP, m_bBarcodeRegExp);
    DDX_Text(pDX, IDC_BARCODE_PATTERN, m_strBarcodePattern);
    DDX_Check(pDX, IDC_DEST_FILTER, m_bDestFilter);
    DDX_Check(pDX, IDC_DEST_REGEXP, m_bDestRegExp);
    DDX_Text(pDX, IDC_DEST_PATTERN, m_strDestPattern);
    for (int r = 0; r < kRows; ++r) {
        DDX_Check(pDX, RowCheckId(r), m_bRowValid[r]);
        DDX_CBIndex(pDX, NotId(r), m_nNot[r]);
        DDX_CBIndex(pDX, OpenId(r), m_nOpen[r]);
        DDX_CBIndex(pDX, LeftDeviceId(r), m_nLeftDevice[r]);
        DDX_CBIndex(pDX, LeftVariableId(r), m_nLeftVariable[r]);
        DDX_CBIndex(pDX, LeftMemberId(r), m_nLeftMember[r]);
        DDX_CBIndex(pDX, OperatorId(r), m_nOperator[r]);
        DDX_Check(pDX, ConstantCheckId(r), m_bConstant[r]);
        DDX_Text(pDX, ConstantId(r), m_strConstant[r]);
        DDX_CBIndex(pDX, RightDeviceId(r), m_nRightDevice[r]);
        DDX_CBIndex(pDX, RightVariableId(r), m_nRightVariable[r]);
        DDX_CBIndex(pDX, RightMemberId(r), m_nRightMember[r]);
        DDX_CBIndex(pDX, CloseId(r), m_nClose[r]);
        DDX_CBIndex(pDX, ConjunctionId(r), m_nConjunction[r]);
    }
}

void CBatchDeviceIFPage::FillLists() {
    for (int r = 0; r < kRows; ++r) {
        FillChoiceList(this, NotId(r), kNot);
        FillChoiceList(this, OpenId(r), kOpen);
        FillChoiceList(this, CloseId(r), kCloseTexts);
        FillChoiceList(this, ConjunctionId(r), kAndOr);
        FillDeviceList(this, LeftDeviceId(r), m_pDeviceMap);
        FillDeviceList(this, RightDeviceId(r), m_pDeviceMap);
    }
    FillChoiceList(this, IDC_EVENT, kEvents);
    ResetContent(IDC_SOURCE);
    // This entry stands at index 0, ahead of the devices; StoreRule counts on that when it looks
    // up a device only for an index above 0.
    AddItem(IDC_SOURCE, kAny);
    AddDeviceNames(this, IDC_SOURCE, m_pSourceMap);
}

BOOL CBatchDeviceIFPage::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    if (!m_bShowTrigger)
        for (UINT id : kTriggerControls) ::HideControl(this, id);
    m_pager.Attach(this, IDC_NEXT_PAGE, IDC_PREVIOUS_PAGE, IDC_PAGE_LABEL, kRows);
    m_pager.SetItemCount(1);
    m_pager.Refresh();
    // The lists have to be filled before ShowRule, which can only select entries that are already
    // there.
    FillLists();
    UpdateData(TRUE);
    ShowRule();
    return TRUE;
}

BOOL CBatchDeviceIFPage::OnKillActive() {
    StoreRule();
    return CPropertyPage::OnKillActive();
}

void CBatchDeviceIFPage::SetRule(CBatchDeviceExpr* rule) {
    m_pRule = rule;
    m_pager.Attach(this, IDC_NEXT_PAGE, IDC_PREVIOUS_PAGE, IDC_PAGE_LABEL, kRows);
    // One item more than there are terms leaves a blank row for adding a term. A rule with 5 terms
    // counts 6 items, so a second page exists whose first row is empty.
    m_pager.SetItemCount(rule ? rule->m_IfTerms.GetCount() + 1 : 1);
    m_pager.Refresh();
    ShowRule();
}

CGLElement* CBatchDeviceIFPage::LeftDevice(int r) {
    return ResolveDevice(this, LeftDeviceId(r), m_pOwnDevice, m_pDeviceMap);
}

CGLElement* CBatchDeviceIFPage::RightDevice(int r) {
    return ResolveDevice(this, RightDeviceId(r), m_pOwnDevice, m_pDeviceMap);
}

// ---- showing and storing --------------------------------------------------------------------------

void CBatchDeviceIFPage::ShowRule() {
    // Without a rule the controls keep what they last showed.
    if (!m_pRule) return;
    CBatchDeviceExpr& rule = *m_pRule;
    CheckDlgButton(IDC_ON_EVENT, rule.m_bOnEvent);
    SetCurSel(IDC_EVENT, FindTextEntry(this, IDC_EVENT, rule.m_strEvent, TRUE));
    // Name and device are both passed because StoreRule leaves one of them unset: a device found
    // in the map is kept as a pointer with an empty name, other choices as a name with a null
    // pointer.
    SetCurSel(IDC_SOURCE, FindSourceEntry(this, IDC_SOURCE, rule.m_strSourceName, rule.m_pSourceDevice));
    CheckDlgButton(IDC_BARCODE_FILTER, rule.m_bBarcodeFilter);
    CheckDlgButton(IDC_BARCODE_REGEXP, rule.m_bBarcodeRegExp);
    SetDlgItemText(IDC_BARCODE_PATTERN, rule.m_strBarcodePattern.c_str());
    CheckDlgButton(IDC_DEST_FILTER, rule.m_bDestFilter);
    CheckDlgButton(IDC_DEST_REGEXP, rule.m_bDestRegExp);
    SetDlgItemText(IDC_DEST_PATTERN, rule.m_strDestPattern.c_str());
    UpdateTriggerEnabling();
    for (int r = 0; r < kRows; ++r) ShowRow(r);
    // Enabling reads the check boxes and the operator back from the controls, so it can only
    // follow ShowRow.
    for (int r = 0; r < kRows; ++r) UpdateRowEnabling(r);
    // The controls were set directly, so the members are brought level with them; the change
    // handlers later hand these members to HasSelectionChanged as the earlier selection.
    UpdateData(TRUE);
}

void CBatchDeviceIFPage::ClearRow(int r) {
    CheckDlgButton(RowCheckId(r), 0);
    for (UINT id : {NotId(r), OpenId(r), LeftDeviceId(r), OperatorId(r), RightDeviceId(r), CloseId(r),
                    ConjunctionId(r)})
        SetCurSel(id, -1);
    // These lists depend on the row's device and are emptied, while the lists with the same
    // contents in each row merely lose their selection above.
    for (UINT id : {LeftVariableId(r), LeftMemberId(r), RightVariableId(r), RightMemberId(r)}) ResetContent(id);
    if (GetItemCount(OperatorId(r)) > 0) ResetContent(OperatorId(r));
    CheckDlgButton(ConstantCheckId(r), 0);
    SetDlgItemText(ConstantId(r), "");
    m_strLeftType[r] = m_strRightType[r] = "";
}

void CBatchDeviceIFPage::ShowRow(int r) {
    const int n = m_pager.GetFirstIndex() + r;
    // The blank row behind the last term is within the pager's count but has no term, so TermAt
    // answers null and the row is cleared.
    CBatchDeviceExprTerm* t = n <= m_pager.GetLastIndex() ? TermAt(m_pRule->m_IfTerms, n) : nullptr;
    if (!t) {
        ClearRow(r);
        return;
    }
    CheckDlgButton(RowCheckId(r), t->m_bValid);
    SetCurSel(NotId(r), t->GetNotIndex());
    SetCurSel(OpenId(r), t->m_nOpenParen);
    SetCurSel(LeftDeviceId(r), FindDeviceEntry(this, m_pOwnDevice, LeftDeviceId(r), t->m_pDevice));
    // From here the order matters: the device decides the variables, the selected variable the
    // members, and both together the type, which in turn decides the operators. Selecting a text
    // before its list is filled would find nothing.
    CGLElement* left = LeftDevice(r);
    ResetContent(LeftVariableId(r));
    FillParameterList(left, FALSE, this, LeftVariableId(r), t->m_strType);
    SelectText(this, LeftVariableId(r), t->m_strVariable);
    FillMemberList(left, FALSE, GetSelectedText(this, LeftVariableId(r)), this, LeftMemberId(r), t->m_strType);
    SelectText(this, LeftMemberId(r), t->m_strMember);
    // The type is worked out again from what the lists now show instead of being taken from the
    // term, so that the operators offered fit the visible selection.
    UpdateLeftType(r);
    FillOperators(r);
    SelectText(this, OperatorId(r), t->m_strOperator);
    CheckDlgButton(ConstantCheckId(r), t->m_bConstant);
    // This has to come after FillOperators, which passes the constant's field to
    // SetDefaultValueText; in the other order the term's own constant could be replaced by the
    // default.
    SetDlgItemText(ConstantId(r), t->m_strConstant.c_str());
    SetCurSel(RightDeviceId(r), FindDeviceEntry(this, m_pOwnDevice, RightDeviceId(r), t->m_pRightDevice));
    FillRightOperand(r);
    SelectText(this, RightVariableId(r), t->m_strRightVariable);
    FillRightMembers(r);
    SelectText(this, RightMemberId(r), t->m_strRightMember);
    // FillRightOperand and FillRightMembers set the right type for the selection they leave
    // behind. The term's variable and member have been selected since, so the type is taken once
    // more.
    m_strRightType[r] = GetSelectedVariableType(RightDevice(r), FALSE, GetSelectedText(this, RightVariableId(r)),
                                                this, RightMemberId(r));
    SetCurSel(CloseId(r), t->m_nCloseParen);
    SetCurSel(ConjunctionId(r), t->GetConjunctionIndex());
}

// Copies the page's controls into the rule, including those that are disabled, so values behind a
// switched-off check box survive. The rows go to the terms of the pager's current page, so the
// pager must not have moved since they were shown.
void CBatchDeviceIFPage::StoreRule() {
    if (!m_pRule) return;
    UpdateData(TRUE);
    CBatchDeviceExpr& rule = *m_pRule;
    rule.m_bOnEvent = m_bOnEvent;
    rule.m_strEvent = GetSelectedText(this, IDC_EVENT);
    rule.m_strSourceName = GetSelectedText(this, IDC_SOURCE);
    rule.m_pSourceDevice = nullptr;
    void* value = nullptr;
    // Index 0 stands for any source and -1 for no selection, so neither is looked up. If the name
    // is missing from the map or has no device, the text stays as the source.
    if (m_nSource > 0 && m_pSourceMap && m_pSourceMap->Lookup(rule.m_strSourceName.c_str(), value) && value) {
        rule.m_pSourceDevice = static_cast<CGLElement*>(value);
        rule.m_strSourceName = "";
    }
    rule.m_bBarcodeFilter = m_bBarcodeFilter;
    rule.m_bBarcodeRegExp = m_bBarcodeRegExp;
    rule.m_strBarcodePattern = m_strBarcodePattern;
    rule.m_bDestFilter = m_bDestFilter;
    rule.m_bDestRegExp = m_bDestRegExp;
    rule.m_strDestPattern = m_strDestPattern;
    for (int r = 0; r < kRows; ++r) {
        CBatchDeviceExprTerm* t = TermAt(rule.m_IfTerms, m_pager.GetFirstIndex() + r);
        // A row without a term is skipped: entries in the blank row count only once its check box
        // has made a term in OnRowCheck.
        if (!t) continue;
        t->m_bValid = m_bRowValid[r];
        t->SetNotIndex(m_nNot[r]);
        t->SetOpenParen(m_nOpen[r]);
        t->m_pDevice = LeftDevice(r);
        // Variable and member are stored by name, because their index would mean something else as
        // soon as the list is filled for another device.
        t->m_strVariable = GetSelectedText(this, LeftVariableId(r));
        t->m_strMember = GetSelectedText(this, LeftMemberId(r));
        t->m_strType = m_strLeftType[r];
        t->m_strOperator = GetSelectedText(this, OperatorId(r));
        t->m_bConstant = m_bConstant[r];
        t->m_strConstant = m_strConstant[r];
        t->m_pRightDevice = RightDevice(r);
        t->m_strRightVariable = GetSelectedText(this, RightVariableId(r));
        t->m_strRightMember = GetSelectedText(this, RightMemberId(r));
        t->SetConjunctionIndex(m_nConjunction[r]);
        t->SetCloseParen(m_nClose[r]);
    }
}

// ---- lists of a row ------------------------------------------------------------------------------

void CBatchDeviceIFPage::UpdateLeftType(int r) {
    m_strLeftType[r] = GetVariableType(LeftDevice(r), FALSE, GetSelectedText(this, LeftVariableId(r)),
                                       GetSelectedText(this, LeftMemberId(r)));
}

void CBatchDeviceIFPage::FillOperators(int r) {
    const UINT id = OperatorId(r);
    const CString variable = GetSelectedText(this, LeftVariableId(r));
    const CString& type = m_strLeftType[r];
    ResetContent(id);
    // The two switch variables are told by name before the type is looked at, as they alone offer
    // IS_HEAD and IS_TAIL. A type matched by none of the branches leaves the operator list empty:
    // "BOOL" gets two operators, an unknown type gets none.
    if (variable == "PreviousSwitch" || variable == "NextSwitch") FillChoiceList(this, id, kSwitchOperators);
    else if (type == "FLOAT" || type == "DOUBLE" || type == "INTEGER") FillChoiceList(this, id, kNumberOperators);
    else if (type == "STRING") FillChoiceList(this, id, kStringOperators);
    else if (type == "BOOL") FillChoiceList(this, id, kBoolOperators);
    SetDefaultValueText(type, this, ConstantId(r));
}

// Refills both right-hand lists for the chosen right device, handing over the left type for the
// match, and keeps the type answered. m_strLeftType must therefore be current before the call.
void CBatchDeviceIFPage::FillRightOperand(int r) {
    m_strRightType[r] =
        FillOperandLists(RightDevice(r), FALSE, this, RightVariableId(r), RightMemberId(r), m_strLeftType[r]);
}

void CBatchDeviceIFPage::FillRightMembers(int r) {
    m_strRightType[r] =
        FillOperandMembers(RightDevice(r), FALSE, this, RightVariableId(r), RightMemberId(r), m_strLeftType[r]);
}

void CBatchDeviceIFPage::LeftTypeChanged(int r) {
    FillOperators(r);
    // The right operand is refilled only when its type no longer goes with the left one, so a
    // right-hand choice that still fits survives a change on the left.
    if (!AreTypesCompatible(m_strLeftType[r], m_strRightType[r])) FillRightOperand(r);
    UpdateRowEnabling(r);
    UpdateData(TRUE);
}

// ---- enabling ------------------------------------------------------------------------------------

void CBatchDeviceIFPage::UpdateTriggerEnabling() {
    const BOOL on = IsDlgButtonChecked(IDC_ON_EVENT) ? TRUE : FALSE;
    for (UINT id : {IDC_EVENT, IDC_SOURCE, IDC_BARCODE_FILTER, IDC_DEST_FILTER}) ::EnableControl(this, id, on);
    // A filter's fields need both the event switch and the filter's own check box. Switching the
    // event off greys them but leaves the filter checked, so switching it on again brings them
    // back as they were.
    const BOOL barcode = on && IsDlgButtonChecked(IDC_BARCODE_FILTER);
    ::EnableControl(this, IDC_BARCODE_REGEXP, barcode);
    ::EnableControl(this, IDC_BARCODE_PATTERN, barcode);
    const BOOL dest = on && IsDlgButtonChecked(IDC_DEST_FILTER);
    ::EnableControl(this, IDC_DEST_REGEXP, dest);
    ::EnableControl(this, IDC_DEST_PATTERN, dest);
}

void CBatchDeviceIFPage::UpdateRowEnabling(int r) {
    BOOL used = IsDlgButtonChecked(RowCheckId(r)) ? TRUE : FALSE;
    for (UINT id : {NotId(r), OpenId(r), LeftDeviceId(r), LeftVariableId(r), LeftMemberId(r), OperatorId(r)})
        ::EnableControl(this, id, used);
    const CString op = GetSelectedText(this, OperatorId(r));
    // These two operators test the left side alone, so the row is treated as unused for the
    // controls that follow. The left-hand controls were enabled before this point and stay usable.
    if (op == "IS_HEAD" || op == "IS_TAIL") used = FALSE;
    const BOOL constant = IsDlgButtonChecked(ConstantCheckId(r)) ? TRUE : FALSE;
    // The right operand is either a constant or a device's variable: the constant check box
    // enables the edit field and disables the three lists, or the other way round.
    for (UINT id : {RightDeviceId(r), RightVariableId(r), RightMemberId(r)}) ::EnableControl(this, id, used && !constant);
    for (UINT id : {ConstantCheckId(r), CloseId(r), ConjunctionId(r)}) ::EnableControl(this, id, used);
    ::EnableControl(this, ConstantId(r), used && constant);
}

// ---- handlers ------------------------------------------------------------------------------------

void CBatchDeviceIFPage::OnRowCheck(int r) {
    UpdateData(TRUE);
    if (m_bRowValid[r] && m_pRule) {
        // The position counts through the whole rule, not the page: row 2 on a page that starts at
        // index 5 asks for position 7. The item count is renewed afterwards so that a blank row
        // follows the new term.
        EnsureTermCount(m_pager.GetFirstIndex() + r, m_pRule->m_IfTerms);
        m_pager.SetItemCount(m_pRule->m_IfTerms.GetCount() + 1);
        m_pager.Refresh();
        if (GetCurSel(LeftDeviceId(r)) < 0) {
            SetCurSel(LeftDeviceId(r), 0);
            // SetCurSel is followed by an explicit call that fills the dependent lists. The member
            // still holds the missing selection read at the top, so the handler has a difference
            // to see.
            OnLeftDeviceChange(r);
        }
        if (GetCurSel(RightDeviceId(r)) < 0) {
            SetCurSel(RightDeviceId(r), 0);
            // The left side is settled first because this call needs its type. No operator list
            // hangs on the right device, so the handler for a user's change is not needed.
            FillRightOperand(r);
        }
    }
    UpdateRowEnabling(r);
    UpdateData(TRUE);
}

void CBatchDeviceIFPage::OnTrigger() {
    UpdateData(TRUE);
    UpdateTriggerEnabling();
}

void CBatchDeviceIFPage::OnLeftDeviceChange(int r) {
    if (!HasSelectionChanged(this, m_nLeftDevice[r])) return;
    // A new device replaces both the variables and the members. A new variable replaces the
    // members alone, and a new member changes just the type; all three handlers then end in
    // LeftTypeChanged.
    FillOperandLists(LeftDevice(r), FALSE, this, LeftVariableId(r), LeftMemberId(r), "");
    UpdateLeftType(r);
    LeftTypeChanged(r);
}

void CBatchDeviceIFPage::OnLeftVariableChange(int r) {
    if (!HasSelectionChanged(this, m_nLeftVariable[r])) return;
    FillOperandMembers(LeftDevice(r), FALSE, this, LeftVariableId(r), LeftMemberId(r), "");
    UpdateLeftType(r);
    LeftTypeChanged(r);
}

void CBatchDeviceIFPage::OnLeftMemberChange(int r) {
    if (!HasSelectionChanged(this, m_nLeftMember[r])) return;
    UpdateLeftType(r);
    LeftTypeChanged(r);
}

void CBatchDeviceIFPage::OnRightDeviceChange(int r) {
    if (!HasSelectionChanged(this, m_nRightDevice[r])) return;
    // The left type is untouched by a change on the right, so neither the operators nor the
    // enabling of the row has to be redone.
    FillRightOperand(r);
    UpdateData(TRUE);
}

void CBatchDeviceIFPage::OnRightVariableChange(int r) {
    if (!HasSelectionChanged(this, m_nRightVariable[r])) return;
    FillRightMembers(r);
    UpdateData(TRUE);
}

void CBatchDeviceIFPage::OnOperatorChange(int r) {
    UpdateData(TRUE);
    // Moving to or from IS_HEAD or IS_TAIL turns the right-hand side off or on.
    UpdateRowEnabling(r);
}

void CBatchDeviceIFPage::OnPage(bool next) {
    // The rows must be stored while the pager still stands on their page. After a move from first
    // index 0 to 5, the same rows would be written over terms 5 to 9.
    StoreRule();
    if (next ? m_pager.NextPage() : m_pager.PreviousPage()) ShowRule();
    m_pager.Refresh();
}
