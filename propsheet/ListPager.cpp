/*
 * Turns an item count and a page size into page numbers and index ranges, and every change of page
 * or count ends in Refresh.
 */
#include "propsheet/ListPager.h"

#include "fw/String.h"
#include "fw/ui/Dialog.h"

CListPager::CListPager() { SetItemCount(0); }

void CListPager::Attach(CDialog* dialog, UINT nextId, UINT previousId, UINT labelId, int rowsPerPage) {
    m_pDialog = dialog;
    m_nNextId = nextId;
    m_nPreviousId = previousId;
    m_nLabelId = labelId;
    // At least one row keeps the divisions in SetItemCount from dividing by zero.
    m_nRowsPerPage = rowsPerPage < 1 ? 1 : rowsPerPage;
    SetItemCount(0);
}

void CListPager::SetItemCount(int count) {
    m_nItemCount = count < 1 ? 1 : count;
    // Rounds up: 25 items at 10 rows make 3 pages, and page 3 covers indexes 20 to 24.
    m_nPageCount = m_nItemCount / m_nRowsPerPage;
    if (m_nItemCount % m_nRowsPerPage) ++m_nPageCount;
    if (m_nCurrentPage > m_nPageCount) m_nCurrentPage = m_nPageCount;
    if (m_nCurrentPage < 1) m_nCurrentPage = 1;
    Refresh();
}

int CListPager::GetFirstIndex() const { return (m_nCurrentPage - 1) * m_nRowsPerPage; }

int CListPager::GetLastIndex() const {
    // An empty list counts as one item, so it also gives 0 here.
    if (m_nCurrentPage == m_nPageCount) return m_nItemCount - 1;
    return GetFirstIndex() + m_nRowsPerPage - 1;
}

bool CListPager::NextPage() {
    if (m_nCurrentPage >= m_nPageCount) return false;
    ++m_nCurrentPage;
    Refresh();
    return true;
}

bool CListPager::PreviousPage() {
    if (m_nCurrentPage <= 1) return false;
    --m_nCurrentPage;
    Refresh();
    return true;
}

void CListPager::Refresh() {
    if (!m_pDialog) return;
    // With a single page both buttons are disabled.
    bool several = m_nPageCount > 1;
    m_pDialog->EnableControl(m_nPreviousId, m_nCurrentPage != 1 && several);
    m_pDialog->EnableControl(m_nNextId, m_nCurrentPage != m_nPageCount && several);
    m_pDialog->SetDlgItemText(m_nLabelId, FormatString("%d/%d", m_nCurrentPage, m_nPageCount));
}
