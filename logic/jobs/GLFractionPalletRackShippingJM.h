#pragma once
// CGLFractionPalletRackShippingJM: the job manager preset for shipping from the fraction-pallet rack.
#include "logic/jobs/PresetJobManager.h"

class CGLFractionPalletRackShippingJM : public CPresetJobManager {
    KX_DECLARE_SERIAL(CGLFractionPalletRackShippingJM)
public:
    CGLFractionPalletRackShippingJM();
    CGLElement* CreateInstance() override { return new CGLFractionPalletRackShippingJM; }
};
