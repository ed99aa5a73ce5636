// Per-type default parameters of the left/right merge conveyor in the settings file (section
// "LR_MergeConveyer"), and the rows of the value protocol and of the device-parameter file.
#include "core/CommonParameters.h"
#include "core/GLElementParamProperty.h"
#include "core/ParameterList.h"
#include "core/ProfileDefaults.h"
#include "devices/conveyors/ConveyorDefaultKeys.h"
#include "devices/conveyors/merges/GLLRMergeConveyer.h"
#include "devices/conveyors/merges/MergeParameterOrder.h"

namespace {

// Keeps one conveyor's settings in step with the settings file and publishes the same fields as
// named rows for editing and lookup. Saving and loading run through a single key list, with a
// direction flag choosing which way values move. The two row builders bind names to the same
// getter and setter pairs, so a value changed through a row is what a later save writes. Their
// names differ from the file's keys in places.
constexpr const char* kSection = "LR_MergeConveyer";

} // namespace

void CGLLRMergeConveyer::SyncDefaultParameters(int write) {
    WakeUp();
    // OnParametersLoaded belongs to the read callback alone: most setters used there just store a
    // field, so it runs once the whole set is in.
    SyncDefaultSection(
        write, [this](const CString& path) { WriteDefaultParameters(kSection, path); },
        [this](const CString& path) {
            ReadDefaultParameters(kSection, path);
            OnParametersLoaded();
        });
}

void CGLLRMergeConveyer::WriteDefaultParameters(const char* section, const char* file) {
    SyncDefaultKeys({section, file, true});
}

void CGLLRMergeConveyer::ReadDefaultParameters(const char* section, const char* file) {
    SyncDefaultKeys({section, file, false});
}

// The target's last field is the direction, true to write and false to read, so a key added here
// is both saved and loaded. The key strings are the stored format; after a rename, values saved
// under the old key are no longer found.
void CGLLRMergeConveyer::SyncDefaultKeys(const ProfileTarget& t) {
    using C = CGLLRMergeConveyer;
    ProfileSyncBranchConveyorSize(t, this);
    ProfileSyncFloat(t, "BranchLength", this, &C::GetTrunkLength, &C::SetTrunkLength);
    ProfileSyncFloat(t, "R_StopPosition", this, &C::GetRStopPosition, &C::SetRStopPosition);
    ProfileSyncFloat(t, "L_StopPosition", this, &C::GetLStopPosition, &C::SetLStopPosition);
    ProfileSyncFloat(t, "R_SensorPosition", this, &C::GetRSensorPosition, &C::SetRSensorPosition);
    ProfileSyncFloat(t, "L_SensorPosition", this, &C::GetLSensorPosition, &C::SetLSensorPosition);
    // The angle is stored as entered, since neither accessor limits it. A stored 180 stays 180
    // here and becomes 179 only where drawing calls LimitedBranchAngle.
    ProfileSyncFloat(t, "BranchAngle", this, &C::GetMergeAngle, &C::SetMergeAngle);
    ProfileSyncBool(t, "MergePointRotation", this, &C::GetMergePointRotation, &C::SetMergePointRotation, FALSE);
    ProfileSyncColor1(t, this);
    ProfileSyncColor2(t, this);
    ProfileSyncFormAndLook(t, this, &C::GetForm2, &C::SetForm2, &C::GetForm3, &C::SetForm3, &C::GetDisplayFlag2);
}

void CGLLRMergeConveyer::BuildParameterList(CPtrList* list) {
    using C = CGLLRMergeConveyer;
    CGLElement::BuildParameterList(list);
    // Must follow the base call, which puts the base rows in the list.
    RemoveColor3Parameters(list);
    AddIntParameter(list, "ConveyerForm", &C::GetConveyerForm, &C::SetConveyerForm);
    AddBoolParameter(list, "Legs", &C::GetLegs, &C::SetLegs);
    AddBoolParameter(list, "Arrow", &CGLElement::GetDisplayFlag2, &CGLElement::SetDisplayFlag2);
    AddSpeedParameter(list, "Speed", &CGLElement::GetCurrentSpeed, &CGLElement::ChangeSpeed);
    // Listed only: the element base's "Length" ahead of it answers a lookup by that name (adding it
    // to the list would take the base entry's place).
    CPtrList trunk;
    AddLengthParameter(&trunk, "Length", &C::GetTrunkLength, &C::SetTrunkLength);
    // RemoveHead needs the row added just above; it moves the pointer across and leaves the
    // scratch list empty.
    list->AddTail(trunk.RemoveHead());
    AddFloatParameter(list, "Angle", &C::GetMergeAngle, &C::SetMergeAngle);
    AddBoolParameter(list, "InputRotation", &C::GetInputRotation, &C::SetInputRotation);
    AddBoolParameter(list, "BranchInputRotation", &C::GetBranchInputRotation, &C::SetBranchInputRotation);
    AddIntParameter(list, "MergePriority", &C::GetMergePriority, &C::SetMergePriority);
    // In these row names Main is the right line and Branch the left one, matching R_ and L_ in the
    // settings keys.
    AddFloatParameter(list, "MergeMainStopPointPosition", &C::GetRStopPosition, &C::SetRStopPosition);
    AddFloatParameter(list, "MergeBranchStopPointPosition", &C::GetLStopPosition, &C::SetLStopPosition);
    AddFloatParameter(list, "MergeMainSensorPointPosition", &C::GetRSensorPosition, &C::SetRSensorPosition);
    AddFloatParameter(list, "MergeBranchSensorPointPosition", &C::GetLSensorPosition, &C::SetLSensorPosition);
    AddBoolParameter(list, "MergePointRotation", &C::GetMergePointRotation, &C::SetMergePointRotation);
    // This setter also wakes the element before changing the flag.
    AddBoolParameter(list, "LogChildElementCount", &C::GetBoxCountLogFlag, &C::SetBoxCountLogFlag);
}

void CGLLRMergeConveyer::BuildGroupedParameterList(CPtrList* list) {
    using C = CGLLRMergeConveyer;
    // A null result skips only the size, position and angle rows; the form and look rows below are
    // still added to the outer list.
    if (CPtrList* m = BeginBranchConveyorGroupedList<C>(list)) {
        AddLengthParameter(m, "BranchLength", &C::GetTrunkLength, &C::SetTrunkLength);
        AddLengthParameter(m, "R_StopPosition", &C::GetRStopPosition, &C::SetRStopPosition);
        AddLengthParameter(m, "L_StopPosition", &C::GetLStopPosition, &C::SetLStopPosition);
        AddLengthParameter(m, "R_SensorPosition", &C::GetRSensorPosition, &C::SetRSensorPosition);
        AddLengthParameter(m, "L_SensorPosition", &C::GetLSensorPosition, &C::SetLSensorPosition);
        AddFloatParameter(m, "Angle", &C::GetMergeAngle, &C::SetMergeAngle);
    }
    AddMergeFormAndLookRows<C>(list);
}
