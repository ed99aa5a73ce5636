#pragma once
// CGLMasterBatchController: the master batch controller, which hands the batches out to the areas. This is its least form: a controller with the element's record alone whose
// initialisation from the data files has nothing to load; its files, links and record come with
// the controller itself.
#include "custom/pradol/PradolController.h"

class CGLMasterBatchController : public CPradolController {
    KX_DECLARE_SERIAL(CGLMasterBatchController)
public:
    CGLMasterBatchController() = default;
    void Serialize(CArchive& ar) override { SerializeElementOnly(ar); }
};
