#pragma once
// CGLJobManager: the placed device that owns a group of workers and turns job requests into work
// for them. Least form: the command parameters its job files define (100 text parameters and 9
// choice parameters), the property sheet that shows and edits them, and the request queue that
// requesters hand their job requests to; the workers and the job files come with the rest of the
// class.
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
};
