#pragma once
// CPradolHiraokiController: manages the module's floor storage and keeps its pick faces supplied.
// In normal mode (form 0) one linked floor stock reads the floor location and stock files and is
// refilled from the main stock; in extended mode (form 1) the floor is a set of flow racks, cage
// carts, cart supply racks and movable racks set up from an index of eleven customer files, one
// location and one stock file written for each of them. The storage elements send it their
// replenishment requests; it turns them into worker jobs or moves pallets inside a flow-rack lane
// itself, and keeps track of the products whose replenishment is under way.
#include <memory>
#include <vector>

#include "custom/pradol/CageCartRecord.h"
#include "custom/pradol/FlowLaneRecord.h"
#include "custom/pradol/FlowLocationRecord.h"
#include "custom/pradol/PradolController.h"
#include "fw/StringMap.h"

class CPradolPallet;
class CPradolStock;
class CPradolStockController;
struct CPradolProduct;

class CPradolHiraokiController : public CPradolController {
    KX_DECLARE_SERIAL(CPradolHiraokiController)
public:
    static constexpr const char* kNamePrefix = "HIRAOKI_CONTROLLER_";
    static constexpr int kMaxFlowLocations = 100;
    static constexpr int kMaxFlowLanes = 300;
    static constexpr int kMaxFlowRacks = 300;
    static constexpr int kMaxShipBuffers = 30;
    static constexpr int kMaxCageCarts = 50;
    static constexpr int kMaxCageSupplyRacks = 50;
    static constexpr int kMaxMovableRacks = 30;
    enum { kNormalMode = 0, kExtendedMode = 1 };

    CPradolHiraokiController();
    ~CPradolHiraokiController() override;
    CPradolHiraokiController(const CPradolHiraokiController&) = delete;
    CPradolHiraokiController& operator=(const CPradolHiraokiController&) = delete;

    // The element record, int version (1; not kept when read), then the linked elements by name.
    // The tables are not stored: the next initialisation rebuilds them.
    void Serialize(CArchive& ar) override;
    void ReceiveMessage(std::unique_ptr<CMessage> message) override;
    int Init() override;
    BOOL UpdateStep(float dt, BOOL logFlag, CGLElement* source) override;
    bool IsSteppable() override { return true; }
    int EditProperties() override;
    BOOL InitializeFromFiles(CPradolController* initiator) override;

    // Finds the stock controller, the floor stock and a worker among the links: 1 when the mode
    // has what it needs, else 0 after an error event.
    int ConnectLinkedDevices();

    // ---- Extended-mode readers (1 on success) -------------------------------------------------
    int ReadExtendedFiles(const CString& indexFile);
    int ReadFlowRackFiles(const CString& locationFile, const CString& configurationFile, const CString& stockFile,
                          const CString& bufferFile);
    int ReadCageCartFiles(const CString& configurationFile, const CString& locationFile, const CString& stockFile);
    int ReadCageSupplyRackFiles(const CString& configurationFile, const CString& stockFile);
    int ReadMovableRackFiles(const CString& locationFile, const CString& stockFile);

    // ---- Lookups (null or -1 when nothing fits) -----------------------------------------------
    CGLElement* FindStockForCode(const CString& code, int kind, int& reverse, int& isCart);
    CGLElement* FindMovableRackForCode(const CString& code, int& reverse);
    CGLElement* FindSupplySourceForCode(const CString& code);
    int FindLane(const CString& rackName, const CString& code, int& rackIndex);
    int CountLaneShortage(const CString& code, int& reservePallets);

    // ---- Replenishment -------------------------------------------------------------------------
    void HandleHelpRequest(const CString& rack, const CString& command, const CString& code, int count);
    void AssignFloorReplenishment(CPradolMan* worker, CGLElement* floorStock, CGLElement* sourceStock,
                                  const CString& code, int workerPlace);
    // Gathers the pieces from the cart supply racks onto a new pallet at the cart's supply
    // station and queues the job; false when no job was queued.
    bool AssignCageReplenishment(const CString& code, int count, CPradolMan* worker);
    int RelocateForUnload(const CString& rack, const CString& code);
    CPradolPallet* ReplenishPickFace(const CString& rack, const CString& code, int count, int load);

    // ---- Tables --------------------------------------------------------------------------------
    const std::vector<CFlowLocationRecord>& GetFlowLocations() const { return m_FlowLocations; }
    const std::vector<CFlowLaneRecord>& GetFlowLanes() const { return m_FlowLanes; }
    const std::vector<CString>& GetShipBuffers() const { return m_szShipBuffers; }
    const std::vector<CCageCartRecord>& GetCageCarts() const { return m_CageCarts; }
    const std::vector<CString>& GetCageSupplyRacks() const { return m_szCageSupplyRacks; }
    const std::vector<CString>& GetMovableRacks() const { return m_szMovableRacks; }
    CMapStringToString& GetCodeToLocation() { return m_mapCodeToLocation; }
    CMapStringToString& GetCodeToCage() { return m_mapCodeToCage; }
    CMapStringToString& GetCodeToMovableRack() { return m_mapCodeToMovableRack; }
    CMapStringToString& GetBusyCodes() { return m_mapBusyCodes; }
    CMapStringToString& GetBusyBufferCodes() { return m_mapBusyBufferCodes; }
    int GetRequestCount() const { return m_Requests.GetCount(); }
    CMessage* GetRequest(int index);
    CPradolStockController* GetStockController() const { return m_pStockController; }
    CPradolStock* GetFloorStock() const { return m_pFloorStock; }
    // For the lookups' callers and tests that set the tables up without files.
    void SetFlowLanes(const std::vector<CFlowLaneRecord>& lanes) { m_FlowLanes = lanes; }
    void SetShipBuffers(const std::vector<CString>& names) { m_szShipBuffers = names; }
    void SetCageCarts(const std::vector<CCageCartRecord>& carts) { m_CageCarts = carts; }
    void SetCageSupplyRacks(const std::vector<CString>& names) { m_szCageSupplyRacks = names; }

    // A deleted stock controller, floor stock or initiator is forgotten.
    void RemoveReference(CGLElement* element) override;
    bool HoldsDeviceTables() const override { return true; }
    bool ForgetDevice(CGLElement* element) override;

private:
    int InitializeNormalMode();
    void LogError(const CString& text);
    void LogPalletError(const CString& text);
    void LogMove(const CString& text);
    // The element named by entry `place` of lane record `record`; null outside the table.
    CGLElement* RackAt(int record, int place);
    CPradolStock* StockNamed(const CString& name);
    // A product of the master whose pack sizes are set; an unknown or unpacked one logs an error.
    CPradolProduct* PackedProduct(const CString& code);
    // A name from a model file that may name a file of the current folder.
    bool IsSafeFileStem(const CString& name);
    // Adds the element to both link maps (the element's and the controller's).
    void LinkBothWays(CGLElement* element);
    void DropHeadRequest();

    std::vector<CFlowLocationRecord> m_FlowLocations;
    std::vector<CFlowLaneRecord> m_FlowLanes;
    std::vector<CString> m_szShipBuffers;
    std::vector<CCageCartRecord> m_CageCarts;
    std::vector<CString> m_szCageSupplyRacks;
    std::vector<CString> m_szMovableRacks;
    CMapStringToString m_mapCodeToLocation{10};
    CMapStringToString m_mapCodeToCage{10};
    CMapStringToString m_mapCodeToMovableRack{10};
    CMapStringToString m_mapBusyCodes{10};
    CMapStringToString m_mapBusyBufferCodes{10};
    // The controller's own record version (the base's record keeps its own).
    int m_nVersion = 1;
    CPradolController* m_pInitiator = nullptr;
    CPradolStockController* m_pStockController = nullptr;
    CPradolStock* m_pFloorStock = nullptr;
    CObList m_Requests;  // owned CMessage objects, head first
};
