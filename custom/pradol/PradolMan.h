#pragma once
// CPradolMan: the customer's worker agent, which runs the work commands its controllers queue.
// This is its least form: the command queue (head first, owned), its length and the work state
// (0 when it can take a new job); its walking, work cycle, record and sheet come with the worker
// itself.
#include <memory>

#include "core/GLElement.h"

class CPradolMan : public CGLElement {
    KX_DECLARE_DYNAMIC(CPradolMan)
public:
    CPradolMan() = default;
    ~CPradolMan() override;
    CPradolMan(const CPradolMan&) = delete;
    CPradolMan& operator=(const CPradolMan&) = delete;

    bool IsSteppable() override { return false; }
    // Appends the command to the queue.
    void AddJob(std::unique_ptr<CMessage> message) override;

    int GetQueueLength() const { return m_CommandQueue.GetCount(); }
    CMessage* GetQueuedCommand(int index);
    virtual int GetJobState() { return m_nWorkState; }
    void SetJobState(int state) { m_nWorkState = state; }

private:
    CObList m_CommandQueue;  // owned CMessage objects
    int m_nWorkState = 0;
};
