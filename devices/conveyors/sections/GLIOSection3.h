#pragma once
// CGLIOSection3: the in/out section of a linear track system's port, one per level. It is an
// in/out section (CGLIOSection2) holding a row of loads, one work place per load of its work
// count: place k (0 at the far end) has its centre at L - (k + 0.5) L / n. In the input direction
// it gathers the loads, sends the system the work of its head load and lets the system's carriage
// take the loads one by one; in the output direction it takes the carriage's deliveries, asks a
// job manager about each and releases them to its next device in the order the system (or the
// warehouse controller's station queue) gives.
#include "devices/conveyors/sections/GLIOSection2.h"

class CPradolAutoWHController;

class CGLIOSection3 : public CGLIOSection2 {
    KX_DECLARE_SERIAL(CGLIOSection3)
public:
    static constexpr int kSection3Version = 1;
    // Shown (once for each held load) and logged (every attempt) when the station queue to release
    // by is missing or empty.
    static constexpr const char* kQueueMissingText = "output section device name is not found !";

    CGLIOSection3();
    // A section of the document at the point, with its name and running number.
    CGLIOSection3(float x, float y, float z, CString name, int number, CKorvexDoc* document);
    CGLElement* CreateInstance() override { return new CGLIOSection3; }

    // ---- What the linear track system asks and sets ---------------------------------------------
    int IsOutputMode() { return GetMode() == 1 ? 1 : 0; }
    // The buffer of a port is the section's work count: one place per cell.
    int GetBufferCount() { return GetWorkCount(); }
    void SetBufferCount(int count) { SetWorkCount(count < 1 ? 1 : count); }
    // The kind again from the form, and the drawing frame taken anew.
    void RefreshForm();
    // The z of the first (flag 0: z - d) or last (flag non-zero: z + d) work place, d = L / n x
    // (n / 2 - 0.5); the system asks it with its line's side flag.
    virtual float GetWorkSlotZ(int flag);
    // The warehouse controller whose station queues order the output side (not stored; the system
    // sets it for its output ports).
    void SetStationQueueOwner(CPradolAutoWHController* owner) { m_pStationQueueOwner = owner; }
    CPradolAutoWHController* GetStationQueueOwner() const { return m_pStationQueueOwner; }

    // ---- Element operations ---------------------------------------------------------------------
    int Init() override;
    // The section 2 record, then the version of this class (read and dropped).
    void Serialize(CArchive& ar) override;
    // Only in Idle, HandToCrane, HandToNext and ReadyAtCrane: the load of that barcode (the first
    // for an empty text) leaves; 27 is raised and, while loads remain, 10.
    bool TakeChildByBarcode(CGLElement** out, CString barcode) override;
    int IsOccupied() override { return m_lstChildren.IsEmpty() ? 0 : 1; }
    // The first carried load of that name, or null.
    void* GetConnectionName(CString name) override;
    // 0 once the count reaches n, or n - 1 while the next device holds a load; else the room of
    // the direction.
    float GetEntrySpace(CGLElement* sender, CGLElement* load) override;
    BOOL Reset() override;
    void RemoveReference(CGLElement* element) override;
    // The station-queue owner is forgotten when it leaves the model.
    bool HoldsDeviceTables() const override { return true; }
    bool ForgetDevice(CGLElement* element) override;
    int EditProperties() override;
    int ApplyProperties() override;
    void OnParametersLoaded() override;
    void BuildGroupedParameterList(CPtrList* list) override;

    // ---- The steps and messages this section does its own way ----------------------------------
    void StepHandToCrane(float& time) override;
    void StepHandToNext(float& time) override;
    void StepConveyIn(float& time) override;
    void StepConveyOut(float& time) override;
    void StepWaitCrane(float& time) override;
    // The work of the head load, whatever load is given: the first or last work place's z by the
    // side of the system's line, the load's data and "SectionType" "IOSection3".
    std::unique_ptr<CMessage> BuildWorkMessage(CGLElement* load) override;
    // The system's carriage serving this section stands at it to take.
    bool IsCraneHere() override;
    // Releases the tail load when the station queue of the parent heads with a pallet of its name:
    // 1 when it left; 0 when it waits (another head, a refusal, or no queue, which is reported).
    int ReleaseByStationQueue();

    // The centre of work place k along the section (0 at the far end).
    float GetPlaceX(int place);

protected:
    BOOL AcceptInputLoad(CGLElement* load) override;
    BOOL AcceptOutputLoad(CGLElement* load) override;
    float GetInputEntrySpace(CGLElement* sender) override;
    float GetOutputEntrySpace(CGLElement* sender) override;

private:
    // The parent, or a carriage of it (a linear track system's shuttles deliver for it).
    bool IsParentOrItsCarriage(CGLElement* sender);
    // Moves each load towards its target place by the time's travel, head first (towards the far
    // end) or tail first (towards x = 0); the first place is that of the first load moved. True
    // when that first load stands at its target; the time is reduced by the longest travel time.
    bool ConveyTowards(float& time, bool fromTail, int firstPlace, int step);
    // After a load left for the next device: 26 when empty, 29 for a conveyor with loads left.
    void AfterRelease();
    // The load left the section for the next device; false (and the load kept) when refused.
    bool HandOver(CGLElement* load, CGLElement* next);

    int m_nSection3Version = kSection3Version;
    CPradolAutoWHController* m_pStationQueueOwner = nullptr;
    // The missing station queue was shown for the tail load of this name.
    int m_bQueueMissingShown = 0;
    CString m_strQueueMissingLoad;
};
