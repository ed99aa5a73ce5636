/*
 * Fills parameter lists with entries that tie a name to a getter and setter of CGLElement, so a
 * list can read and write an element through member pointers. Small helpers each add one family of
 * entries, and those for position, rotation and colour take the names from the caller. That lets
 * the flat list use full names such as PositionX, while the grouped list uses X inside a group's
 * own member list. The removers look for the flat names, so they have an effect only after
 * AddBaseParameters has run on the list.
 */
#include "core/CommonParameters.h"

#include "core/GLElement.h"
#include "core/ParameterList.h"

namespace {

using E = CGLElement;

struct ColourAccessors {
    const char* r;
    const char* g;
    const char* b;
    float (E::*getR)();
    float (E::*getG)();
    float (E::*getB)();
    void (E::*setR)(float);
    void (E::*setG)(float);
    void (E::*setB)(float);
};

// The index is the colour number less one. AddCommonParameters pairs kColours[i] with its own
// groups[i], so both arrays must keep the same order.
const ColourAccessors kColours[3] = {
    {"Color1R", "Color1G", "Color1B", &E::GetColor1Red, &E::GetColor1Green, &E::GetColor1Blue, &E::SetColor1Red,
     &E::SetColor1Green, &E::SetColor1Blue},
    {"Color2R", "Color2G", "Color2B", &E::GetColor2Red, &E::GetColor2Green, &E::GetColor2Blue, &E::SetColor2Red,
     &E::SetColor2Green, &E::SetColor2Blue},
    {"Color3R", "Color3G", "Color3B", &E::GetColor3Red, &E::GetColor3Green, &E::GetColor3Blue, &E::SetColor3Red,
     &E::SetColor3Green, &E::SetColor3Blue},
};

// The names passed in must match those AddBaseParameters uses; nothing ties the two together at
// compile time.
void RemoveNames(CPtrList* list, std::initializer_list<const char*> names) {
    for (const char* name : names) RemoveParameter(list, name);
}

// Three length entries named x, y, z bound to the element's x, z and y.
void AddPositionEntries(CPtrList* list, const char* x, const char* y, const char* z) {
    AddLengthParameter(list, x, &E::GetX, &E::SetX);
    AddLengthParameter(list, y, &E::GetZ, &E::SetZ);
    AddLengthParameter(list, z, &E::GetY, &E::SetY);
}

void AddRotationEntries(CPtrList* list, const char* x, const char* y, const char* z) {
    AddFloatParameter(list, x, &E::GetXRotation, &E::SetXRotation);
    // The second name goes to the Z rotation and the third to the Y rotation, the same swap as for
    // positions, so position and angle agree on which axis is called Y.
    AddFloatParameter(list, y, &E::GetZRotation, &E::SetZRotation);
    AddFloatParameter(list, z, &E::GetYRotation, &E::SetYRotation);
}

void AddSizeEntries(CPtrList* list) {
    AddLengthParameter(list, "Length", &E::GetLength, &E::SetLength);
    AddLengthParameter(list, "Height", &E::GetHeight, &E::SetHeight);
    AddLengthParameter(list, "Width", &E::GetWidth, &E::SetWidth);
}

// Names come separately from the accessors because the same accessors serve Color1R in the flat
// list and plain R in a group.
void AddColourEntries(CPtrList* list, const ColourAccessors& c, const char* r, const char* g, const char* b) {
    AddFloatParameter(list, r, c.getR, c.setR);
    AddFloatParameter(list, g, c.getG, c.setG);
    AddFloatParameter(list, b, c.getB, c.setB);
}

void AddFlagEntries(CPtrList* list) {
    AddBoolParameter(list, "Power", &E::GetPower, &E::RequestPower);
    AddBoolParameter(list, "Lock", &E::IsLocked, &E::SetLocked);
    AddBoolParameter(list, "Visible", &E::IsVisible2, &E::SetVisible);
}

void AddFormAndLayer(CPtrList* list) {
    AddIntParameter(list, "Form", &E::GetForm, &E::SetForm);
    AddLayerParameter(list, "Layer", &E::GetLayerMask, &E::SetLayerMask);
}

} // namespace

void AddBaseParameters(CPtrList* list) {
    AddPositionEntries(list, "PositionX", "PositionY", "PositionZ");
    AddRotationEntries(list, "RotationX", "RotationY", "RotationZ");
    AddSizeEntries(list);
    AddFlagEntries(list);
    // Three colours of three channels give 9 entries; with 3 positions, 3 rotations, 3 sizes, 3
    // flags, Form and Layer the list reaches 23.
    for (const ColourAccessors& c : kColours) AddColourEntries(list, c, c.r, c.g, c.b);
    AddFormAndLayer(list);
}

void RemoveColor2Parameters(CPtrList* list) { RemoveNames(list, {"Color2R", "Color2G", "Color2B"}); }
void RemoveColor3Parameters(CPtrList* list) { RemoveNames(list, {"Color3R", "Color3G", "Color3B"}); }
void RemoveFormParameter(CPtrList* list) { RemoveNames(list, {"Form"}); }
void RemovePowerParameter(CPtrList* list) { RemoveNames(list, {"Power"}); }
void RemoveSizeParameters(CPtrList* list) { RemoveNames(list, {"Length", "Height", "Width"}); }

void AddCommonParameters(CPtrList* list) {
    AddSizeEntries(AddGroupParameter(list, "Dimention")->GetMembers());
    // X, Y and Z occur in both Position and Rotate; separate member lists keep one from replacing
    // the other.
    AddPositionEntries(AddGroupParameter(list, "Position")->GetMembers(), "X", "Y", "Z");
    AddRotationEntries(AddGroupParameter(list, "Rotate")->GetMembers(), "X", "Y", "Z");
    const char* groups[3] = {"Color1", "Color2", "Color3"};
    for (int i = 0; i < 3; ++i) AddColourEntries(AddGroupParameter(list, groups[i])->GetMembers(), kColours[i], "R", "G", "B");
    AddSpeedParameter(list, "Speed", &E::GetSpeed, &E::SetSpeed);
    AddStringParameter2(list, "BarCode", &E::GetBarcode, &E::SetBarcode);
    AddFlagEntries(list);
    AddFormAndLayer(list);
}

void AddScaleGroupParameter(CPtrList* list) {
    CPtrList* scale = AddGroupParameter(list, "Scale")->GetMembers();
    // No swap here: Y of this group is the element's y, its height, unlike Y of the Position
    // group.
    AddFloatParameter(scale, "X", &E::GetScaleX, &E::SetScaleX);
    AddFloatParameter(scale, "Y", &E::GetScaleY, &E::SetScaleY);
    AddFloatParameter(scale, "Z", &E::GetScaleZ, &E::SetScaleZ);
}

// The element base offers the common flat list.
void CGLElement::BuildParameterList(CPtrList* list) { AddBaseParameters(list); }
