#pragma once
// CPradolTrackController2: a truck bay that shows a customer delivery truck for a scheduled
// shipment. This is its least form: it takes the picking controller's "TRACK" shipments into its
// queue, counts the shipments given to it, tells whether a truck is linked and empties its queue on
// reset; showing and sending off the truck come with the controller itself.
#include <memory>

#include "custom/pradol/PradolController.h"
#include "fw/List.h"

class CPradolTrackController2 : public CPradolController {
    KX_DECLARE_SERIAL(CPradolTrackController2)
public:
    static constexpr const char* kNamePrefix = "TRUCK_CONTROLLER2_";
    CPradolTrackController2() = default;
    ~CPradolTrackController2() override;
    CPradolTrackController2(const CPradolTrackController2&) = delete;
    CPradolTrackController2& operator=(const CPradolTrackController2&) = delete;

    // The element record, int 1, then the linked elements by name.
    void Serialize(CArchive& ar) override { SerializeElementVersionAndLinks(ar, 1); }
    // The message joins the queue; the controller owns it.
    void AddJob(std::unique_ptr<CMessage> message) override;
    // 0 without a linked truck (after its error event); else the queue emptied, the assigned
    // count 0, 1.
    BOOL Reset() override;

    virtual int GetAssignedCount() { return m_nAssignedCount; }
    virtual void SetAssignedCount(int count) { m_nAssignedCount = count; }
    // 1 when an element other than a picking controller is linked (the truck), else 0 after the
    // error event.
    int FindTrack();
    int HasTrack() { return FindTrack() ? 1 : 0; }
    CGLElement* GetTruck() const { return m_pTruck; }
    const CObList& GetQueue() const { return m_Queue; }

    void RemoveReference(CGLElement* element) override;
    bool HoldsDeviceTables() const override { return true; }
    bool ForgetDevice(CGLElement* element) override;

private:
    void DeleteQueue();

    CObList m_Queue;  // owned CMessage objects, head first
    CGLElement* m_pTruck = nullptr;
    int m_nAssignedCount = 0;
};
