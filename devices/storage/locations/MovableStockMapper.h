#pragma once
// CMovableStockMapper: the location mapper of a stock of movable racks (CGLMovableStock), whose
// racks slide along the bank axis so that one aisle opens at a time. It keeps no geometry of its
// own: every operation reads the stock when it runs, and converts through a placement built from
// the stock's position and rotations at that moment. Without a stock, widths and positions are 0
// and out-values stay as they are.
//
// Along x: banks of cell width D, each after a bank gap G; an aisle of width A runs in front of
// the bank to serve (single racks) or between the two racks of a back-to-back pair (double racks).
#include "devices/storage/locations/MovableUnitLayout.h"
#include "devices/storage/locations/RackLocationMapper.h"

class CGLMovableStock;

class CMovableStockMapper : public CRackLocationMapper, private MapperSource {
public:
    explicit CMovableStockMapper(CGLMovableStock* stock = nullptr);

    void GetAccessPoint(int bank, int bay, float* x, float* z, float limit, int back) override;
    float GetLaneCentreX(int bank, int back) override;
    // With the stock's un/loading position ("outside") in place of the back flag.
    int IsBeyondOuterFace(int bank, float x, float low, float high, int back) override;
    int IsOuterFace(int bank, int back) override;
    void GetUnitCellCentre(int bank, int bay, int level, float* x, float* y, float* z, CGLElement* unit) override;
    float GetTotalWidth() override;
    void GetCellCentreLocal(int bank, int bay, int level, float* x, float* y, float* z, CGLElement* unit) override;
    // Without a reference element only double racks turn: odd banks on the low side, even banks
    // on the high side.
    void TurnIfOnLowSide(CGLElement* reference, CGLElement* element) override;
    void TurnIfOnHighSide(CGLElement* reference, CGLElement* element) override;

    // ---- The mapper's own operations ----------------------------------------------------------
    // The stand point (absolute limit) in world coordinates.
    virtual void GetAccessPointWorld(int bank, int bay, float* x, float* z, float limit, int back);
    virtual int UpdatePlacement();
    // The two ends of the bank's aisle in world coordinates: the far one (rack end after the last
    // bay) unless wall 2 closes it, the near one unless wall 1 does; both flags 0 when the aisle
    // lies outside the row.
    virtual void GetAisleEntrances(int bank, int* nearFlag, float* nearX, float* nearZ, int* farFlag, float* farX,
                                   float* farZ);
    virtual int IsDoubleRack();
    virtual void GetPackedLayout(int flag, CFloatArray& positions);
    virtual float GetUnitPosition(int openBank, int bank);
    virtual float GetUnitEdge(int bank);
    // The x of every rack while the aisle of the bank openBank is open.
    virtual void GetOpenLayout(int openBank, int unused, CFloatArray& positions);
    virtual void PlacementToLocal(double x, double y, double z, float* outX, float* outY, float* outZ);
    virtual void PlacementToWorld(double x, double y, double z, float* outX, float* outY, float* outZ);
    virtual void ResetPlacement();
    virtual int IsPlacementReady();
    // The entrance of the bank's aisle at the rack end nearest to the world point, in world
    // coordinates.
    virtual void GetAisleEntryNear(float x, float z, int bank, float* outX, float* outZ);

    CGLMovableStock* GetStock() const { return m_pStock; }

private:
    bool ReadBlock(MapperBlock& block) override;
    bool HoldsBank(int) override { return true; }
    void BlockToWorld(double x, double y, double z, float& outX, float& outY, float& outZ) override;
    void WorldToBlock(double x, double y, double z, float& outX, float& outY, float& outZ) override;
    // The rack row as the unit layouts see it.
    UnitRow Row();
    // The aisle term W': (A + G) / 2 when the gap is wider than the aisle, else A + G.
    float AisleWidth();

    CGLMovableStock* m_pStock = nullptr;  // the owner, not owned
    StockPlacement m_placement;
};
