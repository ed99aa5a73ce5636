#pragma once
// CProcessChangeTimeDlg: the modal dialog "切换程序" that edits a processing machine's changeover
// times as a square grid built when it opens: one column per process changed from, one row per
// process changed to, each cell the time of that pair. OK stores the grid into the changeover
// list (only pairs that have an entry); Cancel and the close box leave the list as it was.
#include <vector>

#include "fw/List.h"
#include "fw/ui/Dialog.h"

class CProcessChangeTimeDlg : public CDialog {
public:
    enum : UINT {
        IDD = 330,
        IDC_PROCESS = 1901,     // the anchor: origin and size of every header and cell
        IDC_FIRST_CELL = 1902,  // cell (column j, row i) of n processes: 1902 + n*j + (i - 1)
    };

    explicit CProcessChangeTimeDlg(CDialog* parent = nullptr);

    // The machine's CMachineProcess records (read only) and its ProcessChangeTime entries (only
    // existing entries change). Set before the dialog is shown.
    CPtrList* m_pProcessList = nullptr;
    CPtrList* m_pChangeTimeList = nullptr;

    // Builds the headers and cells; TRUE.
    BOOL OnInitDialog() override;
    // Stores the grid into the changeover list, lets the grid go and ends with OK.
    void OnOK() override;
    // Lets the grid go and ends with Cancel; the changeover list keeps its times.
    void OnCancel() override;

    // The time of the first entry with that pair; 0 when there is none.
    float GetChangeTime(int from, int to) const;
    // The time of every entry with that pair; no entry is added.
    void SetChangeTime(int from, int to, float time);

    // The number of processes the grid was built for, and the id of the cell of column j and row i
    // (both from 1).
    int GetGridSize() const { return m_nGridSize; }
    UINT CellId(int column, int row) const { return IDC_FIRST_CELL + m_nGridSize * column + (row - 1); }
    // The text of a grid slot (column header k: slot k, row header k: slot k*(n+1), cell: slot
    // j*(n+1)+i); empty for an empty slot.
    CString SlotText(int slot) const;

private:
    void ReleaseGrid();
    // The process number a header slot shows.
    int HeaderNumber(int slot) const;

    int m_nGridSize = 0;
    // (n + 1)^2 slots; each the position of its control in the dialog's control table, -1 empty.
    std::vector<int> m_controls;
};
