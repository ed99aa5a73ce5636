/*
 * Builds a property page from a control table and turns its checks and radio buttons into small
 * numbers and back. The setters fill plain members, and DoDataExchange carries the four checks
 * between those members and the controls. The radio group is left out of that exchange:
 * OnInitDialog presses a button from m_nLastMarkMode, and GetLastMarkMode asks the buttons
 * themselves.
 */
#include "devices/stations/DepalLogicDlg.h"

#include "fw/ui/DataExchange.h"
#include "propsheet/PageTemplate.h"

KX_IMPLEMENT_DYNCREATE(CDepalLogicDlg, CObject)

namespace {

using D = CDepalLogicDlg;

// StyleGroup stands on the first radio button only, so the three form one group in which a single
// choice holds.
const PageControl kLogicControls[] = {
    {0, ControlKind::GroupBox, "设定卸货数", {8, 6, 300, 40}, 0},
    {D::IDC_COUNT_FROM_PALLET, ControlKind::Check, "服从在托盘上所设定的值(无视在要素/控制的设定）", {16, 20, 292, 32}, 0},
    {0, ControlKind::GroupBox, "被卸载的货品继承下列托盘信息", {8, 46, 300, 80}, 0},
    {D::IDC_INHERIT_BARCODE, ControlKind::Check, "条形码", {16, 60, 96, 72}, 0},
    {D::IDC_INHERIT_DESTINATION, ControlKind::Check, "目的地", {104, 60, 184, 72}, 0},
    {D::IDC_INHERIT_SORT_CODE, ControlKind::Check, "分类条形码", {192, 60, 292, 72}, 0},
    {0, ControlKind::GroupBox, "卸载货品后进行下列作业", {8, 86, 300, 160}, 0},
    {D::IDC_MARK_NONE, ControlKind::Radio, "什么都不做", {16, 100, 292, 112}, StyleGroup},
    {D::IDC_MARK_ALWAYS, ControlKind::Radio, "卸载结束时候在最后的货品上做最后标记", {16, 118, 292, 130}, 0},
    {D::IDC_MARK_PALLET_END, ControlKind::Radio,
     "只有在最后的货物到达作为卸载对象的托盘上时，才在最后卸载的货物上附加最后的标记", {16, 136, 292, 156}, 0},
};

}  // namespace

CDepalLogicDlg::CDepalLogicDlg() : CPropertyPage(IDD, "高级控制") {
    AddPageControls(*this, kLogicControls);
}

void CDepalLogicDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Check(pDX, IDC_INHERIT_DESTINATION, m_bInheritDestination);
    DDX_Check(pDX, IDC_INHERIT_SORT_CODE, m_bInheritSortCode);
    DDX_Check(pDX, IDC_INHERIT_BARCODE, m_bInheritBarcode);
    DDX_Check(pDX, IDC_COUNT_FROM_PALLET, m_bCountFromPallet);
}

BOOL CDepalLogicDlg::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    const UINT checked = m_nLastMarkMode == 1 ? IDC_MARK_ALWAYS : m_nLastMarkMode == 2 ? IDC_MARK_PALLET_END : IDC_MARK_NONE;
    // The call covers an id range, so the three IDC_MARK ids have to stay consecutive.
    CheckRadioButton(IDC_MARK_NONE, IDC_MARK_PALLET_END, checked);
    m_bShown = true;
    return TRUE;
}

// Bits only add checks: 5 sets barcode and sort code, and an inherited destination set earlier
// stays set.
void CDepalLogicDlg::SetInheritFlags(int bits) {
    if (bits & 1) m_bInheritBarcode = 1;
    if (bits & 2) m_bInheritDestination = 1;
    if (bits & 4) m_bInheritSortCode = 1;
}

void CDepalLogicDlg::SetLastMarkMode(int mode) { m_nLastMarkMode = mode >= 0 && mode <= 2 ? mode : 0; }

void CDepalLogicDlg::SetCountFromPallet(int flag) {
    if (flag == 1) m_bCountFromPallet = 1;
}

int CDepalLogicDlg::GetInheritFlags() const {
    return (m_bInheritBarcode ? 1 : 0) | (m_bInheritDestination ? 2 : 0) | (m_bInheritSortCode ? 4 : 0);
}

int CDepalLogicDlg::GetLastMarkMode() const {
    // The radio buttons exist only once the page has been shown.
    if (!m_bShown) return m_nLastMarkMode;
    // A choice made on the page is not written to m_nLastMarkMode; it is found only here.
    if (IsDlgButtonChecked(IDC_MARK_NONE)) return 0;
    if (IsDlgButtonChecked(IDC_MARK_ALWAYS)) return 1;
    if (IsDlgButtonChecked(IDC_MARK_PALLET_END)) return 2;
    return 0;
}
