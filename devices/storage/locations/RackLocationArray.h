#pragma once
// CRackLocationArray: the occupancy table of a block of storage locations addressed by bank, bay
// and level (1-based; 0 in a request means "any"). It records which load stands where and which
// locations are reserved, and answers where a load goes, what stands at a location and where
// along the bay axis a location lies (metres from the array's start). A plain object of its owner
// (a storage element), rebuilt by the owner whenever its layout changes; never saved.
#include "fw/List.h"
#include "fw/Object.h"
#include "fw/String.h"

class CGLElement;

class CRackLocationArray : public CObject {
    KX_DECLARE_DYNAMIC(CRackLocationArray)
public:
    ~CRackLocationArray() override = default;

    // The nearest free, unreserved location to the bank, bay and level given; 1 and the location
    // written back, or 0.
    virtual int FindNearestFreeLocation(CGLElement* load, int& bank, int& bay, int& level) = 0;
    // A location for the load within the coordinates given (0 = any); 1 and the location written
    // back, or 0 with the values untouched.
    virtual int FindFreeLocation(CGLElement* load, int& bank, int& bay, int& level) = 0;
    // Axis codes, outer first: 0 bank, 1 bay, 2 level.
    virtual void SetSearchOrder(int outer, int middle, int inner) = 0;
    // 1 when the load was found and removed, else 0.
    virtual int RemoveLoad(CGLElement* load) = 0;
    virtual float GetBayPosition(int bank, int bay, int level) = 0;
    virtual CGLElement* GetLoadAt(int bank, int bay, int level) = 0;
    // The location the load asks for by its own bank, bay and level (a free one found where some
    // are 0); an impossible request is logged and fails.
    virtual int ResolveLocation(CGLElement* load, int& bank, int& bay, int& level) = 0;
    virtual float GetLoadPosition(CGLElement* load, int bank, int bay, int level) = 0;
    // Resolves the load's location and stores it there; the load takes the location's bank, bay
    // and level. 1 done, 0 refused.
    virtual int StoreLoad(CGLElement* load) = 0;
    virtual float GetOccupancyPercent() = 0;
    // Forgets every load; reservations stay.
    virtual void Clear() = 0;
    // StoreLoad for each load in order; a refused load is logged and leaves the model at the end of
    // the step.
    virtual void StoreLoads(CObList* loads) = 0;
    virtual void ReserveLocation(int bank, int bay, int level) = 0;
    virtual void ReleaseLocation(int bank, int bay, int level) = 0;
    virtual void RandomizeCursor() = 0;
    virtual void AdvanceCursor(int bank, int bay, int level) = 0;

protected:
    CRackLocationArray() = default;

    // " BANK=%d BAY=%d LEVEL=%d " of a location.
    static CString LocationText(int bank, int bay, int level);
    // The owner's "<owner> AddPallet : <load><location>." line for a request that cannot be met.
    static void LogPlacementError(CGLElement* owner, CGLElement* load, const CString& locationText);
    // A stored load takes its location's bank, bay and level.
    static void GiveLocation(CGLElement* load, int bank, int bay, int level);
    // The loop of StoreLoads shared by every kind: the refused loads are logged and scheduled for
    // deletion in the owner's document.
    void StoreEachLoad(CGLElement* owner, CObList* loads);
};
