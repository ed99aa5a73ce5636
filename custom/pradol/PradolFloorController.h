#pragma once
// CPradolFloorController: the customer's floor controller, which hands the orders of a floor to free workers. This is its least form: a controller with the element's record alone whose
// initialisation from the data files has nothing to load; its files, links and record come with
// the controller itself.
#include "custom/pradol/PradolController.h"

class CPradolFloorController : public CPradolController {
    KX_DECLARE_SERIAL(CPradolFloorController)
public:
    CPradolFloorController() = default;
    void Serialize(CArchive& ar) override { SerializeElementOnly(ar); }
};
