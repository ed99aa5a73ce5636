#pragma once
// CPradolDPController: the customer's digital-picking replenishment controller. This is its least form: a controller with the element's record alone whose
// initialisation from the data files has nothing to load; its files, links and record come with
// the controller itself.
#include "custom/pradol/PradolController.h"

class CPradolDPController : public CPradolController {
    KX_DECLARE_SERIAL(CPradolDPController)
public:
    CPradolDPController() = default;
    void Serialize(CArchive& ar) override { SerializeElementOnly(ar); }
};
