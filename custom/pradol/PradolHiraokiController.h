#pragma once
// CPradolHiraokiController: the customer's floor-storage controller, which sets up floor storage, flow racks and cage carts from its files. This is its least form: a controller with the element's record alone whose
// initialisation from the data files has nothing to load; its files, links and record come with
// the controller itself.
#include "custom/pradol/PradolController.h"

class CPradolHiraokiController : public CPradolController {
    KX_DECLARE_SERIAL(CPradolHiraokiController)
public:
    CPradolHiraokiController() = default;
    void Serialize(CArchive& ar) override { SerializeElementOnly(ar); }
};
