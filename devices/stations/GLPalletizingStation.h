#pragma once
// CGLPalletizingStation: the station where loads are stacked onto pallets. This is its least form:
// a runtime class that answers to the palletizing-station test that the loads it carries make.
// Its stacking, drawing, sheet and record come with the station itself.
#include "core/GLElement.h"

class CGLPalletizingStation : public CGLElement {
    KX_DECLARE_SERIAL(CGLPalletizingStation)
public:
    CGLPalletizingStation() = default;

    bool IsSteppable() override { return false; }
    bool IsPalletizingStation() override { return true; }
    // How many loads make one pallet.
    int GetPalletizeCount() const { return m_nPalletizeCount; }
    virtual void SetPalletizeCount(int count) { m_nPalletizeCount = count; }

private:
    int m_nPalletizeCount = 0;
};
