#pragma once
// The colour parameters the elevators list alike.
#include "core/ParameterList.h"

// "Color1R" to "Color1B" and "Color3R" to "Color3B" through the elevator's own colour members.
template <class Elevator>
void AddElevatorColorParameters(CPtrList* list) {
    using C = Elevator;
    AddFloatParameter(list, "Color1R", &C::GetColor1R, &C::SetColor1R);
    AddFloatParameter(list, "Color1G", &C::GetColor1G, &C::SetColor1G);
    AddFloatParameter(list, "Color1B", &C::GetColor1B, &C::SetColor1B);
    AddFloatParameter(list, "Color3R", &C::GetColor3R, &C::SetColor3R);
    AddFloatParameter(list, "Color3G", &C::GetColor3G, &C::SetColor3G);
    AddFloatParameter(list, "Color3B", &C::GetColor3B, &C::SetColor3B);
}
