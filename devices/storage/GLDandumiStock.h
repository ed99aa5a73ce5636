#pragma once
// CGLDandumiStock: a stock of stacking racks, where loads stand in stacks on the floor cells. This
// is its least form: the reservation query of a cell that holds workers back; the stacking racks,
// replenishment and restacking requests and the stock's record come with the stacking stock.
#include "devices/storage/GLStock.h"

class CGLDandumiStock : public CGLStock {
    KX_DECLARE_SERIAL(CGLDandumiStock)
public:
    CGLDandumiStock() = default;
    CGLDandumiStock(float x, float y, float z, CString name, int number, CKorvexDoc* document)
        : CGLStock(x, y, z, name, number, document) {}
    CGLElement* CreateInstance() override { return new CGLDandumiStock; }

    // Non-zero when the stacking cell of the location text ("bank-bay-level") is reserved and a
    // worker must wait; 0 when the text does not parse or no stacking rack stands there (every
    // rack until the stacking racks exist).
    virtual int IsLocationReserved(CString location);
};
