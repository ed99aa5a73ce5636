#pragma once
// CJobInfo: a job request record, built by a requester for a job manager or a job-request router,
// which takes it over (CGLElement::ReceiveJobRequest).
#include "fw/Object.h"
#include "fw/String.h"

class CGLElement;

class CJobInfo : public CObject {
    KX_DECLARE_DYNAMIC(CJobInfo)
public:
    CJobInfo() { Reset(nullptr, nullptr); }
    // The requester, the load (may be null), the requester's name, the request location, the job
    // file number, the load's name, the priority and the worker job text.
    CJobInfo(CGLElement* requester, CGLElement* load, const char* requesterName, const CString& location,
             int jobFileNo, const CString& loadName, int priority, const CString& workerJobText);

    // State 14 (requested), the other texts empty, and the barcodes of the load and its carrier.
    void Reset(CGLElement* requester, CGLElement* load);

    CGLElement* m_pRequester = nullptr;
    CGLElement* m_pLoad = nullptr;
    CString m_strRequesterName;
    CString m_strRequestLocation;
    int m_nJobFileNo = 1;
    CString m_strRequestBatchID;  // the load's sequence id
    CString m_strLoadName;
    int m_nPriority = 0;
    CString m_strWorkerJobText;
    int m_nState = 14;
    CString m_strLoadBarcode;
    CString m_strCarrierBarcode;
};
