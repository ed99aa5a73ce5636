#pragma once
// CKVTSorterCtrlPage: the start-conditions page (dialog 302 "选择开始条件") of the KVT sorter
// controller's sheet: what a batch waits for before it starts, and what the item feed waits for
// once the batch has started, with the feed delay in seconds. It only edits the values the
// controller gives it; the controller reads them back when the sheet is applied.
#include "fw/Object.h"
#include "fw/ui/PropertyPage.h"

class CKVTSorterCtrlPage : public CPropertyPage, public CObject {
    KX_DECLARE_DYNCREATE(CKVTSorterCtrlPage)
public:
    enum : UINT {
        IDD = 302,
        IDC_BATCH_WAIT_STOPPER = 1871,
        IDC_BATCH_WAIT_PACKED = 1872,
        IDC_FEED_WAIT_STOPPER = 1874,
        IDC_FEED_WAIT_PACKED = 1875,
        IDC_FEED_WAIT_BOXES = 1876,
        IDC_FEED_DELAY_TIME = 1877,
        IDC_FEED_DELAY = 1878,
    };

    CKVTSorterCtrlPage();

    // The values before the page is shown, in the order of the controls 1871 to 1878.
    void SetValues(int batchWaitStopper, int batchWaitPacked, int feedWaitStopper, int feedWaitPacked,
                   int feedWaitBoxes, int feedDelay, float feedDelayTime);
    void DoDataExchange(CDataExchange* pDX) override;
    // The values into the controls; the delay edit follows its check.
    BOOL OnInitDialog() override;
    // The feed checks read the controls back; the delay check also enables or disables the edit.
    BOOL OnCommand(UINT id) override;
    void OnDelayCheck();
    void EnableDelayEdit();

    int m_bBatchWaitStopper = 0;
    int m_bBatchWaitPacked = 0;
    int m_bFeedWaitStopper = 0;
    int m_bFeedWaitPacked = 0;
    int m_bFeedWaitBoxes = 0;
    int m_bFeedDelay = 0;
    float m_fFeedDelayTime = 0.0f;
};
