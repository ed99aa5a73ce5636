#pragma once
// CPradolPickingController: the customer's picking controller, which reads the customer shipments and chooses workers. This is its least form: a controller with the element's record alone whose
// initialisation from the data files has nothing to load; its files, links and record come with
// the controller itself.
#include "custom/pradol/PradolController.h"

class CPradolPickingController : public CPradolController {
    KX_DECLARE_SERIAL(CPradolPickingController)
public:
    CPradolPickingController() = default;
    void Serialize(CArchive& ar) override { SerializeElementOnly(ar); }
};
