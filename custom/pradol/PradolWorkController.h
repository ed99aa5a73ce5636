#pragma once
// CPradolWorkController: the customer's work controller at a work area with two fixed devices,
// where a worker takes an empty carrier ("WorkDevice1") and where it puts the filled carrier down
// ("WorkDevice2"). Pick lists arrive as "PICK_LIST" messages ("Device", "Count", "ShipTo",
// "Comment"); in the next step every waiting list goes to the least busy linked worker, four
// commands a list, followed by a work-end notice to the last list's sender and a walk back to the
// worker's home point along the controller's own x axis.
#include <memory>

#include "custom/pradol/PradolController.h"
#include "fw/List.h"

class CPradolWorkController : public CPradolController {
    KX_DECLARE_SERIAL(CPradolWorkController)
public:
    static constexpr int kRecordVersion = 1;

    CPradolWorkController();
    ~CPradolWorkController() override;
    CPradolWorkController(const CPradolWorkController&) = delete;
    CPradolWorkController& operator=(const CPradolWorkController&) = delete;

    // The element record, int version (1; read back and not used), the linked elements by name,
    // then the two device names.
    void Serialize(CArchive& ar) override;
    int Init() override;
    // The element's parameters less colours 2 and 3 and "Form", then "Time1", "WorkDevice1" and
    // "WorkDevice2".
    void BuildParameterList(CPtrList* list) override;
    int EditProperties() override;
    bool IsSteppable() override { return true; }
    BOOL UpdateStep(float dt, BOOL logFlag, CGLElement* source) override;
    // A "PICK_LIST" waits for the next step; any other message is deleted.
    void ReceiveMessage(std::unique_ptr<CMessage> message) override;
    // Keeps the controller whose page started the initialisation.
    BOOL InitializeFromFiles(CPradolController* initiator) override;

    virtual void SetWorkDevice1(CString name) { m_strWorkDevice1 = name; }
    virtual CString GetWorkDevice1() { return m_strWorkDevice1; }
    virtual void SetWorkDevice2(CString name) { m_strWorkDevice2 = name; }
    virtual CString GetWorkDevice2() { return m_strWorkDevice2; }

    // One pick list's commands to the worker: "LOAD" at work device 1, "PICKUP_FROM_PALLET" at the
    // list's device, "SET_TRACKCODE" with the ship-to code and "UNLOAD" at work device 2.
    void IssuePickJob(CGLElement* worker, const CString& device, int count, const CString& shipTo,
                      const CString& comment);
    // "SET_TRACKCODE" with "Code" and "Comment", queued with the worker and written to the
    // message window.
    void SendSetTrackCode(CGLElement* worker, const CString& code, const CString& comment);

    const CObList& GetPickLists() const { return m_PickLists; }
    CPradolController* GetOrigin() const { return m_pOrigin; }

    void RemoveReference(CGLElement* element) override;
    bool HoldsDeviceTables() const override { return true; }
    bool ForgetDevice(CGLElement* element) override;

private:
    // Queues the command with the worker after writing it to the message window.
    void QueueLogged(CGLElement* worker, std::unique_ptr<CMessage> message);

    int m_nRecordVersion = kRecordVersion;
    CPradolController* m_pOrigin = nullptr;
    CObList m_PickLists;  // owned CMessage objects, oldest first
    CString m_strWorkDevice1;
    CString m_strWorkDevice2;
    // The pick lists wait for a powered worker; the wait was logged.
    bool m_bWaitLogged = false;
};
