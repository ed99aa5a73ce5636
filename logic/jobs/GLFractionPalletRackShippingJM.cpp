/*
 * Registers the class for archives and passes its constant preset to CPresetJobManager, which
 * supplies the behaviour.
 */
#include "logic/jobs/GLFractionPalletRackShippingJM.h"

KX_IMPLEMENT_SERIAL(CGLFractionPalletRackShippingJM, CGLJobManager, 1)

namespace {
const JobManagerPreset kPreset = {1, "00001400", "21", "2", "22", "A3", 1, 0.8f, 1.0f, 1.6f};
} // namespace

CGLFractionPalletRackShippingJM::CGLFractionPalletRackShippingJM() : CPresetJobManager(kPreset) {}
