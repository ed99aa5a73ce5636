#pragma once
// CPradolPickingController2: the customer's second picking controller, which feeds the floor controllers batch by batch. This is its least form: a controller with the element's record alone whose
// initialisation from the data files has nothing to load; its files, links and record come with
// the controller itself.
#include "custom/pradol/PradolController.h"

class CPradolPickingController2 : public CPradolController {
    KX_DECLARE_SERIAL(CPradolPickingController2)
public:
    CPradolPickingController2() = default;
    void Serialize(CArchive& ar) override { SerializeElementOnly(ar); }
};
