// The turn curve's value-protocol rows, its device-parameter file groups and its property sheet.
#include "core/CommonParameters.h"
#include "core/ParameterList.h"
#include "devices/conveyors/ConveyorDefaultKeys.h"
#include "devices/conveyors/turns/GLTurnCurveConveyer.h"
#include "fw/ui/StringTable.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/ParameterSheetBuilder.h"

namespace {
// Sheet caption, class text and status text.
constexpr UINT kCaptionId = 369, kClassTextId = 377, kStatusId = 371;
} // namespace

void CGLTurnCurveConveyer::BuildParameterList(CPtrList* list) {
    // The conveyor's own rows come first, then the same two sets of curve rows that the older
    // right curve adds.
    CGLConveyer::BuildParameterList(list);
    AddCurveParameters(list);
    AddCurveFormParameters(list);
}

void CGLTurnCurveConveyer::BuildGroupedParameterList(CPtrList* list) {
    using C = CGLTurnCurveConveyer;
    // The dimension rows go into the group's own member list, not into the outer one. When no
    // group is returned they are left out, but the arrow and legs rows below are still added.
    if (CPtrList* members = BeginDimensionGroupedList(list)) {
        AddLengthParameter(members, "Height", &CGLElement::GetHeight, &CGLElement::SetHeight);
        AddLengthParameter(members, "Width", &CGLElement::GetWidth, &CGLElement::SetWidth);
        AddLengthParameter(members, "Climb", &C::GetClimb, &C::SetClimb);
        // The angle is a plain number among length rows, so it takes the float row; the length
        // rows would treat it as a distance.
        AddFloatParameter(members, "Angle", &CGLElement::GetCurveAngle, &CGLElement::SetCurveAngle);
        AddLengthParameter(members, "Radius", &C::GetRadius, &C::SetRadius);
    }
    AddBoolParameter(list, "Arrow", &CGLElement::GetDisplayFlag2, &CGLElement::SetDisplayFlag2);
    AddBoolParameter(list, "Legs", &CGLConveyer::GetLegs, &CGLConveyer::SetLegs);
}

int CGLTurnCurveConveyer::EditProperties() {
    // The shared curve sheet does the work. The callback only fills in the general page, with its
    // texts taken from the string table by the ids above.
    return OpenCurveSheet(LoadUiString(kCaptionId), [](CParameterSheetBuilder& b) {
        b.SetGeneralPageStatusId(LoadUiString(kClassTextId), kStatusId, nullptr);
    });
}
