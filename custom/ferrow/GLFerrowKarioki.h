#pragma once
// CGLFerrowKarioki: the customer's temporary floor store, cells by bank, bay and level. This form
// keeps the cells that are free, in the order they are offered; the rack geometry, the loads in
// the cells, drawing and the record come with the store itself.
#include <array>
#include <vector>

#include "core/GLElement.h"

class CGLFerrowKarioki : public CGLElement {
    KX_DECLARE_SERIAL(CGLFerrowKarioki)
public:
    CGLFerrowKarioki() = default;

    // The first free cell, reserved (no longer free): 1 with its bank, bay and level; 0 when no
    // cell is free.
    int FindRackForLoad(int* bank, int* bay, int* level) override;
    // A cell becomes free.
    void AddFreeLocation(int bank, int bay, int level) { m_freeCells.push_back({bank, bay, level}); }
    int GetFreeLocationCount() const { return int(m_freeCells.size()); }

private:
    std::vector<std::array<int, 3>> m_freeCells;
};
