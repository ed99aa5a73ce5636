#pragma once
// CGLBrelMultiCrane: the double-fork, double-rack stacker crane of one customer's warehouse. It is
// a two-arm crane whose two forks may stand side by side on one carriage (double fork), serving
// racks two cells deep (double rack: bank 3 behind bank 1, bank 4 behind bank 2). A back cell is
// reached only through an empty front cell; a pallet in the way goes first to an exchange shelf, a
// cell the planner marks with the location-edit boxes (status bit 0x08).
//
// The class is spread over files by subject:
//   GLBrelMultiCrane.cpp            members, defaults, reset, record, cell states across rack changes
//   GLBrelMultiCraneProperties.cpp  property pages, applying them, stored defaults, parameter list,
//                                   context menu, drawing
//   GLBrelMultiCraneShelves.cpp     exchange shelves, stored-pallet lookups, pair targets, fork
//                                   targets and front-cell checks, the relocation check
//   GLBrelMultiCraneLocations.cpp   the location-edit boxes
//   GLBrelMultiCraneCellChoice.cpp  cell searches, storing and retrieval cells of a job
//   GLBrelMultiCraneCycles.cpp      cycle messages built from a job, escape cycles
//   GLBrelMultiCraneJobs.cpp        job intake, choice, checks and the queueing of cycles
//   GLBrelMultiCraneStep.cpp        the step, action lists and the two-fork actions
//   GLBrelMultiCraneTransfers.cpp   shipping take-out, fork positioning, transfers and their ends
#include <memory>
#include <vector>

#include "devices/cranes/GLMultiCrane.h"

class CGLBrelMultiCrane : public CGLMultiCrane {
    KX_DECLARE_SERIAL(CGLBrelMultiCrane)
public:
    static constexpr int kBrelVersion = 2;
    // The document command of the location-edit boxes' three states.
    static constexpr UINT ID_LOCATION_VALID = 33732;
    static constexpr UINT ID_LOCATION_INVALID = 33733;
    static constexpr UINT ID_LOCATION_EXCHANGE_SHELF = 33734;
    // Context pop-ups: with the double rack, and without it.
    static constexpr int kDoubleRackPopup = 165;
    static constexpr int kSingleRackPopup = 138;
    // The settings-file section of the crane's stored defaults.
    static constexpr const char* kDefaultsSection = "MultiCrane";

    // A rack cell, numbered from 1.
    struct Cell {
        int bank = 0, bay = 0, level = 0;
        bool operator==(const Cell&) const = default;
    };

    CGLBrelMultiCrane();
    ~CGLBrelMultiCrane() override;
    CGLElement* CreateInstance() override { return new CGLBrelMultiCrane; }

    // The two-arm defaults, then the platform as long as a cell, the crane's own defaults, a
    // single platform, and (unless Ctrl is held) the stored defaults of section "MultiCrane".
    int Init() override;
    // The two-arm reset, then the relocation, adjacent-pair, exchange-shelf and end-bay flags and
    // both forks' target cells cleared.
    BOOL Reset() override;
    // The crane's record, version 2, the two-arm members (without their own version), the three
    // options, fork side and shelf check (version 2), the cells refilled, the action list.
    void Serialize(CArchive& ar) override;
    // The cycle state no record holds, rebuilt once every element is read (RebuildCycleState).
    void OnModelLoaded() override;

    // The distance between the two forks' loads along the aisle.
    float GetLoadPitch() { return GetCranePlatformLength(); }

    // ---- Options and state --------------------------------------------------------------------------
    int IsDoubleRack() const { return GetDoubleRackMode(); }
    void SetDoubleRack(int on) { SetDoubleRackMode(on); }
    int IsDoubleFork() const { return m_bDoubleFork; }
    void SetDoubleFork(int on) { m_bDoubleFork = on ? 1 : 0; }
    int GetChangeActionList() const { return m_bChangeActionList; }
    void SetChangeActionList(int on) { m_bChangeActionList = on; }
    int GetPriorityMode() const { return m_nPriorityMode; }
    void SetPriorityMode(int mode) { m_nPriorityMode = mode; }
    int GetRestrictCraneMove() const { return m_bRestrictCraneMove; }
    void SetRestrictCraneMove(int on) { m_bRestrictCraneMove = on ? 1 : 0; }
    int GetAdjacentPair() const { return m_bAdjacentPair; }
    void SetAdjacentPair(int on) { m_bAdjacentPair = on; }
    int GetUseExchangeShelf() const { return m_bUseExchangeShelf; }
    void SetUseExchangeShelf(int on) { m_bUseExchangeShelf = on; }
    int GetEndBay1() const { return m_bEndBay1; }
    int GetEndBay2() const { return m_bEndBay2; }
    void SetEndBays(int bay1, int bay2) { m_bEndBay1 = bay1, m_bEndBay2 = bay2; }
    int GetDepalletizeCount1() const { return m_nDepalletizeCount1; }
    int GetDepalletizeCount2() const { return m_nDepalletizeCount2; }
    void SetDepalletizeCounts(int count1, int count2) { m_nDepalletizeCount1 = count1, m_nDepalletizeCount2 = count2; }
    int GetSameIOSection() const { return m_bSameIOSection; }
    void SetSameIOSection(int on) { m_bSameIOSection = on; }
    int GetFork1HighBay() const { return m_bFork1HighBay; }
    void SetFork1HighBay(int on) { m_bFork1HighBay = on; }
    int GetShelfCheck() const { return m_nShelfCheck; }
    void SetShelfCheck(int check) { m_nShelfCheck = check; }
    int GetBrelVersion() const { return m_nBrelVersion; }
    // The crane's fork targets (the job cells of the two arms), their front banks and exchange
    // shelves.
    Cell GetTarget1() const;
    Cell GetTarget2() const;
    Cell GetExchangeShelf1() const;
    Cell GetExchangeShelf2() const;
    int GetFrontBank1() const;
    int GetFrontBank2() const;

    // ---- Cell states across rack changes -------------------------------------------------------
    // Disabled cells (0x01) and exchange shelves (0x08) recorded apart, from the highest cell
    // index down, located with the size the status table was made for.
    void StoreDisabledLocations() override;
    // The status table sized to the rack, every byte 0, the recorded cells marked again where they
    // still exist; both records emptied.
    void RefreshDisabledCells() override;
    // None of the bits 0x01 to 0x08 (the two-arm crane's test).
    bool IsCellUnflagged(int bank, int bay, int level) { return CGLMultiCrane::IsCellFree(bank, bay, level); }
    // A cell outside the status table, or none of 0x01, 0x02, 0x04 (an exchange shelf is free).
    bool IsCellFreeOrShelf(int bank, int bay, int level);

    // ---- Exchange shelves, lookups, pair targets, relocation check -----------------------------
    // The exchange shelves of the racks, from the highest cell index down; rebuilt with the boxes.
    const std::vector<Cell>& GetExchangeShelves() const { return m_listExchangeShelves; }
    void ClearExchangeShelfList() { m_listExchangeShelves.clear(); }
    void RebuildExchangeShelfList();
    // A cycle starting on an exchange shelf leaves no reservation on it: its 0x02 (storing) or
    // 0x04 (retrieval) cleared and 0x08 set again.
    void ReleaseExchangeShelfReservation(const CMessage& cycle);
    // The shelf scan: the exchange shelves, highest cell index first, for one nearest-shelf search.
    const std::vector<Cell>& GetShelfScan() const { return m_listShelfScan; }
    void BuildShelfScan();
    void ClearShelfScan() { m_listShelfScan.clear(); }
    // Stored pallets, banks 1 to 4 each from its head: at a cell, or the cell of a named one (the
    // outputs keep their values when none has the name).
    CGLElement* FindStoredLoadAt(int bank, int bay, int level) override;
    void FindStoredLoadLocation(const CString& name, int& bank, int& bay, int& level);
    // The pallet of the barcode over the four banks: the crane's area, its bank from the first bank
    // number, bay and level; "" and zeros and false when none.
    bool FindLoadLocation(CString barcode, CString& area, int& bank, int& bay, int& level) override;
    // Both forks' target cells to 0 (the front banks stay).
    void ClearPairLocations();
    // The forks' targets from a job: storing modes 4 and 8 its "m_nBank"..., the others its crane
    // destinations. Answers true.
    bool LoadPairLocations(const CMessage& job);
    // False only for a double storing job whose second pallet would go in front of (or onto) the
    // first's cell: banks (1, 3), (2, 4) or equal, at one bay and level.
    bool IsStoringPairValid(const CMessage& job);
    // Which job halves need their front pallet moved first (marking the exchange shelves, the
    // escape keys and reservations); 1 usable, 0 refused.
    int MarkRelocations(CMessage& job) override;
    // Fork 1 is on the higher-bay side when the cycle's "ZDisplacement" lies below minus half the
    // rack's length.
    void SetForkSideFromJob(const CMessage& cycle);

    // ---- Fork targets and exchange shelves --------------------------------------------------------
    // The fork's target cell set; true when it is a back cell whose front cell must be cleared
    // first (the check's answer kept as the shelf check).
    bool SetTarget1(int bank, int bay, int level);
    bool SetTarget2(int bank, int bay, int level);
    // 0 nothing to move (or a move that needs no shelf), 1 an exchange shelf found, 2 none usable.
    int CheckFrontCell1(int frontBank, int bay, int level);
    int CheckFrontCell2(int frontBank, int bay, int level);
    // The nearest usable exchange shelf to the fork's target; true when one was written out.
    bool FindNearestExchangeShelf1(int& bank, int& bay, int& level);
    bool FindNearestExchangeShelf2(int& bank, int& bay, int& level);

    // ---- Location-edit boxes -----------------------------------------------------------------------
    // The crane's boxes removed; when on, one box per cell showing the cell's marks. The exchange
    // shelf list is rebuilt either way.
    void ShowLocationMarkers(int on) override;

    // ---- Sheet, defaults, parameters, menu, drawing ------------------------------------------------
    int EditProperties() override;
    // Speed, dimension, appearance and layout rows, the acceleration and level pages, the control
    // page.
    void AddCranePropertyPage(CParameterSheetBuilder* builder, CGeneralDialog* sheet) override;
    int ApplyProperties() override;
    void DestroyProperties() override;
    // Section "MultiCrane" written (1) or read (0), then what depends on it rebuilt.
    void SyncDefaultParameters(int write) override;
    void SyncBrelDefaultKeys(const ProfileTarget& target);
    // The crane's grouped list, then "DoubleFork" and "DoubleRack".
    void BuildGroupedParameterList(CPtrList* list) override;
    void GetContextMenu(DrawingView* view, int x, int y) override;
    // With the double fork, a platform two lengths long carrying both forks side by side.
    void DrawCranePlatform(DrawingView* view, int showAll, int solid, int moving, int still) override;
    void DrawDoubleForkPlatform(DrawingView* view, int showAll, int solid, int moving, int still);

    // ---- Cell choice (its own file) -----------------------------------------------------------------
    // A cell of the table, free (an exchange shelf counts), empty for want 0 or holding a pallet
    // for want 1; written to the outputs when it passes.
    bool TryCell(int bank, int bay, int level, int& outBank, int& outBay, int& outLevel, int want);
    // With the double rack the ordered searches map the bank index 1, 2, 3, 4 to banks 3, 4, 1, 2;
    // a fully given cell is tried as it stands; exchange shelves take part only while the one-shot
    // permission is on (a success switches it off). Without the double rack, the crane's searches.
    bool FindCellBayLevelBank(int bank0, int bank1, int bay0, int bay1, int level0, int level1, int& outBank,
                              int& outBay, int& outLevel, int want) override;
    bool FindCellBankBayLevel(int bank0, int bank1, int bay0, int bay1, int level0, int level1, int& outBank,
                              int& outBay, int& outLevel, int want) override;
    bool FindCellLevelBayBank(int bank0, int bank1, int bay0, int bay1, int level0, int level1, int& outBank,
                              int& outBay, int& outLevel, int want) override;
    bool FindCellBankLevelBay(int bank0, int bank1, int bay0, int bay1, int level0, int level1, int& outBank,
                              int& outBay, int& outLevel, int want) override;
    // The random search: the back two banks of the range, then the rest, each without shelves;
    // then, with the permission on, the same with shelves.
    bool FindRandomCell(int bank0, int bank1, int bay0, int bay1, int level0, int level1, int& outBank,
                        int& outBay, int& outLevel, int want) override;
    // A free, empty cell by the input logic, and an occupied one by the retrieval logic (the
    // two-arm crane's is always random); a logic value of no search searches as logic 0.
    int GetCraneDestination(int* bank, int* bay, int* level) override;
    bool FindRetrievalCell(int* bank, int* bay, int* level) override;
    // One of the cells passing TryCell, drawn from the run's generator; the permission switched off.
    bool FindRandomCellInBanks(int bank0, int bank1, int bay0, int bay1, int level0, int level1, int& outBank,
                               int& outBay, int& outLevel, int want);
    // The storing location a pallet brings, checked by the forks' phases, or one found and written
    // into the pallet; 0 with a logged line when it cannot be stored.
    int CanStorePallet(CGLElement* pallet) override;
    bool ResolveStoringLocation(CGLElement* pallet) { return CanStorePallet(pallet) != 0; }
    // A job's storing cell(s) chosen and written into it; their reservations released again.
    bool ChooseStoringCells(CMessage& job);
    // A job's pallet cell(s) chosen and written into it, and the I/O section its start will choose
    // checked (its z the job's "ZDisplacement"). A job abandoned on the way leaves the job list and
    // the pointer is cleared.
    bool ChooseRetrievalCells(std::unique_ptr<CMessage>& job);
    // The fork's station and its pallet's cell: the cell the job names, its barcode's pallet, or
    // a pallet picked; false when none (the job abandoned, or with requeue put back).
    bool FindShippingPallet1(int& bank, int& bay, int& level, std::unique_ptr<CMessage>& job, int requeue);
    bool FindShippingPallet2(int& bank, int& bay, int& level, std::unique_ptr<CMessage>& job, int requeue);
    // The start of a fork's retrieval looks for its pallet the same way.
    int TakeLoadFromRack(int* bank, int* bay, int* level, std::unique_ptr<CMessage>& job, int requeue) override {
        return FindShippingPallet1(*bank, *bay, *level, job, requeue) ? 1 : 0;
    }
    int TakeLoadFromRack2(int* bank, int* bay, int* level, std::unique_ptr<CMessage>& job, int requeue) override {
        return FindShippingPallet2(*bank, *bay, *level, job, requeue) ? 1 : 0;
    }
    // The rack questions of the storing choice: blocked empty cells (0x01, 0x02 or 0x04), at least
    // one or two; an empty exchange shelf reachable now (the permission switched on when so).
    bool HasBlockedEmptyCell();
    bool HasTwoBlockedEmptyCells();
    bool HasUsableExchangeShelf();
    // A back cell taken for the fork only while its front cell is empty (fork 1 reserves it).
    bool TryBackBankCell1(int bank, int bay, int level, CMessage& job);
    bool TryBackBankCell2(int bank, int bay, int level, CMessage& job);
    // The fork's storing cell: the requested search, the whole rack (reassign on), an exchange
    // shelf, the requested cell with an exchange move; written into the job.
    bool ChooseStoringCell1(int& bank, int& bay, int& level, CMessage& job);
    bool ChooseStoringCell2(int& bank, int& bay, int& level, CMessage& job);

    // ---- Cycle messages ------------------------------------------------------------------------------
    // One crane cycle from a job (its own cells or the given ones): storing or retrieval halves,
    // the destinations' "Old" values where set, the batch data of each fork.
    std::unique_ptr<CMessage> CloneJobMessage(const CMessage& job) override;
    std::unique_ptr<CMessage> MakeSingleJobMessage(int bank, int bay, int level, const CMessage& job) override;
    std::unique_ptr<CMessage> CloneDoubleJobMessage(const CMessage& job) override;
    std::unique_ptr<CMessage> MakeDoubleJobMessage(int bank, int bay, int level, int bank2, int bay2, int level2,
                                                   const CMessage* job) override;
    // The job with its two halves traded between the forks: fork 1 at cell B, fork 2 at cell A.
    std::unique_ptr<CMessage> BuildExchangedPairJob(int bankA, int bayA, int levelA, int bankB, int bayB, int levelB,
                                                    const CMessage& job);

    // Cycles of the escape moves, each for the given (back) cell, new and owned by the caller; an
    // empty message when the deciding half is neither storing nor retrieval. Fork 1's half alone
    // (with both work names), fork 2's half as fork 1's, and the two escape cycles in which the
    // other fork holds the front pallet while the deciding half reaches the back cell.
    std::unique_ptr<CMessage> BuildSingleCycleWithWorkNames(int bank, int bay, int level, const CMessage& job);
    std::unique_ptr<CMessage> BuildSingleCycleFromHalf2(int bank, int bay, int level, const CMessage& job);
    std::unique_ptr<CMessage> BuildEscapeCycle1(int bank, int bay, int level, const CMessage& job);
    std::unique_ptr<CMessage> BuildEscapeCycle2(int bank, int bay, int level, const CMessage& job);

    // ---- Job intake and choice (GLBrelMultiCraneJobs.cpp) -------------------------------------------
    // More waiting jobs than this and a retrieval at the head of the work list is dropped.
    static constexpr int kWorkListBound = 200;
    // The job at the tail of the work list; a two-fork job to a crane without the double fork, and a
    // retrieval at the head of an overlong list, deleted with an event line.
    void AddJob(std::unique_ptr<CMessage> job) override;
    // The next ready job by the priority mode, off the work list and in crane coordinates.
    std::unique_ptr<CMessage> SelectNextJob();
    std::unique_ptr<CMessage> TakeFirstReadyJob();
    // The job's cells chosen (storing or retrieval) and its section free; a job abandoned by the
    // retrieval choice has left the work list and the pointer is cleared.
    bool IsJobReady(std::unique_ptr<CMessage>& job);
    // A chosen job turned into cycles on the cycle list; 1 when the step may run them now.
    int TakeNextJob();
    // End-bay flags from a job's cells and exchange shelves (double fork only).
    void MarkEndBays(const CMessage& job);
    // The cycles of a job at the end bays; 0 when queued, 1 when the normal path continues.
    int QueueEndBayCycles(const CMessage& job);
    // The relocation cycle(s) to the exchange shelves, then the job's own cycle, at the cycle list's head.
    void QueueSingleWithRelocation(const CMessage& job);
    void QueueDoubleWithRelocations(const CMessage& job);
    void QueueDoubleWithRelocation1(const CMessage& job);
    void QueueDoubleWithRelocation2(const CMessage& job);
    // No exchange shelf for a job that needs one: a single fork stops the run with the location, a
    // double fork queues escape cycles.
    void ReportNoExchangeShelf(const CMessage& job);
    // One event line (level 1) for a job deleted without being run.
    void LogDroppedJob(const CMessage& job, const CString& reason);

    // ---- Step and action lists (GLBrelMultiCraneStep.cpp) ------------------------------------------
    BOOL UpdateStep(float dt, BOOL logFlag, CGLElement* source) override;
    // The adjacent-pair flag of a double cycle whose cells stand side by side in fork order.
    void MarkAdjacentPair(const CMessage& cycle);
    void BuildSingleActionList2();
    void BuildActionList(const CMessage& cycle);
    // Actions 0 to 6 of the two-arm crane, 7 travel of both forks, 8 and 9 both forks at once.
    int DoAction(int action, float dt, BOOL logFlag, CGLElement* source);
    int TravelBothForks(float dt, BOOL logFlag, CGLElement* source);
    int PickUpWithBothForks(float dt);
    int PutDownWithBothForks(float dt);
    int OnStatusChanged(CGLElement* load, CGLElement* source) override;
    // Fork 1 takes the pallet while empty and waiting, whatever fork 2 holds; fork 2 only in a
    // double cycle while fork 1 is loaded.
    int AcceptLoadByArm(CGLElement* load) override;
    int TakePalletFromSection(CGLElement* load) { return AcceptLoadByArm(load); }

    // ---- Shipping take-out and pick-up (GLBrelMultiCraneTransfers.cpp) -----------------------------
    // The shipping start of a fork: its pallet (a new pallet of loose goods when the linked
    // simulator's stock answers for the cell), the job's data handed to it, the output station, and
    // the fork aimed at the cell; 1 when started.
    int StartShipping(std::unique_ptr<CMessage>& job);
    int StartShipping2(std::unique_ptr<CMessage>& job);
    // The fork's pick load out of its cell onto the fork; 1 when taken.
    int PickUpFromRack();
    int PickUpFromRack2();

    // ---- Fork positioning and transfer steps -----------------------------------------------------
    // The crane's axes planned so that fork 1 (fork 2) stands at its target, with the double fork's
    // platform offset.
    void PlanMoveToTarget() override;
    void PlanMoveToTarget2() override;
    // One step of a fork's stroke: a short reach while the fork goes for (or comes back from) a
    // front cell; 1 when there.
    int MoveArmStroke(int out, int side, float* stroke, float* dt) override;
    int MoveSecondArmStroke(int out, int side, float* stroke, float* dt) override;
    int MoveFork(int out, int side, float* stroke, float* dt) { return MoveArmStroke(out, side, stroke, dt); }
    int MoveFork2(int out, int side, float* stroke, float* dt) { return MoveSecondArmStroke(out, side, stroke, dt); }
    // The transfer of both forks at once, fork 2 following fork 1; 0 for a transfer mode other
    // than 1 and 2.
    int AdvanceDoubleTransfer(float& dt);
    int AdvanceDoubleTransferMode1(float& dt);
    int AdvanceDoubleTransferMode2(float& dt);

    // ---- Transfer completion and finish reports ----------------------------------------------------
    // The pick-up of both forks at once; 1 while waiting for the transfer.
    int FinishDoublePickUp();
    // The put-down of both forks at once; 1 when handled or waiting.
    int FinishDoublePutDown();
    // The end of a cycle (action 0): both forks cleared, the shelf check 0 and fork 1 on the high
    // bay side again.
    int FinishActionList() override;
    int EndCycle() { return FinishActionList(); }


private:
    std::vector<Cell> m_listShelfScan;
    std::vector<Cell> m_listExchangeShelves;
    int m_nBrelVersion = kBrelVersion;
    int m_bDoubleFork = 0;
    int m_nPriorityMode = 0;
    int m_bRestrictCraneMove = 0;
    int m_bAdjacentPair = 0;
    int m_bUseExchangeShelf = 0;
    int m_bEndBay1 = 0, m_bEndBay2 = 0;
    int m_bChangeActionList = 0;
    int m_nDepalletizeCount1 = -1, m_nDepalletizeCount2 = -1;
    int m_bSameIOSection = 0;
    int m_bFork1HighBay = 1;
    int m_nShelfCheck = 0;
    // The bay and level counts the cell status table was last sized for.
    int m_nStatusBays = 0, m_nStatusLevels = 0;
    // Set after reading while a storing fork waits for its pallet and nothing stored names its cell.
    bool m_bJobCellAtPickUp1 = false, m_bJobCellAtPickUp2 = false;

    // The crane's own defaults (the table of members above).
    void InitBrelMembers();
    // After reading: what the cycle under way set when it started and no record holds, from what
    // the record keeps: the cycle's mode (kept as the relocation state), the job type of a storing
    // cycle, and each working fork's job cell and front bank (its target cell). Without them a
    // fork put a pallet into a back bank with the short reach.
    void RebuildCycleState();
    // After a pick-up from an I/O section: a fork whose job cell was not known after reading takes
    // its pallet's cell (the one the pick-up chose) as its job cell.
    void TakeJobCellFromPickUp(bool second);
    // Work walk of SelectNextJob: the first ready job of the two modes (any mode with 0, 0).
    std::unique_ptr<CMessage> TakeReadyJob(int mode, int twoForkMode);
    // The station the next rotation step would choose, the rotation left where it was.
    CGLElement* PeekNextIOSection();
    // Message box of a string-table text, then the run stopped with an error.
    void StopWithMessage(UINT stringId);
    void StopWithMessage(const CString& text);
    // The cycles queued at the head of the cycle list in the order given.
    void QueueCyclesAtHead(std::vector<std::unique_ptr<CMessage>> cycles);
    std::unique_ptr<CMessage> BuildEscapeCycle(int bank, int bay, int level, const CMessage& job, bool second);
    std::unique_ptr<CMessage> MakeRelocationCycle(const CMessage& job, bool second);
    // A cycle's halves started and its action list begun; false when the step must answer 0.
    bool StartCycle(std::unique_ptr<CMessage>& cycle);
    // The single-fork overrides of the two-arm crane: the fork's side, its take completion at the
    // cell, the shipping start and the pick-up from the rack.
    int DecideArmSide(bool second) override;
    // Fork 1 back empty after its load move in arm mode 2 reports no stop and ends the list's
    // stop suppression; every other return is the two-arm crane's.
    void EndArmWork(bool second) override;
    int TakeArmPallet(bool second) override;
    int StartRetrievalToIOSection(std::unique_ptr<CMessage>& job, bool second) override;
    int TakeFromCellOnArm(bool second) override { return second ? PickUpFromRack2() : PickUpFromRack(); }
    int StartShippingFork(std::unique_ptr<CMessage>& job, bool second);
    int PickUpFromRackFork(bool second);
    void SetBothForkSides();
    // Both forks set to their sides, then fork 1's stroke moved; true once it is there.
    bool StrokeBothForks(float& dt);
    // Both forks' pallets into the racks of their banks (fork 2's first or fork 1's), each stored
    // one reported and its fork cleared; false, nothing stored, while either bank is not 1 to 4.
    bool StoreBothPallets(bool fork2First);
    // A fork's stroke: the short reach while it goes empty for a pallet to store or comes back
    // loaded from a retrieval, else the long reach at a back bank.
    int MoveForkStroke(bool second, int out, int side, float* stroke, float* dt);
    // Both forks' targets at their stations (false, nothing set, unless both have one).
    bool AimBothForksAtStations();
    // Fork 2's lift, push-out flag, side and arm position made fork 1's; answers 1.
    int FollowFork1();
    // A pallet into the rack of its bank (1 to 4); 1 when stored.
    int StorePalletByBank(CGLElement* pallet);
    // The fork's pallet offered to the station, turned and named for it; reported and the fork
    // cleared when taken, else left as it was.
    bool HandForkPalletTo(bool second, CGLElement* station);
    void ReportFinish(const char* event, CGLElement* pallet);
    bool ChooseStoringCell(int& bank, int& bay, int& level, CMessage& job, bool second);
    bool TryBackBankCell(int bank, int bay, int level, CMessage& job, bool second);
    bool FindShippingPallet(int& bank, int& bay, int& level, std::unique_ptr<CMessage>& job, int requeue, bool second);
    bool SearchInBankOrder(int order, int bank0, int bank1, int bay0, int bay1, int level0, int level1, int& outBank,
                           int& outBay, int& outLevel, int want);
    int CountEmptyCells(bool shelves);
    // The shelf nearest to a target (the twins' common walk).
    bool FindNearestExchangeShelf(const Cell& target, int& bank, int& bay, int& level);
};
