/*
 * Shows and edits the condition part of the bound rule. Show copies the rule into the controls,
 * and Store reads the controls through DoDataExchange into members and from there into the rule;
 * both do nothing while no rule is bound. Each row of the lower part stands for one term, which
 * the base class finds through Terms, ShownTerm and StoredTerm. Within a row the choices build on
 * each other, from device to variable to member to operand type, so lists are refilled from left
 * to right. Enabling is worked out afterwards from what the controls then hold.
 */
#include "logic/batch/BatchDeviceIFPage.h"

#include "fw/ui/DataExchange.h"
#include "logic/batch/BatchDeviceExpr.h"
#include "logic/batch/BatchDeviceExprTerm.h"
#include "logic/batch/BatchDeviceRuleLists.h"
#include "propsheet/PageTemplate.h"

namespace {

// The ids of these two columns do not run on from the first row (1641 is followed by 1650), so
// they are looked up here and not computed as base plus row. The row must be 0 to 4.
constexpr UINT kClose[] = {1641, 1650, 1651, 1652, 1653};
constexpr UINT kConjunction[] = {1640, 1646, 1647, 1648, 1649};

constexpr const char* kEvents[] = {"ArrivedBox"};
// For this list and the three below, the position of an entry is what the term exchanges, so the
// order must not change: here 0 is no negation and 1 is NOT.
constexpr const char* kNot[] = {"", "NOT"};
// The position equals the number of parentheses: entry 2 is "((". ShowRow uses the term's count
// directly as the selection, and the closing list works the same way.
constexpr const char* kOpen[] = {"", "(", "((", "(((", "((((", "((((("};
constexpr const char* kCloseTexts[] = {"", ")", "))", ")))", "))))", ")))))"};
constexpr const char* kAndOr[] = {"", "AND", "OR"};

// Stands first in the source list, so index 0 means that no particular device is chosen.
constexpr const char* kAny = "ANY";

// The controls of the upper part that the IP device hides.
constexpr UINT kTriggerControls[] = {1672, 2076, 2077, 2081, 2082, 1091, 1089, 1121, 1186, 1116, 1133, 1187, 1134};

// Rows stand 16 dialog units apart under the trigger part.
constexpr int kRowTop = 120;
constexpr int kRowStep = 16;

} // namespace

UINT CBatchDeviceIFPage::CloseId(int r) { return kClose[r]; }
UINT CBatchDeviceIFPage::ConjunctionId(int r) { return kConjunction[r]; }

CBatchDeviceIFPage::CBatchDeviceIFPage() : CBatchDeviceRulePage(IDD, "条件部分对话框") {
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
    };
    AddPageControls(*this, trigger);
    AddSharedColumnHeadings(84, 86);
    static const PageControl closingHeadings[] = {
        {0, ControlKind::Static, "后扩号 ),))", {495, 86, 525, 94}, 0},
        {0, ControlKind::Static, "AND/OR运算符", {527, 86, 587, 94}, 0},
    };
    AddPageControls(*this, closingHeadings);
    for (int r = 0; r < kRows; ++r) {
        // Row 2 has its top at 120 + 2 * 16 = 152 and its bottom at 164. The combo boxes reach
        // down to 232 instead, which leaves room for the dropped list.
        const int top = kRowTop + r * kRowStep, bottom = top + 12, list = top + 80;
        AddControl(RowCheckId(r), ControlKind::Check, "", {7, top, 17, bottom});
        AddControl(NotId(r), ControlKind::Combo, "", {20, top, 50, list}, StyleDropList);
        AddControl(OpenId(r), ControlKind::Combo, "", {52, top, 82, list}, StyleDropList);
        AddSharedRowControls(r, top, 84);
        AddControl(CloseId(r), ControlKind::Combo, "", {495, top, 525, list}, StyleDropList);
        AddControl(ConjunctionId(r), ControlKind::Combo, "", {527, top, 557, list}, StyleDropList);
    }
    // With five rows the pager starts at 120 + 80 + 8 = 208, just under the IF group box, which
    // ends at 204.
    AddPagerControls(kRowTop + kRows * kRowStep + 8);
    // Each of these check boxes decides whether other controls are usable, so one handler works
    // out the whole upper part again.
    for (UINT id : {IDC_ON_EVENT, IDC_BARCODE_FILTER, IDC_DEST_FILTER}) OnCommandId(id, [this] { OnTrigger(); });
    BindRowHandlers();
}

// The members act as a buffer between controls and rule: Store takes the trigger values and the
// four row indexes from here, not from the controls.
void CBatchDeviceIFPage::DoDataExchange(CDataExchange* pDX) {
    CBatchDeviceRulePage::DoDataExchange(pDX);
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
        DDX_CBIndex(pDX, NotId(r), m_nNot[r]);
        DDX_CBIndex(pDX, OpenId(r), m_nOpen[r]);
        DDX_CBIndex(pDX, CloseId(r), m_nClose[r]);
        DDX_CBIndex(pDX, ConjunctionId(r), m_nConjunction[r]);
    }
}

// Both device maps must be set before the page is initialised, since the lists are filled from
// them here.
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
    // The list is emptied first so that "ANY" takes position 0 and a second filling adds no
    // duplicates.
    ResetContent(IDC_SOURCE);
    AddItem(IDC_SOURCE, kAny);
    AddDeviceNames(this, IDC_SOURCE, m_pSourceMap);
}

BOOL CBatchDeviceIFPage::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    if (!m_bShowTrigger)
        for (UINT id : kTriggerControls) ::HideControl(this, id);
    AttachPager();
    m_pager.SetItemCount(1);
    m_pager.Refresh();
    // The lists must be filled before Show, which selects entries by position or by text and would
    // find nothing in empty ones.
    FillLists();
    UpdateData(TRUE);
    Show();
    return TRUE;
}

// Tells the shared row code which term list this page edits; null while no rule is bound.
CObList* CBatchDeviceIFPage::Terms() const { return m_pRule ? &m_pRule->m_IfTerms : nullptr; }

// IS_HEAD and IS_TAIL appear in the first list only, REGEXP in the third only, and the fourth
// offers nothing but equality and inequality. The object is static, so the returned reference
// stays valid.
const CBatchDeviceRulePage::OperatorChoices& CBatchDeviceIFPage::Operators() const {
    static const OperatorChoices choices{{"IS_HEAD", "IS_TAIL", "==", ">", "<", "!=", ">=", "<="},
                                         {"==", ">", "<", "!=", ">=", "<="},
                                         {"==", "REGEXP", ">", "<", "!=", ">=", "<="},
                                         {"==", "!="}};
    return choices;
}

// ---- showing and storing --------------------------------------------------------------------------

void CBatchDeviceIFPage::Show() {
    if (!m_pRule) return;
    CBatchDeviceExpr& rule = *m_pRule;
    CheckDlgButton(IDC_ON_EVENT, rule.m_bOnEvent);
    SetCurSel(IDC_EVENT, FindTextEntry(this, IDC_EVENT, rule.m_strEvent, TRUE));
    SetCurSel(IDC_SOURCE, FindSourceEntry(this, IDC_SOURCE, rule.m_strSourceName, rule.m_pSourceDevice));
    CheckDlgButton(IDC_BARCODE_FILTER, rule.m_bBarcodeFilter);
    CheckDlgButton(IDC_BARCODE_REGEXP, rule.m_bBarcodeRegExp);
    SetDlgItemText(IDC_BARCODE_PATTERN, rule.m_strBarcodePattern.c_str());
    CheckDlgButton(IDC_DEST_FILTER, rule.m_bDestFilter);
    CheckDlgButton(IDC_DEST_REGEXP, rule.m_bDestRegExp);
    SetDlgItemText(IDC_DEST_PATTERN, rule.m_strDestPattern.c_str());
    // Reads the check boxes, so it has to come after they have been set from the rule.
    UpdateTriggerEnabling();
    for (int r = 0; r < kRows; ++r) ShowRow(r);
    // Enabling depends on the row's check box, operator and constant box, which ShowRow has just
    // set.
    for (int r = 0; r < kRows; ++r) UpdateRowEnabling(r);
    // The controls were set directly, so they are read back to bring the members into line with
    // them.
    UpdateData(TRUE);
}

void CBatchDeviceIFPage::ShowRow(int r) {
    CBatchDeviceExprTerm* t = ShownTerm(r);
    if (!t) {
        ClearShared(r);
        // A row without a term shows no selection at all, which differs from index 0, the empty
        // entry.
        for (UINT id : {NotId(r), OpenId(r), CloseId(r), ConjunctionId(r)}) SetCurSel(id, -1);
        return;
    }
    CheckDlgButton(RowCheckId(r), t->m_bValid);
    SetCurSel(NotId(r), t->GetNotIndex());
    SetCurSel(OpenId(r), t->m_nOpenParen);
    // From here the order matters: the device decides which variables are listed, and the variable
    // decides which members are. Selecting before filling would find no entry.
    SetCurSel(LeftDeviceId(r), FindDeviceEntry(this, m_pOwnDevice, LeftDeviceId(r), t->m_pDevice));
    CGLElement* left = OperandDevice(r);
    ResetContent(LeftVariableId(r));
    FillParameterList(left, FALSE, this, LeftVariableId(r), t->m_strType);
    SelectText(this, LeftVariableId(r), t->m_strVariable);
    FillMemberList(left, FALSE, GetSelectedText(this, LeftVariableId(r)), this, LeftMemberId(r), t->m_strType);
    SelectText(this, LeftMemberId(r), t->m_strMember);
    // Looks at the device, variable and member as selected in the controls, so all three must be
    // in place.
    UpdateOperandType(r);
    ShowOperatorAndRight(r, *t);
    SetCurSel(CloseId(r), t->m_nCloseParen);
    SetCurSel(ConjunctionId(r), t->GetConjunctionIndex());
}

void CBatchDeviceIFPage::Store() {
    if (!m_pRule) return;
    // Refreshes the members first; everything taken from them below would otherwise be out of
    // date.
    UpdateData(TRUE);
    CBatchDeviceExpr& rule = *m_pRule;
    rule.m_bOnEvent = m_bOnEvent;
    rule.m_strEvent = GetSelectedText(this, IDC_EVENT);
    rule.m_strSourceName = GetSelectedText(this, IDC_SOURCE);
    // The source is kept either as a pointer or as text. A name found in the map sets the pointer
    // and empties the text; "ANY", at index 0, skips the lookup and stays as text with a null
    // pointer. Clearing the pointer first keeps an earlier device from surviving a change to
    // "ANY".
    rule.m_pSourceDevice = nullptr;
    void* value = nullptr;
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
        CBatchDeviceExprTerm* t = StoredTerm(r);
        // A row with no term to store into is passed over.
        if (!t) continue;
        StoreShared(r, *t);
        t->SetNotIndex(m_nNot[r]);
        t->SetOpenParen(m_nOpen[r]);
        t->SetConjunctionIndex(m_nConjunction[r]);
        t->SetCloseParen(m_nClose[r]);
    }
}

// ---- the left operand ----------------------------------------------------------------------------

void CBatchDeviceIFPage::UpdateOperandType(int r) {
    // The type is cached per row and read through GetLeftType, so each change of the left operand
    // has to end here.
    m_strOperandType[r] = GetVariableType(OperandDevice(r), FALSE, GetSelectedText(this, LeftVariableId(r)),
                                          GetSelectedText(this, LeftMemberId(r)));
}

// For a new device both lists are out of date, the variables as well as the members.
void CBatchDeviceIFPage::RefillOperand(int r) {
    FillOperandLists(OperandDevice(r), FALSE, this, LeftVariableId(r), LeftMemberId(r), "");
    UpdateOperandType(r);
}

// For a new variable only the member list is rebuilt, and the variable selection is left alone.
void CBatchDeviceIFPage::RefillOperandMembers(int r) {
    FillOperandMembers(OperandDevice(r), FALSE, this, LeftVariableId(r), LeftMemberId(r), "");
    UpdateOperandType(r);
}

// ---- enabling ------------------------------------------------------------------------------------

void CBatchDeviceIFPage::UpdateTriggerEnabling() {
    const BOOL on = IsDlgButtonChecked(IDC_ON_EVENT) ? TRUE : FALSE;
    for (UINT id : {IDC_EVENT, IDC_SOURCE, IDC_BARCODE_FILTER, IDC_DEST_FILTER}) ::EnableControl(this, id, on);
    // The pattern controls need both ticks. With the event on and the barcode filter off, the
    // filter box can be used but its pattern and expression box cannot. Turning the event off
    // disables them all and leaves their contents unchanged.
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
    // These two operators take no right operand. The flag is cleared only after the left side and
    // the operator list have been enabled, so the operator can still be changed.
    if (op == "IS_HEAD" || op == "IS_TAIL") used = FALSE;
    const BOOL constant = IsDlgButtonChecked(ConstantCheckId(r)) ? TRUE : FALSE;
    // The right operand is either a constant or a device value: ticking the constant box disables
    // these three lists and enables the constant field, and clearing it does the reverse.
    for (UINT id : {RightDeviceId(r), RightVariableId(r), RightMemberId(r)})
        ::EnableControl(this, id, used && !constant);
    for (UINT id : {ConstantCheckId(r), CloseId(r), ConjunctionId(r)}) ::EnableControl(this, id, used);
    ::EnableControl(this, ConstantId(r), used && constant);
}

void CBatchDeviceIFPage::OnTrigger() {
    UpdateData(TRUE);
    UpdateTriggerEnabling();
}
