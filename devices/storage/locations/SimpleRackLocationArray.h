#pragma once
// CSimpleRackLocationArray: one cell per location, each holding at most one load. Searches for a
// free location run in a chosen axis order from a cursor that the owner moves on after each
// put-away, or by distance from a location.
#include <vector>

#include "devices/storage/locations/RackLocationArray.h"
#include "fw/Array.h"

class CSimpleRackLocationArray : public CRackLocationArray {
    KX_DECLARE_DYNAMIC(CSimpleRackLocationArray)
public:
    CSimpleRackLocationArray(CGLElement* owner, int bankCount, int bayCount, int levelCount, float cellLength);
    ~CSimpleRackLocationArray() override;
    CSimpleRackLocationArray(const CSimpleRackLocationArray&) = delete;
    CSimpleRackLocationArray& operator=(const CSimpleRackLocationArray&) = delete;

    // SetSearchOrder is ignored when two codes are equal.
    int FindNearestFreeLocation(CGLElement* load, int& bank, int& bay, int& level) override;
    int FindFreeLocation(CGLElement* load, int& bank, int& bay, int& level) override;
    void SetSearchOrder(int outer, int middle, int inner) override;
    int RemoveLoad(CGLElement* load) override;
    float GetBayPosition(int bank, int bay, int level) override;
    CGLElement* GetLoadAt(int bank, int bay, int level) override;
    int ResolveLocation(CGLElement* load, int& bank, int& bay, int& level) override;
    float GetLoadPosition(CGLElement* load, int bank, int bay, int level) override;
    int StoreLoad(CGLElement* load) override;
    float GetOccupancyPercent() override;
    void Clear() override;
    void StoreLoads(CObList* loads) override;
    void ReserveLocation(int bank, int bay, int level) override;
    void ReleaseLocation(int bank, int bay, int level) override;
    // A random cursor drawn from the run's generator; unchanged while any count is below 1.
    void RandomizeCursor() override;
    // The cursor moves to the location after the one given, in the search order, wrapping at the end.
    void AdvanceCursor(int bank, int bay, int level) override;

    void GetSearchOrder(int& outer, int& middle, int& inner) const;
    void GetCursor(int& bank, int& bay, int& level) const;
    bool IsReserved(int bank, int bay, int level) const;

private:
    // ((bank - 1) x bay count + (bay - 1)) x level count + (level - 1), or -1 outside the array.
    int GetIndex(int bank, int bay, int level) const;
    int Count(int axis) const { return axis == 0 ? m_nBankCount : axis == 1 ? m_nBayCount : m_nLevelCount; }
    void ClampCursor();

    CGLElement* m_pOwner;
    float m_fCellLength;
    int m_nBankCount;
    int m_nBayCount;
    int m_nLevelCount;
    int m_nSearchOrder[3] = {0, 1, 2};
    std::vector<CGLElement*> m_Loads;
    CUIntArray m_Reservations;
    int m_nCursor[3] = {1, 1, 1};  // bank, bay, level
};
