#pragma once
// CPradolStockController: the customer's stock controller, which sets up the stocks of its linked
// racks from the location and stock files. This is its least form: a controller with the element's
// record alone whose initialisation from the data files has nothing to load and which knows no
// stock for any product yet; its files, links and record come with the controller itself.
#include "custom/pradol/PradolController.h"

class CPradolStock;

class CPradolStockController : public CPradolController {
    KX_DECLARE_SERIAL(CPradolStockController)
public:
    CPradolStockController() = default;
    void Serialize(CArchive& ar) override { SerializeElementOnly(ar); }
    // The stock that holds the product of the code; none until the controller's tables exist.
    virtual CPradolStock* FindEntry(const CString& code) { return nullptr; }
};
