#pragma once
// The settings both platform elevators show alike: the sheet's platform rows and colour page, the
// colour and platform entries of the parameter lists and the grouped list of the device-parameter
// file. The elevator classes give their accessors (GetColor1R ... GetColumnDiameter).
#include <initializer_list>

#include "core/CommonParameters.h"
#include "core/ParameterList.h"

class CGeneralDialog;
class CParameterSheetBuilder;

namespace elevator {

// Unit kinds of the sheet's rows.
constexpr int kSheetLengthUnit = 1;
constexpr int kSheetSpeedUnit = 2;

// Dimension rows 1 to 4 (element height, platform length, height, width), colour 1 preset from the
// platform colour under the platform label, and the visible and pallets-visible checks.
void AddPlatformSheetRows(CParameterSheetBuilder& b, float* height, float* length, float* thickness, float* width,
                          const float* platformColor, int* visible, int* palletsVisible);
// The sheet's colours 1 and 2 into the platform and the second colour.
void ReadSheetColors(CGeneralDialog& sheet, float* platformColor, float* secondColor);
// A group inserted after the anchor; appended when the list has no entry of that name.
CGLElementParamPropertyGroup* InsertOrAddGroup(CPtrList* list, const CString& name, const CString& anchor);

// "Color1R" ... "Color3B" of the platform and the second colour.
template <class E>
void AddColorParameters(CPtrList* list, E*) {
    AddFloatParameter(list, "Color1R", &E::GetColor1R, &E::SetColor1R);
    AddFloatParameter(list, "Color1G", &E::GetColor1G, &E::SetColor1G);
    AddFloatParameter(list, "Color1B", &E::GetColor1B, &E::SetColor1B);
    AddFloatParameter(list, "Color3R", &E::GetColor3R, &E::SetColor3R);
    AddFloatParameter(list, "Color3G", &E::GetColor3G, &E::SetColor3G);
    AddFloatParameter(list, "Color3B", &E::GetColor3B, &E::SetColor3B);
}

// The platform's sizes, the crane height under its name and the column diameter.
template <class E>
void AddPlatformParameters(CPtrList* list, E*, const char* craneHeightName) {
    AddLengthParameter(list, "PlatformLength", &E::GetPlatformLength, &E::SetPlatformLength);
    AddLengthParameter(list, "PlatformHeight", &E::GetPlatformHeight, &E::SetPlatformHeight);
    AddLengthParameter(list, "PlatformWidth", &E::GetPlatformWidth, &E::SetPlatformWidth);
    AddLengthParameter(list, craneHeightName, &E::GetCraneHeight, &E::SetCraneHeight);
    AddLengthParameter(list, "CraneColumnDiameter", &E::GetColumnDiameter, &E::SetColumnDiameter);
}

// The common groups without the dimension, colour, speed, bar-code and form groups; "Dimention"
// at the front with the crane height; "Dimention-CranePlatform" with the platform's sizes under
// the given names; "Color1" with the platform colour.
template <class E>
void AddGroupedPlatformParameters(CPtrList* list, E*, const char* craneHeightName,
                                  std::initializer_list<const char*> platformNames) {
    AddCommonParameters(list);
    for (const char* name : {"Dimention", "Color1", "Color2", "Color3", "Speed", "BarCode", "Form"})
        RemoveParameter(list, name);
    CPtrList* dimension = InsertGroupParameter(list, "Dimention", "")->GetMembers();
    AddLengthParameter(dimension, craneHeightName, &E::GetCraneHeight, &E::SetCraneHeight);
    // The platform group follows the crane base where a list has one, else the dimensions.
    const bool base = FindParameter(list, "Dimention-CraneBase") != nullptr;
    CPtrList* platform =
        InsertOrAddGroup(list, "Dimention-CranePlatform", base ? "Dimention-CraneBase" : "Dimention")->GetMembers();
    const char* const* names = platformNames.begin();
    AddLengthParameter(platform, names[0], &E::GetPlatformLength, &E::SetPlatformLength);
    AddLengthParameter(platform, names[1], &E::GetPlatformHeight, &E::SetPlatformHeight);
    AddLengthParameter(platform, names[2], &E::GetPlatformWidth, &E::SetPlatformWidth);
    CPtrList* color = InsertOrAddGroup(list, "Color1", "Rotate")->GetMembers();
    AddFloatParameter(color, "R", &E::GetColor1R, &E::SetColor1R);
    AddFloatParameter(color, "G", &E::GetColor1G, &E::SetColor1G);
    AddFloatParameter(color, "B", &E::GetColor1B, &E::SetColor1B);
}

}  // namespace elevator
