#pragma once
// CGLEntryPalletizeStation: the station where workers put cartons onto the pallet it is building.
// This is its least form: the current pallet that workers deliver onto; the station's job
// requests, palletizing end, drawing, sheet and record come with the station itself.
#include "core/GLElement.h"

class CGLEntryPalletizeStation : public CGLElement {
    KX_DECLARE_SERIAL(CGLEntryPalletizeStation)
public:
    static constexpr const char* kNamePrefix = "ENTRY_PALLETIZE_STATION_";
    CGLEntryPalletizeStation() = default;

    bool IsSteppable() override { return false; }
    // The pallet being built: true with it, false when the station has none.
    virtual bool GetCurrentPallet(CGLElement** pallet);
    void SetCurrentPallet(CGLElement* pallet) { m_pCurrentPallet = pallet; }
    // A pallet that goes (taken away or deleted) is forgotten.
    void RemoveReference(CGLElement* element) override;
    bool ForgetDevice(CGLElement* element) override;

private:
    CGLElement* m_pCurrentPallet = nullptr;
};
