#pragma once
// CPradolMovableStockMapper: the location mapper of the customer's movable stock
// (CPradolMovableStock), whose racks are grouped into units sliding along the bank axis. Like the
// mapper of CGLMovableStock it keeps no geometry: every operation reads the stock when it runs and
// converts through a placement built from the stock's position and rotations at that moment.
// Banks are counted through the whole block; each operation first finds the unit holding the
// bank, and a bank that no unit holds gives no result (positions untouched, answers 0 or -1).
#include "devices/storage/locations/MovableUnitLayout.h"
#include "devices/storage/locations/RackLocationMapper.h"

class CPradolMovableStock;
class CPradolStock;

class CPradolMovableStockMapper : public CRackLocationMapper, private MapperSource {
public:
    explicit CPradolMovableStockMapper(CPradolMovableStock* stock = nullptr);

    void GetAccessPoint(int bank, int bay, float* x, float* z, float limit, int back) override;
    float GetLaneCentreX(int bank, int back) override;
    // With the stock's un/loading position ("outside") in place of the back flag; the first-bank
    // test is made on the bank's number inside its unit.
    int IsBeyondOuterFace(int bank, float x, float low, float high, int back) override;
    int IsOuterFace(int bank, int back) override;
    // The bank becomes its number inside its unit; answers the bank counted through the block, or
    // -1 when no unit holds it.
    int ToUnitBank(int* bank, int unused1, int unused2) override;
    // x from the bank's number inside its unit.
    void GetUnitCellCentre(int bank, int bay, int level, float* x, float* y, float* z, CGLElement* unit) override;
    float GetTotalWidth() override;
    // With a unit, bank is counted inside it; without, through the block.
    void GetCellCentreLocal(int bank, int bay, int level, float* x, float* y, float* z, CGLElement* unit) override;
    // Without a reference element only double racks turn: odd banks on the low side, even banks
    // on the high side.
    void TurnIfOnLowSide(CGLElement* reference, CGLElement* element) override;
    void TurnIfOnHighSide(CGLElement* reference, CGLElement* element) override;

    // ---- The mapper's own operations ----------------------------------------------------------
    // With a unit given, the bank counts inside it; without, it counts through the block, and the
    // unit holding it is written back with the bank's number inside it. Answers the bank counted
    // through the block, or -1 when no unit holds it (bank and unit then stay as they are).
    virtual int ResolveUnit(int* bank, CPradolStock** unit);
    virtual int UpdatePlacement();
    // The number of banks: the unit count, doubled for double racks.
    virtual int GetBankTotal();
    virtual void GetPackedLayout(int flag, CFloatArray& positions);
    virtual float GetUnitPosition(int openBank, int bank);
    virtual float GetUnitEdge(int bank);
    // The x of every unit while the aisle of the bank is open; answers the x of the unit holding
    // it (0, and the array untouched, for a bank that no unit holds).
    virtual float GetOpenLayout(int bank, CPradolStock* unit, CFloatArray& positions);
    virtual void PlacementToLocal(double x, double y, double z, float* outX, float* outY, float* outZ);
    virtual void PlacementToWorld(double x, double y, double z, float* outX, float* outY, float* outZ);
    virtual void ResetPlacement();
    virtual int IsPlacementReady();

    CPradolMovableStock* GetStock() const { return m_pStock; }

private:
    bool ReadBlock(MapperBlock& block) override;
    bool HoldsBank(int bank) override;
    void BlockToWorld(double x, double y, double z, float& outX, float& outY, float& outZ) override;
    void WorldToBlock(double x, double y, double z, float& outX, float& outY, float& outZ) override;
    UnitRow Row();
    int IsOutside();
    // The bank counted through the block (-1 when no unit holds it), and its number inside its unit.
    int GlobalBank(int bank, CGLElement* unit, int* localBank);

    CPradolMovableStock* m_pStock = nullptr;  // the owner, not owned
    StockPlacement m_placement;
};
