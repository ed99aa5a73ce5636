// The pallet source's per-type defaults in the settings file (section "PalletSource"): written by
// the make-default command, read whenever a source is initialised.
#include "core/ProfileDefaults.h"
#include "devices/loads/sources/GLPalletSource.h"

float CGLPalletSource::StringToFloat(CString text) { return float(ParseProfileNumber(text)); }

CString CGLPalletSource::FloatToString(float value) { return FormatProfileFloat(value); }

void CGLPalletSource::SyncDefaultParameters(int write) {
    WakeUp();
    SyncDefaultSection(
        write, [this](const CString& path) { WriteIniDefaults(kIniSection, path); },
        [this](const CString& path) { ReadIniDefaults(kIniSection, path); });
}

void CGLPalletSource::SyncDefaultKeys(const ProfileTarget& t) {
    ProfileSyncFloat(t, "PartInterval", this, &CGLPalletSource::GetInterval, &CGLPalletSource::SetInterval);
    ProfileSyncBool(t, "Limit", this, &CGLPalletSource::GetLimit, &CGLPalletSource::SetLimit, FALSE);
    ProfileSyncBool(t, "RandomGenerationTime", this, &CGLPalletSource::GetRandomGeneration,
                    &CGLPalletSource::SetRandomGeneration, FALSE);
    // The pallet's size alone: the source keeps its drawn size.
    ProfileSyncFloat(t, "BoxLength", this, &CGLPalletSource::GetPalletLength, &CGLPalletSource::SetPalletLength);
    ProfileSyncFloat(t, "BoxHeight", this, &CGLPalletSource::GetPalletHeight, &CGLPalletSource::SetPalletHeight);
    ProfileSyncFloat(t, "BoxWidth", this, &CGLPalletSource::GetPalletWidth, &CGLPalletSource::SetPalletWidth);
    ProfileSyncFloat(t, "LoadBoxLength", this, &CGLPalletSource::GetLoadBoxLength, &CGLPalletSource::SetLoadBoxLength);
    ProfileSyncFloat(t, "LoadBoxHeight", this, &CGLPalletSource::GetLoadBoxHeight, &CGLPalletSource::SetLoadBoxHeight);
    ProfileSyncFloat(t, "LoadBoxWidth", this, &CGLPalletSource::GetLoadBoxWidth, &CGLPalletSource::SetLoadBoxWidth);
    // Colour 1 goes through the element's setters, so the pallet colour follows.
    ProfileSyncColor1(t, this);
    ProfileSyncColor2(t, this);
    ProfileSyncOneBased(t, "Form_1", this, &CGLPalletSource::GetForm, &CGLPalletSource::SetForm);
}

void CGLPalletSource::WriteIniDefaults(CString section, CString iniPath) { SyncDefaultKeys({section, iniPath, true}); }

void CGLPalletSource::ReadIniDefaults(CString section, CString iniPath) { SyncDefaultKeys({section, iniPath, false}); }
