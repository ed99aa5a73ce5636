// Per-type default parameters of the straight conveyor in the settings file (section "Conveyer"):
// written by the make-default command, read whenever a conveyor is initialised.
#include "core/ProfileDefaults.h"
#include "devices/conveyors/straight/GLConveyer.h"

// Saving and loading share one key list: the two lambdas lead to wrappers that differ only in the
// flag they put in the ProfileTarget, and SyncDefaultKeys pairs each key with a getter and a
// setter. A key added there therefore serves both directions.
void CGLConveyer::SyncDefaultParameters(int write) {
    // Loading can change speed and length, on which the motion of the carried loads depends, so a
    // sleeping conveyor is woken before any value changes.
    WakeUp();
    SyncDefaultSection(
        write, [this](const CString& path) { WriteDefaultParameters(kDefaultsSection, path); },
        [this](const CString& path) { ReadDefaultParameters(kDefaultsSection, path); });
}

void CGLConveyer::WriteDefaultParameters(const char* section, const char* file) {
    SyncDefaultKeys({section, file, true});
}

void CGLConveyer::ReadDefaultParameters(const char* section, const char* file) {
    SyncDefaultKeys({section, file, false});
}

void CGLConveyer::SyncDefaultKeys(const ProfileTarget& t) {
    ProfileSyncPerMinute(t, "Speed", this, &CGLConveyer::GetSpeed, &CGLConveyer::SetSpeed);
    ProfileSyncFloat(t, "Length", this, &CGLConveyer::GetLength, &CGLConveyer::SetLength);
    ProfileSyncFloat(t, "Height", this, &CGLConveyer::GetHeight, &CGLConveyer::SetHeight);
    ProfileSyncFloat(t, "Width", this, &CGLConveyer::GetWidth, &CGLConveyer::SetWidth);
    ProfileSyncColor1(t, this);
    ProfileSyncColor2(t, this);
    ProfileSyncColor3(t, this);
    ProfileSyncOneBased(t, "Form_1", this, &CGLConveyer::GetForm, &CGLConveyer::SetForm);
    // Selects the carrying surface in DrawBody: 0 draws the belt, 2 the rollers, any other value
    // neither.
    ProfileSyncOneBased(t, "Form_2", this, &CGLConveyer::GetForm2, &CGLConveyer::SetForm2);
    ProfileSyncOneBased(t, "Form_3", this, &CGLConveyer::GetForm3, &CGLConveyer::SetForm3);
    // With this flag off, DrawBody still draws the arrow when its arrows argument is set.
    ProfileSyncBool(t, "Arrow", this, &CGLConveyer::GetDisplayFlag2, &CGLConveyer::SetDisplayFlag2, TRUE);
    ProfileSyncBool(t, "Legs", this, &CGLConveyer::GetLegs, &CGLConveyer::SetLegs, TRUE);
}
