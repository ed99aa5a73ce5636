#pragma once
// CGLStockIOpoint: a small marker attached to a rack (its parent) where workers enter and leave
// the rack's aisle: an entrance and exit (type 0), an entrance (1) or an exit (2). It draws as a
// plate with arrows, moves in its rack's frame, gives its world positions through the rack, and
// answers the workers' access requests for the whole aisle group of its rack, whose shared access
// records the group's first entrance point keeps.
#include "core/GLElement.h"

class CGLRack;
class CGLStock;

class CGLStockIOpoint : public CGLElement {
    KX_DECLARE_SERIAL(CGLStockIOpoint)
public:
    static constexpr const char* kTypeText = "Stock IO Point";
    static constexpr const char* kNamePrefix = "STOCK_IO_POINT_";
    static constexpr int kRecordVersion = 2;
    enum { kEntranceAndExit = 0, kEntrance = 1, kExit = 2 };

    CGLStockIOpoint();
    CGLStockIOpoint(float x, float y, float z, CString name, int number, CKorvexDoc* document);
    ~CGLStockIOpoint() override;
    CGLStockIOpoint(const CGLStockIOpoint&) = delete;
    CGLStockIOpoint& operator=(const CGLStockIOpoint&) = delete;

    // After the element's record: version (2), spare value, type (from version 2 on; an older
    // point is an entrance and exit).
    void Serialize(CArchive& ar) override;
    int Init() override;
    void Draw(DrawingView* view, int showAll, int solid) override;
    int EditProperties() override;
    void GetContextMenu(DrawingView* view, int x, int y) override;
    bool IsSteppable() override { return false; }
    // The horizontal delta is turned by the rack's and its stock's rotations about the vertical
    // axis; without a rack it is added unchanged.
    int MoveBy(float dx, float dy, float dz) override;
    // The position, half a width ahead along the facing (exit), half a width behind (centre); all
    // in world coordinates through the rack, the position itself without a rack.
    void GetPosition(float* x, float* y, float* z) override;
    void GetExitPosition(float* x, float* y, float* z) override;
    void GetCenterPosition(float* x, float* y, float* z) override;
    // Access requests and releases go to the shared records of the aisle group (kept by the
    // group's first entrance point), and their outputs to every rack of the group. Without rack
    // or entrance point every request is granted.
    BOOL ReserveAccess(CGLElement* object, CString key, int* full, int* managed, int priority, int reserved) override;
    void ReleaseAccess(CGLElement* object, CString key, int* full, int* occupied) override;
    // The rack's cell access limit when set, else the stock's street access limit; 0 without rack.
    int GetAccessCapacity(CString key, CGLElement* object) override;
    // The rack's access-control flag; 0 without rack.
    int GetStockMember() override;
    // Showing the links tints the point's rack 4 and the other racks of its aisle group 6; hiding
    // them clears the tint of every rack of the group.
    void HighlightLinkedElements(BOOL on) override;

    // type := (type + 1) mod 3.
    void CycleType() { m_nIOPointType = (m_nIOPointType + 1) % 3; }
    int GetIOPointType() const { return m_nIOPointType; }
    void SetIOPointType(int type) { m_nIOPointType = type; }
    int GetIOPointSpare() const { return m_nIOPointSpare; }
    // The point's number among its rack's points (kept in the record's spare value).
    int GetIOPointNumber() const { return m_nIOPointSpare; }
    void SetIOPointNumber(int number) { m_nIOPointSpare = number; }
    bool IsEntrance() const { return m_nIOPointType == kEntranceAndExit || m_nIOPointType == kEntrance; }
    bool IsExit() const { return m_nIOPointType == kEntranceAndExit || m_nIOPointType == kExit; }
    CGLRack* GetRack();

private:
    CGLStock* GetStock();
    // A local point of the point's frame (ahead > 0, behind < 0 along its facing) into the world.
    void PointAlongFacing(float offset, float* x, float* y, float* z);
    // The entrance point that keeps the shared records of the rack's aisle group, or null.
    CGLElement* FindGroupKeeper();
    // Hands the outputs of a request or release to every rack of the aisle group.
    void UpdateGroupRacks(int full, int occupied);

    int m_nIOPointVersion = kRecordVersion;
    int m_nIOPointSpare = 0;
    int m_nIOPointType = kEntranceAndExit;
};
