#pragma once
// CPradolHotenController: the customer's branch transfer controller, which runs truck receipts and shipments at the berths. This is its least form: a controller with the element's record alone whose
// initialisation from the data files has nothing to load; its files, links and record come with
// the controller itself.
#include "custom/pradol/PradolController.h"

class CPradolHotenController : public CPradolController {
    KX_DECLARE_SERIAL(CPradolHotenController)
public:
    CPradolHotenController() = default;
    void Serialize(CArchive& ar) override { SerializeElementOnly(ar); }
};
