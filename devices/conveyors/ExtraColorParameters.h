#pragma once
// The sub-line colours 4 and 5 of the crossing and section conveyors: their keys in the settings
// file and their groups in the device-parameter file, for a class with the accessors GetColor4Red
// to SetColor5Blue.
#include "core/ParameterList.h"
#include "core/ProfileDefaults.h"

template <class C>
void ProfileSyncColors4And5(const ProfileTarget& t, C* e) {
    ProfileSyncColorComponent(t, "Color_4_Red", e, &C::GetColor4Red, &C::SetColor4Red);
    ProfileSyncColorComponent(t, "Color_4_Green", e, &C::GetColor4Green, &C::SetColor4Green);
    ProfileSyncColorComponent(t, "Color_4_Blue", e, &C::GetColor4Blue, &C::SetColor4Blue);
    ProfileSyncColorComponent(t, "Color_5_Red", e, &C::GetColor5Red, &C::SetColor5Red);
    ProfileSyncColorComponent(t, "Color_5_Green", e, &C::GetColor5Green, &C::SetColor5Green);
    ProfileSyncColorComponent(t, "Color_5_Blue", e, &C::GetColor5Blue, &C::SetColor5Blue);
}

// The groups "Color4" after "Color3" and "Color5" after "Color4", each with "R", "G", "B".
template <class C>
void AddColor4And5Groups(CPtrList* list) {
    auto group = [list](const char* name, const char* anchor, ParamGetter<float> r, ParamSetter<float> setR,
                        ParamGetter<float> g, ParamSetter<float> setG, ParamGetter<float> b, ParamSetter<float> setB) {
        CGLElementParamPropertyGroup* added = InsertGroupParameter(list, name, anchor);
        if (!added) return;
        AddFloatParameter(added->GetMembers(), "R", std::move(r), std::move(setR));
        AddFloatParameter(added->GetMembers(), "G", std::move(g), std::move(setG));
        AddFloatParameter(added->GetMembers(), "B", std::move(b), std::move(setB));
    };
    group("Color4", "Color3", &C::GetColor4Red, &C::SetColor4Red, &C::GetColor4Green, &C::SetColor4Green,
          &C::GetColor4Blue, &C::SetColor4Blue);
    group("Color5", "Color4", &C::GetColor5Red, &C::SetColor5Red, &C::GetColor5Green, &C::SetColor5Green,
          &C::GetColor5Blue, &C::SetColor5Blue);
}
