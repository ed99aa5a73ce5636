#pragma once
// CPradolWorkController: the customer's work controller. This is its least form: a controller with the element's record alone whose
// initialisation from the data files has nothing to load; its files, links and record come with
// the controller itself.
#include "custom/pradol/PradolController.h"

class CPradolWorkController : public CPradolController {
    KX_DECLARE_SERIAL(CPradolWorkController)
public:
    CPradolWorkController() = default;
    void Serialize(CArchive& ar) override { SerializeElementOnly(ar); }
};
