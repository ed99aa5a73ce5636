#pragma once
// Settings-file keys and device-parameter rows the conveyors with a branch or a side line write
// alike. Each template takes the accessors by the names the classes share; where a class names a
// value differently the accessor is passed in.
#include "core/CommonParameters.h"
#include "core/ParameterList.h"
#include "core/ProfileDefaults.h"

// "Speed" (per minute in the file), "StartLength", "EndLength", "Height" and "Width" of a conveyor
// measured before and after its branch.
template <class C>
void ProfileSyncBranchConveyorSize(const ProfileTarget& t, C* e) {
    ProfileSyncPerMinute(t, "Speed", e, &C::GetSpeed, &C::SetSpeed);
    ProfileSyncFloat(t, "StartLength", e, &C::GetStartLength, &C::SetStartLength);
    ProfileSyncFloat(t, "EndLength", e, &C::GetEndLength, &C::SetEndLength);
    ProfileSyncFloat(t, "Height", e, &C::GetHeight, &C::SetHeight);
    ProfileSyncFloat(t, "Width", e, &C::GetWidth, &C::SetWidth);
}

// "Form_1" to "Form_3" (one-based in the file), then the "Arrow" and "Legs" switches (on when the
// key is missing). The second and third forms and the arrow are read through the accessors given.
template <class C, class GetForm2, class SetForm2, class GetForm3, class SetForm3, class GetArrow>
void ProfileSyncFormAndLook(const ProfileTarget& t, C* e, GetForm2 getForm2, SetForm2 setForm2, GetForm3 getForm3,
                            SetForm3 setForm3, GetArrow getArrow) {
    ProfileSyncOneBased(t, "Form_1", e, &C::GetForm, &C::SetForm);
    ProfileSyncOneBased(t, "Form_2", e, getForm2, setForm2);
    ProfileSyncOneBased(t, "Form_3", e, getForm3, setForm3);
    ProfileSyncBool(t, "Arrow", e, getArrow, &C::SetDisplayFlag2, TRUE);
    ProfileSyncBool(t, "Legs", e, &C::GetLegs, &C::SetLegs, TRUE);
}

// The grouped list's opening of the conveyors that regroup their dimensions: the common rows
// without "Dimention", "BarCode" (and "Color3" unless kept), then a new "Dimention" group in front.
// The group's member list for its rows, null when the group could not be placed.
inline CPtrList* BeginDimensionGroupedList(CPtrList* list, bool keepColor3 = false) {
    AddCommonParameters(list);
    RemoveParameter(list, "Dimention");
    RemoveParameter(list, "BarCode");
    if (!keepColor3) RemoveParameter(list, "Color3");
    CGLElementParamPropertyGroup* group = InsertGroupParameter(list, "Dimention", "");
    return group ? group->GetMembers() : nullptr;
}

// The same for a conveyor measured before and after its branch, the group opening with "Length",
// "Length_2", "Height" and "Width".
template <class C>
CPtrList* BeginBranchConveyorGroupedList(CPtrList* list, bool keepColor3 = false) {
    CPtrList* m = BeginDimensionGroupedList(list, keepColor3);
    if (!m) return nullptr;
    AddLengthParameter(m, "Length", &C::GetStartLength, &C::SetStartLength);
    AddLengthParameter(m, "Length_2", &C::GetEndLength, &C::SetEndLength);
    AddLengthParameter(m, "Height", &C::GetHeight, &C::SetHeight);
    AddLengthParameter(m, "Width", &C::GetWidth, &C::SetWidth);
    return m;
}
