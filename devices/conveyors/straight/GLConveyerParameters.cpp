// The straight conveyor's parameter lists: the typed rows of the value protocol and the grouped rows
// of the device-parameter file.
#include <cstring>

#include "core/CommonParameters.h"
#include "core/ParameterList.h"
#include "devices/conveyors/straight/GLConveyer.h"

// Ties parameter names to getter and setter pairs of the conveyor, so a value is read and written
// through its methods and not through the fields. The first list extends what the base class
// supplies, while the second starts from the shared common rows and does not call the base. Both
// drop the inherited rows that do not apply before adding their own, and both reach the legs and
// the arrow through the same accessors.
void CGLConveyer::BuildParameterList(CPtrList* list) {
    CGLElement::BuildParameterList(list);
    // Runs after the base call, because it can only take out rows that are already in the list.
    RemoveColor3Parameters(list);
    AddBoolParameter(list, "Legs", &CGLConveyer::GetLegs, &CGLConveyer::SetLegs);
    AddBoolParameter(list, "Arrow", &CGLElement::GetDisplayFlag2, &CGLElement::SetDisplayFlag2);
    AddSpeedParameter(list, "Speed", &CGLElement::GetCurrentSpeed, &CGLElement::ChangeSpeed);
    AddIntParameter(list, "GroupNo", &CGLConveyer::GetGroupNo, &CGLConveyer::SetGroupNo);
    AddIntParameter(list, "ConveyerBoxCount", &CGLConveyer::GetFullCount, &CGLConveyer::SetFullCount);
    AddLengthParameter(list, "CutLength", &CGLConveyer::GetCutLength, &CGLConveyer::SetCutLength);
    AddStringParameter(list, "JobRequestGrp", &CGLConveyer::GetJobRequestGroup, &CGLConveyer::SetJobRequestGroup);
    AddStringParameter(list, "ChuteNo", &CGLConveyer::GetChuteNo, &CGLConveyer::SetChuteNo);
    AddIntParameter(list, "CutLengthMode", &CGLConveyer::GetCutLengthMode, &CGLConveyer::SetCutLengthMode);
    AddBoolParameter(list, "InputRotation", &CGLConveyer::GetInputRotation, &CGLConveyer::SetInputRotation);
    AddFloatParameter(list, "InputRotationAngle", &CGLConveyer::GetInputRotationAngle,
                      &CGLConveyer::SetInputRotationAngle);
    AddBoolParameter(list, "BoxCountFlg", &CGLConveyer::GetBoxCountFlag, &CGLConveyer::SetBoxCountFlag);
    AddIntParameter(list, "BoxCountDef", &CGLConveyer::GetBoxCountDef, &CGLConveyer::SetBoxCountDef);
}

void CGLConveyer::BuildGroupedParameterList(CPtrList* list) {
    // A conveyor inside an automated stock offers no rows of its own.
    if (m_pParent && std::strcmp(m_pParent->GetRuntimeClass()->m_lpszClassName, "CLindqorStock") == 0) return;
    AddCommonParameters(list);
    RemoveParameter(list, "BarCode");
    RemoveParameter(list, "Color3");
    // The last argument names an existing row as the anchor. Form3 is anchored on Form2, so these
    // two inserts must keep their order.
    InsertIntParameter(list, "Form2", &CGLConveyer::GetForm2, &CGLConveyer::SetForm2, "Form");
    InsertIntParameter(list, "Form3", &CGLConveyer::GetForm3, &CGLConveyer::SetForm3, "Form2");
    AddBoolParameter(list, "Arrow", &CGLElement::GetDisplayFlag2, &CGLElement::SetDisplayFlag2);
    AddBoolParameter(list, "Legs", &CGLConveyer::GetLegs, &CGLConveyer::SetLegs);
}
