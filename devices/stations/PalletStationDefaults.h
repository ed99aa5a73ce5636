#pragma once
// The settings-file defaults of the palletizing and depalletizing stations: each keeps its keys
// under its own section (Station::kDefaultsSection), written and read through its virtual writer
// and reader so that a derived station adds its own keys.
#include "core/ProfileDefaults.h"

template <class Station>
void SyncPalletStationDefaults(Station& station, int write) {
    station.WakeUp();
    SyncDefaultSection(
        write, [&station](const CString& path) { station.WriteDefaultParameters(Station::kDefaultsSection, path); },
        [&station](const CString& path) { station.ReadDefaultParameters(Station::kDefaultsSection, path); });
}
