/*
 * Lays out three equal branch blocks above three radio groups and exchanges their contents with
 * the page's members. Branch controls are found through id tables indexed from 1, the radio groups
 * through their first button. Which controls are usable comes from a separate flag array, applied
 * when the dialog is initialised and again each time the page becomes active.
 */
#include "propsheet/GeneralDialogPage9.h"

#include "fw/ui/DataExchange.h"
#include "propsheet/PageTemplate.h"

KX_IMPLEMENT_DYNCREATE(CGeneralDialogPage9, CObject)

const UINT CGeneralDialogPage9::kBarcodeIds[4] = {0, 1810, 1230, 1235};
const UINT CGeneralDialogPage9::kBarcodeRegexIds[4] = {0, 1811, 1229, 1234};
const UINT CGeneralDialogPage9::kDestinationIds[4] = {0, 1227, 1232, 1237};
const UINT CGeneralDialogPage9::kDestinationRegexIds[4] = {0, 1226, 1231, 1236};
const UINT CGeneralDialogPage9::kStationIds[4] = {0, 1228, 1233, 1238};

// Each branch takes eight entries in the same order: group, barcode group, destination group,
// barcode edit, destination edit, station, barcode check, destination check. Branch k starts at 1
// + 8 * (k - 1), so flag 9 is the frame of branch 2. The rules follow from 25, 30 and 35, each
// with its frame first. Reordering the table changes what the callers' flags mean.
const UINT CGeneralDialogPage9::kEnabledControlIds[kControlCount + 1] = {
    0,
    1805, 1808, 1809, 1810, 1227, 1228, 1811, 1226,        // branch 1
    1806, 1265, 1266, 1230, 1232, 1233, 1229, 1231,        // branch 2
    1807, 1268, 1269, 1235, 1237, 1238, 1234, 1236,        // branch 3
    1813, 1814, 1815, 1816, 1253,                          // priority, screen order
    1271, 1254, 1256, 1255, 1257,                          // end evaluation, screen order
    1272, 1258, 1260, 1259, 1273,                          // avoid wait, screen order
};

namespace {

// Branch k's block: its group, the barcode and destination groups with their boxes and edits,
// the station number.
struct BranchIds {
    UINT group, barcodeGroup, destinationGroup;
    const char* caption;
};
// Entry 0 is a filler so that the branch number is the index.
const BranchIds kBranches[4] = {{0, 0, 0, ""},
                                {1805, 1808, 1809, "分流 1"},
                                {1806, 1265, 1266, "分流2"},
                                {1807, 1268, 1269, "分流3"}};

// The radio groups in tab order; the rectangles put them on screen as none, 1, 2, 3.
const PageControl kRuleControls[] = {
    {1813, ControlKind::GroupBox, "分流优先度", {7, 132, 157, 186}, 0},
    {1814, ControlKind::Radio, "无优先度", {14, 144, 80, 154}, StyleGroup},
    {1816, ControlKind::Radio, "合流2", {14, 168, 80, 178}, 0},
    {1815, ControlKind::Radio, "合流1", {14, 156, 80, 166}, 0},
    {1253, ControlKind::Radio, "合流3", {84, 144, 150, 154}, 0},
    {1271, ControlKind::GroupBox, "分流结束的评价", {162, 132, 312, 186}, 0},
    {1254, ControlKind::Radio, "无评价", {169, 144, 235, 154}, StyleGroup},
    {1255, ControlKind::Radio, "分流2", {169, 168, 235, 178}, 0},
    {1256, ControlKind::Radio, "分流1", {169, 156, 235, 166}, 0},
    {1257, ControlKind::Radio, "分流3", {239, 144, 305, 154}, 0},
    {1272, ControlKind::GroupBox, "回避等待状态", {317, 132, 467, 186}, 0},
    {1258, ControlKind::Radio, "无回避", {324, 144, 390, 154}, StyleGroup},
    {1259, ControlKind::Radio, "分流2", {324, 168, 390, 178}, 0},
    {1260, ControlKind::Radio, "分流1", {324, 156, 390, 166}, 0},
    {1273, ControlKind::Radio, "分流3", {394, 144, 460, 154}, 0},
};

}  // namespace

CGeneralDialogPage9::CGeneralDialogPage9() : CPropertyPage(IDD, "Section 控制") {
    for (int k = 1; k <= 3; ++k) {
        const BranchIds& b = kBranches[k];
        // Gives left edges 7, 162 and 317, the same as those of the three rule groups below, so
        // the columns line up.
        int x = 7 + 155 * (k - 1);
        AddControl(b.group, ControlKind::GroupBox, b.caption, {x, 7, x + 150, 127});
        AddControl(b.barcodeGroup, ControlKind::GroupBox, "分流条形码", {x + 5, 19, x + 145, 51});
        AddControl(kBarcodeRegexIds[k], ControlKind::Check, "正规表达式", {x + 10, 33, x + 60, 43});
        AddControl(kBarcodeIds[k], ControlKind::Edit, "", {x + 62, 31, x + 140, 44});
        AddControl(b.destinationGroup, ControlKind::GroupBox, "目的地", {x + 5, 55, x + 145, 87});
        AddControl(kDestinationRegexIds[k], ControlKind::Check, "正规表达式", {x + 10, 69, x + 60, 79});
        AddControl(kDestinationIds[k], ControlKind::Edit, "", {x + 62, 67, x + 140, 80});
        // With id 0 this label is not in kEnabledControlIds, so EnableControls does not grey it
        // along with its edit.
        AddControl(0, ControlKind::Static, "站点No", {x + 10, 98, x + 60, 106});
        AddControl(kStationIds[k], ControlKind::Edit, "", {x + 62, 95, x + 100, 108});
    }
    AddPageControls(*this, kRuleControls);
}

void CGeneralDialogPage9::DoDataExchange(CDataExchange* pDX) {
    for (int k = 1; k <= 3; ++k) {
        DDX_Text(pDX, kBarcodeIds[k], m_strBranchBarcode[k]);
        DDX_Text(pDX, kDestinationIds[k], m_strBranchDestination[k]);
        DDX_Text(pDX, kStationIds[k], m_nBranchStation[k]);
        DDX_Check(pDX, kBarcodeRegexIds[k], m_bBarcodeRegex[k]);
        DDX_Check(pDX, kDestinationRegexIds[k], m_bDestinationRegex[k]);
    }
    // The stored number follows the order in kRuleControls: m_nPriority == 1 selects 1816,
    // captioned 合流2, although the enable flag of that button is number 28, after the 27 of 1815.
    DDX_Radio(pDX, IDC_PRIORITY, m_nPriority);
    DDX_Radio(pDX, IDC_END_EVALUATION, m_nEndEvaluation);
    DDX_Radio(pDX, IDC_AVOID_WAIT, m_nAvoidWait);
}

void CGeneralDialogPage9::EnableControls() {
    // The flags start at 0, so a control that nobody has switched on is greyed.
    for (int i = 1; i <= kControlCount; ++i) EnableControl(kEnabledControlIds[i], m_bControlEnabled[i] != 0);
}

BOOL CGeneralDialogPage9::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    EnableControls();
    return TRUE;
}

BOOL CGeneralDialogPage9::OnSetActive() {
    // The typed values are fetched before the enabled states change, so the members are current
    // from here on.
    UpdateData(TRUE);
    EnableControls();
    return CPropertyPage::OnSetActive();
}
