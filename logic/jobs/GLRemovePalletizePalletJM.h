#pragma once
// CGLRemovePalletizePalletJM: the job manager preset for taking loads off pallets (work process
// "12"); everything but its start values is the job manager's.
#include "logic/jobs/PresetJobManager.h"

class CGLRemovePalletizePalletJM : public CPresetJobManager {
    KX_DECLARE_SERIAL(CGLRemovePalletizePalletJM)
public:
    CGLRemovePalletizePalletJM();
    CGLElement* CreateInstance() override { return new CGLRemovePalletizePalletJM; }
};
