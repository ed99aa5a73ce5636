#pragma once
// RackGridEntry: one cell of the rack wizard's grid as its identifier check sees it (bank, first
// bay and the cell's 1-based column and row).
struct RackGridEntry {
    int bankId = 0;
    int startBay = 0;
    int column = 0;
    int row = 0;
};
