#pragma once
// CPradolAutoWH: the base of every automated warehouse the customer's automated-warehouse
// controller serves. It adds no data to the element; it asks the three questions the controller
// puts to a warehouse (load its stock, how full it is, how well it ships a product). A plain one
// has no stock: no file, full, none of any code, so the controller never chooses it.
#include "core/GLElement.h"

class CPradolAutoWH : public CGLElement {
    KX_DECLARE_SERIAL(CPradolAutoWH)
public:
    CPradolAutoWH() = default;
    bool IsSteppable() override { return false; }
    // Reads the warehouse's stock from the text file; 1 when it was loaded, 0 otherwise.
    virtual int LoadStockFile(CString path) { return 0; }
    // How full the warehouse is, in percent (100.0, which no choice accepts, for a plain one).
    virtual double GetOccupancyRate() { return 100.0; }
    // A positive rank of the best pallet holding count pieces of the code, lower ranks preferred;
    // 0 when the warehouse holds no such pallet.
    virtual int GetShippingRank(CString code, int count) { return 0; }
};
