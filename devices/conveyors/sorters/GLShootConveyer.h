#pragma once
// CGLShootConveyer: the chute lane. Loads enter at its start, run to its far end and queue there,
// each a tenth of its own length behind the load ahead; a box limit caps how many it holds. The
// satellite-fork crane builds its flow-rack lanes from chutes (it is then their parent), fills
// them, is told when a load leaves one and asks how many places are free; a worker takes products
// from the pallets queued on a lane. At its far end a lane can hand its head load to a next device.
#include "devices/conveyors/straight/GLConveyer.h"

class CGLShootConveyer : public CGLConveyer {
    KX_DECLARE_SERIAL(CGLShootConveyer)
public:
    static constexpr int kRecordVersion = 3;

    CGLShootConveyer();
    // A lane the crane builds: at (x, y, z), named, with its selection number, in the document;
    // 2.0 long, 0.4 wide, 0.7 high, 0.8 m/s.
    CGLShootConveyer(float x, float y, float z, CString name, int number, CKorvexDoc* document);
    // Destroyed outside the closing of its document, the lane takes its loads with it and leaves
    // its parent crane's cell and its group (the conveyor's and the element's destructors do).

    // The lane steps, takes loads and offers room by its own rules: it never cruises.
    bool StepsAsStraightConveyor() const override { return false; }
    void Serialize(CArchive& ar) override;
    // The old layout: the box limit only, before the conveyor's fields.
    void SerializeOldLayout(CArchive& ar);
    bool IsFull() override { return m_lstChildren.GetCount() >= m_nBoxLimit; }
    void BuildParameterList(CPtrList* list) override;
    int ReleaseChildren() override { return m_nPendingCount > 0; }
    int Init() override;
    BOOL Reset() override;
    BOOL AcceptLoad(CGLElement* load) override;
    // The length when empty; the offered load's length + 0.1 while there is room; 0 when full or
    // without a load.
    float GetEntrySpace(CGLElement* sender, CGLElement* load) override;
    BOOL UpdateStep(float dt, BOOL logFlag, CGLElement* source) override;
    // The loads from the head until their lengths add up past the lane's length, then by form the
    // belt, frame and arrow: 0 all, 1 no side members, 2 no frame, 3 and 4 the loads only.
    void Draw(DrawingView* view, int showAll, int solid) override;
    int EditProperties() override;
    int ApplyProperties() override;
    void RemoveReference(CGLElement* element) override;

    int DecrementPendingCount() { return m_nPendingCount = m_nPendingCount > 0 ? m_nPendingCount - 1 : 0; }
    void ClearPendingCount() { m_nPendingCount = 0; }
    void IncrementPendingCount() { ++m_nPendingCount; }
    int GetPendingCount() const { return m_nPendingCount; }
    // Tells a satellite-fork crane that is the lane's parent that the lane changed; a non-zero
    // answer counts one more pending notification. 0 without such a parent.
    int NotifyCrane();
    // Box limit less the loads, when nothing is pending or forced; else 0.
    int GetFreePlaces(int force) const;
    int ReservedQuery1() { return 1; }
    int ReservedQuery2() { return 1; }
    int GetBoxLimit() const { return m_nBoxLimit; }
    void SetBoxLimit(int limit) {
        WakeUp();
        m_nBoxLimit = limit;
    }
    int GetHoldAtEnd() const { return m_bHoldAtEnd; }
    void SetHoldAtEnd(int hold) {
        WakeUp();
        m_bHoldAtEnd = hold;
    }
    // The loads from the far end: the head's front at the end, each next one a tenth of its own
    // length behind the load ahead.
    void PackToEnd();
    // Up to `wanted` pieces of the product from the lane's pallets, head first: the first object
    // taken, with the total as its quantity (the others leave the document), or null; the total in
    // `total`. With the crane's auto-delete on, emptied pallets leave the lane and the document.
    CGLElement* TakeProducts(CString code, CString ticket, int unit, int wanted, int& total);

private:
    int m_nShootVersion = kRecordVersion;
    int m_nBoxLimit = 10;
    int m_nPendingCount = 0;
    int m_bHoldAtEnd = 0;
    void ReadOwnFields(CArchive& ar, unsigned schema);
    // The conveyor's turning on the way: a load that reaches the turn point in this step turns.
    void TurnOnTheWay(CGLElement* load, float startX, float distance);
    // The crane that is the lane's parent and builds flow racks, or null.
    class CGLSatFCrane* ParentCrane();
};
