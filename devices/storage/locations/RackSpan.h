#pragma once
// CRackSpan: one span of a span array's bay axis. It holds up to its cell count of loads; while it
// holds loads it is divided into equal subdivisions, as many as the first load's capacity, and only
// loads of that same capacity join it. Bays are global numbers; a span's cells are local indexes
// from 1.
#include <vector>

#include "fw/Array.h"

class CGLElement;
class CSpanCapacityRule;

class CRackSpan {
public:
    CRackSpan();
    CRackSpan(const CRackSpan&) = delete;
    CRackSpan& operator=(const CRackSpan&) = delete;

    virtual int GlobalToLocal(int bay);
    virtual int LocalToGlobal(int index);
    // How many loads like this one the span is divided into: by the capacity rule, or the cell count
    // without one.
    virtual int GetCapacityFor(CGLElement* load);
    // The first free, unreserved bay the load may take (the first bay of an empty span); 1 and the
    // bay, or 0.
    virtual int FindFirstFreeSlot(CGLElement* load, int& bay);
    // The same from the other end (the load's last subdivision of an empty span).
    virtual int FindLastFreeSlot(CGLElement* load, int& bay);
    virtual int RemoveLoad(CGLElement* load);
    virtual CGLElement* GetLoadAt(int bay);
    // The centre of the bay's subdivision; the span's start while it is empty.
    virtual float GetBayPosition(int bay);
    // The load's own bay when it is set and fits, else the first free slot.
    virtual int FindSlotFor(CGLElement* load, int& bay);
    virtual int CanPlaceAt(CGLElement* load, int index);
    // The centre of the bay's subdivision for a span divided by the load's capacity.
    virtual float GetLoadPosition(CGLElement* load, int bay);
    virtual int PlaceLoad(CGLElement* load, int bay);
    virtual int GetFirstBay();
    virtual void SetFirstBay(int bay);
    virtual void Init(int firstBay, int cellCount, float startPosition, float length, CSpanCapacityRule* rule);
    // Loads held × 100 / the current capacity; 0 when empty.
    virtual float GetOccupancyPercent();
    // Forgets every load; the next load sets the division anew.
    virtual void Clear();
    virtual ~CRackSpan() = default;
    virtual void ReserveBay(int bay);
    virtual void ReleaseBay(int bay);

    int IsEnabled() const { return m_nEnabled; }
    void SetEnabled(int enabled) { m_nEnabled = enabled; }
    int GetCellCount() const { return m_nCellCount; }
    int GetCurrentCapacity() const { return m_nCurrentCapacity; }
    int GetLoadCount() const { return m_nLoadCount; }
    float GetStartPosition() const { return m_fStartPosition; }
    float GetLength() const { return m_fLength; }
    bool IsReserved(int bay) const;

private:
    bool HasIndex(int index) const { return index >= 1 && index <= m_nCellCount; }
    // The division test: the load's capacity reaches the index, and the span is empty or already
    // divided for loads of that capacity.
    bool FitsDivision(CGLElement* load, int index);
    float PositionOf(int index, int capacity) const;
    void CountLoads();

    CSpanCapacityRule* m_pCapacityRule = nullptr;
    int m_nEnabled = 1;
    int m_nFirstBay = 1;
    int m_nCellCount = 6;
    float m_fStartPosition = 0.0f;
    float m_fLength = 2.0f;
    int m_nCurrentCapacity = 0;
    int m_nLoadCount = 0;
    std::vector<CGLElement*> m_Loads;
    CUIntArray m_Reservations;
};
