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

private:
    std::map<std::pair<int, int>, int> m_cellFlags;
    int m_nBayCount = 1;
    int m_nLevelCount = 1;
    int m_nRebuilds = 0;
};
