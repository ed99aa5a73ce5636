#pragma once
// CGLStockOfFlowRack: a stock whose racks are flow racks, loaded from one face and emptied from the
// other. This is its least form: the cell query that tells a worker whether it may work at a cell
// now; the flow racks, their depth and slope and the stock's record come with the flow-rack stock.
#include "devices/storage/GLStock.h"

class CGLStockOfFlowRack : public CGLStock {
    KX_DECLARE_SERIAL(CGLStockOfFlowRack)
public:
    CGLStockOfFlowRack() = default;
    CGLStockOfFlowRack(float x, float y, float z, CString name, int number, CKorvexDoc* document)
        : CGLStock(x, y, z, name, number, document) {}
    CGLElement* CreateInstance() override { return new CGLStockOfFlowRack; }

    // Whether the cell of the location text may be worked now (flag: the worker's side of the
    // aisle); non-zero when it may. Without flow racks every cell may be worked.
    virtual int QueryFlowRackCell(int flag, CString location);
};
