#pragma once
// CGLAutowarehouseShippingPickingJM: the job manager preset for picking for shipping from the automated warehouse.
#include "logic/jobs/PresetJobManager.h"

class CGLAutowarehouseShippingPickingJM : public CPresetJobManager {
    KX_DECLARE_SERIAL(CGLAutowarehouseShippingPickingJM)
public:
    CGLAutowarehouseShippingPickingJM();
    CGLElement* CreateInstance() override { return new CGLAutowarehouseShippingPickingJM; }
};
