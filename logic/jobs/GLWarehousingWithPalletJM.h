#pragma once
// CGLWarehousingWithPalletJM: the job manager preset for warehousing on pallets (work process
// "13", warehousing type "1"); everything but its start values is the job manager's.
#include "logic/jobs/PresetJobManager.h"

class CGLWarehousingWithPalletJM : public CPresetJobManager {
    KX_DECLARE_SERIAL(CGLWarehousingWithPalletJM)
public:
    CGLWarehousingWithPalletJM();
    CGLElement* CreateInstance() override { return new CGLWarehousingWithPalletJM; }

    // The preset's start values, then warehousing type "1".
    int Init() override;
};
