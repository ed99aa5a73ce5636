#pragma once
// CPradolBatchController: keeps the batch one area of the distribution centre works on and follows
// the chute sorting controllers linked to it until the batch is finished. This is its least form:
// the current and next batch numbers, the count of chutes still to finish, the notices a sorting
// controller gives when its plan part is complete and when its cages have finished, and the link
// pass that makes it the master of its sorting controllers; its timing, batch list, record and
// sheet come with the controller itself.
#include "custom/pradol/PradolController.h"

class CGLShootShiwake;

class CPradolBatchController : public CPradolController {
    KX_DECLARE_DYNAMIC(CPradolBatchController)
public:
    CPradolBatchController() = default;

    bool IsSteppable() override { return false; }

    // Every chute sorting controller of the link map gets this controller as its master and links
    // its own devices. 1 when at least one was linked.
    int ConnectDevices();

    virtual CString GetCurrentBatch() { return m_strCurrentBatch; }
    virtual void SetCurrentBatch(CString batch) { m_strCurrentBatch = batch; }
    // The batch that follows the current one for this area.
    virtual CString GetNextBatch() { return m_strNextBatch; }
    void SetNextBatch(const CString& batch) { m_strNextBatch = batch; }
    virtual int GetShootCount() { return m_nShootCount; }
    virtual void SetShootCount(int count) { m_nShootCount = count; }
    // A sorting controller's plan part is complete: the count becomes 0 when the controller is not
    // in chute mode or serves every chute, else it is lowered by one.
    virtual void OnChuteFinished(CGLShootShiwake* sorter);
    // A sorting controller's cages have finished: one sorter answer less; the answers still awaited.
    virtual int DecrementPendingSorters() { return --m_nPendingSorters; }
    int GetPendingSorters() const { return m_nPendingSorters; }
    void SetPendingSorters(int n) { m_nPendingSorters = n; }

private:
    CString m_strCurrentBatch;
    CString m_strNextBatch;
    int m_nShootCount = 0;
    int m_nPendingSorters = 0;
};
