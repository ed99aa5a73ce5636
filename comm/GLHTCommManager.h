#pragma once
// CGLHTCommManager: the handheld-terminal server between the model's workers and an outside
// warehouse host. A worker that logs in, reports or asks through its terminal calls one of the
// manager's operations with its own name as the key; the manager keeps one terminal record per
// worker in pool 3, builds the telegram and sends it through the socket device linked as
// "SocketDeviceConnect". The host's answers come back through the same device; each is checked
// against the last telegram of the addressed terminal and handed to the waiting worker.
//
// Sending operations answer 1 when the telegram went out (or nothing needed sending), else 0; the
// element slots that answer a text give that number as text.
#include "comm/GLCommunicationManager.h"

class CProductAmountInfo;
class CGLInstructionListMan;

class CGLHTCommManager : public CGLCommunicationManager {
    KX_DECLARE_SERIAL(CGLHTCommManager)
public:
    static constexpr int kPopup = 56;

    CGLHTCommManager();

    // ---- Element operations -------------------------------------------------------------------
    int Init() override;
    // The base's record; the current record is forgotten when the pools are read.
    void Serialize(CArchive& ar) override;
    BOOL Reset() override;
    CGLElement* CreateInstance() override { return new CGLHTCommManager; }
    void BuildParameterList(CPtrList* list) override;
    int EditProperties() override;
    int ApplyProperties() override;
    BOOL OpenView() override { return TRUE; }
    void GetContextMenu(DrawingView* view, int x, int y) override;
    void Draw(DrawingView* view, int showAll, int solid) override;
    CString GetHostEquipmentName() override { return m_strPoolName[2]; }

    // ---- Telegrams from the host ----------------------------------------------------------------
    // A long-form telegram: 1 handled or knowingly ignored, 0 refused, or the worker's answer.
    int ReceiveTerminalRequest(CString sender, CString receiver, CString employee, CString area, CString kind,
                               CString status, CString mode, CString code, int dataLength, int recordCount,
                               CString data) override;
    // A short-form reply; its type is the code's number in the code table (1 to 6 handled).
    int ReceiveTerminalReply(CString sender, CString receiver, CString employee, CString area, CString code,
                             int dataLength, CString data) override;

    // ---- Short-form telegrams the worker's keywords send ------------------------------------------
    CString BuildHostMessage(CString worker, CString employee, CString area, CString type, CString process) override;
    CString FormatHostField(CString worker) override;
    CString FormatHostRecord(CString worker, CString text1, CString text2, CObList* products) override;
    CString FormatHostRecord2(CString worker, CString location, CObList* products) override;
    int SendHostMessage3(CString worker, CString labelNo) override;
    CString FormatHostNumber(CString worker, CObject* record) override;

    // ---- Long-form requests and results -----------------------------------------------------------
    CString FormatHostHeader(CString worker, CString employee, CString area, CString type, CString process) override;
    using CGLElement::FormatHostBody;
    using CGLElement::FormatHostBody2;
    using CGLElement::FormatHostBody3;
    using CGLElement::FormatHostBody4;
    int FormatHostBody(const CString& worker, const CString& text);   // ARRIVAL REQUEST
    int FormatHostBody2(const CString& worker, const CString& text);  // PICKING REQUEST
    int FormatHostBody3(const CString& worker, const CString& text);  // RESTORE REQUEST
    int FormatHostBody4(const CString& worker, const CString& text);  // SHIPMENT REQUEST
    int SendArrivalResultList(const CString& worker, const CStringList& texts);
    int SendStoreResultList(const CString& worker, const CStringList& texts);
    int SendPickingResultList(const CString& worker, const CStringList& texts);
    int SendShipmentResultList(const CString& worker, const CStringList& texts);

    // ---- The manager's own operations -------------------------------------------------------------
    virtual CString GetEquipmentNumber() { return m_strEquipmentNumber; }
    virtual void SetEquipmentNumber(CString text) { m_strEquipmentNumber = text; }
    virtual CString GetEquipmentMaxCount() { return m_strEquipmentMaxCount; }
    virtual void SetEquipmentMaxCount(CString text) { m_strEquipmentMaxCount = text; }
    virtual float GetWorldPositionX() { return m_fWorldX; }
    virtual void SetWorldPositionX(float v) { m_fWorldX = v; }
    virtual float GetWorldPositionY() { return m_fWorldY; }
    virtual void SetWorldPositionY(float v) { m_fWorldY = v; }
    virtual float GetWorldPositionZ() { return m_fWorldZ; }
    virtual void SetWorldPositionZ(float v) { m_fWorldZ = v; }
    virtual int SendAKakute(CString worker, CString text);
    virtual BOOL IsSocketLinked() { return GetSocketDevice() != nullptr; }
    virtual int SendArrivalResultA(CString worker, CString text);
    virtual int SendStoreRequest(CString worker, CString text);
    virtual int SendShippingLabelRequest(CString worker, CString text);
    virtual int SendRestoreResultA(CString worker, const CStringList& texts);

    // The variable that the worker's record replies fill (its reply list); kept in the worker's
    // terminal record, nothing when the worker holds none.
    void SetReplyList(const CString& worker, const CString& name);

    // The record last used for a telegram; null before any.
    CManDeviceEntry* GetCurrentRecord() const { return m_pCurrent; }
    int GetProductCount() const { return m_nProductCount; }
    CString GetProductBlock() const { return m_strProductBlock; }

private:
    // The worker's record in use, made current with its header values; null when it holds none.
    CManDeviceEntry* TakeRecordOf(const CString& worker);
    void MakeCurrent(CManDeviceEntry* record);
    CString Sender() const;
    // Sends a long-form telegram for the current record; the record remembers it when it went out.
    int SendLong(int kind, const CString& status, const CString& mode, int code, int records, const CString& data);
    // The same through the worker's record, the socket link checked first.
    int SendLongFor(const CString& worker, int kind, const CString& status, const CString& mode, int code,
                    int records, const CString& data);
    int SendListFor(const CString& worker, const CString& status, const CString& mode, int code,
                    const CStringList& texts);
    // Sends a short-form telegram for the current record; the record's code follows when it went out.
    int SendShort(const CString& code, const CString& data);
    int SendShortFor(const CString& worker, const CString& code, const CString& data);
    // The next product item of the current record under the code; the item counters follow.
    int SendNextItem(const CString& code);
    // Product items of the list into the current record and the manager.
    void StoreProducts(CObList* products);
    // Answers to the worker of the current record.
    CGLElement* WorkerOfCurrent();
    CGLInstructionListMan* ListWorkerOfCurrent();
    int FinishWorker(int value);
    int DeliverRecords(int size, int recordCount, const CString& data);
    void ShowNegativeAnswer(const CString& sender, const CString& receiver, const CString& employee,
                            const CString& area, const CString& code, int dataLength, int recordCount);

    CString m_strEquipmentNumber;
    CString m_strEquipmentMaxCount;
    float m_fWorldX = 0.0f, m_fWorldY = 0.0f, m_fWorldZ = 0.0f;
    CManDeviceEntry* m_pCurrent = nullptr;  // a record of pool 3
    int m_nProductCount = 0;
    CString m_strProductItems[CManDeviceEntry::kMaxItems];
    int m_nProductAmounts[CManDeviceEntry::kMaxItems] = {};
    CString m_strProductBlock;
    CString m_strEmployee, m_strArea, m_strWorkingType, m_strWorkingProcess;
};
