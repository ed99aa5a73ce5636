#pragma once
// CGLJobRequestRouter: the placed device between the devices that ask for work and the job
// managers that do it. Least form: its routing parameters and their record, and the queue that
// requesters hand their job requests to, in arrival order; handing the head request on to a job
// manager or router each step comes with the rest of the class.
#include "core/GLElement.h"
#include "fw/List.h"
#include "fw/String.h"
#include "fw/StringMap.h"

class CGLJobRequestRouter : public CGLElement {
    KX_DECLARE_SERIAL(CGLJobRequestRouter)
public:
    static constexpr const char* kNamePrefix = "JOBREQUEST_ROUTER_";
    static constexpr int kCurrentVersion = 2;

    CGLJobRequestRouter();
    ~CGLJobRequestRouter() override;
    CGLJobRequestRouter(const CGLJobRequestRouter&) = delete;
    CGLJobRequestRouter& operator=(const CGLJobRequestRouter&) = delete;

    // Size 0.5 x 0.5 x 0.2 and its colour; round robin, no forced routing, no batch test.
    int Init() override;
    CGLElement* CreateInstance() override;
    // The element's record, then version 2, routing pattern, forced routing and added priority;
    // the queue, the batch test and the excluded names are not stored.
    void Serialize(CArchive& ar) override;
    // Deletes the queued requests and empties the candidates and the excluded names; 1.
    BOOL Reset() override;
    // Takes the request (a CJobInfo) over and queues it: at the head when atHead is non-zero.
    void ReceiveJobRequest(CObject* request, int atHead) override;

    virtual int GetForceRoutingMode() { return m_bForceRoutingMode; }
    virtual void SetForceRoutingMode(int on) { m_bForceRoutingMode = on; }
    virtual int GetCompareBatchID() { return m_bCompareBatchID; }
    virtual void SetCompareBatchID(int on) { m_bCompareBatchID = on; }
    virtual int GetRoutingPattern() { return m_nRoutingPattern; }
    virtual void SetRoutingPattern(int pattern) { m_nRoutingPattern = pattern; }
    virtual int GetAddPriorityLevel() { return m_nAddPriorityLevel; }
    virtual void SetAddPriorityLevel(int level) { m_nAddPriorityLevel = level; }

    int m_nArchiveVersion = kCurrentVersion;
    int m_bNextCandidateListed = 0;
    // 0 round robin, 1 random, 2 nearest to the requester.
    int m_nRoutingPattern = 0;
    int m_bForceRoutingMode = 0;
    CString m_strNextCandidateName;
    // The queue: CJobInfo records, owned.
    CObList m_listJobRequests{10};
    // Candidates of the current step, not owned.
    CObList m_listCandidates{10};
    int m_nAddPriorityLevel = 0;
    CMapStringToString m_mapExcludedNames{10};
    int m_bCompareBatchID = 0;
};
