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
    // The batch the floor has reached, as the workers compare it with the batch of a delivery; 0
    // until the batch controllers come with the controller itself.
    virtual int GetCurrentBatchNo() { return 0; }
};
