#pragma once
// CPradolStockController: the customer's stock controller, which sets up the stocks of its linked racks from the location and stock files. This is its least form: a controller with the element's record alone whose
// initialisation from the data files has nothing to load; its files, links and record come with
// the controller itself.
#include "custom/pradol/PradolController.h"

class CPradolStockController : public CPradolController {
    KX_DECLARE_SERIAL(CPradolStockController)
public:
    CPradolStockController() = default;
    void Serialize(CArchive& ar) override { SerializeElementOnly(ar); }
};
