// The worker's parameter lists: the value protocol's flat list and the grouped list of the XML
// device-parameter file, and the form taken from that file.
#include "core/CommonParameters.h"
#include "core/ElementParamCache.h"
#include "core/MessageValue.h"
#include "core/ParameterList.h"
#include "worker/DataFileNameGuard.h"
#include "worker/GLInstructionListMan.h"
#include "worker/figures/WorkerFormTable.h"

void CGLInstructionListMan::BuildParameterList(CPtrList* list) {
    using M = CGLInstructionListMan;
    using E = CGLElement;
    CGLElement::BuildParameterList(list);
    RemoveSizeParameters(list);
    AddStringParameter(list, "DataFileName", &M::GetDataFileName, &M::SetDataFileName);
    AddSpeedParameter(list, "Speed", &E::GetSpeed, &E::SetSpeed);
    // Crosswise, as workers have always named their scales here.
    AddFloatParameter(list, "ScaleZ", &E::GetScaleX, &E::SetScaleX);
    AddFloatParameter(list, "ScaleX", &E::GetScaleY, &E::SetScaleY);
    AddFloatParameter(list, "ScaleY", &E::GetScaleZ, &E::SetScaleZ);
    AddLengthParameter(list, "PathLength", &E::GetLength, &E::SetLength);
    AddLengthParameter(list, "ForkHeight", &M::GetForkHeight, &M::SetForkHeight);
    AddTimeParameter(list, "PickTime", &E::GetPickTime, &E::SetPickTime);
    AddTimeParameter(list, "DeliverTime", &E::GetDeliverTime, &E::SetDeliverTime);
    AddSpeedParameter(list, "ForkSpeed", &M::GetForkSpeed, &M::SetForkSpeed);
    AddSpeedParameter(list, "ForkPalletTransferSpeed", &M::GetForkPalletTransferSpeed,
                      &M::SetForkPalletTransferSpeed);
    AddStringParameter(list, "EmployeeCode", &M::GetEmployeeCode, &M::SetEmployeeCode);
    AddBoolParameter(list, "LocationModifyMode", &M::GetLocationModifyMode, &M::SetLocationModifyMode);
    AddStringParameter(list, "JobArea", &E::GetLocationName, &M::SetJobArea);
    AddStringParameter(list, "JobType", &M::GetJobType, &M::SetJobType);
    AddStringParameter(list, "JobProcess", &M::GetJobProcess, &M::SetJobProcess);
    AddIntParameter(list, "PickingCapacity", &M::GetPickingCapacity, &M::SetPickingCapacity);
}

int CGLInstructionListMan::SetValueByName(CString name, CMessageValue& value) {
    // The instruction file is read from the model's folder: a message may not point elsewhere.
    if (RefuseDataFileNameByMessage(this, name, value)) return 0;
    return CElementParamCache::Instance().SetValueByName(this, name, value);
}

void CGLInstructionListMan::BuildGroupedParameterList(CPtrList* list) {
    using M = CGLInstructionListMan;
    using E = CGLElement;
    AddCommonParameters(list);
    for (const char* name : {"Dimention", "BarCode", "Form"}) RemoveParameter(list, name);
    AddTimeParameter(list, "RotationTime", &M::GetRotationTime, &M::SetRotationTime);
    AddStringParameter(list, "EmployeeCode", &M::GetEmployeeCode, &M::SetEmployeeCode);
    AddBoolParameter(list, "LocationModifyMode", &M::GetLocationModifyMode, &M::SetLocationModifyMode);
    if (CGLElementParamPropertyGroup* dimension = InsertGroupParameter(list, "Dimention", ""))
        AddLengthParameter(dimension->GetMembers(), "ForkHeight", &M::GetForkHeight, &M::SetForkHeight);
    CPtrList* scale = AddGroupParameter(list, "Scale")->GetMembers();
    AddScaleParameter(scale, "X", &E::GetScaleX, &E::SetScaleX);
    AddScaleParameter(scale, "Z", &E::GetScaleZ, &E::SetScaleZ);
    AddScaleParameter(scale, "Y", &E::GetScaleY, &E::SetScaleY);
    CPtrList* box = AddGroupParameter(list, "BoxPosition")->GetMembers();
    AddLengthParameter(box, "X", &M::GetBoxPositionX, &M::SetBoxPositionX);
    AddLengthParameter(box, "Z", &M::GetBoxPositionZ, &M::SetBoxPositionZ);
    AddLengthParameter(box, "Y", &M::GetBoxPositionY, &M::SetBoxPositionY);
    AddLengthParameter(list, "AvoidanceLength", &M::GetAvoidanceLength, &M::SetAvoidanceLength);
    // The fourth colour (the indicator's, also the light commands' default) stands before the third.
    if (CGLElementParamPropertyGroup* color4 = InsertGroupParameter(list, "Color4", "Color2")) {
        AddFloatParameter(color4->GetMembers(), "R", &M::GetIndicatorRed, &M::SetIndicatorRed);
        AddFloatParameter(color4->GetMembers(), "G", &M::GetIndicatorGreen, &M::SetIndicatorGreen);
        AddFloatParameter(color4->GetMembers(), "B", &M::GetIndicatorBlue, &M::SetIndicatorBlue);
    }
    AddBoolParameter(list, "HasHT", &M::GetHasHT, &M::SetHasHT);
    // The form as its index in the form table, in front of "Visible".
    InsertIntParameter(list, "Form", &M::GetFormChoice, &M::SetFormChoice, "Lock");
}

void CGLInstructionListMan::OnParametersLoaded() {
    CChoiceTable forms;
    BuildWorkerFormTable(forms);
    const int index = m_nFormChoice;
    if (index >= 0 && index < forms.GetSize()) SetForm(GetChoiceId(index, forms));
    else m_nFormChoice = FindChoiceIndex(GetForm(), forms);  // not a form: the current one stays
    ClearChoiceTable(forms);
}
