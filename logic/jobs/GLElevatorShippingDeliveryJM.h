#pragma once
// CGLElevatorShippingDeliveryJM: the job manager preset for delivery for shipping by elevator.
#include "logic/jobs/PresetJobManager.h"

class CGLElevatorShippingDeliveryJM : public CPresetJobManager {
    KX_DECLARE_SERIAL(CGLElevatorShippingDeliveryJM)
public:
    CGLElevatorShippingDeliveryJM();
    CGLElement* CreateInstance() override { return new CGLElevatorShippingDeliveryJM; }
};
