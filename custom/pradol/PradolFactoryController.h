#pragma once
// CPradolFactoryController: the customer's factory receipt controller, which has timed factory receipts stored. This is its least form: a controller with the element's record alone whose
// initialisation from the data files has nothing to load; its files, links and record come with
// the controller itself.
#include "custom/pradol/PradolController.h"

class CPradolFactoryController : public CPradolController {
    KX_DECLARE_SERIAL(CPradolFactoryController)
public:
    CPradolFactoryController() = default;
    void Serialize(CArchive& ar) override { SerializeElementOnly(ar); }
};
