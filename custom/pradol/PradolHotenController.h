#pragma once
// CPradolHotenController: the customer's branch transfer controller. In its receipt form it plays
// the branch-receipt file: at every arrival time a free truck berth gets the job, its part source
// makes the received pallets (by volume onto mixed pallets when asked) and every pallet the source
// puts on the line brings a "REQUEST_MAN", answered with a free worker's work of carrying it into
// the stock (or up the transfer conveyor to another floor). In its shipment form it plays the
// branch-shipment file and sends workers from the stock to the berth with the goods.
#include <memory>
#include <vector>

#include "custom/pradol/PradolController.h"
#include "custom/pradol/PradolReceiptLine.h"
#include "fw/List.h"

class CGLConveyer;
class CPradolHiraokiController;
class CPradolPartSource;
class CPradolProduct;
class CPradolStockController;
class CPradolTrackController;

class CPradolHotenController : public CPradolController {
    KX_DECLARE_SERIAL(CPradolHotenController)
public:
    static constexpr const char* kNamePrefix = "TRANSFER_CONTROLLER_";
    static constexpr int kRecordVersion = 2;
    enum Form { kReceipts = 0, kShipments = 1 };
    enum LineState { kReadLine = 0, kWaitForTime = 1 };
    // One line of the NyukoKubun file: receipts into a stock of that floor and area are of the kind.
    struct KubunRecord {
        int m_nKind = 0, m_nFloor = 0, m_nArea = 0;
    };

    CPradolHotenController();
    ~CPradolHotenController() override;
    CPradolHotenController(const CPradolHotenController&) = delete;
    CPradolHotenController& operator=(const CPradolHotenController&) = delete;

    // The element record, int version (2), the linked elements by name, int mixed loading (from
    // version 2; a version-1 record loads without it).
    void Serialize(CArchive& ar) override;
    int Init() override;
    int EditProperties() override;
    bool IsSteppable() override { return true; }
    BOOL UpdateStep(float dt, BOOL logFlag, CGLElement* source) override;
    // Both keep the message for the next step; the controller owns it.
    void ReceiveMessage(std::unique_ptr<CMessage> message) override;
    void AddJob(std::unique_ptr<CMessage> message) override;
    // Links, the transfer file of the form and (receipts) the NyukoKubun table.
    BOOL InitializeFromFiles(CPradolController* initiator) override;

    int GetMixLoad() { return m_bMixLoad; }
    void SetMixLoad(int on) { m_bMixLoad = on; }

    // Stock controller, floor-storage controller, berths (each reset) and workers from the links;
    // FALSE after an error event when one is missing or a berth cannot be reset.
    BOOL ConnectDevices();
    // The table from the file; TRUE (empty table) for an empty name.
    BOOL ReadKubunTable(const CString& path);
    // The kind of the first record whose floor and area are the stock's; -1 when none.
    int GetReceiptKind(CGLElement* stock) const;
    // The powered linked worker of that form (-1 any) with the fewest queued commands; its 1-based
    // place among the linked workers in `index`.
    CPradolMan* FindFreeMan(int* index, int form);
    // The first linked conveyor that feeds an input section or a cage station.
    CGLConveyer* FindTransferConveyor();
    // "HOTEN_NYUKO_" or "HOTEN_SYUKO_" with the job number's last five digits.
    CString JobComment() const;

    void ReceiptWork(CGLElement* worker, CGLElement* source, CGLElement* stock, int index, const CString& code);
    void TransferWork(CGLElement* worker, CGLElement* source, CGLElement* conveyor);
    void ShipmentWork(CGLElement* worker, CGLElement* unloadPlace, CGLElement* stock, const CString& code, int pieces,
                      int index);

    int GetLineState() const { return m_nLineState; }
    int GetJobCount() const { return m_nJobCount; }
    int IsFileOpen() const { return m_bFileOpen; }
    float GetElapsed() const { return m_fElapsed; }
    const CPradolReceiptLine& GetCurrentLine() const { return m_Line; }
    const std::vector<KubunRecord>& GetKubunTable() const { return m_KubunTable; }
    const CObList& GetMessages() const { return m_MessageList; }
    // The worker requests that found no worker of their form yet, oldest first.
    const CObList& GetWaitingRequests() const { return m_WaitingRequests; }
    const CMessage* GetPendingMix() const { return m_pMixMessage.get(); }
    float GetMixVolume() const { return m_fMixVolume; }
    CPradolTrackController* GetCurrentBerth() const { return m_pBerth; }
    CPradolPartSource* GetCurrentPartSource() const { return m_pBerthSource; }
    CPradolStockController* GetStockController() const { return m_pStockController; }
    CPradolHiraokiController* GetFloorStorage() const { return m_pFloorStorage; }

    void RemoveReference(CGLElement* element) override;
    bool HoldsDeviceTables() const override { return true; }
    bool ForgetDevice(CGLElement* element) override;

private:
    void LogError(int kind, const CString& text);
    void QueueMessage(std::unique_ptr<CMessage> message);
    // The next usable line: state 1; false at the end of the file.
    bool ReadNextLine();
    // The current line once due; false while it has to wait.
    bool ServeLine(CPradolProduct& product);
    // A new berth job for the current line's time; false when no berth is ready.
    bool StartJob();
    // Where the goods of the code are kept: the stock entry, the floor-storage place or, with
    // neither controller linked, this controller; null when the linked one has none.
    CGLElement* FindStockFor(const CString& code, int* reverse = nullptr);
    void MixLoad(const CPradolProduct& product);
    void AppendMixPart(const CString& code, int count);
    // The pending mixed pallet goes to the current part source.
    void SendPendingMix();
    // The waiting worker requests are tried again, then the oldest message is served; a
    // "REQUEST_MAN" that finds no worker joins the waiting requests.
    void ProcessMessages();
    void RetryWaitingRequests();
    bool ServeWorkerRequest(const CMessage& request);
    void ServeWorkEnd(const CMessage& message);

    int m_nRecordVersion = kRecordVersion;
    CPradolController* m_pCaller = nullptr;
    std::vector<CString> m_Lines;  // the transfer file, read whole by InitializeFromFiles
    size_t m_nNextLine = 0;
    int m_bFileOpen = 0;
    CPradolStockController* m_pStockController = nullptr;
    CPradolHiraokiController* m_pFloorStorage = nullptr;
    float m_fElapsed = 0.0f;
    int m_nLineState = kReadLine;
    int m_nLineTime = 0;
    CPradolReceiptLine m_Line;
    int m_nJobTime = -1;
    int m_nJobCount = 0;
    std::vector<KubunRecord> m_KubunTable;
    CObList m_MessageList;  // owned CMessage objects, oldest first
    CObList m_WaitingRequests;  // owned "REQUEST_MAN" messages without a worker yet, oldest first
    int m_bMixLoad = 0;
    std::unique_ptr<CMessage> m_pMixMessage;
    float m_fMixCapacity = 0.0f;
    float m_fLastCapacity = -1.0f;
    float m_fMixVolume = 0.0f;
    // The berth of the current job, its part source, the element its shipments are unloaded at
    // and the line element its received pallets go onto.
    CPradolTrackController* m_pBerth = nullptr;
    CPradolPartSource* m_pBerthSource = nullptr;
    CGLElement* m_pBerthUnload = nullptr;
    CGLElement* m_pBerthLine = nullptr;
    // The request at the head waits for a worker; said once.
    bool m_bNoManLogged = false;
};
