#pragma once
// CGLDePalletizingStation: the station where pallets are unloaded. This is its least form: a
// runtime class whose stopped load is the pallet being worked. Its unloading, drawing, sheet and
// record come with the station itself.
#include "core/GLElement.h"

class CGLDePalletizingStation : public CGLElement {
    KX_DECLARE_SERIAL(CGLDePalletizingStation)
public:
    static constexpr const char* kNamePrefix = "DE_PALLETIZING_STATION_";

    CGLDePalletizingStation() = default;
    CGLElement* CreateInstance() override { return new CGLDePalletizingStation; }
    bool IsSteppable() override { return false; }
};
