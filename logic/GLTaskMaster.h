#pragma once
// CGLTaskMaster: the task master, a job manager whose workers write work-log lines naming its
// work process division and its log analysis code. This is its least form: the two codes; its
// extension page, record and further operations come with the manager itself.
#include "fw/String.h"
#include "logic/GLJobManager.h"

class CGLTaskMaster : public CGLJobManager {
    KX_DECLARE_SERIAL(CGLTaskMaster)
public:
    CGLTaskMaster() = default;
    CGLElement* CreateInstance() override { return new CGLTaskMaster; }

    virtual CString GetLogAnalysisCode() { return m_strLogAnalysisCode; }
    virtual void SetLogAnalysisCode(const CString& code) { m_strLogAnalysisCode = code; }
    virtual CString GetWorkProcessDivision() { return m_strWorkProcessDivision; }
    virtual void SetWorkProcessDivision(const CString& division) { m_strWorkProcessDivision = division; }

private:
    CString m_strLogAnalysisCode = "LOGCD000";
    CString m_strWorkProcessDivision = "00";
};
