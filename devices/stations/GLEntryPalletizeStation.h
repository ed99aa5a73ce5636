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
    void SetCurrentPallet(CGLElement* pallet) {
        m_pCurrentPallet = pallet;
        m_bJobRequested = 0;
    }
    // True while the station holds a pallet for which it has not yet sent its job request.
    bool HasUnrequestedPallet() const { return m_pCurrentPallet && !m_bJobRequested; }
    void SetJobRequested(int sent) { m_bJobRequested = sent ? 1 : 0; }
    // A worker reports the end of the palletizing of the current pallet; the station counts the
    // reports (what the station then does with its pallet comes with the station). Answers 1.
    virtual int EndPalletizing() {
        ++m_nPalletizingEnds;
        return 1;
    }
    int GetPalletizingEndCount() const { return m_nPalletizingEnds; }
    // A pallet that goes (taken away or deleted) is forgotten.
    void RemoveReference(CGLElement* element) override;
    bool ForgetDevice(CGLElement* element) override;
    bool HoldsDeviceTables() const override { return true; }

private:
    CGLElement* m_pCurrentPallet = nullptr;
    int m_bJobRequested = 0;  // for the current pallet
    int m_nPalletizingEnds = 0;
};
