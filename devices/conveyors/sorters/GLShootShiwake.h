#pragma once
// CGLShootShiwake: the chute sorting controller of the customer's distribution centre. Per batch
// it holds a sorting plan read from files (which chutes, which stations of each chute, how many
// pieces each), tells every sorted box or pallet its chute and station, counts the sorted pieces
// against the plan and reports plan completion to the batch master that drives it. In chute mode
// (stage style 0) it sends its cage stations their batch-end messages, gets workers to set empty
// cages and to carry loads to preparation cages, and shows a sign board at scheduled times; in KVT
// mode (stage style 1) it only names the KVT sorter chute and holds the feed lane while its head
// belongs to another batch.
//
// Files: GLShootShiwake.cpp (element operations, record, sheet, drawing, links),
// GLShootShiwakePlans.cpp (plan files, look-ups, destinations, counting, dump),
// GLShootShiwakeStep.cpp (batch start, step, messages, cages, workers, board).
#include <memory>
#include <vector>

#include "custom/pradol/PradolController.h"
#include "devices/conveyors/sorters/ShootShiwakePlans.h"
#include "fw/Array.h"

class CGLCageStation;
class CGLShootConveyer;
class CPradolBatchController;

class CGLShootShiwake : public CPradolController {
    KX_DECLARE_SERIAL(CGLShootShiwake)
public:
    static constexpr int kRecordVersion = 4;
    enum StageStyle { kForShooter = 0, kForKvt = 1 };

    CGLShootShiwake();
    ~CGLShootShiwake() override;
    CGLShootShiwake(const CGLShootShiwake&) = delete;
    CGLShootShiwake& operator=(const CGLShootShiwake&) = delete;

    // ---- Element operations --------------------------------------------------------------------
    void Serialize(CArchive& ar) override;
    void BuildParameterList(CPtrList* list) override;
    int Init() override;
    // Queues the message; one is handled per step, in arrival order.
    void AddJob(std::unique_ptr<CMessage> message) override;
    void Draw(DrawingView* view, int showAll, int solid) override;
    BOOL UpdateStep(float dt, BOOL logFlag, CGLElement* source) override;
    int EditProperties() override;
    int ApplyProperties() override;
    // The links the controller resolved and its master are forgotten when they leave the model.
    bool HoldsDeviceTables() const override { return true; }
    bool ForgetDevice(CGLElement* element) override;

    // ---- Plans ---------------------------------------------------------------------------------
    // The KVT chute of (store, area) in the batch: "AS1S<n>"/"AS2S<n>" with the sorter prefix, the
    // number alone without; empty when the chute is beyond both sorters or unplanned.
    virtual CString FindKvtChute(const CString& batch, const CString& storeCode, const CString& areaCode, int prefix);
    // The chute of an order record (its store and area columns) in the batch: FindKvtChute.
    virtual CString GetChuteForOrder(const CString& batch, const CString& storeCode, const CString& areaCode,
                                     int prefix) {
        return FindKvtChute(batch, storeCode, areaCode, prefix);
    }
    // Elements 1, 2 and 3: the chute, station and KVT files; the schedule file is the controllers'
    // shared "HotenNyuko". 0 with fewer than four elements or when the KVT file is not read.
    virtual int StartBatch(const CStringArray& files);
    virtual void ClearBatchPlans();
    virtual int ReadChuteFile(const CString& fileName);
    virtual int ReadStationFile(const CString& fileName);
    virtual int ReadKvtFile(const CString& fileName);
    // "Shoot_%03d;Shoot_%03d_%03dIn;" of the chute and station, else "UNKNOWN;UNKNOWN;".
    virtual CString FindChuteLocation(const CString& batch, const CString& areaCode, const CString& storeCode);
    virtual ShootChutePlan* FindChute(const CString& batch, int shooterNo);
    virtual ShootStationPlan* FindStation(ShootChutePlan* chute, int stationNo);
    virtual ShootBatchPlan* FindBatch(const CString& batch);
    // Gives the sorted load (a customer box or pallet; the other is null) its barcode and
    // destination.
    virtual void AssignDestination(CGLElement* box, CGLElement* pallet);
    // Counts the load's pieces at its station: the chute's open stations left (0: the chute's plan
    // is complete), or a negative number when the load is outside the plan or over its station's.
    virtual int CountIntoPlan(CGLElement* box, CGLElement* pallet);
    // The shooter number of the area's chute in the batch, -1 when none.
    virtual int FindShooterNo(const CString& batch, const CString& areaCode);
    virtual void DumpBatchPlans();

    // ---- Progress ------------------------------------------------------------------------------
    virtual int GetKvtRemaining() { return m_nKvtRemaining; }
    // A cage station has finished its part of the batch (or, in KVT mode, a KVT piece came): the
    // sorting cages (KVT pieces) still to come.
    virtual int OnCageFinished();
    virtual void SetCurrentBatch(CString batch);
    virtual CString GetCurrentBatch() { return m_strCurrentBatch; }
    virtual int GetStageStyle() { return m_nStageStyle; }
    virtual void ClearSchedule() { m_listSchedule.clear(); }
    virtual int ReadScheduleFile(const CString& fileName);
    virtual void UpdateBoard();
    virtual int GetKvtShootNo1() { return m_nKvtShootNo1; }
    // The setting "Shoot No(KVT1)": the last chute of the first KVT sorter.
    int GetFirstKvtChute() { return GetKvtShootNo1(); }
    virtual int GetKvtShootNo2() { return m_nKvtShootNo2; }
    // "LOAD" at the source, "UNLOAD" at the destination and "GOTO_POS" to (position, 0, 0) of the
    // controller's frame, all named after the move serial.
    virtual void SendWorkerLoadJob(CGLElement* worker, const CString& source, const CString& destination, int position);
    // 2 for batches 1 and 2 of every four, else 1.
    virtual int GetBatchPhase();
    // The first sorting cage with no load that is not busy, or null.
    virtual CGLCageStation* FindFreeCage();
    virtual int SumCageCounts();
    virtual void SetCagesBatchFlag(int flag);
    virtual int GetPhasePerBatch() { return m_nPhasePerBatch; }
    virtual void SetStageStyle(int style) { m_nStageStyle = style; }
    // What a worker's chute plan reads of the batch: the boxes of the current batch's plan not yet
    // counted, one box counted (the boxes left after it, 0 once the batch is done), the batch kind
    // (1 or 2, as the batch phase) and the batch's text.
    virtual int GetRemainingCount();
    virtual int CountBox();
    virtual int GetBatchKind() { return GetBatchPhase(); }
    CString GetBatchText() override { return m_strCurrentBatch; }

    // Resolves the links of the link map: worker, feed and cage conveyors, cage stations, board.
    virtual int ResolveLinks();
    // A cage station reports pieces taken from a preparation cage.
    virtual void AddCountedPieces(int n);
    virtual int IsBoardShown();

    // ---- Settings and state --------------------------------------------------------------------
    void SetMaster(CPradolBatchController* master) { WakeUp(); m_pMaster = master; }
    CPradolBatchController* GetMaster() const { return m_pMaster; }
    int GetShootNo() const { return m_nShootNo; }
    void SetShootNo(int n) { m_nShootNo = n; }
    void SetKvtShootNo1(int n) { m_nKvtShootNo1 = n; }
    void SetKvtShootNo2(int n) { m_nKvtShootNo2 = n; }
    void SetPhasePerBatch(int n) { m_nPhasePerBatch = n; }
    int GetPrepCageCount() const { return m_nPrepCageCount; }
    int GetSortCageCount() const { return m_nSortCageCount; }
    int GetCagesLeft() const { return m_nCagesLeft; }
    int GetPlanTarget() const { return m_nPlanTarget; }
    int GetPhaseCounter() const { return m_nPhaseCounter; }
    int GetMoveSerial() const { return m_nMoveSerial; }
    void SetMoveSerial(int n) { m_nMoveSerial = n; }
    int GetKvtPending() const { return m_nKvtPending; }
    int IsKvtDone() const { return m_bKvtDone; }
    float GetBoardClock() const { return m_fBoardClock; }
    CGLElement* GetBoard() const { return m_pBoard; }
    CGLElement* GetCageConveyer() const { return m_pCageConveyer; }
    CGLElement* GetFeedConveyer() const { return m_pFeedConveyer; }
    const std::vector<std::unique_ptr<ShootBatchPlan>>& GetBatchPlans() const { return m_listBatches; }
    int GetScheduleCount() const { return int(m_listSchedule.size()); }
    // The messages waiting for their step, oldest first (the controller keeps them).
    const CObList& GetPendingMessages() const { return m_listPending; }

private:
    // ---- Helpers -------------------------------------------------------------------------------
    // The lines of a plan file split at tabs, comments skipped; false (logged) when it cannot be
    // opened, false (not logged) for an empty name.
    bool ReadPlanLines(const CString& fileName, std::vector<CStringArray>& lines);
    void LogEvent(int level, int kind, const CString& text);
    void LogIrregularDestination(const CString& batch, const CString& shooter, const CString& cage, int pieces);
    // The cage stations of the link map in map order, of a type (0: all).
    std::vector<CGLCageStation*> LinkedCages(int type);
    CGLCageStation* FindPreparationCage();
    int HandleMessage(std::unique_ptr<CMessage> message);
    void PrepareBatchEnd(const CMessage& message);
    void FinishBatch();
    void ForceFinishBatch();
    void AssignCages();
    void WatchPhaseTarget();
    void WatchKvtFeed();
    bool HasNothingToWatch();

    // ---- Stored --------------------------------------------------------------------------------
    int m_nVersion = kRecordVersion;
    int m_nShootNo = 0;
    int m_nStageStyle = kForShooter;
    int m_nKvtShootNo1 = 102;
    int m_nKvtShootNo2 = 204;
    int m_nPhasePerBatch = 0;
    int m_nPrepCageCount = 0;

    // ---- Run time ------------------------------------------------------------------------------
    CString m_strCurrentBatch;
    int m_nBoxesCounted = 0;  // boxes of the current batch counted by a worker's plan
    CString m_strLastPlannedBatch = "0";
    CString m_strLastLoadBatch;
    int m_nPlanTarget = 0;
    int m_bPlanPending = 0;
    int m_nPhaseCounter = 0;
    int m_nMoveSerial = 0;
    int m_nCagesLeft = 0;
    int m_nSortCageCount = 0;
    int m_nKvtRemaining = 0;
    int m_nKvtPending = 0;
    int m_bKvtDone = 0;
    CGLShootConveyer* m_pKvtConveyer = nullptr;
    CPradolBatchController* m_pMaster = nullptr;
    CGLElement* m_pWorker = nullptr;
    CGLElement* m_pFeedConveyer = nullptr;
    CGLElement* m_pCageConveyer = nullptr;
    CGLElement* m_pBoard = nullptr;
    float m_fBoardClock = 0.0f;
    float m_fBoardHoldTime = 30.0f;
    float m_fSinceCount = 0.0f;
    CObList m_listPending;  // owned CMessage objects
    std::vector<ShootScheduleEntry> m_listSchedule;
    std::vector<std::unique_ptr<ShootBatchPlan>> m_listBatches;
};
