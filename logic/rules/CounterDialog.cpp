/*
 * Shows live counters and lets the user overwrite them while the dialog stays open. It works
 * directly on the caller's array: a timer copies the selected counters into the current-value
 * fields, and the buttons write back to the array. Each row picks its counter through its combo
 * box, and SelectedCounter turns that choice into a pointer for both directions.
 */
#include "logic/rules/CounterDialog.h"

#include "fw/ui/DataExchange.h"
#include "fw/ui/DialogWindowShow.h"
#include "logic/rules/IntellPointRuleTypes.h"
#include "propsheet/PageTemplate.h"

// The IDs in each row are its combo box, current value and set value; they must match the template
// below, whose numbering is not continuous.
const CCounterDialog::RowIds CCounterDialog::kRows[kRowCount] = {
    {1139, 1140, 1149}, {1143, 1146, 1150}, {1144, 1147, 1151}, {1145, 1148, 1152}};

namespace {

// The dialog's template, in control order.
const PageControl kCounterControls[] = {
    {0, ControlKind::Static, "Counter Variable", {7, 7, 80, 15}, 0},
    {0, ControlKind::Static, "Current Value", {86, 7, 140, 15}, 0},
    {0, ControlKind::Static, "Set Value", {146, 7, 200, 15}, 0},
    {1139, ControlKind::Combo, "", {7, 19, 80, 120}, StyleDropList},
    {1140, ControlKind::Edit, "", {86, 19, 140, 31}, StyleReadOnly},
    {1149, ControlKind::Edit, "", {146, 19, 200, 31}, 0},
    {1143, ControlKind::Combo, "", {7, 35, 80, 136}, StyleDropList},
    {1146, ControlKind::Edit, "", {86, 35, 140, 47}, StyleReadOnly},
    {1150, ControlKind::Edit, "", {146, 35, 200, 47}, 0},
    {1144, ControlKind::Combo, "", {7, 51, 80, 152}, StyleDropList},
    {1147, ControlKind::Edit, "", {86, 51, 140, 63}, StyleReadOnly},
    {1151, ControlKind::Edit, "", {146, 51, 200, 63}, 0},
    {1145, ControlKind::Combo, "", {7, 67, 80, 168}, StyleDropList},
    {1148, ControlKind::Edit, "", {86, 67, 140, 79}, StyleReadOnly},
    {1152, ControlKind::Edit, "", {146, 67, 200, 79}, 0},
    {CCounterDialog::IDC_SET_VALUE, ControlKind::Button, "Set Value", {7, 87, 60, 101}, 0},
    {CCounterDialog::IDC_RESET_ALL, ControlKind::Button, "Reset ALL", {66, 87, 120, 101}, 0},
    {IDOK, ControlKind::Button, "Return", {146, 87, 200, 101}, StyleDefault},
};

}  // namespace

CCounterDialog::CCounterDialog(CDialog* parent) : CDialog(IDD, parent) {
    AddPageControls(*this, kCounterControls);
    SetWindowText("Counter ");
    OnCommandId(IDC_SET_VALUE, [this] { OnSetValue(); });
    OnCommandId(IDC_RESET_ALL, [this] { OnResetAll(); });
}

// Keeps the pointer, not a copy: the array needs kCounterCount elements and must outlive its use
// here. With null, the rows show 0 and the buttons change no counter.
void CCounterDialog::SetCounterLinks(int* counters) { m_pCounters = counters; }

BOOL CCounterDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    for (int row = 0; row < kRowCount; ++row) {
        ResetContent(kRows[row].counter);
        AddCounterNames(*this, kRows[row].counter);
        // Row n starts on counter n, matching the value read from m_pCounters[n] just below, so
        // the names must be listed in array order.
        SetCurSel(kRows[row].counter, row);
        int value = m_pCounters ? m_pCounters[row] : 0;
        m_nCurrent[row] = value;
        m_nSet[row] = value;
    }
    UpdateData(FALSE);
    SetTimer(kRefreshTimer, kRefreshMs);
    return TRUE;
}

void CCounterDialog::DoDataExchange(CDataExchange* pDX) {
    for (int row = 0; row < kRowCount; ++row) {
        DDX_Text(pDX, kRows[row].current, m_nCurrent[row]);
        DDX_Text(pDX, kRows[row].set, m_nSet[row]);
    }
}

// Null means no linked array or no valid selection; callers then skip the row.
int* CCounterDialog::SelectedCounter(int row) const {
    int sel = GetCurSel(kRows[row].counter);
    if (!m_pCounters || sel < 0 || sel >= kCounterCount) return nullptr;
    return &m_pCounters[sel];
}

void CCounterDialog::OnTimer(UINT id) {
    if (id == kRefreshTimer) RefreshCurrentValues();
}

// A row without a counter keeps the value it showed last.
void CCounterDialog::RefreshCurrentValues() {
    for (int row = 0; row < kRowCount; ++row)
        if (const int* counter = SelectedCounter(row)) m_nCurrent[row] = *counter;
    // Only the current values: the set values may be being typed.
    for (int row = 0; row < kRowCount; ++row) SetDlgItemText(kRows[row].current, FormatString("%d", m_nCurrent[row]));
}

void CCounterDialog::OnSetValue() {
    // A field that holds no integer stops the exchange there; the rest keep their former values.
    UpdateData(TRUE);
    // Every row with a counter is written, not just an edited one. If two rows select the same
    // counter with set values 5 and 9, the lower row wins and the counter ends at 9.
    for (int row = 0; row < kRowCount; ++row) {
        if (int* counter = SelectedCounter(row)) {
            *counter = m_nSet[row];
            // Updating the current value here shows the change at once instead of at the next
            // timer tick.
            m_nCurrent[row] = *counter;
        }
    }
    UpdateData(FALSE);
}

void CCounterDialog::OnResetAll() {
    if (!m_pCounters) return;
    // Clears counters that no row has selected as well. The current-value fields follow at the
    // next refresh, and the set values stay as typed.
    for (int i = 0; i < kCounterCount; ++i) m_pCounters[i] = 0;
}

// An open window is shown again rather than rebuilt, so its selections and typed values survive
// and parent is ignored. The flag is set before creation and taken back if Create fails.
void CCounterDialog::ShowCounters(CDialog* parent) {
    m_bShown = true;
    if (IsOpen()) {
        ShowDialogWindow(*this, true);
        return;
    }
    if (!Create(IDD, parent)) m_bShown = false;
}

void CCounterDialog::Hide() {
    m_bShown = false;
    ShowDialogWindow(*this, false);
}
