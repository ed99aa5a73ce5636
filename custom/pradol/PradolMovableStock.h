#pragma once
// CPradolMovableStock: the customer's block of mobile racks, a row of rack units on rails along x
// of which one aisle is open at a time. Each unit is a CPradolStock of one rack, or of a back-to-
// back pair of racks, standing inside the movable stock and using its location mapper; banks are
// numbered through the whole block. This is its least form: the units with their bank numbering
// and the queries its location mapper asks. Its aisle requests, rack motion, location and load
// operations, drawing, sheet and record come with the stock itself.
#include <memory>
#include <vector>

#include "custom/pradol/PradolStock.h"

class CPradolMovableStockMapper;

class CPradolMovableStock : public CPradolStock {
    KX_DECLARE_SERIAL(CPradolMovableStock)
public:
    CPradolMovableStock();
    ~CPradolMovableStock() override;

    int Init() override;
    // Its own movable-stock mapper, given the two wall flags (a movable stock inside another
    // one uses that one's).
    void UpdateLocationMapper() override;

    // ---- Units ---------------------------------------------------------------------------------
    // Counts the units from the rack count (rounded up; halved and rounded up for double racks).
    // With rebuild the units are made anew, else the existing ones take the stock's settings:
    // each unit holds two racks in a double block (the last of an odd count one), one in a single
    // block, and stands packed after the one before it.
    virtual void BuildRackUnits(int rebuild);
    // The unit holding the bank (counted through the block) and the bank's number inside it;
    // null when the bank lies beyond the last unit.
    virtual CPradolStock* FindUnitOfBankLocal(int bank, int* localBank);

    // ---- Queries of the location mapper -------------------------------------------------------
    int IsDoubleRack() { return m_bDoubleRack; }
    int GetUnitCount() { return m_nUnitCount; }
    // The row packed with one aisle open: the racks' widths and one rack separation.
    float GetTotalWidth();
    // The number of banks before the unit's first bank; 0 for an element that is no unit here.
    int GetUnitFirstBank(CPradolStock* unit);
    // The unit holding the bank and the unit's first-bank offset; null (offset untouched) when no
    // unit holds it.
    CPradolStock* FindUnitOfBank(int bank, int* offset);

    void SetDoubleRack(int pair) { m_bDoubleRack = pair; }
    CPradolMovableStockMapper* GetMovableMapper() { return m_pMovableMapper; }
    int GetUnitListCount() const { return int(m_units.size()); }
    CPradolStock* GetUnit(int index) { return m_units.at(size_t(index)).get(); }

private:
    int m_bDoubleRack = 1;
    int m_nUnitCount = 1;
    std::vector<std::unique_ptr<CPradolStock>> m_units;  // in bank order
    CPradolMovableStockMapper* m_pMovableMapper = nullptr;  // the own mapper, owned by the stock part
};
