#pragma once
// CListPager: the paging of a list that a dialog shows a few rows at a time. It keeps the current
// page within the page count, and shows the page in a label ("%d/%d", page and page count) and the
// state of the dialog's next and previous buttons.
#include "fw/Types.h"

class CDialog;

class CListPager {
public:
    CListPager();

    // Binds the pager to the dialog's buttons and label (an id of 0: no such control); fewer than
    // one row per page counts as one. The list starts empty.
    void Attach(CDialog* dialog, UINT nextId, UINT previousId, UINT labelId, int rowsPerPage);
    // The number of items (below 1 counts as 1); the current page stays within the new page count.
    void SetItemCount(int count);
    int GetFirstIndex() const;
    // The last item index of the current page (the last item on the last page).
    int GetLastIndex() const;
    // Moves one page on or back; false at the last or first page.
    bool NextPage();
    bool PreviousPage();
    // Shows the page in the label and the buttons' states (nothing without a dialog).
    void Refresh();

    int GetCurrentPage() const { return m_nCurrentPage; }
    int GetPageCount() const { return m_nPageCount; }
    int GetRowsPerPage() const { return m_nRowsPerPage; }
    int GetItemCount() const { return m_nItemCount; }

private:
    CDialog* m_pDialog = nullptr;
    UINT m_nNextId = 0;
    UINT m_nPreviousId = 0;
    UINT m_nLabelId = 0;
    int m_nRowsPerPage = 10;
    int m_nItemCount = 1;
    int m_nPageCount = 1;
    int m_nCurrentPage = 1;
};
