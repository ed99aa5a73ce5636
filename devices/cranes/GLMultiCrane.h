#pragma once
// CGLMultiCrane: a stacker crane with two load-handling arms on one platform. The first arm works
// with the crane's own job members, the second with a parallel set kept here. In double rack mode
// the crane serves four racks: banks 3 and 4 stand behind banks 1 and 2 and are reached through the
// front cell. It keeps its jobs in arrival order, splits each into sub-jobs (moving a front pallet
// aside and back where a back cell is served) and runs every sub-job as a list of actions, one arm
// at a time; in cycle mode it pairs a storing job with a retrieval job.
#include <initializer_list>
#include <memory>

#include "core/Message.h"
#include "core/Timer.h"
#include "devices/cranes/GLCrane.h"
#include "fw/List.h"

class CGLMultiCrane : public CGLCrane {
    KX_DECLARE_SERIAL(CGLMultiCrane)
public:
    CGLMultiCrane();
    ~CGLMultiCrane() override;

    static constexpr int kMultiCraneVersion = 12;
    // Status bit of the four relocation cells in double rack mode.
    static constexpr unsigned char kCellRelocation = 0x08;

    // The two-arm defaults only (the crane's own were set by its constructor).
    int Init() override;
    // The crane's record, then the two-arm block (always written as the current version), a
    // timer record and the action list; relocation cells marked in double rack mode.
    void Serialize(CArchive& ar) override;

    int GetJobState2() const { return m_nJobState2; }
    void SetJobState2(int state) { m_nJobState2 = state; }
    int GetRelocationState() const { return m_nRelocationState; }
    void SetRelocationState(int state) { m_nRelocationState = state; }
    int GetArmState2() const { return m_nArmState2; }
    void SetArmState2(int state) { m_nArmState2 = state; }
    float GetSecondForkMotion() const { return m_fForkMotion2; }
    void SetSecondForkMotion(float v) { m_fForkMotion2 = v; }
    float GetSecondArmPosition() const { return m_fArmPosition2; }
    void SetSecondArmPosition(float v) { m_fArmPosition2 = v; }
    int GetDoubleRackMode() const { return m_bDoubleRackMode; }
    void SetDoubleRackMode(int on) { m_bDoubleRackMode = on ? 1 : 0; }
    int GetCurrentAction() const { return m_nCurrentAction; }
    void SetCurrentAction(int action) { m_nCurrentAction = action; }
    int GetCurrentAction2() const { return m_nCurrentAction2; }
    void SetCurrentAction2(int action) { m_nCurrentAction2 = action; }
    int GetTransferBank() const { return m_nTransferBank; }
    void SetTransferBank(int bank) { m_nTransferBank = bank; }
    int GetTransferBank2() const { return m_nTransferBank2; }
    void SetTransferBank2(int bank) { m_nTransferBank2 = bank; }
    CGLElement* GetIOSection2() const { return m_pIOSection2; }
    CGLElement* GetJobPallet2() const { return m_pJobPallet2; }
    void SetTargetCell2(int bank, int bay, int level) { m_nTargetBank2 = bank, m_nTargetBay2 = bay, m_nTargetLevel2 = level; }
    void GetTargetCell2(int& bank, int& bay, int& level) const { bank = m_nTargetBank2, bay = m_nTargetBay2, level = m_nTargetLevel2; }
    void GetSourceCell(int& bank, int& bay, int& level) const { bank = m_nSourceBank, bay = m_nSourceBay, level = m_nSourceLevel; }
    void GetJobCell(int& bank, int& bay, int& level) const { bank = m_nJobBank, bay = m_nJobBay, level = m_nJobLevel; }
    void GetJobCell2(int& bank, int& bay, int& level) const { bank = m_nJobBank2, bay = m_nJobBay2, level = m_nJobLevel2; }
    float GetTravelTarget2() const { return m_fTravelTarget2; }
    float GetLiftTarget2() const { return m_fLiftTarget2; }
    int GetJobType() const { return m_nCurrentMessageType; }
    int GetJobType2() const { return m_nJobType2; }
    // The in/out mode ("m_nNyuSyukoMode") of the sub-job in hand, 0 while none is.
    int GetWorkInOutMode() const { return m_nWorkInOutMode; }
    CString GetJobDestination2() const { return m_strJobDestination2; }
    int GetEntryNo2() const { return m_nEntryNo2; }
    const CString& GetLastLocation() const { return m_strLastLocation; }
    CObList& GetJobList() { return m_JobList; }
    CObList& GetSubJobList() { return m_SubJobList; }
    CObList& GetActionList() { return m_ActionList; }
    CTimer& GetCycleTimer() { return m_CycleTimer; }
    float GetCycleWaitTime() const { return m_fCycleWaitTime; }
    float GetAuxTimerLimit() const { return m_fAuxTimerLimit; }
    int GetPriorityOut() const { return m_bPriorityOut; }
    int GetCycleMode() const { return m_bCycleMode; }
    int GetArmSide2() const { return m_nArmSide2; }
    int GetArmOut2() const { return m_bArmOut2; }
    void SetAxisTargets2(float lift, float travel) { m_fLiftTarget2 = lift, m_fTravelTarget2 = travel; }
    int HaveSecondArmAxesArrived() const { return m_bTravelArrived2 && m_bLiftArrived2; }

    // Sets or clears bit 0x08 of a cell.
    void SetCellFlag8(int bank, int bay, int level, bool on);
    // The first arm's work ended: target cell, stop flag, exit, arrival flags, job state, pallet
    // slot, arm state and pending pallet cleared (the pallet itself is not touched).
    void ClearFirstArm();
    // The same for the second arm.
    void ClearSecondArm();

    // ---- Drawing -------------------------------------------------------------------------------------
    // Sides 1 and 2 either side of the aisle, in double rack mode sides 3 and 4 a cell width behind
    // them; a side up to the bank count. Simple form: frames of the visible sides; normal form:
    // supports of the visible sides, of all four in double rack mode.
    void DrawRackSides(DrawingView* view, int showAll, int solid) override;
    // The pallets and markers of each drawn side, when pallets are shown.
    void DrawRackContents(DrawingView* view, int showAll, int solid) override;
    // The crane's platform and first arm, then the second arm and its pallet a platform behind.
    void DrawCranePlatform(DrawingView* view, int showAll, int solid, int moving, int still) override;
    // One arm with its pallet at the platform's place: the first (second false) or the second.
    void DrawArm(DrawingView* view, int showAll, int solid, int moving, int still, bool second);
    float GetRackSideX(int side);
    int IsRackSideDrawn(int side);

    // ---- Property sheet ----------------------------------------------------------------------------
    // "MultiCrane Parameters": the crane's sheet with the two-arm options and no logic page.
    int EditProperties() override;
    // The four row groups, then the acceleration and level pages.
    void AddCranePropertyPage(CParameterSheetBuilder* builder, CGeneralDialog* sheet) override;
    void AddSpeedParameters(CParameterSheetBuilder* builder, CGeneralDialog* sheet);
    void AddDimensionParameters(CParameterSheetBuilder* builder, CGeneralDialog* sheet);
    void AddDisplayParameters(CParameterSheetBuilder* builder, CGeneralDialog* sheet);
    void AddRackParameters(CParameterSheetBuilder* builder, CGeneralDialog* sheet);
    // Colours and group back, a changed fork style (bay count at least 2), the host told, the
    // motion page, the rack rebuilt, the relocation cells marked, the cycle wait applied.
    int ApplyProperties() override;

    // ---- Step and actions ---------------------------------------------------------------------------
    // The element's step, then while both arms are idle the next sub-job is dispatched, its action
    // list built and its job started; the next action is taken once the current one is done, and
    // the current action runs.
    BOOL UpdateStep(float dt, BOOL logFlag, CGLElement* source) override;
    // 0 finish, 1 to 3 move, take, put of the first arm, 4 to 6 of the second; others nothing.
    int ExecuteAction(int action, float dt, BOOL logFlag, CGLElement* source);
    int IsActionDone() const { return m_bActionDone; }
    void SetActionDone(int done) { m_bActionDone = done; }
    // A pallet offered by a child I/O section: taken by a waiting arm, or an idle arm starts out.
    int OnStatusChanged(CGLElement* load, CGLElement* source) override;
    // The first arm takes the pallet in job state 5, else the second arm (first arm loaded); to the
    // output section its destination names, or to the job cell.
    int AcceptLoadByArm(CGLElement* load) override;
    // The pallet onto that arm: to the output section its destination names, or to the arm's job
    // cell when it may be stored there; 1 when taken.
    int TakeLoadOntoArm(CGLElement* load, bool second);
    // Fork transfers of each arm in arm modes 1 and 2, with the arm's side decision.
    int StepArmMode1(float& dt);
    int StepArmMode2(float& dt);
    int StepSecondArmTransfer(float& dt);
    int StepSecondArmMode1(float& dt);
    int StepSecondArmMode2(float& dt);
    // Put and take completions of each arm; 1 while the fork is still on its way out.
    bool FinishJob(float dt) override;
    int FinishSecondJob();
    bool TakeJobPallet() override;
    int TakeSecondJobPallet();
    // Every message of the action list and the five job lists deleted.
    void DeleteAllJobLists();
    // The first arm's pallet is the crane's own held load (GetLoad2), the second arm's the
    // element's other load slot (GetLoad); each arm is tested on its own.
    bool IsCarrying() { return GetLoad2() != nullptr; }
    bool IsCarrying2() { return GetLoad() != nullptr; }

    // ---- Rack sides -----------------------------------------------------------------------------
    // Side n (1 to 4) holds the pallets of bank n; sides 1 and 2 are the crane's own lists.
    CObList& GetRackSide(int side) override;
    int GetLoadCount() override;
    // The crane's selection takes the pallets of all four sides with it.
    void SelectHeldObjects() override;
    // Four banks in double rack mode, else the crane's two.
    void InitRackGeometry() override;
    CGLElement* FindStoredLoadAt(int bank, int bay, int level) override;
    CGLElement* FindStoredLoadByName(const CString& name);
    CGLElement* FindStoredLoadByBarcode(const CString& barcode) override;
    // Banks 1 to 4: the pallet at the cell leaves its side and the cell (logged as taken); the
    // cell's retrieval reservation is cleared. An empty cell or another bank logs the cell.
    CGLElement* TakeLoadFromCell(int bank, int bay, int level) override;
    int AddPalletToRack1(CGLElement* pallet) override;
    int AddPalletToRack2(CGLElement* pallet) override;
    int AddPalletToRack3(CGLElement* pallet) override;
    int AddPalletToRack4(CGLElement* pallet) override;
    // The location check by the state of the arms (see the source).
    int CanStorePallet(CGLElement* pallet) override;
    // The load table sized to the rack, every pallet of the four sides entered again; a refused one
    // leaves its side and the model.
    void ResizeCellTables() override;
    // None of the bits 0x01, 0x02, 0x04, 0x08.
    bool IsCellFree(int bank, int bay, int level) override;
    // Disabled locations recorded from bits 0x01 and 0x08.
    void StoreDisabledLocations() override;
    // Markers as the crane's; a cell with bit 0x01 or 0x08 shows disabled.
    void ShowLocationMarkers(int on) override;
    // A random pallet of the fullest side (side 1 first on a tie), or null.
    CGLElement* PickRandomRackSide() override;
    // Random choice among the passing cells, whatever the retrieval order.
    bool FindRetrievalCell(int* bank, int* bay, int* level) override;
    // The first pallet of the fullest side not at the first arm's target cell whose cell is free.
    CGLElement* FindFreeStoredLoad();
    // A free cell of the retrieval search; 1 when found.
    int FindFreeRetrievalCell(int* bank, int* bay, int* level);
    // One event: kind 0 put (level 3, type 31), 1 taken (level 3, type 30), 2 removed for an I/O
    // section (level 1, type 32); text "<crane>,Location BB-YY-LL.".
    void LogPalletLocation(CGLElement* pallet, int kind);
    void LogCellLocation(int bank, int bay, int level, int kind);
    // Side of an arm's fork stroke for a job state: 1 positive (even banks), 0 negative.
    int GetTransferSide(int jobState);
    int GetSecondArmTransferSide(int jobState);
    // The crane's listing of sides 1 and 2, then sides 3 and 4 the same way.
    void ListLoadLocations(CString text, CStringList& list) override;
    void RemoveReference(CGLElement* element) override;
    void DropDeletedReferences(const CElementLoadTracker& tracker) override;
    BOOL Reset() override;
    // Every stored pallet of the four sides leaves its cell and the model.
    void DeleteStoredLoads() override;
    // "Return(GetValue)": the crane's values and the pallet lists of the four sides.
    void AnswerGetValue(std::unique_ptr<CMessage> message);
    void ReceiveMessage(std::unique_ptr<CMessage> message) override;

    // ---- Job starts -----------------------------------------------------------------------------
    // Dispatch on the job's type (3, 6, 2, 9, 10); 0 when the start gives 0, else 1. A start that
    // answers 0 has either dropped the job (logged) or put it back on the job list.
    bool StartJob(std::unique_ptr<CMessage>& job) override;
    int StartSecondArmJob(std::unique_ptr<CMessage>& job);
    int StartStoringJob(std::unique_ptr<CMessage>& job);
    int StartStoringJob2(std::unique_ptr<CMessage>& job);
    bool StartRetrievalToAnyExitJob(std::unique_ptr<CMessage>& job) override;
    int StartRetrievalToAnyExitJob2(std::unique_ptr<CMessage>& job);
    int StartRetrievalToIOSectionJob(std::unique_ptr<CMessage>& job);
    int StartRetrievalToIOSectionJob2(std::unique_ptr<CMessage>& job);
    int StartRelocationOutJob(std::unique_ptr<CMessage>& job);
    int StartRelocationOutJob2(std::unique_ptr<CMessage>& job);
    int StartRelocationBackJob(std::unique_ptr<CMessage>& job);
    int StartRelocationBackJob2(std::unique_ptr<CMessage>& job);
    // The exit chosen and the cell confirmed or chosen for a retrieval; with requeue a job without
    // an exit goes back to the job list.
    virtual int TakeLoadFromRack(int* bank, int* bay, int* level, std::unique_ptr<CMessage>& job, int requeue);
    virtual int TakeLoadFromRack2(int* bank, int* bay, int* level, std::unique_ptr<CMessage>& job, int requeue);
    void ReadCellDestination(const CMessage& job);
    void ReadSecondCellDestination(const CMessage& job);
    // The destination of the first or the second fork.
    void ReadForkCellDestination(const CMessage& job, bool second);
    // The first or the second fork's travel and lift targets at a cell of the rack.
    void AimForkAtCell(bool second, int bay, int level);
    int TakeSecondArmPallet();
    int PrepareSecondArmUnload();
    int PrepareSecondArmLoad();
    // One step of an arm's stroke towards a front or back bank; 1 when the target is reached.
    virtual int MoveArmStroke(int out, int side, float* stroke, float* dt);
    virtual int MoveSecondArmStroke(int out, int side, float* stroke, float* dt);
    // The axes planned so that the first (second) arm stands at its travel and lift targets.
    virtual void PlanMoveToTarget() { StartAxes(); }
    virtual void PlanMoveToTarget2() { StartMoveToTarget(); }
    float GetSecondArmTravelPosition();
    void StartMoveToTarget();
    void AdvanceSecondArmAxes(float* dt);
    // ---- Job intake and dispatch ------------------------------------------------------------------
    // More waiting jobs than this and the oldest is dropped (logged) before a new one is appended.
    static constexpr int kJobListBound = 200;
    // The job at the end of the job list: arrival order, whatever its priority.
    void AddJob(std::unique_ptr<CMessage> message) override;
    bool HasWork() const { return !m_JobList.IsEmpty(); }
    // The next job that may start now, off the job list and in crane coordinates: storing first,
    // or retrieval first with priority-out set. Null when none.
    std::unique_ptr<CMessage> TakeNextWork();
    // The first startable job of modes 4 and 8 (a power-off request met first stops the walk) ...
    std::unique_ptr<CMessage> TakeNextStoringJob();
    // ... and of modes 3 and 7, while the racks hold a pallet.
    std::unique_ptr<CMessage> TakeNextRetrievalJob();
    // The storing cell (both cells in mode 8) confirmed or chosen and written into the job; 1 when
    // it can start. A refused job keeps its keys and leaves no reservation.
    int CheckStoringJob(CMessage& job);
    // The pallet(s) and the exit confirmed or chosen and written into the job; 1 when it can start.
    // A job whose pallet cannot be found is dropped (logged) and the pointer cleared.
    int CheckRetrievalJob(std::unique_ptr<CMessage>& job);
    // 1 for a two-arm job whose cells stand one behind the other; "bChangeActionList" then says
    // whether the second arm goes first.
    int SetPairOrder(CMessage& job);
    // 0 for a two-arm retrieval naming one cell twice.
    int HasDistinctTargets(const CMessage& job);
    // The next job taken and split into sub-jobs on the sub-job list; 1 when queued.
    int DispatchNextJob();
    // Cycle mode: one storing and one retrieval job gathered, one per call; 1 when the pair is
    // complete or the wait for a partner has run out.
    int CollectCycleJobs(float dt);
    std::unique_ptr<CMessage> TakeCycleStoringJob();
    std::unique_ptr<CMessage> TakeCycleRetrievalJob();
    // The head of the cycle job list split into sub-jobs on the staging list; 1 when queued.
    int DispatchCycleJob();
    void QueueCycleSingleJob(const CMessage& job);
    void QueueCycleDoubleJob(const CMessage& job);
    void QueueCycleSingleJobWithRelocation(const CMessage& job);
    void QueueCycleDoubleJobWithBothRelocations(const CMessage& job);
    void QueueCycleDoubleJobWithFirstRelocation(const CMessage& job);
    void QueueCycleDoubleJobWithSecondRelocation(const CMessage& job);
    // The staged sub-jobs in execution order: relocations out, storing, retrieval, relocations back.
    void SortCycleSubJobs();
    // The head of a list, in crane coordinates; null when the list is empty.
    std::unique_ptr<CMessage> PopSubJob();
    std::unique_ptr<CMessage> PopCycleJob();
    std::unique_ptr<CMessage> PopCycleSubJob();
    bool HasSubJobs() const { return !m_SubJobList.IsEmpty(); }
    bool HasCycleJobs() const { return !m_CycleJobList.IsEmpty(); }
    bool HasCycleSubJobs() const { return !m_CycleSubJobList.IsEmpty(); }
    bool HasStagedCycleSubJobs() const { return !m_CycleStagingList.IsEmpty(); }
    // The world destinations of an "IOSection2" job in crane coordinates, once: the world values
    // are kept in the "Old" keys and the job is marked converted.
    CMessage& ConvertJobToCraneCoordinates(CMessage& job);
    // The job's own sub-job, one arm or two, in world coordinates again.
    virtual std::unique_ptr<CMessage> CloneJobMessage(const CMessage& job);
    virtual std::unique_ptr<CMessage> CloneDoubleJobMessage(const CMessage& job);
    // The reservations a sub-job's acceptance made, released (storing 0x02 on its cells,
    // retrieval 0x04, and 0x04 on the front cell of a back cell).
    void ReleaseJobReservations(const CMessage& job);
    CObList& GetCycleJobList() { return m_CycleJobList; }
    CObList& GetCycleStagingList() { return m_CycleStagingList; }
    CObList& GetCycleSubJobList() { return m_CycleSubJobList; }
    void SetPriorityOut(int on) { m_bPriorityOut = on ? 1 : 0; }
    void SetCycleMode(int on) { m_bCycleMode = on ? 1 : 0; }
    void SetCycleWaitTime(float seconds) { m_fCycleWaitTime = seconds, m_CycleTimer.SetLimit(seconds); }
    int IsCycleReady() const { return m_bCycleReady; }
    int IsCycleStoringTaken() const { return m_bCycleStoringTaken; }
    int IsCycleRetrievalTaken() const { return m_bCycleRetrievalTaken; }
    // The three collection flags cleared and the wait stopped, once the staged sub-jobs are sorted.
    void EndCycleCollection();

    // ---- Action lists and relocation --------------------------------------------------------------
    // Actions 1, 2, 1, 3, 0.
    void BuildSingleActionList();
    // The two-arm list of the sub-job's mode and "bChangeActionList".
    void BuildActionList(const CMessage& subJob);
    // The list of the sub-job's mode (two-arm for 5 to 8, one-arm for 1 to 4), then its cell
    // reservations released; 0 for any other mode, nothing built.
    int BuildSubJobActionList(const CMessage& subJob);
    // Ends the list: arms cleared, the actions left deleted. Answers 1.
    virtual int FinishActionList();
    int IsTwoArmActionList() const { return m_bTwoArmActionList; }
    // Reads both jobs' cells and marks which needs its front pallet moved aside; 1 when usable.
    virtual int MarkRelocations(CMessage& job);
    bool CheckFirstRelocation(int bank, int bay, int level);
    bool CheckSecondRelocation(int bank, int bay, int level);
    bool ChooseFirstRelocationCell(int bank, int bay, int level);
    bool ChooseSecondRelocationCell(int bank, int bay, int level);
    // The first free relocation cell, marked taken; a back one only while its front cell is empty.
    bool ChooseRelocationCell(int* bank, int* bay, int* level);
    // Relocation cells holding no pallet are free again.
    void ReleaseRelocationCells();
    int IsRelocationCellTaken(int index) const { return index >= 0 && index < 4 ? m_bRelocationCellTaken[index] : 0; }
    int GetRelocateJob1() const { return m_bRelocateJob1; }
    int GetRelocateJob2() const { return m_bRelocateJob2; }
    void GetRelocationCell(int& bank, int& bay, int& level) const { bank = m_nRelocationBank, bay = m_nRelocationBay, level = m_nRelocationLevel; }
    void GetRelocationCell2(int& bank, int& bay, int& level) const { bank = m_nRelocationBank2, bay = m_nRelocationBay2, level = m_nRelocationLevel2; }
    // Sub-jobs pushed at the head of the sub-job list; with relocation: relocation back, the job,
    // relocation out, so they run out, job, back.
    void QueueSingleJob(const CMessage& job);
    void QueueDoubleJob(const CMessage& job);
    void QueueSingleJobWithRelocation(const CMessage& job);
    void QueueDoubleJobWithBothRelocations(const CMessage& job);
    void QueueDoubleJobWithFirstRelocation(const CMessage& job);
    void QueueDoubleJobWithSecondRelocation(const CMessage& job);
    // The job's own sub-job for that cell (one arm) or those cells (two arms).
    virtual std::unique_ptr<CMessage> MakeSingleJobMessage(int bank, int bay, int level, const CMessage& source);
    virtual std::unique_ptr<CMessage> MakeDoubleJobMessage(int bank, int bay, int level, int bank2, int bay2, int level2,
                                                   const CMessage* source);
    // Acceptance of a job before it is taken, with its cells reserved; a job whose pallet cannot be
    // found is dropped (logged) and the pointer cleared.
    bool ApplyFirstJobMessage(std::unique_ptr<CMessage>& job);
    // In double rack mode the pallet goes to rack 1 to 4 by its bank from the bank start number.
    int GetLocationCode(CGLElement* load, int* bank, int* bay, int* level) override;
    // In double rack mode the bank range is a range of ranks, rank 1 to 4 standing for banks 3, 4,
    // 1, 2 (back banks first); a single bank is searched as itself.
    bool FindCellBankLevelBay(int bank0, int bank1, int bay0, int bay1, int level0, int level1, int& outBank,
                              int& outBay, int& outLevel, int mode) override;
    bool FindCellLevelBayBank(int bank0, int bank1, int bay0, int bay1, int level0, int level1, int& outBank,
                              int& outBay, int& outLevel, int mode) override;
    bool FindCellBankBayLevel(int bank0, int bank1, int bay0, int bay1, int level0, int level1, int& outBank,
                              int& outBay, int& outLevel, int mode) override;
    bool FindCellBayLevelBank(int bank0, int bank1, int bay0, int bay1, int level0, int level1, int& outBank,
                              int& outBay, int& outLevel, int mode) override;

private:
    // The double-fork crane writes these members in a record of its own.
    friend class CGLBrelMultiCrane;
    // The two-arm members of the record, from the transfer bank to the retrieval priority, in the
    // current layout (no version).
    void SerializeArmMembers(CArchive& ar);
    int m_nMultiCraneVersion = kMultiCraneVersion;
    int m_nTransferBank = 0;
    int m_nRelocationState = 0;
    int m_bActionDone = 0;
    int m_nCurrentAction = 0;
    int m_bMoveStarted = 0;
    int m_nTransferBank2 = 0;
    CGLElement* m_pIOSection2 = nullptr;
    int m_nJobState2 = 0;
    int m_bDoubleRackMode = 0;
    CObList m_PalletRack3List;
    CObList m_PalletRack4List;
    int m_bTravelArrived2 = 0;
    int m_bLiftArrived2 = 0;
    int m_nArmState2 = 0;
    float m_fForkMotion2 = 0.0f;
    float m_fArmPosition2 = 0.0f;
    int m_bCycleMode = 0;
    int m_nWorkInOutMode = 0;  // not stored: a model reopened mid-job tells 0 until its next sub-job
    CTimer m_AuxTimer;
    float m_fAuxTimerLimit = 10.0f;
    float m_fCycleWaitTime = 30.0f;
    CTimer m_CycleTimer;
    CObList m_JobList;  // owned CMessage records, each list below too
    CObList m_SubJobList;
    CObList m_CycleJobList;
    CObList m_CycleSubJobList;
    CObList m_CycleStagingList;
    int m_bPriorityOut = 0;
    int m_nArmSide2 = 1;
    int m_bArmOut2 = 1;
    int m_bRelocateJob1 = 0;
    int m_bRelocateJob2 = 0;
    int m_bRelocationCellTaken[4] = {0, 0, 0, 0};
    int m_nJobBank = 0, m_nJobBay = 0, m_nJobLevel = 0, m_nFrontBank = 0;
    int m_nJobBank2 = 0, m_nJobBay2 = 0, m_nJobLevel2 = 0, m_nFrontBank2 = 0;
    int m_nRelocationBank = 0, m_nRelocationBay = 0, m_nRelocationLevel = 0;
    int m_nRelocationBank2 = 0, m_nRelocationBay2 = 0, m_nRelocationLevel2 = 0;
    int m_nSourceBank = 0, m_nSourceBay = 0, m_nSourceLevel = 0;
    int m_nSourceBank2 = 0, m_nSourceBay2 = 0, m_nSourceLevel2 = 0;
    int m_nTargetBank2 = 0, m_nTargetBay2 = 0, m_nTargetLevel2 = 0;
    int m_nJobType2 = 0;
    int m_nEntryNo2 = 0;
    int m_nPalletForm2 = 0;
    float m_fTravelTarget2 = 0.0f, m_fLiftTarget2 = 0.0f;
    CGLElement* m_pJobPallet2 = nullptr;
    CObList m_ActionList;  // owned CMessage records
    CString m_strJobDestination2;
    CString m_strJobPalletName2;
    int m_bCycleReady = 0, m_bCycleStoringTaken = 0, m_bCycleRetrievalTaken = 0;
    int m_bTwoArmActionList = 0;
    int m_nCurrentAction2 = 0;
    CString m_strLastLocation;
    CObList m_SpareList;
    int m_nExitNo2 = 0;

    int StoreOnSide(int side, CGLElement* pallet);
    int StartRelocationJob(std::unique_ptr<CMessage>& job, bool second, int state);
    int StartArmJob(std::unique_ptr<CMessage>& job, int type, bool second);
    int StartRetrievalToAnyExit(std::unique_ptr<CMessage>& job, bool second);
    // The retrieval to an I/O section of one arm: its pallet, exit, targets and job state 13.
    virtual int StartRetrievalToIOSection(std::unique_ptr<CMessage>& job, bool second);
    // The arm's exit by the rotation step; none: with requeue the arm is cleared and the job goes
    // back to the job list.
    bool SelectArmExit(std::unique_ptr<CMessage>& job, int requeue, bool second);
    // The arms' job states and exits, kept across a check that picks exits.
    struct ArmExits {
        int state, state2, exitNo, exitNo2;
        CGLElement *exit, *exit2;
    };
    ArmExits KeepArmExits() const;
    void RestoreArmExits(const ArmExits& kept);
    int TakeLoadFromRackFor(int* bank, int* bay, int* level, std::unique_ptr<CMessage>& job, int requeue, bool second);
    int MoveStroke(int out, int side, float* stroke, float* dt, int jobType, int action, int bank);
    int TransferSide(int jobState, CGLElement* load, int targetBank, int sourceBank, CGLElement* exit,
                     const CString& destination);
    struct ArmMembers;
    ArmMembers Arm(bool second);
    bool IsIdleForDispatch() const;
    void ClearArm(bool second);
    void StartArmAxes(bool second);
    int MoveAction(bool second, float dt);
    int TakeAction(bool second, float dt);
    int PutAction(bool second, float dt);
    // The arm's pending pallet out of its cell onto the arm; 1 when taken.
    virtual int TakeFromCellOnArm(bool second);
    // Job state 12: the pending pallet onto the arm and towards the arm's target cell.
    bool TakeForBarcodeCell(bool second);
    void HeadForArmExit(bool second);
    void HeadForArmTarget(bool second);
    // Into rack 1 to 4 by its bank, logged and reported; 1 when stored.
    int StoreArmPallet(CGLElement* pallet);
    // The arm's pallet to its exit when the exit has room; false while it has not.
    bool HandOverAtExit(bool second);
    int StepArmTransfer(bool second, float& dt);
    int StepArmTransferMode1(bool second, float& dt);
    int StepArmTransferMode2(bool second, float& dt);
    virtual int DecideArmSide(bool second);
    bool StrokeArm(bool second, float& dt);
    // The arm back without a pallet: its work ends (the stop text once per list).
    virtual void EndArmWork(bool second);
    int StartArmPut(bool second);
    int StartArmTake(bool second);
    int FinishArmJob(bool second);
    // The arm's take completion at the cell (job states 12, 13, 15, 16); 1 while the fork is out.
    virtual int TakeArmPallet(bool second);
    // The job walk of the take operations: the first job of the two modes that is accepted.
    std::unique_ptr<CMessage> TakeFromJobList(int mode, int twoArmMode, bool powerOffStops, bool cycle);
    // Steps 2 to 4 of the dispatch: the job split onto the sub-job list or the staging list.
    int DispatchJob(std::unique_ptr<CMessage> job, CObList& list);
    void QueueSingleJobOn(CObList& list, const CMessage& job);
    void QueueDoubleJobOn(CObList& list, const CMessage& job);
    void QueueSingleJobWithRelocationOn(CObList& list, const CMessage& job);
    void QueueDoubleJobWithBothRelocationsOn(CObList& list, const CMessage& job);
    void QueueDoubleJobWithFirstRelocationOn(CObList& list, const CMessage& job);
    void QueueDoubleJobWithSecondRelocationOn(CObList& list, const CMessage& job);
    // Relocation back of one pallet, the two-arm job, relocation out of that pallet.
    void QueueDoubleJobWithOneRelocationOn(CObList& list, const CMessage& job, const int (&front)[3],
                                           const int (&relocation)[3]);
    std::unique_ptr<CMessage> PopConverted(CObList& list);
    // A relocation sub-job between a front cell and its relocation cell: out (front to relocation)
    // or back; the pallet keys with the suffix ("" or "2") from the source's keys of that suffix.
    void AddRelocationKeys(CMessage& out, const CMessage& source, bool back, const int (&front)[3],
                           const int (&relocation)[3], const char* suffix);
    std::unique_ptr<CMessage> MakeRelocationMessage(const CMessage& source, bool back, const int (&front)[3],
                                                    const int (&relocation)[3]);
    std::unique_ptr<CMessage> MakeDoubleRelocationMessage(const CMessage& source, bool back);
    void AppendActions(std::initializer_list<int> actions);
    // Linked exits and I/O sections of the exit rotation.
    int CountExits();
    bool FindInFourRacks(const int (&nesting)[3], int bank0, int bank1, int bay0, int bay1, int level0, int level1,
                         int& outBank, int& outBay, int& outLevel, int mode);
    // Logs the text (level 3, kind 12), clears the arm's job state and exit and deletes the job.
    void DropArmJob(std::unique_ptr<CMessage>& job, const CString& text, bool second);
    // The pallet stored in the cell a retrieval starts from. With none there the cell (or the
    // pallet the cell table still holds) is logged, the job dropped and nullptr answered.
    CGLElement* FindRetrievalPalletOrDrop(std::unique_ptr<CMessage>& job, const CString& name, int bank, int bay,
                                          int level, bool second);
    // A newly chosen arm mode starts from forks at rest with the arm size of the mode.
    void ApplyArmModeChange();
};
