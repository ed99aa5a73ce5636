/*
 * Registers the class for serialization and passes one constant set of start values to the base
 * constructor.
 */
#include "logic/jobs/GLRemovePalletizePalletJM.h"

KX_IMPLEMENT_SERIAL(CGLRemovePalletizePalletJM, CGLJobManager, 1)

namespace {
const JobManagerPreset kPreset = {1, "00000200", "06", "1", "12", nullptr, 1, 0.8f, 1.0f, 1.0f};
} // namespace

CGLRemovePalletizePalletJM::CGLRemovePalletizePalletJM() : CPresetJobManager(kPreset) {}
