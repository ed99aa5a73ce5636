#pragma once
// CGLEntryPalletizeStation: the station where workers put cartons onto the pallet it is building.
// This is its least form: the current pallet that workers deliver onto and the request for the
// next pallet on "JobRequestConnect1"; the pallet's hand-over, the requests on the other ports,
// drawing, sheet and record come with the station itself.
#include "core/GLElement.h"

class CGLEntryPalletizeStation : public CGLElement {
    KX_DECLARE_SERIAL(CGLEntryPalletizeStation)
public:
    static constexpr const char* kNamePrefix = "ENTRY_PALLETIZE_STATION_";
    CGLEntryPalletizeStation() = default;

    // Once per pallet (in the first step of an empty station, and after a pallet whose boxes are
    // finished) every element linked on "JobRequestConnect1" gets the job request with the
    // station's name and job file 1. A station with nothing more to ask sleeps.
    BOOL UpdateStep(float dt, BOOL logFlag, CGLElement* source) override;
    // The pallet being built: true with it, false when the station has none.
    virtual bool GetCurrentPallet(CGLElement** pallet);
    // A new pallet starts unfinished and the next one is asked for after it.
    void SetCurrentPallet(CGLElement* pallet);
    // True while the station holds a pallet for which it has not yet sent its job request.
    bool HasUnrequestedPallet() const { return m_pCurrentPallet && !m_bJobRequested; }
    void SetJobRequested(int sent) { m_bJobRequested = sent ? 1 : 0; }
    // A worker reports the end of the palletizing of the current pallet; the station counts the
    // reports (what the station then does with its pallet comes with the station). Answers 1.
    virtual int EndPalletizing();
    int GetPalletizingEndCount() const { return m_nPalletizingEnds; }
    // A pallet that goes (taken away or deleted) is forgotten.
    void RemoveReference(CGLElement* element) override;
    bool ForgetDevice(CGLElement* element) override;
    bool HoldsDeviceTables() const override { return true; }

private:
    CGLElement* m_pCurrentPallet = nullptr;
    int m_bJobRequested = 0;  // for the current pallet
    int m_nPalletizingEnds = 0;
    int m_bBoxEnd = 0;           // the boxes of the current pallet are finished
    int m_bPalletRequested = 0;  // the next pallet has been asked for
};
