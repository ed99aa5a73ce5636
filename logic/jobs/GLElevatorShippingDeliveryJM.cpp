/*
 * Registers the class for archives and builds its job manager from one constant preset, adding no
 * behaviour.
 */
#include "logic/jobs/GLElevatorShippingDeliveryJM.h"

KX_IMPLEMENT_SERIAL(CGLElevatorShippingDeliveryJM, CGLJobManager, 1)

namespace {
const JobManagerPreset kPreset = {1, "00000800", "08", "2", "23", nullptr, 1, 0.8f, 1.0f, 1.6f};
} // namespace

CGLElevatorShippingDeliveryJM::CGLElevatorShippingDeliveryJM() : CPresetJobManager(kPreset) {}
