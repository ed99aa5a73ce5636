#pragma once
// A retrieval request of a crane's rack services: finds a stored pallet and queues the work
// message that fetches it to an I/O section.
#include "fw/String.h"

class CGLCrane;
class CGLElement;
class CKorvexDoc;

class CCraneRetrievalRequest {
public:
    CCraneRetrievalRequest(CKorvexDoc* document, CGLCrane* crane) : m_pDocument(document), m_pCrane(crane) {}
    // The first stored pallet of that name (side 1, then side 2): a retrieval of its cell to the
    // section is queued at priority 0. False when none is stored.
    bool RequestLoad(const CString& sectionName, const CString& palletName);

private:
    // Queues the retrieval of the pallet's cell to the named I/O section.
    void QueueRetrieval(const CString& sectionName, CGLElement* pallet);

    CKorvexDoc* m_pDocument;
    CGLCrane* m_pCrane;
};
