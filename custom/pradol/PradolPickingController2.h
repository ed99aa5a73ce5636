#pragma once
// CPradolPickingController2: feeds the customer-shipment orders to the floor controllers, batch
// by batch. Each line of the shipment file is one product line of a voucher and goes as one
// "SET_ORDER" to the floor controller of the floor where the product is stored. When the batch of
// the lines changes, every floor hears that the batch is complete ("SET_FINISH") and the
// controller waits until its batch controller releases the next batch; the end of the file sends
// the final "SET_FINISH".
#include <vector>

#include "custom/pradol/PradolController.h"

class CPradolBatchController;
class CPradolFloorController;
class CPradolStockController;

class CPradolPickingController2 : public CPradolController {
    KX_DECLARE_SERIAL(CPradolPickingController2)
public:
    static constexpr int kRecordVersion = 1;
    // A floor holding this many waiting orders gets no more.
    static constexpr int kFloorOrderLimit = 2000;
    enum State { kStart = 0, kReadLine = 1, kSendLine = 2, kWaitBatch = 3, kFinished = 7 };

    CPradolPickingController2();
    ~CPradolPickingController2() override;
    CPradolPickingController2(const CPradolPickingController2&) = delete;
    CPradolPickingController2& operator=(const CPradolPickingController2&) = delete;

    // The element record, int version (1) and the linked elements by name.
    void Serialize(CArchive& ar) override;
    int Init() override;
    // The batch controller releases a batch.
    void SetShiwakeCode2(CString text) override {
        WakeUp();
        m_strReleasedBatch = text;
    }
    BOOL UpdateStep(float dt, BOOL logFlag, CGLElement* source) override;
    bool IsSteppable() override { return true; }
    int EditProperties() override;
    // The links and the shipment file; the batch controller goes to every linked floor.
    BOOL InitializeFromFiles(CPradolController* initiator) override;

    // The stock controller and at least one floor controller must be linked (FALSE after the
    // error event).
    BOOL CheckLinks();
    // The next line of a known product into the current line; FALSE at the end of the file.
    BOOL ReadNextLine();
    // FALSE only when a linked floor controller of the number holds the limit of waiting orders.
    BOOL IsFloorFree(int floor);
    // The current line to the first linked floor controller of the number; FALSE when none.
    BOOL SendOrder(int floor);
    void SendFinish(int all);
    void ShareBatchController();

    CString GetReleasedBatch() const { return m_strReleasedBatch; }
    CString GetCurrentBatch() const { return m_strCurrentBatch; }
    void SetBatchController(CPradolBatchController* controller) { m_pBatchController = controller; }
    CPradolBatchController* GetBatchController() const { return m_pBatchController; }
    CPradolStockController* GetStockController() const { return m_pStockController; }
    int GetState() const { return m_nState; }

    // A deleted partner is forgotten.
    bool HoldsDeviceTables() const override { return true; }
    bool ForgetDevice(CGLElement* element) override;
    void RemoveReference(CGLElement* element) override;

private:
    // The current line to its floor (state 2); true only when it was dropped (its floor has no
    // controller), so that the next line is read in the same step.
    bool HandLineOver();
    // Reads on and hands lines over (state 1); suppressNotice skips the batch-change notice.
    void ReadAndSend(bool suppressNotice);

    int m_nPC2Version = kRecordVersion;
    CGLElement* m_pInitiator = nullptr;
    CPradolStockController* m_pStockController = nullptr;
    CPradolBatchController* m_pBatchController = nullptr;
    std::vector<CString> m_OrderLines;  // the shipment file, read at initialisation
    size_t m_nNextLine = 0;
    bool m_bFileOpen = false;
    int m_nState = kStart;
    CString m_strBatch, m_strArea, m_strTrack, m_strStore, m_strDenpyo, m_strCode;
    int m_nCount = 0;
    CString m_strCurrentBatch = "No Batch";
    CString m_strReleasedBatch = "No Batch";
};
