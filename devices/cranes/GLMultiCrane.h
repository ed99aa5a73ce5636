#pragma once
// CGLMultiCrane: a stacker crane with two load-handling arms on one platform. The first arm works
// with the crane's own job members, the second with a parallel set kept here. In double rack mode
// the crane serves four racks: banks 3 and 4 stand behind banks 1 and 2 and are reached through the
// front cell. This form holds the two-arm members and their record, the four rack sides with their
// searches, stores, takes and location log, and the start of each arm's job.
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
    // The first arm's job members back to idle (job state, arm state, exit, pending pallet).
    void ClearFirstArm();
    // The same for the second arm.
    void ClearSecondArm();
    // Every message of the action list and the five job lists deleted.
    void DeleteAllJobLists();
    // The first arm's pallet is the crane's own held load (GetLoad2), the second arm's the
    // element's other load slot (GetLoad); each arm is tested on its own.
    bool IsCarrying() { return GetLoad2() != nullptr; }
    bool IsCarrying2() { return GetLoad() != nullptr; }

    // ---- Rack sides -----------------------------------------------------------------------------
    // Side n (1 to 4) holds the pallets of bank n; sides 1 and 2 are the crane's own lists.
    CObList& GetRackSide(int side);
    int GetLoadCount() override;
    // Four banks in double rack mode, else the crane's two.
    void InitRackGeometry() override;
    CGLElement* FindStoredLoadAt(int bank, int bay, int level) override;
    CGLElement* FindStoredLoadByName(const CString& name);
    CGLElement* FindStoredLoadByBarcode(const CString& barcode);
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
    BOOL Reset() override;
    // Every stored pallet of the four sides leaves its cell and the model.
    void DeleteStoredPallets();
    // "Return(GetValue)": the crane's values and the pallet lists of the four sides.
    void AnswerGetValue(std::unique_ptr<CMessage> message);
    void ReceiveMessage(std::unique_ptr<CMessage> message) override;

    // ---- Job starts -----------------------------------------------------------------------------
    // Dispatch on the job's type (3, 6, 2, 9, 10); 0 when the start gives 0, else 1. A start that
    // answers 0 has either dropped the job (logged) or put it back on the job list.
    int StartJob(std::unique_ptr<CMessage>& job);
    int StartSecondArmJob(std::unique_ptr<CMessage>& job);
    int StartStoringJob(std::unique_ptr<CMessage>& job);
    int StartStoringJob2(std::unique_ptr<CMessage>& job);
    int StartRetrievalToAnyExitJob(std::unique_ptr<CMessage>& job);
    int StartRetrievalToAnyExitJob2(std::unique_ptr<CMessage>& job);
    int StartRetrievalToIOSectionJob(std::unique_ptr<CMessage>& job);
    int StartRetrievalToIOSectionJob2(std::unique_ptr<CMessage>& job);
    int StartRelocationOutJob(std::unique_ptr<CMessage>& job);
    int StartRelocationOutJob2(std::unique_ptr<CMessage>& job);
    int StartRelocationBackJob(std::unique_ptr<CMessage>& job);
    int StartRelocationBackJob2(std::unique_ptr<CMessage>& job);
    // The exit chosen and the cell confirmed or chosen for a retrieval; with requeue a job without
    // an exit goes back to the job list.
    int TakeLoadFromRack(int* bank, int* bay, int* level, std::unique_ptr<CMessage>& job, int requeue);
    int TakeLoadFromRack2(int* bank, int* bay, int* level, std::unique_ptr<CMessage>& job, int requeue);
    void ReadCellDestination(const CMessage& job);
    void ReadSecondCellDestination(const CMessage& job);
    int TakeSecondArmPallet();
    int PrepareSecondArmUnload();
    int PrepareSecondArmLoad();
    // One step of an arm's stroke towards a front or back bank; 1 when the target is reached.
    int MoveArmStroke(int out, int side, float* stroke, float* dt);
    int MoveSecondArmStroke(int out, int side, float* stroke, float* dt);
    float GetSecondArmTravelPosition();
    void StartMoveToTarget();
    void AdvanceSecondArmAxes(float* dt);
    // A job back on the job list, at its end.
    void AddJob(std::unique_ptr<CMessage> message) override;

private:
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
    int StartRetrievalToIOSection(std::unique_ptr<CMessage>& job, bool second);
    int TakeLoadFromRackFor(int* bank, int* bay, int* level, std::unique_ptr<CMessage>& job, int requeue, bool second);
    int MoveStroke(int out, int side, float* stroke, float* dt, int jobType, int action, int bank);
    int TransferSide(int jobState, CGLElement* load, int targetBank, int sourceBank, CGLElement* exit,
                     const CString& destination);
    // Logs the text (level 3, kind 12), clears the arm's job state and exit and deletes the job.
    void DropArmJob(std::unique_ptr<CMessage>& job, const CString& text, bool second);
};
