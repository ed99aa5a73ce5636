#pragma once
// CScheduledBatchDialog: the batch start dialog of a batch operator that follows a schedule. Ten
// rows a page, one batch entry each: the planner gives an entry a batch file of the operator's
// folder (its title fields and areas come with it), edits its start time and whether that time
// is a condition, and ticks the entries that are to wait for their start. The dialog changes the
// entries in place; both buttons keep the edits, only the result differs.
#include "fw/List.h"
#include "fw/String.h"
#include "fw/ui/Dialog.h"
#include "propsheet/ListPager.h"

class CGLBatchOperatorInfo;
class CKorvexDoc;

class CScheduledBatchDialog : public CDialog {
public:
    enum : UINT {
        IDD = 245,
        IDC_PREVIOUS = 1443,
        IDC_PAGE_LABEL = 1444,
        IDC_NEXT = 1445,
        IDC_BATCH_START = 1446,
        IDS_TIME_FORMAT_ERROR = 11894,
    };
    static constexpr int kRowCount = 10;
    // The controls of one row, by column.
    enum Column { kProcess, kFile, kBatch, kArea, kPicking, kTerminal, kState, kStartValid, kStart, kEnd, kSelect,
                  kColumnCount };
    static const UINT kRowIds[kRowCount][kColumnCount];

    CScheduledBatchDialog();

    // -1 when either list is missing; otherwise IDOK after "批处理开始", IDCANCEL after "取消".
    int DoModal(CObList* batchList, CObList* fileEntries, CKorvexDoc* document);

    BOOL OnInitDialog() override;
    // Enter acts as "批处理开始".
    void OnOK() override;
    void OnCancel() override;

    // The entries of the current page into the rows.
    void ShowPage();
    void FillFileList(int row);
    void RefreshRow(int row);
    void OnFileSelected(int row);
    void OnExecuteCheck(int row);
    void OnBatchStart();
    // The start times and ticks of the shown rows into their entries.
    void ApplyRows();
    // A time of day gets the simulated date before it; a text with a date stays; a text that does
    // not read is reported and stays.
    CString NormaliseTimeText(const CString& text);

    CGLBatchOperatorInfo* GetRowEntry(int row) const { return row >= 0 && row < kRowCount ? m_rowEntries[row] : nullptr; }
    CListPager& GetPager() { return m_pager; }

private:
    void TurnPage(bool forward);
    UINT Id(int row, Column column) const { return kRowIds[row][column]; }

    CObList* m_pBatchList = nullptr;
    CObList* m_pFileEntries = nullptr;
    CKorvexDoc* m_pDocument = nullptr;
    CListPager m_pager;
    CGLBatchOperatorInfo* m_rowEntries[kRowCount] = {};
};
