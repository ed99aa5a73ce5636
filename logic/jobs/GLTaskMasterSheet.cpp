// The task master's property sheet: the picking manager's rows with the direct-mode check, the
// work codes, batch id and request group, the job files and pages, and last the extension page
// with the task master's name, job process code, work-log code and job sequence number.
#include "fw/ui/PropertySheet.h"
#include "logic/jobs/GLTaskMaster.h"
#include "logic/jobs/KwtzTMExtensionDlg.h"
#include "propsheet/ElementSheet.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/ParameterSheetBuilder.h"

int CGLTaskMaster::EditProperties() {
    return OpenElementSheet(this, "XML TaskMaster parameters", "XML TM", [this](CParameterSheetBuilder& b) {
        AddPageJobFiles(b);
        b.SetOptionCheck(11848, "IDS_DIRECT_MODE", &m_bDirectMode);
        AddPageToolSize(b);
        b.SetParameterText(9, 11681, "IDS_WORKING_AREA", &m_strJobArea);
        b.SetParameterText(10, 11682, "IDS_WORKING_TYPE", &m_strJobType);
        b.SetParameterText(11, 11683, "IDS_WORKING_PROCESS", &m_strJobProcess);
        b.SetParameterText(12, 11772, "IDS_BATCH_ID", &m_strBatchID);
        b.SetParameterText(13, 11774, "IDS_JOBREQUEST_GRP", &m_strJobRequestGroup);
        AddPageDisplay(b);
        AddChoiceTableToPage(&m_nManForm, &m_nManFormChoice, b, m_arrManFormTable);
        AddPageLoadKinds(b);
        b.SetParameterInt(1, 238, "IDS_HELP_LEVEL", &m_nHelpLevel);
        AddJobCommandPage(b);
        UpdateCommandPages(b);
        AddOwnPages(true);
        auto* page = new CKwtzTMExtensionDlg;
        page->SetManagerId(GetName());
        page->SetJobProcessCode(m_strJobProcessCode);
        page->SetWorkLogCode(m_strWorkLogCode);
        page->SetJobSequenceNo(m_nJobSequenceNo);
        m_pPropertySheet->AddPage(page);
    });
}

int CGLTaskMaster::ApplyProperties() {
    if (m_pPropertySheet)
        for (int i = 0; i < m_pPropertySheet->GetPageCount(); ++i) {
            auto* page = DynamicDownCast<CKwtzTMExtensionDlg>(dynamic_cast<CObject*>(m_pPropertySheet->GetPage(i)));
            if (!page) continue;
            m_strWorkLogCode = page->GetWorkLogCode();
            m_strJobProcessCode = page->GetJobProcessCode();
            m_nJobSequenceNo = page->GetJobSequenceNo();
        }
    return CGLBypassPickingJM::ApplyProperties();
}

void CGLTaskMaster::DestroyProperties() {
    if (m_pPropertySheet)
        while (RemovePageOfClass(RUNTIME_CLASS(CKwtzTMExtensionDlg), m_pPropertySheet) >
               m_pPropertySheet->GetPageCount()) {
        }
    CGLBypassPickingJM::DestroyProperties();
}
