// Per-type default parameters of the merge conveyors in the settings file (sections
// "R_MergeConveyer", "L_MergeConveyer" and "MergeConveyer"), and the rows of the value protocol and
// of the device-parameter file.
#include "core/CommonParameters.h"
#include "core/ParameterList.h"
#include "core/ProfileDefaults.h"
#include "devices/conveyors/ConveyorDefaultKeys.h"
#include "devices/conveyors/merges/GLMergeConveyer.h"
#include "devices/conveyors/merges/MergeParameterOrder.h"

// Carries the merge's parameters between the element and three outside forms, using its getters
// and setters throughout. SyncDefaultParameters hands SyncDefaultSection a writing and a reading
// callback; both end in SyncDefaultKeys, so a key listed there is saved and loaded alike. The two
// list builders add rows that tie a name to a pair of accessors. The layout decides which names
// appear: the plain branch fields serve the only branch of a left or right merge and the right
// branch of a triple, whose left branch has the fields marked 2.
void CGLMergeConveyer::SyncDefaultParameters(int write) {
    WakeUp();
    const char* section = GetDefaultsSection();
    SyncDefaultSection(
        write, [this, section](const CString& path) { WriteDefaultParameters(section, path); },
        [this, section](const CString& path) {
            // Loading has a second step that writing lacks: OnParametersLoaded runs once the whole
            // key list has been read, so it works on the complete set and not on a half-loaded
            // one.
            ReadDefaultParameters(section, path);
            OnParametersLoaded();
        });
}

// Differs from ReadDefaultParameters only in the last member of the target, true for writing and
// false for reading. The key list itself is shared, so the two directions cannot drift apart.
void CGLMergeConveyer::WriteDefaultParameters(const char* section, const char* file) {
    SyncDefaultKeys({section, file, true});
}

void CGLMergeConveyer::ReadDefaultParameters(const char* section, const char* file) {
    SyncDefaultKeys({section, file, false});
}

// One pass over the keys in the direction the target asks for. The key strings are the contract
// with existing settings: a renamed key no longer finds the value stored under its old name.
void CGLMergeConveyer::SyncDefaultKeys(const ProfileTarget& t) {
    using C = CGLMergeConveyer;
    const bool triple = m_nLayout == kTriple;
    ProfileSyncBranchConveyorSize(t, this);
    ProfileSyncFloat(t, "BranchLength", this, &C::GetBranchLength, &C::SetBranchLength);
    if (triple) ProfileSyncFloat(t, "BranchLength2", this, &C::GetBranchLength2, &C::SetBranchLength2);
    ProfileSyncFloat(t, "Main_StopPosition", this, &C::GetMainStopPosition, &C::SetMainStopPosition);
    // The same branch accessors go under different keys by layout: a triple stores its right
    // branch as "R_StopPosition", a left or right merge stores its only branch as
    // "Branch_StopPosition". A single left merge therefore also uses the "Branch_" key, not the
    // "L_" one. The sensor keys below follow the same rule.
    if (triple) {
        ProfileSyncFloat(t, "R_StopPosition", this, &C::GetBranchStopPosition, &C::SetBranchStopPosition);
        ProfileSyncFloat(t, "L_StopPosition", this, &C::GetBranch2StopPosition, &C::SetBranch2StopPosition);
    } else {
        ProfileSyncFloat(t, "Branch_StopPosition", this, &C::GetBranchStopPosition, &C::SetBranchStopPosition);
    }
    ProfileSyncFloat(t, "Main_SensorPosition", this, &C::GetMainSensorPosition, &C::SetMainSensorPosition);
    if (triple) {
        ProfileSyncFloat(t, "R_SensorPosition", this, &C::GetBranchSensorPosition, &C::SetBranchSensorPosition);
        ProfileSyncFloat(t, "L_SensorPosition", this, &C::GetBranch2SensorPosition, &C::SetBranch2SensorPosition);
    } else {
        ProfileSyncFloat(t, "Branch_SensorPosition", this, &C::GetBranchSensorPosition, &C::SetBranchSensorPosition);
    }
    ProfileSyncFloat(t, "BranchAngle", this, &C::GetMergeAngle, &C::SetMergeAngle);
    // Only the switch belongs to the defaults; the rotation angle that goes with it is a row of
    // BuildParameterList and has no key here.
    ProfileSyncBool(t, "MergePointRotation", this, &C::GetMergePointRotation, &C::SetMergePointRotation, FALSE);
    ProfileSyncColor1(t, this);
    ProfileSyncColor2(t, this);
    // A triple draws its right branch belt in colour 3 and its left one in colour 4, while a
    // single branch shares colour 2 with the main belt. The two extra colours are therefore
    // synchronised for the triple alone.
    if (triple) {
        ProfileSyncColor3(t, this);
        ProfileSyncColorComponent(t, "Color_4_Red", this, &C::GetColor4Red, &C::SetColor4Red);
        ProfileSyncColorComponent(t, "Color_4_Green", this, &C::GetColor4Green, &C::SetColor4Green);
        ProfileSyncColorComponent(t, "Color_4_Blue", this, &C::GetColor4Blue, &C::SetColor4Blue);
    }
    ProfileSyncFormAndLook(t, this, &C::GetForm2, &C::SetForm2, &C::GetForm3, &C::SetForm3, &C::GetDisplayFlag2);
}

// The flat list has the same rows in every layout. It reaches the main line and the first branch;
// the second branch's length, stop and sensor are offered by BuildGroupedParameterList.
void CGLMergeConveyer::BuildParameterList(CPtrList* list) {
    using C = CGLMergeConveyer;
    CGLElement::BuildParameterList(list);
    // Has to follow the base class call, because it takes rows out of the list which that call has
    // just filled.
    RemoveColor3Parameters(list);
    AddBoolParameter(list, "Legs", &C::GetLegs, &C::SetLegs);
    // The arrow row is display flag 2, which Draw reads to decide whether the belts get their
    // direction arrows.
    AddBoolParameter(list, "Arrow", &CGLElement::GetDisplayFlag2, &CGLElement::SetDisplayFlag2);
    AddSpeedParameter(list, "Speed", &CGLElement::GetSpeed, &CGLElement::SetSpeed);
    AddLengthParameter(list, "BranchLength", &C::GetBranchLength, &C::SetBranchLength);
    AddFloatParameter(list, "BranchAngle", &C::GetMergeAngle, &C::SetMergeAngle);
    AddBoolParameter(list, "InputRotation", &C::GetInputRotation, &C::SetInputRotation);
    AddFloatParameter(list, "InputRotationAngle", &C::GetInputRotationAngle, &C::SetInputRotationAngle);
    AddBoolParameter(list, "BranchInputRotation", &C::GetBranchInputRotation, &C::SetBranchInputRotation);
    AddFloatParameter(list, "BranchInputRotationAngle", &C::GetBranchInputRotationAngle,
                      &C::SetBranchInputRotationAngle);
    AddBoolParameter(list, "MergePointRotation", &C::GetMergePointRotation, &C::SetMergePointRotation);
    AddFloatParameter(list, "MergePointRotationAngle", &C::GetMergePointRotationAngle,
                      &C::SetMergePointRotationAngle);
    AddIntParameter(list, "MergePriority", &C::GetMergePriority, &C::SetMergePriority);
    // These names differ from the grouped list's "Main_StopPosition" and its companions, though
    // the accessors are the same. A change to one list's names does not carry over to the other.
    AddLengthParameter(list, "MergeMainStopPointPosition", &C::GetMainStopPosition, &C::SetMainStopPosition);
    AddLengthParameter(list, "MergeBranchStopPointPosition", &C::GetBranchStopPosition, &C::SetBranchStopPosition);
    AddLengthParameter(list, "MergeMainSensorPointPosition", &C::GetMainSensorPosition, &C::SetMainSensorPosition);
    AddLengthParameter(list, "MergeBranchSensorPointPosition", &C::GetBranchSensorPosition,
                       &C::SetBranchSensorPosition);
}

void CGLMergeConveyer::BuildGroupedParameterList(CPtrList* list) {
    using C = CGLMergeConveyer;
    const bool triple = m_nLayout == kTriple;
    // A null result skips the dimension rows only; the colour and form rows after this block are
    // still handled.
    if (CPtrList* m = BeginBranchConveyorGroupedList<C>(list, triple)) {
        AddLengthParameter(m, "BranchLength", &C::GetBranchLength, &C::SetBranchLength);
        if (triple) AddLengthParameter(m, "BranchLength2", &C::GetBranchLength2, &C::SetBranchLength2);
        AddLengthParameter(m, "Main_StopPosition", &C::GetMainStopPosition, &C::SetMainStopPosition);
        if (triple) {
            AddLengthParameter(m, "R_StopPosition", &C::GetBranchStopPosition, &C::SetBranchStopPosition);
            AddLengthParameter(m, "L_StopPosition", &C::GetBranch2StopPosition, &C::SetBranch2StopPosition);
            AddLengthParameter(m, "Main_SensorPosition", &C::GetMainSensorPosition, &C::SetMainSensorPosition);
            AddLengthParameter(m, "R_SensorPosition", &C::GetBranchSensorPosition, &C::SetBranchSensorPosition);
            AddLengthParameter(m, "L_SensorPosition", &C::GetBranch2SensorPosition, &C::SetBranch2SensorPosition);
        } else {
            AddLengthParameter(m, "Branch_StopPosition", &C::GetBranchStopPosition, &C::SetBranchStopPosition);
            AddLengthParameter(m, "Main_SensorPosition", &C::GetMainSensorPosition, &C::SetMainSensorPosition);
            AddLengthParameter(m, "Branch_SensorPosition", &C::GetBranchSensorPosition, &C::SetBranchSensorPosition);
        }
        // The angle is called "Angle" in this list but "BranchAngle" in the flat list and in the
        // settings keys; all three use the merge angle accessors.
        AddFloatParameter(m, "Angle", &C::GetMergeAngle, &C::SetMergeAngle);
    }
    // The triple's colour 4 ahead of colour 3, and the forms in the order Form3, Form2, Form.
    if (triple) {
        // The group is built in a list of its own because adding it to the real list directly
        // would not put it ahead of "Color3". Its three members are filled in first, then the
        // finished group is moved into place.
        CPtrList scratch;
        CGLElementParamPropertyGroup* group = AddGroupParameter(&scratch, "Color4");
        AddFloatParameter(group->GetMembers(), "R", &C::GetColor4Red, &C::SetColor4Red);
        AddFloatParameter(group->GetMembers(), "G", &C::GetColor4Green, &C::SetColor4Green);
        AddFloatParameter(group->GetMembers(), "B", &C::GetColor4Blue, &C::SetColor4Blue);
        MoveParameterBefore(list, scratch, "Color3");
    }
    AddMergeFormAndLookRows<C>(list);
}
