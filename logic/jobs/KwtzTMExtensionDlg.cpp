/*
 * Lays out four labelled fields for the task master's extension values and exchanges them with the
 * page's members. The manager's name goes one way, from member to field, while the other three
 * values go both ways.
 */
#include "logic/jobs/KwtzTMExtensionDlg.h"

#include "fw/ui/DataExchange.h"
#include "propsheet/PageTemplate.h"

KX_IMPLEMENT_DYNCREATE(CKwtzTMExtensionDlg, CObject)

namespace {

using C = CKwtzTMExtensionDlg;
// The name field is also read-only on screen, which matches the exchange below.
const PageControl kControls[] = {
    {0, ControlKind::Static, "作业管理器ID", {14, 16, 100, 26}, 0},
    {C::IDC_MANAGER_ID, ControlKind::Edit, "", {105, 14, 280, 26}, StyleReadOnly},
    {0, ControlKind::Static, "作业工程区分", {14, 36, 100, 46}, 0},
    {C::IDC_JOB_PROCESS_CODE, ControlKind::Edit, "", {105, 34, 280, 46}, 0},
    {0, ControlKind::Static, "日志分析码", {14, 56, 100, 66}, 0},
    {C::IDC_WORK_LOG_CODE, ControlKind::Edit, "", {105, 54, 280, 66}, 0},
    {0, ControlKind::Static, "作业顺序编号", {14, 76, 100, 86}, 0},
    {C::IDC_JOB_SEQUENCE_NO, ControlKind::Edit, "", {105, 74, 280, 86}, 0},
};

}  // namespace

CKwtzTMExtensionDlg::CKwtzTMExtensionDlg() : CPropertyPage(IDD, "KWT作业管理器扩展信息") {
    AddPageControls(*this, kControls);
}

void CKwtzTMExtensionDlg::DoDataExchange(CDataExchange* pDX) {
    // The manager's name is shown only: what the field holds is never taken back.
    CString shownId = m_strManagerId;
    // The exchange needs a variable it can write to, so it gets the local copy; on saving, the
    // text read back ends there and m_strManagerId stays as set.
    DDX_Text(pDX, IDC_MANAGER_ID, shownId);
    DDX_Text(pDX, IDC_JOB_PROCESS_CODE, m_strJobProcessCode);
    DDX_Text(pDX, IDC_WORK_LOG_CODE, m_strWorkLogCode);
    DDX_Text(pDX, IDC_JOB_SEQUENCE_NO, m_nJobSequenceNo);
}
