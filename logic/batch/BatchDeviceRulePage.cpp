/*
 * Runs the five rule rows shared by the batch device's rule pages: it creates their controls,
 * binds their handlers and moves values between controls and terms. A change in an operand flows
 * from device to variable to member to type, and the type then decides the operators, the default
 * constant and whether the right operand must be refilled. Derived pages supply the term list, the
 * operators and the operand refills through virtual methods. The pager's first index maps a row to
 * its term, so rows have to be stored before the pager moves. The bound index members mirror the
 * combo selections and must be brought up to date after the code refills a list, because the
 * change handlers compare against them.
 */
#include "logic/batch/BatchDeviceRulePage.h"

#include "fw/ui/DataExchange.h"
#include "logic/batch/BatchDeviceExpr.h"
#include "logic/batch/BatchDeviceExprTerm.h"
#include "logic/batch/BatchDeviceRuleLists.h"

namespace {

// Ids of the right operand's controls for rows 0 to 4. They do not run consecutively from the
// first row, so they are looked up instead of computed; a further row needs an entry in each
// table.
constexpr UINT kRightDevice[] = {1637, 1642, 1643, 1644, 1645};
constexpr UINT kRightVariable[] = {1638, 1654, 1655, 1656, 1657};
constexpr UINT kRightMember[] = {1639, 1658, 1659, 1660, 1661};

void FillOperatorList(CDialog* page, UINT id, const std::vector<const char*>& texts) {
    FillChoiceList(page, id, texts.data(), int(texts.size()));
}

// The shared columns, left and right edge from the operand's device column.
struct SharedColumn {
    const char* heading;
    int left, right;
};
// The offsets match those in AddSharedRowControls and have to be changed together. The value
// heading, 198 to 248, covers both the constant's check box (198 to 208) and its edit (210 to
// 248).
constexpr SharedColumn kSharedColumns[] = {
    {"设备名", 0, 55},       {"参数名", 57, 112},  {"辅助参数名", 114, 159}, {"计算运算符", 161, 196},
    {"值", 198, 248},        {"设备名", 250, 305}, {"参数名", 307, 362},     {"辅助参数名", 364, 409},
};

} // namespace

UINT CBatchDeviceRulePage::RightDeviceId(int r) { return kRightDevice[r]; }
UINT CBatchDeviceRulePage::RightVariableId(int r) { return kRightVariable[r]; }
UINT CBatchDeviceRulePage::RightMemberId(int r) { return kRightMember[r]; }

CBatchDeviceRulePage::CBatchDeviceRulePage(UINT templateId, const char* caption)
    : CPropertyPage(templateId, caption) {}

void CBatchDeviceRulePage::AddSharedColumnHeadings(int x, int top) {
    for (const SharedColumn& c : kSharedColumns)
        AddControl(0, ControlKind::Static, c.heading, {x + c.left, top, x + c.right, top + 8});
}

void CBatchDeviceRulePage::AddSharedRowControls(int r, int top, int x) {
    // A combo's height includes its opened list, so combos reach 80 units down while the row
    // itself is 12 high.
    const int bottom = top + 12, list = top + 80;
    struct RowControl {
        UINT id;
        ControlKind kind;
        int left, right, bottom;
        DWORD style;
    };
    const RowControl controls[] = {
        {OperandDeviceId(r), ControlKind::Combo, 0, 55, list, StyleDropList},
        {OperandVariableId(r), ControlKind::Combo, 57, 112, list, StyleDropList},
        {OperandMemberId(r), ControlKind::Combo, 114, 159, list, StyleDropList},
        {OperatorId(r), ControlKind::Combo, 161, 196, list, StyleDropList},
        {ConstantCheckId(r), ControlKind::Check, 198, 208, bottom, 0},
        {ConstantId(r), ControlKind::Edit, 210, 248, bottom, 0},
        {RightDeviceId(r), ControlKind::Combo, 250, 305, list, StyleDropList},
        {RightVariableId(r), ControlKind::Combo, 307, 362, list, StyleDropList},
        {RightMemberId(r), ControlKind::Combo, 364, 409, list, StyleDropList},
    };
    for (const RowControl& c : controls) AddControl(c.id, c.kind, "", {x + c.left, top, x + c.right, c.bottom}, c.style);
}

void CBatchDeviceRulePage::AddPagerControls(int top) {
    AddControl(IDC_PREVIOUS_PAGE, ControlKind::Button, "<<", {440, top, 470, top + 14});
    AddControl(IDC_PAGE_LABEL, ControlKind::Static, "", {475, top + 2, 515, top + 12});
    AddControl(IDC_NEXT_PAGE, ControlKind::Button, ">>", {520, top, 550, top + 14});
}

void CBatchDeviceRulePage::BindRowHandlers() {
    for (int r = 0; r < kRows; ++r) {
        // The handlers capture r by value because they run long after the loop variable is gone.
        OnCommandId(RowCheckId(r), [this, r] { OnRowCheck(r); });
        // The constant's check box shares the row check's handler, since both need the exchange
        // and the enabling; on a checked row the handler's other steps find the term and devices
        // already in place.
        OnCommandId(ConstantCheckId(r), [this, r] { OnRowCheck(r); });
        OnChangeId(OperandDeviceId(r), [this, r] { OnOperandDeviceChange(r); });
        OnChangeId(OperandVariableId(r), [this, r] { OnOperandVariableChange(r); });
        OnChangeId(OperandMemberId(r), [this, r] { OnOperandMemberChange(r); });
        OnChangeId(RightDeviceId(r), [this, r] { OnRightDeviceChange(r); });
        OnChangeId(RightVariableId(r), [this, r] { OnRightVariableChange(r); });
        OnChangeId(OperatorId(r), [this, r] { OnOperatorChange(r); });
    }
    OnCommandId(IDC_NEXT_PAGE, [this] { OnPage(true); });
    OnCommandId(IDC_PREVIOUS_PAGE, [this] { OnPage(false); });
    AttachPager();
}

void CBatchDeviceRulePage::AttachPager() {
    m_pager.Attach(this, IDC_NEXT_PAGE, IDC_PREVIOUS_PAGE, IDC_PAGE_LABEL, kRows);
}

// The list members hold positions only, which this class uses to notice a changed selection;
// StoreShared takes the names and devices from the controls.
void CBatchDeviceRulePage::DoDataExchange(CDataExchange* pDX) {
    for (int r = 0; r < kRows; ++r) {
        DDX_Check(pDX, RowCheckId(r), m_bRowValid[r]);
        DDX_CBIndex(pDX, OperandDeviceId(r), m_nOperandDevice[r]);
        DDX_CBIndex(pDX, OperandVariableId(r), m_nOperandVariable[r]);
        DDX_CBIndex(pDX, OperandMemberId(r), m_nOperandMember[r]);
        DDX_CBIndex(pDX, OperatorId(r), m_nOperator[r]);
        DDX_Check(pDX, ConstantCheckId(r), m_bConstant[r]);
        DDX_Text(pDX, ConstantId(r), m_strConstant[r]);
        DDX_CBIndex(pDX, RightDeviceId(r), m_nRightDevice[r]);
        DDX_CBIndex(pDX, RightVariableId(r), m_nRightVariable[r]);
        DDX_CBIndex(pDX, RightMemberId(r), m_nRightMember[r]);
    }
}

void CBatchDeviceRulePage::SetRule(CBatchDeviceExpr* rule) {
    // The rule is bound first because Terms() depends on it, and the pager is set before Show so
    // that the rows map to the right terms.
    m_pRule = rule;
    AttachPager();
    // One item more than there are terms leaves a blank row for adding one: five terms give six
    // items, the sixth being the blank row.
    m_pager.SetItemCount(rule ? Terms()->GetCount() + 1 : 1);
    m_pager.Refresh();
    Show();
}

BOOL CBatchDeviceRulePage::OnKillActive() {
    // Storing comes first, so the rows are kept whatever the base class answers.
    Store();
    return CPropertyPage::OnKillActive();
}

CBatchDeviceExprTerm* CBatchDeviceRulePage::StoredTerm(int r) const {
    CObList* terms = Terms();
    // With a first index of 5, row 2 is node 7, the eighth term. Past the end of the list, as on
    // the blank row, the result is null.
    POSITION pos = terms ? FindNthNode(m_pager.GetFirstIndex() + r, *terms) : nullptr;
    return pos ? static_cast<CBatchDeviceExprTerm*>(terms->GetAt(pos)) : nullptr;
}

CBatchDeviceExprTerm* CBatchDeviceRulePage::ShownTerm(int r) const {
    // The limit is the pager's last index, so a row beyond the shown range gives null even if the
    // list has a term there.
    return m_pager.GetFirstIndex() + r <= m_pager.GetLastIndex() ? StoredTerm(r) : nullptr;
}

CGLElement* CBatchDeviceRulePage::OperandDevice(int r) {
    return ResolveDevice(this, OperandDeviceId(r), m_pOwnDevice, m_pDeviceMap);
}

CGLElement* CBatchDeviceRulePage::RightDevice(int r) {
    return ResolveDevice(this, RightDeviceId(r), m_pOwnDevice, m_pDeviceMap);
}

// ---- lists of a row ------------------------------------------------------------------------------

void CBatchDeviceRulePage::FillOperators(int r) {
    const UINT id = OperatorId(r);
    const CString variable = GetSelectedText(this, OperandVariableId(r));
    const CString& type = m_strOperandType[r];
    const OperatorChoices& choices = Operators();
    // The list is emptied here because an unknown type matches no branch, and the old operators
    // would otherwise remain.
    ResetContent(id);
    // The two switch variables are matched by name before the type is looked at, so their own
    // operators win whatever type they have.
    if (variable == "PreviousSwitch" || variable == "NextSwitch") FillOperatorList(this, id, choices.switches);
    else if (type == "FLOAT" || type == "DOUBLE" || type == "INTEGER") FillOperatorList(this, id, choices.numbers);
    else if (type == "STRING") FillOperatorList(this, id, choices.texts);
    else if (type == "BOOL") FillOperatorList(this, id, choices.flags);
    // This overwrites the constant's text, so a caller with a stored constant has to set it
    // afterwards.
    SetDefaultValueText(type, this, ConstantId(r));
}

void CBatchDeviceRulePage::FillRightOperand(int r) {
    m_strRightType[r] =
        FillOperandLists(RightDevice(r), FALSE, this, RightVariableId(r), RightMemberId(r), m_strOperandType[r]);
}

void CBatchDeviceRulePage::FillRightMembers(int r) {
    m_strRightType[r] =
        FillOperandMembers(RightDevice(r), FALSE, this, RightVariableId(r), RightMemberId(r), m_strOperandType[r]);
}

void CBatchDeviceRulePage::OperandTypeChanged(int r) {
    FillOperators(r);
    // A right operand that still fits keeps its selection: with a DOUBLE on the right, changing
    // the operand from FLOAT to INTEGER leaves it alone, while changing to STRING refills it.
    if (!AreTypesCompatible(m_strOperandType[r], m_strRightType[r])) FillRightOperand(r);
    UpdateRowEnabling(r);
    // Brings the index members in line with the refilled lists. Otherwise a member still holding 3
    // after a refill selected entry 0 would make the user's later choice of entry 3 look
    // unchanged.
    UpdateData(TRUE);
}

// ---- showing and storing --------------------------------------------------------------------------

void CBatchDeviceRulePage::ShowOperatorAndRight(int r, const CBatchDeviceExprTerm& t) {
    // Each step relies on the one before. FillOperators writes a default constant, which the
    // term's text then replaces; the right device must be selected before its variables are
    // listed, and the variable before its members.
    FillOperators(r);
    SelectText(this, OperatorId(r), t.m_strOperator);
    CheckDlgButton(ConstantCheckId(r), t.m_bConstant);
    SetDlgItemText(ConstantId(r), t.m_strConstant.c_str());
    SetCurSel(RightDeviceId(r), FindDeviceEntry(this, m_pOwnDevice, RightDeviceId(r), t.m_pRightDevice));
    FillRightOperand(r);
    SelectText(this, RightVariableId(r), t.m_strRightVariable);
    FillRightMembers(r);
    SelectText(this, RightMemberId(r), t.m_strRightMember);
    // FillRightMembers set the type for the first member, so it is worked out again for the member
    // the term names.
    m_strRightType[r] = GetSelectedVariableType(RightDevice(r), FALSE, GetSelectedText(this, RightVariableId(r)),
                                                this, RightMemberId(r));
}

// The check states and the constant's text come from the bound members, the rest from the controls
// and the type strings, so UpdateData(TRUE) must have run before this.
void CBatchDeviceRulePage::StoreShared(int r, CBatchDeviceExprTerm& t) {
    t.m_bValid = m_bRowValid[r];
    t.m_pDevice = OperandDevice(r);
    t.m_strVariable = GetSelectedText(this, OperandVariableId(r));
    t.m_strMember = GetSelectedText(this, OperandMemberId(r));
    t.m_strType = m_strOperandType[r];
    t.m_strOperator = GetSelectedText(this, OperatorId(r));
    t.m_bConstant = m_bConstant[r];
    t.m_strConstant = m_strConstant[r];
    t.m_pRightDevice = RightDevice(r);
    t.m_strRightVariable = GetSelectedText(this, RightVariableId(r));
    t.m_strRightMember = GetSelectedText(this, RightMemberId(r));
}

void CBatchDeviceRulePage::ClearShared(int r) {
    CheckDlgButton(RowCheckId(r), 0);
    // The device lists keep their entries and lose only the selection. The missing selection makes
    // the devices resolve to null and tells OnRowCheck that the row still needs its defaults.
    SetCurSel(OperandDeviceId(r), -1);
    SetCurSel(RightDeviceId(r), -1);
    for (UINT id : {OperandVariableId(r), OperandMemberId(r), OperatorId(r), RightVariableId(r), RightMemberId(r)})
        ResetContent(id);
    CheckDlgButton(ConstantCheckId(r), 0);
    SetDlgItemText(ConstantId(r), "");
    // Both types are emptied so that a later compatibility check does not compare with the
    // previous term's types.
    m_strOperandType[r] = m_strRightType[r] = "";
}

// ---- handlers ------------------------------------------------------------------------------------

void CBatchDeviceRulePage::OnRowCheck(int r) {
    UpdateData(TRUE);
    if (m_bRowValid[r] && m_pRule) {
        // Checking a row may skip over blank ones: row 4 at first index 5 needs node 9, so the
        // list grows to ten terms and the pager then counts eleven items.
        EnsureTermCount(m_pager.GetFirstIndex() + r, *Terms());
        m_pager.SetItemCount(Terms()->GetCount() + 1);
        m_pager.Refresh();
        if (GetCurSel(OperandDeviceId(r)) < 0) {
            SetCurSel(OperandDeviceId(r), 0);
            // The exchange at the top has already recorded the missing selection, so the handler
            // sees entry 0 as a change and fills the rest of the operand.
            OnOperandDeviceChange(r);
        }
        if (GetCurSel(RightDeviceId(r)) < 0) {
            SetCurSel(RightDeviceId(r), 0);
            FillRightOperand(r);
        }
    }
    UpdateRowEnabling(r);
    UpdateData(TRUE);
}

void CBatchDeviceRulePage::OnOperandDeviceChange(int r) {
    if (!HasSelectionChanged(this, m_nOperandDevice[r])) return;
    // The refill also renews the operand's type, which OperandTypeChanged reads, so it has to come
    // first.
    RefillOperand(r);
    OperandTypeChanged(r);
}

void CBatchDeviceRulePage::OnOperandVariableChange(int r) {
    if (!HasSelectionChanged(this, m_nOperandVariable[r])) return;
    RefillOperandMembers(r);
    OperandTypeChanged(r);
}

void CBatchDeviceRulePage::OnOperandMemberChange(int r) {
    if (!HasSelectionChanged(this, m_nOperandMember[r])) return;
    UpdateOperandType(r);
    OperandTypeChanged(r);
}

void CBatchDeviceRulePage::OnRightDeviceChange(int r) {
    if (!HasSelectionChanged(this, m_nRightDevice[r])) return;
    FillRightOperand(r);
    // The refill moved the variable and member selections, and the index members must follow for
    // the next comparison to be right.
    UpdateData(TRUE);
}

void CBatchDeviceRulePage::OnRightVariableChange(int r) {
    if (!HasSelectionChanged(this, m_nRightVariable[r])) return;
    FillRightMembers(r);
    UpdateData(TRUE);
}

void CBatchDeviceRulePage::OnOperatorChange(int r) {
    UpdateData(TRUE);
    UpdateRowEnabling(r);
}

void CBatchDeviceRulePage::OnPage(bool next) {
    // Rows are stored while the first index still points at their terms; after the move they would
    // be written into the terms of the other page.
    Store();
    if (next ? m_pager.NextPage() : m_pager.PreviousPage()) Show();
    m_pager.Refresh();
}
