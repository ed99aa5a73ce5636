#pragma once
// CSavedJobContext: a worker's job put aside while the worker does another job: the load in hand,
// the loads of its two carried lists, the instruction that was interrupted and the instructions
// still queued after it, with the job manager to tell and the time to wait before resuming. The
// context owns the instructions; the loads stay model elements (children of the worker) and are
// only named here, so a load deleted meanwhile is forgotten through RemoveReference.
#include "fw/List.h"
#include "fw/String.h"

class CGLElement;
class CMessage;

class CSavedJobContext {
public:
    CSavedJobContext() = default;
    ~CSavedJobContext();
    CSavedJobContext(const CSavedJobContext&) = delete;
    CSavedJobContext& operator=(const CSavedJobContext&) = delete;

    // The element is being deleted: it leaves the hand and both carried lists.
    void RemoveReference(CGLElement* element);

    CGLElement* m_pLoad = nullptr;
    CObList m_listCarried1{10};
    CObList m_listCarried2{10};
    CMessage* m_pInstruction = nullptr;  // owned
    CObList m_listInstructions{10};      // CMessage, owned
    CString m_strInterruptJobManager;
    float m_fResumeWaitingTime = 0.0f;
};
