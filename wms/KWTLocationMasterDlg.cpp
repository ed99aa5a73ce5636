/*
 * Runs a property page that holds an area kind and five usage flags. The flags live both in the
 * members and in the check boxes: SetFlags writes both, OnCommand toggles both, and GetFlags reads
 * the members alone. The kind is read back from the combo box by GetLocationKind, while m_nKind is
 * the value FillKinds selects, so the two can differ once the user has picked another kind.
 */
#include "wms/KWTLocationMasterDlg.h"

#include "fw/ui/DataExchange.h"

KX_IMPLEMENT_DYNCREATE(CKWTLocationMasterDlg, CObject)

const char* const CKWTLocationMasterDlg::kKindTexts[kKindCount] = {
    "在来(00)", "自動倉庫,ケース自動倉庫,回転棚(01)", "仕分け場所(02)", "一時仮置き(03)"};

namespace {

using D = CKWTLocationMasterDlg;

// Position i must belong to bit i of the flags word and to slot i of the array in OnCommand;
// SetFlags and OnCommand rely on this order.
const UINT kFlagIds[] = {D::IDC_PICKING, D::IDC_REPLENISH, D::IDC_SORTING, D::IDC_TEMP_STORE, D::IDC_RECEIVING};

}  // namespace

CKWTLocationMasterDlg::CKWTLocationMasterDlg() : CPropertyPage(IDD, "按位置类型") {
    AddControl(0, ControlKind::GroupBox, "注意", {7, 7, 214, 60});
    AddControl(0, ControlKind::Static,
               "本页的参数属于KWT位置属性，更改驱动程序标识时不输出。", {14, 20, 207, 54});
    AddControl(0, ControlKind::Static, "按位置类型", {14, 72, 70, 84});
    AddControl(IDC_KIND, ControlKind::Combo, "", {74, 70, 214, 140});
    AddControl(IDC_PICKING, ControlKind::Check, "作为拣选位置使用", {14, 96, 207, 108});
    AddControl(IDC_REPLENISH, ControlKind::Check, "作为补货场地位置使用", {14, 116, 207, 128});
    AddControl(IDC_SORTING, ControlKind::Check, "作为分类位置使用", {14, 136, 207, 148});
    AddControl(IDC_TEMP_STORE, ControlKind::Check, "作为暂存区使用", {14, 156, 207, 168});
    AddControl(IDC_RECEIVING, ControlKind::Check, "作为入库对象位置", {14, 176, 207, 188});
    m_comboKind.Attach(this, IDC_KIND);
    // The box holds its kinds before the page first opens, so a page a stock reads unopened
    // reports the kind it was given.
    FillKinds();
    // The member defaults give 1 | 16 = 17, which ticks picking and receiving.
    SetFlags(GetFlags());
}

void CKWTLocationMasterDlg::FillKinds() {
    // Both the constructor and OnInitDialog come through here, so without emptying the box the
    // kinds would be listed twice.
    ResetContent(IDC_KIND);
    for (const char* text : kKindTexts) AddItem(IDC_KIND, text);
    SetCurSel(IDC_KIND, m_nKind);
}

void CKWTLocationMasterDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Check(pDX, IDC_PICKING, m_bPicking);
    DDX_Check(pDX, IDC_REPLENISH, m_bReplenish);
    DDX_Check(pDX, IDC_SORTING, m_bSorting);
    DDX_Check(pDX, IDC_TEMP_STORE, m_bTempStore);
    DDX_Check(pDX, IDC_RECEIVING, m_bReceiving);
}

BOOL CKWTLocationMasterDlg::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    FillKinds();
    return TRUE;
}

BOOL CKWTLocationMasterDlg::OnCommand(UINT id) {
    int* flags[] = {&m_bPicking, &m_bReplenish, &m_bSorting, &m_bTempStore, &m_bReceiving};
    for (int i = 0; i < 5; ++i)
        if (id == kFlagIds[i]) {
            *flags[i] = !*flags[i];
            // The box is set from the member just toggled, so both agree without waiting for a
            // data exchange.
            CheckDlgButton(id, *flags[i]);
            return TRUE;
        }
    return CPropertyPage::OnCommand(id);
}

int CKWTLocationMasterDlg::GetLocationKind(int& kind) const {
    kind = m_comboKind.GetCurSel();
    return GetFlags();
}

void CKWTLocationMasterDlg::SetKind(int kind) {
    m_nKind = kind;
    // A kind outside 0 to 3 shows no selection, though m_nKind keeps the number as given.
    SetCurSel(IDC_KIND, kind >= 0 && kind < kKindCount ? kind : -1);
}

int CKWTLocationMasterDlg::GetFlags() const {
    return (m_bPicking ? kPicking : 0) | (m_bReplenish ? kReplenish : 0) | (m_bSorting ? kSorting : 0) |
           (m_bTempStore ? kTempStore : 0) | (m_bReceiving ? kReceiving : 0);
}

void CKWTLocationMasterDlg::SetFlags(int flags) {
    m_bPicking = (flags & kPicking) != 0;
    m_bReplenish = (flags & kReplenish) != 0;
    m_bSorting = (flags & kSorting) != 0;
    m_bTempStore = (flags & kTempStore) != 0;
    m_bReceiving = (flags & kReceiving) != 0;
    // For flags 10 = 2 + 8, the shifted bit is 1 at i = 1 and i = 3, so replenishment and
    // temporary storage are ticked.
    for (int i = 0; i < 5; ++i) CheckDlgButton(kFlagIds[i], (flags >> i) & 1);
}
