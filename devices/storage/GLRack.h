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

private:
    std::map<std::pair<int, int>, int> m_cellFlags;
};
