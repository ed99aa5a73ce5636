#pragma once
// CPradolBatchController: keeps the batch that one area of the distribution centre works on. The
// master batch controller gives it a batch number and a start time; the controller starts the
// batch at that time, announces it to its picking and shipping controllers, follows its chute
// sorting controllers until the batch is finished, tells them to finish it and reports the area
// finished to the master, which gives the next batch. Batch controllers of several areas are
// linked to each other: each works out whether the areas after it have reached its batch (the
// released flag) and which batch the areas before it are at.
#include <memory>
#include <vector>

#include "custom/pradol/PradolController.h"

class CGLMasterBatchController;
class CGLShippingController2;
class CGLShootShiwake;
class CMessage;
class CPradolPickingController2;

class CPradolBatchController : public CPradolController {
    KX_DECLARE_SERIAL(CPradolBatchController)
public:
    static constexpr int kRecordVersion = 3;
    enum BatchState { kIdle = 0, kWaitForStart = 1, kStart = 2, kRunning = 3, kAllEnded = 4 };

    CPradolBatchController();
    ~CPradolBatchController() override;
    CPradolBatchController(const CPradolBatchController&) = delete;
    CPradolBatchController& operator=(const CPradolBatchController&) = delete;

    // The element record, int version (3), the reference links by name, the area number (from
    // version 2) and the route number (from version 3). The data-file names are not written.
    void Serialize(CArchive& ar) override;
    int Init() override;
    // Kept; nothing reads them.
    void AddJob(std::unique_ptr<CMessage> message) override;
    // Every linked sorter finishes its batch at once.
    BOOL Reset() override;
    BOOL UpdateStep(float dt, BOOL logFlag, CGLElement* source) override;
    bool IsSteppable() override { return true; }
    int EditProperties() override;
    // Called by the master batch controller for each batch controller linked to it: the links,
    // the BatchData list (more than five entries), every linked sorter's own data and the shipping
    // controller's initialisation. FALSE at the first that fails.
    BOOL InitializeFromFiles(CPradolController* master) override;

    // A deleted partner is forgotten; the controller then acts as if it had never been linked.
    bool HoldsDeviceTables() const override { return true; }
    bool ForgetDevice(CGLElement* element) override;
    void RemoveReference(CGLElement* element) override;

    virtual int GetShootCount() { return m_nShootCount; }
    virtual void SetShootCount(int count) {
        WakeUp();
        m_nShootCount = count;
    }
    virtual void SetAreaNo(int area) { m_nAreaNo = area; }
    virtual int GetAreaNo() { return m_nAreaNo; }
    // A sorter has finished a chute of the batch: the count becomes 0 when the sorter works for
    // the KVT sorter or serves every chute, else it is lowered by one.
    virtual void OnChuteFinished(CGLShootShiwake* sorter);
    // The largest current batch of the linked batch controllers of later areas (empty ones
    // skipped); the own current batch when there is none.
    virtual CString GetReferenceBatch();
    // The master gives the batch and its start time (seconds on the controller's clock).
    virtual void StartBatch(const CString& batch, int startTime);
    virtual CString GetCurrentBatch() { return m_sCurrentBatch; }
    virtual void SetReleased(int released) { m_bReleased = released; }
    virtual int IsReleased() { return m_bReleased; }
    // The picking (or shipping) controller says whether the batch's picking is done.
    virtual void SetPickingDone(int done) {
        WakeUp();
        m_bPickingDone = done;
    }
    // A sorter has finished a FINISH_BATCH: the answers still awaited.
    virtual int DecrementPendingSorters() {
        WakeUp();
        return --m_nPendingSorters;
    }
    CString GetBatchText() override { return m_sCurrentBatch; }
    // No batch is left: the controller ends (state 4, grey).
    virtual void EndAllBatches();
    // The smallest current batch of the linked batch controllers of earlier areas (empty ones
    // skipped); the own current batch when there is none.
    virtual CString GetUpstreamBatch();
    virtual int GetRouteNo() { return m_nRouteNo; }
    // Every linked sorter gets an empty batch text.
    virtual void ClearSorterBatches();
    virtual CGLElement* GetMaster() { return m_pMaster; }
    virtual void SetCurrentBatch(CString batch) {
        WakeUp();
        m_sCurrentBatch = batch;
    }

    // What a sorter reads as the batch master's next batch: the batch the master gave last.
    CString GetNextBatch() { return m_sCurrentBatch; }
    // Clears the picking and shipping controllers and takes them, and the sorters, from the link
    // map; FALSE (with an error event) when none of the three kinds is linked.
    BOOL ConnectDevices();
    // The bar destination of (area, store) in the current batch from the first linked sorter whose
    // chute is the one its plan gives the area; empty when no sorter answers.
    CString GetBarDestination(const CString& area, const CString& store);
    // "FINISH_BATCH" (with "NextBatch") and "FINISH_BATCH_FORCE" to every linked sorter.
    void FinishBatchOnSorters();
    void ForceFinishOnSorters();

    void SetRouteNo(int route) { m_nRouteNo = route; }
    int GetPendingSorters() const { return m_nPendingSorters; }
    void SetPendingSorters(int n) { m_nPendingSorters = n; }
    int GetBatchState() const { return m_nBatchState; }
    int GetStartTime() const { return m_nStartTime; }
    int GetSorterCount() const { return m_nSorterCount; }
    int IsPickingDone() const { return m_bPickingDone; }
    CString GetWorkingBatch() const { return m_sWorkingBatch; }
    float GetElapsed() const { return m_fElapsed; }
    CPradolPickingController2* GetPickingController() const { return m_pPickingController; }
    CGLShippingController2* GetShippingController() const { return m_pShippingController; }
    CGLShootShiwake* GetSorter() const { return m_pSorter; }
    size_t GetJobCount() const { return m_JobList.size(); }

private:
    std::vector<CGLShootShiwake*> LinkedSorters();
    std::vector<CPradolBatchController*> LinkedBatchControllers();
    CGLMasterBatchController* Master();
    // The master's batch for this area (empty without a master).
    CString MasterBatchOfArea();
    // The batch is done: the area is reported to the master (with the finish logged when asked).
    void ReportAreaFinished(bool logOnce);
    void LogFinish();
    void RunBatch();

    int m_nAreaNo = 0;
    int m_bReleased = 1;
    int m_bPickingDone = 1;
    int m_nSorterCount = 0;
    int m_nPendingSorters = 0;
    int m_nRouteNo = 1;
    int m_bFinishSent = 0;
    CGLShippingController2* m_pShippingController = nullptr;
    int m_bFinishLogged = 0;
    CGLShootShiwake* m_pSorter = nullptr;
    int m_nShootCount = 0;
    int m_nBCVersion = kRecordVersion;
    float m_fElapsed = 0.0f;
    int m_nStartTime = 0;
    int m_bGo = 1;
    int m_nReserved = 0;
    int m_nBatchState = kIdle;
    CGLElement* m_pMaster = nullptr;
    CPradolPickingController2* m_pPickingController = nullptr;
    CString m_sCurrentBatch;
    CString m_sWorkingBatch;
    std::vector<std::unique_ptr<CMessage>> m_JobList;
};
