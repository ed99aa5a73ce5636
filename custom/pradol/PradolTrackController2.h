#pragma once
// CPradolTrackController2: a truck bay that shows a customer delivery truck for a scheduled
// shipment. The picking controller gives it "TRACK" shipments (CODE, TIME, COUNT, NAME); the bay
// takes them one after the other: at the shipment's time the truck appears, and it leaves once the
// element named NAME holds COUNT loads for the shipment's code, which then leave the model as
// shipped. The first departure check comes a few steps after an arrival; that countdown is shared
// by every such bay of the program.
#include <memory>

#include "custom/pradol/PradolController.h"
#include "fw/List.h"

class CPradolTrackController2 : public CPradolController {
    KX_DECLARE_SERIAL(CPradolTrackController2)
public:
    static constexpr const char* kNamePrefix = "TRUCK_CONTROLLER2_";
    static constexpr int kRecordValue = 1;
    // Departure checks skipped after an arrival (the check comes in the step after they ran out).
    static constexpr int kDepartureCountdown = 5;
    enum State { kIdle = 0, kWaiting = 1, kPresent = 2 };

    CPradolTrackController2();
    ~CPradolTrackController2() override;
    CPradolTrackController2(const CPradolTrackController2&) = delete;
    CPradolTrackController2& operator=(const CPradolTrackController2&) = delete;

    // The element record, int 1, then the linked elements by name; neither the queue nor the
    // state is kept.
    void Serialize(CArchive& ar) override { SerializeElementVersionAndLinks(ar, m_nRecordValue); }
    int Init() override;
    // The element's parameters less colours 2 and 3 and "Form", then "Time1".
    void BuildParameterList(CPtrList* list) override;
    int EditProperties() override;
    bool IsSteppable() override { return true; }
    BOOL UpdateStep(float dt, BOOL logFlag, CGLElement* source) override;
    void CatchUpIdleSteps(float dt, long long passes) override;
    // The message joins the queue; the controller owns it.
    void AddJob(std::unique_ptr<CMessage> message) override;
    // 0 without a linked truck (after its error event); else idle from time 0, every queued
    // shipment deleted with its reset line, the truck hidden, the assigned count 0, 1.
    BOOL Reset() override;

    virtual int GetAssignedCount() { return m_nAssignedCount; }
    virtual void SetAssignedCount(int count) { m_nAssignedCount = count; }
    // 1 when an element other than a picking controller is linked (the truck), else 0 after the
    // error event.
    int FindTrack();
    int HasTrack() { return FindTrack() ? 1 : 0; }
    // How many of the element's loads go to the code; with `remove` they leave the model.
    int CountShipped(CGLElement* element, const CString& code, BOOL remove);

    CGLElement* GetTruck() const { return m_pTruck; }
    const CObList& GetQueue() const { return m_Queue; }
    int GetState() const { return m_nState; }
    float GetElapsed() const { return m_fElapsed; }
    CString GetShipmentCode() const { return m_strCode; }
    // The countdown the bays of the program share.
    static int& SharedCountdown();

    void RemoveReference(CGLElement* element) override;
    bool HoldsDeviceTables() const override { return true; }
    bool ForgetDevice(CGLElement* element) override;

private:
    // The next "TRACK" of the queue taken as the current shipment; false when the queue ran out.
    bool TakeNextShipment();
    // The last linked element that is not a picking controller, or null.
    CGLElement* LinkedTruck();
    // The truck shown once the shipment's time has come (a shipment without a truck is dropped).
    void StepWaiting();
    // The truck sent off once the collector holds the shipment, whose loads then leave the model.
    void StepPresent();

    CObList m_Queue;  // owned CMessage objects, head first
    CGLElement* m_pTruck = nullptr;
    int m_nRecordValue = kRecordValue;
    float m_fElapsed = 0.0f;
    int m_nState = kIdle;
    int m_nTime = 0;
    int m_nCount = 0;
    CString m_strCode;
    CString m_strName;
    int m_nAssignedCount = 0;
};
