#pragma once
// CPradolAutoWH: the customer's automated warehouse, the base of the warehouses its car track
// systems serve. This is its least form: the class the output sections recognise among their
// links (they leave the destination of a load for such a warehouse to choose), and the stock
// queries its warehouses answer (the base has no stock: no file, full, none of any code).
#include "core/GLElement.h"

class CPradolAutoWH : public CGLElement {
    KX_DECLARE_SERIAL(CPradolAutoWH)
public:
    CPradolAutoWH() = default;
    bool IsSteppable() override { return false; }
    // Loads the stock file at the path; 0 when nothing was loaded.
    virtual int LoadStockFile(CString path) { return 0; }
    // The share of occupied locations, in percent.
    virtual double GetFillRate() { return 100.0; }
    // How many of the code the warehouse holds (count: an upper bound, or 0 for all).
    virtual int GetStockQuantity(CString code, int count) { return 0; }
};
