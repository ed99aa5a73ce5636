/*
 * Edits five parallel arrays of rule variables, one screenful of rows at a time. ShowRows copies
 * the pager's current range from the arrays into row members and on to the controls; StoreRows
 * goes the other way. The arrays hold the real values and the row members only those on view, so
 * StoreRows has to run before the range changes or the page is left.
 */
#include "logic/batch/BatchDeviceParameterDlg.h"

#include "fw/ui/DataExchange.h"

// The first id, 1605, stands apart from the others, so these labels need a table where the other
// columns add the row to a base id.
const UINT CBatchDeviceParameterDlg::kFloatLabelIds[kRowCount] = {1605, 1614, 1615, 1616, 1617, 1618, 1619, 1620};

CBatchDeviceParameterDlg::CBatchDeviceParameterDlg() : CPropertyPage(IDD, "参数对话框 ") {
    // The arrays start at equal length because one index addresses the same position in all of
    // them.
    m_Float.SetSize(kItemCount);
    m_Flag.SetSize(kItemCount);
    m_CountUpEnabled.SetSize(kItemCount);
    m_Counter.SetSize(kItemCount);
    m_Str.SetSize(kItemCount);
    AddControl(0, ControlKind::GroupBox, "Float变量");
    for (int r = 0; r < kRowCount; ++r) {
        AddControl(kFloatLabelIds[r], ControlKind::Static, "");
        AddControl(IDC_FLOAT + UINT(r), ControlKind::Edit);
    }
    AddControl(0, ControlKind::GroupBox, "Flag变量");
    for (int r = 0; r < kRowCount; ++r) {
        AddControl(IDC_FLAG_LABEL + UINT(r), ControlKind::Static, "");
        AddControl(IDC_FLAG + UINT(r), ControlKind::Combo, "", {}, StyleDropList);
    }
    AddControl(0, ControlKind::GroupBox, "TimerCounter变量");
    for (int r = 0; r < kRowCount; ++r) {
        AddControl(IDC_COUNTER_LABEL + UINT(r), ControlKind::Static, "");
        AddControl(IDC_COUNT_UP + UINT(r), ControlKind::Check, "");
        AddControl(IDC_COUNTER + UINT(r), ControlKind::Edit);
    }
    AddControl(0, ControlKind::GroupBox, "String变量");
    for (int r = 0; r < kRowCount; ++r) {
        AddControl(IDC_STRING_LABEL + UINT(r), ControlKind::Static, "");
        AddControl(IDC_STRING + UINT(r), ControlKind::Edit);
    }
    AddControl(IDC_PREVIOUS, ControlKind::Button, "<<");
    AddControl(IDC_PAGE_LABEL, ControlKind::Static, "1/1");
    AddControl(IDC_NEXT, ControlKind::Button, ">>");
    OnCommandId(IDC_NEXT, [this] { OnNextPage(); });
    OnCommandId(IDC_PREVIOUS, [this] { OnPreviousPage(); });
}

BOOL CBatchDeviceParameterDlg::OnInitDialog() {
    m_pager.Attach(this, IDC_NEXT, IDC_PREVIOUS, IDC_PAGE_LABEL, kRowCount);
    // The float array sets the number of pages for all the columns.
    m_pager.SetItemCount(m_Float.GetSize());
    for (int r = 0; r < kRowCount; ++r) {
        ResetContent(IDC_FLAG + UINT(r));
        // FALSE is added first so that the selected index, 0 or 1, is the flag's value.
        AddItem(IDC_FLAG + UINT(r), "FALSE");
        AddItem(IDC_FLAG + UINT(r), "TRUE");
    }
    ShowRows();
    return TRUE;
}

void CBatchDeviceParameterDlg::DoDataExchange(CDataExchange* pDX) {
    CPropertyPage::DoDataExchange(pDX);
    for (int r = 0; r < kRowCount; ++r) {
        DDX_Text(pDX, IDC_FLOAT + UINT(r), m_fRowFloat[r]);
        DDX_CBIndex(pDX, IDC_FLAG + UINT(r), m_nRowFlag[r]);
        DDX_Check(pDX, IDC_COUNT_UP + UINT(r), m_bRowCountUp[r]);
        DDX_Text(pDX, IDC_COUNTER + UINT(r), m_nRowCounter[r]);
        DDX_Text(pDX, IDC_STRING + UINT(r), m_strRowString[r]);
    }
}

// Values that cannot be read keep the user on this page.
BOOL CBatchDeviceParameterDlg::OnKillActive() {
    if (!StoreRows()) return FALSE;
    return CPropertyPage::OnKillActive();
}

void CBatchDeviceParameterDlg::ShowRows() {
    const int first = m_pager.GetFirstIndex(), last = m_pager.GetLastIndex();
    for (int r = 0; r < kRowCount; ++r) {
        // Labels count from one: if the range starts at 8, row 0 shows element 8 under the name
        // Float9.
        const int n = first + r;
        // On a last page that is only partly filled, the rows past the end get empty labels and
        // zero or empty values, so nothing remains from the page before.
        const bool shown = n <= last && n < m_Float.GetSize();
        const CString number = shown ? FormatString("%d", n + 1) : CString();
        SetDlgItemText(kFloatLabelIds[r], shown ? ("Float" + number).c_str() : "");
        SetDlgItemText(IDC_FLAG_LABEL + UINT(r), shown ? ("Flag" + number).c_str() : "");
        SetDlgItemText(IDC_COUNTER_LABEL + UINT(r), shown ? ("TimerCounter" + number).c_str() : "");
        SetDlgItemText(IDC_STRING_LABEL + UINT(r), shown ? ("String" + number).c_str() : "");
        // The other arrays are checked separately, since they may be shorter than the float array.
        const bool flag = shown && n < m_Flag.GetSize(), countUp = shown && n < m_CountUpEnabled.GetSize();
        const bool counter = shown && n < m_Counter.GetSize(), text = shown && n < m_Str.GetSize();
        m_fRowFloat[r] = shown ? m_Float[n] : 0.0f;
        m_nRowFlag[r] = flag && m_Flag[n] != 0 ? 1 : 0;
        m_bRowCountUp[r] = countUp ? m_CountUpEnabled[n] : 0;
        m_nRowCounter[r] = counter ? UINT(m_Counter[n]) : 0;
        m_strRowString[r] = text ? m_Str[n] : CString();
    }
    UpdateData(FALSE);
}

BOOL CBatchDeviceParameterDlg::StoreRows() {
    // The result is kept until the end, where it tells the callers whether they may go on.
    const BOOL read = UpdateData(TRUE);
    const int first = m_pager.GetFirstIndex(), last = m_pager.GetLastIndex();
    for (int r = 0; r < kRowCount; ++r) {
        const int n = first + r;
        // Rows past the end hold only the blanks from ShowRows and have no element to go to.
        if (n > last || n >= m_Float.GetSize()) continue;
        m_Float[n] = m_fRowFloat[r];
        if (n < m_Flag.GetSize()) m_Flag[n] = m_nRowFlag[r] != 0 ? 1 : 0;
        if (n < m_CountUpEnabled.GetSize()) m_CountUpEnabled[n] = m_bRowCountUp[r];
        if (n < m_Counter.GetSize()) m_Counter[n] = int(m_nRowCounter[r]);
        if (n < m_Str.GetSize()) m_Str[n] = m_strRowString[r];
    }
    return read;
}

void CBatchDeviceParameterDlg::OnNextPage() { TurnPage(true); }

void CBatchDeviceParameterDlg::OnPreviousPage() { TurnPage(false); }

void CBatchDeviceParameterDlg::TurnPage(bool forward) {
    // Storing comes before the pager moves, because the row's element index is computed from the
    // pager's range; afterwards the values would land in the wrong elements.
    if (!StoreRows()) return;
    // The rows are redrawn only when the pager reports that it has moved.
    if (forward ? m_pager.NextPage() : m_pager.PreviousPage()) ShowRows();
}
