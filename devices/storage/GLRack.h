#pragma once
// CGLRack: the storage rack, cells by bay and level. This is its least form: a runtime class that
// keeps a flag per cell, set by the loads it carries (a pallet of loose goods marks its cell full).
// Its cells, lanes, drawing, sheet and record come with the rack itself.
#include <map>
#include <utility>

#include "core/GLElement.h"

class CGLRack : public CGLElement {
    KX_DECLARE_SERIAL(CGLRack)
public:
    CGLRack() = default;

    bool IsSteppable() override { return false; }

    // ---- The rack's own operations ------------------------------------------------------------
    // Sets the flag of the cell at the bay and level.
    virtual void SetCellFlag(int bay, int level, int flag) { m_cellFlags[{bay, level}] = flag; }
    // The flag of the cell at the bay and level; 0 for a cell never flagged.
    int GetCellFlag(int bay, int level) const {
        auto it = m_cellFlags.find({bay, level});
        return it == m_cellFlags.end() ? 0 : it->second;
    }
    // Bays along the rack and levels up it; ApplyProperties rebuilds the rack from them (the
    // least form has no cells to rebuild and counts the requests).
    int GetBayCount() const { return m_nBayCount; }
    int GetLevelCount() const { return m_nLevelCount; }
    virtual void SetBayCount(int count) { m_nBayCount = count; }
    virtual void SetLevelCount(int count) { m_nLevelCount = count; }
    int ApplyProperties() override {
        ++m_nRebuilds;
        return CGLElement::ApplyProperties();
    }
    int GetRebuildCount() const { return m_nRebuilds; }

    // What the owning stock hands down to its racks. The least form keeps the values; the cells
    // that would use them come with the rack itself.
    virtual void SetStockKind(int kind) { m_nStockKind = kind; }
    int GetStockKind() const { return m_nStockKind; }
    virtual void SetAutoPalletGeneration(int mode) { m_nAutoPalletGeneration = mode; }
    int GetAutoPalletGeneration() const { return m_nAutoPalletGeneration; }
    virtual void ResizeVirtualStockTable() { m_bVirtualStockTable = 1; }
    virtual void ClearVirtualStockTable() { m_bVirtualStockTable = 0; }
    virtual void ResizeMissingProductTable() { m_bMissingProductTable = 1; }
    virtual void ClearMissingProductTable() { m_bMissingProductTable = 0; }
    int HasVirtualStockTable() const { return m_bVirtualStockTable; }
    int HasMissingProductTable() const { return m_bMissingProductTable; }
    virtual void SetLocationMasterValue1(int value) { m_nLocationMasterValue1 = value; }
    virtual void SetLocationMasterValue2(int value) { m_nLocationMasterValue2 = value; }
    int GetLocationMasterValue1() const { return m_nLocationMasterValue1; }
    int GetLocationMasterValue2() const { return m_nLocationMasterValue2; }
    // The aisle space the rack keeps beside itself (0 in the least form).
    virtual float GetRackSeparation() { return m_fRackSeparation; }
    virtual void SetRackSeparation(float separation) { m_fRackSeparation = separation; }
    // Registers the rack's own outline with the stock's obstacle record (none in the least form).
    virtual void RegisterObstacles(void* /*record*/) {}
    // Refreshes the rack's cells from what it holds (nothing to refresh in the least form).
    virtual void RefreshRack() {}

private:
    std::map<std::pair<int, int>, int> m_cellFlags;
    int m_nBayCount = 1;
    int m_nLevelCount = 1;
    int m_nRebuilds = 0;
    int m_nStockKind = 0;
    int m_nAutoPalletGeneration = 0;
    int m_bVirtualStockTable = 0;
    int m_bMissingProductTable = 0;
    int m_nLocationMasterValue1 = 0, m_nLocationMasterValue2 = 17;
    float m_fRackSeparation = 0.0f;
};
