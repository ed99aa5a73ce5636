// Per-type default parameters of the cross conveyors in the settings file (sections
// "CrossConveyer" and "CrossConveyer2") and the rows of the device-parameter file.
#include "core/CommonParameters.h"
#include "core/ParameterList.h"
#include "core/ProfileDefaults.h"
#include "devices/conveyors/ConveyorDefaultKeys.h"
#include "devices/conveyors/ExtraColorParameters.h"
#include "devices/conveyors/cross/GLCrossConveyer.h"

// Passes SyncDefaultSection a write and a read callback; both lead to SyncDefaultKeys with this
// class's section name. The head-on crossing overrides this method to use its own section with the
// same key list.
void CGLCrossConveyer::SyncDefaultParameters(int write) {
    WakeUp();
    SyncDefaultSection(
        write, [this](const CString& path) { WriteDefaultParameters(kDefaultsSection, path); },
        [this](const CString& path) {
            ReadDefaultParameters(kDefaultsSection, path);
            // SetBranchLength only stores its value, so the derived geometry has to be rebuilt
            // once all keys are read. Writing changes no member and needs no such step.
            ComputeGeometry();
        });
}

void CGLCrossConveyer::WriteDefaultParameters(const char* section, const char* file) {
    SyncDefaultKeys({section, file, true});
}

void CGLCrossConveyer::ReadDefaultParameters(const char* section, const char* file) {
    SyncDefaultKeys({section, file, false});
}

// One key list serves both directions: the third field of the target, true from
// WriteDefaultParameters and false from ReadDefaultParameters, picks the direction. A key added
// here is therefore both saved and loaded, for both crossing classes.
void CGLCrossConveyer::SyncDefaultKeys(const ProfileTarget& t) {
    using C = CGLCrossConveyer;
    ProfileSyncPerMinute(t, "Speed", this, &C::GetSpeed, &C::SetSpeed);
    ProfileSyncFloat(t, "Length", this, &C::GetLength, &C::SetLength);
    ProfileSyncFloat(t, "Height", this, &C::GetHeight, &C::SetHeight);
    ProfileSyncFloat(t, "Width", this, &C::GetWidth, &C::SetWidth);
    ProfileSyncFloat(t, "BranchLength", this, &C::GetBranchLength, &C::SetBranchLength);
    ProfileSyncBool(t, "BranchRotation", this, &C::GetBranchRotation, &C::SetBranchRotation, FALSE);
    ProfileSyncColor1(t, this);
    ProfileSyncColor2(t, this);
    ProfileSyncColor3(t, this);
    ProfileSyncColors4And5(t, this);
    ProfileSyncFormAndLook(t, this, &C::GetForm2, &C::SetForm2, &C::GetForm3, &C::SetForm3, &C::GetDisplayFlag2);
}

void CGLCrossConveyer::BuildGroupedParameterList(CPtrList* list) {
    using C = CGLCrossConveyer;
    AddCommonParameters(list);
    // The common rows of these two names go first, because rows bound to this class's own values
    // are added under the same names below. BarCode then stands for the branch-2 barcode.
    RemoveParameter(list, "BarCode");
    RemoveParameter(list, "Dimention");
    AddStringParameter(list, "BarCode", &C::GetBranch2BarCode, &C::SetBranch2BarCode);
    AddBoolParameter(list, "BarCodeFlag", &C::GetBarCodeFlag, &C::SetBarCodeFlag);
    // With no group returned, the four size rows are left out and the rest of the list is still
    // built.
    if (CGLElementParamPropertyGroup* group = InsertGroupParameter(list, "Dimention", "")) {
        CPtrList* m = group->GetMembers();
        AddLengthParameter(m, "Length", &C::GetLength, &C::SetLength);
        AddLengthParameter(m, "Length_2", &C::GetBranchLength, &C::SetBranchLength);
        AddLengthParameter(m, "Height", &C::GetHeight, &C::SetHeight);
        AddLengthParameter(m, "Width", &C::GetWidth, &C::SetWidth);
    }
    AddColor4And5Groups<C>(list);
    // Form2 has to be inserted before Form3, which names it as its neighbour.
    InsertIntParameter(list, "Form2", &C::GetForm2, &C::SetForm2, "Form");
    InsertIntParameter(list, "Form3", &C::GetForm3, &C::SetForm3, "Form2");
    // Arrow has no member of its own: getter and setter both work on display flag 2, which
    // DrawArmSurface tests.
    AddBoolParameter(list, "Arrow", &C::GetArrow, &CGLElement::SetDisplayFlag2);
    AddBoolParameter(list, "Legs", &C::GetLegs, &C::SetLegs);
}
