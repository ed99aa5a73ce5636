#pragma once
// CBatchListDialog: the batch start dialog of a batch operator without a schedule. It shows the
// operator's batches eight rows a page (file title, the four title fields, state, start time)
// and a check box per row that makes an unspecified batch wait for its start or takes a waiting
// one back. "批处理开始" keeps the start times typed and closes with IDOK; "取消" closes with
// IDCANCEL, keeping what the check boxes did.
#include "fw/List.h"
#include "fw/String.h"
#include "fw/ui/Dialog.h"
#include "propsheet/ListPager.h"

class CGLBatchOperatorInfo;

class CBatchListDialog : public CDialog {
public:
    enum : UINT {
        IDD = 215,
        IDC_PREVIOUS = 1443,
        IDC_PAGE_LABEL = 1444,
        IDC_NEXT = 1445,
        IDC_BATCH_START = 1446,
    };
    static constexpr int kRowCount = 8;
    enum Column { kFile, kBatch, kArea, kPicking, kTerminal, kState, kStart, kSelect, kColumnCount };
    static const UINT kRowIds[kRowCount][kColumnCount];

    CBatchListDialog();

    void SetTitle(const CString& title) { m_strTitle = title; }
    // -1 for a null list; else IDOK after "批处理开始", IDCANCEL after "取消".
    int DoModal(CObList* entries);

    BOOL OnInitDialog() override;
    // Enter acts as "批处理开始".
    void OnOK() override;

    // The entry at that position of the list (null when none).
    CGLBatchOperatorInfo* GetEntryAt(int index) const;
    // The entries of the pager's page into the rows.
    void ShowPage();
    void OnSelectCheck(int row);
    void OnBatchStart();
    // The start times of the shown rows into their entries.
    void StoreStartTimes();

    CGLBatchOperatorInfo* GetRowEntry(int row) const { return row >= 0 && row < kRowCount ? m_rowEntries[row] : nullptr; }
    CListPager& GetPager() { return m_pager; }

private:
    void TurnPage(bool forward);
    UINT Id(int row, Column column) const { return kRowIds[row][column]; }

    CString m_strTitle;
    CObList* m_pEntries = nullptr;
    CListPager m_pager;
    CGLBatchOperatorInfo* m_rowEntries[kRowCount] = {};
};
