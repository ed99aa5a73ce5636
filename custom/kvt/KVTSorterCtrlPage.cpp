#include "custom/kvt/KVTSorterCtrlPage.h"

#include "fw/ui/DataExchange.h"
#include "propsheet/PageTemplate.h"

KX_IMPLEMENT_DYNCREATE(CKVTSorterCtrlPage, CObject)

namespace {

using P = CKVTSorterCtrlPage;
const PageControl kControls[] = {
    {0, ControlKind::GroupBox, "批量作业开始条件", {7, 7, 230, 48}, 0},
    {P::IDC_BATCH_WAIT_STOPPER, ControlKind::Check, "挡板的手工操作完成", {14, 19, 220, 28}, 0},
    {P::IDC_BATCH_WAIT_PACKED, ControlKind::Check, "所有滑梯的捆包作业完成", {14, 32, 220, 41}, 0},
    {0, ControlKind::GroupBox, "部件开始投放条件", {7, 54, 230, 126}, 0},
    {P::IDC_FEED_WAIT_STOPPER, ControlKind::Check, "挡板的手工作业完成", {14, 66, 220, 75}, 0},
    {P::IDC_FEED_WAIT_PACKED, ControlKind::Check, "所有滑梯的捆包作业完成", {14, 79, 220, 88}, 0},
    {P::IDC_FEED_WAIT_BOXES, ControlKind::Check, "捆包台的空箱准备全部结束", {14, 92, 220, 101}, 0},
    {P::IDC_FEED_DELAY, ControlKind::Check, "延迟时间", {14, 107, 80, 116}, 0},
    {P::IDC_FEED_DELAY_TIME, ControlKind::Edit, "", {84, 105, 130, 117}, 0},
    {0, ControlKind::Static, "秒", {134, 107, 150, 115}, 0},
};

}  // namespace

CKVTSorterCtrlPage::CKVTSorterCtrlPage() : CPropertyPage(IDD, "选择开始条件") { AddPageControls(*this, kControls); }

void CKVTSorterCtrlPage::SetValues(int batchWaitStopper, int batchWaitPacked, int feedWaitStopper, int feedWaitPacked,
                                   int feedWaitBoxes, int feedDelay, float feedDelayTime) {
    m_bBatchWaitStopper = batchWaitStopper;
    m_bBatchWaitPacked = batchWaitPacked;
    m_bFeedWaitStopper = feedWaitStopper;
    m_bFeedWaitPacked = feedWaitPacked;
    m_bFeedWaitBoxes = feedWaitBoxes;
    m_bFeedDelay = feedDelay;
    m_fFeedDelayTime = feedDelayTime;
}

void CKVTSorterCtrlPage::DoDataExchange(CDataExchange* pDX) {
    DDX_Check(pDX, IDC_BATCH_WAIT_STOPPER, m_bBatchWaitStopper);
    DDX_Check(pDX, IDC_BATCH_WAIT_PACKED, m_bBatchWaitPacked);
    DDX_Check(pDX, IDC_FEED_WAIT_STOPPER, m_bFeedWaitStopper);
    DDX_Check(pDX, IDC_FEED_WAIT_PACKED, m_bFeedWaitPacked);
    DDX_Check(pDX, IDC_FEED_WAIT_BOXES, m_bFeedWaitBoxes);
    DDX_Check(pDX, IDC_FEED_DELAY, m_bFeedDelay);
    DDX_Text(pDX, IDC_FEED_DELAY_TIME, m_fFeedDelayTime);
}

BOOL CKVTSorterCtrlPage::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    EnableDelayEdit();
    return TRUE;
}

BOOL CKVTSorterCtrlPage::OnCommand(UINT id) {
    switch (id) {
    case IDC_FEED_WAIT_STOPPER:
    case IDC_FEED_WAIT_PACKED:
    case IDC_FEED_WAIT_BOXES:
        UpdateData(TRUE);
        return TRUE;
    case IDC_FEED_DELAY:
        OnDelayCheck();
        return TRUE;
    default:
        return CPropertyPage::OnCommand(id);
    }
}

void CKVTSorterCtrlPage::OnDelayCheck() {
    UpdateData(TRUE);
    EnableDelayEdit();
}

void CKVTSorterCtrlPage::EnableDelayEdit() { EnableControl(IDC_FEED_DELAY_TIME, m_bFeedDelay != 0); }
