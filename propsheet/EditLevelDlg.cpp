#include "propsheet/EditLevelDlg.h"

#include <algorithm>

#include "fw/ui/DataExchange.h"
#include "fw/ui/StringTable.h"

KX_IMPLEMENT_DYNCREATE(CEditLevelDlg, CObject)

namespace {

const StringTableEntry kLevelPageStrings[] = {
    {CEditLevelDlg::IDS_LEVEL_HEIGHT, nullptr, "第 %d层的间口高度"},
    {CEditLevelDlg::IDS_UNDEFINED_LEVEL, nullptr, "未定义"},
    {CEditLevelDlg::IDS_FIRST_LEVEL_HEIGHT, nullptr, "一层高度"},
};
const StringTableRegistrar kRegisterLevelPageStrings(kLevelPageStrings,
                                                     sizeof(kLevelPageStrings) / sizeof(kLevelPageStrings[0]));

}  // namespace

const CEditLevelDlg::RowIds CEditLevelDlg::kRowIds[kRowCount] = {
    {1805, 1811, 1305}, {1806, 1812, 1306}, {1807, 1813, 1307}, {1808, 1814, 1308}, {1809, 1815, 1309},
    {1810, 1816, 1310}, {1818, 1819, 1311}, {1820, 1821, 1312}, {1822, 1823, 1313}, {1824, 1825, 1314},
};

CEditLevelDlg::CEditLevelDlg() : CPropertyPage(IDD, "改变各层的高度") {
    for (int r = 0; r < kRowCount; ++r) {
        const RowIds& ids = kRowIds[r];
        int y = 14 + 16 * r;
        AddControl(ids.label, ControlKind::Static, "", {10, y + 2, 110, y + 10});
        AddControl(ids.value, ControlKind::Edit, "", {115, y, 165, y + 12});
        AddControl(ids.unit, ControlKind::Static, "m", {170, y + 2, 185, y + 10});
    }
    int y = 14 + 16 * kRowCount + 4;
    AddControl(IDC_PREVIOUS_PAGE, ControlKind::Button, "<<", {10, y, 40, y + 14});
    AddControl(IDC_PAGE_LABEL, ControlKind::Static, "", {48, y + 3, 88, y + 11});
    AddControl(IDC_NEXT_PAGE, ControlKind::Button, ">>", {96, y, 126, y + 14});
    AddControl(IDC_EDIT_HEIGHTS, ControlKind::Check, "编辑高度", {140, y + 2, 200, y + 12});
    OnCommandId(IDC_NEXT_PAGE, [this] { OnNextPage(); });
    OnCommandId(IDC_PREVIOUS_PAGE, [this] { OnPreviousPage(); });
    OnCommandId(IDC_EDIT_HEIGHTS, [this] { OnEditHeights(); });
    m_pager.Attach(this, IDC_NEXT_PAGE, IDC_PREVIOUS_PAGE, IDC_PAGE_LABEL, kRowCount);
    FillRows();
}

void CEditLevelDlg::SetLevelHeights(const std::vector<float>& positions, float spacing) {
    m_arrHeights.clear();
    m_arrHeights.resize(positions.size());
    for (size_t i = 0; i < positions.size(); ++i)
        m_arrHeights[i] = i == 0 ? positions[0] : positions[i] - positions[i - 1] - spacing;
    m_pager.Attach(this, IDC_NEXT_PAGE, IDC_PREVIOUS_PAGE, IDC_PAGE_LABEL, kRowCount);
    m_pager.SetItemCount(int(m_arrHeights.size()));
    FillRows();
}

void CEditLevelDlg::FillRows() {
    int first = m_pager.GetFirstIndex();
    // The pager counts at least one item; rows are given only to levels that exist.
    int last = std::min(m_pager.GetLastIndex(), int(m_arrHeights.size()) - 1);
    for (int r = 0; r < kRowCount; ++r) {
        int i = first + r;
        Row& row = m_rows[r];
        if (i <= last) {
            row.enabled = m_bEditHeights;
            row.value = m_arrHeights[size_t(i)];
            row.label = i == 0 ? LoadUiString(IDS_FIRST_LEVEL_HEIGHT)
                               : FormatString(LoadUiString(IDS_LEVEL_HEIGHT).c_str(), i);
        } else {
            row.enabled = 0;
            row.value = 0.0f;
            row.label = LoadUiString(IDS_UNDEFINED_LEVEL);
        }
    }
}

void CEditLevelDlg::ReadRows() {
    int first = m_pager.GetFirstIndex();
    int last = std::min(m_pager.GetLastIndex(), int(m_arrHeights.size()) - 1);
    for (int i = first; i <= last; ++i)
        if (m_rows[i - first].enabled == 1) m_arrHeights[size_t(i)] = m_rows[i - first].value;
}

void CEditLevelDlg::EnableRows() {
    for (int r = 0; r < kRowCount; ++r) {
        bool enable = m_rows[r].enabled != 0;
        EnableControl(kRowIds[r].label, enable);
        EnableControl(kRowIds[r].value, enable);
        EnableControl(kRowIds[r].unit, enable);
    }
}

void CEditLevelDlg::TurnPage(bool next) {
    if (!UpdateData(TRUE)) return;
    ReadRows();
    if (!(next ? m_pager.NextPage() : m_pager.PreviousPage())) return;
    FillRows();
    EnableRows();
    UpdateData(FALSE);
}

void CEditLevelDlg::OnNextPage() { TurnPage(true); }
void CEditLevelDlg::OnPreviousPage() { TurnPage(false); }

void CEditLevelDlg::OnEditHeights() {
    m_bEditHeights = !m_bEditHeights;
    FillRows();
    EnableRows();
    UpdateData(FALSE);
}

BOOL CEditLevelDlg::OnInitDialog() {
    // The owner may set the editing flag after the heights: the rows follow it.
    FillRows();
    CPropertyPage::OnInitDialog();
    EnableRows();
    m_pager.SetItemCount(int(m_arrHeights.size()));
    return TRUE;
}

BOOL CEditLevelDlg::OnKillActive() {
    if (!UpdateData(TRUE)) return FALSE;
    ReadRows();
    return CPropertyPage::OnKillActive();
}

void CEditLevelDlg::DoDataExchange(CDataExchange* pDX) {
    CPropertyPage::DoDataExchange(pDX);
    for (int r = 0; r < kRowCount; ++r) {
        DDX_Text(pDX, kRowIds[r].label, m_rows[r].label);
        DDX_Text(pDX, kRowIds[r].value, m_rows[r].value);
        DDV_MinMaxFloat(pDX, m_rows[r].value, kMinHeight, kMaxHeight);
        DDX_Text(pDX, kRowIds[r].unit, m_rows[r].unit);
    }
    DDX_Check(pDX, IDC_EDIT_HEIGHTS, m_bEditHeights);
}
