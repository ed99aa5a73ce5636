// Per-type default parameters of the decision-point conveyors in the settings file (one section per
// form), and the rows of the value protocol and of the device-parameter file.
#include "core/CommonParameters.h"
#include "core/GLElementParamProperty.h"
#include "core/ParameterList.h"
#include "core/ProfileDefaults.h"
#include "devices/conveyors/ConveyorDefaultKeys.h"
#include "devices/conveyors/decision/GLDecisionPointConveyer.h"

// The form alone picks the section, so a changed form reads and writes another set of defaults
// from then on. Any value without a case of its own, such as 0, shares the section of the
// right-hand form.
const char* CGLDecisionPointConveyer::DefaultsSection() const {
    switch (m_nRightLeft) {
    case kFormLeft: return "L_DecisionPointConveyer";
    case kFormCross: return "Cross_DecisionPointConveyer";
    case kFormT: return "T_DecisionPointConveyer";
    default: return "R_DecisionPointConveyer";
    }
}

void CGLDecisionPointConveyer::SyncDefaultParameters(int write) {
    WakeUp();
    // OnParametersLoaded belongs to the load path only and runs after all keys have been taken
    // over; a save ends with the write.
    SyncDefaultSection(
        write, [this](const CString& path) { SaveDefaults(path); },
        [this](const CString& path) {
            LoadDefaults(path);
            OnParametersLoaded();
        });
}

void CGLDecisionPointConveyer::SaveDefaults(const CString& path) { SyncDefaultKeys({DefaultsSection(), path, true}); }

void CGLDecisionPointConveyer::LoadDefaults(const CString& path) {
    SyncDefaultKeys({DefaultsSection(), path, false});
}

// One key list serves both directions, with t.write telling saving from loading, so a key added
// here is covered both ways. Loaded values pass through the setters, and with them through
// whatever limits those apply.
void CGLDecisionPointConveyer::SyncDefaultKeys(const ProfileTarget& t) {
    using C = CGLDecisionPointConveyer;
    ProfileSyncPerMinute(t, "Speed", this, &C::GetSpeed, &C::SetSpeed);
    ProfileSyncBool(t, "Ratio", this, &C::GetRatioMode, &C::SetRatioMode, FALSE);
    ProfileSyncFloat(t, "StartLength", this, &C::GetStartLength, &C::SetStartLength);
    ProfileSyncFloat(t, "EndLength", this, &C::GetEndLength, &C::SetEndLength);
    ProfileSyncFloat(t, "Height", this, &C::GetHeight, &C::SetHeight);
    ProfileSyncFloat(t, "Width", this, &C::GetWidth, &C::SetWidth);
    ProfileSyncFloat(t, "BranchLength", this, &C::GetBranchLength, &C::SetBranchLength);
    // The setter keeps the angle within 10 to 90 degrees: a 5 in the file arrives as 10, a 120 as
    // 90.
    ProfileSyncFloat(t, "BranchAngle", this, &C::GetBranchAngle, &C::SetBranchAngle);
    ProfileSyncTruncatedFloat(t, "MainLine", this, &C::GetMainLineRatio, &C::SetMainLineRatio);
    ProfileSyncTruncatedFloat(t, "SubLine", this, &C::GetSubLineRatio, &C::SetSubLineRatio);
    // Other forms have no second branch; they leave both keys out and keep the values they hold.
    // The form must therefore be right before the defaults are loaded.
    if (IsCrossForm()) {
        ProfileSyncTruncatedFloat(t, "SubLine2", this, &C::GetSubLine2Ratio, &C::SetSubLine2Ratio);
        ProfileSyncFloat(t, "BranchLength2", this, &C::GetBranchLength2, &C::SetBranchLength2);
    }
    // Written for the record only: a device never takes it from the file.
    if (t.write) ProfileSyncBool(t, "BranchRotation", this, &C::GetBranchRotation, &C::SetBranchRotation, FALSE);
    ProfileSyncColor1(t, this);
    ProfileSyncColor2(t, this);
    ProfileSyncFormAndLook(t, this, &C::GetBeltKind, &C::SetBeltKind, &C::GetSectionForm, &C::SetSectionForm,
                           &C::GetDisplayFlag2);
}

void CGLDecisionPointConveyer::BuildParameterList(CPtrList* list) {
    using C = CGLDecisionPointConveyer;
    CGLElement::BuildParameterList(list);
    AddIntParameter(list, "Form", &C::GetConveyerForm, &C::SetConveyerForm);
    AddBoolParameter(list, "Legs", &C::GetLegs, &C::SetLegs);
    AddBoolParameter(list, "Arrow", &CGLElement::GetDisplayFlag2, &CGLElement::SetDisplayFlag2);
    AddSpeedParameter(list, "Speed", &CGLElement::GetCurrentSpeed, &CGLElement::ChangeSpeed);
    AddFloatParameter(list, "BranchLength", &C::GetBranchLength, &C::SetBranchLength);
    // The same field as "BranchAngle" in the settings file and "Angle" in the grouped list, with
    // the same limit on writing.
    AddFloatParameter(list, "Kakudo", &C::GetBranchAngle, &C::SetBranchAngle);
    // Writing this row changes the form itself, and with it the settings section and whether the
    // second branch's rows and keys appear.
    AddIntParameter(list, "Right_Left", &CGLElement::GetDecisionFlags, &CGLElement::SetDecisionValue);
    // Has to follow the base class's call above to take out rows which that call added.
    RemoveColor3Parameters(list);
    AddIntParameter(list, "Form", &C::GetConveyerForm, &C::SetConveyerForm);
    AddBoolParameter(list, "RotateBranchElementBox", &C::GetRotateBranchElementBox, &C::SetRotateBranchElementBox);
    AddIntParameter(list, "StationNumber", &C::GetStationNumber, &C::SetStationNumber);
    // The setter is the element's general timer operation, which this class overrides to store the
    // branch setup time.
    AddFloatParameter(list, "BranchSetupTime", &C::GetBranchSetupTime, &CGLElement::SetTimerValue);
    AddBoolParameter(list, "InputRotation", &C::GetInputRotation, &C::SetInputRotation);
    AddFloatParameter(list, "InputRotationAngle", &C::GetInputRotationAngle, &C::SetInputRotationAngle);
    AddBoolParameter(list, "BranchFlag", &C::GetBranchFlag, &C::SetBranchFlag);
    AddIntParameter(list, "BunkiKan", &C::GetBunkiKan, &C::SetBunkiKan);
    AddBoolParameter(list, "LogChildElementCount", &C::GetLogChildElementCount, &C::SetLogChildElementCount);
}

void CGLDecisionPointConveyer::BuildGroupedParameterList(CPtrList* list) {
    using C = CGLDecisionPointConveyer;
    // Without a group list only the length and angle rows drop out; the rows after this block go
    // into the outer list either way.
    if (CPtrList* m = BeginBranchConveyorGroupedList<C>(list)) {
        AddLengthParameter(m, "BranchLength", &C::GetBranchLength, &C::SetBranchLength);
        // Decided while the list is built, so a list made before a change of form does not gain or
        // lose this row.
        if (IsCrossForm()) AddLengthParameter(m, "BranchLength2", &C::GetBranchLength2, &C::SetBranchLength2);
        AddFloatParameter(m, "Angle", &C::GetBranchAngle, &C::SetBranchAngle);
    }
    // Must precede the next insertion, which names "Form2" as its reference row. "Form2" carries
    // the belt kind and "Form3" the section form.
    InsertIntParameter(list, "Form2", &C::GetBeltKind, &C::SetBeltKind, "Form");
    InsertIntParameter(list, "Form3", &C::GetSectionForm, &C::SetSectionForm, "Form2");
    AddBoolParameter(list, "Arrow", &C::GetArrow, &CGLElement::SetDisplayFlag2);
    AddBoolParameter(list, "Legs", &C::GetLegs, &C::SetLegs);
}
