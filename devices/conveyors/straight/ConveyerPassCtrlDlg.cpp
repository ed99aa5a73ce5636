/*
 * Builds the pass-control page from a table of controls and keeps its controls in step with the
 * page's members. Checks, edits and the radio pair travel through the data exchange. The four
 * condition lists do not: they are filled and preselected when the page opens and read back as
 * text. One click handler switches the dependent controls on and off.
 */
#include "devices/conveyors/straight/ConveyerPassCtrlDlg.h"

#include "fw/ui/DataExchange.h"
#include "fw/ui/StringTable.h"
#include "propsheet/PageTemplate.h"

KX_IMPLEMENT_DYNCREATE(CConveyerPassCtrlDlg, CObject)

namespace {

const StringTableEntry kPassControlStrings[] = {
#include "devices/conveyors/straight/PassControlStrings.inc"
};
const StringTableRegistrar kPassControlStringsRegistrar(kPassControlStrings,
                                                        sizeof(kPassControlStrings) / sizeof(kPassControlStrings[0]));

using D = CConveyerPassCtrlDlg;

// The page's template, in control order.
const PageControl kPassControls[] = {
    {D::IDC_PASS_CONTROL, ControlKind::Check, "考虑传送带通过条件", {14, 10, 160, 22}, 0},
    {0, ControlKind::GroupBox, "通过条件", {8, 28, 300, 150}, 0},
    {D::IDC_USE_BRANCH_CODE, ControlKind::Check, "分流代码的", {16, 44, 86, 56}, 0},
    {D::IDC_BRANCH_CODE, ControlKind::Edit, "", {90, 42, 150, 56}, 0},
    {0, ControlKind::Static, "标示", {154, 45, 176, 55}, 0},
    {D::IDC_BRANCH_CONDITION, ControlKind::Combo, "", {180, 42, 292, 100}, StyleDropList},
    {D::IDC_USE_DESTINATION, ControlKind::Check, "目的地", {16, 70, 86, 82}, 0},
    {D::IDC_DESTINATION, ControlKind::Edit, "", {90, 68, 176, 82}, 0},
    {D::IDC_DESTINATION_CONDITION, ControlKind::Combo, "", {180, 68, 292, 126}, StyleDropList},
    {D::IDC_USE_BARCODE, ControlKind::Check, "条形码", {16, 96, 86, 108}, 0},
    {D::IDC_BARCODE, ControlKind::Edit, "", {90, 94, 176, 108}, 0},
    {D::IDC_BARCODE_CONDITION, ControlKind::Combo, "", {180, 94, 292, 152}, StyleDropList},
    {D::IDC_USE_SORT_CODE, ControlKind::Check, "分类代码", {16, 122, 86, 134}, 0},
    {D::IDC_SORT_CODE, ControlKind::Edit, "", {90, 120, 176, 134}, 0},
    {D::IDC_SORT_CODE_CONDITION, ControlKind::Combo, "", {180, 120, 292, 178}, StyleDropList},
    {0, ControlKind::GroupBox, "停止时间的追加处理", {8, 158, 150, 190}, 0},
    {D::IDC_POWER_OFF, ControlKind::Check, "PowerOff ", {16, 172, 140, 184}, 0},
    {0, ControlKind::GroupBox, "通过条件的执行", {158, 158, 300, 190}, 0},
    {D::IDC_OR, ControlKind::Radio, "OR 执行", {166, 172, 226, 184}, StyleGroup},
    {D::IDC_AND, ControlKind::Radio, "AND 执行", {232, 172, 292, 184}, 0},
};

// The condition lists with the texts they offer and the kind checks, edits they belong to.
const UINT kConditionLists[] = {D::IDC_BRANCH_CONDITION, D::IDC_DESTINATION_CONDITION, D::IDC_BARCODE_CONDITION,
                                D::IDC_SORT_CODE_CONDITION};
// The pass-control check itself is left out: once disabled, it could not be used to turn the
// conditions on again.
const UINT kConditionControls[] = {D::IDC_USE_BRANCH_CODE, D::IDC_USE_DESTINATION, D::IDC_USE_BARCODE,
                                   D::IDC_USE_SORT_CODE,   D::IDC_POWER_OFF,       D::IDC_BRANCH_CODE,
                                   D::IDC_DESTINATION,     D::IDC_BARCODE,         D::IDC_SORT_CODE};

// The two texts of a condition list, by its index.
UINT ConditionString(UINT comboId, int index) {
    // The branch code is tested as a flag, so its list offers the flag 0 and flag 1 texts; the
    // other three lists share the match and no-match texts. Any index but 0 gives the second text.
    if (comboId == D::IDC_BRANCH_CONDITION) return index == 0 ? D::kStringFlagZero : D::kStringFlagOne;
    return index == 0 ? D::kStringMatch : D::kStringNoMatch;
}

} // namespace

// The click handler captures this page, so the page must stay at its address while its controls
// can still send commands.
CConveyerPassCtrlDlg::CConveyerPassCtrlDlg() : CPropertyPage(IDD, "通过控制") {
    AddPageControls(*this, kPassControls);
    OnCommandId(IDC_PASS_CONTROL, [this] { OnPassControlClicked(); });
}

void CConveyerPassCtrlDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Check(pDX, IDC_PASS_CONTROL, m_bPassControl);
    DDX_Check(pDX, IDC_USE_BRANCH_CODE, m_bUseBranchCode);
    DDX_Check(pDX, IDC_USE_DESTINATION, m_bUseDestination);
    DDX_Check(pDX, IDC_USE_BARCODE, m_bUseBarcode);
    DDX_Check(pDX, IDC_USE_SORT_CODE, m_bUseSortCode);
    DDX_Text(pDX, IDC_BRANCH_CODE, m_strBranchCode);
    DDX_Text(pDX, IDC_DESTINATION, m_strDestinationPattern);
    DDX_Text(pDX, IDC_BARCODE, m_strBarcodePattern);
    DDX_Text(pDX, IDC_SORT_CODE, m_strSortCodePattern);
    DDX_Check(pDX, IDC_POWER_OFF, m_bPowerOff);
    // The radio group is exchanged through its first button: 0 stands for OR and 1 for AND, which
    // ties the enum values to the order of the two buttons in the template.
    DDX_Radio(pDX, IDC_OR, m_nCombine);
}

BOOL CConveyerPassCtrlDlg::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    // Runs parallel to kConditionLists: the stored index at place i belongs to the list at place
    // i, so both must keep the order branch code, destination, barcode, sort code.
    const int stored[] = {m_nBranchCondition, m_nDestinationCondition, m_nBarcodeCondition, m_nSortCodeCondition};
    for (int i = 0; i < 4; ++i) {
        const UINT list = kConditionLists[i];
        // Emptied before filling, so that a page opened again does not offer its two texts twice.
        ResetContent(list);
        AddItem(list, LoadUiString(ConditionString(list, 0)));
        AddItem(list, LoadUiString(ConditionString(list, 1)));
        // Only a stored 1 selects the second text; any other value, such as -1 or 2, falls back to
        // the first, so the list always gets a valid selection.
        SetCurSel(list, stored[i] == 1 ? 1 : 0);
    }
    // Comes after the base class has set up the page, so the controls open in the state that
    // matches the stored check.
    EnableConditionControls(m_bPassControl != 0);
    return TRUE;
}

void CConveyerPassCtrlDlg::EnableConditionControls(bool enable) {
    for (UINT id : kConditionLists) EnableControl(id, enable);
    for (UINT id : kConditionControls) EnableControl(id, enable);
}

void CConveyerPassCtrlDlg::OnPassControlClicked() {
    // The member is flipped here instead of being read from the control, so it has to agree with
    // the check box before the click.
    m_bPassControl = !m_bPassControl;
    EnableConditionControls(m_bPassControl != 0);
}

CString CConveyerPassCtrlDlg::GetConditionText(UINT comboId, int storedIndex) const {
    const int selected = GetCurSel(comboId);
    // The text comes from the list itself, so the caller compares texts and not indexes. Without a
    // selection the stored index is turned into the same text that OnInitDialog would have
    // preselected.
    if (selected >= 0) return GetItemText(comboId, selected);
    return LoadUiString(ConditionString(comboId, storedIndex == 1 ? 1 : 0));
}
