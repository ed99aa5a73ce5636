#pragma once
// CPradolFloorController: runs the picking of one floor. The picking controller sends it one
// "SET_ORDER" per product line of a voucher and "SET_FINISH" at the end of a batch; the floor
// controller chooses a free worker of the product's floor, area and level for each voucher, cuts
// the order into picks that fit a cage cart or an oricon, labels the picked goods with their bar
// destination and sends every full cart or oricon to the sorter's supply conveyor or, while the
// batch may not go to the sorter yet, to the temporary storage.
#include <deque>
#include <memory>
#include <vector>

#include "custom/pradol/PradolController.h"
#include "custom/pradol/PradolDeliveryLocation.h"
#include "custom/pradol/PradolPickModeEntry.h"

class CGLShootShiwake;
class CMessage;
class CPradolBatchController;
class CPradolMan;
class CPradolPartSource;
class CPradolStock;
class CPradolStockController;

class CPradolFloorController : public CPradolController {
    KX_DECLARE_SERIAL(CPradolFloorController)
public:
    static constexpr int kRecordVersion = 4;
    // A worker holding this many queued commands gets no more work.
    static constexpr int kQueueLimit = 1000;
    enum OrderState { kWaitFirstOrder = 0, kWaitNextOrder = 1, kDispatch = 2, kFinished = 5 };
    // The workers' forms the orders go to.
    enum TargetKind { kSimple = 0, kForklift = 1, kCart = 2 };

    CPradolFloorController();
    ~CPradolFloorController() override;
    CPradolFloorController(const CPradolFloorController&) = delete;
    CPradolFloorController& operator=(const CPradolFloorController&) = delete;

    // The element record, int version (4), the floor id, the linked elements by name, then the
    // target kind (from version 2), the oricon limit (from 3) and the picking limit (from 4).
    void Serialize(CArchive& ar) override;
    int Init() override;
    // The order is kept until the controller takes it.
    void AddJob(std::unique_ptr<CMessage> message) override;
    void SetFloorId(int id) override { m_nFloorId = id; }
    int GetFloorId() override { return m_nFloorId; }
    BOOL UpdateStep(float dt, BOOL logFlag, CGLElement* source) override;
    bool IsSteppable() override { return true; }
    int EditProperties() override;

    // "DELIVER" with the current order's batch number as "BATCHNO".
    void SendDeliver(CGLElement* worker, const CString& device, const CString& comment) override;
    // The worker drops the pallet, which leaves the model after the step.
    BOOL ThrowPallet(CGLElement* pallet, CGLElement* holder) override;
    // Links, the BatchData list (more than five entries), the pick-mode table (entry 5) and the
    // delivery table (entry 6); FALSE at the first that fails.
    BOOL InitializeFromFiles(CPradolController* initiator) override;

    // ---- Workers --------------------------------------------------------------------------------
    // Among the linked workers, numbered 1, 2, ... in map order (unpowered ones counted too), the
    // powered one of the form (-1 any), floor, area, level (and entry) with the fewest queued
    // commands, the first on a tie; its number in *index. Null when none.
    virtual CPradolMan* FindFreePradolMan(int* index, int kind, int floor, int area, int level, int entry);
    virtual CPradolMan* FindFreePradolMan(int* index, int kind, int floor, int area, int level);
    virtual BOOL IsManUnloadingPallet(CPradolMan* worker);
    // Nothing queued, or only a walk home last.
    virtual BOOL IsManIdle(CPradolMan* worker);
    virtual BOOL IsManPicking(CPradolMan* worker);

    // ---- Tables ---------------------------------------------------------------------------------
    virtual void ClearDeliveryTable();
    virtual BOOL ReadDeliveryTable(const CString& path);
    // The delivery record of the floor, area and level whose conveyor serves the order's chute.
    virtual CPradolDeliveryLocation* FindDeliveryLocation(int floor, int area, int level, const CString& batch,
                                                          const CString& store, const CString& areaCode);
    virtual void ClearPickModeTable();
    virtual BOOL ReadPickModeTable(const CString& path);
    virtual void SetDeliveryConveyorPower(int on);
    virtual void SendLoadOrikon(CGLElement* worker, const CString& device, const CString& comment);
    // Every linked worker gets the pick mode of its floor, area and level.
    virtual void AssignPickModes();
    virtual int GetPickMode(int floor, int area, int level);
    virtual BOOL ReadBatchDataList(std::vector<CString>& entries);
    virtual void SetOriconBoxLimit(int limit) { m_nOriconBoxLimit = limit; }
    virtual int GetOriconBoxLimit() { return m_nOriconBoxLimit; }
    // The batch controller's reference batch as a number; 0 without one.
    virtual int GetCurrentBatchNo();
    // Every linked worker holding a cart sends it to its delivery conveyor.
    virtual void DeliverAllCarts();

    // ---- Orders ---------------------------------------------------------------------------------
    int GetOrderCount() const { return int(m_OrderList.size()); }
    BOOL ConnectDevices();
    // "SET_BARDEST" for the current order onto the worker's order list.
    void SendSetBarDest(CPradolMan* worker, const CString& comment);
    // The worker's cart or oricon to the voucher's delivery place; whether a DELIVER was queued.
    bool DeliverVoucher(CPradolMan* worker, int index, const CString& track, const CString& voucher);

    void SetBatchController(CPradolBatchController* controller) { m_pBatchController = controller; }
    CPradolBatchController* GetBatchController() const { return m_pBatchController; }
    int GetTargetManKind() const { return m_nTargetManKind; }
    void SetTargetManKind(int kind) { m_nTargetManKind = kind; }
    int GetPickingLimit() const { return m_nPickingLimit; }
    void SetPickingLimit(int limit) { m_nPickingLimit = limit; }
    int GetOrderState() const { return m_nOrderState; }
    CPradolMan* GetCurrentMan() const { return m_pMan; }
    int GetManIndex() const { return m_nManIndex; }
    int GetCagePicked() const { return m_nCagePicked; }
    void SetCagePicked(int n) { m_nCagePicked = n; }
    int GetOriconPicked() const { return m_nOriconPicked; }
    void SetOriconPicked(int n) { m_nOriconPicked = n; }
    int HasCage() const { return m_bManHasCage; }
    CString GetSavedVoucher() const { return m_sDenNo_save; }
    CString GetSavedTrack() const { return m_sTrack_save; }
    CPradolStock* GetStock() const { return m_pStock; }
    CPradolStockController* GetStockController() const { return m_pStockController; }
    CGLElement* GetCageConveyor() const { return m_pCageConveyor; }
    CPradolPartSource* GetPartSource() const { return m_pPartSource; }
    CGLShootShiwake* GetSorter() const { return m_pSorter; }
    CPradolDeliveryLocation* GetCartLocation() const { return m_pCartLocation; }
    const std::vector<std::unique_ptr<CPradolDeliveryLocation>>& GetDeliveryTable() const { return m_DeliveryTable; }
    const std::vector<std::unique_ptr<CPradolPickModeEntry>>& GetPickModeTable() const { return m_PickModeTable; }

    // A deleted partner is forgotten; a deleted delivery element leaves its record.
    bool HoldsDeviceTables() const override { return true; }
    bool ForgetDevice(CGLElement* element) override;
    void RemoveReference(CGLElement* element) override;

private:
    // Takes the message's fields as the current order.
    void TakeOrder(CMessage& message);
    // The current order to a worker; true once it is handed out.
    bool DispatchOrder(BOOL& stepResult);
    void PickIntoOricons(CPradolMan* worker);
    // False (after one error event) when the product cannot be cut into cage loads.
    bool PickIntoCages(CPradolMan* worker);
    void LogEvent(int level, int kind, const CString& text);

    std::vector<std::unique_ptr<CPradolDeliveryLocation>> m_DeliveryTable;
    std::vector<std::unique_ptr<CPradolPickModeEntry>> m_PickModeTable;
    int m_nTargetManKind = kSimple;
    int m_nOriconBoxLimit = 12;
    int m_nPickingLimit = 30;
    int m_nBatchNo = 0;
    CPradolDeliveryLocation* m_pCartLocation = nullptr;
    int m_nFCVersion = kRecordVersion;
    CGLElement* m_pInitiator = nullptr;
    CPradolStockController* m_pStockController = nullptr;
    CPradolStock* m_pStock = nullptr;
    CGLElement* m_pCageConveyor = nullptr;
    CPradolPartSource* m_pPartSource = nullptr;
    int m_nOrderState = kWaitFirstOrder;
    CPradolBatchController* m_pBatchController = nullptr;
    CGLShootShiwake* m_pSorter = nullptr;
    int m_nFloorId = 1;
    CString m_sBatch, m_sArea, m_sTrack, m_sStore, m_sDenNo, m_sCode;
    int m_nCount = 0;
    CString m_sTrack_save;
    CString m_sDenNo_save;
    CPradolMan* m_pMan = nullptr;
    int m_nManIndex = 0;
    int m_bManHasCage = 0;
    int m_nCagePicked = 0;
    int m_nOriconPicked = 0;
    CString m_sOrderPath;
    std::deque<std::unique_ptr<CMessage>> m_OrderList;
};
