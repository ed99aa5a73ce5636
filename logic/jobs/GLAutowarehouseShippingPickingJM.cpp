/*
 * Builds the shared preset job manager from one constant set of values and registers it for
 * serialization.
 */
#include "logic/jobs/GLAutowarehouseShippingPickingJM.h"

KX_IMPLEMENT_SERIAL(CGLAutowarehouseShippingPickingJM, CGLJobManager, 1)

namespace {
const JobManagerPreset kPreset = {1, "00000500", "01", "2", "21", "A1", 1, 0.8f, 1.0f, 1.6f};
} // namespace

CGLAutowarehouseShippingPickingJM::CGLAutowarehouseShippingPickingJM() : CPresetJobManager(kPreset) {}
