/*
 * Shows the changeover times as a square grid of edit fields and writes them back on OK.
 * OnInitDialog builds the grid from the process list, and m_controls maps each grid slot to the
 * index of its control. The process numbers are read back from the header texts, so the headers
 * serve as keys for both loading and saving. Both lists stay outside the dialog, which changes
 * nothing but the times of existing entries.
 */
#include "logic/ProcessChangeTimeDlg.h"

#include <cstdlib>

#include "logic/MachineProcess.h"
#include "logic/ProcessChangeTime.h"

CProcessChangeTimeDlg::CProcessChangeTimeDlg(CDialog* parent) : CDialog(IDD, parent) {
    SetWindowText("切换程序");
    // The buttons stand above the grid, which grows right and down from the anchor.
    AddControl(IDOK, ControlKind::Button, "OK", {7, 7, 57, 21}, StyleDefault);
    AddControl(IDCANCEL, ControlKind::Button, "取消", {64, 7, 114, 21});
    AddControl(IDC_PROCESS, ControlKind::Static, "Process", {7, 28, 47, 40});
}

BOOL CProcessChangeTimeDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    std::vector<int> numbers;
    // Without a process list n is 0 and no headers or cells are added.
    if (m_pProcessList)
        for (void* p : *m_pProcessList) numbers.push_back(static_cast<CMachineProcess*>(p)->m_nProcessNumber);
    const int n = static_cast<int>(numbers.size());
    m_nGridSize = n;
    // One extra row and column hold the headers. Slots left at -1, such as corner slot 0, have no
    // control.
    m_controls.assign(static_cast<size_t>((n + 1) * (n + 1)), -1);
    const UiRect a = GetControl(IDC_PROCESS)->rect;
    auto add = [this](int slot, UINT id, ControlKind kind, const CString& text, UiRect rect) {
        AddControl(id, kind, text.c_str(), rect);
        // AddControl appends, so the new control is the last one. An index stays valid when later
        // additions make the container reallocate; a pointer might not.
        m_controls[static_cast<size_t>(slot)] = static_cast<int>(Controls().size()) - 1;
    };
    // With n = 2 the column headers take slots 1 and 2, the row headers 3 and 6, and the cells 4,
    // 5, 7 and 8.
    for (int k = 1; k <= n; ++k) {
        const CString text = FormatString("%02d", numbers[static_cast<size_t>(k - 1)]);
        add(k, 0, ControlKind::Static, text, {a.left + 10 + 40 * k, a.top, a.right + 40 * k, a.bottom});
        add(k * (n + 1), 0, ControlKind::Static, text, {a.left, a.top + 15 * k, a.right, a.bottom + 15 * k});
    }
    for (int j = 1; j <= n; ++j)
        for (int i = 1; i <= n; ++i) {
            // Column j is the process changed from and row i the one changed to; OnOK must pair
            // them the same way.
            const float time = GetChangeTime(HeaderNumber(j), HeaderNumber(i * (n + 1)));
            add(j * (n + 1) + i, CellId(j, i), ControlKind::Edit, FormatString("%.1f", time),
                {a.left + 10 + 40 * j, a.top + 15 * i, a.right + 40 * j, a.bottom + 15 * i});
        }
    return TRUE;
}

CString CProcessChangeTimeDlg::SlotText(int slot) const {
    if (slot < 0 || slot >= static_cast<int>(m_controls.size()) || m_controls[static_cast<size_t>(slot)] < 0)
        return CString();
    return Controls()[static_cast<size_t>(m_controls[static_cast<size_t>(slot)])].text;
}

// The headers are written with two digits, and atoi reads base ten, so "08" gives 8.
int CProcessChangeTimeDlg::HeaderNumber(int slot) const { return std::atoi(SlotText(slot).c_str()); }

void CProcessChangeTimeDlg::OnOK() {
    const int n = m_nGridSize;
    for (int j = 1; j <= n; ++j)
        for (int i = 1; i <= n; ++i) {
            const float time = static_cast<float>(std::atof(SlotText(j * (n + 1) + i).c_str()));
            SetChangeTime(HeaderNumber(j), HeaderNumber(i * (n + 1)), time);
        }
    // Released after the loop, because SlotText finds the texts through m_controls and would
    // return empty ones without it.
    ReleaseGrid();
    EndDialog(IDOK);
}

void CProcessChangeTimeDlg::OnCancel() {
    ReleaseGrid();
    EndDialog(IDCANCEL);
}

void CProcessChangeTimeDlg::ReleaseGrid() {
    // The controls go with the window; the dialog forgets the grid.
    m_controls.clear();
}

// The first entry for the ordered pair wins; a missing list or pair gives 0.
float CProcessChangeTimeDlg::GetChangeTime(int from, int to) const {
    if (m_pChangeTimeList)
        for (void* p : *m_pChangeTimeList) {
            const auto* entry = static_cast<const ProcessChangeTime*>(p);
            if (entry->from == from && entry->to == to) return entry->time;
        }
    return 0.0f;
}

// Adds no entry: a time for a pair that is not in the list is dropped.
void CProcessChangeTimeDlg::SetChangeTime(int from, int to, float time) {
    if (!m_pChangeTimeList) return;
    for (void* p : *m_pChangeTimeList) {
        auto* entry = static_cast<ProcessChangeTime*>(p);
        if (entry->from == from && entry->to == to) entry->time = time;
    }
}
