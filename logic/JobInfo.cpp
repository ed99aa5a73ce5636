/*
 * Fills a job request record: the constructor takes the descriptive fields as given and leaves the
 * links, state and barcodes to Reset.
 */
#include "logic/JobInfo.h"

#include "core/GLElement.h"

KX_IMPLEMENT_DYNAMIC(CJobInfo, CObject)

CJobInfo::CJobInfo(CGLElement* requester, CGLElement* load, const char* requesterName, const CString& location,
                   int jobFileNo, const CString& loadName, int priority, const CString& workerJobText)
    : m_strRequesterName(requesterName),
      m_strRequestLocation(location),
      m_nJobFileNo(jobFileNo),
      m_strLoadName(loadName),
      m_nPriority(priority),
      m_strWorkerJobText(workerJobText) {
    Reset(requester, load);
}

void CJobInfo::Reset(CGLElement* requester, CGLElement* load) {
    m_pRequester = requester;
    m_pLoad = load;
    m_nState = 14;
    m_strRequestBatchID = "";
    // Both barcodes are read once, here: a load that changes carrier later needs another Reset to
    // show it.
    m_strLoadBarcode = load ? load->GetBarcode() : CString();
    CGLElement* carrier = load ? load->GetParent() : nullptr;
    m_strCarrierBarcode = carrier ? carrier->GetBarcode() : CString();
}
