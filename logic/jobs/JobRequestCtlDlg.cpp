/*
 * Builds a page of checks and drop-down lists from a fixed table of controls and carries its
 * values between the controls and plain int members. The constructor lays the controls out,
 * OnInitDialog fills the lists and then lets the base class show the members, and DoDataExchange
 * serves both directions. The two ignore tests can also be set and read together as a bit mask,
 * which touches the members alone.
 */
#include "logic/jobs/JobRequestCtlDlg.h"

#include "fw/ui/DataExchange.h"
#include "propsheet/PageTemplate.h"

KX_IMPLEMENT_DYNCREATE(CJobRequestCtlDlg, CObject)

namespace {

using C = CJobRequestCtlDlg;
constexpr DWORD kList = 0;  // a drop-down list with an edit field
const PageControl kControls[] = {
    {0, ControlKind::GroupBox, "预约暂存", {7, 7, 300, 62}, 0},
    {C::IDC_RESERVE_TEMPORARY, ControlKind::Check, "预约暂存", {14, 19, 120, 29}, 0},
    {0, ControlKind::Static, "连接的暂存区", {14, 33, 150, 41}, 0},
    {C::IDC_STORAGE_AREA_PORT, ControlKind::Combo, "", {155, 31, 290, 43}, kList},
    {0, ControlKind::Static, "按相连的设备的大小预约", {14, 47, 150, 55}, 0},
    {C::IDC_SIZE_SOURCE_PORT, ControlKind::Combo, "", {155, 45, 290, 57}, kList},
    {0, ControlKind::GroupBox, "判断空位1", {7, 66, 300, 106}, 0},
    {C::IDC_IGNORE_IF_NEXT_HAS_GOODS, ControlKind::Check, "如下一个设备上有货物，忽略作业要求", {14, 78, 290, 88}, 0},
    {0, ControlKind::Static, "连接的设备有货品", {14, 92, 150, 100}, 0},
    {C::IDC_GOODS_TEST_PORT, ControlKind::Combo, "", {155, 90, 290, 102}, kList},
    {0, ControlKind::GroupBox, "判断空位2", {7, 110, 300, 150}, 0},
    {C::IDC_IGNORE_IF_NEXT_EMPTY, ControlKind::Check, "如下一个设备上没有物品，忽略作业要求", {14, 122, 290, 132}, 0},
    {0, ControlKind::Static, "连接的设备没有货品", {14, 136, 150, 144}, 0},
    {C::IDC_EMPTY_TEST_PORT, ControlKind::Combo, "", {155, 134, 290, 146}, kList},
    {0, ControlKind::GroupBox, "过滤器", {7, 154, 300, 180}, 0},
    {C::IDC_FILTER_BY_DESTINATION, ControlKind::Check, "根据目的地过滤", {14, 166, 200, 176}, 0},
};

}  // namespace

CJobRequestCtlDlg::CJobRequestCtlDlg() : CPropertyPage(IDD, "要求控制器") { AddPageControls(*this, kControls); }

// The list members hold zero-based positions, so 0 stands for "TargetDeviceName1" and 7 for
// "TargetDeviceName8".
void CJobRequestCtlDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Check(pDX, IDC_RESERVE_TEMPORARY, m_bReserveTemporary);
    DDX_CBIndex(pDX, IDC_STORAGE_AREA_PORT, m_nStorageAreaPort);
    DDX_CBIndex(pDX, IDC_SIZE_SOURCE_PORT, m_nSizeSourcePort);
    DDX_Check(pDX, IDC_IGNORE_IF_NEXT_HAS_GOODS, m_bIgnoreIfNextHasGoods);
    DDX_CBIndex(pDX, IDC_GOODS_TEST_PORT, m_nGoodsTestPort);
    DDX_Check(pDX, IDC_IGNORE_IF_NEXT_EMPTY, m_bIgnoreIfNextEmpty);
    DDX_CBIndex(pDX, IDC_EMPTY_TEST_PORT, m_nEmptyTestPort);
    DDX_Check(pDX, IDC_FILTER_BY_DESTINATION, m_bFilterByDestination);
}

BOOL CJobRequestCtlDlg::OnInitDialog() {
    // The lists must have their entries before the base class shows the members, since a position
    // can be selected only in a filled list. Emptying each list first keeps a repeated
    // initialisation from doubling the entries.
    for (UINT id : {IDC_STORAGE_AREA_PORT, IDC_SIZE_SOURCE_PORT, IDC_GOODS_TEST_PORT, IDC_EMPTY_TEST_PORT}) {
        ResetContent(id);
        for (int n = 1; n <= kPortCount; ++n) AddItem(id, FormatString("TargetDeviceName%d", n).c_str());
    }
    CPropertyPage::OnInitDialog();
    return TRUE;
}

// Other bits are dropped: 3 sets both members, 2 only the empty test, and 4 clears both.
void CJobRequestCtlDlg::SetIgnoreFlags(int flags) {
    m_bIgnoreIfNextHasGoods = (flags & 1) ? 1 : 0;
    m_bIgnoreIfNextEmpty = (flags & 2) ? 1 : 0;
}

// A non-zero member counts as set whatever its value, so the answer is 0 to 3.
int CJobRequestCtlDlg::GetIgnoreFlags() const {
    return (m_bIgnoreIfNextHasGoods != 0 ? 1 : 0) | (m_bIgnoreIfNextEmpty != 0 ? 2 : 0);
}
