#pragma once
// CPradolMovableStock: the customer's block of mobile racks, a row of rack units on rails along x
// of which one aisle is open at a time. Each unit is a CPradolStock of one rack, or of a back-to-
// back pair of racks, standing inside the movable stock and using its location mapper; banks are
// numbered through the whole block. The units are the movable stock's children (its first child
// list, which its element record carries); it keeps the locations of every unit, hands each load
// to the unit holding its bank, and opens aisles for the workers: one "MOVE" request queued per
// opening asked for, the units driven to it at the stock's speed, the aisle held for the worker
// that asked until that worker says it is done.
#include "custom/pradol/PradolStock.h"
#include "fw/Array.h"

class CPradolMovableStockMapper;

class CPradolMovableStock : public CPradolStock {
    KX_DECLARE_SERIAL(CPradolMovableStock)
public:
    // Move states.
    enum MoveState : int { kMoving = 0, kLocked = 1, kFree = 2, kInitialized = 3, kReserved = 4 };
    static constexpr int kMovableVersion = 2;

    CPradolMovableStock();
    ~CPradolMovableStock() override;

    // ---- Element slots -------------------------------------------------------------------------
    int Init() override;
    // The stock record, the queued requests, then int version (2), int double flag, double lock
    // time, int unit count and int stock form. The units travel in the element part; after loading
    // they take the stock's settings again.
    void Serialize(CArchive& ar) override;
    // The stock's list, then the movable stock's own parameters (each name once).
    void BuildParameterList(CPtrList* list) override;
    int EditProperties() override;
    int ApplyProperties() override;
    // Refused with the power off; a customer pallet goes where its product (or destination) says,
    // any other load to the next free cell. The unit of the bank takes it.
    BOOL AcceptLoad(CGLElement* load) override;
    void Draw(DrawingView* view, int showAll, int solid) override;
    CGLElement* CreateInstance() override;
    void Copy(CGLElement* target) override;
    // The move state machine (queued openings, the units' travel, the held aisle), then the
    // periodic empty-pallet sweep of a Stock-form block every 5 s.
    BOOL UpdateStep(float dt, BOOL logFlag, CGLElement* source) override;
    void CatchUpIdleSteps(float dt, long long passes) override;
    void RemoveReference(CGLElement* element) override;
    // The client worker leaving the model frees the stock and drops its queued requests.
    bool ForgetDevice(CGLElement* element) override;
    // The creation hook: the mapper, then the units made anew.
    void AfterCreate() override;
    // A stock read from a file: its units belong to the document it now belongs to.
    void OnModelLoaded() override;
    // The loads the units hold (the units themselves belong to the stock, not to the model).
    void SelectHeldObjects() override;

    // ---- Stock operations handed to the units ------------------------------------------------------
    // Without a parent: a movable-stock mapper of its own; the units use it.
    void UpdateLocationMapper() override;
    // The stock's repairs, and a speed not above 0 becomes 1.
    int Validate() override;
    // A new location array for the whole block with every unit's loads entered again.
    void RebuildLocationArray() override;
    // Stock form 0: the array's next free cell, reserved; form 1: the product's free master
    // location; other forms: none.
    int FindFreeLocation(CString code, int& bank, int& bay, int& level) override;
    // Registered with the array and the mapper, at the origin, and taken by the unit of the bank.
    void PlaceLoad(CGLElement* load, int bank, int bay, int level) override;
    // Among every unit's pallets of the product holding boxes: the fewest (or most) boxes.
    CGLElement* FindProductPallet(int preferFewest, CString code) override;
    // The first unit's pallet of exactly count boxes; else null when the units together hold fewer
    // than a positive count; else the pallet with the fewest boxes.
    CGLElement* FindPallet(CString code, int count) override;
    // The pallet of FindPallet handed out (forgotten by the unit and the array), or a new pallet
    // filled from the product's pallets, fewest boxes first; null when the units hold too few.
    CGLElement* TakePallet(CGLElement* worker, CString code, int count) override;
    // Every unit removes one emptied pallet of the product, unless its master locations are all free.
    int RemoveEmptyPallet(CString code) override;
    // Every element of the first named-link map hears "PALLET_DELETED" with the product code.
    void NotifyPalletDeleted(CGLElement* pallet) override;
    // The worker protocol: ASK_PICKUP and ASK_LOAD reserve the stock for the worker (the walk to
    // the aisle, ASK_OPENBANK, the pick or load, the walk out, ASK_END), ASK_DELIVER and
    // ASK_UNLOAD put a pallet away, ASK_OPENBANK queues the worker's opening and ASK_END frees the
    // stock once the aisle is held; what cannot be served now is a WAIT and the ask again. Every
    // answer is logged.
    void BuildWorkCommands(CMessage* request, CGLElement* worker, CObList& list) override;

    // ---- Files -----------------------------------------------------------------------------------
    // The location master: every line of the file parsed (records replaced); "Open Err!" and 0 when
    // it cannot be opened.
    int LoadLocationFile(CString path) override;
    // The stock: the units' loads leave the model, the array is rebuilt and every line is stored
    // ("<line> LoadZaiko Error. " for a line that fails); a Hiraoki block fills its free master
    // locations. "Open Err!" and 0 when it cannot be opened.
    int LoadStockFile(CString path) override;
    // The lines of both files are read by the stock's own parsers.
    // A pallet of the product for every free master location; 0 when one was refused or a code is
    // unknown.
    int FillFromLocationMaster() override;
    // The customer's fixed data files (product master, locations, stock), read through the path
    // mapping; not called by the system itself.
    virtual void LoadDefaultFiles();

    // ---- Units -----------------------------------------------------------------------------------
    // Counts the units from the rack count (rounded up; halved and rounded up for double racks).
    // With rebuild the units are made anew, else the existing ones take the stock's settings:
    // each unit holds two racks in a double block (the last of an odd count one), one in a single
    // block, and stands packed after the one before it. The queue empties; state 3.
    virtual void BuildRackUnits(int rebuild);
    virtual void DeleteRackUnits();
    // The unit holding the bank (counted through the block) and the bank's number inside it;
    // null when the bank lies beyond the last unit.
    virtual CPradolStock* FindUnitOfBankLocal(int bank, int* localBank);
    CPradolStock* GetUnitOfBank(int bank);
    // The unit's place in the unit list, or -1.
    int IndexOfUnit(CPradolStock* unit);
    // The pallet leaves the unit and the array when the unit held it.
    virtual void ForgetLoad(CPradolStock* unit, CGLElement* load);

    // ---- Aisle openings ------------------------------------------------------------------------------
    // The bank of the next ASK_ command of the worker's queue naming this stock; -2 for none.
    virtual int FindNextBankOfWorker(CGLElement* worker);
    // Two openings leave every unit at the same place.
    virtual int IsSameOpening(int a, int b);
    // Queues the move to the opening (bank; 0 and -1 the two ends); answers its move time.
    virtual float EstimateOpening(CGLElement* worker, int bank, int bay);
    virtual float PlanMove(CGLElement* worker, int toOtherEnd);
    virtual float PlanMoveToBay(CGLElement* worker, int bank, int bay);
    virtual void ClearRequests();
    // The head request off the queue (the caller owns it), its move started; null for none.
    virtual CMessage* StartNextMove();
    virtual int StartMove(int bank);
    // Moves the units by at most dt each; leftover = dt - the longest time used, remaining = the
    // longest travel left. 0 when a unit moved and all arrived within the step.
    virtual int MoveStep(float dt, float* leftover, float* remaining);
    // The move and walking seconds of the queued requests.
    virtual float GetQueuedTime();
    virtual void SetMoveState(int state) { m_nMoveState = state; }
    virtual int GetMoveState() { return m_nMoveState; }
    // The x of every unit (unit order) with the opening open.
    void GetOpeningTargets(int opening, CFloatArray& targets);
    // The movable stock's own ask builders: "ASK_OPENBANK" (server, bank, bay) and "ASK_END".
    int AppendAskOpenBank(CObList& list, int bank, int bay, int reverse) override;
    int AppendAskEnd(CObList& list) override;

    // ---- Sheet copies ----------------------------------------------------------------------------
    virtual int GetWallWork() { return m_nWallWork; }
    virtual void SetWallWork(int v) { m_nWallWork = v; }
    virtual int GetStatusWork() { return m_nStatusWork; }
    virtual void SetStatusWork(int v) { m_nStatusWork = v; }
    virtual int GetPairWork() { return m_nPairWork; }
    virtual void SetPairWork(int v) { m_nPairWork = v; }
    virtual float GetFloorIdWork() { return m_fFloorIdWork; }
    virtual void SetFloorIdWork(float v) { m_fFloorIdWork = v; }
    virtual int GetLevelIdWork() { return m_nLevelIdWork; }
    virtual void SetLevelIdWork(int v) { m_nLevelIdWork = v; }
    virtual float GetAreaIdWork() { return m_fAreaIdWork; }
    virtual void SetAreaIdWork(float v) { m_fAreaIdWork = v; }

    // ---- Queries of the location mapper and the tests -----------------------------------------------
    int IsDoubleRack() { return m_bDoubleRack; }
    int GetUnitCount() { return m_nUnitCount; }
    // A part rack counts whole: the units hold (int)(rack count + 0.99) racks, and so many banks
    // the locations and searches count.
    int GetRackTotal() override { return int(m_fRackCount + 0.99f); }
    // The row packed with one aisle open: the racks' widths and one rack separation.
    float GetTotalWidth();
    // The number of banks before the unit's first bank; 0 for an element that is no unit here.
    int GetUnitFirstBank(CPradolStock* unit);
    // The unit holding the bank and the unit's first-bank offset; null (offset untouched) when no
    // unit holds it.
    CPradolStock* FindUnitOfBank(int bank, int* offset);
    void SetDoubleRack(int pair) { m_bDoubleRack = pair; }
    CPradolMovableStockMapper* GetMovableMapper() { return m_pMovableMapper; }
    int GetUnitListCount() const { return m_lstChildren.GetCount(); }
    CPradolStock* GetUnit(int index);
    CGLElement* GetClient() { return m_pClient; }
    int GetLastBank() const { return m_nLastBank; }
    double GetLockTime() const { return m_dLockTime; }
    int GetMovableVersion() const { return m_nVersion; }
    CObList& GetRequestList() { return m_RequestList; }
    // The log name of a move state ("" for 4).
    static const char* StateName(int state);

private:
    template <class F>
    void ForEachUnit(F&& f);
    // The unit count from the rack count, the units made anew (rebuild) and given the stock's
    // settings, packed one after the other unless they keep their places.
    void LayOutUnits(int rebuild, bool keepPlaces);
    void LogState();
    // A GOTO_POS to the bank and bay's access point (or the rack end beyond it, on the way out).
    void AppendGoto(CObList& list, CGLElement* worker, int bank, int bay, int reverse, bool exit);
    // DO_PICKUP of what the pallet holds of the count; the count still missing.
    int AppendPickup(CObList& list, CMessage* request, CGLElement* pallet, const CString& code, int count);
    void AppendDoCommand(CObList& list, const char* command, CMessage* request, CGLElement* pallet, int count);
    // The walking seconds of the worker to the bank and bay, and its move time.
    float WorkerSeconds(CGLElement* worker, float distance);
    void DropRequestsOf(const CString& client);
    void FreeStock();

    int m_bDoubleRack = 1;
    int m_nUnitCount = 1;
    CObList m_RequestList{10};  // owned "MOVE" requests, oldest first
    int m_nOldDoubleRack = 1;
    float m_fOldRackCount = 2.0f;
    int m_nWallWork = 0;
    int m_nPairWork = 1;
    int m_nStatusWork = 0;
    float m_fFloorIdWork = 1.0f, m_fAreaIdWork = 1.0f;
    int m_nLevelIdWork = 1;
    int m_nLastBank = 0;
    CGLElement* m_pClient = nullptr;  // the worker holding the stock (a model element, not owned)
    int m_bMoveDone = 0;
    int m_nVersion = kMovableVersion;
    double m_dLockTime = 0.0;
    int m_nMoveState = kInitialized;
    float m_fPeriodElapsed = 0.0f;
    CPradolMovableStockMapper* m_pMovableMapper = nullptr;  // the own mapper, owned by the stock part
};
