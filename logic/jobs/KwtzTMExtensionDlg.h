#pragma once
// CKwtzTMExtensionDlg: the task master's extension page (dialog 304 "KWT作业管理器扩展信息"): the
// task master's name (shown only), its job process code, its work-log code and its job sequence
// number. The task master fills the page before the sheet shows and reads the last three back
// when the sheet is applied.
#include "fw/Object.h"
#include "fw/String.h"
#include "fw/ui/PropertyPage.h"

class CKwtzTMExtensionDlg : public CPropertyPage, public CObject {
    KX_DECLARE_DYNCREATE(CKwtzTMExtensionDlg)
public:
    enum : UINT {
        IDD = 304,
        IDC_MANAGER_ID = 1001,
        IDC_JOB_PROCESS_CODE = 1002,
        IDC_WORK_LOG_CODE = 1003,
        IDC_JOB_SEQUENCE_NO = 1004,
    };

    CKwtzTMExtensionDlg();

    void DoDataExchange(CDataExchange* pDX) override;

    CString GetManagerId() const { return m_strManagerId; }
    void SetManagerId(const CString& id) { m_strManagerId = id; }
    CString GetJobProcessCode() const { return m_strJobProcessCode; }
    void SetJobProcessCode(const CString& code) { m_strJobProcessCode = code; }
    CString GetWorkLogCode() const { return m_strWorkLogCode; }
    void SetWorkLogCode(const CString& code) { m_strWorkLogCode = code; }
    int GetJobSequenceNo() const { return m_nJobSequenceNo; }
    void SetJobSequenceNo(int number) { m_nJobSequenceNo = number; }

private:
    CString m_strManagerId;
    CString m_strJobProcessCode;
    CString m_strWorkLogCode;
    int m_nJobSequenceNo = 0;
};
