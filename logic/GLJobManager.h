#pragma once
// CGLJobManager: the placed device that owns a group of workers and turns job requests into work
// for them. Least form: the command parameters its job files define (100 text parameters and 9
// choice parameters), the property sheet that shows and edits them, the request queue that
// requesters hand their job requests to, and the workers it takes in (its idle list and its worker
// limit); the job files and the dispatch come with the rest of the class.
#include "core/GLElement.h"
#include "fw/List.h"
#include "fw/String.h"
#include "propsheet/CommandParameterOwner.h"

class CGLJobManager : public CGLElement, public CommandParameterOwner {
    KX_DECLARE_SERIAL(CGLJobManager)
public:
    enum { kParam1Count = 100, kParam2Count = 9 };
    CGLJobManager();
    ~CGLJobManager() override;

    int GetTypeCodeEx() override { return 136; }
    // The manager's record is not read or written yet: a model that holds one is refused with an
    // archive error rather than misread or saved short.
    void Serialize(CArchive& ar) override;
    int EditProperties() override;
    // Takes the request (a CJobInfo) over and queues it: at the front when atHead is non-zero.
    void ReceiveJobRequest(CObject* request, int atHead) override;
    // A deleted worker leaves the worker lists.
    void RemoveReference(CGLElement* element) override;
    // A worker's request for its next job ("REQUEST_NEXT_JOB"): noted by name until the job
    // dispatch comes with the rest of the class.
    void OnJobLog(CString name) override;
    // A worker's return report (or its interruption for another job): logged and noted by name.
    void OnJobObject(CString name) override;

    // Takes a worker in: refused (message 469) at the worker limit; otherwise the worker belongs to
    // this manager, joins the idle list and takes the manager's floor and layers. Linking it under
    // "WorkerLink" is the caller's task.
    virtual BOOL AddWorker(CGLElement* worker);
    // TRUE when the manager has as many workers as it allows (a limit of 0 allows any number): the
    // workers linked under "WorkerLink" that are in no list, plus the listed ones.
    virtual BOOL IsWorkerLimitReached();

    // A row of command parameter table 1 (text values) or table 2 (choices) is defined.
    bool AnyParam1RowUsed() const;
    bool AnyParam2RowUsed() const;

    CString* CommandParameterValues() override { return m_strParam1Value; }
    int* CommandParameterSelections() override { return m_nParam2Sel; }

    // Command parameter table 1.
    CString m_strParam1Name[kParam1Count];
    CString m_strParam1Value[kParam1Count];
    int m_nParam1Used[kParam1Count] = {};
    CString m_strParam1Text[kParam1Count];
    // Command parameter table 2.
    int m_nParam2Used[kParam2Count] = {};
    CStringList m_listParam2Choices[kParam2Count];
    CString m_strParam2Name[kParam2Count];
    CString m_strParam2Text[kParam2Count];
    int m_nParam2Sel[kParam2Count] = {};
    // The request queue: CJobInfo records, owned.
    CObList m_listJobRequests;
    // The workers waiting for a job (not owned).
    CObList m_listIdleWorkers{10};
    // The worker limit, 0 for none.
    int m_nMaxWorkers = 0;
    // The names of the workers that asked for a job and of those that reported their return.
    CStringList m_listJobRequestsByName{10};
    CStringList m_listReturnReports{10};
};
