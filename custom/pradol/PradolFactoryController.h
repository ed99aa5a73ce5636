#pragma once
// CPradolFactoryController: the customer's factory receipt controller. It plays the receipt file
// of its part source: at each line's time the part source makes the received pallets and a free
// worker gets the work of carrying each pallet from the receiving line into the stock. In the
// enhancement form the worker only loads the pallet and reports back with "WORK_END"; the
// controller then asks the floor-storage controller for a place and sends the worker there.
#include <vector>

#include "custom/pradol/PradolController.h"
#include "custom/pradol/PradolReceiptLine.h"
#include "fw/List.h"

class CPradolHiraokiController;
class CPradolPartSource;
class CPradolStockController;

class CPradolFactoryController : public CPradolController {
    KX_DECLARE_SERIAL(CPradolFactoryController)
public:
    static constexpr const char* kNamePrefix = "FACTORY_CONTROLLER_";
    static constexpr int kRecordVersion = 1;
    static constexpr const char* kComment = "KOJYO_NYUKO";
    enum Form { kNormal = 0, kEnhancement = 1 };
    enum ReceiptState { kReadLine = 0, kWaitForTime = 1, kIdle = 3 };

    CPradolFactoryController();
    ~CPradolFactoryController() override;
    CPradolFactoryController(const CPradolFactoryController&) = delete;
    CPradolFactoryController& operator=(const CPradolFactoryController&) = delete;

    // The element record, int version (1; read back and not used), the linked elements by name.
    void Serialize(CArchive& ar) override;
    int Init() override;
    int EditProperties() override;
    void Copy(CGLElement* target) override;
    bool IsSteppable() override { return true; }
    BOOL UpdateStep(float dt, BOOL logFlag, CGLElement* source) override;
    // Kept until the next step; the controller owns it.
    void ReceiveMessage(std::unique_ptr<CMessage> message) override;
    // Links, then the receipt file of the part source.
    BOOL InitializeFromFiles(CPradolController* initiator) override;

    // Part source, stock controller and floor-storage controller from the links; FALSE after an
    // error event when one the form needs is missing.
    BOOL ConnectDevices();
    // The KojyoNyuko name with "_" and the part source's name put before its first ".".
    CString ReceiptFileName() const;
    // The worker commands for one pallet of the current line.
    void QueueReceiptWork(CGLElement* worker, CGLElement* pickPoint, CGLElement* stock, int place);
    // The device before the first worker on the line after the part source (else the last but one).
    CGLElement* FindPickPoint() const;

    int GetReceiptState() const { return m_nReceiptState; }
    int GetReceiptTime() const { return m_nReceiptTime; }
    const CPradolReceiptLine& GetCurrentLine() const { return m_Line; }
    float GetElapsed() const { return m_fElapsed; }
    CPradolPartSource* GetPartSource() const { return m_pPartSource; }
    CPradolStockController* GetStockController() const { return m_pStockController; }
    CPradolHiraokiController* GetFloorStorage() const { return m_pFloorStorage; }
    const CObList& GetMessages() const { return m_MessageList; }

    void RemoveReference(CGLElement* element) override;
    bool HoldsDeviceTables() const override { return true; }
    bool ForgetDevice(CGLElement* element) override;

private:
    void LogError(int kind, const CString& text);
    // Reads lines until one is usable: state 1, or state 3 at the end of the file.
    void ReadNextLine();
    // The current line's pallets; false while the line has to wait.
    bool ServeLine();
    // The oldest message: a "WORK_END" sends its worker to a floor-storage place; true then.
    bool ProcessMessage();

    int m_nRecordVersion = kRecordVersion;
    CPradolController* m_pCaller = nullptr;
    std::vector<CString> m_Lines;  // the receipt file, read whole by InitializeFromFiles
    size_t m_nNextLine = 0;
    float m_fElapsed = 0.0f;
    int m_nReceiptState = kIdle;
    int m_nReceiptTime = 0;
    CPradolReceiptLine m_Line;
    CPradolStockController* m_pStockController = nullptr;
    CPradolPartSource* m_pPartSource = nullptr;
    CObList m_MessageList;  // owned CMessage objects, oldest first
    CPradolHiraokiController* m_pFloorStorage = nullptr;
};
