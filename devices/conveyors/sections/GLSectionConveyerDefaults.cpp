// Per-type default parameters of the section conveyor in the settings file (section
// "SectionConveyer") and the rows of the device-parameter file.
#include "core/CommonParameters.h"
#include "core/ParameterList.h"
#include "core/ProfileDefaults.h"
#include "devices/conveyors/ConveyorDefaultKeys.h"
#include "devices/conveyors/ExtraColorParameters.h"
#include "devices/conveyors/sections/GLSectionConveyer.h"

// Both directions of the defaults exchange start here. After WakeUp, SyncDefaultSection gets one
// callback for writing and one for reading, and both end in SyncDefaultKeys, where the third
// member of ProfileTarget tells them apart.
void CGLSectionConveyer::SyncDefaultParameters(int write) {
    WakeUp();
    // Reading the defaults selects no mode: the after-create hook does.
    SyncDefaultSection(
        write, [this](const CString& path) { WriteDefaults(kDefaultsSection, path); },
        [this](const CString& path) { ReadDefaults(kDefaultsSection, path); });
}

void CGLSectionConveyer::WriteDefaults(const char* section, const char* file) { SyncDefaultKeys({section, file, true}); }

void CGLSectionConveyer::ReadDefaults(const char* section, const char* file) { SyncDefaultKeys({section, file, false}); }

// One key list serves writing and reading, so a key added here is covered in both directions and
// the two cannot drift apart. Renaming a key string loses the values already stored under the old
// name.
void CGLSectionConveyer::SyncDefaultKeys(const ProfileTarget& t) {
    using C = CGLSectionConveyer;
    ProfileSyncPerMinute(t, "Speed", this, &C::GetSpeed, &C::SetSpeed);
    ProfileSyncFloat(t, "Length", this, &C::GetLength, &C::SetLength);
    ProfileSyncFloat(t, "Height", this, &C::GetHeight, &C::SetHeight);
    ProfileSyncFloat(t, "Width", this, &C::GetWidth, &C::SetWidth);
    ProfileSyncBool(t, "BranchRotation", this, &C::GetBranchRotation, &C::SetBranchRotation, FALSE);
    ProfileSyncColor1(t, this);
    ProfileSyncColor2(t, this);
    ProfileSyncColor3(t, this);
    ProfileSyncColors4And5(t, this);
    ProfileSyncFormAndLook(t, this, &C::GetDrawStyle, &C::SetDrawStyle, &C::GetBeltType, &C::SetBeltType, &C::GetArrow);
}

// Order matters: the common rows go in first so that BarCode can be taken out again. Form3 names
// Form2 as its neighbour, so Form2 has to be inserted before it.
void CGLSectionConveyer::BuildGroupedParameterList(CPtrList* list) {
    using C = CGLSectionConveyer;
    AddCommonParameters(list);
    RemoveParameter(list, "BarCode");
    AddColor4And5Groups<C>(list);
    InsertIntParameter(list, "Form2", &C::GetDrawStyle, &C::SetDrawStyle, "Form");
    InsertIntParameter(list, "Form3", &C::GetBeltType, &C::SetBeltType, "Form2");
    AddBoolParameter(list, "Arrow", &C::GetArrow, &CGLElement::SetDisplayFlag2);
    AddBoolParameter(list, "Legs", &C::GetLegs, &C::SetLegs);
}
