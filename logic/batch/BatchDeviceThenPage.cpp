/*
 * Edits one branch, THEN or ELSE, of the bound rule through a grid of action rows and a block of
 * outcome controls. Both constructors build the same layout, and m_bElse decides which terms and
 * outcome of the rule the page works on. Show copies the rule into the controls, and Store copies
 * the controls back. Within a row the lists depend on each other from left to right, and the type
 * kept in m_strOperandType decides which controls are enabled. The device maps must be set before
 * OnInitDialog, because the lists are filled there.
 */
#include "logic/batch/BatchDeviceThenPage.h"

#include "fw/ui/DataExchange.h"
#include "logic/batch/BatchDeviceExpr.h"
#include "logic/batch/BatchDeviceExprTerm.h"
#include "logic/batch/BatchDeviceRuleLists.h"
#include "propsheet/PageTemplate.h"
#include "text/DialogSupport.h"

namespace {

constexpr const char* kCommands[] = {"AddBox", "DeleteBox"};
constexpr const char* kPolicies[] = {"CYCLIC_STRICT", "CYCLIC_FIRST_FREE", "CYCLIC_NEXT_FREE", "LESSER_WORK_COUNT"};
// The empty first entry stands for no function, so a text operand is then used whole.
constexpr const char* kFunctions[] = {"", "MID"};

constexpr const char* kAny = "ANY";
constexpr const char* kSelectDevice = "SELECT_DEVICE";
constexpr const char* kReset = "RESET";
constexpr const char* kCommandType = "COMMAND";

// The outcome controls that the IP device hides; the colour check and swatch stay.
constexpr UINT kOutcomeControls[] = {1730, 1731, 1732, 2081, 2082, 1131, 1132, 1137, 1138, 2078, 2079, 2080, 1091};

constexpr int kRowTop = 28;
constexpr int kRowStep = 16;

} // namespace

CBatchDeviceThenPage::CBatchDeviceThenPage() : CBatchDeviceRulePage(IDD, "执行部分对话框(THEN)") { Build(); }

CBatchDeviceThenPage::CBatchDeviceThenPage(UINT captionId) : CBatchDeviceRulePage(IDD, "") {
    CString caption;
    LoadStringOrError(caption, captionId, nullptr);
    SetCaption(caption.c_str());
    // Switches Terms and Outcome to the ELSE side. Build still titles the row group THEN;
    // OnInitDialog changes that title later.
    m_bElse = 1;
    Build();
}

void CBatchDeviceThenPage::Build() {
    AddControl(IDC_ROWS_GROUP, ControlKind::GroupBox, "THEN", {2, 2, 590, kRowTop + 5 * kRowStep + 4});
    AddSharedColumnHeadings(20, 12);
    static const PageControl functionHeadings[] = {
        {0, ControlKind::Static, "字符串运算符", {431, 12, 476, 20}, 0},
        {0, ControlKind::Static, "参数1", {478, 12, 508, 20}, 0},
        {0, ControlKind::Static, "参数2", {510, 12, 540, 20}, 0},
    };
    AddPageControls(*this, functionHeadings);
    for (int r = 0; r < kRows; ++r) {
        // The list value is the bottom edge of a combo box including its opened list, which is why
        // it reaches far beyond the 12 units of the row itself.
        const int top = kRowTop + r * kRowStep, bottom = top + 12, list = top + 80;
        AddControl(RowCheckId(r), ControlKind::Check, "", {7, top, 17, bottom});
        AddSharedRowControls(r, top, 20);
        AddControl(FunctionId(r), ControlKind::Combo, "", {431, top, 476, list}, StyleDropList);
        AddControl(MidStartId(r), ControlKind::Edit, "0", {478, top, 508, bottom});
        AddControl(MidCountId(r), ControlKind::Edit, "0", {510, top, 540, bottom});
    }
    // The rows push everything below them down. With five rows the pager starts at 28 + 5 * 16 + 8
    // = 116 and the outcome block at 136. The group box above has the row count written out as 5,
    // so it must be changed along with kRows.
    const int pagerTop = kRowTop + kRows * kRowStep + 8;
    const int outcomeTop = pagerTop + 20;
    AddPagerControls(pagerTop);
    const PageControl outcome[] = {
        {IDC_NEXT_DEVICE_LABEL, ControlKind::Static, "前一个设备", {20, outcomeTop, 110, outcomeTop + 8}, 0},
        {IDC_NEXT_DEVICE_CHECK, ControlKind::Check, "", {7, outcomeTop + 10, 17, outcomeTop + 20}, 0},
        {IDC_NEXT_DEVICE, ControlKind::Combo, "", {20, outcomeTop + 10, 110, outcomeTop + 80}, StyleDropList},
        {IDC_COMMAND_LABEL, ControlKind::Static, "命令名", {120, outcomeTop, 200, outcomeTop + 8}, 0},
        {IDC_COMMAND, ControlKind::Combo, "", {120, outcomeTop + 10, 200, outcomeTop + 60}, StyleDropList},
        {IDC_POLICY_LABEL, ControlKind::Static, "指定向下一个设备投放方法", {210, outcomeTop, 330, outcomeTop + 8}, 0},
        {IDC_POLICY, ControlKind::Combo, "", {210, outcomeTop + 10, 330, outcomeTop + 70}, StyleDropList},
        {IDC_BARCODE_LABEL, ControlKind::Static, "条形码", {20, outcomeTop + 26, 70, outcomeTop + 34}, 0},
        {IDC_SET_BARCODE, ControlKind::Check, "", {7, outcomeTop + 36, 17, outcomeTop + 46}, 0},
        {IDC_BARCODE, ControlKind::Edit, "", {20, outcomeTop + 36, 200, outcomeTop + 48}, 0},
        {IDC_DESTINATION_LABEL, ControlKind::Static, "目的地", {210, outcomeTop + 26, 260, outcomeTop + 34}, 0},
        {IDC_SET_DESTINATION, ControlKind::Check, "", {210, outcomeTop + 36, 220, outcomeTop + 46}, 0},
        {IDC_DESTINATION, ControlKind::Edit, "", {222, outcomeTop + 36, 400, outcomeTop + 48}, 0},
        {IDC_SET_COLOR, ControlKind::Check, "替换颜色", {410, outcomeTop + 36, 470, outcomeTop + 46}, 0},
        {IDC_COLOR_SWATCH, ControlKind::Static, "", {475, outcomeTop + 34, 515, outcomeTop + 48}, 0},
    };
    AddPageControls(*this, outcome);
    // These checks and the next-device list decide which other outcome controls can be used, so
    // they share one handler.
    for (UINT id : {IDC_NEXT_DEVICE_CHECK, IDC_SET_BARCODE, IDC_SET_DESTINATION}) OnCommandId(id, [this] { OnOutcome(); });
    OnChangeId(IDC_NEXT_DEVICE, [this] { OnOutcome(); });
    OnCommandId(IDC_SET_COLOR, [this] { OnColorCheck(); });
    // The swatch receives the addresses of the page's colour members. Code that changes these
    // members must therefore call Refresh and Redraw afterwards, as Show does.
    m_swatch.Attach(this, IDC_COLOR_SWATCH, &m_bSetColor, &m_fRed, &m_fGreen, &m_fBlue);
    // Set during construction, so a host that wants the outcome hidden has to clear it after
    // creating the page and before OnInitDialog.
    m_bShowOutcome = 1;
    BindRowHandlers();
}

void CBatchDeviceThenPage::DoDataExchange(CDataExchange* pDX) {
    // The base exchanges its part first, then the outcome and the function columns follow. Store
    // relies on this exchange for the checks, edit texts and numbers, but reads the selected combo
    // texts from the controls directly.
    CBatchDeviceRulePage::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_NEXT_DEVICE_CHECK, m_bNextDevice);
    DDX_CBIndex(pDX, IDC_NEXT_DEVICE, m_nNextDevice);
    DDX_CBIndex(pDX, IDC_COMMAND, m_nCommand);
    DDX_CBIndex(pDX, IDC_POLICY, m_nPolicy);
    DDX_Check(pDX, IDC_SET_BARCODE, m_bSetBarcode);
    DDX_Text(pDX, IDC_BARCODE, m_strBarcode);
    DDX_Check(pDX, IDC_SET_DESTINATION, m_bSetDestination);
    DDX_Text(pDX, IDC_DESTINATION, m_strDestination);
    DDX_Check(pDX, IDC_SET_COLOR, m_bSetColor);
    for (int r = 0; r < kRows; ++r) {
        DDX_CBIndex(pDX, FunctionId(r), m_nFunction[r]);
        DDX_Text(pDX, MidStartId(r), m_nMidStart[r]);
        DDX_Text(pDX, MidCountId(r), m_nMidCount[r]);
    }
}

CObList* CBatchDeviceThenPage::Terms() const {
    // Without a bound rule there is no list. Otherwise the result points into the rule itself, so
    // changes made through it are changes to the rule.
    if (!m_pRule) return nullptr;
    return m_bElse ? &m_pRule->m_ElseTerms : &m_pRule->m_ThenTerms;
}

CBatchDeviceNextInf* CBatchDeviceThenPage::Outcome() const {
    if (!m_pRule) return nullptr;
    return m_bElse ? &m_pRule->m_ElseOutcome : &m_pRule->m_ThenOutcome;
}

const CBatchDeviceRulePage::OperatorChoices& CBatchDeviceThenPage::Operators() const {
    // Built once and shared by both pages. HEAD, TAIL, NEXT, PREV and P take no right operand, and
    // UpdateRowEnabling greys out the right side for them. A new operator without an operand has
    // to be added there too.
    static const OperatorChoices choices{{"HEAD", "TAIL", "NEXT", "PREV", "=", "+=", "-=", "/=", "*=", "%="},
                                         {"=", "+=", "-=", "/=", "*=", "%="},
                                         {"=", "+="},
                                         {"=", "P"}};
    return choices;
}

void CBatchDeviceThenPage::FillLists() {
    for (int r = 0; r < kRows; ++r) {
        FillChoiceList(this, FunctionId(r), kFunctions);
        FillDeviceList(this, TargetDeviceId(r), m_pTargetMap);
        FillDeviceList(this, RightDeviceId(r), m_pDeviceMap);
    }
    FillChoiceList(this, IDC_POLICY, kPolicies);
    FillChoiceList(this, IDC_COMMAND, kCommands);
    // The two modes go in first, as entries 0 and 1, and the device names follow from entry 2.
    // Store tests for an index above 1 and UpdateOutcomeEnabling for index 1, so this order must
    // not change.
    const char* const modes[] = {kAny, kSelectDevice};
    FillChoiceList(this, IDC_NEXT_DEVICE, modes);
    AddDeviceNames(this, IDC_NEXT_DEVICE, m_pNextMap);
}

BOOL CBatchDeviceThenPage::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    if (m_bElse) SetDlgItemText(IDC_ROWS_GROUP, "ELSE");
    m_swatch.Refresh();
    AttachPager();
    m_pager.SetItemCount(1);
    m_pager.Refresh();
    // Must come before Show, which selects entries by searching the filled lists.
    FillLists();
    // Hiding affects the display only: Show and Store still handle the outcome fields of a page
    // whose outcome is hidden.
    if (!m_bShowOutcome)
        for (UINT id : kOutcomeControls) ::HideControl(this, id);
    // Show returns at once when no rule is bound, so this exchange brings the members in line with
    // the controls in that case as well.
    UpdateData(TRUE);
    Show();
    return TRUE;
}

void CBatchDeviceThenPage::OnLButtonDown(int x, int y) {
    // The swatch gets the click first; the base page sees it only if the swatch did not take it.
    if (!m_swatch.OnClick(0, x, y)) CPropertyPage::OnLButtonDown(x, y);
}

BOOL CBatchDeviceThenPage::DrawControl(UINT id, int width, int height, ControlPicture& picture) const {
    UiRect area;
    // Only the swatch is drawn here, as one fill over the whole control. For another control, or
    // when Paint declines, the picture is left untouched.
    if (id != IDC_COLOR_SWATCH || !m_swatch.Paint(area)) return FALSE;
    picture.fills.push_back({UiRect{0, 0, width, height}, m_swatch.GetColor()});
    return TRUE;
}

// ---- showing and storing --------------------------------------------------------------------------

void CBatchDeviceThenPage::Show() {
    if (!m_pRule) return;
    const CBatchDeviceNextInf& outcome = *Outcome();
    CheckDlgButton(IDC_NEXT_DEVICE_CHECK, outcome.m_bNextDevice);
    SetCurSel(IDC_COMMAND, FindTextEntry(this, IDC_COMMAND, outcome.m_strAction, TRUE));
    SetCurSel(IDC_POLICY, FindTextEntry(this, IDC_POLICY, outcome.m_strPolicy, TRUE));
    // Both the mode and the device are passed because an outcome names its goal by one or the
    // other: Store blanks the mode when it records a device.
    SetCurSel(IDC_NEXT_DEVICE, FindSourceEntry(this, IDC_NEXT_DEVICE, outcome.m_strMode, outcome.m_pDevice));
    CheckDlgButton(IDC_SET_BARCODE, outcome.m_bSetBarcode);
    SetDlgItemText(IDC_BARCODE, outcome.m_strBarcode.c_str());
    CheckDlgButton(IDC_SET_DESTINATION, outcome.m_bSetDestination);
    SetDlgItemText(IDC_DESTINATION, outcome.m_strDestination.c_str());
    // Reads the checks and the next-device selection from the controls, so it has to run after
    // they have been set above.
    UpdateOutcomeEnabling();
    CheckDlgButton(IDC_SET_COLOR, outcome.m_bSetColor);
    // The colour members are set by hand because the swatch is refreshed before the UpdateData
    // call at the end.
    m_bSetColor = outcome.m_bSetColor;
    m_fRed = outcome.m_fRed, m_fGreen = outcome.m_fGreen, m_fBlue = outcome.m_fBlue;
    m_swatch.Refresh();
    m_swatch.Redraw();
    for (int r = 0; r < kRows; ++r) ShowRow(r);
    // UpdateRowEnabling uses the operand type and the selected operator, so it follows the filling
    // of the rows. Rows without a term pass through it too.
    for (int r = 0; r < kRows; ++r) UpdateRowEnabling(r);
    UpdateData(TRUE);
}

void CBatchDeviceThenPage::ShowRow(int r) {
    CBatchDeviceExprTerm* t = ShownTerm(r);
    // A row without a term is blanked, so nothing remains from the rule or the page of rows shown
    // before.
    if (!t) {
        ClearShared(r);
        SetCurSel(FunctionId(r), -1);
        SetDlgItemInt(MidStartId(r), 0);
        SetDlgItemInt(MidCountId(r), 0);
        return;
    }
    CheckDlgButton(RowCheckId(r), t->m_bValid);
    SetCurSel(TargetDeviceId(r), FindDeviceEntry(this, m_pOwnDevice, TargetDeviceId(r), t->m_pDevice));
    // Each list depends on the choice to its left: the device supplies the variables and the
    // variable supplies the members. Each choice must therefore be selected before the next list
    // is filled.
    ResetContent(TargetVariableId(r));
    FillParameterList(OperandDevice(r), TRUE, this, TargetVariableId(r), "");
    // RESET is a command and not a parameter of the device, so it is added by hand after the
    // parameters.
    AddItem(TargetVariableId(r), kReset);
    SelectText(this, TargetVariableId(r), t->m_strVariable);
    FillMemberList(OperandDevice(r), TRUE, GetSelectedText(this, TargetVariableId(r)), this, TargetMemberId(r), "");
    UpdateOperandType(r);
    SelectText(this, TargetMemberId(r), t->m_strMember);
    ShowOperatorAndRight(r, *t);
    SelectText(this, FunctionId(r), t->m_strFunction);
    SetDlgItemInt(MidStartId(r), t->m_nMidStart);
    SetDlgItemInt(MidCountId(r), t->m_nMidCount);
}

void CBatchDeviceThenPage::Store() {
    if (!m_pRule) return;
    UpdateData(TRUE);
    CBatchDeviceNextInf& outcome = *Outcome();
    outcome.m_bNextDevice = m_bNextDevice;
    outcome.m_strAction = GetSelectedText(this, IDC_COMMAND);
    // The selected text is first taken as a mode, and a device replaces it below. Entry 0 stores
    // the mode ANY and no device; entry 2 stores the device found under its name and an empty
    // mode. If the name is not in the map, the text stays as the mode. The index test also keeps a
    // device that happens to be named ANY from being taken for the mode, and the reverse.
    outcome.m_strMode = GetSelectedText(this, IDC_NEXT_DEVICE);
    outcome.m_pDevice = nullptr;
    void* value = nullptr;
    if (m_nNextDevice > 1 && m_pNextMap && m_pNextMap->Lookup(outcome.m_strMode.c_str(), value) && value) {
        outcome.m_pDevice = static_cast<CGLElement*>(value);
        outcome.m_strMode = "";
    }
    outcome.m_strPolicy = GetSelectedText(this, IDC_POLICY);
    outcome.m_bSetBarcode = m_bSetBarcode;
    outcome.m_strBarcode = m_strBarcode;
    outcome.m_bSetDestination = m_bSetDestination;
    outcome.m_strDestination = m_strDestination;
    outcome.m_bSetColor = m_bSetColor;
    outcome.m_fRed = m_fRed, outcome.m_fGreen = m_fGreen, outcome.m_fBlue = m_fBlue;
    for (int r = 0; r < kRows; ++r) {
        CBatchDeviceExprTerm* t = StoredTerm(r);
        // A row for which there is no term to write to is skipped.
        if (!t) continue;
        StoreShared(r, *t);
        t->m_strFunction = GetSelectedText(this, FunctionId(r));
        t->m_nMidStart = m_nMidStart[r];
        t->m_nMidCount = m_nMidCount[r];
    }
}

// ---- the target ----------------------------------------------------------------------------------

void CBatchDeviceThenPage::UpdateOperandType(int r) {
    const CString variable = GetSelectedText(this, TargetVariableId(r));
    // RESET has no parameter to take a type from, so it gets the type COMMAND directly, which
    // ExecuteAction later checks.
    m_strOperandType[r] = variable == kReset ? CString(kCommandType)
                                             : GetSelectedVariableType(OperandDevice(r), TRUE, variable, this,
                                                                       TargetMemberId(r));
}

void CBatchDeviceThenPage::RefillOperand(int r) {
    ResetContent(TargetVariableId(r));
    FillParameterList(OperandDevice(r), TRUE, this, TargetVariableId(r), "");
    AddItem(TargetVariableId(r), kReset);
    // RESET keeps the list from being empty even for a device without parameters, so the first
    // entry can serve as the default. The member list filled next needs a selected variable.
    if (GetCurSel(TargetVariableId(r)) < 0) SetCurSel(TargetVariableId(r), 0);
    RefillOperandMembers(r);
}

void CBatchDeviceThenPage::RefillOperandMembers(int r) {
    FillMemberList(OperandDevice(r), TRUE, GetSelectedText(this, TargetVariableId(r)), this, TargetMemberId(r), "");
    UpdateOperandType(r);
}

// ---- enabling ------------------------------------------------------------------------------------

void CBatchDeviceThenPage::UpdateOutcomeEnabling() {
    // The next-device check is the master switch of the block. Barcode and destination texts need
    // their own check as well, and the policy needs the SELECT_DEVICE entry. The colour check
    // stays enabled whatever the others say, as a colour can be set without passing the load on.
    const BOOL on = IsDlgButtonChecked(IDC_NEXT_DEVICE_CHECK) ? TRUE : FALSE;
    for (UINT id : {IDC_COMMAND, IDC_NEXT_DEVICE, IDC_SET_BARCODE, IDC_SET_DESTINATION}) ::EnableControl(this, id, on);
    ::EnableControl(this, IDC_POLICY, on && GetCurSel(IDC_NEXT_DEVICE) == 1);
    ::EnableControl(this, IDC_BARCODE, on && IsDlgButtonChecked(IDC_SET_BARCODE));
    ::EnableControl(this, IDC_DESTINATION, on && IsDlgButtonChecked(IDC_SET_DESTINATION));
    ::EnableControl(this, IDC_SET_COLOR, TRUE);
}

void CBatchDeviceThenPage::UpdateRowEnabling(int r) {
    BOOL used = IsDlgButtonChecked(RowCheckId(r)) ? TRUE : FALSE;
    for (UINT id : {TargetDeviceId(r), TargetVariableId(r), TargetMemberId(r)}) ::EnableControl(this, id, used);
    const CString& type = m_strOperandType[r];
    ::EnableControl(this, OperatorId(r), used && type != kCommandType);
    const CString op = GetSelectedText(this, OperatorId(r));
    // From here on the flag stands for the right side only. For a checked BOOL row with P, the
    // target and operator stay enabled, while the right lists, the constant and the MID fields are
    // greyed out.
    if (type == kCommandType || (type == "BOOL" && op == "P") || op == "HEAD" || op == "TAIL" || op == "NEXT" ||
        op == "PREV")
        used = FALSE;
    const BOOL constant = IsDlgButtonChecked(ConstantCheckId(r)) ? TRUE : FALSE;
    for (UINT id : {RightDeviceId(r), RightVariableId(r), RightMemberId(r)})
        ::EnableControl(this, id, used && !constant);
    ::EnableControl(this, ConstantCheckId(r), used);
    ::EnableControl(this, ConstantId(r), used && constant);
    // MID cuts texts, so its three fields need a STRING target as well as a right operand.
    for (UINT id : {FunctionId(r), MidStartId(r), MidCountId(r)}) ::EnableControl(this, id, used && type == "STRING");
}

// ---- handlers ------------------------------------------------------------------------------------

void CBatchDeviceThenPage::OnOutcome() {
    UpdateData(TRUE);
    UpdateOutcomeEnabling();
}

void CBatchDeviceThenPage::OnColorCheck() {
    // The exchange has to come first: it puts the new check state into m_bSetColor, which the
    // swatch refers to by address.
    UpdateData(TRUE);
    m_swatch.Refresh();
    m_swatch.Redraw();
}
